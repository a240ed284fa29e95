// Runs a program and waits for it, for scripts that cannot wait for it themselves (a program
// started in a Wine virtual desktop, whose launcher returns at once):
//   runin OUTFILE PROGRAM ARGS...
// The program's output and errors go into OUTFILE; when it has ended, its exit code is
// written to OUTFILE.rc, last and whole (written beside it, then renamed), so a script that
// sees the .rc file knows the output is complete. runin's own exit code is the program's,
// or 127 when it could not be started (then OUTFILE.rc holds 127 too, OUTFILE the reason).
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// One argument as CommandLineToArgvW reads it back: quoted when needed, quotes and the
// backslashes before them escaped.
void AppendQuoted(std::wstring& line, const wchar_t* arg) {
    const std::wstring a(arg);
    if (!line.empty()) line += L' ';
    if (!a.empty() && a.find_first_of(L" \t\"") == std::wstring::npos) {
        line += a;
        return;
    }
    line += L'"';
    size_t slashes = 0;
    for (wchar_t c : a) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        line += c;
    }
    line.append(slashes * 2, L'\\');
    line += L'"';
}

void WriteCode(const std::wstring& out, DWORD code) {
    const std::wstring rc = out + L".rc", tmp = rc + L".new";
    FILE* f = _wfopen(tmp.c_str(), L"wb");
    if (!f) return;
    std::fprintf(f, "%lu\n", static_cast<unsigned long>(code));
    std::fclose(f);
    MoveFileExW(tmp.c_str(), rc.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: runin OUTFILE PROGRAM ARGS...\n");
        return 2;
    }
    const std::wstring out(argv[1]);
    std::wstring line;
    for (int i = 2; i < argc; ++i) AppendQuoted(line, argv[i]);

    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        WriteCode(out, 127);
        return 127;
    }
    HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nul;
    si.hStdOutput = file;
    si.hStdError = file;
    PROCESS_INFORMATION pi{};
    const BOOL started =
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(file);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        const DWORD err = GetLastError();
        if (FILE* f = _wfopen(out.c_str(), L"ab")) {
            std::fprintf(f, "runin: CreateProcessW failed (error %lu): %ls\n",
                         static_cast<unsigned long>(err), line.c_str());
            std::fclose(f);
        }
        WriteCode(out, 127);
        return 127;
    }
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    WriteCode(out, code);
    return static_cast<int>(code);
}
