// The radio group in a real window, driven by real input: the buttons it builds from its items,
// the user's choice (OnChange, then OnClick, also for the item already chosen), arrow keys, the
// choice from code (clamped, no events; only stored while loading), columns, where the buttons
// start below the caption, the buttons' keys heard by the group, a failing handler, and the group
// box's accelerator.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "tests/platform/WinPump.h"
#include "tests/toolkit/RealInput_win.h"
#include "toolkit/controls/ZuRadioGroup.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;
using platform::Component;

namespace {

class RadioGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
        form = new platform::Form(nullptr, u"TRadioGroupTestForm");
        form->SetBorderStyle(platform::BorderStyle::None);
        form->SetBounds(100, 100, 420, 240);
        group = new TZuRadioGroup(form, form);
        group->SetBounds(10, 10, 298, 99);
        group->SetAutoSize(false);
        group->SetCaption(u"&Formát čísla karty");
        group->SetItems({u"binární", u"hexadecimální", u"dekadický", u"knihovny HKZ"});
        group->OnChange = [this](Component*) {
            log.push_back("change " + std::to_string(group->ItemIndex()));
        };
        group->OnClick = [this](Component*) { log.push_back("click"); };
        group->EndLoading();
        form->Show();
        SetForegroundWindow(form->Handle());
        Pump();
    }
    void TearDown() override {
        platform::App().OnException = nullptr;
        Component::Free(form);
        Pump();
    }
    void ClickItem(int i) {
        TZuGroupButton* b = group->Buttons()[i];
        const POINT p = realinput::OnScreen(b->Handle(), 6, b->ClientRect().Height() / 2);
        realinput::ClickAt(p.x, p.y);
        PumpUntil([] { return false; }, 600);  // apart from the next click
    }

    platform::Form* form = nullptr;
    TZuRadioGroup* group = nullptr;
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(RadioGroupTest, BuildsOneButtonPerItemInAColumn) {
    ASSERT_EQ(group->Buttons().size(), 4u);
    int y = 0;
    for (TZuGroupButton* b : group->Buttons()) {
        const platform::Rect r = b->BoundsRect();
        EXPECT_EQ(r.left, 8);
        EXPECT_EQ(r.Width(), 278);
        EXPECT_GT(r.top, y);
        y = r.top;
    }
    EXPECT_EQ(group->Buttons()[2]->Caption(), u"dekadický");
    group->SetItems({u"jedna", u"dvě"});
    EXPECT_EQ(group->Buttons().size(), 2u);
}

TEST_F(RadioGroupTest, TheUsersChoiceFiresChangeThenClickEvenForTheSameItem) {
    ClickItem(2);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(log, (Events{"change 2", "click"}));
    log.clear();
    ClickItem(2);
    EXPECT_EQ(log, (Events{"change 2", "click"}));
    log.clear();
    realinput::KeyChord({}, VK_DOWN);
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_EQ(log, (Events{"change 3", "click"}));
}

TEST_F(RadioGroupTest, ChoiceFromCodeIsClampedAndSilent) {
    group->SetItemIndex(4);
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_TRUE(group->Buttons()[3]->Checked());
    group->SetItemIndex(-5);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_FALSE(group->Buttons()[3]->Checked());
    group->SetItemIndex(1);
    EXPECT_TRUE(group->Buttons()[1]->Checked());
    EXPECT_TRUE(log.empty());
    group->SetColumns(20);
    EXPECT_EQ(group->Columns(), 16);
}

TEST_F(RadioGroupTest, AltAndTheCaptionsAcceleratorFocusTheFirstItem) {
    group->SetItemIndex(2);
    group->Repaint();
    realinput::KeyChord({VK_MENU}, 'F');
    PumpUntil([&] { return GetFocus() == group->Buttons()[0]->Handle(); }, 2000);
    EXPECT_EQ(GetFocus(), group->Buttons()[0]->Handle());
    EXPECT_EQ(group->ItemIndex(), 2) << "the accelerator chooses nothing";
    EXPECT_TRUE(log.empty());
}

