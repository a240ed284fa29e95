#include "update/fetch_schedule.h"

#include "save/dev_settings.h"

namespace bw {

// The built-in timings are the longest accepted: a developer's value only shortens them.
u32 FirstFetchDelayMs(std::u16string_view devText) {
    return u32(DevSeconds(devText, 1, kFirstFetchSeconds).value_or(kFirstFetchSeconds)) * 1000u;
}

u32 FetchPeriodMs(std::u16string_view devText) {
    return u32(DevSeconds(devText, 1, kFetchEverySeconds).value_or(kFetchEverySeconds)) * 1000u;
}

}  // namespace bw
