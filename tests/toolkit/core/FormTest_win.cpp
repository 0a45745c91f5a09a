// The toolkit form base under Wine: its after-show events, translations through the main form
// (and without one), the colour scheme applied by the components' tags (the edits' text colour
// seen on screen), the kept copy of the last wheel message, stored layouts (this test's own
// resources, FormLayouts.rc), the window defaults over them, alpha blending and screen snapping.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Bitmap32.h"
#include "platform/ScopedWin.h"
#include "platform/Text.h"
#include "tests/platform/WinPump.h"
#include "toolkit/controls/ZuComboBox.h"
#include "toolkit/controls/ZuEdit.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/controls/ZuPanel.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuForm.h"
#include "toolkit/core/ZuTextEnvironment.h"

using namespace zu;

namespace {

using Args = std::vector<std::u16string>;

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ToolkitStartup();
        GetCore().OverrideDPI(96);
        InstallTextEnvironment();
    }
};

// The main form's side of the translation: the text comes back in brackets, with what was asked.
LRESULT CALLBACK Translating(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR seen) {
    if (msg != CM_ZUTRANSLATE) return DefSubclassProc(w, msg, wp, lp);
    auto* record = reinterpret_cast<TRecTrConst*>(wp);
    *reinterpret_cast<std::u16string*>(seen) = record->Nazev;
    record->Text = u"[" + record->Text + u"]";
    return 0;
}

}  // namespace

// OnAfterShow runs after every show, OnAfterFirstShow after the first only, both once the form is
// on screen.
TEST_F(FormTest, AfterShowEventsRunOnceTheFormIsVisible) {
    auto* form = new TZuForm(nullptr);
    form->SetBounds(50, 50, 200, 100);
    int shows = 0, firstShows = 0;
    bool visibleAtFirst = false;
    form->OnAfterShow = [&](platform::Component*) { ++shows; };
    form->OnAfterFirstShow = [&](platform::Component*) {
        ++firstShows;
        visibleAtFirst = IsWindowVisible(static_cast<HWND>(form->Handle())) != FALSE;
    };
    for (int round = 1; round <= 3; ++round) {
        form->Show();
        EXPECT_TRUE(PumpUntil([&] { return shows == round; })) << "round " << round;
        form->Hide();
    }
    Pump();
    EXPECT_EQ(shows, 3);
    EXPECT_EQ(firstShows, 1);
    EXPECT_TRUE(visibleAtFirst);
    EXPECT_TRUE(form->FirstShown());
    platform::Component::Free(form);
}

TEST_F(FormTest, TranslationsWithAndWithoutTheMainForm) {
    auto* form = new TZuForm(nullptr);
    ASSERT_EQ(platform::App().MainForm(), nullptr);
    EXPECT_EQ(form->Tr(u"Otázka"), u"Otázka");
    EXPECT_EQ(form->Tr(u"Verze %s", Args{u"2013.1.11"}), u"Verze 2013.1.11");
    EXPECT_EQ(form->Tr(u"Verze %s a %s", Args{u"2013.1.11"}), u"");
    EXPECT_EQ(TranslateText(u"Otázka", trmZuvero, u""), u"Otázka");

    auto* main = new platform::Form(&platform::App(), u"TFormTestMain");
    platform::App().CreateForm(main);
    std::u16string nazev;
    HWND mainWindow = static_cast<HWND>(main->Handle());
    ASSERT_TRUE(
        SetWindowSubclass(mainWindow, &Translating, 1, reinterpret_cast<DWORD_PTR>(&nazev)));
    EXPECT_EQ(form->Tr(u"Ano", u"tlačítko"), u"[Ano]");
    EXPECT_EQ(nazev, u"tlačítko");
    EXPECT_EQ(form->Tr(u"Verze %s", Args{u"2013.1.11"}), u"[Verze 2013.1.11]");
    EXPECT_EQ(TranslateText(u"Otázka", trmZuvero, u""), u"[Otázka]");
    RemoveWindowSubclass(mainWindow, &Translating, 1);
    platform::Component::Free(main);
    EXPECT_EQ(platform::App().MainForm(), nullptr);
    EXPECT_EQ(form->Tr(u"Ano"), u"Ano");
    platform::Component::Free(form);
}

