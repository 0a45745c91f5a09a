// Layout with fixed metrics (font -18: characters 9 px wide, 10 in bold; ascent 18, descent 5),
// painting passes, hit testing and links.

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace htmltext::test {
namespace {

// Paints once onto a fresh recording canvas and returns the operations in the order they were
// made. White is the highlight and mid-grey the shadow, which is how the tests tell the passes
// apart. The mouse point lies outside the text, so no link is hit.
std::vector<TFixedOp> PaintOps(THTMLTextString& t, bool enabled = true,
                               zu::TShadeMode shade = zu::shmNone) {
    TFixedCanvas canvas;
    std::u16string url;
    t.Paint(canvas, enabled, platform::clWhite, platform::RGBColor(128, 128, 128), platform::clNone,
            platform::clNone, shade, zu::TShiftOutline{}, {-1, -1}, url);
    return canvas.ops;
}

std::vector<TFixedOp> Texts(const std::vector<TFixedOp>& ops) {
    std::vector<TFixedOp> r;
    for (const auto& op : ops)
        if (op.kind == TFixedOp::Text) r.push_back(op);
    return r;
}

struct Piece {
    const char* text;
    platform::Rect rect;
};

void ExpectPieces(THTMLTextString& t, std::vector<Piece> expected, const std::string& what) {
    const auto& ds = t.Drawers();
    // ASSERT_EQ leaves only this helper, not the calling test. It also keeps the loop from reading
    // past the end of the expected pieces.
    ASSERT_EQ(ds.size(), expected.size()) << what;
    for (size_t i = 0; i < ds.size(); ++i) {
        // FIdxTo is the index of the last character of the piece, not one past it, hence the + 1.
        auto piece = t.PlainText().substr(ds[i]->FIdxFrom, ds[i]->FIdxTo - ds[i]->FIdxFrom + 1);
        EXPECT_EQ(S(piece), expected[i].text) << what << " piece " << i;
        EXPECT_EQ(ds[i]->FRect, expected[i].rect)
            << what << " piece " << i << ": " << ds[i]->FRect.left << "," << ds[i]->FRect.top << ","
            << ds[i]->FRect.right << "," << ds[i]->FRect.bottom;
    }
}

// The needed width has one spare pixel on top of the text, so even empty text reports 1, with a
// height of 0. Markup without any content counts as empty.
TEST(Layout, EmptyTextIsOnePixelWideAndPaintsNothing) {
    TFixedEnvironment env;
    TOptions o;
    o.rect = {10, 20, 200, 100};
    auto t = Make<THTMLString>(env, "", o);
    EXPECT_EQ(t->NeededRect(), (platform::Rect{10, 20, 11, 20}));
    EXPECT_TRUE(Texts(PaintOps(*t)).empty());
    auto markupOnly = Make<THTMLString>(env, "<b></b><!-- x -->", o);
    EXPECT_EQ(markupOnly->NeededRect(), (platform::Rect{10, 20, 11, 20}));
}

TEST(Layout, Geometry) {
    struct Case {
        const char* name;
        bool html;
        const char* source;
        TOptions options;
        platform::Rect needed;
        std::vector<Piece> pieces;
    };
    // Both helpers give a box far higher than any case needs, so only the width decides about line
    // breaks and alignment.
    auto wrap = [](int w, zu::TAlignFlags a = zu::afLeft) {
        TOptions o;
        o.rect = {0, 0, w, 500};
        o.wordWrap = true;
        o.align = a;
        return o;
    };
    auto nowrap = [](int w, zu::TAlignFlags a = zu::afLeft) {
        TOptions o;
        o.rect = {0, 0, w, 500};
        o.align = a;
        return o;
    };
    // A line is 18 + 5 = 23 high and the needed width is the widest line plus 1. Spaces swallowed
    // at a break do not count: in the wrapped HTML case the line is 3 x 9 = 27 wide, in the plain
    // one 36. Alignment leaves the needed size alone: two letters need 19 pixels whether they
    // start at 0, 41 or 82. In the block case the first line has 60 - 45 = 15 pixels to spare,
    // which go before the space and move it from 18 to 33.
    std::vector<Case> cases = {
        {"one line", true, "ab cd", nowrap(500), {0, 0, 46, 23}, {{"ab cd", {0, 0, 45, 23}}}},
        {"long word overflows",
         true,
         "abcdefghij klm",
         wrap(50),
         {0, 0, 91, 46},
         {{"abcdefghij ", {0, 0, 90, 23}}, {"klm", {0, 23, 27, 46}}}},
        {"wrap swallows the space (html)",
         true,
         "aaa bbb",
         wrap(60),
         {0, 0, 28, 46},
         {{"aaa ", {0, 0, 27, 23}}, {"bbb", {0, 23, 27, 46}}}},
        {"wrap keeps the space (plain)",
         false,
         "aaa bbb",
         wrap(60),
         {0, 0, 37, 46},
         {{"aaa ", {0, 0, 36, 23}}, {"bbb", {0, 23, 27, 46}}}},
        {"break inside an earlier piece",
         true,
         "aa b<b>bbbbb</b>",
         wrap(60),
         {0, 0, 60, 46},
         {{"aa ", {0, 0, 18, 23}}, {"b", {0, 23, 9, 46}}, {"bbbbb", {9, 23, 59, 46}}}},
        {"right", true, "ab", nowrap(100, zu::afRight), {0, 0, 19, 23}, {{"ab", {82, 0, 100, 23}}}},
        {"center",
         true,
         "ab",
         nowrap(100, zu::afCenter),
         {0, 0, 19, 23},
         {{"ab", {41, 0, 59, 23}}}},
        {"block, last line left",
         true,
         "aa bb cc dd",
         wrap(60, zu::afBlock),
         {0, 0, 46, 46},
         {{"aa", {0, 0, 18, 23}},
          {" ", {33, 0, 42, 23}},
          {"bb", {42, 0, 60, 23}},
          {" ", {60, 0, 60, 23}},
          {"cc", {0, 23, 18, 46}},
          {" ", {18, 23, 27, 46}},
          {"dd", {27, 23, 45, 46}}}},
        {"line separator: no gap",
         true,
         "a<br>b",
         nowrap(100),
         {0, 0, 10, 46},
         {{"a\u2028", {0, 0, 9, 23}}, {"b", {0, 23, 9, 46}}}},
        {"paragraph separator: gap of 18/23",
         true,
         "a\u2029b",
         nowrap(100),
         {0, 0, 10, 64},
         {{"a\u2029", {0, 0, 9, 23}}, {"b", {0, 41, 9, 64}}}},
        {"empty lines keep their height",
         true,
         "a<br><br>b",
         nowrap(100),
         {0, 0, 10, 69},
         {{"a\u2028", {0, 0, 9, 23}}, {"\u2028", {0, 23, 0, 46}}, {"b", {0, 46, 9, 69}}}},
        {"bulleted list",
         true,
         "<ul><li>a</ul>",
         nowrap(100),
         {0, 0, 60, 23},
         {{"\u2022", {19, 0, 32, 23}}, {"a", {50, 0, 59, 23}}, {"\u2028", {59, 0, 59, 23}}}},
        {"numbered list",
         true,
         "<ol><li>x<li>y</ol>",
         nowrap(100),
         {0, 0, 60, 46},
         {{"1.", {14, 0, 32, 23}},
          {"x\u2028", {50, 0, 59, 23}},
          {"2.", {14, 23, 32, 46}},
          {"y", {50, 23, 59, 46}},
          {"\u2028", {59, 23, 59, 46}}}},
        {"subscript",
         true,
         "a<sub>b</sub>",
         nowrap(100),
         {0, 0, 17, 24},
         {{"a", {0, 0, 9, 24}}, {"b", {9, 2, 16, 26}}}},
        {"superscript",
         true,
         "a<sup>b</sup>",
         nowrap(100),
         {0, 0, 17, 28},
         {{"a", {0, 0, 9, 28}}, {"b", {9, -8, 16, 20}}}},
        {"paragraph margins",
         true,
         "<p>a</p><p>b</p>",
         nowrap(100),
         {0, 0, 10, 55},
         {{"a", {0, 0, 9, 23}},
          {"\u2028", {9, 0, 9, 23}},
          {"b", {0, 32, 9, 55}},
          {"\u2028", {9, 32, 9, 55}}}},
    };
    // Sub- and superscript rectangles have the height of the whole line, moved by the piece's
    // baseline offset: 0 to 24 moved down by 2 is 2 to 26, and 0 to 28 moved up by 8 is -8 to 20.
    // List markers end at x = 32, 18 pixels before the item text at 50, whatever their own width.
    // The second paragraph starts at 32, which is a line of 23 and a margin of 9.
    for (auto& c : cases) {
        TFixedEnvironment env;
        std::unique_ptr<THTMLTextString> t;
        if (c.html)
            t = Make<THTMLString>(env, c.source, c.options);
        else
            t = Make<TTextString>(env, c.source, c.options);
        EXPECT_EQ(t->NeededRect(), c.needed)
            << c.name << ": " << t->NeededRect().right << "x" << t->NeededRect().bottom;
        ExpectPieces(*t, c.pieces, c.name);
    }
}

// A subscript hangs 2 pixels below the line's baseline. A superscript stands 8 above it and needs
// more room at the top, so the baseline of the whole line drops from 18 to 23 and the raised
// letter ends up at 15. The height is then 23 + 5 = 28.
TEST(Layout, Baselines) {
    TFixedEnvironment env;
    auto sub = Make<THTMLString>(env, "a<sub>b</sub>");
    EXPECT_EQ(sub->Drawers()[0]->FBaseLineY, 18);
    EXPECT_EQ(sub->Drawers()[1]->FBaseLineY, 20);
    auto sup = Make<THTMLString>(env, "a<sup>b</sup>");
    EXPECT_EQ(sup->Drawers()[0]->FBaseLineY, 23);
    EXPECT_EQ(sup->Drawers()[1]->FBaseLineY, 15);
    EXPECT_EQ(sup->FirstLineMaxAsc(), 23);
    EXPECT_EQ(sup->FirstLineMaxDescEL(), 5);
    EXPECT_EQ(sup->FirstLineHeight(), 28);
}

TEST(Layout, EllipsisStaysInside) {
    // The longest beginning that still leaves room for the ellipsis is kept. At width 50 four
    // letters and the ellipsis take 36 + 9 = 45, while a fifth letter would make it 54. With bold
    // in third place it is 27 + 10 + 10 = 47. At width 10 only the ellipsis is left, and text that
    // fits gets none, so its position stays -1.
    struct Case {
        const char* source;
        int width;
        const char* shown;  // painted texts joined
        int ellipsisX;
    } cases[] = {
        {"abcdefghij", 50, "abcd|\u2026", 36},
        {"abcd<b>ef</b>gh", 50, "abcd|\u2026", 36},  // the ellipsis goes to the previous piece
        {"abc<b>defgh</b>", 50, "abc|d|\u2026", 37},
        {"ab<b>c</b>defghij", 40, "ab|c|\u2026", 28},  // cut in the remembered piece
        {"abcdefghij", 10, "\u2026", 0},
        {"fits", 100, "fits", -1},
    };
    for (const auto& c : cases) {
        TFixedEnvironment env;
        TOptions o;
        o.rect = {0, 0, c.width, 100};
        o.ellipsis = zu::teEnd;
        auto t = Make<THTMLString>(env, c.source, o);
        std::string shown;
        int ex = -1;
        for (const auto& op : Texts(PaintOps(*t))) {
            if (!shown.empty()) shown += "|";
            shown += S(op.text);
            if (op.text == u"\u2026") {
                ex = op.at.X;
                // The ellipsis is measured in the font it was painted with, because in bold it is
                // 10 pixels wide and not 9.
                EXPECT_LE(op.at.X + TFixedCanvas::CharWidth(op.font), c.width) << c.source;
            }
        }
        EXPECT_EQ(shown, c.shown) << c.source;
        EXPECT_EQ(ex, c.ellipsisX) << c.source;
        // The 1 is the spare pixel that the needed width always includes.
        EXPECT_LE(t->NeededRect().right, c.width + 1) << c.source;
    }
}

TEST(Layout, ImagesStandOnTheBaselineAndIcoIsCentred) {
    TFixedEnvironment env;
    TFixedImageList list(16, 16), list2(12, 12);
    auto t =
        Make<THTMLString>(env,
                          "a<img src='idx:3'><ico src='idx:4'><img src='idx:1'><img src='idx:1'>"
                          "<xcontextofimglist2x><img src='idx:9'></xcontextofimglist2x>");
    t->SetImageList(&list);
    t->SetImageList2(&list2);
    // Standing on the baseline at 18, a 16 pixel image starts at 2 and a 12 pixel one from the
    // second list at 6. The centred one starts at (23 - 16) / 2 = 3. As with subscripts, the
    // rectangles keep the line height of 23. Two equal neighbours share one piece of 32 pixels.
    ExpectPieces(*t,
                 {{"a", {0, 0, 9, 23}},
                  {"\uFFFC", {9, 2, 25, 25}},
                  {"\uFFFC", {25, 3, 41, 26}},
                  {"\uFFFC\uFFFC", {41, 2, 73, 25}},
                  {"\uFFFC", {73, 6, 85, 29}}},
                 "images");
    std::vector<std::pair<int, int>> drawn;  // index, x
    for (const auto& op : PaintOps(*t))
        if (op.kind == TFixedOp::ListImage) {
            drawn.emplace_back(op.index, op.at.X);
            EXPECT_TRUE(op.enabled);
        }
    // The shared piece still paints its two images one by one, at 41 and 57. The last image comes
    // from the second list, whose tag encloses it.
    EXPECT_EQ(drawn,
              (std::vector<std::pair<int, int>>{{3, 9}, {4, 25}, {1, 41}, {1, 57}, {9, 73}}));
    // Disabled: images come in their disabled look.
    for (const auto& op : PaintOps(*t, false))
        if (op.kind == TFixedOp::ListImage) {
            EXPECT_FALSE(op.enabled);
        }
}

TEST(Layout, ImagesFallBackToTheSharedListOrNothing) {
    TFixedEnvironment env;
    auto t = Make<THTMLString>(env, "<img src='idx:3'>");
    // With no list to be found the image takes no width, but its piece stays in the layout.
    EXPECT_EQ(t->Drawers()[0]->FSX, 0);
    TFixedImageList shared24(24, 24);
    // The shared list has to be in the environment before its type is chosen, since the next line
    // already looks at the new layout. The pieces are fetched again after the change.
    env.shared[zu::ilt24] = &shared24;
    t->SetImageListForControlType1(zu::ilt24);
    EXPECT_EQ(t->Drawers()[0]->FSX, 24);
    // An image 24 high on the baseline raises the ascent from 18 to 24, and the descent of 5 is
    // added below.
    EXPECT_EQ(t->NeededRect().bottom, 24 + 5);
}

TEST(Layout, SystemIcons) {
    TFixedEnvironment env;
    // The prefix chooses the size, 16 pixels for ssys and 32 for LSYS. What follows the first
    // colon is passed on as it stands, so a path may contain a colon of its own.
    auto t = Make<THTMLString>(env, "<img src='ssys:12'><img src='LSYS:C:\\dir'>");
    ASSERT_EQ(t->Drawers().size(), 2u);
    EXPECT_EQ(t->Drawers()[0]->FSX, 16);
    EXPECT_EQ(t->Drawers()[1]->FSX, 32);
    std::vector<std::string> names;
    for (const auto& op : PaintOps(*t))
        if (op.kind == TFixedOp::SystemIcon) names.push_back(S(op.text) + (op.large ? "L" : "S"));
    EXPECT_EQ(names, (std::vector<std::string>{"12S", "C:\\dirL"}));
}

TEST(Layout, InvisibleTextStillNeedsItsRoom) {
    TFixedEnvironment env;
    auto t = Make<THTMLString>(env, "ab<b>c</b>");
    t->SetInitFontColor(platform::clNone);
    // Two normal letters and a bold one are 9 + 9 + 10 = 28 pixels, plus the spare one. The colour
    // clNone suppresses the painting but not the measuring.
    EXPECT_EQ(t->NeededRect(), (platform::Rect{0, 0, 29, 23}));
    for (const auto& op : Texts(PaintOps(*t))) ADD_FAILURE() << S(op.text);
}

TEST(Paint, StatusLine) {
    TFixedEnvironment env;
    // The letter e after the second escape is written as 65 hex, because e is itself a hex digit
    // and would otherwise be read as part of the escape before it.
    auto t = Make<THTMLString>(env,
                               "p\xC5\x99ilo\xC5\xBE\x65na karta \xC4\x8D\xC3\xADslo: <b><font "
                               "color=\"red\">04A21B3C</font></b>");
    auto texts = Texts(PaintOps(*t));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(S(texts[0].text), "p\xC5\x99ilo\xC5\xBE\x65na karta \xC4\x8D\xC3\xADslo: ");
    EXPECT_EQ(texts[0].color, platform::clBlack);
    EXPECT_EQ(texts[0].font.Style, 0u);
    EXPECT_EQ(S(texts[1].text), "04A21B3C");
    EXPECT_EQ(texts[1].color, platform::clRed);
    EXPECT_EQ(texts[1].font.Style, platform::fsBold);
    EXPECT_GT(texts[1].at.X, texts[0].at.X);
    // The y of a text operation is the baseline, so equal values mean that both fonts stand on the
    // same line.
    EXPECT_EQ(texts[0].at.Y, texts[1].at.Y);
}

// An enabled text is painted last and in its own colour, over a shade moved by (1, 1) and a light
// moved by (-1, -1); the mode decides which of them come and in what order. Disabled text has no
// pass in its own colour: the highlight stands at the normal place and the shadow goes over it at
// (-1, -1).
TEST(Paint, PassesInOrder) {
    struct Case {
        bool enabled;
        zu::TShadeMode mode;
        std::vector<std::pair<platform::Color, platform::Point>>
            expected;  // colour and origin of each text
    };
    const platform::Color grey = platform::RGBColor(128, 128, 128);
    std::vector<Case> cases = {
        {true, zu::shmNone, {{platform::clBlack, {0, 18}}}},
        {true, zu::shmShade, {{grey, {1, 19}}, {platform::clBlack, {0, 18}}}},
        {true, zu::shmLight, {{platform::clWhite, {-1, 17}}, {platform::clBlack, {0, 18}}}},
        {true,
         zu::shmLightAndShade,
         {{platform::clWhite, {-1, 17}}, {grey, {1, 19}}, {platform::clBlack, {0, 18}}}},
        {true,
         zu::shmShadeAndLight,
         {{grey, {1, 19}}, {platform::clWhite, {-1, 17}}, {platform::clBlack, {0, 18}}}},
        {false, zu::shmShade, {{platform::clWhite, {0, 18}}, {grey, {-1, 17}}}},
    };
    for (const auto& c : cases) {
        TFixedEnvironment env;
        TOptions o;
        o.rect = {0, 0, 100, 50};
        auto t = Make<THTMLString>(env, "ab", o);
        auto texts = Texts(PaintOps(*t, c.enabled, c.mode));
        ASSERT_EQ(texts.size(), c.expected.size()) << c.mode;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].color, c.expected[i].first) << c.mode << " " << i;
            EXPECT_EQ(texts[i].at, c.expected[i].second) << c.mode << " " << i;
        }
    }
}

