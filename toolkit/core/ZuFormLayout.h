#pragma once
// The stored layout of a toolkit form class: the form's own properties as the platform writes a
// form down in text, one resource per class named by the class,
//
//     object frmNastaveni: TfrmNastaveni
//       Caption = 'Nastaven'#237
//       ClientWidth = 320
//       BorderIcons = [biSystemMenu]
//     end
//
// ("inherited" in place of "object" for a class below another one with a layout). Reading it
// takes it apart and checks every value; a layout that cannot be read whole is refused, so a form
// never starts half set up. Components inside the form are made in code, so a layout holds none.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "toolkit/base/ZuUDef.h"

namespace zu {

enum class TZuLayoutBorderStyle { None, Single, Sizeable, Dialog, ToolWindow };
enum class TZuLayoutPosition { Designed, ScreenCenter, OwnerFormCenter, MainFormCenter };

struct TZuLayoutBorderIcons {
    bool SystemMenu = false;
    bool Minimize = false;
    bool Maximize = false;
    friend bool operator==(const TZuLayoutBorderIcons&, const TZuLayoutBorderIcons&) = default;
};

// What a layout sets; a property it does not name is left as the form has it.
struct TZuFormLayout {
    std::optional<int> Left, Top, Width, Height, ClientWidth, ClientHeight, Tag;
    std::optional<std::u16string> Caption, Style;
    std::optional<platform::Color> Color;
    std::optional<TZuLayoutBorderStyle> BorderStyle;
    std::optional<TZuLayoutBorderIcons> BorderIcons;
    std::optional<TZuLayoutPosition> Position;
    std::optional<TTranslateType> TranslateType;
    std::optional<TTranslateModul> TranslateModul;
    std::optional<bool> ReadOnly, Enabled, ShowHint;
    // The window's look; the form sets its own defaults over these after reading.
    std::optional<bool> AlphaBlend, TransparentColor, DoubleBuffered, AutoScroll, ParentFont,
        ScreenSnap;
    std::optional<int> AlphaBlendValue, SnapBuffer;
    std::optional<platform::Color> TransparentColorValue;
};

// A layout longer than this is refused unread.
inline constexpr size_t kMaxFormLayoutBytes = 1 << 20;

struct TZuFormLayoutRead {
    std::optional<TZuFormLayout> Layout;  // none when it could not be read
    std::u16string Error;                 // why, naming the class, the line and the property
};

// Reads the layout of `className` (UTF-8, a byte-order mark allowed); its header must name that
// class.
TZuFormLayoutRead ReadFormLayout(const std::vector<uint8_t>& bytes,
                                 const std::u16string& className);

}  // namespace zu