// The scheme colours each component by its tag (a panel's caption in the label font colour),
// leaves alone those tagged -1 and transparent labels, and follows the scheme's changes until it is
// gone.
TEST_F(FormTest, SchemeAppliedByTags) {
    auto* form = new TZuForm(nullptr);
    auto label = [&](intptr_t tag, bool transparent) {
        auto* l = new TZuLabel(form, form);
        l->SetTag(tag);
        l->SetTransparent(transparent);
        l->SetColor(0x010203);
        if (transparent) l->SetColor(platform::clNone);
        return l;
    };
    TZuLabel* cream = label(1, false);
    TZuLabel* plain = label(0, false);
    TZuLabel* left = label(-1, false);
    TZuLabel* clear = label(2, true);
    auto* panel = new TZuPanel(form, form);
    panel->SetTag(3);
    auto* style = new TZuveroStyle(nullptr);
    style->SetColor(TZuveroColor::ColLabelFont, 0x0000AA);
    form->SetZuveroStyle(style);
    EXPECT_EQ(panel->GetColor(), 0xC0DCC0u);
    EXPECT_EQ(panel->Font().FontColor, 0x0000AAu);
    EXPECT_EQ(cream->GetColor(), 0xF0FBFFu);
    EXPECT_EQ(plain->GetColor(), platform::clBtnFace);
    EXPECT_EQ(left->GetColor(), 0x010203u);
    EXPECT_EQ(clear->GetColor(), platform::clNone);
    style->SetColor(TZuveroColor::ColPanelCream, 0x00FF00);
    EXPECT_EQ(cream->GetColor(), 0x00FF00u);
    platform::Component::Free(style);
    EXPECT_EQ(form->ZuveroStyle(), nullptr);
    platform::Component::Free(form);
}

// A form made for a scan of its texts sits in the given parent when its OnLngScan runs.
class TScannedForm : public TZuForm {
public:
    explicit TScannedForm(platform::Component* owner) : TZuForm(owner, u"TScannedForm") {
        OnLngScan = [this](platform::Component* sender) {
            scannedIn = GetParent(static_cast<HWND>(Handle()));
            EXPECT_EQ(sender, this);
        };
    }
    HWND scannedIn = nullptr;
};

TEST_F(FormTest, CreatedForALanguageScan) {
    auto* parent = new TZuForm(nullptr);
    auto* form = TZuForm::CreateLngScan<TScannedForm>(parent, parent);
    EXPECT_EQ(form->Owner(), parent);
    EXPECT_EQ(form->scannedIn, static_cast<HWND>(parent->Handle()));
    platform::Component::Free(parent);
}

namespace {

// How many pixels of the edit part show about that colour (text strokes, smoothed or not).
int PixelsOfColour(HWND window, COLORREF color) {
    RECT client{};
    GetClientRect(window, &client);
    platform::Bitmap32 picture(client.right, client.bottom);
    {
        const platform::ScopedGetDC dc(window);
        picture.CopyFrom(dc.Get(), 0, 0);
    }
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right - 24; ++x) {  // not the combo box's button
            const platform::Color32 c = picture.Pixel(x, y);
            if (std::abs(platform::RedOf(c) - GetRValue(color)) < 48 &&
                std::abs(platform::GreenOf(c) - GetGValue(color)) < 48 &&
                std::abs(platform::BlueOf(c) - GetBValue(color)) < 48)
                ++count;
        }
    return count;
}

}  // namespace

// Every edit-like control writes its text in the scheme's edit font colour, and follows the
// scheme when that colour changes; an invalid value keeps its error colour.
TEST_F(FormTest, SchemesEditFontColourIsTheTextColourOfEveryEdit) {
    auto* form = new TZuForm(nullptr);
    form->SetBorderStyle(platform::BorderStyle::None);
    form->SetBounds(60, 60, 320, 120);
    auto* edit = new TCustomZuEdit(form, form);
    edit->SetBounds(10, 10, 280, 24);
    auto* combo = new TZuComboBox(form, form);
    combo->SetBounds(10, 50, 280, 24);
    const std::vector<std::pair<const char*, TZuLabeledEditControl*>> edits = {{"edit", edit},
                                                                               {"combo", combo}};
    for (const auto& [name, control] : edits) {
        control->SetLabelVisible(false);
        control->EndLoading();
        control->SetText(u"MMMMMMMM WWWWWWWW");
    }
    auto* style = new TZuveroStyle(nullptr);
    style->SetColor(TZuveroColor::ColEditFont, RGB(0, 160, 0));
    form->SetZuveroStyle(style);
    form->Show();
    for (const COLORREF colour : {RGB(0, 160, 0), RGB(0, 0, 200)}) {
        style->SetColor(TZuveroColor::ColEditFont, colour);
        for (const auto& [name, control] : edits) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(colour));
            EXPECT_EQ(control->EditFontColor(), colour);
            HWND window = static_cast<HWND>(control->Handle());
            int inColour = 0, black = 0;
            EXPECT_TRUE(PumpUntil([&] {
                inColour = PixelsOfColour(window, colour);
                black = PixelsOfColour(window, RGB(0, 0, 0));
                return inColour > 40 && black == 0;
            })) << "pixels in the colour "
                << inColour << ", black " << black;
        }
    }
    // Invalid (required and empty): the error colour while focused, whatever the scheme says.
    edit->SetText(u"");
    edit->SetRequiredValue(true);
    edit->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return edit->Focused(); }));
    EXPECT_EQ(edit->Font().FontColor, edit->Colors().ColorError);
    platform::Component::Free(form);
    platform::Component::Free(style);
}

