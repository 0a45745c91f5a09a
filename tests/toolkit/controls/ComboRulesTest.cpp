// The combo box's rules without a window: options and predefined styles, the last-used list, the
// filtered list and the best match, the steps of the arrow and page keys, the drop-down's height,
// placement, animation and auto-scroll, accent-insensitive search-word highlighting, columns and
// the settings text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"
#include "toolkit/controls/ZuComboRules.h"
#include "toolkit/core/ZuClasses.h"

using namespace zu;
using namespace std::string_literals;
using platform::Rect;

namespace {

// Used for the messages of failed checks, where a UTF-16 string would be hard to read.
std::string U8(const std::u16string& s) {
    return platform::Utf16ToUtf8(s);
}

TCustomZuComboBoxStrings& Fill(TCustomZuComboBoxStrings& items,
                               const std::vector<std::u16string>& texts) {
    // Assign replaces the whole contents, so a list that already holds texts starts afresh.
    items.Assign(texts);
    return items;
}

}  // namespace

// The option bits are compared with fixed numbers, so inserting or reordering an option fails here
// even if the code still compiles. The drop-down list style must differ from the standard style by
// cboOnlyDropDownList alone.
TEST(ComboRules, OptionsAndPredefinedStyles) {
    EXPECT_EQ(TZuComboBoxOptions{cboEventOddLineColor}.Bits(), 1u << 26);
    EXPECT_EQ(TZuComboBoxOptions{cboOnlyDropDownList}.Bits(), 1u << 25);
    EXPECT_EQ(
        PredefinedComboBoxOptions(ecsZuveroStandard).Bits(),
        (1u << 3) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 13) | (1u << 23) | (1u << 24));
    TZuComboBoxOptions standardList = PredefinedComboBoxOptions(ecsStandard);
    standardList.Include(cboOnlyDropDownList);
    EXPECT_EQ(PredefinedComboBoxOptions(ecsStandardDropDownList), standardList);
    EXPECT_EQ(PredefinedComboBoxOptions(ecsIE).Bits(), 0x671A16u);
    EXPECT_EQ(PredefinedComboBoxOptions(ecsCodeEditor).Bits(), 0x2F0u);
    EXPECT_EQ(PredefinedComboBoxOptions(ecsWordFont).Bits(), 0x3D00641u);
    // Columns imply a list without an edit window, and such a list cannot keep the auto-filter.
    // The two rules chain: auto-filter with columns first gains cboOnlyDropDownList and for that
    // reason loses cboAutoFilter. Applying them in the other order would leave the filter on.
    struct Case {
        TZuComboBoxOptions written, stored;
    } cases[] = {
        {{cboAutoFilter}, {cboAutoFilter}},
        {{cboAutoFilter, cboOnlyDropDownList}, {cboOnlyDropDownList}},
        {{cboAutoFilter, cboColumnEnabled}, {cboColumnEnabled, cboOnlyDropDownList}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeComboBoxOptions(c.written), c.stored);
}

TEST(ComboRules, LastUsedAddMovesToFrontAndTrimsLiveEntries) {
    // New entries go to the front, so index 0 is the latest. After the loop the order is t4, t3,
    // t2, t1, t0, and five live entries is also the limit in force here.
    TZuComboLastUsed lu;
    for (int i = 0; i < 5; ++i)
        lu.AddLastUsed(false, u"t" + platform::AsciiToUtf16(std::to_string(i)), i);
    lu.AddLastUsed(false, u"t2", 2);  // the same entry moves to the front
    EXPECT_EQ(lu.Count(), 5);
    EXPECT_EQ(lu[0].Text, u"t2");
    EXPECT_EQ(lu[1].Text, u"t4");
    // Text t2 with item 7 differs from t2 with item 2, so it is a new entry. The list would hold
    // six live ones, and the last, t0, is dropped: t2/7, t2/2, t4, t3, t1.
    lu.AddLastUsed(false, u"t2", 7);  // equal only in all three fields
    EXPECT_EQ(lu.Count(), 5);
    EXPECT_EQ(lu[4].Text, u"t1");  // the oldest live one (t0) went
    // ID entries without an item are not counted and stay.
    lu.AddLastUsed(true, u"gone", -1);
    // Now the list is new, gone, t2/7, t2/2, t4, t3: five live entries plus the one that does not
    // count, six in all.
    lu.AddLastUsed(false, u"new", 9);
    EXPECT_EQ(lu.Count(), 6);
    EXPECT_EQ(lu[1], (TZuLastUsedEntry{true, u"gone", -1}));
    EXPECT_EQ(lu[5].Text, u"t3");  // t1 went
    lu.Remove(1);
    // An index past the end is ignored; only the removal of entry 1 (gone) changes the count.
    lu.Remove(17);
    EXPECT_EQ(lu.Count(), 5);
    EXPECT_EQ(lu[1].Text, u"t2");
    EXPECT_EQ(lu.ItemOfCode(LastUsedCode(0)), 9);
    // After the removal five entries are left, so position 5 is just past the end and its code
    // gives -1, the value for no item.
    EXPECT_EQ(lu.ItemOfCode(LastUsedCode(5)), -1);
    lu.SetMaxSize(2);
    lu.Trim();
    EXPECT_EQ(lu.Count(), 2);
    lu.Clear();
    EXPECT_EQ(lu.Count(), 0);
    // The entry a selection records.
    EXPECT_EQ(LastUsedEntryForItem(3, u"x", u"ID3"s, u"IDx"s), (TZuLastUsedEntry{true, u"ID3", 3}));
    // The first ID given wins over the second, and an entry with either of them is stored as an ID
    // entry. Only without both is the item's text stored, and for item -1 even the text passed in
    // is dropped.
    EXPECT_EQ(LastUsedEntryForItem(3, u"x", std::nullopt, u"IDx"s),
              (TZuLastUsedEntry{true, u"IDx", 3}));
    EXPECT_EQ(LastUsedEntryForItem(3, u"x", std::nullopt, std::nullopt),
              (TZuLastUsedEntry{false, u"x", 3}));
    EXPECT_EQ(LastUsedEntryForItem(-1, u"x", std::nullopt, std::nullopt),
              (TZuLastUsedEntry{false, u"", -1}));
}

