// The settings page's messages: each line of the input is one message (UTF-8, as the web
// view's JSON text), handled as the settings window handles it, and the state built at the
// end. The records stay in their ranges whatever the page sends, and the state is valid
// JSON.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/text.h"
#include "save/save_format.h"
#include "settings_ui/bridge.h"
#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/json_check.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

void CheckRecords(const bw::fuzz::Host& h) {
    const bw::Settings& s = h.rec.settings;
    BW_FUZZ_CHECK(s.stripHeight >= 60 && s.stripHeight <= 240);
    BW_FUZZ_CHECK(s.dayNight >= 0 && s.dayNight <= 2 && s.language >= 0 && s.language <= 2);
    BW_FUZZ_CHECK(s.fishCount >= 1 && s.fishCount <= bw::kMaxFish);
    BW_FUZZ_CHECK(s.crabCount >= 0 && s.crabCount <= bw::kMaxCrabs);
    BW_FUZZ_CHECK(s.soundVolume >= 0 && s.soundVolume <= 100);
    BW_FUZZ_CHECK(s.monitor.size() <= bw::kMaxMonitorIdLength);
    const bw::Progress& p = h.rec.progress;
    BW_FUZZ_CHECK(std::isfinite(p.coins) && p.coins >= 0);
    BW_FUZZ_CHECK(p.dismissedNotice.size() <= bw::kMaxNoticeLength);
    BW_FUZZ_CHECK(!h.rec.fish.empty() && h.rec.fish.size() <= static_cast<size_t>(bw::kMaxFish));
    BW_FUZZ_CHECK(h.tank.fish.size() == h.rec.fish.size());
    for (const bw::FishRecord& f : h.rec.fish) BW_FUZZ_CHECK(f.name.size() <= 24);
    BW_FUZZ_CHECK(h.tank.crabs.size() <= static_cast<size_t>(bw::kMaxCrabs));
}

bool SameEntries(const std::vector<bw::ProfileEntry>& a, const std::vector<bw::ProfileEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].section != b[i].section || a[i].key != b[i].key || a[i].value != b[i].value)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bw::fuzz::Host h;
    h.rec.progress.coins = 5000;
    h.rec.settings.language = 2;
    for (const char16_t* species : {u"tangerine", u"tangerine", u"moonfish"}) {
        bw::FishRecord f;
        f.species = species;
        h.rec.fish.push_back(f);
    }
    h.manifest.loaded = true;
    h.manifest.noticeId = u"n1";
    h.manifest.noticeEn = u"Hello";
    h.updateAvailable = true;
    h.Start();
    h.LanguageChanged();

    bw::settings_ui::BridgeModel model{&h.rec, &h.tank, &h.awareness, &h, {}};
    model.productSite = u"https://example.com/";
    const bw::settings_ui::PageHooks hooks = bw::settings_ui::HooksFor(model);
    bool ready = false;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int messages = 0; start <= bytes.size() && messages < 64; ++messages) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::u16string line = bw::Utf8ToUtf16(bytes.substr(start, end - start));
        start = end + 1;
        const std::vector<bw::ProfileEntry> before = bw::SaveEntries(h.rec);
        const int saves = h.saves;
        const bool wasReady = ready;
        if (!bw::settings_ui::HandlePageMessage(line, hooks, ready)) {
            // A message that is not a flat object changes nothing and saves nothing.
            BW_FUZZ_CHECK(SameEntries(bw::SaveEntries(h.rec), before));
            BW_FUZZ_CHECK(h.saves == saves && ready == wasReady);
        }
        CheckRecords(h);
    }
    // The state the last answer would carry (built once: it is the slow part of a message).
    if (ready) {
        const std::u16string state = bw::settings_ui::BuildState(model);
        BW_FUZZ_CHECK(bw::fuzz::JsonCheck::Valid(state) && state.front() == u'{');
    }
    return 0;
}
