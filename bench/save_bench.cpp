// The portable half of one full save of a full tank (30 named fish, every decoration and
// achievement): building every key and value in order, and loading them back. The file
// writes themselves are timed under Wine by tests/helpers/savetool_win.cpp ("time").
#include <benchmark/benchmark.h>

#include <map>
#include "save/save_format.h"
#include "save/tests/full_tank.h"

namespace bw {
namespace {

void BM_SaveEntriesFullTank(benchmark::State& state) {
    const Records r = test::FullTankRecords(3);
    for (auto _ : state) {
        std::vector<ProfileEntry> e = SaveEntries(r);
        benchmark::DoNotOptimize(e.data());
    }
}
BENCHMARK(BM_SaveEntriesFullTank);

class MapSource final : public ProfileSource {
public:
    std::map<std::u16string, std::u16string, std::less<>> values;
    std::vector<std::u16string> decor;
    static std::u16string Key(std::u16string_view s, std::u16string_view k) {
        std::u16string out(s);
        out += u'.';
        out += k;
        return out;
    }
    int Int(std::u16string_view s, std::u16string_view k, int fallback) override {
        const auto it = values.find(Key(s, k));
        return it == values.end() ? fallback : ParseDecimal(it->second);
    }
    std::u16string Text(std::u16string_view s, std::u16string_view k, size_t cap) override {
        const auto it = values.find(Key(s, k));
        return it == values.end() ? std::u16string() : it->second.substr(0, cap - 1);
    }
    std::vector<std::u16string> SectionLines(std::u16string_view, size_t) override {
        return decor;
    }
};

void BM_LoadFullTank(benchmark::State& state) {
    MapSource src;
    for (const ProfileEntry& e : SaveEntries(test::FullTankRecords(3))) {
        src.values[MapSource::Key(e.section, e.key)] = e.value;
        if (e.section == u"decor") src.decor.push_back(e.key + u"=" + e.value);
    }
    for (auto _ : state) {
        Records r = LoadRecords(src);
        benchmark::DoNotOptimize(r.fish.data());
    }
}
BENCHMARK(BM_LoadFullTank);

}  // namespace
}  // namespace bw
