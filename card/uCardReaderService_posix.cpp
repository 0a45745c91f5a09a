// pcscd has no service manager to ask or to start it: the service counts as running when the
// daemon answers, that is when a context can be established (and is released again).

#include "card/uCardReader.h"

namespace card {

uint32_t TCardReader::GetServiceState(const std::u16string&, const std::u16string&) {
    constexpr uint32_t kStopped = 1, kRunning = 4;
    // Without these the question cannot be asked; every operation reports the missing entry
    // points anyway.
    if (!FPcsc.SCardEstablishContext || !FPcsc.SCardReleaseContext) return kRunning;
    SCARDCONTEXT context = 0;
    if (EstablishContext(context) != kSCardSuccess) return kStopped;
    FPcsc.SCardReleaseContext(context);
    return kRunning;
}

bool TCardReader::StartServiceAndWait(const std::u16string&, const std::u16string&) {
    return false;
}

}  // namespace card
