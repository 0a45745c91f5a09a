#pragma once
// Test helper: the smallest labeled edit a descendant makes of the base, a plain text field. Its
// value is the window text, typed characters are added (Backspace removes the last one) unless it
// is read-only, a left press takes the focus, and it records which keys reached the field itself,
// past the base's key handling.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "tests/toolkit/TestWindows_win.h"
#include "toolkit/core/ZuLabeledEdit.h"

class TTestField : public TPaintedWhole<zu::TZuLabeledEditControl> {
public:
    using TPaintedWhole<zu::TZuLabeledEditControl>::TPaintedWhole;

    std::vector<uint16_t> KeysReached;  // WM_KEYDOWN
    std::u16string CharsReached;        // WM_CHAR

    bool IsValueEmpty() const override { return Text().empty(); }
    std::optional<std::u16string> GetValueForHint() const override {
        if (Text().empty()) return std::nullopt;
        return Text();
    }

protected:
    void DefaultHandler(platform::Message& m) override {
        if (m.Msg == WM_KEYDOWN) KeysReached.push_back(static_cast<uint16_t>(m.WParam));
        if (m.Msg == WM_CHAR) {
            const auto ch = static_cast<char16_t>(m.WParam);
            CharsReached += ch;
            Type(ch);
            m.Result = 0;
            return;
        }
        TPaintedWhole::DefaultHandler(m);
    }
    void MouseDown(platform::MouseButton button, uint32_t shift, int x, int y) override {
        if (button == platform::MouseButton::Left && CanFocus()) SetFocus();
        TPaintedWhole::MouseDown(button, shift, x, y);
    }
    void Paint(platform::Canvas& canvas) override {
        TPaintedWhole::Paint(canvas);
        canvas.SetFont(Font());
        const int y = (ClientRect().Height() - canvas.TextHeight(u"Ag")) / 2;
        canvas.WriteText(2, y, Text());
    }

private:
    // A user's edit: through the window text, so that it counts as the user's change.
    void Type(char16_t ch) {
        if (ReadOnly()) return;
        std::u16string text = Text();
        if (ch == u'\b') {
            if (!text.empty()) text.pop_back();
        } else if (ch >= u' ') {
            text += ch;
        } else {
            return;
        }
        SetWindowTextW(Handle(), reinterpret_cast<const wchar_t*>(text.c_str()));
    }
};
