/*
 * Appends the test build's notes to text files in the executable's directory; without
 * VUZEDO_TEST_PROBE both routines are empty, so callers need no conditions of their own. Both
 * kinds of note go through one helper that keeps file errors from the caller.
 */
#include <windows.h>

#include "app/uProbe.h"

#ifdef VUZEDO_TEST_PROBE
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#endif

namespace app {

#ifdef VUZEDO_TEST_PROBE

namespace {

// Swallows every exception, so a note that cannot be written is lost and the program under test
// runs on.
void Note(const char16_t* file, const std::u16string& line) {
    try {
        platform::AppendTextLine(platform::ExeDirectory() + file, line);
    } catch (...) {
    }
}

}  // namespace

void Probe(const std::u16string& line) {
    Note(u"vuzedo_probe.txt", line);
}

void ProbeDpi(void* window) {
    // Functions of Windows 10, looked up as the program runs on older systems too.
    HMODULE user = GetModuleHandleW(L"user32.dll");
    const auto context = reinterpret_cast<HANDLE(WINAPI*)(HWND)>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetWindowDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<int(WINAPI*)(HANDLE)>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    const auto dpi = reinterpret_cast<UINT(WINAPI*)(HWND)>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
    // The note needs all three functions, so one missing is enough to write nothing.
    if (!context || !awareness || !dpi) return;
    HWND w = static_cast<HWND>(window);
    // A per-monitor aware window at 150 % scaling gives "dpi 2 144".
    Note(u"vuzedo_probe_dpi.txt",
         u"dpi " + platform::AsciiToUtf16(std::to_string(awareness(context(w)))) + u" " +
             platform::AsciiToUtf16(std::to_string(dpi(w))));
}

#else

void Probe(const std::u16string&) {}
void ProbeDpi(void*) {}

#endif

}  // namespace app
