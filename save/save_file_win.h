// The save file on disk: save.ini in the data folder, UTF-16 LE with a byte-order mark,
// read and written with the private-profile functions and replaced whole on every save.
#pragma once

#include <string>
#include <string_view>
#include "save/records.h"

namespace bw {

// The data folder followed by "\save.ini" (building it creates the folder).
std::u16string SaveFilePath();

// A missing or unreadable file loads as the defaults. A file in UTF-8 (with or without a
// byte-order mark) is read through a UTF-16 copy, so its names survive; any other file
// without the UTF-16 mark is read as the system code page, as the profile functions do.
Records LoadSaveFile(const std::u16string& path);

// The whole file through path + ".tmp": the [dev] section copied from the current file,
// every record key, the temporary file flushed to the disk and moved over the save with
// write-through. False when the temporary file cannot be made or the move fails; the old
// file is then untouched.
bool WriteSaveFile(const std::u16string& path, const Records& records);

// A developer override of the [dev] section ("telemetryUrl", "manifestUrl"), at most 511
// characters; empty when missing or empty (the built-in endpoint then holds).
std::u16string ReadDevSetting(const std::u16string& path, std::u16string_view key);

}  // namespace bw
