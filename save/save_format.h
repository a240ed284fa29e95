// The save file's contents without the file: which keys are written in which order and
// how, and the load rules (defaults, clamps, the fish list, the decoration map) over a
// source of profile values. The Windows side reads and writes the real file through the
// private-profile functions; tests feed a table.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include "save/records.h"

namespace bw {

// Buffer sizes, in characters with the terminating zero, that the values are read through.
constexpr size_t kMonitorBuffer = 64;
constexpr size_t kAmountBuffer = 64;
constexpr size_t kNoticeBuffer = 256;
constexpr size_t kVersionBuffer = 33;
constexpr size_t kAchievementsBuffer = 1024;
constexpr size_t kShinyBuffer = 512;
constexpr size_t kFishTextBuffer = 256;
constexpr size_t kDecorSectionBuffer = 2048;
constexpr size_t kDevSectionBuffer = 4096;
constexpr int kMaxFishRead = 100;

// Where the values come from. A missing key gives the default (Int) or an empty text.
class ProfileSource {
public:
    virtual ~ProfileSource() = default;
    virtual int Int(std::u16string_view section, std::u16string_view key, int fallback) = 0;
    // At most capacity - 1 characters.
    virtual std::u16string Text(std::u16string_view section, std::u16string_view key,
                                size_t capacity) = 0;
    // The section's "key=value" lines, at most capacity - 2 characters of them.
    virtual std::vector<std::u16string> SectionLines(std::u16string_view section,
                                                     size_t capacity) = 0;
};

struct ProfileEntry {
    std::u16string_view section;  // one of the literal section names
    std::u16string key;
    std::u16string value;
};

// Every key the save writes, in the order it writes them ([dev] is copied separately).
std::vector<ProfileEntry> SaveEntries(const Records& r);

// The records from a source: the defaults, then every value the source holds, clamped.
Records LoadRecords(ProfileSource& source);

// "%.3f" and "%d".
std::u16string FormatAmount(double v);
std::u16string FormatInt(int v);

// A decimal floating-point number from the start of the text (leading spaces, sign,
// digits, fraction, exponent; "inf" and "nan" too); fallback when nothing was consumed.
double ParseAmount(std::u16string_view text, double fallback);
// Leading spaces, an optional sign, decimal digits; 0 without digits; saturates at the
// int range.
int ParseDecimal(std::u16string_view text);
// Decoration lines "id=state" into the map; lines without "=" or with an empty id are
// skipped.
void ReadDecorLines(const std::vector<std::u16string>& lines, DecorStates& out);

// Whether the text of a written save (UTF-16 decoded, without the mark) holds every entry:
// each section's "[name]" line and, below it and before the next section, each
// "key=value" line, in the entries' order (spaces around the key and the value are not
// counted; other lines may come between). The profile functions do not report every
// failed write (a full disk can leave the file cut short), so a save is read back before
// it replaces the old file.
bool SavedTextHolds(std::u16string_view text, const std::vector<ProfileEntry>& entries);

// A text as the save file keeps it: without the control characters (line breaks, NULs)
// that would end its line, so what is compared with a saved value is what was saved.
std::u16string OneLine(std::u16string text);

}  // namespace bw
