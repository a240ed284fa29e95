/*
 * Drives the bridge from both ends: the state text it builds for the page, and the settings,
 * actions and raw messages it takes back. A test fills a Fixture with records, a tank and a
 * FakeHost, calls BuildState, ApplySetting, DoAction or HandlePageMessage, then compares the text,
 * the records, the tank and the calls the fake wrote down. The state is compared as text, by
 * substring or through two small scanners, so key order, number formats and escapes are part of
 * what is pinned. The current language is shared by the whole process, so a test whose result
 * depends on it sets it first.
 */
#include "settings_ui/bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "diag/json.h"

namespace bw::settings_ui {
namespace {

// Turns the bridge's UTF-16 into UTF-8, so expected values can be ordinary string literals and a
// failing check prints readable text.
std::string S(std::u16string_view t) { return Utf16ToUtf8(t); }

// Records every call, answers facts from its fields.
struct FakeHost final : BridgeHost {
    // These fields are the fake's answers. No setter below writes to them, so a test chooses what
    // the host reports and a request to change something does not alter the next state.
    bool autostart = false, updateAvailable = false, updateReady = false;
    std::u16string monitor = u"all";
    std::vector<MonitorInfo> monitors;
    ManifestFacts manifest;
    std::u16string event;
    int dailyBonus = 0, shinySeq = 0;
    std::u16string lastShiny;
    // Side effects in the order they were asked for, as short texts. Comparing the whole vector
    // catches a missing call, an extra one and a wrong order at once.
    std::vector<std::string> calls;
    // Counted apart from calls, so a table can state how often something was saved without placing
    // the save among the other effects.
    int saves = 0;
    // Starts outside the 0 to 1 range that volumes of 0 to 100 percent map to, so a volume that
    // was never passed on cannot look like a real one.
    float volume = -1;

