#include "save/data_folder_win.h"

#include <windows.h>
#include <shlobj.h>

#include "base/report.h"
#include "base/win_util.h"

namespace bw {

namespace {

// Reported once per run; the flag is set before reporting because a log sink may ask for
// the data folder itself.
bool gKnownFolderReported = false;
bool gCreateReported = false;

}  // namespace

std::u16string DataFolderIn(const wchar_t* roamingFolder) {
    std::u16string path;
    if (roamingFolder && roamingFolder[0] != L'\0') {
        path = FromW(roamingFolder);
        if (path.back() != u'\\' && path.back() != u'/') path += u'\\';
        path += u"Brinewick";
    } else {
        path = u".\\save";
    }
    if (!CreateDirectoryW(WStr(path), nullptr)) {
        const DWORD err = GetLastError();
        if (err != ERROR_ALREADY_EXISTS && !gCreateReported) {
            gCreateReported = true;
            Report(ReportLevel::Warn, ReportArea::App, u"CreateDirectoryW (data folder) failed",
                   ResultFromWin32(err));
        }
    }
    return path;
}

std::u16string DataFolderPath() {
    PWSTR roaming = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming);
    if (FAILED(hr) && !gKnownFolderReported) {
        gKnownFolderReported = true;
        Report(ReportLevel::Warn, ReportArea::App, u"SHGetKnownFolderPath (RoamingAppData) failed",
               static_cast<ResultCode>(hr));
    }
    std::u16string path = DataFolderIn(SUCCEEDED(hr) ? roaming : nullptr);
    CoTaskMemFree(roaming);  // the call allocates even when it fails
    return path;
}

}  // namespace bw