// An entry of the built list is either an item index from 0 up or a last-used code, -10 minus the
// position in the last-used list. Append keeps the order of the calls, so the four entries below
// have the codes -10 to -13.
TEST(ComboRules, FilteredList) {
    TCustomZuComboBoxStrings items;
    Fill(items, {u"Abc", u"xab", u"abd", u"Čtečka", u"ab"});
    TZuComboLastUsed lu;
    lu.Append({false, u"abd", 2});      // code -10, hides item 2
    lu.Append({false, u"abz", -1});     // code -11, a text without item
    lu.Append({true, u"id", 4});        // item 4
    lu.Append({true, u"nothing", -1});  // left out
    const TZuComboBoxOptions none, filter{cboAutoFilter}, last{cboEnableLastUsedList},
        both{cboAutoFilter, cboEnableLastUsedList};
    // The filter is a case-insensitive prefix test: "ab" takes Abc, abd and ab but not xab, and it
    // has no effect without cboAutoFilter. Last-used entries come first, and an item shown there
    // is not repeated below. With an empty filter that gives -10, -11 and 4 (the ID entry appears
    // as its item), then 0, 1 and 3. The count covers only the last-used entries that passed the
    // filter.
    struct Case {
        TZuComboBoxOptions options;
        std::u16string filter;
        std::vector<int> filtered;
        int lastCount;
    } cases[] = {
        {none, u"ab", {0, 1, 2, 3, 4}, 0},
        {filter, u"ab", {0, 2, 4}, 0},
        {filter, u"AB", {0, 2, 4}, 0},
        {filter, u"", {0, 1, 2, 3, 4}, 0},
        {filter, u"čt", {3}, 0},
        {filter, u"q", {}, 0},
        {last, u"", {-10, -11, 4, 0, 1, 3}, 3},
        {both, u"ab", {-10, -11, 4, 0}, 3},
        {both, u"abz", {-11}, 1},
        {both, u"x", {1}, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start with wrong values, so a call that merely appended, or left them alone
        // when nothing matches, would fail.
        std::vector<int> filtered = {99};
        int lastCount = -1;
        BuildFilteredList(items, lu, c.options, c.filter, filtered, lastCount);
        EXPECT_EQ(filtered, c.filtered) << U8(c.filter) << " " << c.options.Bits();
        EXPECT_EQ(lastCount, c.lastCount) << U8(c.filter);
    }
    EXPECT_EQ(EntryText(-10, items, lu), u"abd");
    EXPECT_EQ(EntryText(-11, items, lu), u"abz");
    // Code -13 is the ID entry without an item, so it has no text to show. A code past the end of
    // the last-used list and the plain -1 also give an empty text instead of failing.
    EXPECT_EQ(EntryText(-13, items, lu), u"");
    EXPECT_EQ(EntryText(-1, items, lu), u"");
    EXPECT_EQ(EntryText(LastUsedCode(9), items, lu), u"");
    // Code -10 leads to item 2, so disabling the item disables its last-used entry too. Code -11
    // has no item behind it and stays enabled.
    items.SetItemDisabled(2, true);
    EXPECT_FALSE(EntryEnabled(-10, items, lu));
    EXPECT_FALSE(EntryEnabled(2, items, lu));
    EXPECT_TRUE(EntryEnabled(-11, items, lu));
}

TEST(ComboRules, BestMatch) {
    TCustomZuComboBoxStrings items;
    Fill(items, {u"Reader long", u"xread", u"READ", u"reader", u"Other"});
    TZuComboLastUsed lu;
    const std::vector<int> all = {0, 1, 2, 3, 4};
    auto text = [&](int e) -> const std::u16string& { return EntryText(e, items, lu); };
    const TZuComboBoxOptions zuvero = PredefinedComboBoxOptions(ecsZuveroStandard);
    const TZuComboBoxOptions standard = PredefinedComboBoxOptions(ecsStandard);
    // The exact item is given as an item index, but the best match, the highlight and the top
    // index are positions in the filtered list. With the list {4, 3, 2}, item 2 is found at
    // position 2 only because it stands last there.
    struct Case {
        const char* name;
        std::vector<int> filtered;
        std::u16string filter;
        int exactItem;
        TZuComboBoxOptions options;
        bool readOnly, keepTop;
        // The best match and the highlight can differ. For "rea" the candidates are Reader long,
        // READ and reader, and READ is the shortest, so the best is 2. With cboFocusBest it is
        // highlighted too; under the predefined styles only an exact item is, so without one the
        // highlight stays -1.
        int best, highlight;
        // An empty value means that no top index is asked for, which is not the same as 0. The
        // case without a match expects 0, while the one that keeps the top expects no value.
        std::optional<int> top;
    } cases[] = {
        // The shortest text that starts with the filter, first on a tie.
        {"best", all, u"rea", -1, {cboFocusBest}, false, false, 2, 2, {}},
        {"best only among matches", all, u"reader", 3, {cboFocusBest}, false, false, 3, 3, {}},
        {"no match", all, u"zz", -1, {cboFocusBest, cboTopIndexToBest}, false, false, -1, -1, 0},
        {"empty filter", all, u"", -1, {cboFocusBest}, false, false, -1, -1, {}},
        {"exact item without focus-best", all, u"read", 2, zuvero, false, false, 2, 2, 2},
        {"exact missing", all, u"rea", -1, zuvero, false, false, 2, -1, 2},
        {"keep top", all, u"rea", -1, zuvero, false, true, 2, -1, {}},
        {"standard", all, u"reader", 3, standard, false, false, 3, 3, 3},
        {"read-only exact", all, u"rea", 4, standard, true, false, 2, 4, 2},
        {"exact item at its place in the list",
         {4, 3, 2},
         u"read",
         2,
         zuvero,
         false,
         false,
         2,
         2,
         2},
        // A list without edit window and without auto-completion ignores focus-best.
        {"drop-down list",
         all,
         u"rea",
         -1,
         {cboFocusBest, cboOnlyDropDownList},
         false,
         false,
         2,
         -1,
         {}},
        {"auto-filtered: the first", {2, 3}, u"rea", -1, {cboAutoFilter}, false, false, 0, 0, {}},
        {"auto-filtered empty", {}, u"rea", -1, {cboAutoFilter}, false, false, -1, -1, {}},
    };
    for (const Case& c : cases) {
        const TZuBestMatch m =
            BestMatch(c.filtered, text, c.filter, c.exactItem, c.options, c.readOnly, c.keepTop);
        EXPECT_EQ(m.Best, c.best) << c.name;
        EXPECT_EQ(m.Highlight, c.highlight) << c.name;
        EXPECT_EQ(m.TopIndex, c.top) << c.name;
    }
}

// A closed list selects at once, so the step function offers an index to the callback and goes on
// in the same direction while it is refused. From 3 downwards with 4 and 5 disabled it offers 4, 5
// and 6. A page step that would leave the list is not shortened: from 5 by 7 would be 12 of 10
// entries, so nothing happens. From 2 by 7 it lands on 9.
TEST(ComboRules, ClosedListSteps) {
    struct Case {
        const char* name;
        int current, step;
        bool cyclical;
        std::vector<int> disabled;
        // In a cyclical list -1 is a real result: stepping past either end first clears the
        // selection, and the next step up from there enters at the last entry. That is why
        // "nothing happens" needs a value of its own, -2.
        int selected;  // -2: nothing happens
    } cases[] = {
        {"down from nothing", -1, 1, false, {}, 0},
        {"page down from nothing", -1, 7, false, {}, 6},
        {"up from nothing", -1, -1, false, {}, -2},
        {"up from nothing, cyclical", -1, -1, true, {}, 9},
        {"up from nothing, cyclical, last disabled", -1, -1, true, {9}, 8},
        {"down", 3, 1, false, {}, 4},
        {"up", 3, -1, false, {}, 2},
        {"down at the end", 9, 1, false, {}, -2},
        {"down at the end, cyclical", 9, 1, true, {}, -1},
        {"up at the top, cyclical", 0, -1, true, {}, -1},
        {"up at the top", 0, -7, false, {}, -2},
        {"page down near the end", 5, 7, false, {}, -2},
        {"page down", 2, 7, false, {}, 9},
        {"disabled skipped", 3, 1, false, {4, 5}, 6},
        {"disabled skipped backwards", 3, -1, false, {2, 1}, 0},
        {"disabled to the end", 7, 1, false, {8, 9}, -2},
        {"down from nothing, first disabled", -1, 1, false, {0}, 1},
    };
    for (const Case& c : cases) {
        int selected = -2;
        const bool happened = ClosedListStep(c.current, c.step, 10, c.cyclical, [&](int i) {
            for (int d : c.disabled)
                if (d == i) return false;
            // Refusing the current index as well makes a step that leads nowhere count as no
            // change.
            if (i == c.current) return false;
            selected = i;
            return true;
        });
        EXPECT_EQ(selected, c.selected) << c.name;
        EXPECT_EQ(happened, c.selected != -2) << c.name;
    }
}

// Unlike the closed list, a step in the open list always yields a position, and a page step is cut
// to the ends: from 4 by 7 gives 9, not 11. If the entry at the cut is disabled, the search turns
// back towards the start (9 disabled gives 8). If everything ahead is disabled, the highlight
// stays where it was.
TEST(ComboRules, OpenListSteps) {
    struct Case {
        const char* name;
        int highlight, step;
        bool cyclical;
        std::vector<int> disabled;
        int expected;
    } cases[] = {
        {"down from nothing", -1, 1, false, {}, 0},
        {"up from nothing", -1, -1, false, {}, 0},
        {"up from nothing, cyclical", -1, -1, true, {}, 9},
        {"down", 4, 1, false, {}, 5},
        {"page down clamped", 4, 7, false, {}, 9},
        {"page up clamped", 4, -7, false, {}, 0},
        {"at the end", 9, 1, false, {}, 9},
        {"at the end, cyclical", 9, 1, true, {}, -1},
        {"at the top, cyclical", 0, -7, true, {}, -1},
        {"disabled skipped", 4, 1, false, {5}, 6},
        {"disabled at the clamp: the nearest before", 4, 7, false, {9}, 8},
        {"only disabled ahead", 7, 1, false, {8, 9}, 7},
        {"first disabled from nothing", -1, 1, false, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        const int got = OpenListStep(c.highlight, c.step, 10, c.cyclical, [&](int p) {
            for (int d : c.disabled)
                if (d == p) return false;
            return true;
        });
        EXPECT_EQ(got, c.expected) << c.name;
    }
    // An empty list gives -1 whatever highlight was passed in, so a stale position does not
    // survive.
    EXPECT_EQ(OpenListStep(3, 1, 0, false), -1);
    EXPECT_EQ(OpenListStep(3, 1, 10, false), 4);  // no callback: every entry allowed
}

// The height is the sum of the rows plus 2: three rows of 17 make 53. The limit of 138 is not
// strict: nine rows need 155, one row more than the limit, and are still shown whole, while ten
// would need 172 and are cut to 138. With last-used entries 3 more are added after the cut, so 138
// becomes 141.
TEST(ComboRules, DropDownHeights) {
    auto rows17 = [](int) { return 17; };
    struct Case {
        int count, lastCount, expected;
    } cases[] = {
        {3, 0, 53},  {9, 0, 155},  {20, 0, 138}, {0, 0, 2},
        {8, 0, 138}, {10, 0, 138}, {3, 2, 56},   {20, 1, 141},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoDropDownHeight(c.count, rows17, 138, c.lastCount), c.expected) << c.count;
    // Rows measured by the application.
    EXPECT_EQ(AutoDropDownHeight(
                  3, [](int p) { return 10 * (p + 1); }, 138, 0),
              62);
    EXPECT_EQ(AutoDropDownHeight(
                  5, [](int) { return 100; }, 138, 0),
              138);
}

TEST(ComboRules, Placement) {
    // Two monitors side by side, a task bar at the bottom of the first.
    const std::vector<TZuMonitorArea> monitors = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
        {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}},
    };
    struct Case {
        const char* name;
        // The list hangs from the bottom edge of the edit rectangle, aligned to its left edge,
        // right edge or centre. Right-aligned with width 400 on an edit ending at 750, it starts
        // at 350; on one ending at 350 it would start at -50 and is moved to 0.
        Rect edit;
        int width, height;
        TAlignment align;
        // The work area decides, not the whole monitor. An edit ending at 971 with a list of 138
        // would reach 1109, past 1040, so the list goes up to 950 - 138 = 812. Between monitors
        // the larger share wins: from 1800 to 2050, 120 pixels lie on the first and 130 on the
        // second, so the list moves to 1920.
        Rect expected;
        // When neither side has room, the side that shows more is taken and the height is kept.
        // For the list of 1000, 519 rows of pixels are visible below and 500 above, so it opens
        // downwards and runs past the work area.
        bool down;
    } cases[] = {
        {"below", {100, 100, 350, 121}, 250, 138, taLeftJustify, {100, 121, 350, 259}, true},
        {"near the bottom opens upwards",
         {100, 950, 350, 971},
         250,
         138,
         taLeftJustify,
         {100, 812, 350, 950},
         false},
        {"right aligned",
         {500, 100, 750, 121},
         400,
         53,
         taRightJustify,
         {350, 121, 750, 174},
         true},
        {"right aligned, shifted into the work area",
         {100, 100, 350, 121},
         400,
         53,
         taRightJustify,
         {0, 121, 400, 174},
         true},
        {"centred", {100, 100, 350, 121}, 350, 53, taCenter, {50, 121, 400, 174}, true},
        {"near the right edge shifted",
         {3700, 100, 3800, 121},
         250,
         53,
         taLeftJustify,
         {3590, 121, 3840, 174},
         true},
        {"across two monitors: onto the one showing more",
         {1800, 100, 1900, 121},
         250,
         53,
         taLeftJustify,
         {1920, 121, 2170, 174},
         true},
        {"fits nowhere: the larger part",
         {0, 500, 250, 521},
         250,
         1000,
         taLeftJustify,
         {0, 521, 250, 1521},
         true},
        {"control below every work area",
         {100, 1050, 350, 1071},
         250,
         138,
         taLeftJustify,
         {100, 902, 350, 1040},
         false},
        {"control off screen to the left",
         {-500, 100, -250, 121},
         250,
         53,
         taLeftJustify,
         {0, 121, 250, 174},
         true},
    };
    for (const Case& c : cases) {
        const TZuDropDownPlacement p = PlaceDropDown(c.edit, c.width, c.height, c.align, monitors);
        EXPECT_EQ(p.Rect, c.expected) << c.name;
        EXPECT_EQ(p.DroppingToBottom, c.down) << c.name;
    }
}