    void Note(std::string s) { calls.push_back(std::move(s)); }
    bool AutostartEnabled() override { return autostart; }
    std::u16string EffectiveMonitor() override { return monitor; }
    std::vector<MonitorInfo> Monitors() override { return monitors; }
    bool UpdateAvailable() override { return updateAvailable; }
    bool UpdateReady() override { return updateReady; }
    ManifestFacts Manifest() override { return manifest; }
    std::u16string CurrentEvent() override { return event; }
    int DailyBonus() override { return dailyBonus; }
    int ShinyBuySeq() override { return shinySeq; }
    std::u16string LastBoughtShiny() override { return lastShiny; }
    // Building the state asks for this, so the note appears in calls after each State(). Tests
    // that compare calls exactly either expect it, filter it out or compare before they build a
    // state.
    void RollDailyCounters() override { Note("roll"); }
    void Save() override { ++saves; }
    void LayoutViews() override { Note("layout"); }
    void SetFeedHotkey(bool on) override { Note(on ? "hotkey on" : "hotkey off"); }
    void SetTypingReact(bool on) override { Note(on ? "typing on" : "typing off"); }
    void SetVolume(float v) override { volume = v; }
    void PlayPreview() override { Note("preview"); }
    // Notes the request but leaves the autostart field alone. This is why the settings table
    // expects "autostart on" in the calls and still "autostart":false in the state: the page is
    // shown what the host reports, not what it asked for.
    void SetAutostart(bool on) override { Note(on ? "autostart on" : "autostart off"); }
    void SetTelemetry(bool on) override { Note(on ? "telemetry on" : "telemetry off"); }
    void LanguageChanged() override { Note("language"); }
    // Returns false for each id and touches no records; the tests see just that the request
    // arrived with its id.
    bool Buy(std::u16string_view id) override {
        Note("buy " + S(id));
        return false;
    }
    void Release(std::u16string_view id) override { Note("release " + S(id)); }
    void NameFish(int i, std::u16string_view t) override {
        Note("name " + std::to_string(i) + " " + S(t));
    }
    void ToggleDecor(std::u16string_view id) override { Note("toggle " + S(id)); }
    void BringWhale() override { Note("whale"); }
    void OpenUrl(std::u16string_view u) override { Note("url " + S(u)); }
    void OpenDataFolder() override { Note("folder"); }
    void StartUpdate() override { Note("update now"); }
    void PostponeUpdate() override { Note("update later"); }
};

// Builds a view whose window fills its whole monitor, with the strip along the bottom edge. For
// (0, 0, 2880, 1620, 165, 1.5) the strip runs from y = 1620 - 165 = 1455 down to 1620. A stripH of
// 0 leaves the strip at its default value.
ViewGeom View(int l, int t, int r, int b, int stripH, float scale) {
    ViewGeom v;
    v.window = {l, t, r, b};
    v.monitor = {l, t, r, b};
    if (stripH > 0) v.strip = {l, b - stripH, r, b};
    v.scale = scale;
    return v;
}

// One complete, independent set of objects for the bridge. The model and the tank hold pointers to
// the members beside them, so a Fixture must stay where it was built: a copy would still point
// into the original. Tables build a new one for each row so that no row sees what an earlier one
// changed.
struct Fixture {
    Records rec;
    Tank tank;
    AwarenessState aw;
    FakeHost host;
    BridgeModel m;
    Fixture() {
        tank.env.records = &rec;
        // With recorded progress the live fish come from the fish records. Tests that need the
        // fish count setting to drive the tank switch this off themselves.
        tank.env.progressRecorded = true;
        // One view, 2880 pixels wide. The pellet range in FeedAndCallReachTheTank is worked out
        // from this width, so the two must change together.
        SetTankViews(tank, {View(0, 0, 2880, 1620, 165, 1.5f)});
        m.records = &rec;
        m.tank = &tank;
        m.awareness = &aw;
        m.host = &host;
    }
    // Not free of effects: each call also leaves a "roll" in host.calls.
    std::string State() { return S(BuildState(m)); }
};

// Top-level keys of an object text in order (depth 1 only).
std::vector<std::string> TopKeys(const std::string& s) {
    std::vector<std::string> keys;
    int depth = 0;
    // inStr keeps braces, commas and colons inside texts from counting as structure. expectKey
    // tells a key from a string value: it is set after an opening brace or a comma and cleared
    // after a colon.
    bool inStr = false, expectKey = false;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (inStr) {
            if (c == '\\') {
                // Takes the character after a backslash as it is, so an escaped quote does not end
                // the string. The escape itself is not decoded, which is enough for keys made of
                // plain letters.
                cur += s[++i];
            } else if (c == '"') {
                inStr = false;
                // The colon must follow the closing quote directly, so this reads compact text
                // without blanks. It also rejects strings in arrays, where a comma sets expectKey
                // although no key follows. At the very end s[i + 1] is the terminating NUL, which
                // std::string allows to be read.
                if (expectKey && depth == 1 && s[i + 1] == ':') keys.push_back(cur);
            } else {
                cur += c;
            }
            continue;
        }
        if (c == '"') {
            inStr = true;
            cur.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
            expectKey = c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',') {
            expectKey = true;
        } else if (c == ':') {
            expectKey = false;
        }
    }
    return keys;
}

// The text of key's value (at any depth, first occurrence) up to the next , } or ].
std::string ValueOf(const std::string& s, const std::string& key) {
    // Quotes and colon are part of the search, so "lang" does not match inside "language" and a
    // text that merely contains the word is not taken for the key.
    const std::string k = "\"" + key + "\":";
    size_t p = s.find(k);
    if (p == std::string::npos) return "<missing>";
    p += k.size();
    size_t e = p;
    if (s[p] == '"') {
        // A string value may hold commas and brackets, so it runs to its closing quote instead,
        // stepping over an escape as two characters. The text must be well formed, since nothing
        // else stops this loop.
        e = p + 1;
        while (s[e] != '"') e += s[e] == '\\' ? 2 : 1;
        // Keeps both quotes, so expected strings are written with them: "\"en\"", or "\"\"" for an
        // empty one. Numbers and booleans come back bare.
        return s.substr(p, e + 1 - p);
    }
    while (e < s.size() && s[e] != ',' && s[e] != '}' && s[e] != ']') ++e;
    // Meant for plain values: an object or array would be cut at its first comma or closing
    // bracket. Tests that check nested values search for the whole text instead.
    return s.substr(p, e - p);
}

TEST(BridgeState, KeysInTheirOrder) {
    Fixture f;
    // clang-format off
    const std::vector<std::string> want = {
        "strip", "stripHeight", "dayNight", "feedHotkey", "fishCount", "crabCount",
        "autostart", "paused", "night", "language", "lang", "sound", "soundVolume", "stats",
        "version", "monitor", "monitors", "welcome", "updateAvailable", "updateReady",
        "latestVersion", "liveShinyRatePct", "liveCoinBonusMul", "notice", "event", "coins",
        "fishTotal", "fishMax", "mealsToGrow", "species", "decor", "loveMax", "myFish",
        "achievements", "steam", "telemetry", "streakDays", "dailyBonus", "daily",
        "shinyBuySeq", "lastBoughtShiny", "typingReact", "whaleActive", "whaleCooldown",
        "productSite", "progressRecorded"};
    // clang-format on
    EXPECT_EQ(want.size(), 46u);
    EXPECT_EQ(TopKeys(f.State()), want);
}

TEST(BridgeState, DefaultsPinned) {
    Fixture f;
    // Another test may have left a different language behind, NumbersAndFormats for example ends
    // in Japanese. "lang" follows this current language, while "language" is the number stored in
    // the settings; the two are set separately in these tests.
    SetCurrentLang(Lang::English);
    const std::string s = f.State();
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    // It stops before the value of "night", which the next check covers.
    EXPECT_EQ(s.rfind(
              "{\"strip\":true,\"stripHeight\":110,\"dayNight\":0,\"feedHotkey\":true,"
              "\"fishCount\":7,\"crabCount\":3,\"autostart\":false,\"paused\":false,\"night\":", 0), 0u);
    EXPECT_NE(s.find("\"night\":0.00,\"language\":0,\"lang\":\"en\",\"sound\":true,"
                     "\"soundVolume\":50,\"stats\":{\"activeSeconds\":0,\"feeds\":0,\"coins\":0},"
                     "\"version\":\"0.3.0\",\"monitor\":\"all\",\"monitors\":[],\"welcome\":true,"
                     "\"updateAvailable\":false,\"updateReady\":false,\"latestVersion\":\"\","
                     "\"liveShinyRatePct\":5,\"liveCoinBonusMul\":1.00,\"notice\":\"\","
                     "\"event\":\"\",\"coins\":0,\"fishTotal\":0,\"fishMax\":30,\"mealsToGrow\":20,"
                     "\"species\":[{\"id\":\"tangerine\","),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\"steam\":false,\"telemetry\":true,\"streakDays\":0,\"dailyBonus\":0,"
                     "\"daily\":{\"feeds\":0,\"pokes\":0,\"crabs\":0,\"claimed\":0},"
                     "\"shinyBuySeq\":0,\"lastBoughtShiny\":\"\",\"typingReact\":true,"
                     "\"whaleActive\":false,\"whaleCooldown\":0,\"productSite\":false,"
                     "\"progressRecorded\":true}"),
              std::string::npos);
    // The first blank may come only from the species texts. A blank earlier would mean spacing
    // between keys and values, which TopKeys and the substring checks here do not expect.
    EXPECT_EQ(s.find(' ', 0) < s.find("\"species\""), false) << "no blanks before the texts";
    // Exact comparison: building a state rolls the daily counters once and asks for none of the
    // other noted effects.
    EXPECT_EQ(f.host.calls, std::vector<std::string>{"roll"});
}

