#include "app/update_link_win.h"

#include "app/program_win.h"

namespace bw {

// Coalesced into one write at the end of the frame; the exit saves anyway.
void UpdateLink::SaveProgress() {
    p_.progress.RequestSave();
}
void UpdateLink::RefreshSettings() {
    p_.settings->Refresh();
}
void UpdateLink::ShowNewsBalloon(std::u16string_view text) {
    p_.tray.ShowNewsBalloon(text);
}
void UpdateLink::ShowUpdateBalloon() {
    p_.tray.ShowUpdateBalloon();
}

}  // namespace bw
