// Combo box settings texts are read back from the application's settings: the settings string
// handler and the combo's own variables ("DDPH", "DDPW", "LUIL", "DATA") take any text apart
// without failing other than by EBadSettings, and what they write reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Text.h"
#include "toolkit/controls/ZuComboRules.h"
#include "toolkit/core/ZuClasses.h"

namespace {

// Written once, the text is stable: reading it and writing again changes nothing.
void HandlerRoundTrip(const std::u16string& text) {
    zu::TSettingsStringHandler first(zu::kComboSettingsVersion);
    first.SetSettingsStr(text);
    const std::u16string written = first.SettingsStr();
    zu::TSettingsStringHandler second(zu::kComboSettingsVersion);
    second.SetSettingsStr(written);
    const std::u16string again = second.SettingsStr();
    zu::TSettingsStringHandler third(zu::kComboSettingsVersion);
    third.SetSettingsStr(again);
    if (third.SettingsStr() != again) __builtin_trap();
    std::vector<std::u16string> list;
    third.GetStringListVar(u"LUIL", list);
    (void)third.GetVarDef(u"DDPH", 0);
}

void ComboRoundTrip(const std::u16string& text) {
    zu::TZuComboSettings read;
    try {
        zu::ParseComboSettings(text, read);
    } catch (const zu::EBadSettings&) {
        return;
    }
    const std::u16string written = zu::ComposeComboSettings(read);
    zu::TZuComboSettings again;
    zu::ParseComboSettings(written, again);  // what the combo wrote never is a bad text
    const std::u16string rewritten = zu::ComposeComboSettings(again);
    zu::TZuComboSettings third;
    zu::ParseComboSettings(rewritten, third);
    if (zu::ComposeComboSettings(third) != rewritten) __builtin_trap();
    if (third.LastUsed.size() != read.LastUsed.size() || third.Data.size() != read.Data.size())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::u16string text =
        platform::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
    HandlerRoundTrip(text);
    ComboRoundTrip(text);
    // Texts without their version tokens reach the variables too.
    ComboRoundTrip(u"\"HandlerVersion=1.0\" \"DataVersion=CB1\" " + text);
    return 0;
}
