// What a tool mode tells the user when it cannot do its job: a "Brinewick: ..." line on
// the console it was started from (or on its redirected error output) and an error line
// in app.log, with the failing call's code.
#pragma once

#include <string>
#include "base/report.h"

namespace bw {

void ToolFailure(const std::u16string& message, ResultCode code = kNoResultCode);

}  // namespace bw
