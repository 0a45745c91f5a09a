/*
 * Measures a style once on construction, so that later layout can read widths, margins and offsets
 * from fields. The hash goes with the equality of TStyleArgs, which lets equal styles be found by
 * their arguments.
 */
#include "toolkit/htmltext/StyleObj.h"

#include <functional>

namespace htmltext {

// Covers the same fields as operator==; a new field belongs here too, or styles differing in it
// alone will collide.
size_t TStyleArgsHash::operator()(const TStyleArgs& a) const {
    size_t h = std::hash<std::u16string>()(a.fontName);
    auto mix = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(a.fontStyle);
    mix(a.fontColor);
    mix(size_t(a.fontHeight));
    mix(std::hash<double>()(a.relFontSize));
    mix(size_t(a.multiply));
    mix(a.listItemStart);
    mix(size_t(a.listIndent));
    mix(size_t(a.subSupYOff));
    mix(a.imgListIndex);
    mix(a.imgMode);
    mix(a.imgICO);
    mix(size_t(a.imgIdx));
    mix(std::hash<std::u16string>()(a.imgName));
    mix(a.ripple);
    mix(a.accel);
    mix(std::hash<std::u16string>()(a.url));
    mix(std::hash<double>()(a.marginTopQEM));
    mix(std::hash<double>()(a.marginBottomEM));
    mix(a.strike);
    return h;
}

TStyleObj::TStyleObj(const TStyleArgs& args, THTCanvas& measurer)
    : FMultiply(args.multiply),
      FSubSupYOff(args.subSupYOff),
      FImgIdx(args.imgIdx),
      FImgListIndex(args.imgListIndex),
      FImgMode(args.imgMode),
      FImgICOMode(args.imgICO),
      FImgName(args.imgName),
      FRipple(args.ripple),
      FAccel(args.accel),
      FURL(args.url),
      FStrike(args.strike),
      FX(args) {
    // The nominal font comes first: the margins, the ellipsis and the list indent are measured
    // with it.
    measurer.SetFont(Font(false));
    FTM = measurer.TextMetrics();
    int em = measurer.TextWidth(u"M");
    FMarginTop = args.marginTopQEM * em;
    FMarginBottom = args.marginBottomEM * em;
    FEllipsisWidth = measurer.TextWidth(u"\u2026");
    if (args.listItemStart)
        FListOdsazeniSize = args.listIndent;
    else if (args.listIndent > 0)
        FListDataOdsazeniSize = args.listIndent + measurer.TextWidth(u"  ");
    if (args.relFontSize != 1) {
        measurer.SetFont(Font(true));
        // Half the height difference: 17 against 12 gives 2.5. The measurer keeps the scaled font
        // afterwards.
        FBaseLineFntOff = (measurer.TextMetrics().Height - FTM.Height) / 2.0;
    }
}

platform::FontSpec TStyleObj::Font(bool scaled) const {
    platform::FontSpec f{FX.fontName, FX.fontHeight, FX.fontColor, FX.fontStyle};
    // Height 10 at 0.75 gives 7.5, rounded to 8.
    if (scaled && FX.relFontSize != 1) f.Height = RoundHalfEven(FX.fontHeight * FX.relFontSize);
    return f;
}

}  // namespace htmltext
