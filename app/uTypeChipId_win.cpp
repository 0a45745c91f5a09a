/*
 * Passes key events to Windows through keybd_event, with scan codes mapped from the virtual key.
 */
#include <windows.h>

#include "app/uTypeChipId.h"

namespace app {

namespace {

class TKeybdEventSink final : public TKeySink {
public:
    uint8_t ScanCodeOf(uint16_t AKey) override {
        return static_cast<uint8_t>(MapVirtualKeyW(AKey, MAPVK_VK_TO_VSC));
    }
    void KeyEvent(uint8_t AVirtualKey, uint8_t AScanCode, uint32_t AFlags) override {
        keybd_event(AVirtualKey, AScanCode, AFlags, 0);
    }
};

}  // namespace

TKeySink& SystemKeySink() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static TKeybdEventSink sink;
    return sink;
}

}  // namespace app
