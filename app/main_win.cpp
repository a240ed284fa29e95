#include <windows.h>

#include "app/win_app_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return bw::RunProgram(instance);
}
