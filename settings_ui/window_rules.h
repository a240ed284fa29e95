// The settings window's decisions, free of the platform: the page's private origin, which
// message sources and navigations it trusts, and the window's size on a monitor.
#pragma once

#include <string>
#include <string_view>

#include "base/geom.h"

namespace bw::settings_ui {

// A made-up host under a reserved top-level domain: it resolves on no network, and the
// web view serves only the mapped ui folder under it.
inline constexpr char16_t kVirtualHost[] = u"settings.brinewick.invalid";
inline constexpr char16_t kPageOrigin[] = u"https://settings.brinewick.invalid/";
inline constexpr char16_t kStartPage[] = u"https://settings.brinewick.invalid/settings.html";

// Where the user is sent when the WebView2 Runtime is missing and no installer is shipped.
inline constexpr char16_t kRuntimeDownloadPage[] =
    u"https://developer.microsoft.com/microsoft-edge/webview2/";

// True when the text begins with the whole page origin, trailing slash included, in the
// exact case the web view reports: a longer host, a user-info part or a shorter text fails.
bool FromPageOrigin(std::u16string_view source);

enum class Navigation { Allow, OpenInBrowser, Block };
// The page's own addresses proceed; https elsewhere goes to the default browser; every
// other scheme (file, http, javascript, data, ...) is blocked.
Navigation DecideNavigation(std::u16string_view uri);

// a * b / c rounded to the nearest integer, halves away from zero; 0 when c is 0.
int MulDivRound(int a, int b, int c);

// The window's rectangle on a monitor: 560 x up to 760 device-independent pixels at the
// monitor's DPI, at most the work-area height less 40, centred in the work area.
RectI SettingsWindowRect(const RectI& workArea, int dpi);
// The smallest tracking size at a window's DPI: 420 x 480 device-independent pixels.
struct Size {
    int w = 0;
    int h = 0;
};
Size SettingsMinTrackSize(int dpi);

}  // namespace bw::settings_ui
