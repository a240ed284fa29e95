// Start with Windows and the relaunch: the values they write, free of the registry.
#pragma once

#include <string>
#include <string_view>
#include "base/platform.h"

namespace bw {

// The per-user Run entry.
constexpr char16_t kRunKeyPath[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char16_t kRunValueName[] = u"BrinewickDemo";

// The entry's data: the executable's full path in double quotes, nothing else.
std::u16string AutostartCommand(std::u16string_view exePath);
// Its stored size in bytes: the characters and the terminator, two bytes each.
u32 AutostartDataBytes(std::u16string_view command);

// The parameters of a relaunch: "--relaunch" and the process id in decimal.
std::u16string RelaunchParameters(u32 processId);

}  // namespace bw
