/*
 * Opens the settings window and runs its page in a WebView2 control. Open checks for the page file
 * and then for a runtime, creates the Win32 window, and starts a chain of callbacks: the
 * environment, then the controller, which yields the web view that loads the start page. Page
 * messages come in through OnMessage, go to the WindowHost, and are answered by RefreshPage with
 * the new state. The steps share one State; WM_DESTROY clears its window field, and the creation
 * callbacks test that field first, since they can arrive after the window has closed.
 */
#include "settings_ui/settings_window_win.h"

#include <dwmapi.h>
#include <objbase.h>
#include <shellapi.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

#include "base/report.h"
#include "base/text.h"
#include "base/win_util.h"
#include "save/data_folder_win.h"
#include "settings_ui/runtime_rules.h"
#include "settings_ui/window_rules.h"
#include "shell/ui_text.h"

namespace bw::settings_ui {

using namespace webview2;

namespace {

// Released when it goes out of scope or is replaced.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    // Takes over the caller's reference without adding one. A pointer that is only borrowed needs
    // an AddRef first, as in ControllerCreated.
    void Reset(T* p = nullptr) {
        if (p_) p_->Release();
        p_ = p;
    }
    T* Get() const { return p_; }
    // For out parameters: the old reference is released first, because the callee overwrites the
    // pointer, and the new one is then owned here.
    T** Put() {
        Reset();
        return &p_;
    }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Frees a string WebView2 returned.
struct CoString {
    LPWSTR p = nullptr;
    // CoTaskMemFree accepts null, so a getter that failed and left p untouched needs no special
    // case.
    ~CoString() { CoTaskMemFree(p); }
    std::u16string Text() const { return FromW(p); }
};

}  // namespace

struct SettingsWindow::State {
    State(HINSTANCE inst, WindowHost& windowHost) : instance(inst), host(windowHost) {}
    HINSTANCE instance = nullptr;
    // Held by reference, so the host has to outlive the window object.
    WindowHost& host;
    HWND window = nullptr;
    ComRef<ICoreWebView2Controller> controller;
    ComRef<ICoreWebView2> webview;
    // Set by the page's "ready" message and cleared in WM_DESTROY; until it is set, RefreshPage
    // posts nothing.
    bool pageReady = false;
    // The theme as read when the window was created; the title bar and the web view's background
    // both use this one reading.
    bool dark = false;
    bool classRegistered = false;
    // Loaded by the first CreateEnvironment that succeeds in it and reused when the window is
    // opened again.
    HMODULE clientDll = nullptr;
    // One runtime question at a time; shared with the question's thread, which may end
    // after the window.
    std::shared_ptr<std::atomic<bool>> askingForRuntime =
        std::make_shared<std::atomic<bool>>(false);
    bool pageMissingReported = false;
};

namespace {

using State = SettingsWindow::State;

constexpr UINT kDwmUseImmersiveDarkMode = 20;

// The handlers WebView2 calls back: one Invoke each, reference counted on the heap.
template <class Iface, class... Args>
class Handler final : public Iface {
public:
    using Fn = HRESULT (*)(State&, Args...);
    Handler(const IID& iid, Fn fn, State& owner) : iid_(iid), fn_(fn), owner_(owner) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // Answers to IUnknown and to the single interface this instance was made for, which is
        // passed in because the template cannot name its IID.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid_)) {
            *out = static_cast<Iface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG r = --refs_;
        if (r == 0) delete this;
        return r;
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return fn_(owner_, args...); }

private:
    // A reference, not a copy: pass an IID constant that lives as long as the program, not a
    // local.
    const IID& iid_;
    Fn fn_;
    State& owner_;  // the window's state outlives its web view and so its handlers
    // Starts with the creator's own reference. Each creator calls Release after handing the
    // handler over, and from then on WebView2's references alone decide when it is deleted.
    ULONG refs_ = 1;
};

using EnvironmentHandler =
    Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
using ControllerHandler =
    Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
using MessageHandler =
    Handler<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*>;
using NavigationHandler =
    Handler<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*>;

// The folder has no trailing separator, so callers append names that begin with a backslash.
std::u16string ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::u16string p = FromW(path, n);
    const size_t cut = p.find_last_of(u"\\/");
    return cut == std::u16string::npos ? std::u16string() : p.substr(0, cut);
}

