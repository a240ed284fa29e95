/*
 * Carries the traffic between the settings page and the program. BuildState writes the records,
 * the host's answers and the tank's condition into one JSON text for the page. In the other
 * direction HandlePageMessage parses a message and passes its fields to hooks, which HooksFor
 * binds to ApplySetting and DoAction. Both work on the same BridgeModel that BuildState reads, so
 * a change shows in the next state built.
 */
#include "settings_ui/bridge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/text.h"
#include "diag/json.h"
#include "game/catalogue.h"
#include "tank/fish.h"
#include "tank/food.h"

namespace bw::settings_ui {

namespace {

// The index is the love level and the number the points at which it begins. There must be kLoveMax
// + 1 entries, and LoveLevel has to count by the same steps, or LoveProgress would leave the range
// 0 to 1.
constexpr int kLoveThresholds[] = {0, 1, 4, 10, 20, 35};
constexpr int kLoveMax = 5;
constexpr float kWhaleSummonCooldown = 20.0f;

// Builds the state text token by token; a comma goes before every key but the first.
class Writer {
public:
    // Only a reference is kept, so the string must outlive the writer.
    explicit Writer(std::u16string& out) : out_(out) {}

    // Writes no comma itself: after Key none is wanted, and inside an array OpenElement has
    // already put it.
    void Open(char16_t c) {
        out_.push_back(c);
        first_ = true;
    }
    // The closed object or array now counts as an item of the one around it, so what follows gets
    // a comma. That is why a single flag serves any depth: in {"a":[{}],"b":1} the comma before
    // "b" comes from closing the array.
    void Close(char16_t c) {
        out_.push_back(c);
        first_ = false;
    }
    void Key(std::u16string_view k) {
        Sep();
        AppendJsonString(out_, k);
        out_.push_back(u':');
        first_ = true;  // the value follows without a comma
    }
    void Str(std::u16string_view k, std::u16string_view v) {
        Key(k);
        AppendJsonString(out_, v);
        first_ = false;
    }
    void Bool(std::u16string_view k, bool v) { Raw(k, v ? "true" : "false"); }
    void Int(std::u16string_view k, long long v) { Raw(k, std::to_string(v)); }
    // JSON has no form for NaN or infinity, so such a value is written as 0.
    void Fixed(std::u16string_view k, double v, int decimals) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, std::isfinite(v) ? v : 0.0);
        Raw(k, buf);
    }
    // The text goes in without quotes or escapes, so it must already be a JSON number, true or
    // false.
    void Raw(std::u16string_view k, std::string_view ascii) {
        Key(k);
        out_ += Ascii16(ascii);
        first_ = false;
    }
    // An element of an array: an object opened after a comma when needed.
    void OpenElement() {
        Sep();
        Open(u'{');
    }

private:
    void Sep() {
        if (!first_) out_.push_back(u',');
    }
    std::u16string& out_;
    bool first_ = true;
};

// The mask drops anything above 24 bits and the padding keeps leading zeros: 0x00FF80 gives
// #00FF80.
std::string Colour(u32 rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buf;
}

// Only the exact lower-case word counts; an empty text, 1 or True all mean off.
bool IsTrue(std::u16string_view v) { return v == u"true"; }

// The balance as the page shows it: whole coins, rounded down. A purchase needs the price
// in coins, so a rounded-up figure would show a price as affordable that Buy refuses.
double WholeCoins(double coins) {
    // The floor has to come before the printing, since Fixed with no decimals rounds to nearest:
    // 321.75 would come out as 322 instead of 321.
    return std::isfinite(coins) ? std::floor(coins) : 0.0;
}

// Gives an empty text when there is nothing to show: no manifest yet, or its notice was dismissed.
// A notice written in one language only is shown in that one rather than not at all.
std::u16string NoticeText(const Records& r, const ManifestFacts& mf, Lang lang) {
    if (!mf.loaded || mf.noticeId == r.progress.dismissedNotice) return {};
    const std::u16string& want = lang == Lang::Japanese ? mf.noticeJa : mf.noticeEn;
    const std::u16string& other = lang == Lang::Japanese ? mf.noticeEn : mf.noticeJa;
    return want.empty() ? other : want;
}

}  // namespace

