#include "save/save_file_win.h"

#include <windows.h>

#include <span>
#include <vector>
#include "base/report.h"
#include "base/win_util.h"
#include "save/data_folder_win.h"
#include "save/save_format.h"
#include "save/text_encoding.h"

namespace bw {

namespace {

constexpr unsigned char kUtf16Bom[2] = {0xFF, 0xFE};
// Reading the head of a file is enough to tell its encoding; a converted copy is made
// only of files up to this size (a larger one is not a save this program wrote).
constexpr DWORD kMaxConvertedBytes = 16u * 1024u * 1024u;

std::wstring W(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

class FileSource final : public ProfileSource {
public:
    explicit FileSource(std::u16string path) : path_(std::move(path)) {}

    int Int(std::u16string_view section, std::u16string_view key, int fallback) override {
        return static_cast<int>(
            GetPrivateProfileIntW(W(section).c_str(), W(key).c_str(), fallback, WStr(path_)));
    }
    std::u16string Text(std::u16string_view section, std::u16string_view key,
                        size_t capacity) override {
        buffer_.assign(capacity, L'\0');
        const DWORD n =
            GetPrivateProfileStringW(W(section).c_str(), W(key).c_str(), L"", buffer_.data(),
                                     static_cast<DWORD>(capacity), WStr(path_));
        return FromW(buffer_.data(), n);
    }
    std::vector<std::u16string> SectionLines(std::u16string_view section,
                                             size_t capacity) override {
        buffer_.assign(capacity, L'\0');
        const DWORD n = GetPrivateProfileSectionW(W(section).c_str(), buffer_.data(),
                                                  static_cast<DWORD>(capacity), WStr(path_));
        std::vector<std::u16string> lines;
        size_t start = 0;
        for (size_t i = 0; i < n; ++i) {
            if (buffer_[i] != L'\0') continue;
            if (i > start) lines.push_back(FromW(buffer_.data() + start, i - start));
            start = i + 1;
        }
        if (start < n) lines.push_back(FromW(buffer_.data() + start, n - start));
        return lines;
    }

private:
    std::u16string path_;
    std::vector<wchar_t> buffer_;
};

std::vector<unsigned char> ReadBytes(const std::u16string& path, DWORD limit, bool& tooLarge) {
    std::vector<unsigned char> bytes;
    tooLarge = false;
    UniqueHandle f(CreateFileW(WStr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.Valid()) return bytes;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(f.Get(), &size)) return bytes;
    if (size.QuadPart > limit) {
        tooLarge = true;
        return bytes;
    }
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    if (!bytes.empty() &&
        !ReadFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
        got = 0;
    bytes.resize(got);
    return bytes;
}

bool WriteBytes(const std::u16string& path, const void* data, DWORD size) {
    UniqueHandle f(CreateFileW(WStr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.Valid()) return false;
    DWORD written = 0;
    return WriteFile(f.Get(), data, size, &written, nullptr) && written == size;
}

// The path the profile functions should read: the file itself, or a UTF-16 copy of a
// UTF-8 file beside it (the caller deletes the copy).
std::u16string ReadablePath(const std::u16string& path, bool& isCopy) {
    isCopy = false;
    bool tooLarge = false;
    const std::vector<unsigned char> b = ReadBytes(path, kMaxConvertedBytes, tooLarge);
    if (tooLarge || b.size() < 2) return path;
    if (b[0] == kUtf16Bom[0] && b[1] == kUtf16Bom[1]) return path;
    const bool utf8Bom = b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF;
    const size_t start = utf8Bom ? 3 : 0;
    // Without the mark: UTF-8 when most of its non-ASCII text is (a damaged byte or two
    // become replacement characters; the rest of the names survive).
    if (!utf8Bom && !ReadAsUtf8(std::span<const unsigned char>(b).subspan(start))) return path;
    const int n = static_cast<int>(b.size() - start);
    const char* src = reinterpret_cast<const char*>(b.data() + start);
    const int wide = MultiByteToWideChar(CP_UTF8, 0, src, n, nullptr, 0);
    std::vector<wchar_t> text(static_cast<size_t>(wide) + 1);
    text[0] = 0xFEFF;
    if (wide > 0) MultiByteToWideChar(CP_UTF8, 0, src, n, text.data() + 1, wide);
    const std::u16string copy = path + u".utf16";
    if (!WriteBytes(copy, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t))))
        return path;
    isCopy = true;
    return copy;
}

// One section at a time: the profile functions rewrite the whole file on every call, so a
// call per key made a full tank's save cost some 200 rewrites. The lines are the same
// "key=value" lines in the same order either way.
void WriteEntries(const std::vector<ProfileEntry>& entries, const wchar_t* file, DWORD& err) {
    std::wstring section;
    std::wstring lines;
    err = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ProfileEntry& e = entries[i];
        lines.append(e.key.begin(), e.key.end());
        lines.push_back(L'=');
        lines.append(e.value.begin(), e.value.end());
        lines.push_back(L'\0');
        if (i + 1 < entries.size() && entries[i + 1].section == e.section) continue;
        lines.push_back(L'\0');
        section.assign(e.section.begin(), e.section.end());
        if (!WritePrivateProfileSectionW(section.c_str(), lines.c_str(), file) && err == 0)
            err = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
        lines.clear();
    }
}

// A read-only or full folder fails every save: one line when the failures begin, one when
// a save gets through again, so the log shows how long the progress was not on disk.
// Once per run and file-wide: every save of the run (the program's, the tools') counts.
struct WriteFailures {
    bool reported = false;
    int count = 0;
};
WriteFailures gFailures;

bool Failed(const char16_t* what, DWORD err) {
    ++gFailures.count;
    if (gFailures.reported) return false;
    gFailures.reported = true;
    Report(ReportLevel::Warn, ReportArea::App, what, ResultFromWin32(err));
    return false;
}

bool Dropped(const wchar_t* tmp, bool result) {
    DeleteFileW(tmp);
    return result;
}

void Succeeded() {
    if (gFailures.count > 0) {
        const std::u16string note = u"save.ini written again after " +
                                    FormatInt(gFailures.count) + u" failed saves";
        Report(ReportLevel::Info, ReportArea::App, note, kNoResultCode);
    }
    gFailures = {};
}

// The temporary file holds every entry, as its own bytes say.
bool TempFileHolds(const std::u16string& tmp, const std::vector<ProfileEntry>& entries) {
    bool tooLarge = false;
    const std::vector<unsigned char> b = ReadBytes(tmp, kMaxConvertedBytes, tooLarge);
    if (b.size() < 2 || b.size() % 2 != 0 || b[0] != kUtf16Bom[0] || b[1] != kUtf16Bom[1])
        return false;
    std::u16string text((b.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(b[2 + 2 * i] | (b[3 + 2 * i] << 8));
    return SavedTextHolds(text, entries);
}

}  // namespace

std::u16string SaveFilePath() { return DataFolderPath() + u"\\save.ini"; }

Records LoadSaveFile(const std::u16string& path) {
    bool isCopy = false;
    const std::u16string readable = ReadablePath(path, isCopy);
    FileSource source(readable);
    Records r = LoadRecords(source);
    if (isCopy) DeleteFileW(WStr(readable));
    return r;
}

bool WriteSaveFile(const std::u16string& path, const Records& records) {
    const std::u16string tmp = path + u".tmp";
    const wchar_t* tmpW = WStr(tmp);
    DeleteFileW(tmpW);
    if (!WriteBytes(tmp, kUtf16Bom, sizeof kUtf16Bom))
        return Dropped(tmpW, Failed(u"save.ini.tmp cannot be created", GetLastError()));

    // Developer overrides survive every save.
    {
        bool isCopy = false;
        const std::u16string readable = ReadablePath(path, isCopy);
        std::vector<wchar_t> dev(kDevSectionBuffer, L'\0');
        const DWORD n = GetPrivateProfileSectionW(L"dev", dev.data(),
                                                  static_cast<DWORD>(dev.size()), WStr(readable));
        if (n > 0) WritePrivateProfileSectionW(L"dev", dev.data(), tmpW);
        if (isCopy) DeleteFileW(WStr(readable));
    }

    const std::vector<ProfileEntry> entries = SaveEntries(records);
    DWORD err = 0;
    WriteEntries(entries, tmpW, err);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, tmpW);  // flush the profile cache
    // An unfinished copy is deleted at once: it only takes room that a full disk lacks.
    if (err != 0) return Dropped(tmpW, Failed(u"save.ini.tmp cannot be written", err));

    // The temporary file reaches the disk before it replaces the save, so a power cut
    // right after a save cannot leave an empty save.ini.
    {
        UniqueHandle f(CreateFileW(tmpW, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!f.Valid() || !FlushFileBuffers(f.Get()))
            return Dropped(tmpW, Failed(u"save.ini.tmp cannot be flushed", GetLastError()));
    }
    // A write the profile functions did not report (a full disk) leaves the copy short; it
    // must never replace a whole save.
    if (!TempFileHolds(tmp, entries))
        return Dropped(tmpW, Failed(u"save.ini.tmp is incomplete after writing", 0));
    // On failure the old file stays; the copy beside it is deleted before the next attempt.
    if (!MoveFileExW(tmpW, WStr(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Failed(u"MoveFileExW (save.ini) failed", GetLastError());
    Succeeded();
    return true;
}

std::u16string ReadDevSetting(const std::u16string& path, std::u16string_view key) {
    bool isCopy = false;
    const std::u16string readable = ReadablePath(path, isCopy);
    FileSource source(readable);
    std::u16string value = source.Text(u"dev", key, 512);
    if (isCopy) DeleteFileW(WStr(readable));
    return value;
}

}  // namespace bw