// The page enables a Buy button when the shown balance reaches the price; Buy needs the
// price in coins, so the shown balance never rounds up.
TEST(BridgeState, CoinsShownRoundedDown) {
    for (const auto& [coins, shown] : std::vector<std::pair<double, std::string>>{
             {59.6, "59"}, {59.99, "59"}, {60.0, "60"}, {0.4, "0"}, {1234.5, "1234"}}) {
        Fixture f;
        f.rec.progress.coins = coins;
        const std::string s = f.State();
        EXPECT_EQ(ValueOf(s, "coins"), shown) << coins;
        EXPECT_NE(s.find("\"coins\":" + shown + "}"), std::string::npos) << "stats " << coins;
    }
}

// The page learns whether a product address is set, not the address itself; opening it goes
// through the openStore and openSupport actions.
TEST(BridgeState, SiteAndProgressFlags) {
    Fixture f;
    f.tank.env.progressRecorded = false;
    std::string s = f.State();
    EXPECT_EQ(ValueOf(s, "productSite"), "false");
    EXPECT_EQ(ValueOf(s, "progressRecorded"), "false");
    f.m.productSite = u"https://example.invalid/";
    f.tank.env.progressRecorded = true;
    s = f.State();
    EXPECT_EQ(ValueOf(s, "productSite"), "true");
    EXPECT_EQ(ValueOf(s, "progressRecorded"), "true");
}

TEST(BridgeState, NumbersAndFormats) {
    Fixture f;
    SetCurrentLang(Lang::Japanese);
    f.rec.progress.coins = 1234.5;  // %.0f rounds half to even on both runtimes: 1234
    // Shown to the nearest whole second: 59.7 gives 60, unlike coins, which are cut down.
    f.rec.progress.activeSeconds = 59.7;
    f.rec.progress.feeds = 41;
    f.rec.settings.language = 1;
    f.tank.night = 0.456f;
    // Rounded up, 12.2 to 13, so the page does not show 0 while a fraction of a second is still
    // left.
    f.tank.whale.summonCooldown = 12.2f;
    f.tank.whale.active = true;
    f.aw.paused = true;
    f.host.autostart = true;
    f.host.dailyBonus = 25;
    f.host.shinySeq = 2;
    f.host.lastShiny = u"sky";
    f.rec.progress.streakDays = 3;
    // The first of the five values, 7, must not turn up in the "daily" object; the others follow
    // as feeds 5, pokes 9, crabs 2 and claimed 3. Distinct numbers make a swapped field visible.
    f.rec.progress.daily = {7, 5, 9, 2, 3};
    MonitorInfo a{u"\\\\.\\DISPLAY1", u"Dell", {0, 0, 2560, 1440}, true, 0};
    // Lies left of and above the primary monitor, so its coordinates are negative. Size is right
    // minus left and bottom minus top: 0 - (-1920) = 1920 and 880 - (-200) = 1080.
    MonitorInfo b{u"\\\\.\\DISPLAY2", u"LG", {-1920, -200, 0, 880}, false, 0};
    f.host.monitors = {a, b};
    f.host.monitor = a.id;
    const std::string s = f.State();
    EXPECT_EQ(ValueOf(s, "coins"), "1234");
    EXPECT_EQ(ValueOf(s, "activeSeconds"), "60");
    EXPECT_EQ(ValueOf(s, "feeds"), "41");
    EXPECT_EQ(ValueOf(s, "night"), "0.46");
    EXPECT_EQ(ValueOf(s, "lang"), "\"ja\"");
    EXPECT_EQ(ValueOf(s, "language"), "1");
    EXPECT_EQ(ValueOf(s, "paused"), "true");
    EXPECT_EQ(ValueOf(s, "autostart"), "true");
    EXPECT_EQ(ValueOf(s, "whaleActive"), "true");
    EXPECT_EQ(ValueOf(s, "whaleCooldown"), "13");
    EXPECT_EQ(ValueOf(s, "dailyBonus"), "25");
    EXPECT_EQ(ValueOf(s, "shinyBuySeq"), "2");
    EXPECT_EQ(ValueOf(s, "lastBoughtShiny"), "\"sky\"");
    EXPECT_EQ(ValueOf(s, "streakDays"), "3");
    // Checked as a whole object because "feeds" also occurs earlier under "stats", and ValueOf
    // would return that one.
    EXPECT_NE(s.find("\"daily\":{\"feeds\":5,\"pokes\":9,\"crabs\":2,\"claimed\":3}"),
              std::string::npos);
    // Backslashes are doubled twice here, once by JSON and once by the C++ literal: the two at the
    // start of the id become four in the text and eight in the source.
    EXPECT_NE(s.find("\"monitor\":\"\\\\\\\\.\\\\DISPLAY1\",\"monitors\":["
                     "{\"id\":\"\\\\\\\\.\\\\DISPLAY1\",\"name\":\"Dell\",\"w\":2560,\"h\":1440,"
                     "\"primary\":true},{\"id\":\"\\\\\\\\.\\\\DISPLAY2\",\"name\":\"LG\","
                     "\"w\":1920,\"h\":1080,\"primary\":false}]"),
              std::string::npos)
        << s;
    // The whole text reads back as JSON with a real parser in the page; here: the
    // top-level reader refuses it only for being nested.
    EXPECT_FALSE(ParseJsonObject(BuildState(f.m)));
}

