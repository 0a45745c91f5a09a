// The caption object on the engine's fixed-metrics canvas: the defaults of the nine variants, the
// HTML switch, the font rule, the settings that invalidate the owner, vertical placement when
// painting, links and accelerators, assigning one caption to another.
//
// Fixed metrics of the core's fallback font (height -11): characters 5 pixels wide, ascent 11,
// descent 3, so a line is 14 pixels high.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/base/ZuCore.h"
#include "toolkit/core/ZuWinControlCaption.h"
#include "toolkit/htmltext/FixedCanvas.h"

using namespace zu;
using htmltext::TFixedCanvas;
using htmltext::TFixedOp;
using platform::Rect;

namespace {

// The control a caption invalidates.
class TCountingOwner : public TZuStyledObject {
public:
    // Counts the repaint requests and paints nothing. Tests set Invalidations back to 0 before the
    // call they measure, so the count covers that call alone.
    void CoreInvalidate() override { ++Invalidations; }
    int Invalidations = 0;
};

// The captions made here keep the address of owner, and their handler captures the fixture. Both
// outlive them, because a test's local captions are destroyed before the fixture's members.
struct CaptionFixture : ::testing::Test {
    // The core font's height follows the DPI and the core is shared between tests. Setting 96
    // before each test also undoes the 144 that the font test leaves behind.
    void SetUp() override { GetCore().OverrideDPI(96); }
    // Builds the caption through a creator function, so the same helper serves every variant and
    // hands it back as the base type. Without an argument it makes the base caption.
    std::unique_ptr<TZuCaptionedComponentCaption> Make(
        TZuCaptionClass captionClass = &CreateCaptionOf<TZuCaptionedComponentCaption>) {
        auto caption = captionClass(&owner, &owner);
        // Records each notice as it comes, including the empty text that means no link is hot.
        // Tests that compare the whole list must clear it after their setup.
        caption->OnSetHotURL = [this](TZuCaptionedComponentCaption&, const std::u16string& url) {
            hotURLs.push_back(url);
        };
        return caption;
    }
    // The text pieces painted, in order.
    static std::vector<const TFixedOp*> Texts(const TFixedCanvas& canvas) {
        // The pointers lead into canvas.ops, so the canvas must outlive the list and must not be
        // painted on again while the list is in use.
        std::vector<const TFixedOp*> texts;
        for (const TFixedOp& op : canvas.ops)
            if (op.kind == TFixedOp::Text) texts.push_back(&op);
        return texts;
    }

    TCountingOwner owner;
    std::vector<std::u16string> hotURLs;
};

}  // namespace