TEST(ComboRules, AnimationAndAutoScroll) {
    // Each step shows a fifth more of the full height, rounded to the nearest: 138 gives 27.6,
    // 55.2, 82.8, 110.4 and 138. The last step must give the exact height, or the list would stay
    // cut off.
    const int heights[] = {0, 28, 55, 83, 110, 138};
    for (int step = 0; step <= 5; ++step) EXPECT_EQ(AnimationHeight(138, step), heights[step]);
    EXPECT_EQ(AnimationHeight(53, 2), 21);  // 21.2
    EXPECT_EQ(AnimationHeight(53, 3), 32);  // 31.8
    EXPECT_EQ(AnimationStep(0, 3), 1);      // at least one step per tick
    EXPECT_EQ(AnimationStep(1, 25), 3);     // caught up with the time
    EXPECT_EQ(AnimationStep(2, 400), 5);    // never past the end
    // Frames hang from the top edge downwards and stand on the bottom edge upwards.
    const Rect placed{10, 100, 260, 153};
    EXPECT_EQ(AnimationFrameRect(placed, 21, true), (Rect{10, 100, 260, 121}));
    EXPECT_EQ(AnimationFrameRect(placed, 21, false), (Rect{10, 132, 260, 153}));
    // The frame height is not limited to the placed rectangle: 70 is more than its 53, and the top
    // moves above it to 83 while the bottom stays at 153.
    EXPECT_EQ(AnimationFrameRect(placed, 70, false), (Rect{10, 83, 260, 153}));
    // Each tick takes the size of the distance off the countdown, and rows are scrolled only when
    // it is used up; then it starts again at 5. Distance 2 leaves 3, then 1, and the third tick
    // scrolls one row. The sign gives the direction, and a large distance scrolls several rows at
    // once.
    struct Tick {
        int distance, rows, countdownAfter;
    } ticks[] = {
        {0, 0, 5}, {2, 0, 3}, {2, 0, 1}, {2, 1, 5}, {-5, -1, 5}, {12, 8, 5}, {-1, 0, 4},
    };
    // The countdown is carried from one tick to the next, so the table must be read in order; a
    // row moved elsewhere would expect other values.
    int countdown = kAutoScrollCountdown;
    for (const Tick& t : ticks) {
        EXPECT_EQ(AutoScrollTick(countdown, t.distance), t.rows) << t.distance;
        EXPECT_EQ(countdown, t.countdownAfter) << t.distance;
    }
}

