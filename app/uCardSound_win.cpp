#include <windows.h>

#include <mmsystem.h>

#include "app/uCardSound.h"

#ifdef VUZEDO_TEST_PROBE
#include "platform/Paths.h"
#include "platform/TextFile.h"
#endif

namespace app {

namespace {

#ifdef VUZEDO_TEST_PROBE
// Test build only: what sounded, one line each, in "vuzedo_probe.txt" beside the program, where
// the black-box tests read it (a sound cannot be observed from outside the process).
void Probe(const std::u16string& line) {
    try {
        platform::AppendTextLine(platform::ExeDirectory() + u"vuzedo_probe.txt", line);
    } catch (...) {
    }
}
#else
void Probe(const std::u16string&) {}
#endif

}  // namespace

bool PlaySoundFile(const std::u16string& AFileName) {
    const bool played = sndPlaySoundW(reinterpret_cast<const wchar_t*>(AFileName.c_str()),
                                      SND_ASYNC | SND_NODEFAULT) != FALSE;
    if (played) Probe(u"sound " + AFileName);
    return played;
}

void PlayBeep() {
    MessageBeep(0);
    Probe(u"beep");
}

}  // namespace app
