/*
 * Starts the card sound or the system beep and reports to Probe what was sounded.
 */
#include <windows.h>

#include <mmsystem.h>

#include "app/uCardSound.h"
#include "app/uProbe.h"

namespace app {

bool PlaySoundFile(const std::u16string& AFileName) {
    // Without SND_NODEFAULT Windows would play its own default sound for a file it cannot find.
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