namespace {

// Widths and heights of the group and its buttons.
std::vector<int> Sizes(const TZuRadioGroup& g) {
    std::vector<int> sizes{g.BoundsRect().Width(), g.BoundsRect().Height()};
    for (const TZuGroupButton* b : g.Buttons()) {
        sizes.push_back(b->BoundsRect().Width());
        sizes.push_back(b->BoundsRect().Height());
    }
    return sizes;
}

std::string Text(const std::vector<int>& sizes) {
    std::string s;
    for (int v : sizes) s += std::to_string(v) + " ";
    return s;
}

// A plain group box, as the radio group is one.
class TBox : public TCustomZuGroupBox {
public:
    TBox(Component* owner, platform::Window* parent) : TCustomZuGroupBox(owner, parent, u"TBox") {}
};

// A child that counts the clicks it gets.
class TClickable : public TZuControl {
public:
    TClickable(Component* owner, platform::Window* parent) : TZuControl(owner, parent) {
        OnClick = [this](Component*) { ++Clicks; };
    }
    int Clicks = 0;
};

}  // namespace

// With AutoSize (its default) the group takes the size its items need and keeps it however often
// it arranges them, in one column or two.
TEST_F(RadioGroupTest, AutoSizeKeepsTheSizeItsItemsNeed) {
    auto* sized = new TZuRadioGroup(form, form);
    sized->SetBounds(10, 120, 298, 99);
    sized->SetCaption(u"&Formát čísla karty");
    const std::vector<std::u16string> items = {u"binární", u"hexadecimální", u"dekadický",
                                               u"knihovny HKZ"};
    sized->SetItems(items);
    sized->EndLoading();
    Pump();
    ASSERT_TRUE(sized->AutoSize());
    for (int columns : {1, 2}) {
        SCOPED_TRACE(columns);
        sized->SetColumns(columns);
        const std::vector<int> first = Sizes(*sized);
        for (int pass = 0; pass < 4; ++pass) {
            sized->SetItems(items);  // arranges again
            Pump();
            EXPECT_EQ(Sizes(*sized), first)
                << "pass " << pass << ": " << Text(Sizes(*sized)) << "first: " << Text(first);
        }
    }
    // In one column every caption stays on one line: all buttons as high as the first, and the
    // group as narrow as its widest item allows.
    sized->SetColumns(1);
    const int h = sized->Buttons()[0]->BoundsRect().Height();
    for (const TZuGroupButton* b : sized->Buttons()) EXPECT_EQ(b->BoundsRect().Height(), h);
    EXPECT_LT(sized->BoundsRect().Width(), 298);
    EXPECT_GT(sized->BoundsRect().Width(), 68);
    // The widest item keeps at least its own width (a lone button with its caption sizes to
    // it); here the group's caption asks for more.
    auto* alone = new TZuRadioButton(form, form);
    alone->SetBounds(10, 0, 1, 1);
    alone->SetCaption(items[1]);
    alone->EndLoading();
    alone->SetAutoSizeType(asBoth);
    alone->SizeToCaption();
    EXPECT_GE(sized->Buttons()[1]->BoundsRect().Width(), alone->BoundsRect().Width())
        << Text(Sizes(*sized));
    EXPECT_EQ(sized->BoundsRect().Width(), sized->Buttons()[1]->BoundsRect().Width() + 20);
}

// Aligned children of a group box share what its caption band and 2-pixel frame leave.
TEST_F(RadioGroupTest, GroupBoxKeepsItsCaptionAndFrameFromAlignedChildren) {
    auto* box = new TBox(form, form);
    box->SetBounds(320, 10, 90, 120);
    box->SetCaption(u"Skupina");
    box->EndLoading();
    auto* child = new TClickable(form, box);
    child->EndLoading();
    child->SetAlign(platform::Align::Client);
    box->Handle();
    Pump();
    RECT r;
    GetWindowRect(child->Handle(), &r);
    MapWindowPoints(nullptr, box->Handle(), reinterpret_cast<POINT*>(&r), 2);
    const int top = box->CaptionBandHeight() + 2;
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, 88);
    EXPECT_EQ(r.bottom, 118);
    // A click on the caption band reaches the box, not the child; one below it the child.
    for (int y : {top / 2, top + 20}) {
        const POINT p = realinput::OnScreen(box->Handle(), 45, y);
        realinput::ClickAt(p.x, p.y);
        PumpUntil([] { return false; }, 600);  // apart from the next click
    }
    EXPECT_EQ(child->Clicks, 1);
}