TEST(Paint, AcceleratorStrikeAndClipping) {
    TFixedEnvironment env;
    TOptions o;
    o.accel = true;
    o.rect = {0, 0, 100, 50};
    // The two ampersands mark the S and take no room. That follows from the lines checked below,
    // where the S starts at 0 and the struck letter at 7 x 9 = 63.
    auto t = Make<THTMLString>(env, "&&Soubor <strike>x</strike>", o);
    t->SetOptimizeForSingleDraw(false);
    TFixedCanvas canvas;
    std::u16string url;
    auto clipping = std::make_unique<THTMLString>(THTMLTextArgs{
        .value = u"a", .canCreateRGN = true, .canCombineRGN = true, .environment = &env});
    clipping->SetPaintRect({5, 6, 50, 60});
    clipping->Paint(canvas, true, platform::clWhite, platform::clBlack, platform::clNone,
                    platform::clNone, zu::shmNone, {}, {}, url);
    // At least three operations are expected: setting the clip, the text and taking the clip back.
    // The clip has to be the first and the last of them, so that no text is painted outside it.
    ASSERT_GE(canvas.ops.size(), 3u);
    EXPECT_EQ(canvas.ops.front().kind, TFixedOp::PushClip);
    EXPECT_EQ(canvas.ops.front().clip, (platform::Rect{5, 6, 50, 60}));
    EXPECT_TRUE(canvas.ops.front().large);  // combined with the existing clipping
    EXPECT_EQ(canvas.ops.back().kind, TFixedOp::PopClip);

    std::vector<std::pair<platform::Point, platform::Point>> lines;
    for (const auto& op : PaintOps(*t))
        if (op.kind == TFixedOp::Line) lines.emplace_back(op.at, op.to);
    // Underline of S one pixel below the baseline; the strike line at half the ascent.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::pair<platform::Point, platform::Point>{{0, 19}, {9, 19}}));
    EXPECT_EQ(lines[1], (std::pair<platform::Point, platform::Point>{{63, 9}, {72, 9}}));
}

