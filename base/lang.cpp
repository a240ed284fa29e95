#include "base/lang.h"

namespace bw {

namespace {
Lang gLang = Lang::English;
}

Lang CurrentLang() { return gLang; }
void SetCurrentLang(Lang lang) { gLang = lang; }

}  // namespace bw
