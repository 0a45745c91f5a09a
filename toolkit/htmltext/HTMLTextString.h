#pragma once
// The text object behind every caption, label, hint and menu item: it holds a source text, turns
// it into a plain text with one style per character (TTextString: plain text; THTMLString: the
// toolkit's small HTML dialect), finds the line-break opportunities, lays the text out in a
// rectangle as positioned pieces (drawers), paints them and tells which link lies under a point.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/htmltext/HtmlCanvas.h"
#include "toolkit/htmltext/LineBreak.h"
#include "toolkit/htmltext/StyleObj.h"

namespace htmltext {

class THTMLTextString;

enum THTPaintColorRegime { pcrNormal, pcrHighlight, pcrShadow };
enum THTPaintOffsetRegime { porNone, porMinus1, porPlusOXY };
enum THTPaintPriorityRegime { pprMain, pprOther, pprTest };

// One paint pass over the drawers.
struct THTPaintPass {
    THTCanvas* canvas = nullptr;
    THTPaintColorRegime color = pcrNormal;
    THTPaintOffsetRegime offset = porNone;
    THTPaintPriorityRegime priority = pprMain;
    platform::Color colorHighlight = platform::clNone;
    platform::Color colorShadow = platform::clNone;
    int ox = 0, oy = 0;
    int rippleIdx = 0;             // where the next ripple tile starts
    int lastRippleBaseLineY = -1;  // the baseline the ripple tiles ran on
    platform::Point mousePoint{-1, -1};
    bool enabledState = true;  // images are drawn disabled otherwise
    std::u16string mouseURL;
};

class THTDrawer {
public:
    explicit THTDrawer(THTMLTextString* parent) : FParent(parent) {}
    virtual ~THTDrawer() = default;
    virtual void Paint(THTPaintPass& pass) = 0;

    THTMLTextString* FParent;
    platform::Rect FRect;
    int FZOrder = 0;
    int FIdxFrom = 0, FIdxTo = -1, FIdxPaintTo = -1;
    int FSX = 0, FSY = 0;
    int FBaseLineY = 0;
    bool FAddEllipsis = false;
    int FLineX = 0;  // left edge within the line before alignment

protected:
    // Shared by all kinds: the moved and clipped rectangle, accelerator and strike lines,
    // ripple, ellipsis and hit test. Returns false when the piece paints nothing.
    bool PaintCommon(THTPaintPass& pass, platform::Rect& moved, int& baseline,
                     platform::Color& color);
    void PaintEllipsis(THTPaintPass& pass, const platform::Rect& moved, int baseline,
                       platform::Color color, int paintedWidth);
};

class THTDrawerText : public THTDrawer {
public:
    using THTDrawer::THTDrawer;
    void Paint(THTPaintPass& pass) override;
};

class THTDrawerImage : public THTDrawer {
public:
    using THTDrawer::THTDrawer;
};

class THTDrawerImageOfImageList : public THTDrawerImage {
public:
    using THTDrawerImage::THTDrawerImage;
    void Paint(THTPaintPass& pass) override;
};

class THTDrawerImageOfSSYS : public THTDrawerImage {
public:
    using THTDrawerImage::THTDrawerImage;
    void Paint(THTPaintPass& pass) override;
};

class THTDrawerImageOfLSYS : public THTDrawerImageOfSSYS {
public:
    using THTDrawerImageOfSSYS::THTDrawerImageOfSSYS;
};

// What a text object is made with; each field can be changed later through its property.
struct THTMLTextArgs {
    std::u16string value{};  // {}: leaving it out is then no missing initializer to GCC
    const THTImageList* imageList = nullptr;
    platform::Point offset{0, 0};
    zu::TTextEllipsis textEllipsis = zu::teNone;
    zu::TAlignFlags hAlign = zu::afLeft;
    bool wordWrap = false;
    // Lays out only the lines the rectangle shows (again at each new offset): for a text painted
    // once.
    bool optimizeForSingleDraw = false;
    // Paints through a clip region of the paint rectangle (combined with the canvas's own).
    bool canCreateRGN = false;
    bool canCombineRGN = false;
    bool ripple = false;
    platform::Color rippleColor = platform::clRed;
    platform::Color anchorColor = platform::clBlue;
    bool showAccelChar = false;
    // nullptr: the environment installed for the process.
    THTEnvironment* environment = nullptr;
};

class THTMLTextString {
public:
    explicit THTMLTextString(THTMLTextArgs args);
    virtual ~THTMLTextString();
    THTMLTextString(const THTMLTextString&) = delete;
    THTMLTextString& operator=(const THTMLTextString&) = delete;