// The share of the way from the current level to the next. With 7 points at level 2 it is (7 - 4)
// / (10 - 4) = 0.5. The top level returns before the table is read, because it has no next
// threshold.
double LoveProgress(int points) {
    points = std::max(points, 0);
    const int level = LoveLevel(points);
    if (level >= kLoveMax) return 1.0;
    const int lo = kLoveThresholds[level], hi = kLoveThresholds[level + 1];
    return static_cast<double>(points - lo) / static_cast<double>(hi - lo);
}

// The records and the host must be set. The tank and the awareness may be null, and their keys are
// then written with 0 or false, so the page finds the same keys either way.
std::u16string BuildState(BridgeModel& m) {
    Records& r = *m.records;
    BridgeHost& h = *m.host;
    const Settings& s = r.settings;
    const Progress& p = r.progress;
    const Lang lang = CurrentLang();
    // One copy serves the whole text, so the version, the rates and the notice come from the same
    // manifest.
    const ManifestFacts mf = h.Manifest();
    // Must run before anything is written: r, s and p refer to the live records, so whatever the
    // roll changes there appears in the daily counts further down.
    h.RollDailyCounters();

    std::u16string out;
    out.reserve(8192);
    Writer w(out);
    w.Open(u'{');
    w.Bool(u"strip", s.strip);
    w.Int(u"stripHeight", s.stripHeight);
    w.Int(u"dayNight", s.dayNight);
    w.Bool(u"feedHotkey", s.feedHotkey);
    w.Int(u"fishCount", s.fishCount);
    w.Int(u"crabCount", s.crabCount);
    w.Bool(u"autostart", h.AutostartEnabled());
    w.Bool(u"paused", m.awareness && m.awareness->paused);
    w.Fixed(u"night", m.tank ? m.tank->night : 0.0f, 2);
    w.Int(u"language", s.language);
    w.Str(u"lang", Ascii16(LangCode(lang)));
    w.Bool(u"sound", s.sound);
    w.Int(u"soundVolume", s.soundVolume);
    w.Key(u"stats");
    w.Open(u'{');
    w.Fixed(u"activeSeconds", p.activeSeconds, 0);
    w.Int(u"feeds", p.feeds);
    w.Fixed(u"coins", WholeCoins(p.coins), 0);
    w.Close(u'}');
    w.Str(u"version", kVersion);
    w.Str(u"monitor", h.EffectiveMonitor());
    w.Key(u"monitors");
    w.Open(u'[');
    for (const MonitorInfo& mon : h.Monitors()) {
        w.OpenElement();
        w.Str(u"id", mon.id);
        w.Str(u"name", mon.name);
        // Widened before subtracting, so the difference cannot overflow. Edges may be negative:
        // left -1920 and right 0 give a width of 1920.
        w.Int(u"w", static_cast<long long>(mon.bounds.right) - mon.bounds.left);
        w.Int(u"h", static_cast<long long>(mon.bounds.bottom) - mon.bounds.top);
        w.Bool(u"primary", mon.primary);
        w.Close(u'}');
    }
    w.Close(u']');
    // The page's flag is the reverse of the stored one; ApplySetting turns it round again.
    w.Bool(u"welcome", !p.welcomeDone);
    w.Bool(u"updateAvailable", h.UpdateAvailable());
    w.Bool(u"updateReady", h.UpdateReady());
    w.Str(u"latestVersion", mf.loaded ? mf.latestVersion : std::u16string());
    // Until a manifest is loaded, a rate of 5 and a multiplier of 1 are reported.
    w.Int(u"liveShinyRatePct", mf.loaded ? mf.shinyRatePct : 5);
    w.Fixed(u"liveCoinBonusMul", mf.loaded ? mf.coinBonusMul : 1.0, 2);
    w.Str(u"notice", NoticeText(r, mf, lang));
    w.Str(u"event", h.CurrentEvent());
    w.Fixed(u"coins", WholeCoins(p.coins), 0);
    w.Int(u"fishTotal", static_cast<long long>(r.fish.size()));
    w.Int(u"fishMax", kMaxFish);
    w.Int(u"mealsToGrow", kMealsToGrow);
    w.Key(u"species");
    w.Open(u'[');
    for (int i = 0; i < kSpeciesCount; ++i) {
        const SpeciesInfo& sp = SpeciesAt(i);
        // Counted afresh from the fish records for each species, so no separate tally has to be
        // kept in step. A fish whose species is not in the catalogue is part of fishTotal but of
        // no owned count.
        int owned = 0, adults = 0;
        for (const FishRecord& f : r.fish) {
            if (f.species != sp.id) continue;
            ++owned;
            adults += f.meals > kMealsToGrow - 1 ? 1 : 0;
        }
        w.OpenElement();
        w.Str(u"id", sp.id);
        w.Str(u"ja", sp.ja);
        w.Str(u"en", sp.en);
        w.Str(u"descJa", sp.descJa);
        w.Str(u"descEn", sp.descEn);
        w.Str(u"body", Ascii16(Colour(sp.body)));
        w.Str(u"fin", Ascii16(Colour(sp.fin)));
        w.Str(u"accent", Ascii16(Colour(sp.accent)));
        w.Int(u"price", sp.price);
        w.Fixed(u"aspect", sp.aspect, 2);
        w.Int(u"pattern", sp.pattern);
        w.Int(u"tail", sp.tail);
        w.Fixed(u"finScale", sp.finScale, 2);
        w.Int(u"owned", owned);
        w.Int(u"adults", adults);
        w.Bool(u"shinyFound", CommaListContains(p.shinySpecies, sp.id));
        w.Close(u'}');
    }
    w.Close(u']');
    w.Key(u"decor");
    w.Open(u'[');
    for (int i = 0; i < kDecorCount; ++i) {
        const DecorInfo& d = DecorAt(i);
        w.OpenElement();
        w.Str(u"id", d.id);
        w.Str(u"ja", d.ja);
        w.Str(u"en", d.en);
        w.Int(u"price", d.price);
        w.Int(u"state", r.decor.Get(d.id));
        w.Close(u'}');
    }
    w.Close(u']');
    w.Int(u"loveMax", kLoveMax);
    w.Key(u"myFish");
    w.Open(u'[');
    // The elements carry no id, so a fish is told apart only by its place in this array, which
    // follows r.fish.
    for (const FishRecord& f : r.fish) {
        w.OpenElement();
        w.Str(u"species", f.species);
        w.Str(u"name", f.name);
        w.Int(u"meals", f.meals);
        // LoveLevel is given a value clamped at 0 here, while LoveProgress does its own clamping.
        w.Int(u"love", LoveLevel(std::max(f.love, 0)));
        w.Fixed(u"next", LoveProgress(f.love), 2);
        w.Bool(u"shiny", f.shiny);
        w.Close(u'}');
    }
    w.Close(u']');
    w.Key(u"achievements");
    w.Open(u'[');
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementInfo& a = AchievementAt(i);
        const std::u16string api = Ascii16(a.api);
        w.OpenElement();
        w.Str(u"api", api);
        w.Str(u"ja", a.ja);
        w.Str(u"en", a.en);
        w.Str(u"descJa", a.descJa);
        w.Str(u"descEn", a.descEn);
        w.Str(u"icon", Ascii16(a.icon));
        w.Bool(u"unlocked", CommaListContains(p.achievements, api));
        w.Close(u'}');
    }
    w.Close(u']');
    w.Bool(u"steam", false);
    w.Bool(u"telemetry", s.telemetry);
    w.Int(u"streakDays", p.streakDays);
    w.Int(u"dailyBonus", h.DailyBonus());
    w.Key(u"daily");
    w.Open(u'{');
    w.Int(u"feeds", p.daily.feeds);
    w.Int(u"pokes", p.daily.pokes);
    w.Int(u"crabs", p.daily.crabs);
    w.Int(u"claimed", p.daily.claimed);
    w.Close(u'}');
    w.Int(u"shinyBuySeq", h.ShinyBuySeq());
    w.Str(u"lastBoughtShiny", h.LastBoughtShiny());
    w.Bool(u"typingReact", s.typingReact);
    w.Bool(u"whaleActive", m.tank && m.tank->whale.active);
    // Rounded up, so a remaining 0.2 shows as 1. The page sees 0 only when the cooldown has run
    // out, which is also when DoAction accepts a summons.
    w.Int(u"whaleCooldown",
          m.tank ? static_cast<long long>(std::ceil(std::max(m.tank->whale.summonCooldown, 0.0f)))
                 : 0);
    // Whether the page has a web site to offer, and whether the fish count setting is in
    // use (only while progress is not kept; otherwise the bought fish are the tank).
    w.Bool(u"productSite", !m.productSite.empty());
    w.Bool(u"progressRecorded", m.tank && m.tank->env.progressRecorded);
    w.Close(u'}');
    return out;
}