TEST_F(FormTest, KeepsTheLastWheelMessage) {
    auto* form = new TZuForm(nullptr);
    EXPECT_EQ(form->LastWheelMessage().Msg, 0u);
    SendMessageW(static_cast<HWND>(form->Handle()), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                 MAKELPARAM(10, 20));
    EXPECT_EQ(form->LastWheelMessage().Msg, static_cast<uint32_t>(WM_MOUSEWHEEL));
    EXPECT_EQ(form->LastWheelMessage().WParam, MAKEWPARAM(0, WHEEL_DELTA));
    EXPECT_EQ(form->LastWheelMessage().LParam, MAKELPARAM(10, 20));
    platform::Component::Free(form);
}

// ---- Stored layouts (resources of this test, FormLayouts.rc) and the window defaults.

namespace {

class TLayoutBase : public TZuForm {
public:
    static const TZuClass Class;
    const TZuClass* ClassType() const override { return &Class; }
    explicit TLayoutBase(platform::Component* owner, std::u16string name = u"TLayoutBase")
        : TZuForm(owner, std::move(name)) {}
};
const TZuClass TLayoutBase::Class{u"TLayoutBase", &TZuForm::Class};

template <const char16_t* Name, class Base>
class TLayoutClass : public Base {
public:
    static inline const TZuClass Class{Name, &Base::Class};
    const TZuClass* ClassType() const override { return &Class; }
    explicit TLayoutClass(platform::Component* owner, std::u16string name = Name)
        : Base(owner, std::move(name)) {
        ++Alive;
    }
    ~TLayoutClass() override { --Alive; }
    static inline int Alive = 0;
};
constexpr char16_t kDerived[] = u"TLayoutDerived";
constexpr char16_t kBelowDerived[] = u"TLayoutBelowDerived";
constexpr char16_t kMissing[] = u"TLayoutMissing";
constexpr char16_t kBad[] = u"TLayoutBad";
using TLayoutDerived = TLayoutClass<kDerived, TLayoutBase>;
using TLayoutBelowDerived = TLayoutClass<kBelowDerived, TLayoutDerived>;  // no layout of its own
using TLayoutMissing = TLayoutClass<kMissing, TZuForm>;
using TLayoutBad = TLayoutClass<kBad, TZuForm>;

HWND HandleOf(platform::Window* w) {
    return static_cast<HWND>(w->Handle());
}

}  // namespace