TEST_F(CaptionFixture, EachVariantStartsWithItsDefaults) {
    // The defaults are listed as word wrap, horizontal alignment, vertical alignment, ellipsis.
    // The name goes into the failure messages, since the loop runs the same checks for all rows.
    struct Case {
        const char* name;
        TZuCaptionClass captionClass;
        TZuCaptionDefaults defaults;
    } cases[] = {
        {"base",
         &CreateCaptionOf<TZuCaptionedComponentCaption>,
         {false, afLeft, taCenterVert, teNone}},
        {"WWfAl",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAl>,
         {false, afLeft, taCenterVert, teNone}},
        {"WWfAlAVt",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAlAVt>,
         {false, afLeft, taTopJustify, teNone}},
        {"WWfAc",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAc>,
         {false, afCenter, taCenterVert, teNone}},
        {"WWfAlTEe",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWfAlTEe>,
         {false, afLeft, taCenterVert, teEnd}},
        {"WWtAlTEe",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWtAlTEe>,
         {true, afLeft, taCenterVert, teEnd}},
        {"WWtAlAVtTEeRGNf",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWtAlAVtTEeRGNf>,
         {true, afLeft, taTopJustify, teEnd}},
        {"WWtArTEe",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWtArTEe>,
         {true, afRight, taCenterVert, teEnd}},
        {"WWtArAVtTEeRGNf",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWtArAVtTEeRGNf>,
         {true, afRight, taTopJustify, teEnd}},
        {"WWtAcTEe",
         &CreateCaptionOf<TZuCaptionedComponentCaptionWWtAcTEe>,
         {true, afCenter, taCenterVert, teEnd}},
    };
    for (const Case& c : cases) {
        auto caption = Make(c.captionClass);
        const htmltext::THTMLTextString& text = caption->CaptionText();
        EXPECT_FALSE(caption->HTMLEnabled()) << c.name;
        EXPECT_EQ(text.WordWrap(), c.defaults.WordWrap) << c.name;
        EXPECT_EQ(text.AlignH(), c.defaults.AlignmentHorz) << c.name;
        EXPECT_EQ(caption->AlignmentVert(), c.defaults.AlignmentVert) << c.name;
        EXPECT_EQ(text.TextEllipsis(), c.defaults.TextEllipsis) << c.name;
        // From here on the expected values are the same for all variants, which is why they are
        // written out and not kept in the table.
        EXPECT_EQ(caption->ShadeMode(), shmNone) << c.name;
        EXPECT_TRUE(caption->ShowAccelChar()) << c.name;
        EXPECT_FALSE(caption->Ripple()) << c.name;
        EXPECT_EQ(caption->RippleColor(), platform::clRed) << c.name;
        EXPECT_EQ(text.AnchorColor(), platform::clBlue) << c.name;
    }
    // The ancestry of the variants with the region flag in their name.
    auto checkBox = Make(&CreateCaptionOf<TZuCaptionedComponentCaptionWWtArAVtTEeRGNf>);
    // A non-null cast shows that this variant derives from WWtArTEe, so it can stand wherever that
    // one is expected. In the table the two differ only in vertical alignment, top against centre.
    EXPECT_NE(dynamic_cast<TZuCaptionedComponentCaptionWWtArTEe*>(checkBox.get()), nullptr);
}

TEST_F(CaptionFixture, HtmlSwitchKeepsTheText) {
    auto caption = Make();
    caption->CaptionText().SetValue(u"<b>tučně</b> a <i>dál</i>");
    caption->SetWordWrap(true);
    // Word wrap and the image list are set before the switch to values that must survive it,
    // because switching replaces the object that holds them.
    caption->CaptionText().SetImageListForControlType1(ilt24);
    EXPECT_EQ(caption->CaptionText().PlainText(), u"<b>tučně</b> a <i>dál</i>");
    // Drops earlier notices, so the list checked at the end holds just those of the three
    // SetHTMLEnabled calls below.
    hotURLs.clear();
    caption->SetHTMLEnabled(true);
    EXPECT_TRUE(caption->HTMLEnabled());
    // CaptionText() is asked again after the switch; a reference taken before it would belong to
    // the replaced text object.
    EXPECT_EQ(caption->CaptionText().PlainText(), u"tučně a dál");
    // The settings go over to the new text object.
    EXPECT_TRUE(caption->WordWrap());
    EXPECT_EQ(caption->CaptionText().ImageListForControlType1(), ilt24);
    // The repeated call changes nothing in the text but still sends its empty notice, which is why
    // three notices are expected and not two.
    caption->SetHTMLEnabled(true);  // already marked up: the same object stays
    caption->SetHTMLEnabled(false);
    // The tags come back, so what passes between the two objects is the raw value and not the
    // stripped plain text.
    EXPECT_EQ(caption->CaptionText().PlainText(), u"<b>tučně</b> a <i>dál</i>");
    // Each switch first forgets the hot link.
    EXPECT_EQ(hotURLs, (std::vector<std::u16string>{u"", u"", u""}));
}