// Stores one setting and puts it into effect at once. The value is read as a flag and as a number
// up front, and each branch uses the form it needs. Numbers are clamped before they are stored, so
// a message cannot put one outside its range into the records. Each known key ends in Save, even
// autostart and paused, which touch no field of the settings.
void ApplySetting(BridgeModel& m, std::u16string_view key, std::u16string_view value) {
    Settings& s = m.records->settings;
    BridgeHost& h = *m.host;
    const bool on = IsTrue(value);
    const int n = ParseInt(value);
    if (key == u"strip") {
        s.strip = on;
        h.LayoutViews();
    } else if (key == u"stripHeight") {
        // A request for 500 is stored as 240 and one for 10 as 60; the layout is redone after the
        // new height is in place.
        s.stripHeight = std::clamp(n, 60, 240);
        h.LayoutViews();
    } else if (key == u"dayNight") {
        s.dayNight = std::clamp(n, 0, 2);
    } else if (key == u"feedHotkey") {
        s.feedHotkey = on;
        h.SetFeedHotkey(on);
    } else if (key == u"typingReact") {
        s.typingReact = on;
        h.SetTypingReact(on);
    } else if (key == u"sound") {
        s.sound = on;
        if (on) h.PlayPreview();
    } else if (key == u"soundVolume") {
        s.soundVolume = std::clamp(n, 0, 100);
        // The host takes a fraction, so 45 becomes 0.45. It is set before the preview, which is
        // there to let the user hear the new volume.
        h.SetVolume(static_cast<float>(s.soundVolume) / 100.0f);
        h.PlayPreview();
    } else if (key == u"fishCount") {
        s.fishCount = std::clamp(n, 1, kMaxFish);
        // Without a tank the stored number is all that changes.
        if (m.tank) SyncPopulation(*m.tank);
    } else if (key == u"crabCount") {
        s.crabCount = std::clamp(n, 0, kMaxCrabs);
        if (m.tank) SyncPopulation(*m.tank);
    } else if (key == u"autostart") {
        h.SetAutostart(on);
    } else if (key == u"paused") {
        if (m.awareness) m.awareness->paused = on;
    } else if (key == u"monitor") {
        // The text is copied because the view is only good during the call. A longer id is cut to
        // the limit, a shorter one taken whole.
        s.monitor.assign(value.substr(0, kMaxMonitorIdLength));
        h.LayoutViews();
    } else if (key == u"telemetry") {
        s.telemetry = on;
        h.SetTelemetry(on);
    } else if (key == u"welcome") {
        m.records->progress.welcomeDone = !on;
    } else if (key == u"language") {
        s.language = std::clamp(n, 0, 2);
        h.LanguageChanged();
    } else {
        return;  // unknown keys change nothing and are not saved
    }
    h.Save();
}

