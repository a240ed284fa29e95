// The worker threads' side of the posted records (base/posted_records.h): deposit the
// record and post its message to the main window in one step.
#pragma once

#include <windows.h>

#include "base/posted_records.h"

namespace bw {

// Deposits the record and posts its message (WM_APP + 3 for a manifest, + 4 for a
// download) with the token as lParam. When the post fails (the window is gone) the record
// is freed at once and the result is false. Any thread.
bool PostRecordToWindow(HWND window, PostedKind kind, void* record, PostedDeleter deleter);

}  // namespace bw