TEST(BridgeState, SpeciesDecorAndAchievementRows) {
    Fixture f;
    // Each record is species, meals, name, love points, shiny. A fish counts as adult from 20
    // meals on, so the sky pair with 25 and 19 gives owned 2 and adults 1, and the lemon with
    // exactly 20 sits on the boundary and counts.
    f.rec.fish = {{u"sky", 25, u"", 0, false}, {u"sky", 19, u"", 0, true},
                  {u"lemon", 20, u"", 0, false}};
    f.rec.progress.shinySpecies = u"sky";
    f.rec.progress.achievements = u"ACH_GROWN_UP";
    f.rec.decor.Set(u"coral", 2);
    f.rec.decor.Set(u"rock", 1);
    const std::string s = f.State();
    EXPECT_NE(s.find("{\"id\":\"tangerine\",\"ja\":\"みかん\",\"en\":\"Tangerine\","
                     "\"descJa\":\"いちばん最初の仲間。元気に水槽を泳ぎ回る。\","
                     "\"descEn\":\"Your very first friend. Always on the move.\","
                     "\"body\":\"#FF8A3D\",\"fin\":\"#FF5E1A\",\"accent\":\"#FFFFFF\","
                     "\"price\":0,\"aspect\":0.56,\"pattern\":0,\"tail\":0,\"finScale\":1.00,"
                     "\"owned\":0,\"adults\":0,\"shinyFound\":false}"),
              std::string::npos);
    EXPECT_NE(s.find("\"id\":\"sky\""), std::string::npos);
    const size_t sky = s.find("\"id\":\"sky\"");
    EXPECT_NE(s.find("\"owned\":2,\"adults\":1,\"shinyFound\":true}", sky), std::string::npos);
    const size_t lemon = s.find("\"id\":\"lemon\"");
    // Compares two positions rather than testing for npos: the expected text must be the first
    // "owned" after lemon, which ties it to lemon's own row and not to a later species with the
    // same numbers. If the text is absent, npos differs from the position on the right.
    EXPECT_EQ(s.find("\"owned\":1,\"adults\":1,\"shinyFound\":false}", lemon),
              s.find("\"owned\":", lemon));
    EXPECT_NE(s.find("\"decor\":[{\"id\":\"rock\",\"ja\":\"岩\",\"en\":\"Rock\",\"price\":150,"
                     "\"state\":1},{\"id\":\"coral\",\"ja\":\"サンゴ\",\"en\":\"Coral\","
                     "\"price\":300,\"state\":2},{\"id\":\"chest\""),
              std::string::npos);
    EXPECT_NE(s.find("\"achievements\":[{\"api\":\"ACH_FIRST_FISH\",\"ja\":\"はじめてのお迎え\","
                     "\"en\":\"Welcome Home\",\"descJa\":\"ショップで魚をはじめて買う\","
                     "\"descEn\":\"Buy your first fish from the shop\",\"icon\":\"first_fish\","
                     "\"unlocked\":false},{\"api\":\"ACH_GROWN_UP\""),
              std::string::npos);
    EXPECT_NE(s.find("\"icon\":\"grown_up\",\"unlocked\":true}"), std::string::npos);
    // 12 species, 4 decorations, 15 achievements.
    size_t n = 0;
    // Counts rows through a key that each species carries once; starting again at p + 1 steps past
    // the hit just found.
    for (size_t p = s.find("\"finScale\""); p != std::string::npos; p = s.find("\"finScale\"", p + 1))
        ++n;
    EXPECT_EQ(n, 12u);
    n = 0;
    for (size_t p = s.find("\"api\""); p != std::string::npos; p = s.find("\"api\"", p + 1)) ++n;
    EXPECT_EQ(n, 15u);
    EXPECT_EQ(ValueOf(s, "fishTotal"), "3");
}

TEST(BridgeState, MyFishLoveAndEscapes) {
    Fixture f;
    f.rec.fish = {{u"sky", 3, u"Bob \"B\"", 7, false},
                  {u"mint", 20, u"a\tb\\c", 40, true},
                  {u"lemon", 0, u"金魚/1", 0, false},
                  {u"lemon", 0, u"", 19, false}};
    const std::string s = f.State();
    EXPECT_NE(s.find("\"myFish\":[{\"species\":\"sky\",\"name\":\"Bob \\\"B\\\"\",\"meals\":3,"
                     "\"love\":2,\"next\":0.50,\"shiny\":false},{\"species\":\"mint\","
                     "\"name\":\"a\\u0009b\\\\c\",\"meals\":20,\"love\":5,\"next\":1.00,"
                     "\"shiny\":true},{\"species\":\"lemon\",\"name\":\"金魚/1\",\"meals\":0,"
                     "\"love\":0,\"next\":0.00,\"shiny\":false},{\"species\":\"lemon\","
                     "\"name\":\"\",\"meals\":0,\"love\":3,\"next\":0.90,\"shiny\":false}]"),
              std::string::npos)
        << s;
}

TEST(BridgeState, LoveProgressByThresholds) {
    // Progress restarts at 0 on each threshold (1, 4, 10, 20) and is the share of the gap to the
    // next: 9 gives (9 - 4) / 6 = 5/6 and 34 gives (34 - 20) / 15 = 14/15. From 35 on it stays at
    // 1, and negative points count as 0.
    const std::pair<int, double> cases[] = {{0, 0.0},  {1, 0.0},   {2, 1.0 / 3}, {3, 2.0 / 3},
                                            {4, 0.0},  {9, 5.0 / 6}, {10, 0.0}, {15, 0.5},
                                            {20, 0.0}, {34, 14.0 / 15}, {35, 1.0}, {999, 1.0},
                                            {-5, 0.0}};
    for (auto [points, want] : cases) EXPECT_DOUBLE_EQ(LoveProgress(points), want) << points;
}