// Fixed at compile time, since the client library is loaded into this process and must match its
// architecture, not the machine's.
const wchar_t* ProcessArch() {
#if defined(_M_ARM64) || defined(__aarch64__)
    return L"arm64";
#elif defined(_M_X64) || defined(__x86_64__)
    return L"x64";
#else
    return L"x86";
#endif
}

struct Runtime {
    std::u16string clientDll;
    std::u16string version;
};

// The runtime the update client registered, channel by channel, machine-wide first.
std::optional<Runtime> FindRuntime() {
    for (const RuntimeChannel& ch : kRuntimeChannels) {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            const std::u16string key = u"Software\\Microsoft\\EdgeUpdate\\ClientState\\" + std::u16string(ch.guid);
            HKEY h = nullptr;
            // The 32-bit registry view is named explicitly, so that 32-bit and 64-bit builds read
            // the same key.
            if (RegOpenKeyExW(root, WStr(key), 0, KEY_READ | KEY_WOW64_32KEY, &h) != ERROR_SUCCESS) continue;
            wchar_t buf[MAX_PATH + 1] = {};
            // One character is held back from the size. The buffer is zeroed, so the text stays
            // terminated even if the registry value was stored without a terminator.
            DWORD type = 0, size = sizeof(buf) - sizeof(wchar_t);
            const LSTATUS st = RegQueryValueExW(h, L"EBWebView", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
            RegCloseKey(h);
            if (st != ERROR_SUCCESS || type != REG_SZ) continue;
            const std::u16string folder = FromW(buf);
            const auto version = RuntimeFolderVersion(folder);
            // An unreadable or too old version does not end the search; the next root or channel
            // may still hold a usable runtime.
            if (!version || !RuntimeVersionUsable(*version)) continue;
            const std::u16string dll = RuntimeClientDll(folder, FromW(ProcessArch()));
            // The registry entry can remain after the folder is gone, so the library itself has to
            // exist.
            if (GetFileAttributesW(WStr(dll)) == INVALID_FILE_ATTRIBUTES) continue;
            return Runtime{dll, RuntimeVersionText(*version, ch.suffix)};
        }
    }
    return std::nullopt;
}

// The environment through the runtime's client library, as the loader starts it: the
// installed runtime (kind 0), the data folder, no options.
HRESULT CreateEnvironment(State& m, const Runtime& rt, const std::u16string& dataFolder,
                          ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    using CreateFn = HRESULT(STDMETHODCALLTYPE*)(
        BOOL, int, PCWSTR, IUnknown*, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
    // With the altered search path, the library's own dependencies are looked up in its folder
    // instead of the program's.
    if (!m.clientDll) m.clientDll = LoadLibraryExW(WStr(rt.clientDll), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m.clientDll) return ResultFromWin32(GetLastError());
    auto create = reinterpret_cast<CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(m.clientDll, "CreateWebViewEnvironmentWithOptionsInternal")));
    if (!create) return ResultFromWin32(GetLastError());
    // Success here means only that creation has started; the environment or its error reaches the
    // handler later.
    return create(TRUE, 0, WStr(dataFolder), nullptr, handler);
}

void Fail(State& m, const char16_t* detail, HRESULT hr, UiTextId text) {
    Report(ReportLevel::Error, ReportArea::WebView2, detail, hr);
    HWND w = m.window;
    const std::u16string body(UiText(text));
    MessageBoxW(w, WStr(body), kMessageBoxCaption, MB_OK | MB_ICONWARNING);
    // The message box pumps messages, so the window may have been destroyed meanwhile. The field
    // is read again because WM_DESTROY nulls it, while the copy in w would be stale.
    if (m.window) DestroyWindow(m.window);
}

