#include <windows.h>

#include <vector>

#include "app/uTypeChipId.h"

namespace app {

namespace {

// Queues the events and hands them to SendInput together: the system puts nothing else between
// them, neither the user's keys nor another program's.
class TSendInputSink final : public TKeySink {
public:
    uint8_t ScanCodeOf(uint16_t AKey) override {
        return static_cast<uint8_t>(MapVirtualKeyW(AKey, MAPVK_VK_TO_VSC));
    }
    void KeyEvent(uint8_t AVirtualKey, uint8_t AScanCode, uint32_t AFlags) override {
        Queue(AVirtualKey, AScanCode, AFlags);
    }
    void CharEvent(char16_t AChar, uint32_t AFlags) override {
        Queue(0, AChar, AFlags | KEYEVENTF_UNICODE);
    }
    void Flush() override {
        if (FQueued.empty()) return;
        SendInput(static_cast<UINT>(FQueued.size()), FQueued.data(), sizeof(INPUT));
        FQueued.clear();
    }

private:
    void Queue(WORD AKey, WORD AScan, DWORD AFlags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = AKey;
        input.ki.wScan = AScan;
        input.ki.dwFlags = AFlags;
        FQueued.push_back(input);
    }

    std::vector<INPUT> FQueued;
};

// The keyboard as the window that receives the keys has it: its thread's layout; the lock and
// key states are the system's.
class TSystemKeyboard final : public TKeyboard {
public:
    std::optional<TKeyStroke> KeyOf(char16_t AChar) override {
        const HWND foreground = GetForegroundWindow();
        const DWORD thread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
        const SHORT answer = VkKeyScanExW(AChar, GetKeyboardLayout(thread));
        const auto key = static_cast<uint8_t>(answer & 0xFF);
        const auto shift = static_cast<uint8_t>((answer >> 8) & 0xFF);
        // Bits beyond Shift, Ctrl and Alt (kana and reserved shift states) cannot be pressed.
        if (key == 0xFF || (shift & ~7)) return std::nullopt;
        TKeyStroke stroke{key, 0};
        if (shift & 1) stroke.Shift |= platform::ssShift;
        if (shift & 2) stroke.Shift |= platform::ssCtrl;
        if (shift & 4) stroke.Shift |= platform::ssAlt;
        return stroke;
    }
    bool Toggled(uint16_t AKey) override { return (GetKeyState(AKey) & 1) != 0; }
    bool IsDown(uint16_t AKey) override { return (GetAsyncKeyState(AKey) & 0x8000) != 0; }
    void Pause(uint32_t AMilliseconds) override { Sleep(AMilliseconds); }
};

}  // namespace

TKeySink& SystemKeySink() {
    static TSendInputSink sink;
    return sink;
}

TKeyboard& SystemKeyboard() {
    static TSystemKeyboard keyboard;
    return keyboard;
}

}  // namespace app
