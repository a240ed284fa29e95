/*
 * Loads two font files into a private DirectWrite font collection and makes text formats from it.
 * LoadTitleFonts hands DirectWrite a loader and a key; DirectWrite calls the loader back for an
 * enumerator, which yields the files one by one. The collection is published only once both
 * families are found in it, so TitleFormat returns null until a load has succeeded. The state is
 * process-wide and has no lock, so calls that load, unload or ask for formats must not overlap.
 */
#include "render/title_fonts_win.h"

#include <wrl/client.h>

#include <vector>

#include "render/scene_resources_win.h"

namespace bw {

using Microsoft::WRL::ComPtr;

namespace {

// The files of the collection being built; the key handed to DirectWrite is a generation
// number, so a second load is never served a collection cached under an older key.
// Process-wide, with the loader below: the loader is registered once with DirectWrite's
// shared (process-wide) factory and must outlive that registration.
struct FileList {
    // Each enumerator takes a copy, so replacing this list does not disturb a walk already begun.
    std::vector<std::wstring> paths;
    // Raised before each collection is built, so the first key is 1.
    UINT32 generation = 0;
};
FileList gFiles;

// Walks a list of font paths: MoveNext makes the next file current, and GetCurrentFontFile hands
// it out. Unlike the loader, it lives on the heap and deletes itself at the last Release.
class FileEnumerator final : public IDWriteFontFileEnumerator {
public:
    // The factory is borrowed without a reference, so it must outlive the enumerator.
    FileEnumerator(IDWriteFactory* factory, std::vector<std::wstring> paths)
        : factory_(factory), paths_(std::move(paths)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDWriteFontFileEnumerator)) {
            *out = static_cast<IDWriteFontFileEnumerator*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because refs_ no longer exists after the delete.
        const ULONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE MoveNext(WINBOOL* hasCurrent) override {
        if (!hasCurrent) return E_POINTER;
        // Released first, so neither the end of the list nor a failure leaves the previous file
        // current.
        current_.Reset();
        *hasCurrent = FALSE;
        // The end is not an error: with two paths, the third call returns S_OK with FALSE.
        if (next_ >= paths_.size()) return S_OK;
        // The index advances even if the reference fails, so another call would go on to the next
        // path.
        const HRESULT hr =
            factory_->CreateFontFileReference(paths_[next_++].c_str(), nullptr, &current_);
        if (FAILED(hr)) return hr;
        *hasCurrent = TRUE;
        return S_OK;
    }
    // Fails before the first MoveNext and after the end. Otherwise the caller receives a reference
    // of its own and must release it.
    HRESULT STDMETHODCALLTYPE GetCurrentFontFile(IDWriteFontFile** file) override {
        if (!file) return E_POINTER;
        *file = current_.Get();
        if (!*file) return E_FAIL;
        (*file)->AddRef();
        return S_OK;
    }

private:
    // Private, so that only Release can destroy the object.
    ~FileEnumerator() = default;
    // Starts at one, the reference that CreateEnumeratorFromKey passes to its caller.
    ULONG refs_ = 1;
    IDWriteFactory* factory_;
    std::vector<std::wstring> paths_;
    size_t next_ = 0;
    ComPtr<IDWriteFontFile> current_;
};

// Registered once with the factory and alive for the whole process.
class FileListLoader final : public IDWriteFontCollectionLoader {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDWriteFontCollectionLoader)) {
            *out = static_cast<IDWriteFontCollectionLoader*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // A constant count fits an object with static storage, which no Release may delete.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateEnumeratorFromKey(IDWriteFactory* factory, const void* key,
                                                      UINT32 keySize,
                                                      IDWriteFontFileEnumerator** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The size is checked before the key is read as a UINT32.
        if (!factory || !key || keySize != sizeof(UINT32)) return E_INVALIDARG;
        // An older key is refused because its file list has since been replaced.
        if (*static_cast<const UINT32*>(key) != gFiles.generation) return E_INVALIDARG;
        *out = new (std::nothrow) FileEnumerator(factory, gFiles.paths);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
};

FileListLoader gLoader;
// Set only after registration succeeds, so a failed attempt is repeated by the next load, while a
// registered loader is not registered again.
bool gLoaderRegistered = false;
// Null whenever no complete set of title fonts is loaded.
ComPtr<IDWriteFontCollection> gCollection;

// Everything a title format depends on. The default, Label, can match no request, because
// TitleFormat turns labels away first.
struct FormatKey {
    TextFont font = TextFont::Label;
    float size = 0;
    bool bold = false;
};
// The last title format, made from the process-wide collection above and kept with it.
FormatKey gFormatKey;
// Holds the reference behind the pointer TitleFormat returns, which this file keeps alive only
// until a different format is asked for or the fonts are unloaded.
ComPtr<IDWriteTextFormat> gFormat;

// A folder bearing the font's name counts as missing.
bool FileExists(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// An absent family is not a failed call: FindFamilyName succeeds and clears `exists`, so both must
// be checked.
bool HasFamily(IDWriteFontCollection* c, const wchar_t* family) {
    UINT32 index = 0;
    WINBOOL exists = FALSE;
    return SUCCEEDED(c->FindFamilyName(family, &index, &exists)) && exists;
}

}  // namespace

// The cached format goes with the collection, or TitleFormat could go on serving the old fonts.
// The loader stays registered for the next load.
void UnloadTitleFonts() {
    gFormat.Reset();
    gFormatKey = {};
    gCollection.Reset();
}

// Unloads first, so after a failed load there are no title fonts, not the earlier ones. The result
// names the file at fault when one is missing or lacks its family.
TitleFontsResult LoadTitleFonts(const std::wstring& folder) {
    UnloadTitleFonts();
    TitleFontsResult r;
    // With an empty folder the bare file names are used, which Windows resolves against the
    // current directory.
    const std::wstring base = folder.empty() ? std::wstring() : folder + L"\\";
    for (const wchar_t* file : {kFredokaFile, kMplusFile}) {
        if (!FileExists(base + file)) {
            r.status = TitleFontsResult::Status::FileMissing;
            r.hr = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            r.file = file;
            return r;
        }
    }
    IDWriteFactory* f = WriteFactory();
    if (!f) {
        r.hr = E_FAIL;
        return r;
    }
    if (!gLoaderRegistered) {
        r.hr = f->RegisterFontCollectionLoader(&gLoader);
        if (FAILED(r.hr)) return r;
        gLoaderRegistered = true;
    }
    // Paths and generation must both be in place before the collection is created, because the
    // loader reads them when DirectWrite calls it back.
    gFiles.paths = {base + kFredokaFile, base + kMplusFile};
    ++gFiles.generation;
    ComPtr<IDWriteFontCollection> collection;
    r.hr = f->CreateCustomFontCollection(&gLoader, &gFiles.generation, sizeof(UINT32),
                                         &collection);
    if (FAILED(r.hr)) return r;
    for (const auto& [family, file] :
         {std::pair{kFredokaFamily, kFredokaFile}, std::pair{kMplusFamily, kMplusFile}}) {
        // A file may exist under the right name and still hold another font or none, so the
        // families themselves are looked up.
        if (!HasFamily(collection.Get(), family)) {
            r.status = TitleFontsResult::Status::FamilyMissing;
            r.hr = DWRITE_E_NOFONT;
            r.file = file;
            return r;
        }
    }
    // Published only now; on the earlier returns the local pointer releases the incomplete
    // collection.
    gCollection = collection;
    r.status = TitleFontsResult::Status::Loaded;
    r.hr = S_OK;
    return r;
}

std::wstring ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result shorter than the buffer is complete; a truncated one fills it. The buffer then
        // doubles, 260, 520 and so on up to 33280, the last size tried.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Borrowed pointer, with no reference added for the caller.
IDWriteFontCollection* TitleFontCollection() {
    return gCollection.Get();
}

// Keeps one format: repeating a request returns the same object, while alternating between sizes
// 24 and 32 rebuilds it each time. The negated comparisons also refuse NaN. For the Japanese title
// `bold` does not change the weight, though it is still part of the key.
IDWriteTextFormat* TitleFormat(TextFont font, float size, bool bold) {
    if (font == TextFont::Label || !gCollection || !(size > 0) || !(size < 4096)) return nullptr;
    if (gFormat && gFormatKey.font == font && gFormatKey.size == size && gFormatKey.bold == bold)
        return gFormat.Get();
    IDWriteFactory* f = WriteFactory();
    if (!f) return nullptr;
    const bool latin = font == TextFont::TitleLatin;
    // The Japanese file has one face, ExtraBold; Fredoka's default face is Light, and a
    // title asks for its SemiBold (or Bold), which DirectWrite takes from the variable
    // font's named instances or, where it lists only the default, by emboldening.
    const DWRITE_FONT_WEIGHT weight =
        latin ? (bold ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_SEMI_BOLD)
              : DWRITE_FONT_WEIGHT_EXTRA_BOLD;
    // Emptied before creation, so a failure leaves no old format to be found under a key.
    gFormat.Reset();
    gFormatKey = {};
    if (FAILED(f->CreateTextFormat(latin ? kFredokaFamily : kMplusFamily, gCollection.Get(),
                                   weight, DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                   size, latin ? L"en-us" : L"ja-jp", &gFormat)))
        return nullptr;
    (void)gFormat->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    // Recorded only once the format exists, so the key always describes what gFormat holds.
    gFormatKey = {font, size, bold};
    return gFormat.Get();
}

}  // namespace bw