void SizeWebView(State& m) {
    // WM_SIZE arrives before the controller exists, for example when the window is first shown;
    // ControllerCreated therefore calls this once more.
    if (!m.controller || !m.window) return;
    RECT rc{};
    GetClientRect(m.window, &rc);
    m.controller->put_Bounds(rc);
}

UINT WindowDpi(HWND w) {
    using Fn = UINT(WINAPI*)(HWND);
    // Per process: the system's entry point, looked up once.
    static const auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    const UINT dpi = fn ? fn(w) : 0;
    // 96 is the DPI of 100% scaling, used when the entry point is absent or the call gives 0.
    return dpi ? dpi : 96;
}

// Asked of the monitor rather than a window because CreateWindowFor needs the scale before its
// window exists.
int MonitorDpi(HMONITOR mon) {
    using Fn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // Per process: the library and its entry point, loaded once and kept.
    static HMODULE shcore = LoadLibraryW(L"shcore.dll");
    static const auto fn = shcore ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                                  : nullptr;
    UINT x = 0, y = 0;
    if (!fn || FAILED(fn(mon, 0 /* effective */, &x, &y)) || x == 0) return 96;
    return static_cast<int>(x);
}

bool ReadDarkTheme() {
    DWORD value = 1, size = sizeof(value);
    const LSTATUS st = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                    L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    // A missing value or one of another type counts as the light theme.
    if (st != ERROR_SUCCESS) value = 1;
    return value == 0;
}

void RefreshPage(State& m);

HRESULT OnMessage(State& m, ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
    if (!args) return S_OK;
    CoString source;
    // The sender is checked before the message is read: only the settings page's own origin may
    // change settings or run actions.
    if (FAILED(args->get_Source(&source.p)) || !FromPageOrigin(source.Text())) return S_OK;
    CoString json;
    if (FAILED(args->get_WebMessageAsJson(&json.p))) return S_OK;
    PageHooks page;
    // The hooks are plain function pointers, so the lambdas capture nothing and get the host back
    // through ctx.
    page.applySetting = [](void* host, std::u16string_view key, std::u16string_view value) {
        static_cast<WindowHost*>(host)->ApplyPageSetting(key, value);
    };
    page.doAction = [](void* host, std::u16string_view name, std::u16string_view id,
                       std::u16string_view value) {
        static_cast<WindowHost*>(host)->DoPageAction(name, id, value);
    };
    page.ctx = &m.host;
    // A well-formed message is answered with the whole state even if its type is unknown. "ready"
    // sets pageReady inside the call, so the first answer already goes out; a "set" that comes
    // before it is applied but not answered.
    if (HandlePageMessage(json.Text(), page, m.pageReady)) RefreshPage(m);
    return S_OK;
}

HRESULT OnNavigationStarting(State&, ICoreWebView2*,
                             ICoreWebView2NavigationStartingEventArgs* args) {
    if (!args) return S_OK;
    CoString uri;
    if (FAILED(args->get_Uri(&uri.p))) {
        // A target that cannot be read cannot be judged, so the navigation is stopped.
        args->put_Cancel(TRUE);
        return S_OK;
    }
    const std::u16string target = uri.Text();
    const Navigation d = DecideNavigation(target);
    if (d == Navigation::Allow) return S_OK;
    // Anything but Allow stays out of this window; a link meant for the browser is cancelled here
    // and then handed to the shell.
    args->put_Cancel(TRUE);
    if (d == Navigation::OpenInBrowser) ShellOpen(target);
    return S_OK;
}

void ControllerCreated(State& m, HRESULT result, ICoreWebView2Controller* controller);

HRESULT OnControllerDone(State& m, HRESULT hr, ICoreWebView2Controller* controller) {
    ControllerCreated(m, hr, controller);
    return S_OK;
}

