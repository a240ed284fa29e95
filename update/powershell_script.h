// The two hidden PowerShell commands of the update: unpacking the verified archive into the
// staging folder, and copying the staged release over the program folder once the program
// has ended. Every path and name becomes a single-quoted literal with each single quote in
// it doubled, so no character of a folder or file name can end the literal or add a command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include "base/platform.h"

namespace bw {

// 'text' with every character PowerShell reads as a single quote (the ASCII one and the
// typographic U+2018 to U+201B) doubled. Nothing when the text cannot be passed safely
// (a double quote or a control character, none of which a Windows file name holds).
std::optional<std::u16string> PsLiteral(std::u16string_view text);

// Removes the release folder if it exists, then expands the archive into it; exit code 0
// only when both succeeded.
std::optional<std::u16string> UnpackScript(std::u16string_view archive,
                                           std::u16string_view releaseFolder);

// Waits up to 30 s for the process to end, pauses 400 ms, copies everything inside the
// release folder into the program folder (recursively, overwriting), removes the release
// folder, and with relaunch starts programFolder\executable. A failed copy keeps the
// release folder, so nothing is lost for the next attempt.
std::optional<std::u16string> ApplyScript(u32 processId, std::u16string_view releaseFolder,
                                          std::u16string_view programFolder,
                                          std::u16string_view executable, bool relaunch);

// The whole command line: the quoted PowerShell executable, no profile, no prompts, the
// execution policy bypassed for this one command, a hidden window, then the script.
std::optional<std::u16string> PowerShellCommandLine(std::u16string_view powershellExe,
                                                    std::u16string_view script);

}  // namespace bw