    // Source and what changes the parse result.
    const std::u16string& Value() const { return FValue; }
    void SetValue(std::u16string value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool v);
    const std::u16string& InitFontName() const { return FInitFontName; }
    void SetInitFontName(std::u16string v);
    int InitFontHeight() const { return FInitFontHeight; }
    void SetInitFontHeight(int v);
    platform::FontStyles InitFontStyle() const { return FInitFontStyle; }
    void SetInitFontStyle(platform::FontStyles v);
    platform::Color InitFontColor() const { return FInitFontColor; }
    void SetInitFontColor(platform::Color v);
    const THTImageList* ImageList() const { return FImageList; }
    void SetImageList(const THTImageList* v);
    const THTImageList* ImageList2() const { return FImageList2; }
    void SetImageList2(const THTImageList* v);
    zu::TCoreImageListType ImageListForControlType1() const { return FImageListForControlType1; }
    void SetImageListForControlType1(zu::TCoreImageListType v);
    zu::TCoreImageListType ImageListForControlType2() const { return FImageListForControlType2; }
    void SetImageListForControlType2(zu::TCoreImageListType v);

    // Geometry.
    const platform::Rect& PaintRect() const { return FRect; }
    void SetPaintRect(const platform::Rect& r);
    zu::TTextEllipsis TextEllipsis() const { return FTextEllipsis; }
    void SetTextEllipsis(zu::TTextEllipsis v);
    zu::TAlignFlags AlignH() const { return FHAlign; }
    void SetAlignH(zu::TAlignFlags v);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);
    bool OptimizeForSingleDraw() const { return FOptimizeForSingleDraw; }
    void SetOptimizeForSingleDraw(bool v) { FOptimizeForSingleDraw = v; }
    platform::Point Offset() const { return FOffset; }
    void SetOffset(platform::Point p);

    // Look.
    bool ForcedRipple() const { return FForcedRipple; }
    void SetForcedRipple(bool v) { FForcedRipple = v; }
    platform::Color RippleColor() const { return FRippleColor; }
    void SetRippleColor(platform::Color v) { FRippleColor = v; }
    platform::Color AnchorColor() const { return FAnchorColor; }
    void SetAnchorColor(platform::Color v);

    // Results; reading them prepares the object.
    platform::Rect NeededRect();
    int FirstLineMaxAsc();
    int FirstLineMaxDescEL();
    int FirstLineHeight() { return FirstLineMaxAsc() + FirstLineMaxDescEL(); }
    const std::u16string& AccelatorList();
    // The first style when prepared (nullptr when there is none), otherwise a fresh style of the
    // initial font.
    const TStyleObj* InitStyle();

    void Paint(THTCanvas& canvas, bool enabled, platform::Color colorENHighlight,
               platform::Color colorENShadow, platform::Color colorHSHighlight,
               platform::Color colorHSShadow, zu::TShadeMode shadeMode,
               const zu::TShiftOutline& shiftOutline, platform::Point mousePoint,
               std::u16string& mouseURL);
    bool IsAnchor(platform::Point mousePoint, std::u16string& mouseURL);
    // Opens a link of a text. Only web and mail links are opened (a link from markup must never
    // start a program); "app..." links are the program's own and are not opened.
    static void ExecuteAnchor(const std::u16string& url);
    // The address ExecuteAnchor would open, or empty when it opens nothing.
    static std::u16string LinkToOpen(const std::u16string& url);
    void AssignTo(THTMLTextString& target) const;