// The buttons start below the band of the core font (bold unless the style is gpDetail), so
// that the caption's own font, large or small, does not move them.
TEST_F(RadioGroupTest, ButtonsStartBelowTheCoreFontsBand) {
    const auto bandOf = [](bool bold) {
        platform::FontSpec font;
        GetCore().SetFontToCoreFont(font);
        if (bold) font.Style |= platform::fsBold;
        platform::MemoryCanvas canvas(1, 1);
        canvas.SetFont(font);
        return std::max(16, canvas.TextHeight(u"0yŠ")) + 2;
    };
    const struct {
        TGroupBoxStyle style;
        int fontHeight;
    } cases[] = {{gpBox, -9}, {gpBox, -30}, {gpHeader, -30}, {gpDetail, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + ", font " + std::to_string(c.fontHeight));
        group->SetGroupStyle(c.style);
        group->SetFont({u"Tahoma", c.fontHeight, platform::clBlack, 0});
        group->SetItems({u"binární", u"hexadecimální"});
        EXPECT_EQ(group->Buttons()[0]->BoundsRect().top, bandOf(c.style != gpDetail));
        EXPECT_EQ(group->Buttons()[1]->BoundsRect().top, group->Buttons()[0]->BoundsRect().bottom);
    }
    EXPECT_GT(group->CaptionBandHeight() + 2, bandOf(false)) << "the large caption's own band";
}

TEST_F(RadioGroupTest, ItemIndexSetWhileLoadingIsKeptForTheItems) {
    auto* loaded = new TZuRadioGroup(form, form);
    loaded->SetBounds(10, 120, 298, 99);
    loaded->SetAutoSize(false);
    loaded->BeginLoading();
    loaded->SetItemIndex(2);  // read before the items, as a stored form may be
    loaded->SetItems({u"binární", u"hexadecimální", u"dekadický", u"knihovny HKZ"});
    loaded->EndLoading();
    EXPECT_EQ(loaded->ItemIndex(), 2);
    ASSERT_EQ(loaded->Buttons().size(), 4u);
    EXPECT_TRUE(loaded->Buttons()[2]->Checked());
    auto* beyond = new TZuRadioGroup(form, form);
    beyond->BeginLoading();
    beyond->SetItemIndex(7);
    beyond->SetItems({u"jedna", u"dvě"});
    beyond->EndLoading();
    EXPECT_EQ(beyond->ItemIndex(), 1) << "beyond the items: the last one";
    EXPECT_TRUE(beyond->Buttons()[1]->Checked());
}

TEST_F(RadioGroupTest, TheGroupHearsTheKeysOfItsButtons) {
    std::vector<std::string> keys;
    group->OnKeyDown = [&](Component* sender, uint16_t& key, uint32_t) {
        EXPECT_EQ(sender, group);
        keys.push_back("down " + std::to_string(key));
        if (key == VK_UP) key = 0;  // taken: the button does not move up
    };
    group->OnKeyPress = [&](Component*, char16_t& key) {
        keys.push_back(std::string("press ") + static_cast<char>(key));
    };
    ClickItem(1);
    log.clear();
    realinput::KeyChord({}, VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return group->ItemIndex() == 2; }));
    realinput::KeyChord({}, VK_UP);
    realinput::KeyChord({}, 'X');
    ASSERT_TRUE(PumpUntil([&] { return keys.size() >= 4; })) << keys.size();
    EXPECT_EQ(keys, (std::vector<std::string>{"down 40", "down 38", "down 88", "press x"}));
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_EQ(log, (Events{"change 2", "click"}));
}

TEST_F(RadioGroupTest, AFailingHandlerGoesToTheApplicationsHandler) {
    std::vector<std::u16string> reported;
    platform::App().OnException = [&](const std::u16string& message) {
        reported.push_back(message);
    };
    group->OnChange = [](Component*) { throw std::runtime_error("chyba obsluhy"); };
    ClickItem(0);
    ASSERT_TRUE(PumpUntil([&] { return !reported.empty(); }));
    EXPECT_EQ(reported, (std::vector<std::u16string>{u"chyba obsluhy"}));
    EXPECT_EQ(group->ItemIndex(), 0);
    // The button let the mouse go: the next click is an ordinary one.
    group->OnChange = [this](Component*) { log.push_back("change"); };
    ClickItem(3);
    ASSERT_TRUE(PumpUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(log, (Events{"change", "click"}));
    EXPECT_EQ(group->ItemIndex(), 3);
    EXPECT_EQ(reported.size(), 1u);
}
