// The crash note's content, without the platform: the fields the handler writes and the
// reading of a note at the next start. The handler itself is in crash_win.*.
//
// A note: {"code":"0xC0000005","module":"BrinewickDemo.exe","offset":"0x1A2B","ver":"0.3.0",
// "demo":true} in UTF-8, on one line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/platform.h"

namespace bw {

// A note outside 1..8192 bytes is moved aside unread.
constexpr u64 kMaxCrashNoteBytes = 8192;
inline bool CrashNoteSizeReadable(u64 bytes) { return bytes >= 1 && bytes <= kMaxCrashNoteBytes; }

// Room the note's string must have reserved so building it never allocates: a module
// path of up to 32767 characters cannot occur (the handler reads at most 260), so the
// worst case is 260 characters escaped six-fold plus the fixed part.
constexpr size_t kCrashNoteCapacity = 2048;

// Fixed-size texts, filled on the stack by the handler.
struct CrashFields {
    char16_t code[16] = {};    // "0x%08lX"
    char16_t module[261] = {}; // file name of the faulting module, or "unknown"
    char16_t offset[24] = {};  // "0x%llX" of address minus module base; "0x0" without one
};

// The part of a path after its last backslash or slash.
std::u16string_view ModuleFileName(std::u16string_view path);

// Fills the fields; modulePath empty means no module holds the address.
void FillCrashFields(u32 code, std::u16string_view modulePath, u64 offset, CrashFields& out);

// Replaces out's text with the note; no allocation while out has kCrashNoteCapacity.
void BuildCrashNote(const CrashFields& fields, std::u16string& out);

// The log message "code=%ls module=%ls offset=%ls"; returns its length. out must hold 320.
size_t FormatCrashLogMessage(const CrashFields& fields, char16_t* out);

// What the next start sends of a note.
struct CrashReport {
    std::u16string ver;     // the note's, or "0.3.0" when it has none
    bool demo = true;       // the note's text true, or missing
    std::u16string code, module, offset;  // empty when missing
};

// A note that is not one flat JSON object gives nothing.
std::optional<CrashReport> ReadCrashNote(std::u16string_view text);

}  // namespace bw