TEST_F(CaptionFixture, FontIsTheCoreFontColouredByTheControl) {
    auto caption = Make();
    std::u16string coreName;
    int coreHeight = 0;
    GetCore().GetCoreFont(coreName, coreHeight);
    caption->DoUpdateFont(false);
    // Holding this reference through the test works because HTML is never switched here, so the
    // caption keeps the same text object and each later DoUpdateFont shows through it.
    const htmltext::THTMLTextString& text = caption->CaptionText();
    EXPECT_EQ(text.InitFontName(), coreName);
    EXPECT_EQ(text.InitFontHeight(), coreHeight);
    EXPECT_EQ(text.InitFontColor(), platform::clBlack);
    EXPECT_EQ(text.InitFontStyle(), 0u);

    bool resetSeen = false;
    // The handler gets the font already filled from the core and changes it in place. It doubles
    // the height it finds, so a result of coreHeight * 2 proves that the core's value came first:
    // -11 would become -22.
    caption->OnUpdateFont = [&](TZuCaptionedComponentCaption&, bool reset,
                                platform::FontSpec& font) {
        resetSeen = reset;
        font.Height *= 2;
        font.FontColor = platform::clRed;
        font.Style = platform::fsBold;
    };
    owner.Invalidations = 0;
    caption->DoUpdateFont(false);
    EXPECT_FALSE(resetSeen);
    // Without a reset the new font reaches the text but the owner is not asked to repaint; the
    // call with true below asks exactly once.
    EXPECT_EQ(owner.Invalidations, 0);
    EXPECT_EQ(text.InitFontHeight(), coreHeight * 2);
    EXPECT_EQ(text.InitFontColor(), platform::clRed);
    EXPECT_EQ(text.InitFontStyle(), platform::fsBold);
    caption->DoUpdateFont(true);  // a reset repaints the control
    EXPECT_TRUE(resetSeen);
    EXPECT_EQ(owner.Invalidations, 1);

    // At another DPI the core font is taller.
    GetCore().OverrideDPI(144);
    // With the handler still in place the height would be doubled as well. Without it only the DPI
    // counts: 144 / 96 is 3 / 2, and a height of -11 gives -33 / 2, which integer division cuts to
    // -16.
    caption->OnUpdateFont = nullptr;
    caption->DoUpdateFont(false);
    EXPECT_EQ(text.InitFontHeight(), coreHeight * 3 / 2);
}

TEST_F(CaptionFixture, SettingsInvalidateTheOwnerOnlyWhenTheyChange) {
    auto caption = Make();
    // The steps run in order on one caption and build on each other: the second word wrap expects
    // 0 because the first has already turned it on. The ripple colour also expects 0, since red is
    // its default.
    struct Step {
        const char* what;
        std::function<void()> set;
        int invalidations;
    } steps[] = {
        {"word wrap on", [&] { caption->SetWordWrap(true); }, 1},
        {"word wrap again", [&] { caption->SetWordWrap(true); }, 0},
        {"centred", [&] { caption->SetAlignmentHorz(afCenter); }, 1},
        {"ellipsis", [&] { caption->SetTextEllipsis(teEnd); }, 1},
        {"ripple", [&] { caption->SetRipple(true); }, 1},
        {"ripple colour same", [&] { caption->SetRippleColor(platform::clRed); }, 0},
        {"no accelerators", [&] { caption->SetShowAccelChar(false); }, 1},
        {"vertical", [&] { caption->SetAlignmentVert(taBottomJustify); }, 1},
        {"shade", [&] { caption->SetShadeMode(shmShade); }, 1},
        {"outline", [&] { caption->SetShiftOutline(TShiftOutline(2, 2, -2, -2)); }, 1},
    };
    for (const Step& s : steps) {
        // Cleared for every step, so that the number belongs to this setter and includes neither
        // the making of the caption nor the steps before.
        owner.Invalidations = 0;
        s.set();
        EXPECT_EQ(owner.Invalidations, s.invalidations) << s.what;
    }
    // Reads the values back from the text object, which shows that the caption's setters pass them
    // on and do not merely repaint. The ripple arrives there as ForcedRipple.
    const htmltext::THTMLTextString& text = caption->CaptionText();
    EXPECT_TRUE(text.WordWrap());
    EXPECT_EQ(text.AlignH(), afCenter);
    EXPECT_EQ(text.TextEllipsis(), teEnd);
    EXPECT_TRUE(text.ForcedRipple());
    EXPECT_FALSE(text.ShowAccelChar());
    EXPECT_EQ(caption->ShiftOutline().ShadeX(), 2);
}

