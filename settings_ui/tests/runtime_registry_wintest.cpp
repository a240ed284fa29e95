// The browser runtime is found through the user's registry: values of the wrong type, too
// long for the buffer, without a version folder, naming a version too old or a folder
// without the client library are passed over; only a registered folder that holds the
// library counts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include "base/win_util.h"
#include "settings_ui/settings_window_win.h"

namespace bw::settings_ui {
namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

class RuntimeRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &key_, nullptr));
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        root_ = std::wstring(tmp) + L"bw_runtime_reg";
        CreateDirectoryW(root_.c_str(), nullptr);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
    }
    void Put(DWORD type, const std::wstring& text) {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_, L"EBWebView", 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
    }
    // A runtime folder with the client library in it.
    std::wstring Runtime(const wchar_t* version) {
        std::wstring folder = root_ + L"\\" + version;
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW((folder + L"\\EBWebView").c_str(), nullptr);
        CreateDirectoryW((folder + L"\\EBWebView\\x64").c_str(), nullptr);
        HANDLE f = CreateFileW((folder + L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll").c_str(), GENERIC_WRITE, 0,
                               nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(f);
        return folder;
    }

    HKEY key_ = nullptr;
    std::wstring root_;
};

TEST_F(RuntimeRegistry, HostileValuesFindNoRuntime) {
    const std::wstring good = Runtime(L"120.0.2210.91");
    const struct {
        const char* what;
        DWORD type;
        std::wstring text;
    } cases[] = {
        {"expandable string", REG_EXPAND_SZ, good},
        {"several strings", REG_MULTI_SZ, good},
        {"longer than the buffer", REG_SZ, good + L"\\" + std::wstring(5000, L'x')},
        {"no version folder", REG_SZ, root_},
        {"a version too old", REG_SZ, Runtime(L"85.0.564.44")},
        {"a version past any int", REG_SZ, Runtime(L"99999999999.0.0.0")},
        {"parent steps to a folder without it", REG_SZ, good + L"\\..\\..\\120.0.2210.91"},
        {"no library", REG_SZ, root_ + L"\\121.0.0.1"},
        {"empty", REG_SZ, L""},
        {"relative", REG_SZ, L"120.0.2210.91"},
    };
    for (const auto& c : cases) {
        Put(c.type, c.text);
        EXPECT_FALSE(RuntimeAvailable()) << c.what;
    }
    // The same registry, given the folder itself, finds it: the refusals were the values.
    Put(REG_SZ, good);
    EXPECT_TRUE(RuntimeAvailable());
}

}  // namespace
}  // namespace bw::settings_ui
