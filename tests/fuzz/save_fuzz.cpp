// The save file's load rules over what the private-profile functions return for any file:
// the input is the file (UTF-16 LE with its mark, else UTF-8), read the way those functions
// read it. The records that come out lie in their ranges, survive a save and a second load
// unchanged, and the economy and the tank take them without trouble.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "base/text.h"
#include "save/save_format.h"
#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/json_check.h"

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
std::u16string Folded(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = Lower(c);
    return out;
}
std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.remove_suffix(1);
    return s;
}

// Sections and keys by case-folded name, first occurrence winning; the section's lines as
// they stand, for the section read.
struct Profile {
    struct Section {
        std::map<std::u16string, std::u16string> values;
        std::vector<std::u16string> lines;
    };
    std::map<std::u16string, Section> sections;
};

Profile ReadIni(std::u16string_view text) {
    Profile p;
    Profile::Section* current = nullptr;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const size_t close = line.find(u']');
            const std::u16string name = Folded(Trim(line.substr(1, close == line.npos ? line.npos : close - 1)));
            current = p.sections.contains(name) ? nullptr : &p.sections[name];
            continue;
        }
        if (!current) continue;
        const size_t eq = line.find(u'=');
        current->lines.emplace_back(line);
        if (eq == line.npos) continue;
        const std::u16string key = Folded(Trim(line.substr(0, eq)));
        std::u16string_view value = Trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == value.back() &&
            (value.front() == u'"' || value.front() == u'\''))
            value = value.substr(1, value.size() - 2);
        current->values.emplace(key, value);
    }
    return p;
}

class Source final : public bw::ProfileSource {
public:
    explicit Source(Profile p) : p_(std::move(p)) {}
    const std::u16string* Find(std::u16string_view section, std::u16string_view key) const {
        const auto s = p_.sections.find(Folded(section));
        if (s == p_.sections.end()) return nullptr;
        const auto k = s->second.values.find(Folded(key));
        return k == s->second.values.end() ? nullptr : &k->second;
    }
    int Int(std::u16string_view section, std::u16string_view key, int fallback) override {
        const std::u16string* v = Find(section, key);
        return v && !v->empty() ? bw::ParseDecimal(*v) : fallback;
    }
    std::u16string Text(std::u16string_view section, std::u16string_view key,
                        size_t capacity) override {
        const std::u16string* v = Find(section, key);
        return v ? v->substr(0, capacity - 1) : std::u16string();
    }
    std::vector<std::u16string> SectionLines(std::u16string_view section,
                                             size_t capacity) override {
        std::vector<std::u16string> out;
        const auto s = p_.sections.find(Folded(section));
        if (s == p_.sections.end()) return out;
        size_t used = 0;
        for (const std::u16string& line : s->second.lines) {
            if (used + line.size() + 1 > capacity - 2) {
                if (used < capacity - 2) out.push_back(line.substr(0, capacity - 2 - used));
                break;
            }
            used += line.size() + 1;
            out.push_back(line);
        }
        return out;
    }

private:
    Profile p_;
};

// The entries of a save written as the file would hold them and read back the way the
// profile functions read it (blanks trimmed, one pair of quotes dropped).
Profile FromEntries(const std::vector<bw::ProfileEntry>& entries) {
    std::vector<std::u16string_view> order;
    std::map<std::u16string_view, std::u16string> lines;
    for (const bw::ProfileEntry& e : entries) {
        if (!lines.contains(e.section)) order.push_back(e.section);
        lines[e.section] += e.key + u"=" + e.value + u"\r\n";
    }
    std::u16string text;
    for (std::u16string_view section : order)
        text += u"[" + std::u16string(section) + u"]\r\n" + lines[section];
    return ReadIni(text);
}

bool SameEntries(const std::vector<bw::ProfileEntry>& a, const std::vector<bw::ProfileEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].value != b[i].value)
            return false;
    return true;
}

