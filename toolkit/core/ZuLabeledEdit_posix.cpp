#include "toolkit/core/ZuLabeledEdit.h"

namespace zu {

// Without the platform's case tables the Latin letters are mapped by the toolkit itself.

std::u16string UpperCaseText(const std::u16string& text) {
    return PortableUpperCase(text);
}

std::u16string LowerCaseText(const std::u16string& text) {
    return PortableLowerCase(text);
}

}  // namespace zu
