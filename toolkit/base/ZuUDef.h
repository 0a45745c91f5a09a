#pragma once
// Enumerations shared by the toolkit's units.

namespace zu {

enum TAlignFlags : int { afLeft, afRight, afCenter, afBlock };
enum TAlignmentVert : int { taTopJustify, taBottomJustify, taCenterVert };
enum TTextEllipsis { teNone, teEnd };
enum TShadeMode { shmNone, shmShade, shmLight, shmLightAndShade, shmShadeAndLight };
enum TAutoSizeType { asNone, asVertical, asHorizontal, asBoth };
enum TLabelPosition { lpTop, lpLeft, lpRight, lpDown };
enum TTranslateType { trNone, trAll, trBasic };
enum TTranslateModul { trmAuto, trmZuvero, trmGlobal };
enum TZuCheckState { acbUnchecked, acbChecked, acbGrayed };
enum TZuButtonLayout {
    blGlyphLeft,
    blGlyphRight,
    blGlyphTop,
    blGlyphBottom,
    blGlyphLeftTop,
    blGlyphLeftBottom,
    blGlyphRightTop,
    blGlyphRightBottom
};

// The parts a button shows: plain, with a drop-down part beside its main area, or as a whole
// opening a menu.
enum TZuBtnStyle { absNormal, absComboDropDown, absDropDown };
// The side of a check box's or radio button's glyph.
enum TButtonPosition { bpLeft, bpRight };

// The three shared image list sizes: 16, 24 and 64 design pixels.
enum TCoreImageListType { ilt16, ilt24, ilt64 };

// The offsets of the shadow copy and of the light copy of shaded text.
class TShiftOutline {
public:
    TShiftOutline() = default;
    TShiftOutline(int shadeX, int shadeY, int lightX, int lightY)
        : FShadeX(shadeX), FShadeY(shadeY), FLightX(lightX), FLightY(lightY) {}

    int ShadeX() const { return FShadeX; }
    int ShadeY() const { return FShadeY; }
    int LightX() const { return FLightX; }
    int LightY() const { return FLightY; }
    void SetShadeX(int value) { FShadeX = value; }
    void SetShadeY(int value) { FShadeY = value; }
    void SetLightX(int value) { FLightX = value; }
    void SetLightY(int value) { FLightY = value; }

private:
    int FShadeX = 1;
    int FShadeY = 1;
    int FLightX = -1;
    int FLightY = -1;
};

}  // namespace zu
