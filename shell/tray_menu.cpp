/*
 * Builds the tray menu as a flat list of items and carries out the command picked from it. The
 * list is plain data: a submenu is a run of items between a begin and an end marker, and the check
 * marks come from the state passed in. Commands change the awareness, records and tank behind the
 * context or ask its host, and those that alter a stored setting save afterwards, if the context
 * allows it.
 */
#include "shell/tray_menu.h"

#include <algorithm>
#include "desktop/power.h"
#include "save/records.h"
#include "tank/food.h"
#include "tank/tank.h"

namespace bw {

namespace {

TrayMenuItem Command(int command, UiTextId text, bool checked = false) {
    TrayMenuItem item;
    item.command = command;
    item.text = text;
    item.checked = checked;
    return item;
}

TrayMenuItem Of(TrayMenuItem::Kind kind, UiTextId text = UiTextId::MenuSettings) {
    TrayMenuItem item;
    item.kind = kind;
    item.text = text;
    return item;
}

void Save(const TrayCommandContext& c) {
    // Without canSave a change still applies to the running program; it is just not written.
    if (c.canSave) c.host.Save();
}

void SetDayNight(const TrayCommandContext& c, int value) {
    c.records.settings.dayNight = value;
    Save(c);
}

}  // namespace

std::vector<TrayMenuItem> BuildTrayMenu(const TrayMenuState& s) {
    using Kind = TrayMenuItem::Kind;
    std::vector<TrayMenuItem> m;
    TrayMenuItem settings = Command(tray_cmd::kSettings, UiTextId::MenuSettings);
    settings.isDefault = true;
    m.push_back(settings);
    m.push_back(Of(Kind::Separator));
    m.push_back(Command(tray_cmd::kPause, s.paused ? UiTextId::MenuResume : UiTextId::MenuPause));
    m.push_back(Command(tray_cmd::kAddCrab, UiTextId::MenuAddCrab));
    m.push_back(Command(tray_cmd::kFeed, UiTextId::MenuFeed));
    m.push_back(Of(Kind::SubmenuBegin, UiTextId::MenuDayNight));
    m.push_back(Command(tray_cmd::kAuto, UiTextId::MenuAuto, s.dayNight == 0));
    m.push_back(Command(tray_cmd::kDay, UiTextId::MenuAlwaysDay, s.dayNight == 1));
    m.push_back(Command(tray_cmd::kNight, UiTextId::MenuAlwaysNight, s.dayNight == 2));
    m.push_back(Of(Kind::SubmenuEnd));
    m.push_back(Command(tray_cmd::kStrip, UiTextId::MenuStrip, s.stripShown));
    // Stays listed while the overlay is on, even without Shift, so it can be switched off again.
    if (s.debug || s.shiftHeld) m.push_back(Command(tray_cmd::kLedges, UiTextId::MenuLedges, s.debug));
    m.push_back(Of(Kind::Separator));
    m.push_back(Command(tray_cmd::kQuit, UiTextId::MenuQuit));
    return m;
}

bool PerformTrayCommand(int command, const TrayCommandContext& c) {
    switch (command) {
        case tray_cmd::kSettings:
            c.host.OpenSettings();
            return true;
        case tray_cmd::kPause:
            // Not saved: a paused aquarium starts swimming again with the next run.
            c.awareness.paused = !c.awareness.paused;
            return true;
        case tray_cmd::kAddCrab: {
            Settings& s = c.records.settings;
            // At kMaxCrabs the count stays put; the sync and the save still run, and the command
            // counts as performed.
            s.crabCount = std::min(s.crabCount + 1, kMaxCrabs);
            SyncPopulation(c.tank);
            Save(c);
            return true;
        }
        case tray_cmd::kFeed:
            FeedFromMenu(c.tank);
            return true;
        case tray_cmd::kAuto: SetDayNight(c, 0); return true;
        case tray_cmd::kDay: SetDayNight(c, 1); return true;
        case tray_cmd::kNight: SetDayNight(c, 2); return true;
        case tray_cmd::kStrip: {
            // The run's switch is the one that is flipped. The stored setting then takes its
            // value, so the two agree even if they differed before.
            const bool shown = !c.host.StripShown();
            c.host.SetStripShown(shown);
            c.records.settings.strip = shown;
            c.host.RequestViewsRebuild();
            Save(c);
            return true;
        }
        case tray_cmd::kLedges:
            c.host.SetDebugShown(!c.host.DebugShown());
            return true;
        case tray_cmd::kQuit:
            c.host.Quit();
            return true;
        default: return false;
    }
}

}  // namespace bw
