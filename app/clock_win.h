// The real clock for the simulation: local time, the tick count and the last input.
#pragma once

#include "tank/desktop_iface.h"

namespace bw {

class WinClock final : public Clock {
public:
    LocalTime Now() override;
    u64 TickMs() override;
    u64 LastInputTickMs() override;
};

}  // namespace bw
