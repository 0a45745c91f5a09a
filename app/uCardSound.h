#pragma once
// The sound after a card read: the sound file, played without waiting, or the system's beep when
// it cannot be played. A unit of its own, linked into the program rather than into the app
// library, so that the program's test build can also note what it sounded (app/uProbe.h).

#include <string>

namespace app {

// Starts playing the wave file; false when the system cannot play it.
bool PlaySoundFile(const std::u16string& AFileName);
// The system's default beep.
void PlayBeep();

}  // namespace app
