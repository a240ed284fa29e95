// The results that worker threads post back to the main window: a fetched manifest and a
// finished download, each a heap record deposited with the window (base/posted_records.h;
// the workers post with PostRecordToWindow, base/posted_records_win.h) and taken over by
// the handler here, which frees it whatever it holds.
#pragma once

#include <windows.h>

#include <optional>
#include "base/message_table.h"
#include "base/posted_records.h"

namespace bw {

struct Program;

// The main window's rows (answered 0): a record that was never deposited with its message
// is left alone; a deposited one is applied (when its part is present) and then freed.
std::optional<i64> OnManifestResult(Program& program, const WindowMessage& message);
std::optional<i64> OnUpdateReady(Program& program, const WindowMessage& message);

}  // namespace bw
