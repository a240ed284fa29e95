#include "shell/autostart.h"

#include "base/text.h"

namespace bw {

std::u16string AutostartCommand(std::u16string_view exePath) {
    std::u16string s;
    s.reserve(exePath.size() + 2);
    s += u'"';
    s += exePath;
    s += u'"';
    return s;
}

u32 AutostartDataBytes(std::u16string_view command) {
    return static_cast<u32>((command.size() + 1) * sizeof(char16_t));
}

std::u16string RelaunchParameters(u32 processId) {
    return u"--relaunch " + Ascii16(std::to_string(processId));
}

}  // namespace bw