TEST(HitTest, LinkUnderTheMouse) {
    TFixedEnvironment env;
    TOptions o;
    o.rect = {10, 10, 300, 100};
    auto t = Make<THTMLString>(env, "go <a href='www.hkz.cz/x'>here</a> now", o);
    // "go " is 27 px, the link 36 px from x = 37.
    std::u16string url;
    // The line covers y from 10 to 33 and the link x from 37 to 73. The three points are inside
    // the link, over the word before it and below the line. A miss also empties url.
    EXPECT_TRUE(t->IsAnchor({40, 20}, url));
    EXPECT_EQ(url, u"www.hkz.cz/x");
    EXPECT_FALSE(t->IsAnchor({20, 20}, url));
    EXPECT_EQ(url, u"");
    EXPECT_FALSE(t->IsAnchor({40, 40}, url));
    // Painting reports it too.
    TFixedCanvas canvas;
    // x = 72 is the last column of the link, because the right side of its rectangle is exclusive.
    t->Paint(canvas, true, platform::clWhite, platform::clBlack, platform::clNone, platform::clNone,
             zu::shmNone, {}, {72, 15}, url);
    EXPECT_EQ(url, u"www.hkz.cz/x");
    // Scrolled by the offset.
    t->SetOffset({-30, 0});
    EXPECT_FALSE(t->IsAnchor({50, 20}, url));
    EXPECT_TRUE(t->IsAnchor({15, 20}, url));
}