// What id means depends on the action: a number for rename and callFish, a text handed on as it is
// for buy, release and toggleDecor. An unknown name does nothing. Save is called directly only for
// dismissNotice.
void DoAction(BridgeModel& m, std::u16string_view name, std::u16string_view id,
              std::u16string_view value) {
    BridgeHost& h = *m.host;
    const int n = ParseInt(id);
    if (name == u"rename") {
        h.NameFish(n, value);
    } else if (name == u"callFish") {
        // The sign is checked before the cast, since -1 would turn into a huge index.
        if (m.tank && n >= 0) CallFish(*m.tank, static_cast<size_t>(n));
    } else if (name == u"buy") {
        h.Buy(id);
    } else if (name == u"release") {
        h.Release(id);
    } else if (name == u"toggleDecor") {
        h.ToggleDecor(id);
    } else if (name == u"feed") {
        if (m.tank) FeedFromMenu(*m.tank);
    } else if (name == u"summonWhale") {
        // Checked here as well as shown to the page, because a message may be sent from a state
        // that is no longer current. A summons during a visit or the cooldown is dropped without
        // an answer.
        if (m.tank && !m.tank->whale.active && m.tank->whale.summonCooldown <= 0) {
            h.BringWhale();
            m.tank->whale.summonCooldown = kWhaleSummonCooldown;
        }
    } else if (name == u"openStore") {
        if (!m.productSite.empty()) h.OpenUrl(m.productSite);
    } else if (name == u"openLogs") {
        h.OpenDataFolder();
    } else if (name == u"openSupport") {
        // The fragment is appended to the address as it stands, so productSite must not carry one
        // of its own.
        if (!m.productSite.empty()) h.OpenUrl(m.productSite + u"#faq");
    } else if (name == u"updateNow") {
        if (h.UpdateAvailable()) h.StartUpdate();
    } else if (name == u"updateLater") {
        if (h.UpdateReady()) h.PostponeUpdate();
    } else if (name == u"dismissNotice") {
        // The id passed with the message is not used; the notice the manifest holds now is the one
        // recorded. Without a loaded manifest nothing is stored or saved.
        const ManifestFacts mf = h.Manifest();
        if (mf.loaded) {
            m.records->progress.dismissedNotice = mf.noticeId.substr(0, kMaxNoticeLength);
            h.Save();
        }
    }
}

