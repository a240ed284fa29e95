// The monitors as the settings page is told them: the program's own enumeration on this
// desktop, put into the page's state object by the program's own bridge, and printed as
// that object's "monitors" array (one line of JSON). Then one line per monitor with what
// the system says of it: "id left top right bottom work-left work-top work-right
// work-bottom primary".
//
//   monitorlist.exe
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "desktop/monitors_win.h"
#include "settings_ui/bridge.h"

namespace bw {
namespace {

// Only the monitor facts are real; the rest of the state is not what this helper shows.
class MonitorsOnlyHost final : public settings_ui::BridgeHost {
public:
    bool AutostartEnabled() override { return false; }
    std::u16string EffectiveMonitor() override { return u""; }
    std::vector<MonitorInfo> Monitors() override {
        std::vector<MonitorInfo> out;
        EnumerateMonitors(out);
        return out;
    }
    bool UpdateAvailable() override { return false; }
    bool UpdateReady() override { return false; }
    settings_ui::ManifestFacts Manifest() override { return {}; }
    std::u16string CurrentEvent() override { return u""; }
    int DailyBonus() override { return 0; }
    int ShinyBuySeq() override { return 0; }
    std::u16string LastBoughtShiny() override { return u""; }
    void RollDailyCounters() override {}
    void Save() override {}
    void LayoutViews() override {}
    void SetFeedHotkey(bool) override {}
    void SetTypingReact(bool) override {}
    void SetVolume(float) override {}
    void PlayPreview() override {}
    void SetAutostart(bool) override {}
    void SetTelemetry(bool) override {}
    void LanguageChanged() override {}
    bool Buy(std::u16string_view) override { return false; }
    void Release(std::u16string_view) override {}
    void NameFish(int, std::u16string_view) override {}
    void ToggleDecor(std::u16string_view) override {}
    void BringWhale() override {}
    void OpenUrl(std::u16string_view) override {}
    void OpenDataFolder() override {}
    void StartUpdate() override {}
    void PostponeUpdate() override {}
};

int Run() {
    Records records;
    Tank tank;
    AwarenessState awareness;
    MonitorsOnlyHost host;
    settings_ui::BridgeModel model;
    model.records = &records;
    model.tank = &tank;
    model.awareness = &awareness;
    model.host = &host;
    const std::string state = Utf16ToUtf8(settings_ui::BuildState(model));
    const size_t at = state.find("\"monitors\":[");
    const size_t end = at == std::string::npos ? at : state.find(']', at);
    if (end == std::string::npos) {
        std::printf("no monitor list in the state\n");
        return 1;
    }
    std::printf("%s\n", state.substr(at + 11, end - at - 10).c_str());
    std::vector<MonitorInfo> monitors;
    EnumerateMonitors(monitors);
    for (const MonitorInfo& m : monitors) {
        RectI work, bounds;
        if (!ReadMonitorAreas(ToHmonitor(m.handle), work, bounds)) work = RectI{};
        std::printf("%s %d %d %d %d %d %d %d %d %d\n", Utf16ToUtf8(m.id).c_str(), m.bounds.left,
                    m.bounds.top, m.bounds.right, m.bounds.bottom, work.left, work.top, work.right,
                    work.bottom, m.primary ? 1 : 0);
    }
    return 0;
}

}  // namespace
}  // namespace bw

int wmain() {
    return bw::Run();
}