HRESULT OnEnvironmentCreated(State& m, HRESULT hr, ICoreWebView2Environment* env) {
    // The window was closed while the environment was being created, so there is nothing left to
    // attach to and no error to show.
    if (!m.window) return S_OK;
    ComRef<ICoreWebView2Environment> environment;
    if (SUCCEEDED(hr) && env) {
        // The pointer is lent for the duration of the callback; QueryInterface gives the local
        // holder a reference of its own.
        hr = env->QueryInterface(IID_ICoreWebView2Environment, reinterpret_cast<void**>(environment.Put()));
    }
    // A success code with a null environment is also treated as failure, reported as E_POINTER.
    if (FAILED(hr) || !environment) {
        Fail(m, u"CreateCoreWebView2Environment failed", FAILED(hr) ? hr : E_POINTER,
             UiTextId::SettingsWebViewFailed);
        return S_OK;
    }
    auto* handler = new ControllerHandler(
        IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, OnControllerDone, m);
    const HRESULT started = environment->CreateCoreWebView2Controller(m.window, handler);
    handler->Release();
    // If creation did not start, no callback will follow, so the error is passed on directly and
    // takes the same path as a late one.
    if (FAILED(started)) ControllerCreated(m, started, nullptr);
    return S_OK;
}

// The window's state is its user data, from CreateWindowExW's parameter.
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    State* state = WindowOwner<State>(hwnd, msg, lp);
    // Some messages, WM_GETMINMAXINFO among them, can arrive before the state is attached during
    // creation; they get the default handling.
    if (!state) return DefWindowProcW(hwnd, msg, wp, lp);
    State& m = *state;
    switch (msg) {
        case WM_SIZE:
            SizeWebView(m);
            return 0;
        case WM_GETMINMAXINFO: {
            // The limit is computed for the window's current DPI, so it follows the window to a
            // monitor with another scale.
            const Size min = SettingsMinTrackSize(static_cast<int>(WindowDpi(hwnd)));
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            info->ptMinTrackSize.x = min.w;
            info->ptMinTrackSize.y = min.h;
            return 0;
        }
        case WM_DPICHANGED: {
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            // Windows suggests a rectangle for the new DPI in lp. Taking it over changes the size,
            // and the resulting WM_SIZE resizes the web view.
            SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DESTROY:
            // Close comes before the references are dropped, since it is what shuts the web view
            // down; releasing the pointers alone does not promise that.
            if (m.controller) m.controller->Close();
            m.webview.Reset();
            m.controller.Reset();
            // A reopened window loads a new page, which has to report "ready" again before it is
            // sent any state.
            m.pageReady = false;
            // From here on Open creates a new window, and a creation callback still under way
            // returns without effect.
            m.window = nullptr;
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

bool RegisterClassOnce(State& m) {
    if (m.classRegistered) return true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WndProc;
    wc.hInstance = m.instance;
    wc.hIcon = static_cast<HICON>(LoadImageW(m.instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    wc.hIconSm = static_cast<HICON>(LoadImageW(m.instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_DEFAULTCOLOR));
    // Without an icon in the program's resources the system's application icon is used.
    if (!wc.hIcon) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    if (!wc.hIconSm) wc.hIconSm = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    // The window class belongs to the process while the flag belongs to one State, so a second
    // SettingsWindow finds the class already there; that counts as success.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        Report(ReportLevel::Warn, ReportArea::WebView2, u"RegisterClassExW failed", ResultFromWin32(GetLastError()));
        return false;
    }
    m.classRegistered = true;
    return true;
}

// The question is asked on a thread of its own: a message box's modal loop on the UI thread
// would hold the frame loop, and the aquarium would stand still while the box is open.
// One question at a time; a request while it is open is answered by the open box.
struct RuntimeQuestion {
    std::u16string text;
    // A shared owner, so the thread can clear the flag even after the window object is gone.
    std::shared_ptr<std::atomic<bool>> asking;
};

DWORD WINAPI AskForRuntimeThread(void* param) {
    // The thread owns the question from here and frees it on return.
    std::unique_ptr<RuntimeQuestion> question(static_cast<RuntimeQuestion*>(param));
    const int answer = MessageBoxW(nullptr, WStr(question->text), kMessageBoxCaption,
                                   MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND);
    if (answer == IDYES) {
        // The shell's open verb wants COM on the calling thread.
        const HRESULT co =
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        // An installer shipped beside the program is preferred; the download page is opened only
        // when that file is absent.
        const std::u16string installer =
            ExecutableFolder() + u"\\redist\\MicrosoftEdgeWebview2Setup.exe";
        if (GetFileAttributesW(WStr(installer)) != INVALID_FILE_ATTRIBUTES) {
            ShellOpen(installer);
        } else {
            ShellOpen(kRuntimeDownloadPage);
        }
        // Only a successful CoInitializeEx is balanced; S_FALSE, COM being already initialized,
        // counts as success too.
        if (SUCCEEDED(co)) CoUninitialize();
    }
    *question->asking = false;
    return 0;
}

void AskForRuntime(State& m) {
    // Exchange tests and sets in one step, so two requests cannot both find the flag clear.
    if (m.askingForRuntime->exchange(true)) return;
    Report(ReportLevel::Warn, ReportArea::WebView2, u"Runtime not installed", kNoResultCode);
    // The text in the UI language of the moment the question is asked.
    auto* question =
        new RuntimeQuestion{std::u16string(UiText(UiTextId::RuntimeMissing)), m.askingForRuntime};
    HANDLE thread = CreateThread(nullptr, 0, AskForRuntimeThread, question, 0, nullptr);
    if (!thread) {
        Report(ReportLevel::Error, ReportArea::WebView2, u"CreateThread (runtime question) failed",
               ResultFromWin32(GetLastError()));
        // The thread never started, so the question still belongs to this function. The flag has
        // to be cleared as well, or no later request would ask again.
        delete question;
        *m.askingForRuntime = false;
        return;
    }
    // Closing the handle does not end the thread; nobody waits for it.
    CloseHandle(thread);
}

// A program whose ui folder is gone (a damaged or half-deleted install) would open a window
// that stays blank, the built-in error page being off: the user is told instead, once per
// request, and the log gets the path once per run.
bool PageMissing(State& m) {
    const std::u16string page = ExecutableFolder() + u"\\ui\\settings.html";
    const DWORD attributes = GetFileAttributesW(WStr(page));
    // A folder with the name settings.html does not count as the page.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    // GetLastError has a meaning only if the attribute query failed; for a folder of that name the
    // code is chosen here.
    const DWORD err = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY;
    // The message names no user path: webview2 errors also go out as telemetry.
    ReportOnce(m.pageMissingReported, ReportLevel::Error, ReportArea::WebView2,
               u"ui\\settings.html missing", ResultFromWin32(err));
    const std::u16string text(UiText(UiTextId::SettingsFailed));
    MessageBoxW(nullptr, WStr(text), kMessageBoxCaption, MB_OK | MB_ICONWARNING);
    return true;
}

void RefreshPage(State& m) {
    // This makes it harmless to call at any time: with no web view, or before "ready", neither the
    // title nor the page is touched.
    if (!m.webview || !m.pageReady) return;
    // The title is set along with the state, so a changed UI language shows in the title bar too.
    const std::u16string title(UiText(UiTextId::SettingsTitle));
    SetWindowTextW(m.window, WStr(title));
    const std::u16string state = m.host.BuildPageState();
    m.webview->PostWebMessageAsJson(WStr(state));
}

bool CreateWindowFor(State& m) {
    // An existing window is kept as it is and reported as success.
    if (m.window) return true;
    m.dark = ReadDarkTheme();
    if (!RegisterClassOnce(m)) return false;

    POINT cursor{};
    // The window opens on the monitor the mouse is on, or on the primary one if the cursor is on
    // none.
    GetCursorPos(&cursor);
    HMONITOR mon = MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    // Stands in for the work area if the monitor cannot be queried.
    RectI work{0, 0, 1024, 768};
    if (GetMonitorInfoW(mon, &mi)) work = ToRectI(mi.rcWork);
    const RectI r = SettingsWindowRect(work, MonitorDpi(mon));

    const std::u16string title(UiText(UiTextId::SettingsTitle));
    // The last argument is how WndProc gets its state. The window field is assigned only after the
    // call returns, so code run by messages during creation still finds it null.
    m.window = CreateWindowExW(0, kWindowClass, WStr(title), WS_OVERLAPPEDWINDOW, r.left, r.top,
                               r.Width(), r.Height(), nullptr, nullptr, m.instance, &m);
    if (!m.window) {
        Report(ReportLevel::Warn, ReportArea::WebView2, u"CreateWindowExW failed", ResultFromWin32(GetLastError()));
        return false;
    }
    const BOOL dark = m.dark ? TRUE : FALSE;
    // Set before ShowWindow, so the title bar does not first appear in the other theme. The result
    // is ignored: a Windows without this attribute keeps its usual title bar.
    DwmSetWindowAttribute(m.window, kDwmUseImmersiveDarkMode, &dark, sizeof(dark));
    ShowWindow(m.window, SW_SHOW);
    SetForegroundWindow(m.window);
    return true;
}

void ControllerCreated(State& m, HRESULT result, ICoreWebView2Controller* controller) {
    // The user may have closed the window while the controller was being created.
    if (!m.window) return;
    if (FAILED(result) || !controller) {
        Fail(m, u"CreateCoreWebView2Controller failed", FAILED(result) ? result : E_POINTER,
             UiTextId::SettingsFailed);
        return;
    }
    // The callback only lends the controller, while Reset takes a reference over; without this
    // AddRef the later Release would be one too many.
    controller->AddRef();
    m.controller.Reset(controller);
    if (FAILED(m.controller->get_CoreWebView2(m.webview.Put())) || !m.webview) {
        Fail(m, u"CreateCoreWebView2Controller failed", E_NOINTERFACE, UiTextId::SettingsFailed);
        return;
    }
    ComRef<ICoreWebView2Controller2> c2;
    // The background colour needs a newer interface; a runtime without it keeps its default colour
    // and everything else goes on.
    if (SUCCEEDED(m.controller->QueryInterface(IID_ICoreWebView2Controller2, reinterpret_cast<void**>(c2.Put())))) {
        // Shown until the page paints, so a dark theme does not start with a white flash.
        const COREWEBVIEW2_COLOR bg = m.dark ? COREWEBVIEW2_COLOR{255, 0x10, 0x15, 0x1F}
                                             : COREWEBVIEW2_COLOR{255, 0xF3, 0xF6, 0xF9};
        c2->put_DefaultBackgroundColor(bg);
    }
    ComRef<ICoreWebView2Settings> settings;
    if (SUCCEEDED(m.webview->get_Settings(settings.Put())) && settings) {
        settings->put_AreDevToolsEnabled(FALSE);
        settings->put_IsStatusBarEnabled(FALSE);
        settings->put_AreDefaultContextMenusEnabled(FALSE);
        settings->put_IsZoomControlEnabled(FALSE);
        settings->put_IsBuiltInErrorPageEnabled(FALSE);
    }
    ComRef<ICoreWebView2_3> w3;
    const std::u16string pageFolder = ExecutableFolder() + u"\\ui";
    if (SUCCEEDED(m.webview->QueryInterface(IID_ICoreWebView2_3, reinterpret_cast<void**>(w3.Put()))) && w3) {
        const std::u16string host = kVirtualHost;
        // Serves the ui folder under a host name, which gives the page a web origin instead of a
        // file path. DENY_CORS keeps other origins from reading these files through cross-origin
        // requests.
        const HRESULT hr = w3->SetVirtualHostNameToFolderMapping(WStr(host), WStr(pageFolder),
                                                                 COREWEBVIEW2_HOST_RESOURCE_ACCESS_KIND_DENY_CORS);
        if (FAILED(hr)) Report(ReportLevel::Error, ReportArea::WebView2, u"SetVirtualHostNameToFolderMapping failed", hr);
    } else {
        Report(ReportLevel::Error, ReportArea::WebView2, u"ICoreWebView2_3 not available", E_NOINTERFACE);
    }
    // Both registrations write to this one token, which is not kept: the handlers are never
    // removed singly and go with the web view.
    EventRegistrationToken token{};
    auto* onMessage =
        new MessageHandler(IID_ICoreWebView2WebMessageReceivedEventHandler, OnMessage, m);
    // Both handlers are added before Navigate, so they see the first navigation and the page's
    // first message.
    m.webview->add_WebMessageReceived(onMessage, &token);
    onMessage->Release();
    auto* onNavigation = new NavigationHandler(IID_ICoreWebView2NavigationStartingEventHandler,
                                               OnNavigationStarting, m);
    m.webview->add_NavigationStarting(onNavigation, &token);
    onNavigation->Release();
    // Sizes that arrived before the controller existed were skipped, so the bounds are set now
    // from the current client area.
    SizeWebView(m);
    const std::u16string start = kStartPage;
    m.webview->Navigate(WStr(start));
}

}  // namespace

SettingsWindow::SettingsWindow(HINSTANCE instance, WindowHost& host)
    : s_(std::make_unique<State>(instance, host)) {}

// An open window goes with its object: its procedure would find no state.
SettingsWindow::~SettingsWindow() {
    // DestroyWindow delivers WM_DESTROY before it returns, so the controller is closed while the
    // state still exists.
    if (s_->window) DestroyWindow(s_->window);
}

bool SettingsWindow::IsOpen() const {
    return s_->window != nullptr;
}
HWND SettingsWindow::Window() const {
    return s_->window;
}

bool RuntimeAvailable() {
    return FindRuntime().has_value();
}

void ShellOpen(const std::u16string& target) {
    wchar_t log[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"BRINEWICK_TEST_SHELL_LOG", log, MAX_PATH);
    // With the variable set, the target is appended to that file as a UTF-8 line and nothing is
    // launched, even if the file cannot be opened. A value too long for the buffer counts as not
    // set.
    if (n > 0 && n < MAX_PATH) {
        if (FILE* f = _wfopen(log, L"ab")) {
            const std::string line = Utf16ToUtf8(target) + "\n";
            fwrite(line.data(), 1, line.size(), f);
            fclose(f);
        }
        return;
    }
    const auto r = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", WStr(target), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32. Lower values are error codes such as 2,
    // file not found, or 5, access denied, which read as Win32 errors.
    if (r <= 32)
        Report(ReportLevel::Warn, ReportArea::App, u"ShellExecuteW failed",
               ResultFromWin32(static_cast<u32>(r)));
}

void SettingsWindow::Open() {
    State& m = *s_;
    if (m.window) {
        // Bringing a minimized window to the foreground does not restore it, so that is done
        // first.
        if (IsIconic(m.window)) ShowWindow(m.window, SW_RESTORE);
        SetForegroundWindow(m.window);
        return;
    }
    // Before the runtime: installing it would not bring the page back.
    if (PageMissing(m)) return;
    const std::optional<Runtime> runtime = FindRuntime();
    if (!runtime) {
        AskForRuntime(m);
        return;
    }
    // The window is shown at once, empty; the page follows when the callbacks have run.
    if (!CreateWindowFor(m)) return;

    const std::u16string dataFolder = DataFolderPath() + u"\\WebView2";
    auto* handler = new EnvironmentHandler(
        IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, OnEnvironmentCreated, m);
    const HRESULT hr = CreateEnvironment(m, *runtime, dataFolder, handler);
    handler->Release();
    // Covers only a failure to start; an error during creation is handled in OnEnvironmentCreated.
    // Fail also destroys the empty window, so a later Open starts afresh.
    if (FAILED(hr))
        Fail(m, u"CreateCoreWebView2EnvironmentWithOptions failed", hr,
             UiTextId::SettingsWebViewFailed);
}

bool SettingsWindow::CreateSettingsWindow() {
    // Creates just the window, without the checks for page and runtime and without starting a web
    // view.
    return CreateWindowFor(*s_);
}

void SettingsWindow::OnControllerCreated(HRESULT result, ICoreWebView2Controller* controller) {
    // Runs the same code as WebView2's own callback, including the handling of a failed result.
    ControllerCreated(*s_, result, controller);
}

void SettingsWindow::Refresh() {
    RefreshPage(*s_);
}

}  // namespace bw::settings_ui
