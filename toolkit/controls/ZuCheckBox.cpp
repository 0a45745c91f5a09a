#include "toolkit/controls/ZuCheckBox.h"

namespace zu {

const TZuClass TCustomZuRadioCheckControl::Class{u"TCustomZuRadioCheckControl",
                                                 &TZuDataControl::Class};
const TZuClass TZuCheckBox::Class{u"TZuCheckBox", &TCustomZuRadioCheckControl::Class};

std::u16string ValuesToString(const std::vector<std::u16string>& values) {
    std::u16string text;
    for (size_t i = 0; i < values.size(); ++i) text += (i ? u"," : u"") + values[i];
    return text;
}

std::vector<std::u16string> ValuesFromString(const std::u16string& text) {
    std::vector<std::u16string> values;
    if (text.empty()) return values;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(u',', start);
        values.push_back(text.substr(start, comma - start));
        if (comma == std::u16string::npos) return values;
        start = comma + 1;
    }
}

std::u16string ValuesToInParams(const std::vector<std::u16string>& values) {
    std::vector<std::u16string> quoted;
    for (const std::u16string& v : values) {
        std::u16string q = u"'";
        for (char16_t c : v) q += c == u'\'' ? std::u16string(u"''") : std::u16string(1, c);
        quoted.push_back(q + u"'");
    }
    return ValuesToString(quoted);
}

namespace {

bool AnyOtherChecked(const std::vector<TZuCheckState>& group, size_t self) {
    for (size_t i = 0; i < group.size(); ++i)
        if (i != self && group[i] != acbUnchecked) return true;
    return false;
}

void SetOthers(std::vector<TZuCheckState>& group, size_t self, TZuCheckState state) {
    for (size_t i = 0; i < group.size(); ++i)
        if (i != self) group[i] = state;
}

}  // namespace

void CheckBoxUserPath(std::vector<TZuCheckState>& group, size_t self, TSwitchType type, bool v) {
    TZuCheckState& box = group[self];
    if (group.size() == 1 || type == stCheckBox) {
        box = v ? acbChecked : acbUnchecked;
        return;
    }
    switch (type) {
        case stRadioButton:
        case stGroup:
        case stGroupReverse:
            if (v) {
                if (type == stRadioButton) SetOthers(group, self, acbUnchecked);
                box = acbChecked;
            } else if (AnyOtherChecked(group, self)) {
                box = acbUnchecked;
            }
            break;
        case stSwitch:
        case stSwitchReverse:
            if (v) {
                if (type == stSwitchReverse) box = acbChecked;
            } else {
                box = acbUnchecked;
                SetOthers(group, self, acbChecked);
            }
            break;
        case stCheckBox:
            break;
    }
}

void CheckMenuAction(std::vector<TZuCheckState>& group, const std::vector<bool>& writable,
                     size_t self, TCheckMenuAction action) {
    for (size_t i = 0; i < group.size(); ++i) {
        if (!writable[i]) continue;
        switch (action) {
            case TCheckMenuAction::OnlyThis:
            case TCheckMenuAction::None:
                group[i] = acbUnchecked;
                break;
            case TCheckMenuAction::AllButThis:
            case TCheckMenuAction::All:
                group[i] = acbChecked;
                break;
            case TCheckMenuAction::Invert:
                group[i] = group[i] == acbUnchecked ? acbChecked : acbUnchecked;
                break;
        }
    }
    if (action == TCheckMenuAction::OnlyThis) group[self] = acbChecked;
    if (action == TCheckMenuAction::AllButThis) group[self] = acbUnchecked;
}

}  // namespace zu
