// A stand-in for powershell.exe in the end-to-end scripts (Wine's own runs nothing and
// exits 0). It appends its command line to powershell-calls.txt beside itself, then does
// what the program's two scripts ask, reading the paths from their single-quoted literals:
//   the unpack script   removes the release folder, extracts the archive into it (stored
//                       zip entries only) and exits 0, or 1 on any failure;
//   the apply script    waits up to 30 s for the process, pauses 400 ms, copies the release
//                       folder into the program folder, removes it (as the script's try
//                       blocks say when the copy failed), and starts the executable when
//                       the script does.
// Any other command exits 1.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Cuts at the last separator, so the result has no trailing backslash and callers add their own.
std::wstring SelfFolder() {
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/"));
}

// FILE_APPEND_DATA puts each write at the end of the log, and OPEN_ALWAYS creates it on the first
// call. When the log can't be opened the call goes unrecorded, but the command still runs.
void Record(const std::wstring& line) {
    const std::wstring log = SelfFolder() + L"\\powershell-calls.txt";
    HANDLE h = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    const int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), int(line.size()), utf8.data(), n, nullptr, nullptr);
    utf8 += "\n";
    DWORD w = 0;
    WriteFile(h, utf8.data(), DWORD(utf8.size()), &w, nullptr);
    CloseHandle(h);
}

// PowerShell takes the curly single quotes U+2018 to U+201B for the plain one, so any of them can
// open, close or double a literal.
bool IsQuote(wchar_t c) { return c == L'\'' || (c >= 0x2018 && c <= 0x201B); }

