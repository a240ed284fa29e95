// When the manifest is fetched: once a while after the start, then at a fixed period. The
// save file's [dev] section may shorten both for development (save/dev_settings.h); the
// Windows side reads the texts on the UI thread and sets the main window's timer.
#pragma once

#include <string_view>

#include "base/platform.h"

namespace bw {

constexpr int kFirstFetchSeconds = 30;   // after the start
constexpr int kFetchEverySeconds = 300;  // from the first fetch on

// [dev] manifestFirstFetchSeconds: 1 to 30 whole seconds; else the built-in 30.
u32 FirstFetchDelayMs(std::u16string_view devText);
// [dev] manifestEverySeconds: 1 to 300 whole seconds; else the built-in 300.
u32 FetchPeriodMs(std::u16string_view devText);

}  // namespace bw
