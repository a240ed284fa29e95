#include "shell/app_hooks.h"

namespace bw {

AppHooks& Hooks() {
    static AppHooks hooks;
    return hooks;
}

}  // namespace bw