void CheckRanges(const bw::Records& r) {
    const bw::Settings& s = r.settings;
    BW_FUZZ_CHECK(s.stripHeight >= 60 && s.stripHeight <= 240);
    BW_FUZZ_CHECK(s.dayNight >= 0 && s.dayNight <= 2 && s.language >= 0 && s.language <= 2);
    BW_FUZZ_CHECK(s.fishCount >= 1 && s.fishCount <= bw::kMaxFish);
    BW_FUZZ_CHECK(s.crabCount >= 0 && s.crabCount <= bw::kMaxCrabs);
    BW_FUZZ_CHECK(s.soundVolume >= 0 && s.soundVolume <= 100);
    BW_FUZZ_CHECK(s.monitor.size() <= bw::kMaxMonitorIdLength);
    const bw::Progress& p = r.progress;
    for (double v : {p.coins, p.activeSeconds, p.updateTriedAt})
        BW_FUZZ_CHECK(std::isfinite(v) && v >= 0 && v <= bw::kMaxAmount);
    for (int v : {p.feeds, p.fishBought, p.adultsRaised, p.pokes, p.lastVisitDay, p.streakDays,
                  p.daily.day, p.daily.feeds, p.daily.pokes, p.daily.crabs, p.daily.claimed})
        BW_FUZZ_CHECK(v >= 0 && v <= bw::kMaxCount);
    BW_FUZZ_CHECK(p.daily.claimed <= 7);
    BW_FUZZ_CHECK(p.achievements.size() <= bw::kMaxAchievementsLength);
    BW_FUZZ_CHECK(p.shinySpecies.size() <= bw::kMaxShinyLength);
    BW_FUZZ_CHECK(r.fish.size() <= static_cast<size_t>(bw::kMaxFishRead));
    for (const bw::FishRecord& f : r.fish) {
        BW_FUZZ_CHECK(!f.species.empty() && f.meals >= 0 && f.love >= 0);
        BW_FUZZ_CHECK(f.meals <= bw::kMaxCount && f.love <= bw::kMaxCount);
    }
    for (const auto& [id, state] : r.decor.states) BW_FUZZ_CHECK(!id.empty());
}

// What the profile functions are documented to do with a value, checked once so that the
// reader above stays a model of them: blanks around it and one pair of matching quotes go,
// names match whatever their case, the first of two equal keys wins, and a line may end
// in a bare line feed.
void CheckReaderModel() {
    Source ini(
        ReadIni(u"[Fish]\r\nName =  \"  Bo \" \r\nA='x'\r\nB=\"x'\r\nC=\"\"\n"
                u"D=\"\r\nname=second\r\n  E  =  5  \r\n"));
    const struct {
        const char16_t* key;
        const char16_t* value;
    } known[] = {{u"name", u"  Bo "}, {u"a", u"x"},  {u"b", u"\"x'"},
                 {u"c", u""},         {u"d", u"\""}, {u"E", u"5"}};
    for (const auto& k : known) BW_FUZZ_CHECK(ini.Text(u"FISH", k.key, 64) == k.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool modelChecked = (CheckReaderModel(), true);
    (void)modelChecked;
    std::u16string text;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        text = bw::fuzz::Units(data + 2, size - 2);
    else
        text = bw::Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));

    Source file(ReadIni(text));
    const bw::Records first = bw::LoadRecords(file);
    CheckRanges(first);

    // What is saved loads back as the same records.
    const std::vector<bw::ProfileEntry> saved = bw::SaveEntries(first);
    Source again(FromEntries(saved));
    const bw::Records second = bw::LoadRecords(again);
    BW_FUZZ_CHECK(SameEntries(bw::SaveEntries(second), saved));
    BW_FUZZ_CHECK(second.fishSectionPresent);

    // The running program over those records: the tank filled from them, the achievements
    // checked, the page's state now and then, a day of streak and a few shop calls.
    bw::fuzz::Host h;
    h.rec = first;
    h.Start();
    bw::UpdateVisitStreak(h.economy);
    bw::CheckAchievements(h.economy);
    // Whatever the file held, the page is sent valid JSON (names and ids as they were read).
    if (size % 8 == 0) {  // now and then: the state is the slow part
        bw::settings_ui::BridgeModel model{&h.rec, &h.tank, &h.awareness, &h, {}};
        BW_FUZZ_CHECK(bw::fuzz::JsonCheck::Valid(bw::settings_ui::BuildState(model)));
    }
    if (!h.rec.fish.empty()) bw::Release(h.economy, h.rec.fish.front().species);
    (void)bw::Buy(h.economy, u"tangerine");
    for (const bw::FishRecord& f : h.rec.fish) (void)bw::CollectionFor(h.rec, f.species);
    CheckRanges(h.rec);
    return 0;
}