    // The parse and layout, for the controls that build on them and for tests.
    const std::u16string& PlainText();
    const std::vector<TStyleObj*>& StyleArray();
    size_t StyleCount();
    const std::vector<std::unique_ptr<THTDrawer>>& Drawers();
    const std::vector<THTDrawer*>& VisibleDrawers();
    const TBreakActionArray& BreakActions();
    const std::vector<int>& LineStarts();
    THTEnvironment& Environment() const { return *FEnv; }

    // Used by the drawers.
    const THTImageList* ListForContext(uint8_t context) const;

protected:
    virtual void Parse() = 0;

    // Parse helpers shared by the two modes.
    TStyleObj* FindOrCreateStyle(const TStyleArgs& args);
    void Append(char16_t ch, TStyleObj* style);
    TStyleArgs InitialArgs() const;

    bool FPrepared = false;
    bool FCompiled = false;
    bool FCanCreateRGN;
    bool FCanCombineRGN;
    const THTImageList* FImageList;
    const THTImageList* FImageList2 = nullptr;
    zu::TCoreImageListType FImageListForControlType1 = zu::ilt16;
    zu::TCoreImageListType FImageListForControlType2 = zu::ilt16;
    std::u16string FValue;
    zu::TTextEllipsis FTextEllipsis;
    bool FWordWrap;
    bool FOptimizeForSingleDraw;
    bool FForcedRipple;
    platform::Color FRippleColor;
    platform::Color FAnchorColor;
    bool FShowAccelChar;
    bool FDeleteLastSpaceOnLine = false;
    std::u16string FInitFontName;
    int FInitFontHeight;
    platform::FontStyles FInitFontStyle = 0;
    platform::Color FInitFontColor = platform::clBlack;
    std::u16string FAccelatorList;
    std::u16string FPlainText;
    std::vector<std::unique_ptr<TStyleObj>> FStyleList;
    std::vector<TStyleObj*> FStyleArray;
    std::vector<int> FStyleLenIdxArr;
    TBreakClassArray FBreakClassArr;
    TBreakActionArray FBreakActionArr;
    std::vector<int> FLineStartArray;
    std::vector<int> FBreakLenIdxArr;
    platform::Rect FRect;
    platform::Rect FNeededRect;
    platform::Point FOffset;
    zu::TAlignFlags FHAlign;
    std::vector<std::unique_ptr<THTDrawer>> FMainRectList;
    std::vector<THTDrawer*> FLeftRectList, FRightRectList, FTopRectList, FBottomRectList;
    std::vector<THTDrawer*> FFilteredRectList;
    int FFirstLineMaxAsc = 0;
    int FFirstLineMaxDescEL = 0;

    void Prepare(bool prepare);

private:
    friend class THTDrawer;
    friend class THTDrawerText;
    friend class THTDrawerImageOfImageList;
    friend class THTDrawerImageOfSSYS;
    friend class TLayouter;

    void EnsurePrepared();
    void ClearStyles();
    // The laid-out pieces and the lists that sort them.
    void ClearDrawers();
    void ComputeRunLengths();
    void Layout();
    void FilterVisible();
    void RunPass(THTPaintPass& pass);

    THTEnvironment* FEnv;
    std::unordered_map<TStyleArgs, TStyleObj*, TStyleArgsHash> FStyleIndex;
    std::unique_ptr<TStyleObj> FInitStyleObj;
};

// Plain text: line ends and tabs are honoured; with ShowAccelChar an ampersand marks the
// accelerator character.
class TTextString : public THTMLTextString {
public:
    using THTMLTextString::THTMLTextString;

protected:
    void Parse() override;
};

// The toolkit's HTML dialect.
class THTMLString : public THTMLTextString {
public:
    explicit THTMLString(THTMLTextArgs args);

    // With a positive value n before a parse, the parse replaces it by the shortest source length
    // of at least n at which the source can be cut without splitting a tag or entity.
    int CorrectPlainTextLength() const { return FCorrectPlainTextLength; }
    void SetCorrectPlainTextLength(int v);

protected:
    void Parse() override;

private:
    class TBuilder;

    int FCorrectPlainTextLength = 0;
};

namespace detail {
void OpenCheckedLink(const std::u16string& url);
}

}  // namespace htmltext