TEST(BridgeState, NoticeRule) {
    struct Case {
        bool loaded;
        const char16_t* id;
        const char16_t* ja;
        const char16_t* en;
        const char16_t* dismissed;
        Lang lang;
        const char* want;
    };
    // The rows, in turn: no notice before the manifest is loaded; the text in the current
    // language; hidden once its id equals the dismissed one, shown again under a new id; the other
    // language when the wanted text is empty. The last two rows show that an empty id follows the
    // same comparison: it is shown while "n1" is the dismissed id and hidden while nothing has
    // been dismissed, because both are then empty.
    const Case cases[] = {
        {false, u"n1", u"お知らせ", u"News", u"", Lang::English, "\"\""},
        {true, u"n1", u"お知らせ", u"News", u"", Lang::English, "\"News\""},
        {true, u"n1", u"お知らせ", u"News", u"", Lang::Japanese, "\"お知らせ\""},
        {true, u"n1", u"お知らせ", u"News", u"n1", Lang::English, "\"\""},
        {true, u"n2", u"お知らせ", u"News", u"n1", Lang::English, "\"News\""},
        {true, u"n1", u"", u"News", u"", Lang::Japanese, "\"News\""},
        {true, u"n1", u"お知らせ", u"", u"", Lang::English, "\"お知らせ\""},
        {true, u"", u"お知らせ", u"News", u"n1", Lang::English, "\"News\""},
        {true, u"", u"お知らせ", u"News", u"", Lang::English, "\"\""},
    };
    for (const Case& c : cases) {
        Fixture f;
        SetCurrentLang(c.lang);
        // The values are filled in even when loaded is false, so the checks below prove that an
        // unloaded manifest is ignored: 12 and 1.5 must then give way to the defaults 5 and 1.00.
        f.host.manifest = {c.loaded, u"0.4.0", 12, 1.5, c.id, c.ja, c.en};
        f.rec.progress.dismissedNotice = c.dismissed;
        const std::string s = f.State();
        EXPECT_EQ(ValueOf(s, "notice"), c.want) << S(c.id) << "/" << S(c.dismissed);
        EXPECT_EQ(ValueOf(s, "latestVersion"), c.loaded ? "\"0.4.0\"" : "\"\"");
        EXPECT_EQ(ValueOf(s, "liveShinyRatePct"), c.loaded ? "12" : "5");
        EXPECT_EQ(ValueOf(s, "liveCoinBonusMul"), c.loaded ? "1.50" : "1.00");
    }
    // The language outlives the fixture, so English is put back for the tests that follow.
    SetCurrentLang(Lang::English);
}