// Returns false only when the text does not parse as a JSON object. An unknown type, or one whose
// hook is not set, still returns true and does nothing. pageReady is only ever raised here, so
// resetting it is up to the caller. The hooks receive views that may point into msg, so they must
// copy whatever they keep.
bool HandlePageMessage(std::u16string_view json, const PageHooks& hooks, bool& pageReady) {
    const auto msg = ParseJsonObject(json);
    if (!msg) return false;
    const std::u16string_view type = JsonField(*msg, u"type");
    if (type == u"ready") {
        pageReady = true;
    } else if (type == u"set") {
        if (hooks.applySetting)
            hooks.applySetting(hooks.ctx, JsonField(*msg, u"key"), JsonField(*msg, u"value"));
    } else if (type == u"action") {
        if (hooks.doAction)
            hooks.doAction(hooks.ctx, JsonField(*msg, u"name"), JsonField(*msg, u"id"),
                           JsonField(*msg, u"value"));
    }
    return true;
}

// The lambdas capture nothing and find the model through ctx, which must therefore point to a
// BridgeModel. The hooks hold its address, so the model has to outlive them and stay where it is.
PageHooks HooksFor(BridgeModel& m) {
    PageHooks hooks;
    hooks.ctx = &m;
    hooks.applySetting = [](void* ctx, std::u16string_view k, std::u16string_view v) {
        ApplySetting(*static_cast<BridgeModel*>(ctx), k, v);
    };
    hooks.doAction = [](void* ctx, std::u16string_view name, std::u16string_view id,
                        std::u16string_view v) {
        DoAction(*static_cast<BridgeModel*>(ctx), name, id, v);
    };
    return hooks;
}

}  // namespace bw::settings_ui
