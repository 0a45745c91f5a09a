#pragma once
// Enumerations shared by the toolkit's units.

namespace zu {

enum TAlignFlags { afLeft, afRight, afCenter, afBlock };
enum TAlignmentVert { taTopJustify, taBottomJustify, taCenterVert };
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

// The three shared image list sizes: 16, 24 and 64 design pixels.
enum TCoreImageListType { ilt16, ilt24, ilt64 };

}  // namespace zu