// Collects the contents of the single-quoted literals in order; wmain picks the paths by position,
// so an empty literal counts too. For example 'C:\it''s' 'b' gives C:\it's and b. A literal
// without a closing quote runs to the end of the text and is still returned.
std::vector<std::wstring> Literals(const std::wstring& s) {
    std::vector<std::wstring> out;
    size_t i = 0;
    while (i < s.size()) {
        if (!IsQuote(s[i])) {
            ++i;
            continue;
        }
        ++i;
        std::wstring lit;
        while (i < s.size()) {
            if (IsQuote(s[i])) {
                // Two quotes in a row inside a literal stand for one; the first is kept and the
                // literal goes on.
                if (i + 1 < s.size() && IsQuote(s[i + 1])) {
                    lit.push_back(s[i]);
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            lit.push_back(s[i++]);
        }
        out.push_back(lit);
    }
    return out;
}

bool IsDir(const std::wstring& p) {
    const DWORD a = GetFileAttributesW(p.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a directory.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Empties the folder depth first, because RemoveDirectoryW only takes an empty one. Failures are
// ignored: what can't be deleted stays, along with the folders above it.
void RemoveTree(const std::wstring& p) {
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW((p + L"\\*").c_str(), &fd);
    if (f != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = fd.cFileName;
            // Following these two entries would recurse into the same folder or climb into its
            // parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring child = p + L"\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(f, &fd));
        FindClose(f);
    }
    RemoveDirectoryW(p.c_str());
}

// Copies over what is already in the target: existing files are overwritten, and a folder that
// exists is no error. Files found only in the target stay.
bool CopyTree(const std::wstring& from, const std::wstring& to) {
    CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW fd;
    HANDLE f = FindFirstFileW((from + L"\\*").c_str(), &fd);
    if (f == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    do {
        const std::wstring name = fd.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring a = from + L"\\" + name, b = to + L"\\" + name;
        // The copy stands to the left of "&& ok", so it runs even after an earlier failure; one
        // locked file costs the result but not the remaining files.
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ok = CopyTree(a, b) && ok;
        else
            ok = CopyFileW(a.c_str(), b.c_str(), FALSE) && ok;
    } while (FindNextFileW(f, &fd));
    FindClose(f);
    return ok;
}

DWORD Le32(const unsigned char* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
unsigned Le16(const unsigned char* p) { return p[0] | p[1] << 8; }

bool MakeParents(const std::wstring& root, const std::wstring& rel) {
    for (size_t i = 0; i < rel.size(); ++i)
        if (rel[i] == L'\\') CreateDirectoryW((root + L"\\" + rel.substr(0, i)).c_str(), nullptr);
    return true;
}

// Stored entries of a zip archive, read through the local headers.
bool Extract(const std::wstring& zip, const std::wstring& dest) {
    HANDLE h = CreateFileW(zip.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    std::vector<unsigned char> data(size_t(size.QuadPart));
    DWORD got = 0;
    const bool read = ReadFile(h, data.data(), DWORD(data.size()), &got, nullptr) && got == data.size();
    CloseHandle(h);
    if (!read) return false;
    if (!CreateDirectoryW(dest.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    size_t pos = 0;
    int entries = 0;
    // 30 bytes is the fixed part of a local header, and the length is tested before the signature
    // is read. The walk ends at the first record of another kind, normally the central directory.
    while (pos + 30 <= data.size() && Le32(&data[pos]) == 0x04034b50) {
        const unsigned char* p = &data[pos];
        const unsigned flags = Le16(p + 6), method = Le16(p + 8);
        const DWORD csize = Le32(p + 18), usize = Le32(p + 22);
        const unsigned nameLen = Le16(p + 26), extraLen = Le16(p + 28);
        // Flag bit 3 means the sizes may follow the data instead of standing in the header, so the
        // next entry couldn't be found. Method 0 is stored, where both sizes must agree.
        if ((flags & 8) || method != 0 || csize != usize) return false;
        if (pos + 30 + nameLen + extraLen + csize > data.size()) return false;
        std::string name(reinterpret_cast<const char*>(p + 30), nameLen);
        // Refuses two dots anywhere, so notes..txt fails as ../x does. An empty name must go too,
        // because rel.back() below needs a character.
        if (name.find("..") != std::string::npos || name.empty() || name[0] == '/') return false;
        const int wn = MultiByteToWideChar(CP_UTF8, 0, name.data(), int(name.size()), nullptr, 0);
        std::wstring rel(size_t(wn), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, name.data(), int(name.size()), rel.data(), wn);
        for (wchar_t& c : rel)
            if (c == L'/') c = L'\\';
        const unsigned char* body = p + 30 + nameLen + extraLen;
        if (rel.back() == L'\\') {
            MakeParents(dest, rel);
        } else {
            MakeParents(dest, rel);
            HANDLE out = CreateFileW((dest + L"\\" + rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (out == INVALID_HANDLE_VALUE) return false;
            DWORD w = 0;
            const bool ok = csize == 0 || (WriteFile(out, body, csize, &w, nullptr) && w == csize);
            CloseHandle(out);
            if (!ok) return false;
        }
        // With a 5-byte name, no extra field and 10 bytes of data, the next header is 45 bytes
        // further on.
        pos += 30 + nameLen + extraLen + csize;
        ++entries;
    }
    // An archive without a single readable entry counts as a failure.
    return entries > 0;
}

}  // namespace

int wmain() {
    const std::wstring line = GetCommandLineW();
    Record(line);
    const size_t at = line.find(L"-Command \"");
    if (at == std::wstring::npos || line.back() != L'"') return 1;
    // The marker is 10 characters long; taking 11 off the remaining length also drops the closing
    // quote.
    const std::wstring script = line.substr(at + 10, line.size() - at - 11);
    const std::vector<std::wstring> lit = Literals(script);
    if (script.find(L"Expand-Archive") != std::wstring::npos && lit.size() == 5) {
        const std::wstring& dest = lit[1];
        // Files left from an earlier unpack would otherwise be copied into the program folder with
        // the new ones.
        if (IsDir(dest)) RemoveTree(dest);
        return Extract(lit[3], dest) ? 0 : 1;
    }
    const size_t id = script.find(L"Wait-Process -Id ");
    if (id != std::wstring::npos && lit.size() >= 4) {
        // 17 is the length of the search text, so parsing starts at the first digit and stops
        // after the last.
        const DWORD pid = DWORD(wcstoul(script.c_str() + id + 17, nullptr, 10));
        // A process that has already gone can't be opened, and the wait is skipped. After a
        // timeout the copy goes ahead all the same.
        if (HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, pid)) {
            WaitForSingleObject(p, 30000);
            CloseHandle(p);
        }
        Sleep(400);
        // As PowerShell runs it: a removal in the copy's own try block is skipped when the
        // copy fails; one in a block of its own runs whatever the copy did.
        const bool removeAlways =
            script.find(L"-Recurse -Force}catch{};try{Remove-Item") != std::wstring::npos;
        if (CopyTree(lit[1], lit[2]) || removeAlways) RemoveTree(lit[1]);
        // A fifth literal is the executable to start; with four the script only copies.
        if (lit.size() == 5) {
            STARTUPINFOW si{};
            si.cb = sizeof(si);
            PROCESS_INFORMATION pi{};
            // CreateProcessW may write to its command line, hence a buffer of its own. The quotes
            // keep a path with spaces in one argument.
            std::wstring cmd = L"\"" + lit[4] + L"\"";
            if (CreateProcessW(lit[4].c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, lit[2].c_str(), &si, &pi)) {
                CloseHandle(pi.hThread);
                CloseHandle(pi.hProcess);
            }
        }
        return 0;
    }
    return 1;
}
