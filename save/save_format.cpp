#include "save/save_format.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace bw {

namespace {

constexpr std::u16string_view kSettings = u"settings";
constexpr std::u16string_view kProgress = u"progress";
constexpr std::u16string_view kMeta = u"meta";
constexpr std::u16string_view kDaily = u"daily";
constexpr std::u16string_view kFish = u"fish";
constexpr std::u16string_view kDecor = u"decor";

std::u16string Widen(const char* s) {
    std::u16string out;
    for (; *s; ++s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
    return out;
}

std::u16string IndexedKey(char16_t letter, size_t i) {
    std::u16string key(1, letter);
    key += FormatInt(static_cast<int>(i));
    return key;
}

int NonNegative(int v) { return v < 1 ? 0 : std::min(v, kMaxCount); }

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

// An entry is one "key=value" line of the file: a line break or NUL inside a text (a notice
// id from the manifest, a monitor id from the page) would end it early and start lines of
// its own, new keys or sections that take over the entries after them.
std::u16string OneLine(std::u16string text) {
    std::erase_if(text, [](char16_t c) { return c < u' '; });
    return text;
}

namespace {

// The profile reader trims blanks around a value and then drops one pair of matching
// quotes: a value that is itself quoted (a fish named "Bubbles", quotes included) or
// starts or ends with a blank gets a pair of quotes to keep it as it is.
std::u16string Quoted(std::u16string text) {
    if (text.empty()) return text;
    const bool quoted = text.size() >= 2 && text.front() == text.back() &&
                        (text.front() == u'"' || text.front() == u'\'');
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    if (quoted || blank(text.front()) || blank(text.back())) return u"\"" + text + u"\"";
    return text;
}

double AmountOf(ProfileSource& src, std::u16string_view section, std::u16string_view key,
                double fallback) {
    const std::u16string text = src.Text(section, key, kAmountBuffer);
    return text.empty() ? fallback : ParseAmount(text, fallback);
}

}  // namespace

std::u16string FormatAmount(double v) {
    char buf[400];  // "%.3f" of the largest double needs 313 characters
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return Widen(buf);
}

std::u16string FormatInt(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", v);
    return Widen(buf);
}

double ParseAmount(std::u16string_view text, double fallback) {
    // Only ASCII can be part of a number; the conversion stops at anything else.
    std::string ascii;
    ascii.reserve(text.size());
    for (const char16_t c : text) {
        if (c == 0 || c > 0x7F) break;
        ascii.push_back(static_cast<char>(c));
    }
    const char* begin = ascii.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end == begin ? fallback : v;
}

int ParseDecimal(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i] - u'0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void ReadDecorLines(const std::vector<std::u16string>& lines, DecorStates& out) {
    for (const std::u16string& line : lines) {
        const size_t eq = line.find(u'=');
        // A line with no id could never be written back under a key, nor one whose id holds
        // a control character: the file's keys are single lines, so it would come back
        // under another id, or on top of one.
        if (eq == std::u16string::npos || eq == 0) continue;
        const std::u16string_view id = std::u16string_view(line).substr(0, eq);
        if (std::any_of(id.begin(), id.end(), [](char16_t c) { return c < u' '; })) continue;
        out.Set(id,
                ParseDecimal(std::u16string_view(line).substr(eq + 1)));
    }
}

std::vector<ProfileEntry> SaveEntries(const Records& r) {
    std::vector<ProfileEntry> e;
    e.reserve(48 + r.fish.size() * 5 + r.decor.states.size());
    const auto add = [&e](std::u16string_view section, std::u16string key, std::u16string value) {
        e.push_back({section, OneLine(std::move(key)), Quoted(OneLine(std::move(value)))});
    };
    const Settings& s = r.settings;
    for (const auto& [key, value] :
         {std::pair{u"strip", int(s.strip)}, {u"stripHeight", s.stripHeight},
          {u"dayNight", s.dayNight}, {u"feedHotkey", int(s.feedHotkey)},
          {u"fishCount", s.fishCount}, {u"crabCount", s.crabCount}, {u"language", s.language},
          {u"sound", int(s.sound)}, {u"soundVolume", s.soundVolume},
          {u"typingReact", int(s.typingReact)}, {u"telemetry", int(s.telemetry)}})
        add(kSettings, key, FormatInt(value));
    add(kSettings, u"monitor", s.monitor);

    const Progress& p = r.progress;
    add(kProgress, u"coins", FormatAmount(p.coins));
    add(kProgress, u"activeSeconds", FormatAmount(p.activeSeconds));
    for (const auto& [key, value] :
         {std::pair{u"feeds", p.feeds}, {u"fishBought", p.fishBought},
          {u"adultsRaised", p.adultsRaised}, {u"pokes", p.pokes},
          {u"lastVisitDay", p.lastVisitDay}, {u"streakDays", p.streakDays}})
        add(kProgress, key, FormatInt(value));

    add(kMeta, u"welcomeDone", FormatInt(int(p.welcomeDone)));
    add(kMeta, u"seenNotice", p.seenNotice);
    add(kMeta, u"dismissedNotice", p.dismissedNotice);
    add(kMeta, u"updateTriedFor", p.updateTriedFor);
    add(kMeta, u"updateTriedAt", FormatAmount(p.updateTriedAt));
    if (!p.updateAccepted.empty()) add(kMeta, u"updateAccepted", p.updateAccepted);
    add(kMeta, u"achievements", p.achievements);
    if (!p.shinySpecies.empty()) add(kMeta, u"shinySpecies", p.shinySpecies);

    if (p.daily.day > 0) {
        for (const auto& [key, value] :
             {std::pair{u"day", p.daily.day}, {u"feeds", p.daily.feeds},
              {u"pokes", p.daily.pokes}, {u"crabs", p.daily.crabs},
              {u"claimed", p.daily.claimed}})
            add(kDaily, key, FormatInt(value));
    }

    add(kFish, u"n", FormatInt(static_cast<int>(r.fish.size())));
    for (size_t i = 0; i < r.fish.size(); ++i) {
        const FishRecord& f = r.fish[i];
        add(kFish, IndexedKey(u's', i), f.species);
        add(kFish, IndexedKey(u'm', i), FormatInt(f.meals));
        if (!f.name.empty()) add(kFish, IndexedKey(u'n', i), f.name);
        if (f.love > 0) add(kFish, IndexedKey(u'l', i), FormatInt(f.love));
        if (f.shiny) add(kFish, IndexedKey(u'r', i), u"1");
    }
    for (const auto& [id, state] : r.decor.states) add(kDecor, id, FormatInt(state));
    return e;
}

namespace {

// A text loads as it could be saved again: it ends at its first NUL (the profile writer
// takes C strings) and loses the control characters a save leaves out, so a hand-edited
// or damaged file's fish, names and lists keep to one form from the first load on.
std::u16string TextOf(ProfileSource& src, std::u16string_view section, std::u16string_view key,
                      size_t capacity) {
    std::u16string v = src.Text(section, key, capacity);
    const size_t nul = v.find(u'\0');
    if (nul != std::u16string::npos) v.resize(nul);
    return OneLine(std::move(v));
}

}  // namespace

Records LoadRecords(ProfileSource& src) {
    Records r;
    Settings& s = r.settings;
    for (const auto& [key, flag] :
         {std::pair{u"strip", &s.strip}, {u"feedHotkey", &s.feedHotkey}, {u"sound", &s.sound},
          {u"typingReact", &s.typingReact}, {u"telemetry", &s.telemetry}})
        *flag = src.Int(kSettings, key, *flag ? 1 : 0) != 0;
    for (const auto& [key, value] :
         {std::pair{u"stripHeight", &s.stripHeight}, {u"dayNight", &s.dayNight},
          {u"fishCount", &s.fishCount}, {u"crabCount", &s.crabCount},
          {u"language", &s.language}, {u"soundVolume", &s.soundVolume}})
        *value = src.Int(kSettings, key, *value);
    s.monitor = TextOf(src, kSettings, u"monitor", kMonitorBuffer);
    ClampSettings(s);

    Progress& p = r.progress;
    p.coins = AmountOf(src, kProgress, u"coins", p.coins);
    p.activeSeconds = AmountOf(src, kProgress, u"activeSeconds", p.activeSeconds);
    for (const auto& [key, value] :
         {std::pair{u"feeds", &p.feeds}, {u"fishBought", &p.fishBought},
          {u"adultsRaised", &p.adultsRaised}, {u"pokes", &p.pokes},
          {u"lastVisitDay", &p.lastVisitDay}, {u"streakDays", &p.streakDays}})
        *value = NonNegative(src.Int(kProgress, key, 0));

    p.welcomeDone = src.Int(kMeta, u"welcomeDone", 0) != 0;
    p.seenNotice = TextOf(src, kMeta, u"seenNotice", kNoticeBuffer);
    p.dismissedNotice = TextOf(src, kMeta, u"dismissedNotice", kNoticeBuffer);
    p.updateTriedFor = TextOf(src, kMeta, u"updateTriedFor", kNoticeBuffer);
    p.updateTriedAt = AmountOf(src, kMeta, u"updateTriedAt", 0);
    p.updateAccepted = TextOf(src, kMeta, u"updateAccepted", kVersionBuffer);
    p.achievements = TextOf(src, kMeta, u"achievements", kAchievementsBuffer);
    p.shinySpecies = TextOf(src, kMeta, u"shinySpecies", kShinyBuffer);

    for (const auto& [key, value] :
         {std::pair{u"day", &p.daily.day}, {u"feeds", &p.daily.feeds},
          {u"pokes", &p.daily.pokes}, {u"crabs", &p.daily.crabs},
          {u"claimed", &p.daily.claimed}})
        *value = NonNegative(src.Int(kDaily, key, 0));
    ClampProgress(p);

    const int n = src.Int(kFish, u"n", -1);
    r.fishSectionPresent = n >= 0;
    const int count = std::min(n, kMaxFishRead);
    for (int i = 0; i < count; ++i) {
        const size_t u = static_cast<size_t>(i);
        FishRecord f;
        f.species = TextOf(src, kFish, IndexedKey(u's', u), kFishTextBuffer);
        if (f.species.empty()) continue;  // a missing index closes up
        f.meals = NonNegative(src.Int(kFish, IndexedKey(u'm', u), 0));
        f.name = TextOf(src, kFish, IndexedKey(u'n', u), kFishTextBuffer);
        f.love = NonNegative(src.Int(kFish, IndexedKey(u'l', u), 0));
        f.shiny = src.Int(kFish, IndexedKey(u'r', u), 0) != 0;
        r.fish.push_back(std::move(f));
    }
    ReadDecorLines(src.SectionLines(kDecor, kDecorSectionBuffer), r.decor);
    return r;
}

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trimmed(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The lines of the text one at a time, without their CR LF or LF.
class LineReader {
public:
    explicit LineReader(std::u16string_view text) : rest_(text) {}
    bool Next(std::u16string_view& line) {
        if (rest_.empty()) return false;
        const size_t end = rest_.find(u'\n');
        line = rest_.substr(0, end);
        rest_ = end == std::u16string_view::npos ? std::u16string_view{} : rest_.substr(end + 1);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        line = Trimmed(line);
        return true;
    }

private:
    std::u16string_view rest_;
};

bool IsSectionLine(std::u16string_view line) {
    return line.size() >= 2 && line.front() == u'[' && line.back() == u']';
}

bool IsEntryLine(std::u16string_view line, const ProfileEntry& e) {
    const size_t eq = line.find(u'=');
    if (eq == std::u16string_view::npos) return false;
    return Trimmed(line.substr(0, eq)) == Trimmed(e.key) &&
           Trimmed(line.substr(eq + 1)) == Trimmed(e.value);
}

}  // namespace

bool SavedTextHolds(std::u16string_view text, const std::vector<ProfileEntry>& entries) {
    LineReader lines(text);
    std::u16string_view line;
    const std::u16string_view* section = nullptr;
    for (const ProfileEntry& e : entries) {
        if (!section || *section != e.section) {
            // The section's header, wherever it comes.
            bool found = false;
            while (!found && lines.Next(line))
                found = IsSectionLine(line) && line.substr(1, line.size() - 2) == e.section;
            if (!found) return false;
            section = &e.section;
        }
        // The key within its section.
        bool found = false;
        while (!found && lines.Next(line)) {
            if (IsSectionLine(line)) return false;
            found = IsEntryLine(line, e);
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace bw
