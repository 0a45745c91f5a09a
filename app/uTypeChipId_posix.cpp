#include "app/uTypeChipId.h"

namespace app {

namespace {

// No system input stream to type into here; the native build drives the routines with sinks of
// its own.
class TNullKeySink final : public TKeySink {
public:
    uint8_t ScanCodeOf(uint16_t) override { return 0; }
    void KeyEvent(uint8_t, uint8_t, uint32_t) override {}
    void CharEvent(char16_t, uint32_t) override {}
};

}  // namespace

TKeySink& SystemKeySink() {
    static TNullKeySink sink;
    return sink;
}

TKeyboard& SystemKeyboard() {
    return PlainKeyboard();
}

}  // namespace app