TEST(Visibility, OnlyPiecesInsideThePaintRectArePainted) {
    TFixedEnvironment env;
    TOptions o;
    o.rect = {0, 0, 100, 46};  // two lines
    std::string source;
    for (int i = 0; i < 40; ++i) source += "line" + std::to_string(i) + "<br>";
    auto t = Make<THTMLString>(env, source, o);
    // Each break closes its piece, and the last one does not open another, so there are 40 pieces
    // for 40 lines.
    EXPECT_EQ(t->Drawers().size(), 40u);
    EXPECT_EQ(t->VisibleDrawers().size(), 2u);
    // Ten lines of 23 pixels are scrolled away, so the eleventh, line10, is at the top with its
    // baseline at 18 again. Changing the offset is enough to get a new set of visible pieces.
    t->SetOffset({0, -23 * 10});
    ASSERT_EQ(t->VisibleDrawers().size(), 2u);
    auto texts = Texts(PaintOps(*t));
    ASSERT_EQ(texts.size(), 2u);
    // The line separator belongs to the piece but is not among the painted characters.
    EXPECT_EQ(S(texts[0].text), "line10");
    EXPECT_EQ(texts[0].at.Y, 18);
}

TEST(Layout, WorkIsLinearInTheTextLength) {
    // A long paragraph wrapped into many lines measures each character a bounded number of
    // times, not the rest of the paragraph on every line.
    TFixedEnvironment env;
    std::string source;
    for (int i = 0; i < 20000; ++i) source += "word ";
    TOptions o;
    o.rect = {0, 0, 100, 100000};
    o.wordWrap = true;
    auto t = Make<THTMLString>(env, source, o);
    t->NeededRect();
    // The source has 100000 characters, so the limit is a million measured units. Measuring the
    // rest of the paragraph on each of the 10000 lines would go far beyond it.
    EXPECT_LT(env.measurer.measuredUnits, 10 * source.size());
    // Two words with their space take 9 x 9 = 81 pixels and a third would need 126, so there are
    // two words on a line and 10000 lines. The result is higher than the paint rectangle, which
    // does not limit it.
    EXPECT_EQ(t->NeededRect().bottom, 23 * 10000);
}

