#include "toolkit/htmltext/HTMLTextString.h"

#include <algorithm>

#include "toolkit/htmltext/HtmlTables.h"

namespace htmltext {

THTMLTextString::THTMLTextString(THTMLTextArgs args)
    : FCanCreateRGN(args.canCreateRGN),
      FCanCombineRGN(args.canCombineRGN),
      FImageList(args.imageList),
      FValue(std::move(args.value)),
      FTextEllipsis(args.textEllipsis),
      FWordWrap(args.wordWrap),
      FOptimizeForSingleDraw(args.optimizeForSingleDraw),
      FForcedRipple(args.ripple),
      FRippleColor(args.rippleColor),
      FAnchorColor(args.anchorColor),
      FShowAccelChar(args.showAccelChar),
      FOffset(args.offset),
      FHAlign(args.hAlign),
      FEnv(args.environment ? args.environment : &HtEnvironment()) {
    FInitFontName = FEnv->CoreFontName();
    FInitFontHeight = FEnv->CoreFontHeight();
}

THTMLTextString::~THTMLTextString() = default;

THTMLString::THTMLString(THTMLTextArgs args) : THTMLTextString(std::move(args)) {
    FDeleteLastSpaceOnLine = true;
}

// --- properties ---

void THTMLTextString::SetValue(std::u16string value) {
    FValue = std::move(value);
    Prepare(false);
}
void THTMLTextString::SetShowAccelChar(bool v) {
    FShowAccelChar = v;
    Prepare(false);
}
void THTMLTextString::SetInitFontName(std::u16string v) {
    FInitFontName = std::move(v);
    Prepare(false);
}
void THTMLTextString::SetInitFontHeight(int v) {
    FInitFontHeight = v;
    Prepare(false);
}
void THTMLTextString::SetInitFontStyle(platform::FontStyles v) {
    FInitFontStyle = v;
    Prepare(false);
}
void THTMLTextString::SetInitFontColor(platform::Color v) {
    FInitFontColor = v;
    Prepare(false);
}
void THTMLTextString::SetImageList(const THTImageList* v) {
    // The list is kept as a plain pointer and not owned. The same pointer may be set again to
    // force a new parse, since there is no test for equality.
    FImageList = v;
    Prepare(false);
}
void THTMLTextString::SetImageList2(const THTImageList* v) {
    FImageList2 = v;
    Prepare(false);
}
void THTMLTextString::SetImageListForControlType1(zu::TCoreImageListType v) {
    FImageListForControlType1 = v;
    Prepare(false);
}
void THTMLTextString::SetImageListForControlType2(zu::TCoreImageListType v) {
    FImageListForControlType2 = v;
    Prepare(false);
}
void THTMLTextString::SetAnchorColor(platform::Color v) {
    // The parse colours the links, so a new colour needs a new parse.
    if (v != FAnchorColor) Prepare(false);
    FAnchorColor = v;
}
void THTMLString::SetCorrectPlainTextLength(int v) {
    FCorrectPlainTextLength = v;
    Prepare(false);
}

void THTMLTextString::SetPaintRect(const platform::Rect& r) {
    // An unchanged rectangle returns early, so setting it before each paint costs no new layout.
    if (r == FRect) return;
    FRect = r;
    Layout();
}
void THTMLTextString::SetTextEllipsis(zu::TTextEllipsis v) {
    if (v == FTextEllipsis) return;
    FTextEllipsis = v;
    Layout();
}
void THTMLTextString::SetAlignH(zu::TAlignFlags v) {
    if (v == FHAlign) return;
    FHAlign = v;
    // Block alignment makes every run of spaces a piece of its own.
    if (FPrepared) ComputeRunLengths();
    Layout();
}
void THTMLTextString::SetWordWrap(bool v) {
    if (v == FWordWrap) return;
    FWordWrap = v;
    Layout();
}
void THTMLTextString::SetOffset(platform::Point p) {
    if (p == FOffset) return;
    FOffset = p;
    // While unprepared it is enough to store the offset, because the next Prepare ends with a
    // Layout.
    if (!FPrepared) return;
    // With FOptimizeForSingleDraw a move costs a full Layout; otherwise the laid-out pieces stay
    // and only the choice of visible ones is made again.
    if (FOptimizeForSingleDraw)
        Layout();
    else
        FilterVisible();
}

// --- preparation ---

void THTMLTextString::Prepare(bool prepare) {
    if (!prepare) {
        // Only the flags change here. The old text, styles and pieces stay in memory until the
        // next Prepare(true), so several setters in a row lead to one parse.
        FPrepared = false;
        FCompiled = false;
        return;
    }
    // Set before the work starts, so that an EnsurePrepared call made during it returns at once
    // instead of starting Prepare again.
    FPrepared = true;
    ClearStyles();
    FAccelatorList.clear();
    FPlainText.clear();
    Parse();
    // This and the break analysis read the whole plain text, so they can run only after Parse.
    ComputeRunLengths();
    AnalyzeBreaks(FPlainText, FBreakClassArr, FBreakActionArr, FLineStartArray);
    FBreakLenIdxArr.assign(FPlainText.size(), 0);
    // Each entry counts the units from i to the end of the run with the same break action. Going
    // backwards lets an entry build on the next one: actions A, A, B give 2, 1, 1.
    for (int i = int(FPlainText.size()) - 1; i >= 0; --i)
        FBreakLenIdxArr[i] =
            (i + 1 < int(FPlainText.size()) && FBreakActionArr[i + 1] == FBreakActionArr[i])
                ? FBreakLenIdxArr[i + 1] + 1
                : 1;
    Layout();
}

void THTMLTextString::EnsurePrepared() {
    if (!FPrepared) Prepare(true);
}

void THTMLTextString::ClearStyles() {
    FStyleArray.clear();
    FStyleLenIdxArr.clear();
    FStyleIndex.clear();
    ClearDrawers();
    FStyleList.clear();
}

static bool IsWhiteUnit(char16_t c) {
    // Only space and tab count. A no-break space does not, so it stays in one piece with its word
    // in block alignment.
    return c == u' ' || c == u'\t';
}

void THTMLTextString::ComputeRunLengths() {
    const int n = int(FPlainText.size());
    FStyleLenIdxArr.assign(n, 0);
    // Counts back from the end how many units remain in the run of one style. For "ab cd" in a
    // single style the result is 5, 4, 3, 2, 1; with afBlock the space splits it into 2, 1, 1, 2,
    // 1.
    for (int i = n - 1; i >= 0; --i) {
        // Comparing pointers is enough, because FindOrCreateStyle returns the same object for
        // equal arguments.
        bool same = i + 1 < n && FStyleArray[i + 1] == FStyleArray[i];
        if (same && FHAlign == zu::afBlock)
            same = IsWhiteUnit(FPlainText[i + 1]) == IsWhiteUnit(FPlainText[i]);
        FStyleLenIdxArr[i] = same ? FStyleLenIdxArr[i + 1] + 1 : 1;
    }
}

TStyleObj* THTMLTextString::FindOrCreateStyle(const TStyleArgs& args) {
    auto it = FStyleIndex.find(args);
    if (it != FStyleIndex.end()) return it->second;
    // Each style is allocated on its own, so its address stays valid when the vector grows; the
    // index and FStyleArray rely on that.
    FStyleList.push_back(std::make_unique<TStyleObj>(args, FEnv->Measurer()));
    TStyleObj* s = FStyleList.back().get();
    FStyleIndex.emplace(args, s);
    return s;
}

void THTMLTextString::Append(char16_t ch, TStyleObj* style) {
    // Both arrays grow together, which keeps the style of unit i at FStyleArray[i].
    FPlainText.push_back(ch);
    FStyleArray.push_back(style);
}

TStyleArgs THTMLTextString::InitialArgs() const {
    TStyleArgs a;
    a.fontName = FInitFontName;
    a.fontHeight = FInitFontHeight;
    a.fontStyle = FInitFontStyle;
    a.fontColor = FInitFontColor;
    return a;
}

// --- results ---

platform::Rect THTMLTextString::NeededRect() {
    EnsurePrepared();
    return FNeededRect;
}
int THTMLTextString::FirstLineMaxAsc() {
    EnsurePrepared();
    return FFirstLineMaxAsc;
}
int THTMLTextString::FirstLineMaxDescEL() {
    EnsurePrepared();
    return FFirstLineMaxDescEL;
}
const std::u16string& THTMLTextString::AccelatorList() {
    EnsurePrepared();
    return FAccelatorList;
}
const std::u16string& THTMLTextString::PlainText() {
    EnsurePrepared();
    // The reference is to the member itself: after a setter marks the text stale, the next
    // accessor call rewrites what it refers to. The other accessors that return references behave
    // the same way.
    return FPlainText;
}
const std::vector<TStyleObj*>& THTMLTextString::StyleArray() {
    EnsurePrepared();
    return FStyleArray;
}
size_t THTMLTextString::StyleCount() {
    EnsurePrepared();
    return FStyleList.size();
}
const std::vector<std::unique_ptr<THTDrawer>>& THTMLTextString::Drawers() {
    EnsurePrepared();
    return FMainRectList;
}
const std::vector<THTDrawer*>& THTMLTextString::VisibleDrawers() {
    EnsurePrepared();
    return FFilteredRectList;
}
const TBreakActionArray& THTMLTextString::BreakActions() {
    EnsurePrepared();
    return FBreakActionArr;
}
const std::vector<int>& THTMLTextString::LineStarts() {
    EnsurePrepared();
    return FLineStartArray;
}

const TStyleObj* THTMLTextString::InitStyle() {
    // When prepared, this is the first style created since the last clearing, or null if there was
    // none.
    if (FPrepared) return FStyleList.empty() ? nullptr : FStyleList.front().get();
    // Asking for the initial style does not trigger a parse. Each call in this state replaces the
    // object, so a pointer from an earlier one is no longer valid.
    FInitStyleObj = std::make_unique<TStyleObj>(InitialArgs(), FEnv->Measurer());
    return FInitStyleObj.get();
}

const THTImageList* THTMLTextString::ListForContext(uint8_t context) const {
    // Context 2 selects the second list and any other value the first. A list set on this object
    // wins over the environment's shared one, and the result can be null if that is missing too.
    const THTImageList* list = context == 2 ? FImageList2 : FImageList;
    if (list) return list;
    return FEnv->SharedImageList(context == 2 ? FImageListForControlType2
                                              : FImageListForControlType1);
}

void THTMLTextString::AssignTo(THTMLTextString& target) const {
    // What is not copied below, such as the paint rectangle, offset, initial font and environment,
    // stays as the target has it.
    target.FImageList2 = FImageList2;
    target.FValue = FValue;
    target.FTextEllipsis = FTextEllipsis;
    target.FWordWrap = FWordWrap;
    target.FForcedRipple = FForcedRipple;
    target.FRippleColor = FRippleColor;
    target.FAnchorColor = FAnchorColor;
    target.FShowAccelChar = FShowAccelChar;
    target.FHAlign = FHAlign;
    target.FAccelatorList.clear();
    target.FPlainText.clear();
    // The target is left stale, so it parses the copied value with its own font settings when a
    // result is next asked for.
    target.Prepare(false);
}

// --- links ---

static bool StartsWithNoCase(std::u16string_view s, std::u16string_view prefix) {
    // Only s is lowered, so the prefix must be given in lower case.
    return s.size() >= prefix.size() && LowerAscii(s.substr(0, prefix.size())) == prefix;
}

// Returns the link to open, or an empty string if it must not be opened. Anything that starts with
// "app", in either case, is refused at once.
std::u16string THTMLTextString::LinkToOpen(const std::u16string& url) {
    if (StartsWithNoCase(url, u"app")) return {};
    std::u16string target = url;
    if (url.find(u"://") == std::u16string::npos && url.find(u"mailto:") == std::u16string::npos)
        target = u"http://" + url;
    if (!StartsWithNoCase(target, u"http://") && !StartsWithNoCase(target, u"https://") &&
        !StartsWithNoCase(target, u"mailto:"))
        return {};
    return target;
}

void THTMLTextString::ExecuteAnchor(const std::u16string& url) {
    std::u16string target = LinkToOpen(url);
    // An empty target means that LinkToOpen refused the url, and the click then does nothing.
    if (!target.empty()) detail::OpenCheckedLink(target);
}

}  // namespace htmltext
