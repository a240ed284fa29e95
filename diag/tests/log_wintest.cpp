/*
 * Exercises the Windows diagnostics on real files in the temp directory: the log with its
 * rotation, the report sink, the crash note and the telemetry switch. A test empties a folder,
 * starts diagnostics on it, makes events happen, then reads the files back and compares them byte
 * for byte once the time stamps are stripped. Diagnostics are shared by the whole process, so the
 * fixture stops them unless the test body already did. A body that stops them itself must clear
 * started_, or the teardown would stop them again.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/report.h"
#include "base/tests/report_capture.h"
#include "base/text.h"
#include "base/win_util.h"
#include "diag/crash_win.h"
#include "diag/diagnostics_win.h"
#include "diag/log_win.h"
#include "diag/telemetry_win.h"

namespace bw {
namespace {

// The folder keeps its name between runs, so creating it may fail because it exists, and that
// result is ignored. What matters is that files of an earlier run are gone, since the tests
// compare whole contents.
std::u16string FreshFolder(const char16_t* leaf) {
    wchar_t buf[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buf);
    std::u16string folder = FromW(buf, n) + leaf;
    CreateDirectoryW(WStr(folder), nullptr);
    for (const char16_t* name : {u"\\app.log", u"\\app.log.old", u"\\crash.log", u"\\crash.log.sent"})
        DeleteFileW(WStr(folder + name));
    return folder;
}

std::string ReadAll(const std::u16string& path) {
    std::string out;
    UniqueHandle f(CreateFileW(WStr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr));
    // A marker instead of empty text, so that a comparison can tell an absent file from an empty
    // one.
    if (!f.Valid()) return "<missing>";
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(f.Get(), buf, sizeof(buf), &n, nullptr) && n > 0) out.append(buf, n);
    return out;
}

// Replaces the whole file. A failed ASSERT leaves only this helper, not the test that called it,
// and share mode 0 makes the open fail while another handle to the file is open.
void WriteAll(const std::u16string& path, const std::string& bytes) {
    UniqueHandle f(CreateFileW(WStr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(f.Valid());
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
}

bool Exists(const std::u16string& path) {
    return GetFileAttributesW(WStr(path)) != INVALID_FILE_ATTRIBUTES;
}

// Strips the "[YYYY-MM-DD hh:mm:ss] " stamp of each line; checks its shape on the way.
std::string WithoutStamps(const std::string& log) {
    std::string out;
    size_t pos = 0;
    while (pos < log.size()) {
        const size_t end = log.find("\r\n", pos);
        if (end == std::string::npos) return out + "<no CR LF>";
        std::string line = log.substr(pos, end - pos);
        // The stamp fills indexes 0 to 20 and a space follows, so the message begins at 22. The
        // length is tested first, which keeps the indexes in range.
        if (line.size() < 22 || line[0] != '[' || line[5] != '-' || line[20] != ']')
            return out + "<bad stamp: " + line + ">";
        out += line.substr(22) + "\n";
        pos = end + 2;
    }
    return out;
}

// Runs the start-up step on a folder and undoes it at the end of the test.
class Diagnostics : public ::testing::Test {
protected:
    void Start(const std::u16string& folder) {
        StartDiagnostics(folder, false);
        started_ = true;
    }
    // Runs also after a failed ASSERT, which leaves the test body before its own stop is reached.
    void TearDown() override {
        if (started_) StopDiagnostics();
        SetDiagnosticsFolder(u"");
    }
    bool started_ = false;
};

TEST_F(Diagnostics, LogOfExactlyTheLimitStaysAndOneByteMoreMoves) {
    const std::u16string folder = FreshFolder(u"bw-log-rotate");
    const std::u16string log = folder + u"\\app.log", old = folder + u"\\app.log.old";
    // 131070 letters and the two bytes of CR LF make 131072, the largest size that is kept; 131071
    // letters make 131073 and cause the move.
    const std::string atLimit = std::string(131070, 'a') + "\r\n";
    WriteAll(log, atLimit);
    WriteAll(old, "older\r\n");
    Start(folder);
    StopDiagnostics();
    started_ = false;
    std::string now = ReadAll(log);
    // Must hold before the substr calls below, as substr throws when its start lies past the end.
    ASSERT_GT(now.size(), atLimit.size());
    EXPECT_EQ(now.substr(0, atLimit.size()), atLimit);
    EXPECT_EQ(WithoutStamps(now.substr(atLimit.size())), "[INFO] [app] start ver=0.3.0 demo=1\n");
    EXPECT_EQ(ReadAll(old), "older\r\n");

    const std::string overLimit = std::string(131071, 'b') + "\r\n";
    ASSERT_EQ(overLimit.size(), 131073u);
    WriteAll(log, overLimit);
    Start(folder);
    EXPECT_EQ(ReadAll(old), overLimit);  // the older one is replaced
    EXPECT_EQ(WithoutStamps(ReadAll(log)), "[INFO] [app] start ver=0.3.0 demo=1\n");
}

TEST_F(Diagnostics, ReportsReachTheLogWithTheirCodes) {
    const std::u16string folder = FreshFolder(u"bw-log-reports");
    ReportCapture debuggerStandIn;  // the sink the log chains to
    Start(folder);
    Report(ReportLevel::Warn, ReportArea::Sound, u"XAudio2Create failed",
           static_cast<ResultCode>(0x88960001u));
    Report(ReportLevel::Info, ReportArea::Graphics, u"presenter: layered", kNoResultCode);
    // Win32 error 5 becomes 0x80070005: the error sits in the low 16 bits under 0x80070000.
    Report(ReportLevel::Warn, ReportArea::Desktop, u"SHAppBarMessage failed", ResultFromWin32(5));
    Report(ReportLevel::Error, ReportArea::Graphics, u"InitDevice failed",
           static_cast<ResultCode>(0x887A0004u));
    Report(ReportLevel::Error, ReportArea::App, u"main window creation failed", kNoResultCode);
    // Stopped in the body because the capture is destroyed before TearDown runs. It also lets the
    // next report show that the log no longer takes part.
    StopDiagnostics();
    started_ = false;
    Report(ReportLevel::Warn, ReportArea::Sound, u"after the stop", kNoResultCode);
    EXPECT_EQ(WithoutStamps(ReadAll(folder + u"\\app.log")),
              "[INFO] [app] start ver=0.3.0 demo=1\n"
              "[WARN] [sound] XAudio2Create failed (hr=0x88960001)\n"
              "[INFO] [graphics] presenter: layered\n"
              "[WARN] [desktop] SHAppBarMessage failed (hr=0x80070005)\n"
              "[ERROR] [graphics] InitDevice failed (hr=0x887A0004)\n"
              "[ERROR] [app] main window creation failed (hr=0x00000000)\n");
    // Every report still reached the sink that was there before, the last one only there.
    EXPECT_EQ(debuggerStandIn.Seen().size(), 6u);
}

TEST_F(Diagnostics, JapaneseIsUtf8AndLongMessagesAreCut) {
    const std::u16string folder = FreshFolder(u"bw-log-text");
    Start(folder);
    LogText(u"WARN", u"webview2", u"ランタイムがありません");
    const std::wstring longText(1500, L'x');
    // The formatted text would be 1502 characters. It is cut to 1023, so the number at the end is
    // lost too.
    Log(L"INFO", L"app", L"%ls|%d", longText.c_str(), 7);
    Log(L"INFO", L"app", L"n=%d %ls", 42, L"水槽");
    // Diagnostics are still running here, so the lines have to be in the file when the logging
    // calls return.
    const std::string log = WithoutStamps(ReadAll(folder + u"\\app.log"));
    const std::string lines[] = {
        "[INFO] [app] start ver=0.3.0 demo=1\n",
        "[WARN] [webview2] \xE3\x83\xA9\xE3\x83\xB3\xE3\x82\xBF\xE3\x82\xA4\xE3\x83\xA0\xE3\x81\x8C"
        "\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\n",
        "[INFO] [app] " + std::string(1023, 'x') + "\n",
        "[INFO] [app] n=42 \xE6\xB0\xB4\xE6\xA7\xBD\n",
    };
    EXPECT_EQ(log, lines[0] + lines[1] + lines[2] + lines[3]);
}

TEST_F(Diagnostics, UnwritableFolderLosesLinesAndNothingElse) {
    // A file where the folder should be: nothing can be created inside it.
    const std::u16string blocker = FreshFolder(u"bw-log-blocked") + u"\\notafolder";
    WriteAll(blocker, "x");
    ReportCapture before;
    Start(blocker);
    Log(L"INFO", L"app", L"%ls", L"lost");
    Report(ReportLevel::Warn, ReportArea::Sound, u"still reported", 1);
    InstallCrashHandler();  // a second install keeps the filter it found the first time
    ReportEarlierCrash();
    // Stopped here, while the capture the log chains to still lives.
    StopDiagnostics();
    started_ = false;
    EXPECT_EQ(ReadAll(blocker), "x");
    EXPECT_FALSE(Exists(blocker + u"\\app.log"));
    ASSERT_EQ(before.Seen().size(), 1u);
    EXPECT_EQ(before.Seen()[0].message, u"still reported");
}

TEST_F(Diagnostics, EarlierCrashNoteIsMovedAsideOnce) {
    const std::u16string folder = FreshFolder(u"bw-crash-report");
    const std::u16string note = folder + u"\\crash.log", sent = folder + u"\\crash.log.sent";
    Start(folder);  // telemetry off: moved, nothing sent
    struct Case {
        std::string content;
    };
    const Case cases[] = {
        {R"({"code":"0xC0000005","module":"m.exe","offset":"0x10","ver":"0.3.0","demo":true})"},
        {"not json at all"},
        {std::string(8193, ' ')},
        {""},
    };
    WriteAll(sent, "an older note");
    // Content does not decide the move: valid JSON, other text, 8193 spaces and an empty file all
    // end up in the sent file unchanged.
    for (const Case& c : cases) {
        WriteAll(note, c.content);
        ReportEarlierCrash();
        EXPECT_FALSE(Exists(note));
        EXPECT_EQ(ReadAll(sent), c.content);
    }
    ReportEarlierCrash();  // nothing left: nothing happens
    // Empty text is the content of the last case; an absent file would have read as the marker of
    // ReadAll.
    EXPECT_EQ(ReadAll(sent), "");
}

TEST_F(Diagnostics, CrashFilterWritesTheNoteAndLineAndPassesOn) {
    const std::u16string folder = FreshFolder(u"bw-crash-filter");
    Start(folder);
    // An address inside this test program, as a fault in its code would give.
    const auto here = reinterpret_cast<void*>(&ReportEarlierCrash);
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = here;
    EXCEPTION_POINTERS pointers{&record, nullptr};
    HMODULE self = GetModuleHandleW(nullptr);
    // A module handle is the address the module is loaded at, so the difference is an offset that
    // stays the same wherever the program is loaded.
    const u64 offset = reinterpret_cast<u64>(here) - reinterpret_cast<u64>(self);
    wchar_t hex[32];
    swprintf(hex, 32, L"0x%llX", static_cast<unsigned long long>(offset));
    EXPECT_EQ(CrashFilter(&pointers), EXCEPTION_CONTINUE_SEARCH);
    const std::string offsetText = Utf16ToUtf8(FromW(hex));
    EXPECT_EQ(ReadAll(folder + u"\\crash.log"),
              "{\"code\":\"0xC0000005\",\"module\":\"win_tests.exe\",\"offset\":\"" + offsetText +
                  "\",\"ver\":\"0.3.0\",\"demo\":true}");
    // No record, and an address no module holds.
    EXPECT_EQ(CrashFilter(nullptr), EXCEPTION_CONTINUE_SEARCH);
    // The second crash replaces the note of the first, whereas the log below keeps a line for
    // both.
    EXPECT_EQ(ReadAll(folder + u"\\crash.log"),
              "{\"code\":\"0x00000000\",\"module\":\"unknown\",\"offset\":\"0x0\",\"ver\":\"0.3.0\","
              "\"demo\":true}");
    EXPECT_EQ(WithoutStamps(ReadAll(folder + u"\\app.log")),
              "[INFO] [app] start ver=0.3.0 demo=1\n"
              "[CRASH] [crash] code=0xC0000005 module=win_tests.exe offset=" + offsetText + "\n"
              "[CRASH] [crash] code=0x00000000 module=unknown offset=0x0\n");
}

TEST_F(Diagnostics, TelemetrySwitchAndOsDescription) {
    const std::u16string folder = FreshFolder(u"bw-telemetry-facts");
    // Called directly because Start passes false for telemetry; started_ then has to be set by
    // hand.
    StartDiagnostics(folder, true);
    started_ = true;
    EXPECT_TRUE(TelemetryEnabled());
    SetTelemetryEnabled(false);
    EXPECT_FALSE(TelemetryEnabled());
    StartupFacts facts;
    facts.gpu = u"Test GPU";
    facts.monitors = 2;
    SetStartupFacts(facts);
    // The facts set above have no os text, yet one is expected when they are read back, so it does
    // not come from the caller.
    const StartupFacts now = CurrentStartupFacts();
    EXPECT_EQ(now.gpu, u"Test GPU");
    EXPECT_EQ(now.monitors, 2);
    EXPECT_TRUE(now.os.rfind(u"Win10 ", 0) == 0 || now.os.rfind(u"Win11 ", 0) == 0 ||
                now.os == u"Windows");
    // No save file entry and no built-in host: nowhere to send.
    EXPECT_EQ(CurrentTelemetryEndpoint(), u"");
    EXPECT_FALSE(SendTelemetry(u"{}"));
}

}  // namespace
}  // namespace bw