TEST_F(CaptionFixture, PaintPlacesTheTextVertically) {
    struct Case {
        TAlignmentVert alignment;
        int height;
        // The ascent of 11 plus the offset of the 14-pixel line. In a height of 40 the spare space
        // is 26: bottom gives 11 + 26 = 37, centre 11 + 13 = 24. A height of 41 leaves 27, whose
        // half is rounded down to 13, so the baseline stays at 24.
        int baseline;
    } cases[] = {
        {taTopJustify, 40, 11},
        {taBottomJustify, 40, 11 + 26},
        {taCenterVert, 40, 11 + 13},
        {taCenterVert, 41, 11 + 13},
        // Taller than the rectangle: moved up by half the excess and cut by the rectangle.
        {taCenterVert, 10, 11 - 2},
        {taBottomJustify, 10, 11 - 4},
    };
    for (const Case& c : cases) {
        auto caption = Make();
        caption->SetAlignmentVert(c.alignment);
        caption->CaptionText().SetValue(u"Stav");
        TFixedCanvas canvas;
        // The point (-1, -1) lies outside the rectangle, so no link can be under it. The text
        // needs 4 * 5 = 20 of the 200 pixels and therefore stays in one piece.
        caption->PaintTo(canvas, {5, 0, 205, c.height}, true, platform::clWhite, platform::clBlack,
                         {-1, -1});
        const auto texts = Texts(canvas);
        // An ASSERT, because texts[0] is read next and must exist.
        ASSERT_EQ(texts.size(), 1u) << c.alignment << " " << c.height;
        EXPECT_EQ(texts[0]->at.Y, c.baseline) << c.alignment << " " << c.height;
        EXPECT_EQ(texts[0]->at.X, 5);
        // The line (ascent 11, descent 3) cut by the rectangle.
        EXPECT_EQ(texts[0]->clip.top, std::max(0, c.baseline - 11));
        // For the centred line in a height of 10 the baseline is 9: the line would reach from -2
        // to 12, and the clip keeps 0 to 10.
        EXPECT_EQ(texts[0]->clip.bottom, std::min(c.height, c.baseline + 3));
    }
}

TEST_F(CaptionFixture, PaintOfAnEmptyTextDoesNothing) {
    auto caption = Make();
    TFixedCanvas canvas;
    // The point (1, 1) is inside the rectangle, yet the list of hot links stays empty: with no
    // text, not even the notice of no link is sent.
    caption->PaintTo(canvas, {0, 0, 100, 20}, true, platform::clWhite, platform::clBlack, {1, 1});
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_TRUE(hotURLs.empty());
}

TEST_F(CaptionFixture, DisabledTextIsEmbossedInTheGivenColours) {
    auto caption = Make();
    caption->CaptionText().SetValue(u"Vypnuto");
    TFixedCanvas canvas;
    // The fourth argument, false, asks for the disabled look. The text is then painted twice,
    // first in the first colour and then over it in the second, so the order of the two pieces
    // matters.
    caption->PaintTo(canvas, {0, 0, 100, 14}, false, 0xAAAAAA, 0x555555, {-1, -1});
    const auto texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->color, 0xAAAAAAu);
    EXPECT_EQ(texts[1]->color, 0x555555u);
    EXPECT_EQ(texts[1]->at.X, texts[0]->at.X - 1);  // the shadow one pixel up and left
}

