/*
 * Runs the settings window against fake browser objects and compares the calls it makes with the
 * expected list. BuildFakes fills the method tables, OnControllerCreated hands the fake controller
 * to the window, and the fakes write to gLog or keep the event handlers the window registers.
 * Message and NavigateTo then call those handlers back as the browser would. All of this state is
 * global, so the tables must be built before a controller is handed over, and the log is cleared
 * before each stage that is checked.
 */
#include "settings_ui/settings_window_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "base/win_util.h"
#include "settings_ui/window_rules.h"
#include "shell/ui_text.h"

namespace bw::settings_ui {
namespace {

using namespace webview2;

// Fakes built as raw vtables at the slot numbers of the published layout: if a declared
// interface put a method at another slot, the program would reach the wrong entry here
// and the recorded calls would not match.
std::vector<std::string> gLog;

void Log(const std::string& s) { gLog.push_back(s); }
std::string U8(const wchar_t* s) { return Utf16ToUtf8(FromW(s)); }

// A COM interface pointer points at an object whose first word is the address of its method table,
// so vtbl must stay the first member for the casts in this file to work. The count starts at 1 for
// the test's own reference, and unused iids entries stay null.
struct FakeObject {
    void** vtbl;
    ULONG refs = 1;
    const IID* iids[3] = {};
};

// Answers for each listed interface with the same object, so an interface and its later versions
// share one table and one count. A successful query adds a reference that the caller must release;
// a failed one sets the out pointer to null, as COM requires.
HRESULT STDMETHODCALLTYPE FakeQI(FakeObject* self, REFIID riid, void** out) {
    for (const IID* iid : self->iids) {
        if (iid && IsEqualIID(*iid, riid)) {
            ++self->refs;
            *out = self;
            return S_OK;
        }
    }
    *out = nullptr;
    return E_NOINTERFACE;
}
ULONG STDMETHODCALLTYPE FakeAddRef(FakeObject* self) { return ++self->refs; }
// Only counts. The fakes are globals, so nothing is freed at zero and the test can read refs
// afterwards.
ULONG STDMETHODCALLTYPE FakeRelease(FakeObject* self) { return --self->refs; }
// Stands in every slot that has no fake of its own. The logged line makes an exact comparison of
// gLog fail, and the error code tells the caller that the call did not work.
HRESULT STDMETHODCALLTYPE Unexpected(FakeObject*) {
    Log("unexpected slot");
    return E_NOTIMPL;
}

// N must exceed the highest slot set later. Slots 0 to 2 are QueryInterface, AddRef and Release,
// the order in which every COM interface begins. The table is returned by value, so it has to be
// stored in a global before an object points at it.
template <size_t N>
std::array<void*, N> Table() {
    std::array<void*, N> t;
    t.fill(reinterpret_cast<void*>(&Unexpected));
    t[0] = reinterpret_cast<void*>(&FakeQI);
    t[1] = reinterpret_cast<void*>(&FakeAddRef);
    t[2] = reinterpret_cast<void*>(&FakeRelease);
    return t;
}

FakeObject gSettings, gWebView, gController, gArgs, gNav;
// The handlers the window registered, each held with a reference taken by the add fakes. The test
// releases them itself and sets them to null before a second registration.
ICoreWebView2WebMessageReceivedEventHandler* gOnMessage = nullptr;
ICoreWebView2NavigationStartingEventHandler* gOnNavigate = nullptr;
// What the event argument fakes hand out; set before a handler is invoked.
std::wstring gSource, gJson, gUri;
BOOL gCancel = FALSE;

// ICoreWebView2Settings
HRESULT STDMETHODCALLTYPE SetStatusBar(FakeObject*, BOOL v) { Log("statusBar " + std::to_string(v)); return S_OK; }
HRESULT STDMETHODCALLTYPE SetDevTools(FakeObject*, BOOL v) { Log("devTools " + std::to_string(v)); return S_OK; }
HRESULT STDMETHODCALLTYPE SetContextMenus(FakeObject*, BOOL v) { Log("contextMenus " + std::to_string(v)); return S_OK; }
HRESULT STDMETHODCALLTYPE SetZoom(FakeObject*, BOOL v) { Log("zoomControl " + std::to_string(v)); return S_OK; }
HRESULT STDMETHODCALLTYPE SetErrorPage(FakeObject*, BOOL v) { Log("errorPage " + std::to_string(v)); return S_OK; }
// ICoreWebView2 .. _3
HRESULT STDMETHODCALLTYPE GetSettings(FakeObject*, void** out) {
    // An interface returned through an out pointer carries a reference for the caller. Without
    // this the caller's Release would take away one that the test holds.
    ++gSettings.refs;
    *out = &gSettings;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE Navigate(FakeObject*, LPCWSTR uri) { Log("navigate " + U8(uri)); return S_OK; }
HRESULT STDMETHODCALLTYPE AddNavigationStarting(FakeObject*, ICoreWebView2NavigationStartingEventHandler* h,
                                                EventRegistrationToken* t) {
    // The caller may release its own reference once the handler is added, so the fake needs one to
    // keep the handler alive until the test invokes it.
    h->AddRef();
    gOnNavigate = h;
    // The token is just this method's slot number. No fake for removing a handler is installed, so
    // such a call would be logged as an unexpected slot.
    t->value = 7;
    Log("add navigationStarting");
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PostJson(FakeObject*, LPCWSTR json) { Log("post " + U8(json)); return S_OK; }
HRESULT STDMETHODCALLTYPE AddWebMessage(FakeObject*, ICoreWebView2WebMessageReceivedEventHandler* h,
                                        EventRegistrationToken* t) {
    h->AddRef();
    gOnMessage = h;
    t->value = 34;
    Log("add webMessageReceived");
    return S_OK;
}
HRESULT STDMETHODCALLTYPE MapHost(FakeObject*, LPCWSTR host, LPCWSTR folder, int kind) {
    Log("map " + U8(host) + " " + U8(folder) + " " + std::to_string(kind));
    return S_OK;
}
// ICoreWebView2Controller, Controller2
HRESULT STDMETHODCALLTYPE PutBounds(FakeObject*, RECT r) {
    Log("bounds " + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
        std::to_string(r.bottom));
    return S_OK;
}
HRESULT STDMETHODCALLTYPE CloseController(FakeObject*) { Log("close"); return S_OK; }
HRESULT STDMETHODCALLTYPE GetCoreWebView2(FakeObject*, void** out) {
    ++gWebView.refs;
    *out = &gWebView;
    return S_OK;
}
HRESULT STDMETHODCALLTYPE PutBackground(FakeObject*, COREWEBVIEW2_COLOR c) {
    char buf[64];
    // Alpha comes first, so opaque F3F6F9 is logged as FFF3F6F9.
    std::snprintf(buf, sizeof buf, "background %02X%02X%02X%02X", c.A, c.R, c.G, c.B);
    Log(buf);
    return S_OK;
}
// Event args
LPWSTR CoCopy(const std::wstring& s) {
    // The receiver of such a string frees it with CoTaskMemFree, so it must come from the COM
    // allocator. Each call makes a new copy, with one character more for the terminator.
    auto* p = static_cast<LPWSTR>(CoTaskMemAlloc((s.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(p, s.c_str(), s.size() + 1);
    return p;
}
HRESULT STDMETHODCALLTYPE GetSource(FakeObject*, LPWSTR* out) { *out = CoCopy(gSource); return S_OK; }
HRESULT STDMETHODCALLTYPE GetJson(FakeObject*, LPWSTR* out) { *out = CoCopy(gJson); return S_OK; }
HRESULT STDMETHODCALLTYPE GetUri(FakeObject*, LPWSTR* out) { *out = CoCopy(gUri); return S_OK; }
HRESULT STDMETHODCALLTYPE PutCancel(FakeObject*, BOOL v) { gCancel = v; return S_OK; }

std::array<void*, 21> gSettingsTable;
std::array<void*, 73> gWebViewTable;
std::array<void*, 28> gControllerTable;
std::array<void*, 6> gArgsTable;
std::array<void*, 10> gNavTable;

// Puts each fake at its slot, counted from 0 with the three IUnknown methods first, so slot 3 is
// the first method of the interface itself. Assigning the objects anew also sets their reference
// counts back to 1.
void BuildFakes() {
    gSettingsTable = Table<21>();
    gSettingsTable[10] = reinterpret_cast<void*>(&SetStatusBar);
    gSettingsTable[12] = reinterpret_cast<void*>(&SetDevTools);
    gSettingsTable[14] = reinterpret_cast<void*>(&SetContextMenus);
    gSettingsTable[18] = reinterpret_cast<void*>(&SetZoom);
    gSettingsTable[20] = reinterpret_cast<void*>(&SetErrorPage);
    gSettings = {gSettingsTable.data(), 1, {&IID_ICoreWebView2Settings}};

    gWebViewTable = Table<73>();
    gWebViewTable[3] = reinterpret_cast<void*>(&GetSettings);
    gWebViewTable[5] = reinterpret_cast<void*>(&Navigate);
    gWebViewTable[7] = reinterpret_cast<void*>(&AddNavigationStarting);
    gWebViewTable[32] = reinterpret_cast<void*>(&PostJson);
    gWebViewTable[34] = reinterpret_cast<void*>(&AddWebMessage);
    gWebViewTable[71] = reinterpret_cast<void*>(&MapHost);
    // A derived interface continues the numbering of its base, so one table serves all three
    // versions and slot 71 is reached through the third.
    gWebView = {gWebViewTable.data(), 1, {&IID_ICoreWebView2, &IID_ICoreWebView2_2, &IID_ICoreWebView2_3}};

    gControllerTable = Table<28>();
    gControllerTable[6] = reinterpret_cast<void*>(&PutBounds);
    gControllerTable[24] = reinterpret_cast<void*>(&CloseController);
    gControllerTable[25] = reinterpret_cast<void*>(&GetCoreWebView2);
    gControllerTable[27] = reinterpret_cast<void*>(&PutBackground);
    // Slot 27 belongs to the second controller interface, which extends the first; the window
    // needs both identifiers answered.
    gController = {gControllerTable.data(), 1, {&IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2}};

    gArgsTable = Table<6>();
    gArgsTable[3] = reinterpret_cast<void*>(&GetSource);
    gArgsTable[4] = reinterpret_cast<void*>(&GetJson);
    gArgs = {gArgsTable.data(), 1, {&IID_ICoreWebView2WebMessageReceivedEventArgs}};

    gNavTable = Table<10>();
    gNavTable[3] = reinterpret_cast<void*>(&GetUri);
    gNavTable[8] = reinterpret_cast<void*>(&PutCancel);
    gNav = {gNavTable.data(), 1, {&IID_ICoreWebView2NavigationStartingEventArgs}};
}

int gStates = 0;
std::vector<std::string> gSets;

// Delivers one page message. The handler reads source and text back through gArgs, and Invoke is a
// direct call, so the effects can be checked as soon as this returns. A handler must have been
// registered first.
void Message(const wchar_t* source, const wchar_t* json) {
    gSource = source;
    gJson = json;
    gOnMessage->Invoke(reinterpret_cast<ICoreWebView2*>(&gWebView),
                       reinterpret_cast<ICoreWebView2WebMessageReceivedEventArgs*>(&gArgs));
}
// Returns true when the handler cancelled the navigation. The flag is reset first, so a handler
// that leaves it alone counts as letting the page load.
bool NavigateTo(const wchar_t* uri) {
    gUri = uri;
    gCancel = FALSE;
    gOnNavigate->Invoke(reinterpret_cast<ICoreWebView2*>(&gWebView),
                        reinterpret_cast<ICoreWebView2NavigationStartingEventArgs*>(&gNav));
    return gCancel != FALSE;
}
size_t Posts() {
    size_t n = 0;
    // Searching backwards from position 0 can match only at the start, so this counts lines that
    // begin with "post ".
    for (const auto& l : gLog) n += l.rfind("post ", 0) == 0 ? 1 : 0;
    return n;
}
// A file that can't be opened reads as empty. Binary mode keeps line ends as written, so the text
// can be compared exactly.
std::string ReadFile(const std::wstring& path) {
    std::string out;
    if (FILE* f = _wfopen(path.c_str(), L"rb")) {
        char buf[512];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
    }
    return out;
}

TEST(SettingsWindow, WebViewSetUpMessagesNavigationAndClose) {
    BuildFakes();
    gLog.clear();
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring shellLog = std::wstring(tmp) + L"bw_shell_log.txt";
    // Lines left by an earlier run would otherwise be read as links opened by this one.
    DeleteFileW(shellLog.c_str());
    SetEnvironmentVariableW(L"BRINEWICK_TEST_SHELL_LOG", shellLog.c_str());
    // The title is compared with its English text below, so the language must be fixed before the
    // window is created.
    SetCurrentLang(Lang::English);

    // Numbers each state it builds, so a posted state shows how many were built up to then. A
    // state built but not posted would leave a gap in the numbers.
    struct CountingHost final : WindowHost {
        std::u16string BuildPageState() override {
            ++gStates;
            return std::u16string(u"{\"coins\":") + Ascii16(std::to_string(gStates)) + u"}";
        }
        void ApplyPageSetting(std::u16string_view k, std::u16string_view v) override {
            gSets.push_back(Utf16ToUtf8(k) + "=" + Utf16ToUtf8(v));
        }
        void DoPageAction(std::u16string_view, std::u16string_view, std::u16string_view) override {}
    } host;
    SettingsWindow window(GetModuleHandleW(nullptr), host);
    ASSERT_TRUE(window.CreateSettingsWindow());
    HWND w = window.Window();
    ASSERT_NE(w, nullptr);
    wchar_t cls[64] = {}, title[128] = {};
    GetClassNameW(w, cls, 64);
    GetWindowTextW(w, title, 128);
    EXPECT_STREQ(cls, L"BrinewickSettings");
    EXPECT_EQ(U8(title), "Brinewick Demo Settings");
    EXPECT_EQ(GetWindowLongW(w, GWL_STYLE) & WS_OVERLAPPEDWINDOW, static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(GetParent(w), nullptr);

    MINMAXINFO mmi{};
    // The window writes its minimum size into the structure while the message is handled, so the
    // answer is there when SendMessageW returns. The expected values are those for 96 DPI.
    SendMessageW(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, SettingsMinTrackSize(96).w);
    EXPECT_EQ(mmi.ptMinTrackSize.y, SettingsMinTrackSize(96).h);

    // Called directly with the fake, in place of the browser's own callback, so no installed
    // runtime is needed. Everything up to the first navigation happens inside this call.
    window.OnControllerCreated(S_OK, reinterpret_cast<ICoreWebView2Controller*>(&gController));
    RECT rc{};
    GetClientRect(w, &rc);
    wchar_t exe[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe, n);
    folder = folder.substr(0, folder.find_last_of(L"\\/")) + L"\\ui";
    // The order counts as well as the content: settings, folder mapping and both handlers must be
    // in place before the navigation starts, or the first page could load without them.
    const std::vector<std::string> want = {
        "background FFF3F6F9",  // light: no AppsUseLightTheme value in a fresh prefix
        "devTools 0", "statusBar 0", "contextMenus 0", "zoomControl 0", "errorPage 0",
        "map settings.brinewick.invalid " + U8(folder.c_str()) + " 2",
        "add webMessageReceived", "add navigationStarting",
        "bounds 0,0," + std::to_string(rc.right) + "," + std::to_string(rc.bottom),
        "navigate https://settings.brinewick.invalid/settings.html",
    };
    EXPECT_EQ(gLog, want);
    ASSERT_NE(gOnMessage, nullptr);
    ASSERT_NE(gOnNavigate, nullptr);

    // No state before "ready", whatever else happens.
    gLog.clear();
    window.Refresh();
    // A setting is applied even before the page is ready; only the posting of state has to wait.
    Message(L"https://settings.brinewick.invalid/settings.html", L"{\"type\":\"set\",\"key\":\"strip\",\"value\":\"false\"}");
    EXPECT_EQ(Posts(), 0u);
    EXPECT_EQ(gSets, std::vector<std::string>{"strip=false"});
    // Another origin, or ours as a user-info part, is not listened to.
    Message(L"https://evil.example/", L"{\"type\":\"ready\"}");
    Message(L"https://settings.brinewick.invalid@evil.example/", L"{\"type\":\"ready\"}");
    Message(L"https://settings.brinewick.invalid", L"{\"type\":\"ready\"}");
    // Had any of the three messages above been taken as "ready", this refresh would post a state.
    window.Refresh();
    EXPECT_EQ(Posts(), 0u);
    // Ready: the state at once, and after every message.
    Message(L"https://settings.brinewick.invalid/settings.html", L"{\"type\":\"ready\"}");
    ASSERT_EQ(Posts(), 1u);
    // The number 1 shows that the earlier refreshes did not build a state either.
    EXPECT_EQ(gLog.back(), "post {\"coins\":1}");
    Message(L"https://settings.brinewick.invalid/settings.html", L"{\"type\":\"set\",\"key\":\"sound\",\"value\":\"true\"}");
    EXPECT_EQ(Posts(), 2u);
    EXPECT_EQ(gSets.back(), "sound=true");
    // Neither text that is not an object nor a message from another origin reaches the host or
    // causes a post, so both counts stay at 2.
    Message(L"https://settings.brinewick.invalid/settings.html", L"[\"not an object\"]");
    Message(L"https://evil.example/", L"{\"type\":\"set\",\"key\":\"sound\",\"value\":\"false\"}");
    EXPECT_EQ(Posts(), 2u);
    EXPECT_EQ(gSets.size(), 2u);
    window.Refresh();
    EXPECT_EQ(Posts(), 3u);
    // Three states so far: one for "ready", one for the sound setting and one for this refresh.
    EXPECT_EQ(gLog.back(), "post {\"coins\":3}");

    // Navigation: our pages proceed; https elsewhere goes to the browser; the rest is blocked.
    EXPECT_FALSE(NavigateTo(L"https://settings.brinewick.invalid/settings.html"));
    // True here too: a link handed to the browser is cancelled in the settings window itself.
    EXPECT_TRUE(NavigateTo(L"https://example.com/faq#a"));
    EXPECT_TRUE(NavigateTo(L"file:///C:/windows/win.ini"));
    EXPECT_TRUE(NavigateTo(L"http://example.com/"));
    EXPECT_TRUE(NavigateTo(L"javascript:alert(1)"));
    // Of the four cancelled addresses only the https one was handed on, once and with its fragment
    // intact.
    EXPECT_EQ(ReadFile(shellLog), "https://example.com/faq#a\n");

    // Opening again brings the same window forward.
    window.Open();
    EXPECT_EQ(window.Window(), w);
    EXPECT_TRUE(window.IsOpen());

    gLog.clear();
    // The count is compared with its value just before closing, since the window may hold more
    // than one reference. Closing must call Close once and give back one reference.
    const ULONG controllerRefs = gController.refs;
    DestroyWindow(w);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(gLog, std::vector<std::string>{"close"});
    EXPECT_EQ(gController.refs, controllerRefs - 1);
    window.Refresh();
    EXPECT_EQ(Posts(), 0u);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), std::string("unexpected slot")), 0);
    // Gives back the references taken by the add fakes. The null pointers let the later check
    // prove that the second window registered a handler of its own.
    gOnMessage->Release();
    gOnNavigate->Release();
    gOnMessage = nullptr;
    gOnNavigate = nullptr;

    // Opened again: a new window and web view; no state until the new page says "ready".
    gLog.clear();
    ASSERT_TRUE(window.CreateSettingsWindow());
    EXPECT_NE(window.Window(), nullptr);
    window.OnControllerCreated(S_OK, reinterpret_cast<ICoreWebView2Controller*>(&gController));
    EXPECT_EQ(gLog.back(), "navigate https://settings.brinewick.invalid/settings.html");
    ASSERT_NE(gOnMessage, nullptr);
    // The first page's "ready" must not carry over to the new window, so nothing may be posted
    // yet.
    window.Refresh();
    EXPECT_EQ(Posts(), 0u);
    Message(L"https://settings.brinewick.invalid/settings.html", L"{\"type\":\"ready\"}");
    EXPECT_EQ(Posts(), 1u);
    // A late controller for a window already closed is not used.
    DestroyWindow(window.Window());
    gLog.clear();
    window.OnControllerCreated(S_OK, reinterpret_cast<ICoreWebView2Controller*>(&gController));
    // Mapping the folder, navigating or closing would each have left a line in the log.
    EXPECT_TRUE(gLog.empty());
    gOnMessage->Release();
    gOnNavigate->Release();
    // A null value removes the variable, so tests that run later in this process do not inherit
    // it.
    SetEnvironmentVariableW(L"BRINEWICK_TEST_SHELL_LOG", nullptr);
    DeleteFileW(shellLog.c_str());
}

// The result depends on the machine: it holds only where no usable runtime is registered.
TEST(SettingsWindow, NoRuntimeFoundInAFreshPrefix) {
    // Wine has no WebView2 Runtime registered: the version query finds none.
    EXPECT_FALSE(RuntimeAvailable());
}

}  // namespace
}  // namespace bw::settings_ui
