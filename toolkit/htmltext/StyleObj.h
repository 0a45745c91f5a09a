#pragma once
// The style of a run of characters, measured once when it is made.

#include <cstddef>
#include <string>

#include "toolkit/htmltext/HtmlCanvas.h"

namespace htmltext {

// The arguments a style object is made from; equal arguments mean an equal style.
struct TStyleArgs {
    std::u16string fontName;
    platform::FontStyles fontStyle = 0;
    platform::Color fontColor = platform::clBlack;
    int fontHeight = 0;
    double relFontSize = 1;
    int multiply = 1;
    bool listItemStart = false;
    int listIndent = 0;
    int subSupYOff = 0;
    uint8_t imgListIndex = 1;
    TImgMode imgMode = imNone;
    bool imgICO = false;
    int imgIdx = 0;
    std::u16string imgName;
    bool ripple = false;
    bool accel = false;
    std::u16string url;
    double marginTopQEM = 0;
    double marginBottomEM = 0;
    bool strike = false;

    friend bool operator==(const TStyleArgs&, const TStyleArgs&) = default;
};

struct TStyleArgsHash {
    size_t operator()(const TStyleArgs& a) const;
};

class TStyleObj {
public:
    TStyleObj(const TStyleArgs& args, THTCanvas& measurer);

    // The font to measure and paint with: the nominal one, or scaled by the relative size.
    platform::FontSpec Font(bool scaled) const;
    const platform::TextMetrics& TextMetric() const { return FTM; }
    const TStyleArgs& Args() const { return FX; }

    platform::TextMetrics FTM;
    int FMultiply;
    int FEllipsisWidth = 0;
    int FListOdsazeniSize = 0;      // list marker: the indentation at which it ends
    int FListDataOdsazeniSize = 0;  // list item text: where it starts
    int FSubSupYOff;
    int FYSpecFntOff = 0, FXSpecFntOff = 0;
    double FBaseLineFntOff = 0;
    int FImgIdx;
    double FMarginTop = 0, FMarginBottom = 0;
    uint8_t FImgListIndex;
    TImgMode FImgMode;
    bool FImgICOMode;
    std::u16string FImgName;
    bool FRipple;
    bool FAccel;
    std::u16string FURL;
    bool FStrike;
    TStyleArgs FX;  // the arguments of creation
};

}  // namespace htmltext
