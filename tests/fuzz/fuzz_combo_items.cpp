// Combo box item files come from outside (Items.LoadFromFile): any bytes decode to a text, the
// line format takes any text apart, and once read the list writes a text that reads back to
// itself, through a file's encoding too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls/ZuComboBoxStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    zu::TCustomZuComboBoxStrings items;
    items.SetText(zu::DecodeItemsFile(bytes));
    const std::u16string written = items.Text();
    zu::TCustomZuComboBoxStrings again;
    again.SetText(zu::DecodeItemsFile(zu::EncodeItemsFile(written)));
    const std::u16string rewritten = again.Text();
    zu::TCustomZuComboBoxStrings third;
    third.SetText(zu::DecodeItemsFile(zu::EncodeItemsFile(rewritten)));
    if (third.Text() != rewritten) __builtin_trap();
    if (again.Count() != items.Count()) __builtin_trap();
    return 0;
}
