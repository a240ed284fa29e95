#include "app/tray_link_win.h"

#include "app/program_win.h"
#include "gfx/views_win.h"

namespace bw {

// Coalesced into one write at the end of the frame.
void TrayLink::Save() {
    p_.progress.RequestSave();
}
void TrayLink::OpenSettings() {
    p_.settings->Open();
}
void TrayLink::RefreshSettings() {
    p_.settings->Refresh();
}
// Through the main window, so the normal shutdown runs.
void TrayLink::Quit() {
    if (p_.mainWindow) DestroyWindow(p_.mainWindow);
}
bool TrayLink::StripShown() const {
    return p_.state.stripShown;
}
void TrayLink::SetStripShown(bool shown) {
    p_.state.stripShown = shown;
}
bool TrayLink::DebugShown() const {
    return p_.state.debug;
}
void TrayLink::SetDebugShown(bool shown) {
    p_.state.debug = shown;
}
void TrayLink::RequestViewsRebuild() {
    p_.overlay.viewsRebuildRequest = true;
}

}  // namespace bw
