/*
 * The Windows entry point; RunProgram's result becomes the process exit code.
 */
#include <windows.h>

#include "app/program_win.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return bw::RunProgram(instance);
}
