#include "base/lang.h"

namespace bw {

namespace {
// Process-wide: the one UI language every text of the program is drawn and spoken in,
// read by parts on either side of the settings (drawing, tray, balloons, tools).
Lang gLang = Lang::English;
}

Lang CurrentLang() { return gLang; }
void SetCurrentLang(Lang lang) { gLang = lang; }

}  // namespace bw