TEST(BridgeSet, EachKeyByTable) {
    struct Case {
        const char16_t* key;
        const char16_t* value;
        const char* stateKey;
        const char* stateValue;
        std::vector<std::string> calls;
        int saves;
    };
    // Switches are on for the exact text "true"; "True" and "1" turn the strip off. Numbers are
    // read from the leading digits and then clamped: " 150px" gives 150, "abc" counts as 0 and
    // lands on the minimum of 60, 500 lands on 240. Keys are case-sensitive, and an unknown one
    // neither saves nor changes anything. Turning sound on or moving the volume plays a preview,
    // turning it off does not.
    const Case cases[] = {
        {u"strip", u"false", "strip", "false", {"layout"}, 1},
        {u"strip", u"True", "strip", "false", {"layout"}, 1},
        {u"strip", u"1", "strip", "false", {"layout"}, 1},
        {u"stripHeight", u"500", "stripHeight", "240", {"layout"}, 1},
        {u"stripHeight", u"abc", "stripHeight", "60", {"layout"}, 1},
        {u"stripHeight", u" 150px", "stripHeight", "150", {"layout"}, 1},
        {u"dayNight", u"2", "dayNight", "2", {}, 1},
        {u"dayNight", u"-3", "dayNight", "0", {}, 1},
        {u"feedHotkey", u"false", "feedHotkey", "false", {"hotkey off"}, 1},
        {u"feedHotkey", u"true", "feedHotkey", "true", {"hotkey on"}, 1},
        {u"typingReact", u"false", "typingReact", "false", {"typing off"}, 1},
        {u"sound", u"true", "sound", "true", {"preview"}, 1},
        {u"sound", u"false", "sound", "false", {}, 1},
        {u"soundVolume", u"150", "soundVolume", "100", {"preview"}, 1},
        {u"soundVolume", u"-5", "soundVolume", "0", {"preview"}, 1},
        {u"crabCount", u"11", "crabCount", "10", {}, 1},
        {u"autostart", u"true", "autostart", "false", {"autostart on"}, 1},
        {u"paused", u"true", "paused", "true", {}, 1},
        {u"monitor", u"\\\\.\\DISPLAY2", "monitor", "\"all\"", {"layout"}, 1},
        {u"telemetry", u"false", "telemetry", "false", {"telemetry off"}, 1},
        {u"welcome", u"true", "welcome", "true", {}, 1},
        {u"welcome", u"false", "welcome", "false", {}, 1},
        {u"language", u"9", "language", "2", {"language"}, 1},
        {u"language", u"1", "language", "1", {"language"}, 1},
        {u"coins", u"99999", "coins", "0", {}, 0},
        {u"Strip", u"false", "strip", "true", {}, 0},
        {u"", u"", "strip", "true", {}, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        ApplySetting(f.m, c.key, c.value);
        // Rolling the counters is not what this table is about, so such notes are dropped. The
        // comparison must come before the State() call below, which adds one of its own.
        f.host.calls.erase(std::remove(f.host.calls.begin(), f.host.calls.end(), "roll"),
                           f.host.calls.end());
        EXPECT_EQ(f.host.calls, c.calls) << S(c.key) << "=" << S(c.value);
        EXPECT_EQ(f.host.saves, c.saves) << S(c.key);
        EXPECT_EQ(ValueOf(f.State(), c.stateKey), c.stateValue) << S(c.key) << "=" << S(c.value);
    }
}

TEST(BridgeSet, RecordsAndTankFollow) {
    Fixture f;
    ApplySetting(f.m, u"monitor", u"\\\\.\\DISPLAY2");
    EXPECT_EQ(f.rec.settings.monitor, u"\\\\.\\DISPLAY2");
    // An overlong id is cut to the limit, not refused, and the setting is still stored.
    ApplySetting(f.m, u"monitor", std::u16string(500, u'x'));
    EXPECT_EQ(f.rec.settings.monitor.size(), kMaxMonitorIdLength);
    ApplySetting(f.m, u"soundVolume", u"35");
    EXPECT_FLOAT_EQ(f.host.volume, 0.35f);
    // The records keep the opposite sense: the page's welcome = false is stored as welcomeDone =
    // true.
    ApplySetting(f.m, u"welcome", u"false");
    EXPECT_TRUE(f.rec.progress.welcomeDone);
    // Crabs follow the setting at once in both directions, with no SyncPopulation call from the
    // test, and unlike fish they may go down to none.
    ApplySetting(f.m, u"crabCount", u"5");
    EXPECT_EQ(f.tank.crabs.size(), 5u);
    ApplySetting(f.m, u"crabCount", u"0");
    EXPECT_EQ(f.tank.crabs.size(), 0u);
    // Out of range on both sides: 0 becomes 1 and 31 becomes 30. Progress is still recorded here,
    // so just the stored setting is checked.
    ApplySetting(f.m, u"fishCount", u"0");
    EXPECT_EQ(f.rec.settings.fishCount, 1);
    ApplySetting(f.m, u"fishCount", u"31");
    EXPECT_EQ(f.rec.settings.fishCount, 30);
    // Without recorded progress the live fish follow the setting.
    f.tank.env.progressRecorded = false;
    ApplySetting(f.m, u"fishCount", u"4");
    EXPECT_EQ(f.tank.fish.size(), 4u);
}

TEST(BridgeAction, ByTable) {
    struct Case {
        const char16_t* name;
        const char16_t* id;
        const char16_t* value;
        std::vector<std::string> calls;
    };
    // Most rows are requests whose condition is not met in a new fixture: no product address, no
    // update, no manifest, no fish with that index. They must stay silent. The rename row with "x"
    // shows that an id that is no number is read as index 0, and "claim" stands for a name the
    // bridge does not know.
    const Case cases[] = {
        {u"rename", u"2", u"Nemo", {"name 2 Nemo"}},
        {u"rename", u"x", u"Nemo", {"name 0 Nemo"}},
        {u"buy", u"sky", u"", {"buy sky"}},
        {u"release", u"lemon", u"", {"release lemon"}},
        {u"toggleDecor", u"coral", u"", {"toggle coral"}},
        {u"openLogs", u"", u"", {"folder"}},
        {u"openStore", u"", u"", {}},
        {u"openSupport", u"", u"", {}},
        {u"updateNow", u"", u"", {}},
        {u"updateLater", u"", u"", {}},
        {u"dismissNotice", u"", u"", {}},
        {u"callFish", u"99", u"", {}},
        {u"callFish", u"-1", u"", {}},
        {u"claim", u"", u"", {}},
        {u"", u"", u"", {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        DoAction(f.m, c.name, c.id, c.value);
        EXPECT_EQ(f.host.calls, c.calls) << S(c.name);
        EXPECT_EQ(f.host.saves, 0) << S(c.name);
    }
}

TEST(BridgeAction, SiteUpdatesNoticeWhale) {
    Fixture f;
    f.m.productSite = u"https://example.invalid/brinewick";
    DoAction(f.m, u"openStore", u"", u"");
    // The support page is the same address with #faq appended.
    DoAction(f.m, u"openSupport", u"", u"");
    f.host.updateAvailable = true;
    DoAction(f.m, u"updateNow", u"", u"");
    // Stays silent although an update is available: postponing needs one that is ready, while
    // updateNow needs just an available one. The same action goes through once updateReady is set,
    // hence a single "update later" below.
    DoAction(f.m, u"updateLater", u"", u"");
    f.host.updateReady = true;
    DoAction(f.m, u"updateLater", u"", u"");
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"url https://example.invalid/brinewick",
                                                      "url https://example.invalid/brinewick#faq",
                                                      "update now", "update later"}));
    f.host.calls.clear();

    f.host.manifest = {true, u"0.4.0", 5, 1, u"n7", u"", u"Hello"};
    DoAction(f.m, u"dismissNotice", u"", u"");
    // The id is remembered rather than the text, so the notice stays hidden until one with another
    // id arrives. The single save keeps that choice.
    EXPECT_EQ(f.rec.progress.dismissedNotice, u"n7");
    EXPECT_EQ(f.host.saves, 1);
    EXPECT_EQ(ValueOf(f.State(), "notice"), "\"\"");

    f.host.calls.clear();
    DoAction(f.m, u"summonWhale", u"", u"");
    // The bridge starts the cooldown itself; the fake's BringWhale changes nothing in the tank. No
    // time passes in this test, so the cooldown is reset by hand below.
    EXPECT_FLOAT_EQ(f.tank.whale.summonCooldown, 20.0f);
    DoAction(f.m, u"summonWhale", u"", u"");  // cooling down
    f.tank.whale.summonCooldown = 0;
    f.tank.whale.active = true;
    DoAction(f.m, u"summonWhale", u"", u"");  // one is here already
    f.tank.whale.active = false;
    DoAction(f.m, u"summonWhale", u"", u"");
    // Four requests, two whales: the second is stopped by the cooldown and the third by the whale
    // already present.
    EXPECT_EQ(f.host.calls, (std::vector<std::string>{"whale", "whale"}));
}

