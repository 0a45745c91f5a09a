#pragma once
// Test helper: the smallest labeled edit a descendant makes of the base, a plain text field. Its
// value is the window text, typed characters are added (Backspace removes the last one) unless it
// is read-only, a left press takes the focus, and it records which keys reached the field itself,
// past the base's key handling. It can paint itself whole (frame and field) off screen.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Canvas.h"
#include "toolkit/core/ZuLabeledEdit.h"

class TTestField : public zu::TZuLabeledEditControl {
public:
    using zu::TZuLabeledEditControl::TZuLabeledEditControl;

    std::vector<uint16_t> KeysReached;  // WM_KEYDOWN
    std::u16string CharsReached;        // WM_CHAR

    bool IsValueEmpty() const override { return Text().empty(); }
    std::optional<std::u16string> GetValueForHint() const override {
        if (Text().empty()) return std::nullopt;
        return Text();
    }

    platform::Bitmap32 PaintWhole() {
        const platform::Rect b = BoundsRect();
        platform::MemoryCanvas canvas(b.Width(), b.Height());
        PaintFrame(canvas, {0, 0, b.Width(), b.Height()});
        const platform::Rect c = ClientRect();
        const platform::Point o = ClientOrigin();
        if (!c.IsEmpty()) {
            platform::MemoryCanvas client(c.Width(), c.Height());
            PaintBackground(client, c);
            Paint(client);
            BitBlt(canvas.Handle(), o.X, o.Y, c.Width(), c.Height(), client.Handle(), 0, 0,
                   SRCCOPY);
        }
        platform::Bitmap32 picture(b.Width(), b.Height());
        picture.CopyFrom(canvas.Handle(), 0, 0);
        return picture;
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
        zu::TZuLabeledEditControl::DefaultHandler(m);
    }
    void MouseDown(platform::MouseButton button, uint32_t shift, int x, int y) override {
        if (button == platform::MouseButton::Left && CanFocus()) SetFocus();
        zu::TZuLabeledEditControl::MouseDown(button, shift, x, y);
    }
    void Paint(platform::Canvas& canvas) override {
        zu::TZuLabeledEditControl::Paint(canvas);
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