TEST_F(CaptionFixture, LinksAreFoundWhilePaintingAndByHitTest) {
    auto caption = Make();
    // Comes before SetValue, so the anchor is read as markup. The switch also sends an empty
    // notice, which the clear below removes before painting.
    caption->SetHTMLEnabled(true);
    caption->CaptionText().SetValue(u"Nápověda: <a href=\"example.org/pomoc\">odkaz</a>");
    TFixedCanvas canvas;
    hotURLs.clear();
    // "Nápověda: " is 10 characters, 50 pixels; the link from x = 50 to 75.
    caption->PaintTo(canvas, {0, 0, 200, 14}, true, platform::clWhite, platform::clBlack, {60, 5});
    EXPECT_EQ(hotURLs, (std::vector<std::u16string>{u"example.org/pomoc"}));
    std::u16string url;
    // Of the three points only x = 52 falls between 50 and 75; 20 is on the plain text and 80
    // beyond its end. The height 7 is the middle of the 14-pixel line.
    EXPECT_TRUE(caption->IsAnchor({52, 7}, url));
    EXPECT_EQ(url, u"example.org/pomoc");
    EXPECT_FALSE(caption->IsAnchor({20, 7}, url));
    EXPECT_FALSE(caption->IsAnchor({80, 7}, url));

    std::vector<std::u16string> opened;
    // Takes the place of the real opener, so the test starts no browser and can see what would be
    // opened.
    htmltext::SetLinkOpener([&](const std::u16string& u) { opened.push_back(u); });
    // The misses above may have emptied url, so the same address is supplied in that case.
    TZuCaptionedComponentCaption::ExecuteAnchor(url.empty() ? u"example.org/pomoc" : url);
    TZuCaptionedComponentCaption::ExecuteAnchor(u"app:nastaveni");  // the program's own: not opened
    TZuCaptionedComponentCaption::ExecuteAnchor(u"https://example.org/");
    // The recorder refers to the local list and must be taken out before that list goes away.
    htmltext::SetLinkOpener(nullptr);
    EXPECT_EQ(opened,
              (std::vector<std::u16string>{u"http://example.org/pomoc", u"https://example.org/"}));
}

TEST_F(CaptionFixture, AcceleratorsAndNeededRect) {
    auto caption = Make();
    caption->CaptionText().SetValue(u"&soubor a &&dál");
    // The letter after a single & is reported in upper case. The doubled && stands for a plain
    // ampersand, so the d after it is not listed.
    EXPECT_EQ(caption->AcceleratorList(), u"S");
    caption->CaptionText().SetValue(u"Dva\r\nřádky");
    // 5 characters of 5 pixels, plus one; two lines of 14.
    EXPECT_EQ(caption->NeededRectFor({10, 20, 500, 500}), (Rect{10, 20, 36, 48}));
}

TEST_F(CaptionFixture, AssignCopiesTextSettingsAndTheHtmlSwitch) {
    // This variant wraps, centres and ends in an ellipsis, while the target's class does none of
    // these, so the checks below cannot pass on the target's own defaults.
    auto source = Make(&CreateCaptionOf<TZuCaptionedComponentCaptionWWtAcTEe>);
    source->SetHTMLEnabled(true);
    source->CaptionText().SetValue(u"<b>Karta</b>");
    source->SetAlignmentVert(taBottomJustify);
    source->SetShadeMode(shmLightAndShade);
    source->SetShiftOutline(TShiftOutline(3, 3, -3, -3));
    // A separate owner, so that the repaints counted are the target's and not those of the
    // source's setters.
    TCountingOwner targetOwner;
    TZuCaptionedComponentCaptionWWfAl target(&targetOwner, &targetOwner);
    target.Assign(*source);
    EXPECT_TRUE(target.HTMLEnabled());
    EXPECT_EQ(target.CaptionText().PlainText(), u"Karta");
    EXPECT_TRUE(target.WordWrap());
    EXPECT_EQ(target.AlignmentHorz(), afCenter);
    EXPECT_EQ(target.TextEllipsis(), teEnd);
    EXPECT_EQ(target.AlignmentVert(), taBottomJustify);
    EXPECT_EQ(target.ShadeMode(), shmLightAndShade);
    EXPECT_EQ(target.ShiftOutline().LightY(), -3);
    // Only that a repaint was asked for matters; how many times is left open.
    EXPECT_GT(targetOwner.Invalidations, 0);
}