TEST(Links, OnlyWebAndMailLinksAreOpened) {
    struct Case {
        const char* url;
        const char* opened;  // empty: nothing
    } cases[] = {
        {"appSettings", ""},
        {"APP:x", ""},
        {"www.hkz.cz/napoveda", "http://www.hkz.cz/napoveda"},
        {"https://www.hkz.cz", "https://www.hkz.cz"},
        {"HTTP://x", "HTTP://x"},
        {"mailto:info@hkz.cz", "mailto:info@hkz.cz"},
        {"file://c:/windows/system32/calc.exe", ""},
        {"javascript:alert('mailto:')", ""},
        {"c:\\windows\\notepad.exe", "http://c:\\windows\\notepad.exe"},
    };
    std::vector<std::u16string> opened;
    // The opener takes the place of the real one, so no browser is started and the addresses can
    // be compared.
    SetLinkOpener([&](const std::u16string& u) { opened.push_back(u); });
    for (const auto& c : cases) {
        opened.clear();
        THTMLTextString::ExecuteAnchor(U(c.url));
        if (*c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.url;
            EXPECT_EQ(S(opened[0]), c.opened);
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
        }
    }
    // The opener refers to the local vector, which ends with this test, so it is taken out again.
    SetLinkOpener(nullptr);
}

}  // namespace
}  // namespace htmltext::test
