// Shared by the end-to-end helper programs: commands arrive as lines appended to a file
// by the test script, and answers go out as lines appended to another file.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bw::helper {

// Reads a growing file in pieces: offset_ remembers how far it has read, partial_ holds an
// unfinished line and lines_ the finished ones not yet handed out. The offset only moves forward,
// so the file must be appended to, not rewritten.
class CommandFile {
public:
    explicit CommandFile(std::wstring path) : path_(std::move(path)) {}

    // The next complete line written since the last call, if any.
    bool Next(std::string& line) {
        // The file is read again only once the queue is empty, which keeps the lines in file
        // order.
        if (lines_.empty()) Poll();
        if (lines_.empty()) return false;
        line = lines_.front();
        lines_.erase(lines_.begin());
        return true;
    }

private:
    void Poll() {
        FILE* f = _wfopen(path_.c_str(), L"rb");
        // A file that doesn't exist yet just means no new lines; the next poll tries again.
        if (!f) return;
        if (_fseeki64(f, offset_, SEEK_SET) == 0) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof(buf), f)) > 0) {
                offset_ += static_cast<long long>(n);
                partial_.append(buf, n);
            }
        }
        fclose(f);
        size_t pos;
        // Only text up to a newline is released. After "get\nse" the queue gains "get", and "se"
        // waits until "t 1\n" completes "set 1".
        while ((pos = partial_.find('\n')) != std::string::npos) {
            std::string l = partial_.substr(0, pos);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines_.push_back(l);
            partial_.erase(0, pos + 1);
        }
    }

    std::wstring path_;
    long long offset_ = 0;
    std::string partial_;
    std::vector<std::string> lines_;
};

// Opens and closes the file for each line, so the text is flushed and a reader can see it when the
// call returns.
inline void AppendLine(const std::wstring& path, const std::string& line) {
    FILE* f = _wfopen(path.c_str(), L"ab");
    if (!f) return;
    fwrite(line.data(), 1, line.size(), f);
    fputc('\n', f);
    fclose(f);
}

// A negative n means s is null-terminated; the converted length then includes the terminator,
// which is taken off at the end.
inline std::string Utf8(const wchar_t* s, int n = -1) {
    if (n == 0) return {};
    const int len = WideCharToMultiByte(CP_UTF8, 0, s, n, nullptr, 0, nullptr, nullptr);
    if (len <= 0) return {};
    std::string out(static_cast<size_t>(len), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s, n, out.data(), len, nullptr, nullptr);
    if (n < 0 && !out.empty() && out.back() == '\0') out.pop_back();
    return out;
}

inline std::wstring Wide(const std::string& s) {
    if (s.empty()) return {};
    const int len = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(len), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), len);
    return out;
}

// Serves window messages for up to ms milliseconds.
inline bool PumpFor(DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        MSG msg;
        // The queue is emptied before waiting, because MsgWaitForMultipleObjects wakes for new
        // input, not for messages already seen.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return false;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        // Returning here also keeps end - now from wrapping around in the unsigned subtraction
        // below.
        if (now >= end) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

}  // namespace bw::helper
