#include "settings_ui/window_rules.h"

#include <algorithm>
#include <cstdint>

namespace bw::settings_ui {

bool FromPageOrigin(std::u16string_view source) {
    const std::u16string_view origin = kPageOrigin;
    return source.size() >= origin.size() && source.substr(0, origin.size()) == origin;
}

Navigation DecideNavigation(std::u16string_view uri) {
    if (FromPageOrigin(uri)) return Navigation::Allow;
    const std::u16string_view https = u"https://";
    if (uri.size() > https.size() && uri.substr(0, https.size()) == https) {
        return Navigation::OpenInBrowser;
    }
    return Navigation::Block;
}

int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t mag = ((p < 0 ? -p : p) + half) / (c < 0 ? -static_cast<std::int64_t>(c) : c);
    const std::int64_t r = negative ? -mag : mag;
    return static_cast<int>(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX));
}

RectI SettingsWindowRect(const RectI& workArea, int dpi) {
    if (dpi <= 0) dpi = 96;
    const int w = MulDivRound(560, dpi, 96);
    const int h = std::min(workArea.Height() - MulDivRound(40, dpi, 96), MulDivRound(760, dpi, 96));
    RectI r;
    r.left = workArea.left + (workArea.Width() - w) / 2;
    r.top = workArea.top + (workArea.Height() - h) / 2;
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

Size SettingsMinTrackSize(int dpi) {
    if (dpi <= 0) dpi = 96;
    return {MulDivRound(420, dpi, 96), MulDivRound(480, dpi, 96)};
}

}  // namespace bw::settings_ui