// In each case a letter is replaced by exactly one letter of the same case, so the text keeps its
// length. Positions found in folded text therefore fit the original text as well.
TEST(ComboRules, DiacriticFolding) {
    struct Case {
        std::u16string text, folded;
    } cases[] = {
        {u"Čč", u"Cc"},
        {u"žluťoučký kůň úpěl ďábelské ódy", u"zlutoucky kun upel dabelske ody"},
        {u"ĎĚŇŘŠŤŽÝÁÍÉÚŮ", u"DENRSTZYAIEUU"},
        {u"ăāąáâàäãå ĂĀĄÁÂÀÄÃÅ", u"aaaaaaaaa AAAAAAAAA"},
        {u"łĺľļŀ ŁĹĽĻĿ ńňņñ őű ŵŷÿŸ șȘ", u"lllll LLLLL nnnn ou wyyY sS"},
        // Not in the table: unchanged.
        {u"æøß€ΩЖ", u"æøß€ΩЖ"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldDiacritics(c.text), c.folded) << U8(c.text);
}

TEST(ComboRules, FindStringWordsAndSpans) {
    // A run of spaces shrinks to one but is not removed at the ends. Splitting then gives an empty
    // word before the first space and after the last one, while an empty text gives no words at
    // all.
    const std::u16string collapsed = CollapseSpaceRuns(u"  čtečka   ACS  ");
    EXPECT_EQ(collapsed, u" čtečka ACS ");
    EXPECT_EQ(FindStringWords(collapsed),
              (std::vector<std::u16string>{u"", u"čtečka", u"ACS", u""}));
    EXPECT_TRUE(FindStringWords(u"").empty());
    const std::vector<std::u16string> words = FindStringWords(collapsed);
    struct Case {
        std::u16string text;
        // A span is the word's index, the start and the length. The empty first word keeps index 0
        // but marks nothing, so the spans here begin with word 1. They are ordered by word and
        // then by position, not by position alone: ctecka at 18 comes before ACS at 7.
        std::vector<TZuHighlightSpan> spans;
    } cases[] = {
        {u"Čtečka ACS ACR122 ctecka acs", {{1, 0, 6}, {1, 18, 6}, {2, 7, 3}, {2, 25, 3}}},
        {u"CTEČKA acs", {{1, 0, 6}, {2, 7, 3}}},
        {u"nic", {}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(HighlightSpans(c.text, words), c.spans) << U8(c.text);
    // A capital Č finds a small č and a plain c; overlapping occurrences all count.
    EXPECT_EQ(HighlightSpans(u"čaj Caj", {u"ČAJ"}),
              (std::vector<TZuHighlightSpan>{{0, 0, 3}, {0, 4, 3}}));
    EXPECT_EQ(HighlightSpans(u"aaa", {u"aa"}),
              (std::vector<TZuHighlightSpan>{{0, 0, 2}, {0, 1, 2}}));
    // The colours repeat after three words, so word 3 looks like word 0 and word 5 like word 2. A
    // selected row uses a darker set of the same three.
    struct Colour {
        int word;
        bool selected;
        platform::Color color;
    } colours[] = {
        {0, false, platform::RGBColor(255, 150, 255)},
        {1, false, platform::RGBColor(150, 150, 255)},
        {2, false, platform::RGBColor(150, 255, 150)},
        {3, false, platform::RGBColor(255, 150, 255)},
        {0, true, platform::RGBColor(150, 80, 150)},
        {1, true, platform::RGBColor(80, 80, 150)},
        {5, true, platform::RGBColor(80, 150, 80)},
    };
    for (const Colour& c : colours) EXPECT_EQ(HighlightColor(c.word, c.selected), c.color);
}

TEST(ComboRules, Columns) {
    EXPECT_EQ(SplitColumns(u"a¦b¦¦c", u'¦'), (std::vector<std::u16string>{u"a", u"b", u"", u"c"}));
    // Even an empty text has one column, an empty one. Reading a column that does not exist gives
    // an empty text.
    EXPECT_EQ(SplitColumns(u"", u'¦'), std::vector<std::u16string>{u""});
    EXPECT_EQ(ColumnField(u"a¦b¦¦c", u'¦', 1), u"b");
    EXPECT_EQ(ColumnField(u"a¦b¦¦c", u'¦', 4), u"");
    EXPECT_EQ(ColumnField(u"a¦b", u'¦', -1), u"");
    EXPECT_EQ(ReplaceColumnField(u"a¦b¦¦c", u'¦', 2, u"X"), u"a¦b¦X¦c");
    // Missing columns are added as empty ones up to the wanted index, so column 2 of "a" needs two
    // separators. A negative index leaves the text as it was.
    EXPECT_EQ(ReplaceColumnField(u"a", u'¦', 2, u"X"), u"a¦¦X");
    EXPECT_EQ(ReplaceColumnField(u"", u'¦', 0, u"X"), u"X");
    EXPECT_EQ(ReplaceColumnField(u"a¦b", u'¦', -1, u"X"), u"a¦b");
    // Each column takes its two margins plus its width, the first one 2 + 2 + 50 = 54. The main
    // column gives up only its margins (3 + 4 = 7), because its own width is what is being
    // computed. A hidden column takes nothing unless it is the main one. For 250 and main column 1
    // that leaves 167.
    const std::vector<TZuColumnLayout> columns = {
        {2, 2, 50, true}, {3, 4, 99, true}, {2, 2, 80, false}, {1, 1, 20, true}};
    EXPECT_EQ(MainColumnWidth(250, columns, 1), 250 - 54 - 7 - 22);
    EXPECT_EQ(MainColumnWidth(250, columns, 2),
              250 - 54 - 106 - 4 - 22);  // the main one even hidden
    // The other columns and the margins need 83 of the 60 available; the result stops at 0 and
    // does not go negative.
    EXPECT_EQ(MainColumnWidth(60, columns, 1), 0);
}

TEST(ComboRules, SettingsTextRoundTrip) {
    TZuComboSettings written;
    written.DDPH = u"*138.000000000";
    written.DDPW = u"*250.000000000";
    written.HasLastUsed = true;
    // The item is -1 throughout because the parser gets no item list to look the entries up in.
    // The texts hold quotes, an equals sign and a percent sign, which all mean something in the
    // settings text and must come back unchanged.
    written.LastUsed = {{true, u"42", -1},
                        {false, u"Čtečka 'A' = \"1\" 100%", -1},
                        {false, u"", -1},
                        {true, u"x y", -1}};
    written.HasData = true;
    // The s suffix is needed here: without it the string would end at the first character 0. Text
    // and user data are joined by such a character, so one inside the text moves the border when
    // read back: "a\0b" with "c\0d" returns as "a" with the rest as data.
    written.Data = {{u"item", u"data"}, {u"bez dat", u""}, {u"a\0b"s, u"c\0d"s}, {u"", u""}};
    TZuComboSettings read;
    ParseComboSettings(ComposeComboSettings(written), read);
    EXPECT_EQ(read.DDPH, written.DDPH);
    EXPECT_EQ(read.DDPW, written.DDPW);
    EXPECT_TRUE(read.HasLastUsed);
    EXPECT_EQ(read.LastUsed, written.LastUsed);
    EXPECT_TRUE(read.HasData);
    // The user data is everything after the first character 0.
    written.Data[2] = {u"a", u"b\0c\0d"s};
    EXPECT_EQ(read.Data, written.Data);
    // Without the optional parts.
    TZuComboSettings sizes;
    sizes.DDPH = u"100";
    // The same result object is used again on purpose of the checks below: it still holds the
    // width, last-used entries and data of the first parse, and parsing must clear them.
    ParseComboSettings(ComposeComboSettings(sizes), read);
    EXPECT_EQ(read.DDPH, u"100"s);
    EXPECT_FALSE(read.DDPW);
    EXPECT_FALSE(read.HasLastUsed);
    EXPECT_FALSE(read.HasData);
}

TEST(ComboRules, SettingsTextOfOtherVersionsAndBadLastUsed) {
    const std::u16string wrong[] = {
        u"",
        u"\"HandlerVersion=1.0\" \"DataVersion=CB2\" \"DDPH=1\" \"LUIL='Tx'\" \"DATA='a'\"",
        u"\"HandlerVersion=2.0\" \"DataVersion=CB1\" \"DDPH=1\" \"LUIL='Tx'\" \"DATA='a'\"",
        u"garbage",
    };
    for (const std::u16string& text : wrong) {
        TZuComboSettings read;
        // A text with the wrong version, or no version at all, must also clear the old value and
        // not just return early.
        read.DDPH = u"stale";
        ParseComboSettings(text, read);
        EXPECT_FALSE(read.DDPH) << U8(text);
        EXPECT_TRUE(read.LastUsed.empty());
        EXPECT_FALSE(read.HasData);
    }
    const std::u16string head = u"\"HandlerVersion=1.0\" \"DataVersion=CB1\" \"DDPH=7\" ";
    struct Case {
        std::u16string luil;
        size_t readBefore;  // entries read before the bad one; -1: no error
    } cases[] = {
        {u"\"LUIL='Tok' 'Xbad' 'Inever'\"", 1},
        {u"\"LUIL='' 'Tx'\"", 0},
        {u"\"LUIL='tx'\"", 0},
        {u"\"LUIL='I' 'T'\"", size_t(-1)},
    };
    for (const Case& c : cases) {
        TZuComboSettings read;
        bool bad = false;
        try {
            ParseComboSettings(head + c.luil, read);
        } catch (const EBadSettings& e) {
            bad = true;
            EXPECT_EQ(e.Message(), u"Bad format of settings string!");
        }
        EXPECT_EQ(bad, c.readBefore != size_t(-1)) << U8(c.luil);
        // The exception does not undo what was read. The size and the entries before the bad one
        // stay in the result: for 'Tok' 'Xbad' 'Inever' that is one entry, and the third is not
        // reached. A caller that catches the error has to reckon with a partly filled result.
        EXPECT_EQ(read.DDPH, u"7"s);  // the size was read before
        if (bad) {
            EXPECT_EQ(read.LastUsed.size(), c.readBefore) << U8(c.luil);
        }
    }
}

// Texts written out by hand pin the format itself; a round trip would still pass if composing and
// parsing changed in the same way. Three layers are undone in turn: double quotes around a
// variable (a doubled one stands for itself), single quotes around each list entry (likewise), and
// then the percent codes, so %3D becomes an equals sign and %25 a percent sign.
TEST(ComboRules, LiteralSettingsTextsReadToKnownResults) {
    const std::u16string head = u"\"HandlerVersion=1.0\" \"DataVersion=CB1\" ";
    struct Case {
        const char* what;
        std::u16string text;
        // The values stand in the order DDPH, DDPW, HasLastUsed, LastUsed, HasData, Data. Empty
        // braces for a size mean that it is absent, not that it is an empty text.
        TZuComboSettings want;
    } cases[] = {
        {"sizes in 96-DPI units and plain",
         head + u"\"DDPH=*120.000000000\" \"DDPW=300\"",
         {u"*120.000000000"s, u"300"s, false, {}, false, {}}},
        {"last-used entries with quotes, escapes and an empty text",
         head + u"\"LUIL='I42' 'TČtečka ''A'' %3D 100%25' 'T' 'Ix y'\"",
         {{},
          {},
          true,
          {{true, u"42", -1},
           {false, u"Čtečka 'A' = 100%", -1},
           {false, u"", -1},
           {true, u"x y", -1}},
          false,
          {}}},
        {"data: text, character 0, user data",
         head + u"\"DATA='item%00data' 'bez dat' '%00jen data' 'a=b%00c%00d'\"",
         {{},
          {},
          false,
          {},
          true,
          {{u"item", u"data"}, {u"bez dat", u""}, {u"", u"jen data"}, {u"a=b", u"c\0d"s}}}},
        {"a doubled quote inside quotes, variables in any order",
         head + u"\"DATA='x'\" \"DDPW=*\"\"1\" \"DDPH=5\"",
         {u"5"s, u"*\"1"s, false, {}, true, {{u"x", u""}}}},
        {"another data version: nothing",
         u"\"HandlerVersion=1.0\" \"DataVersion=CB0\" \"DDPH=5\"",
         {}},
        {"the version tokens unquoted",
         u"HandlerVersion=1.0 DataVersion=CB1 DDPH=5",
         {u"5"s, {}, false, {}, false, {}}},
    };
    for (const Case& c : cases) {
        TZuComboSettings read;
        ParseComboSettings(c.text, read);
        EXPECT_EQ(read.DDPH, c.want.DDPH) << c.what;
        EXPECT_EQ(read.DDPW, c.want.DDPW) << c.what;
        EXPECT_EQ(read.HasLastUsed, c.want.HasLastUsed) << c.what;
        EXPECT_EQ(read.LastUsed, c.want.LastUsed) << c.what;
        EXPECT_EQ(read.HasData, c.want.HasData) << c.what;
        EXPECT_EQ(read.Data, c.want.Data) << c.what;
    }
}

namespace {

// Counts what the combo box would rebuild after each change of its items.
class CountingOwner : public TZuComboBoxStringsOwner {
public:
    void ItemInserted(int) override {}
    void ItemDeleted(int) override {}
    int LastUsedItemOfCode(int) override { return -1; }
    void ItemsCleared() override {}
    void ItemsSorted() override {}
    // Only this notification is counted; the others do nothing, so the total shows how often a
    // whole update was announced.
    void ItemsChanged() override { ++changes; }
    int changes = 0;
};

}  // namespace

TEST(ComboRules, DataIsLoadedInOneUpdate) {
    // The owner is declared before the items because they are given its address; locals are
    // destroyed in reverse order, so it outlives them.
    CountingOwner owner;
    TCustomZuComboBoxStrings items(&owner);
    Fill(items, {u"old"});
    // Filling the list has already notified the owner, so the count starts again here.
    owner.changes = 0;
    std::vector<std::pair<int, std::u16string>> asked;
    // Loading replaces the old contents and asks the callback about each item after adding it,
    // even when its data is empty. A refused item is taken out again, so its index is reused: b is
    // asked about at 1 and refused, then c at 1 and d at 2.
    LoadComboData(items, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u""}, {u"d", u"4"}},
                  [&](int index, const std::u16string& data) {
                      asked.emplace_back(index, data);
                      return data != u"2";  // b refused
                  });
    EXPECT_EQ(owner.changes, 1);  // not once per item
    EXPECT_EQ(items.Text(), u"a\r\nc\r\nd\r\n");
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::u16string>>{
                         {0, u"1"}, {1, u"2"}, {1, u""}, {2, u"4"}}));
    // A sorted list that holds a text already adds it once and asks once.
    items.SetSorted(true);
    asked.clear();
    // The index passed on is the one at the time of the call. In the sorted list b goes to 0, then
    // a also goes to 0 and pushes b to 1. B equals b when case is ignored, so it is neither added
    // nor asked about, and its data z is dropped.
    LoadComboData(items, {{u"b", u"x"}, {u"a", u"y"}, {u"B", u"z"}},
                  [&](int index, const std::u16string& data) {
                      asked.emplace_back(index, data);
                      return true;
                  });
    EXPECT_EQ(items.Text(), u"a\r\nb\r\n");
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::u16string>>{{0, u"x"}, {0, u"y"}}));
}