TEST(BridgeAction, FeedAndCallReachTheTank) {
    Fixture f;
    f.rec.fish = {{u"sky", 3, u"", 0, false}, {u"mint", 3, u"", 0, false}};
    SyncPopulation(f.tank);
    ASSERT_EQ(f.tank.fish.size(), 2u);
    DoAction(f.m, u"feed", u"", u"");
    // Must be an assertion that ends the test, since the next line reads the first pellet.
    ASSERT_FALSE(f.tank.pellets.empty());
    const float x = f.tank.pellets[0].position.x;
    // Food falls somewhere in the middle of the view, 30 to 70 percent of its width, with 60
    // pixels of allowance for scatter: from 864 - 60 = 804 to 2016 + 60 = 2076.
    EXPECT_GE(x, 0.3f * 2880 - 60);
    EXPECT_LE(x, 0.7f * 2880 + 60);
    EXPECT_EQ(f.tank.fish[1].callTime, 0.0f);
    DoAction(f.m, u"callFish", u"1", u"");
    EXPECT_GT(f.tank.fish[1].callTime, 0.0f);
    // Calling the second fish must leave the first alone, which shows that the id picks one fish
    // and is counted from 0.
    EXPECT_EQ(f.tank.fish[0].callTime, 0.0f);
    DoAction(f.m, u"callFish", u"0", u"");
    EXPECT_GT(f.tank.fish[0].callTime, 0.0f);
}

TEST(BridgeMessage, Routing) {
    Fixture f;
    // Ties the page's settings and actions to this model, so a message goes the whole way from
    // JSON text to the records or the host.
    PageHooks hooks = HooksFor(f.m);
    bool ready = false;
    EXPECT_TRUE(HandlePageMessage(u"{\"type\":\"set\",\"key\":\"stripHeight\",\"value\":\"90\"}",
                                  hooks, ready));
    EXPECT_FALSE(ready);
    EXPECT_EQ(f.rec.settings.stripHeight, 90);
    EXPECT_TRUE(HandlePageMessage(u"{\"type\":\"action\",\"name\":\"rename\",\"id\":\"0\","
                                  u"\"value\":\"Ümit\"}",
                                  hooks, ready));
    EXPECT_EQ(f.host.calls.back(), "name 0 Ümit");
    // The result tells whether the text was an acceptable flat object, not whether anything was
    // done. An unknown type and an object without a type are therefore answered with true and have
    // no effect.
    EXPECT_TRUE(HandlePageMessage(u"{\"type\":\"hello\"}", hooks, ready));
    EXPECT_TRUE(HandlePageMessage(u"{}", hooks, ready));
    EXPECT_FALSE(ready);
    EXPECT_TRUE(HandlePageMessage(u" {\"type\":\"ready\"} ", hooks, ready));
    EXPECT_TRUE(ready);
    // Hooks left empty: the message is still read and accepted, but nothing is called, so the
    // strip keeps its default of true.
    PageHooks none;
    EXPECT_TRUE(HandlePageMessage(u"{\"type\":\"set\",\"key\":\"strip\",\"value\":\"false\"}",
                                  none, ready));
    EXPECT_TRUE(f.rec.settings.strip);
}

TEST(BridgeMessage, BadShapesChangeNothing) {
    const std::u16string huge = u"{\"type\":\"set\",\"key\":\"stripHeight\",\"value\":\"" +
                                std::u16string(1 << 20, u'9') + u"\"";  // 1 MB, never closed
    // Shapes that are refused whole: an array around the object, an object packed into a string, a
    // missing closing brace, and values that are objects or arrays. The first five would switch
    // the strip off or be taken for a set message if the reader were more lenient.
    const std::u16string cases[] = {
        u"[{\"type\":\"set\",\"key\":\"strip\",\"value\":\"false\"}]",
        u"\"{\\\"type\\\":\\\"set\\\"}\"",
        u"{\"type\":\"set\",\"key\":\"strip\",\"value\":\"false\"",
        u"{\"type\":\"set\",\"key\":\"strip\",\"value\":{\"v\":\"false\"}}",
        u"{\"type\":\"set\",\"key\":\"strip\",\"value\":[\"false\"]}",
        u"not json",
        u"",
        huge,
    };
    for (const auto& c : cases) {
        Fixture f;
        PageHooks hooks = HooksFor(f.m);
        bool ready = false;
        const std::u16string before = BuildState(f.m);
        EXPECT_FALSE(HandlePageMessage(c, hooks, ready)) << S(c.substr(0, 60));
        EXPECT_FALSE(ready);
        // Comparing the full state text shows that a refused message was not applied in part, for
        // example by acting on the key before the broken value was reached.
        EXPECT_EQ(BuildState(f.m), before);
        EXPECT_EQ(f.host.saves, 0);
    }
}

