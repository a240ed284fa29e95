/*
 * Builds the PowerShell scripts that unpack a release archive and copy it over the program, and
 * the command line that runs one. Paths enter a script only as literals from PsLiteral, and the
 * finished script goes to PowerShellCommandLine, which wraps it in double quotes. Text that cannot
 * be carried this way gives nothing instead of an altered path.
 */
#include "update/powershell_script.h"

#include "base/text.h"

namespace bw {

namespace {

// PowerShell also accepts the curly quotes U+2018 to U+201B as single quotes, so they can end a
// literal just like the plain one.
bool IsPsSingleQuote(char16_t c) { return c == u'\'' || (c >= 0x2018 && c <= 0x201B); }

// A double quote would end the command-line argument that carries the script; control
// characters have no place in a path.
bool Passable(std::u16string_view text) {
    for (char16_t c : text)
        if (c == u'"' || c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

std::optional<std::u16string> PsLiteral(std::u16string_view text) {
    if (!Passable(text)) return std::nullopt;
    std::u16string out;
    out.reserve(text.size() + 2);
    out.push_back(u'\'');
    for (char16_t c : text) {
        out.push_back(c);
        // Inside a literal a doubled quote stands for one: it's becomes 'it''s'.
        if (IsPsSingleQuote(c)) out.push_back(c);
    }
    out.push_back(u'\'');
    return out;
}

std::optional<std::u16string> UnpackScript(std::u16string_view archive,
                                           std::u16string_view releaseFolder) {
    const std::optional<std::u16string> a = PsLiteral(archive);
    const std::optional<std::u16string> d = PsLiteral(releaseFolder);
    if (!a || !d) return std::nullopt;
    // Stop turns cmdlet errors into exceptions, so a failure reaches the catch and exit code 1.
    // The old folder goes first, so no files of an earlier unpacking remain among the new ones.
    return u"$ErrorActionPreference='Stop';try{if(Test-Path -LiteralPath " + *d +
           u"){Remove-Item -LiteralPath " + *d + u" -Recurse -Force};Expand-Archive -LiteralPath " +
           *a + u" -DestinationPath " + *d + u" -Force;exit 0}catch{exit 1}";
}

std::optional<std::u16string> ApplyScript(u32 processId, std::u16string_view releaseFolder,
                                          std::u16string_view programFolder,
                                          std::u16string_view executable, bool relaunch) {
    const std::optional<std::u16string> s = PsLiteral(releaseFolder);
    const std::optional<std::u16string> p = PsLiteral(programFolder);
    std::u16string target(programFolder);
    if (!target.empty() && target.back() != u'\\' && target.back() != u'/') target += u'\\';
    target += executable;
    const std::optional<std::u16string> x = PsLiteral(target);
    if (!s || !p || !x || executable.empty()) return std::nullopt;
    // The program must have ended before its files can be replaced, hence the wait of up to 30
    // seconds and the short pause. Each step has its own try, so a failure does not keep the later
    // steps, or the relaunch, from running.
    std::u16string script = u"$ErrorActionPreference='Stop';try{Wait-Process -Id " +
                            Ascii16(std::to_string(processId)) +
                            u" -Timeout 30 -ErrorAction SilentlyContinue}catch{};"
                            u"Start-Sleep -Milliseconds 400;try{Get-ChildItem -LiteralPath " +
                            *s + u" -Force|Copy-Item -Destination " + *p +
                            u" -Recurse -Force}catch{};try{Remove-Item -LiteralPath " + *s +
                            u" -Recurse -Force -ErrorAction SilentlyContinue}catch{}";
    if (relaunch) script += u";[void][Diagnostics.Process]::Start(" + *x + u")";
    return script;
}

std::optional<std::u16string> PowerShellCommandLine(std::u16string_view powershellExe,
                                                    std::u16string_view script) {
    if (!Passable(powershellExe) || !Passable(script) || powershellExe.empty()) return std::nullopt;
    // The script never ends in a backslash (it ends in a brace or a parenthesis), so the
    // closing quote is not escaped by the rules of the command-line split.
    if (!script.empty() && script.back() == u'\\') return std::nullopt;
    return u"\"" + std::u16string(powershellExe) +
           u"\" -NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -Command \"" +
           std::u16string(script) + u"\"";
}

}  // namespace bw