// Each class's layout is read from the one below the form base down to the form's own (a class
// without one is passed over); what the layout sets holds, except the window defaults.
TEST_F(FormTest, StoredLayoutsReadClassByClass) {
    auto* base = TZuForm::Create<TLayoutBase>(nullptr);
    EXPECT_EQ(platform::Utf16ToUtf8(base->Caption()), "Nastavení řetečky");
    const platform::Rect client = base->ClientRect();
    EXPECT_EQ(client.Width(), 300);
    EXPECT_EQ(client.Height(), 120);
    EXPECT_EQ(base->GetColor(), 0xD0FFFFu);
    EXPECT_EQ(base->Tag(), 7);
    EXPECT_EQ(base->TranslateType(), trNone);
    const LONG_PTR style = GetWindowLongPtrW(HandleOf(base), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    platform::Component::Free(base);

    for (auto* form :
         std::initializer_list<TZuForm*>{TZuForm::Create<TLayoutDerived>(nullptr),
                                         TZuForm::Create<TLayoutBelowDerived>(nullptr)}) {
        SCOPED_TRACE(platform::Utf16ToUtf8(form->ClassType()->Name));
        EXPECT_EQ(platform::Utf16ToUtf8(form->Caption()), "Odvozený");
        EXPECT_EQ(form->ClientRect().Width(), 300);
        EXPECT_EQ(form->ClientRect().Height(), 90);
        EXPECT_EQ(form->Tag(), 7);
        platform::Component::Free(form);
    }
}

// A class with no layout anywhere in its line, and a layout with a value out of range: the
// platform's errors, the form freed.
TEST_F(FormTest, StoredLayoutsMissingOrBadRefuseTheForm) {
    try {
        TZuForm::Create<TLayoutMissing>(nullptr);
        ADD_FAILURE() << "no error without a layout";
    } catch (const EZuResNotFound& e) {
        EXPECT_EQ(platform::Utf16ToUtf8(e.Message()), "Resource TLayoutMissing not found");
    }
    try {
        TZuForm::Create<TLayoutBad>(nullptr);
        ADD_FAILURE() << "no error for a bad value";
    } catch (const EZuReadError& e) {
        EXPECT_EQ(platform::Utf16ToUtf8(e.Message()),
                  "Error reading TLayoutBad: line 3: TLayoutBad.AlphaBlendValue: Invalid property "
                  "value");
    }
    EXPECT_EQ(TLayoutMissing::Alive, 0);
    EXPECT_EQ(TLayoutBad::Alive, 0);
}

// Every toolkit form starts with the same window, made empty or from a layout that asks for
// the opposite of each.
TEST_F(FormTest, WindowDefaultsOverTheStoredLayout) {
    for (const bool fromLayout : {false, true}) {
        SCOPED_TRACE(fromLayout ? "from its layout" : "empty");
        TZuForm* form = fromLayout ? TZuForm::Create<TLayoutBase>(nullptr) : new TZuForm(nullptr);
        const TZuFormLook& look = form->Look();
        const struct {
            const char* property;
            int64_t is, want;
        } cases[] = {
            {"DoubleBuffered", look.DoubleBuffered, true},
            {"AutoScroll", look.AutoScroll, false},
            {"AlphaBlend", look.AlphaBlend, false},
            {"AlphaBlendValue", look.AlphaBlendValue, 255},
            {"TransparentColor", look.TransparentColor, false},
            {"TransparentColorValue", look.TransparentColorValue, 0},
            {"ParentFont", look.ParentFont, false},
            {"ScreenSnap", look.ScreenSnap, false},
            {"SnapBuffer", look.SnapBuffer, 10},
            {"ShowHint", look.ShowHint, true},
            {"centred on the owner", form->CenterOnOwner, true},
            {"ReadOnly", form->ReadOnly(), false},
            {"first shown", form->FirstShown(), false},
            {"layered window",
             (GetWindowLongPtrW(HandleOf(form), GWL_EXSTYLE) & WS_EX_LAYERED) != 0, false},
        };
        for (const auto& c : cases) EXPECT_EQ(c.is, c.want) << c.property;
        platform::Component::Free(form);
    }
}

// Alpha blending set after creation reaches the window.
TEST_F(FormTest, AlphaBlendingOfTheWindow) {
    auto* form = new TZuForm(nullptr);
    TZuFormLook look = form->Look();
    look.AlphaBlend = true;
    look.AlphaBlendValue = 128;
    form->SetLook(look);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(HandleOf(form), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    look.AlphaBlend = false;
    form->SetLook(look);
    EXPECT_FALSE(GetWindowLongPtrW(HandleOf(form), GWL_EXSTYLE) & WS_EX_LAYERED);
    platform::Component::Free(form);
}

// A dialog whose layout asks for the screen's centre opens centred on its owner form.
TEST_F(FormTest, LayoutsScreenCentreGivesWayToTheOwner) {
    auto* owner = new TZuForm(nullptr);
    owner->SetBounds(20, 20, 400, 300);
    owner->Show();
    auto* dialog = TZuForm::Create<TLayoutBase>(owner);
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog->FirstShown(); }));
    const platform::Rect o = owner->BoundsRect(), d = dialog->BoundsRect();
    EXPECT_LE(std::abs((d.left + d.right) - (o.left + o.right)), 1);
    EXPECT_LE(std::abs((d.top + d.bottom) - (o.top + o.bottom)), 1);
    platform::Component::Free(owner);
}

// With ScreenSnap a place within SnapBuffer pixels of the work area's edges moves onto them;
// without it (the default) the form stays where it is put.
TEST_F(FormTest, ScreenSnapToTheWorkAreasEdges) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    auto* form = new TZuForm(nullptr);
    form->SetBorderStyle(platform::BorderStyle::Single);
    form->Handle();
    const struct {
        bool snap;
        int x, y;          // asked for
        int wantX, wantY;  // got
    } cases[] = {
        {false, work.left + 7, work.top + 30, work.left + 7, work.top + 30},
        {true, work.left + 7, work.top + 30, work.left, work.top + 30},
        {true, work.left + 11, work.top - 10, work.left + 11, work.top},
        {true, work.right - 205, work.bottom - 112, work.right - 200, work.bottom - 112},
        {true, work.right - 190, work.bottom - 91, work.right - 200, work.bottom - 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        TZuFormLook look = form->Look();
        look.ScreenSnap = c.snap;
        form->SetLook(look);
        form->SetBounds(c.x, c.y, 200, 100);
        EXPECT_EQ(form->BoundsRect().left, c.wantX);
        EXPECT_EQ(form->BoundsRect().top, c.wantY);
    }
    platform::Component::Free(form);
}
