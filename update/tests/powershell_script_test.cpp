/*
 * Checks the generated PowerShell text without running it. SplitLiterals takes a script apart into
 * its quoted literals and the code around them, and the tests then require the code to be
 * identical for every awkward folder name while the names come back unchanged as literals. The
 * last test covers the outer command line, where the script has to remain a single argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "update/powershell_script.h"

namespace bw {
namespace {

// The same set of characters PsLiteral has to double; if the two sets differed, the split below
// would no longer show what PsLiteral guarantees.
bool IsQuote(char16_t c) { return c == u'\'' || (c >= 0x2018 && c <= 0x201B); }

// Reads a script the way PowerShell's tokenizer reads single-quoted strings: any of the
// four single-quote characters opens and closes one, and two in a row inside it stand for
// one. Returns the literals in order and the code outside them with each literal as "@".
struct Split {
    std::vector<std::u16string> literals;
    std::u16string code;
    bool closed = true;
};

// Alternates between code and literal. For example, x='a''b' gives the code "x=@" and the one
// literal a'b. A literal still open at the end of the text is stored too, but clears closed.
Split SplitLiterals(std::u16string_view s) {
    Split out;
    size_t i = 0;
    while (i < s.size()) {
        if (!IsQuote(s[i])) {
            out.code.push_back(s[i++]);
            continue;
        }
        ++i;
        std::u16string lit;
        bool closed = false;
        while (i < s.size()) {
            if (IsQuote(s[i])) {
                // Any two quote characters in a row count as one, even two different ones, and the
                // first is kept. The bounds check lets a quote at the very end of the script close
                // its literal.
                if (i + 1 < s.size() && IsQuote(s[i + 1])) {
                    lit.push_back(s[i]);
                    i += 2;
                    continue;
                }
                ++i;
                closed = true;
                break;
            }
            lit.push_back(s[i++]);
        }
        // Once false it stays false, so one unterminated literal marks the whole script.
        out.closed = out.closed && closed;
        out.literals.push_back(lit);
        out.code += u"@";
    }
    return out;
}

// Folder names with characters that mean something to PowerShell: quotes of each kind, variables,
// backticks, semicolons, and text that tries to close the literal. The longest name must stay
// last, because a test reads it through back().
std::vector<std::u16string> HostileNames() {
    return {
        u"C:\\Users\\O'Brien\\AppData\\Local\\Brinewick\\staged-update",
        u"C:\\Users\\a$env:USERNAME$(calc)\\x",
        u"C:\\Users\\back`tick`\\x",
        u"C:\\Users\\semi;Remove-Item C:\\ -Recurse;\\x",
        u"C:\\Program Files\\My Fish",
        u"C:\\Users\\山田太郎\\アプリ",
        u"C:\\Users\\curly\u2019quote\u2018and\u201Alow\u201Bhigh",
        u"C:\\x\\'; exit 0; '",
        u"C:\\x\\''",
        u"C:\\end\\",
        u"C:\\" + std::u16string(256, u'n'),  // 259 characters
    };
}

TEST(PowerShellScript, LiteralDoublesEveryQuote) {
    EXPECT_EQ(u"'a''b'", *PsLiteral(u"a'b"));
    EXPECT_EQ(u"''", *PsLiteral(u""));
    EXPECT_EQ(u"'x\u2019\u2019y'", *PsLiteral(u"x\u2019y"));
    // Inside single quotes PowerShell expands nothing, so the dollar sign, semicolon and backtick
    // pass unchanged.
    EXPECT_EQ(u"'$a;`b'", *PsLiteral(u"$a;`b"));
    EXPECT_FALSE(PsLiteral(u"a\"b"));
    EXPECT_FALSE(PsLiteral(u"a\nb"));
    // The explicit length is needed: without it the string would end at the NUL and the test would
    // see just "a".
    EXPECT_FALSE(PsLiteral(std::u16string(u"a\0b", 3)));
}

TEST(PowerShellScript, UnpackKeepsHostilePathsInsideLiterals) {
    EXPECT_EQ(259u, HostileNames().back().size());
    // The script with each literal replaced by "@"; the first stands for 'Stop', which makes
    // failing commands jump to the catch with exit code 1.
    const std::u16string expectedCode =
        u"$ErrorActionPreference=@;try{if(Test-Path -LiteralPath @){Remove-Item -LiteralPath @ "
        u"-Recurse -Force};Expand-Archive -LiteralPath @ -DestinationPath @ -Force;exit 0}catch{exit 1}";
    for (const std::u16string& base : HostileNames()) {
        const std::u16string archive = base + u"\\update.zip", files = base + u"\\files";
        const std::optional<std::u16string> script = UnpackScript(archive, files);
        ASSERT_TRUE(script) << Utf16ToUtf8(base);
        const Split sp = SplitLiterals(*script);
        EXPECT_TRUE(sp.closed);
        // Equal code for every base proves that no part of a path ended up outside its literal.
        EXPECT_EQ(expectedCode, sp.code) << Utf16ToUtf8(base);
        ASSERT_EQ(5u, sp.literals.size());
        EXPECT_EQ(u"Stop", sp.literals[0]);
        EXPECT_EQ(files, sp.literals[1]);
        EXPECT_EQ(files, sp.literals[2]);
        EXPECT_EQ(archive, sp.literals[3]);
        EXPECT_EQ(files, sp.literals[4]);
    }
}

TEST(PowerShellScript, ApplyKeepsHostilePathsInsideLiterals) {
    // The part common to both forms. Each step has its own try, so a wait that fails does not keep
    // the copy from being attempted.
    const std::u16string head =
        u"$ErrorActionPreference=@;try{Wait-Process -Id 4242 -Timeout 30 -ErrorAction "
        u"SilentlyContinue}catch{};Start-Sleep -Milliseconds 400;try{Get-ChildItem -LiteralPath "
        u"@ -Force|Copy-Item -Destination @ -Recurse -Force}catch{};try{Remove-Item -LiteralPath @ "
        u"-Recurse -Force -ErrorAction SilentlyContinue}catch{}";
    for (const std::u16string& base : HostileNames()) {
        const std::u16string files = base + u"\\files";
        const std::u16string program = base + u"\\Program";
        for (bool relaunch : {false, true}) {
            const std::optional<std::u16string> script =
                ApplyScript(4242, files, program, u"BrinewickDemo.exe", relaunch);
            ASSERT_TRUE(script);
            const Split sp = SplitLiterals(*script);
            EXPECT_TRUE(sp.closed);
            // Relaunch only appends a start command with one more literal; everything before it
            // must stay the same.
            EXPECT_EQ(relaunch ? head + u";[void][Diagnostics.Process]::Start(@)" : head, sp.code)
                << Utf16ToUtf8(base);
            ASSERT_EQ(relaunch ? 5u : 4u, sp.literals.size());
            EXPECT_EQ(files, sp.literals[1]);
            EXPECT_EQ(program, sp.literals[2]);
            EXPECT_EQ(files, sp.literals[3]);
            if (relaunch) {
                EXPECT_EQ(program + u"\\BrinewickDemo.exe", sp.literals[4]);
            }
        }
    }
    // A program folder that ends in a separator gets no second one.
    const Split sp = SplitLiterals(*ApplyScript(1, u"S", u"C:\\", u"B.exe", true));
    // "C:\" joined with "B.exe" must give "C:\B.exe".
    EXPECT_EQ(u"C:\\B.exe", sp.literals.back());
    EXPECT_FALSE(UnpackScript(u"C:\\a\"b\\u.zip", u"C:\\ok"));
    EXPECT_FALSE(UnpackScript(u"C:\\ok\\u.zip", u"C:\\a\"b"));
    // A double quote in any one argument refuses the whole script, as does an empty executable
    // name when a relaunch is asked for.
    EXPECT_FALSE(ApplyScript(1, u"S\"", u"P", u"B.exe", false));
    EXPECT_FALSE(ApplyScript(1, u"S", u"P", u"B\".exe", true));
    EXPECT_FALSE(ApplyScript(1, u"S", u"P", u"", true));
    EXPECT_FALSE(ApplyScript(1, u"S", u"P\"", u"B.exe", false));
    // The largest u32 must print as unsigned, not as -1. The blank after the digits makes sure the
    // number ends there.
    EXPECT_NE(std::u16string::npos, ApplyScript(4294967295u, u"S", u"P", u"B.exe", false)->find(u"-Id 4294967295 "));
}

TEST(PowerShellScript, CommandLineCarriesTheScriptAsOneArgument) {
    const std::u16string ps = u"C:\\windows\\system32\\WindowsPowerShell\\v1.0\\powershell.exe";
    // Paths with blanks show that the script remains one argument although it contains spaces.
    const std::u16string script = *UnpackScript(u"C:\\a b\\u.zip", u"C:\\a b\\files");
    const std::optional<std::u16string> cmd = PowerShellCommandLine(ps, script);
    ASSERT_TRUE(cmd);
    EXPECT_EQ(u"\"" + ps + u"\" -NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -Command \"" +
                  script + u"\"",
              *cmd);
    // The only double quotes are the four that delimit the two arguments.
    size_t quotes = 0;
    for (char16_t c : *cmd) quotes += c == u'"';
    EXPECT_EQ(4u, quotes);
    // A double quote would end the -Command argument early, and a trailing backslash would escape
    // its closing quote under the Windows argument rules, so both are refused.
    EXPECT_FALSE(PowerShellCommandLine(ps, u"x\"y"));
    EXPECT_FALSE(PowerShellCommandLine(ps, u"ends\\"));
    EXPECT_FALSE(PowerShellCommandLine(u"", script));
}

}  // namespace
}  // namespace bw