// Well-formed messages with hostile values: numbers far out of range, in the wrong JSON
// type, or not numbers at all; each setting lands inside its range, actions aimed at fish
// that do not exist do nothing, and the monitor id is cut to its length.
TEST(BridgeMessage, HostileValuesStayInTheirRanges) {
    // The large values are chosen to expose wrapping: 4294967297 is 2^32 + 1 and would turn into 1
    // in 32 bits, and 2147483648 would turn negative. The expected 30 fish and volume 100 show
    // that they saturate before the range is applied. Values that do not start with a number count
    // as 0 and end at the nearest limit.
    const struct {
        const char16_t* key;
        std::u16string value;  // as it appears in the message, quotes included
        int Settings::*field;
        int want;
    } cases[] = {
        {u"stripHeight", u"\"99999999999999999999\"", &Settings::stripHeight, 240},
        {u"stripHeight", u"\"-99999999999999999999\"", &Settings::stripHeight, 60},
        {u"stripHeight", u"1e400", &Settings::stripHeight, 60},
        {u"stripHeight", u"\"NaN\"", &Settings::stripHeight, 60},
        {u"stripHeight", u"\"0x7fffffff\"", &Settings::stripHeight, 60},
        {u"soundVolume", u"\"2147483648\"", &Settings::soundVolume, 100},
        {u"soundVolume", u"\"-2147483649\"", &Settings::soundVolume, 0},
        {u"fishCount", u"4294967297", &Settings::fishCount, kMaxFish},
        {u"fishCount", u"\"-0\"", &Settings::fishCount, 1},
        {u"crabCount", u"\"-1\"", &Settings::crabCount, 0},
        {u"crabCount", u"true", &Settings::crabCount, 0},
        {u"dayNight", u"\"3\"", &Settings::dayNight, 2},
        {u"language", u"\"99\"", &Settings::language, 2},
        {u"language", u"null", &Settings::language, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        PageHooks hooks = HooksFor(f.m);
        bool ready = false;
        const std::u16string msg = u"{\"type\":\"set\",\"key\":\"" + std::u16string(c.key) +
                                   u"\",\"value\":" + c.value + u"}";
        // The return value is left out on purpose of the comparison: what counts here is the field
        // the message ends up in.
        HandlePageMessage(msg, hooks, ready);
        EXPECT_EQ(f.rec.settings.*(c.field), c.want) << S(msg);
    }

    Fixture f;
    f.rec.fish = {{u"sky", 3, u"Bob", 7, false}};
    SyncPopulation(f.tank);
    PageHooks hooks = HooksFor(f.m);
    bool ready = false;
    // 100 000 characters with a NUL and line breaks: cut to the monitor id's length.
    const std::u16string longId = u"\\u0000\\r\\n" + std::u16string(100000, u'D');
    EXPECT_TRUE(HandlePageMessage(u"{\"type\":\"set\",\"key\":\"monitor\",\"value\":\"" + longId + u"\"}",
                                  hooks, ready));
    EXPECT_EQ(f.rec.settings.monitor.size(), kMaxMonitorIdLength);
    // The length of 3 is needed because the literal begins with a NUL; without it the string would
    // be built empty.
    EXPECT_EQ(f.rec.settings.monitor.substr(0, 3), std::u16string(u"\0\r\n", 3));
    // Fish indexes past the end, negative or beyond int: nothing moves, names reach the
    // economy's own bounds check with the saturated index.
    const std::u16string before = BuildState(f.m);
    // The tank holds one fish, so index 1 is already the first one past the end.
    for (const char16_t* id : {u"1", u"-1", u"99999999999", u"-99999999999", u"1e9", u""}) {
        HandlePageMessage(u"{\"type\":\"action\",\"name\":\"callFish\",\"id\":\"" + std::u16string(id) + u"\"}",
                          hooks, ready);
    }
    EXPECT_EQ(BuildState(f.m), before);
    HandlePageMessage(u"{\"type\":\"action\",\"name\":\"rename\",\"id\":\"99999999999\",\"value\":\"x\"}",
                      hooks, ready);
    // The bridge hands the index on without checking it against the fish, but saturated to int:
    // 99999999999 arrives as 2147483647 and its negative as -2147483648, never as a wrapped number
    // that might match a real fish.
    EXPECT_EQ(f.host.calls.back(), "name 2147483647 x");
    HandlePageMessage(u"{\"type\":\"action\",\"name\":\"rename\",\"id\":\"-99999999999\",\"value\":\"x\"}",
                      hooks, ready);
    EXPECT_EQ(f.host.calls.back(), "name -2147483648 x");
    EXPECT_FALSE(ready);
}

// Every parsing case of the public JSON test suite as a page message: a refused one changes
// nothing; an accepted one (a flat object of no known type) is answered and changes nothing.
TEST(BridgeMessage, PublicSuiteAsPageMessages) {
    const std::filesystem::path dir =
        std::filesystem::path(BW_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
    // Ends the test with a clear failure when the data is not there, before the directory iterator
    // would throw.
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    Fixture f;
    f.rec.fish = {{u"sky", 3, u"Bob", 7, false}};
    SyncPopulation(f.tank);
    PageHooks hooks = HooksFor(f.m);
    const std::u16string before = BuildState(f.m);
    int files = 0, answered = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Binary mode keeps the bytes as stored; on Windows text mode would change line endings
        // and stop at a Ctrl-Z.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        // Fresh for each file, so a failure names the file that caused it.
        bool ready = false;
        answered += HandlePageMessage(Utf8ToUtf16(ss.str()), hooks, ready) ? 1 : 0;
        EXPECT_FALSE(ready) << entry.path().filename();
        ++files;
    }
    // Pins the size of the suite, so an incomplete data folder cannot pass unnoticed. The count of
    // answered files below does the same for the reader: accepting or refusing one more case
    // changes it.
    EXPECT_EQ(files, 318);
    EXPECT_EQ(answered, 24);
    // One fixture takes the messages of all files in a row, so this single comparison covers their
    // combined effect.
    EXPECT_EQ(BuildState(f.m), before);
    EXPECT_EQ(f.host.saves, 0);
}

}  // namespace
}  // namespace bw::settings_ui
