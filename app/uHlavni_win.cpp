#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/uAutostart.h"
#include "app/uCardSound.h"
#include "app/uForeground.h"
#include "app/uHlavni.h"
#include "app/uTypeChipId.h"
#include "card/uCardReaderWatcher.h"
#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/Menu.h"
#include "platform/Paths.h"
#include "platform/Resource.h"
#include "platform/ScopeExit.h"
#include "platform/ScopedWin.h"
#include "platform/ScreenCursor.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "toolkit/base/ZuCore.h"
#include "toolkit/base/ZuImageList.h"
#include "toolkit/controls/ZuBevel.h"
#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuComboBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuImage.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/controls/ZuMenu.h"
#include "toolkit/controls/ZuPanel.h"
#include "toolkit/controls/ZuRadioGroup.h"
#include "toolkit/tray/ZuTrayIcon.h"

namespace app {

namespace {

// Both character types are 16 bits wide on Windows, so nothing is copied; the pointer is valid
// only while s lives unchanged.
const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

bool HideSwitchGiven() {
    int argc = 0;
    // Index 0 is the program itself, so the autostart command gives argc 2 with "/hide" at index
    // 1. The list comes as one block that the caller must free, hence the owner below.
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const platform::ScopedLocal owner(argv);
    return argv && argc > 1 && lstrcmpW(argv[1], L"/hide") == 0;  // exact, case-sensitive
}

// Runs the action and hands back what it raised instead of letting it travel on.
template <class Action>
std::exception_ptr Caught(Action&& action) {
    try {
        action();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Toolkit controls show their hints, plain, in the application's hint window.
void ShowHintOf(zu::TZuBaseControl& control, const std::u16string& hint) {
    control.SetHint(hint);
    control.SetShowHint(true);
}

// The reader list (one name per line) as the chooser's items. Each line is an item as it stands:
// a reader name may hold "|", which the item text format would take for an image index.
void SetReaderItems(zu::TZuComboBox& combo, const std::u16string& lines) {
    zu::TCustomZuComboBoxStrings& items = combo.Items();
    items.BeginUpdate();
    items.Clear();
    size_t start = 0;
    while (start < lines.size()) {
        // An item runs up to the next CR or LF, and CR LF counts as one break. For "A\r\nB" the
        // first item is "A" (start 0, end 1), then start moves to 3 and "B" runs to the end. An
        // empty line in between becomes an empty item; a break at the very end adds none.
        size_t end = lines.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = lines.size();
        items.AddIcon(lines.substr(start, end - start), -1);
        start = end;
        if (start < lines.size() && lines[start] == u'\r') ++start;
        if (start < lines.size() && lines[start] == u'\n') ++start;
    }
    items.EndUpdate();
}

// A picture linked into the program; a missing one leaves the image empty.
void LoadPicture(zu::TZuImage& image, const std::u16string& resource) {
    const std::vector<uint8_t> png = platform::ResourceData(resource);
    if (!png.empty()) image.Picture().LoadFromBytes(png);
}

// An option box keeps its designed width unless its caption needs more on one line (a wider
// font than the designer's): then it takes that width (the logo's box makes room).
void WidenToCaption(zu::TZuCheckBox& box) {
    // The box is measured by letting it size itself to its caption, after which its mode, position
    // and height are put back. Designed 245 wide, it grows to 260 if the caption needs that and
    // stays at 245 if 200 would do.
    const platform::Rect designed = box.BoundsRect();
    const zu::TAutoSizeType type = box.AutoSizeType();
    box.SetAutoSizeType(zu::asHorizontal);
    box.SizeToCaption();
    const int needed = box.BoundsRect().Width();
    box.SetAutoSizeType(type);
    box.SetBounds(designed.left, designed.top, std::max(designed.Width(), needed),
                  designed.Height());
}

// The logo's box starts where the widest option ends when a caption needs more than the
// designed width (its right edge stays): the captions stay whole and the logo's box is its own.
void YieldToOptions(zu::TZuImage& logo, std::initializer_list<const zu::TZuCheckBox*> boxes) {
    const platform::Rect designed = logo.BoundsRect();
    int left = designed.left;
    for (const zu::TZuCheckBox* box : boxes) left = std::max(left, box->BoundsRect().right);
    logo.SetBounds(left, designed.top, designed.right - left, designed.Height());
}

void OpenAddress(const std::u16string& address) {
    ShellExecuteW(nullptr, L"open", W(address), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

TfrmHlavni::TfrmHlavni(platform::Component* AOwner) : platform::Form(AOwner, MainWindowClassName) {
    SetCaption(u"Dedovo zadav");
    SetBorderStyle(platform::BorderStyle::Single);
    SetBorderIcons(platform::BorderIcons{true, false, false});
    SetPosition(platform::FormPosition::ScreenCenter);
    // Designed at 96 dpi, like every control on it.
    SetClientSize(zu::GetCore().GetDPIpix(504), zu::GetCore().GetDPIpix(293));
    CreateControls();
    OnCreate = [this](platform::Component* s) { FormCreate(s); };
    OnClose = [this](platform::Component* s, platform::CloseAction& a) { FormClose(s, a); };
    OnDestroy = [this](platform::Component* s) { FormDestroy(s); };
    SetMessageHandler(WM_SHOWMAINWINDOW, [this](platform::Message&) {
        ShowMainWindow();
        return true;
    });
    // Log-off and shut-down: the system ends the process soon after WM_ENDSESSION has been
    // answered, so the end of the run is done there, before the answer.
    SetMessageHandler(WM_QUERYENDSESSION, [](platform::Message& m) {
        m.Result = TRUE;
        return true;
    });
    SetMessageHandler(WM_ENDSESSION, [this](platform::Message& m) {
        if (m.WParam) SessionEnding();
        return true;
    });
    SetMessageHandler(WM_CARDREADERCHANGE, [this](platform::Message&) {
        FCardWatcherPosted = false;  // a change from now on needs a cycle of its own
        CardWatcherChange();
        return true;
    });
}

// Defaulted here and not in the header, where HttpGetInBackground is only declared: the unique_ptr
// needs the complete type to delete it.
TfrmHlavni::~TfrmHlavni() = default;

void TfrmHlavni::CreateControls() {
    // The bars first, top down, then the status line and its bevel from the bottom up: the
    // options panel takes what is left.
    auto bevel = [&](int y, platform::Align align) {
        auto* line = new zu::TZuBevel(this, this);
        line->SetDesignBounds(0, y, 504, 8);
        line->SetShape(zu::bsBottomLine);
        line->SetAlign(align);
        return line;
    };
    CreateReaderBar();
    ZuBevel1 = bevel(44, platform::Align::Top);
    // The status line of the card cycle: along the bottom, 15 high whatever its text.
    zulblChipID = new zu::TZuLabel(this, this);
    // 278 + 15 = 293, the designed client height. Above it the bevel takes 270 to 278 and the
    // options panel 52 to 270, so a changed height has to be carried through all of them.
    zulblChipID->SetDesignBounds(0, 278, 504, 15);
    zulblChipID->SetAlign(platform::Align::Bottom);
    zulblChipID->SetHTMLEnabled(true);
    zulblChipID->SetAutoSize(false);
    ZuBevel2 = bevel(270, platform::Align::Bottom);
    zunlZvuk = new zu::TZuPanel(this, this);
    zunlZvuk->SetDesignBounds(0, 52, 504, 218);
    zunlZvuk->SetAlign(platform::Align::Client);
    CreateOptions();
    // Runs after all properties are set and before ConnectHandlers, so values set while building
    // reach none of the window's handlers. A new control has to be added to this list, or it gets
    // neither its EndLoading call nor an id.
    for (auto [control, id] : std::initializer_list<std::pair<zu::TZuBaseControl*, int>>{
             {zunlVyberCtecky, idPanelVyberCtecky},
             {imgVuzedo, idVuzedo},
             {cbbVyberCtecku, idVyberCtecku},
             {zumbtnObnovSeznamKaret, idObnovSeznamKaret},
             {ZuBevel1, idBevel1},
             {zunlZvuk, idPanelZvuk},
             {imgAutostart, idImgAutostart},
             {zuchckbxWindows, idWindows},
             {imgSound, idImgSound},
             {zuchckbxUpozorneni, idUpozorneni},
             {zuchckbxDisableSystemSounds, idDisableSystemSounds},
             {imgCRLF, idImgCRLF},
             {zuchckbxCRLF, idCRLF},
             {imgBaloon, idImgBaloon},
             {zuchckbxBallon, idBallon},
             {zurdgrpFormat, idFormat},
             {imgFormat, idImgFormat},
             {imgLogo, idLogo},
             {zulblHelp, idHelp},
             {ZuBevel2, idBevel2},
             {zulblChipID, idChipID}}) {
        control->EndLoading();
        SetWindowLongPtrW(control->Handle(), GWLP_ID, id);  // found by its id, as the others
    }
    ConnectHandlers();
    CreateTrayIcon();
}

void TfrmHlavni::CreateReaderBar() {
    zunlVyberCtecky = new zu::TZuPanel(this, this);
    zunlVyberCtecky->SetDesignBounds(0, 0, 504, 44);
    zunlVyberCtecky->SetAlign(platform::Align::Top);
    imgVuzedo = new zu::TZuImage(this, zunlVyberCtecky);
    imgVuzedo->SetDesignBounds(4, 4, 34, 40);
    LoadPicture(*imgVuzedo, u"VUZEDO_READER");
    imgVuzedo->SetStretch(true);
    imgVuzedo->SetCenter(true);
    imgVuzedo->SetTransparent(true);
    cbbVyberCtecku = new zu::TZuComboBox(this, zunlVyberCtecky);
    cbbVyberCtecku->SetDesignBounds(42, 6, 378, 38);
    cbbVyberCtecku->SetCaption(u"Výběr čtečky karet");
    cbbVyberCtecku->SetLabelPosition(zu::lpTop);
    // The label's band is a design size too: at 16 pixels the caption, scaled with the font,
    // would run under the field from 144 dpi on.
    cbbVyberCtecku->LabelInfo().SetLabelHeight(zu::GetCore().GetDPIpix(16));
    ShowHintOf(*cbbVyberCtecku, u"Z vybrané čtečky karet se budou číst data");
    zumbtnObnovSeznamKaret = new zu::TZuImBtn(this, zunlVyberCtecky);
    zumbtnObnovSeznamKaret->SetDesignBounds(425, 4, 75, 40);
    zumbtnObnovSeznamKaret->SetCaption(u"Obnov seznam");
    zumbtnObnovSeznamKaret->SetImageIndex(418);
    ShowHintOf(*zumbtnObnovSeznamKaret, u"Obnoví seznam všech připojených čteček karet");
}

void TfrmHlavni::CreateOptions() {
    auto image = [&](int x, int y, int index) {
        auto* picture = new zu::TZuImage(this, zunlZvuk);
        picture->SetDesignBounds(x, y, 16, 16);
        picture->SetImageIndex(index);
        return picture;
    };
    auto option = [&](int x, int y, int width, const char16_t* caption, const char16_t* hint) {
        auto* box = new zu::TZuCheckBox(this, zunlZvuk);
        box->SetDesignBounds(x, y, width, 19);
        box->SetAutoSizeType(zu::asVertical);
        // One line each: a wrapped caption would grow the box over the option below it.
        box->CaptionInfo().SetWordWrap(false);
        box->SetCaption(caption);
        ShowHintOf(*box, hint);
        WidenToCaption(*box);
        return box;
    };
    imgAutostart = image(4, 4, 150);
    zuchckbxWindows =
        option(24, 4, 298, u"spouštět automaticky po startu systému Windows",
               u"Čtečka se po startu systému automaticky spustí a skryje do stavové lišty");
    imgSound = image(4, 22, 238);
    zuchckbxUpozorneni = option(24, 22, 298, u"po přečtení kódu karty přehraj upozornění",
                                u"Po načtení čísla karty se přehraje zvukové upozornění");
    zuchckbxDisableSystemSounds =
        option(42, 40, 245, u"potlačit systémové zvuky",
               u"Po přiložení karty Windows přehraje zvuk jako při připojení FLASH disku.");
    imgCRLF = image(4, 58, 202);
    zuchckbxCRLF = option(
        24, 58, 298, u"přidat za načtený kód karty ENTER",
        u"Po odeslání kódu karty do aktivní aplikace se data potvrdí \"stiskem\" klávesy ENTER");
    imgBaloon = image(4, 76, 129);
    zuchckbxBallon =
        option(24, 76, 298, u"zobrazovat bublinu s informacemi",
               u"U ikony v systémové liště se budou zobrazovat informace o činnosti čtečky");
    zurdgrpFormat = new zu::TZuRadioGroup(this, zunlZvuk);
    zurdgrpFormat->SetDesignBounds(24, 100, 298, 99);
    zurdgrpFormat->SetAutoSize(false);
    zurdgrpFormat->SetFont({u"Segoe UI", -zu::GetCore().GetDPIpix(12), platform::clBlack, 0});
    zurdgrpFormat->SetCaption(u"Formát čísla karty");
    zurdgrpFormat->SetItems({u"binární", u"hexadecimální", u"dekadický", u"knihovny HKZ"});
    ShowHintOf(*zurdgrpFormat,
               u"Umožňuje zvolit v jakém formátu bude identifikátor čipové karty předán");
    imgFormat = image(4, 148, 84);
    imgLogo = new zu::TZuImage(this, zunlZvuk);
    imgLogo->SetDesignBounds(327, 25, 170, 156);
    YieldToOptions(*imgLogo, {zuchckbxWindows, zuchckbxUpozorneni, zuchckbxDisableSystemSounds,
                              zuchckbxCRLF, zuchckbxBallon});
    LoadPicture(*imgLogo, u"VUZEDO_LOGO");
    imgLogo->SetCenter(true);
    imgLogo->SetProportional(true);
    imgLogo->SetHTMLEnabledForHint(zu::hhemHtml);
    ShowHintOf(*imgLogo, LogoHint());
    // The help line along the bottom of the options area, 15 high: as wide as its text, centred.
    zulblHelp = new zu::TZuLabel(this, zunlZvuk);
    zulblHelp->SetDesignBounds(0, 218 - 15, 504, 15);
    zulblHelp->SetHTMLEnabled(true);
    zulblHelp->SetAlignmentHorz(zu::afCenter);
    zulblHelp->SetAutoSizeType(zu::asHorizontal);
}

void TfrmHlavni::ConnectHandlers() {
    cbbVyberCtecku->OnChange = [this](platform::Component* s) { cbbVyberCteckuChange(s); };
    zumbtnObnovSeznamKaret->OnPress = [this](platform::Component* s) {
        zumbtnObnovSeznamKaretPress(s);
    };
    zuchckbxWindows->OnChange = [this](platform::Component* s) { zuchckbxWindowsChange(s); };
    zuchckbxUpozorneni->OnChange = [this](platform::Component* s) { zuchckbxUpozorneniChange(s); };
    zuchckbxDisableSystemSounds->OnChange = [this](platform::Component* s) {
        zuchckbxDisableSystemSoundsChange(s);
    };
    zuchckbxCRLF->OnChange = [this](platform::Component* s) { zuchckbxCRLFChange(s); };
    zuchckbxBallon->OnChange = [this](platform::Component* s) { zuchckbxBallonChange(s); };
    zurdgrpFormat->OnChange = [this](platform::Component* s) { zurdgrpFormatChange(s); };
    imgLogo->OnClick = [this](platform::Component* s) { imgLogoClick(s); };
    imgLogo->OnMouseEnter = [this](platform::Component* s) { imgLogoMouseEnter(s); };
    imgLogo->OnMouseLeave = [this](platform::Component* s) { imgLogoMouseLeave(s); };
}

// Components without a place on the window.
void TfrmHlavni::CreateTrayIcon() {
    tmrCardRead = new platform::Timer(this);
    tmrCardRead->SetName(u"tmrCardRead");
    tmrCardRead->SetInterval(1000);
    tmrCardRead->SetOnTimer([this](platform::Component* s) { tmrCardReadTimer(s); });

    zumnTI = new zu::TZuPopupMenu(this);
    zumnTI->BeginLoading();
    auto item = [&](const char16_t* name, const char16_t* caption, int image,
                    platform::NotifyEvent onClick) {
        platform::MenuItem& i = zumnTI->ItemFastAdd(caption, image);
        i.Name = name;
        i.OnClick = std::move(onClick);
    };
    item(u"Nastaven1", u"Zobrazit", 161, [this](platform::Component* s) { Nastaven1Click(s); });
    item(u"N2", u"-", -1, nullptr);
    item(u"Npovda1", u"Nápověda", 8, [this](platform::Component* s) { Npovda1Click(s); });
    item(u"N1", u"-", -1, nullptr);
    item(u"Ukonit1", u"Ukončit", 95, [this](platform::Component* s) { Ukonit1Click(s); });
    zumnTI->EndLoading();

    zumglstTray = new zu::TZuImageList(this, 16, 16);
    zumglstTray->LoadFromBitmap(TrayPictures());

    // Set up as the form would load it: the initial visibility is applied at the end.
    zutrycnTI = new zu::TZuTrayIcon(this);
    zutrycnTI->BeginLoading();
    zutrycnTI->SetImageListForControl(zumglstTray);
    zutrycnTI->SetIconIndex(0);
    zutrycnTI->SetPopupMenu(zumnTI);
    zutrycnTI->ShowParametersRestored = zu::ShowSet({zu::assTaskBar, zu::aasTaskList});
    zutrycnTI->OnShowApplication = [this](platform::Component* s) { zutrycnTIShowApplication(s); };
    zutrycnTI->OnHideApplication = [this](platform::Component* s) { zutrycnTIHideApplication(s); };
    zutrycnTI->OnClick = [this](platform::Component* s, platform::MouseButton, uint32_t, int, int) {
        zutrycnTIClick(s);
    };
    zutrycnTI->OnDblClick = [this](platform::Component* s, platform::MouseButton, uint32_t, int,
                                   int) { zutrycnTIDblClick(s); };
    zutrycnTI->EndLoading();
}

// ---- Life cycle

void TfrmHlavni::ShowFailureAndGoOn(const std::function<void()>& AStep) {
    try {
        AStep();
    } catch (...) {
        platform::App().HandleException(std::current_exception());
    }
}

void TfrmHlavni::FormCreate(platform::Component*) {
    platform::App().SetHintHidePause(6000);
    LastChipID.clear();
    FMinimized = false;
    // Comes before the steps below, which take the reader name, the options and the number format
    // from the record.
    LoadSettings(FNastaveni);

    FSCR = std::make_unique<card::TCardReader>(u"");
    FSCR->SetLogErrorToFile(true);
    // The steps that report to the error log raise when it cannot be written: the failure is
    // shown and the start goes on with the next step, or the reader would never be set and
    // nothing ever polled.
    ShowFailureAndGoOn([this] { FSCR->SetSmartCardPlugAndPlay(false); });
    // Set to false whatever the real state is, so that SetDeviceSounds(true) does not return early
    // as "no change" but really switches the sounds on, for instance after a run that ended
    // without restoring them.
    PnpSoundsEnabled = false;
    ShowFailureAndGoOn([this] { SetDeviceSounds(true); });
    ShowFailureAndGoOn([this] {
        // With the flag already set the installation is not even tried. The flag is set only after
        // a call that returned true, so a failed attempt leaves it as it was.
        if (!FNastaveni.OvladacInstalovan && FSCR->InstallDefaultCardDriver(u"", nullptr))
            FNastaveni.OvladacInstalovan = true;
    });
    std::u16string readers;
    // If this fails, readers stays empty and the start goes on with an empty chooser.
    ShowFailureAndGoOn([&] { readers = FSCR->GetCardReaderList(false, u"\r\n"); });
    SetReaderItems(*cbbVyberCtecku, readers);
    cbbVyberCtecku->SetItemIndex(cbbVyberCtecku->Items().IndexOf(FNastaveni.Vuzedo));
    // The remembered reader may be unplugged and so not in the list. Its name is then kept as the
    // chooser's text and still given to the reader object, so that the card cycle reports it as
    // not attached instead of asking for a choice.
    if (cbbVyberCtecku->ItemIndex() < 0) {
        cbbVyberCtecku->SetText(FNastaveni.Vuzedo);
        FSCR->SetCardReader(FNastaveni.Vuzedo);
    } else {
        FSCR->SetCardReader(cbbVyberCtecku->Items().Strings(cbbVyberCtecku->ItemIndex()));
    }
    cbbVyberCtecku->SetEnabled(cbbVyberCtecku->Items().Count() > 0);
    StartCardWatcher();

    // The handlers are connected by now; one that fires here writes back the value the box was
    // just given.
    zuchckbxCRLF->SetChecked(FNastaveni.AddCRLF);
    zuchckbxUpozorneni->SetChecked(FNastaveni.PrehratZvuk);
    zuchckbxDisableSystemSounds->SetChecked(FNastaveni.NeprehravatSystemoveZvuky);
    zuchckbxBallon->SetChecked(FNastaveni.Bublina);
    // The undefined format has no item in the group, so it is replaced by the hexadecimal one
    // before the item index is computed from it.
    if (FNastaveni.ChipIdFormat == card::TChipIdFormat::cfUdefined)
        FNastaveni.ChipIdFormat = card::TChipIdFormat::cfHexa;
    zurdgrpFormat->SetItemIndex(static_cast<int>(FNastaveni.ChipIdFormat) - 1);
    FSCR->SetChipIdFormat(FNastaveni.ChipIdFormat);
    // The box shows what the registry says, not a stored setting. Should the change handler fire,
    // it asks for the state already found: a non-empty value is kept, and deleting a missing one
    // is no error.
    zuchckbxWindows->SetChecked(IsAutostartEnabled());
    const std::u16string help = HelpPageAddress();
    zulblHelp->SetCaption(u"Nápovědu k programu naleznete na: <b><a href=\"" + help + u"\">" +
                          help + u"</a></b>");

    if (HideSwitchGiven()) {
        platform::App().SetShowMainForm(false);
        zutrycnTI->ApplicationMinimize();
        // The tray raises its hide event only for a visible window; a start into the tray counts
        // as hidden too, so that "Ukončit" ends the program at once.
        FMinimized = true;
    }
    CheckForUpdate();
}

void TfrmHlavni::FormClose(platform::Component*, platform::CloseAction& Action) {
    // Closing does not destroy the window by itself. A window that is shown goes into the tray,
    // and only a close while FMinimized is set ends the program, through Terminate.
    Action = platform::CloseAction::None;
    if (FMinimized)
        platform::App().Terminate();
    else
        zutrycnTI->ApplicationMinimize();
}

std::vector<std::exception_ptr> TfrmHlavni::FinishRun() {
    if (FRunFinished) return {};
    FRunFinished = true;
    tmrCardRead->SetTag(-1);
    tmrCardRead->SetEnabled(false);
    FCardWatcher.reset();  // cancels its wait, ends its thread and releases its context
    // The machine is given back whatever fails on the way (a settings file or an error log that
    // cannot be written); the failures are handed back to be reported after that.
    std::vector<std::exception_ptr> failures;
    const auto step = [&failures](auto&& action) {
        if (std::exception_ptr failure = Caught(action)) failures.push_back(failure);
    };
    step([this] { SaveSettings(FNastaveni); });
    step([this] {
        if (FSCR) FSCR->SetSmartCardPlugAndPlay(true);
    });
    step([this] { SetDeviceSounds(true); });
    return failures;
}

void TfrmHlavni::SessionEnding() {
    // Nobody is left to answer a message box now, and it would only hold up the log-off: what
    // fails is not shown.
    (void)FinishRun();
    platform::App().Terminate();
}

void TfrmHlavni::FormDestroy(platform::Component*) {
    const std::vector<std::exception_ptr> failures = FinishRun();
    std::unique_ptr<card::TCardReader> reader = std::move(FSCR);
    reader.reset();
    for (const std::exception_ptr& failure : failures) platform::App().HandleException(failure);
}

void TfrmHlavni::ShowMainWindow() {
    // The tray click, the double click, the menu and a second start's message all end here. The
    // window has to be back from the tray and in its normal state before it can usefully be
    // brought to the front.
    zutrycnTI->ApplicationRestore();
    SetState(platform::WindowState::Normal);
    SetForegroundWindow(Handle());
}

void TfrmHlavni::zutrycnTIHideApplication(platform::Component*) {
    // FormClose goes by this flag to tell hiding from ending. The settings are saved at each
    // hiding as well, so changes made in the window do not wait for the end of the program.
    FMinimized = true;
    SaveSettings(FNastaveni);
}

void TfrmHlavni::zutrycnTIShowApplication(platform::Component*) {
    FMinimized = false;
}

void TfrmHlavni::SetDeviceSounds(bool AActive) {
    // Only changes are passed on, since every path of the card cycle calls this on each run. The
    // new state is noted after the call, so one that throws is tried again the next time.
    if (AActive == PnpSoundsEnabled) return;
    if (FSCR) FSCR->SetPlugUnplugDeviceSound(AActive);
    PnpSoundsEnabled = AActive;
}

// ---- The card cycle

void TfrmHlavni::SetStatus(const std::u16string& AMarkup) {
    zulblChipID->SetCaption(AMarkup);
}

void TfrmHlavni::SetTrayHint(const std::u16string& AHint) {
    zutrycnTI->SetHint(AHint);
}

void TfrmHlavni::SetTrayIconIndex(int AIndex) {
    zutrycnTI->SetIconIndex(AIndex);
}

void TfrmHlavni::StartCardWatcher() {
    // The handle is fetched here, in the window's thread, and captured by value, so the watcher's
    // thread need not ask the window for it. Posting a message brings the event over to the
    // window's thread, where the controls and FSCR are used.
    const HWND window = static_cast<HWND>(Handle());
    FCardWatcher = FSCR->CreateWatcher([this, window] {
        // From the watcher's thread: only the message, and no second one while one is on its way.
        if (!FCardWatcherPosted.exchange(true)) PostMessageW(window, WM_CARDREADERCHANGE, 0, 0);
    });
}

void TfrmHlavni::tmrCardReadTimer(platform::Component*) {
    tmrCardRead->SetEnabled(false);
    const platform::ScopeExit reenable([timer = tmrCardRead] {
        if (timer->Tag() != -1) timer->SetEnabled(true);
    });
    FCardCycle.Run([this] { CardCycle(); });
}

void TfrmHlavni::CardWatcherChange() {
    // A message posted before the watcher was stopped can still arrive during the shutdown; it is
    // dropped here.
    if (tmrCardRead->Tag() == -1) return;
    FCardCycle.Run([this] { CardCycle(); });
}

void TfrmHlavni::CardCycle() {
    if (!FSCR) return;
    if (std::exception_ptr failure =
            Caught([this] { RunCardCycle(*FSCR, FNastaveni, LastChipID, *this); }))
        ReportCycleFailure(failure);
}

void TfrmHlavni::ReportCycleFailure(std::exception_ptr AFailure) {
    // One box at a time, shown after the tick from the main loop: the ticks go on under it and
    // cards are still read and typed; a tick that fails meanwhile adds no box of its own.
    if (FCycleFailureShown) return;
    FCycleFailureShown = true;
    platform::App().RunFromMainLoop([this, AFailure] {
        const platform::ScopeExit answered([this] { FCycleFailureShown = false; });
        platform::App().HandleException(AFailure);
    });
}

bool TfrmHlavni::MayTypeIntoForeground() {
    // Keys typed into one of the program's own windows would answer it: the ENTER would press a
    // question's default button or choose the menu item under the pointer.
    return !IsOwnProcessForeground() && !ForegroundCaptionContains(TextMakersClientCaption) &&
           !ForegroundCaptionContains(Caption()) && !IsDesktopForeground();
}

void TfrmHlavni::TypeChipId(const std::u16string& AChipId, bool AAddCRLF) {
    // While typing waits for held keys another window may come forward (Alt+Tab, Win+D).
    app::TypeChipId(AChipId, AAddCRLF, [this] { return MayTypeIntoForeground(); });
}

void TfrmHlavni::ShowCardBalloon(const std::u16string& AText, bool AWarning) {
    zutrycnTI->ShowBalloonHint({.Title = TextBalloonTitle,
                                .Text = AText,
                                .IconType = AWarning ? zu::abtWarning : zu::abtInfo});
}

void TfrmHlavni::PlayNewCardSound() {
    PlayCardSound(u"");
}

void TfrmHlavni::PlayCardSound(const std::u16string& AFileName) {
    // An empty name, as PlayNewCardSound passes it, stands for CardSoundFile under the
    // executable's directory, so the current directory does not matter.
    const std::u16string file =
        AFileName.empty() ? platform::ExeDirectory() + CardSoundFile : AFileName;
    // A missing file is not even tried; that and a file the system cannot play both end in the
    // beep, so a new card is heard either way.
    if (!platform::FileExists(file) || !PlaySoundFile(file)) PlayBeep();
}

// ---- Commands

void TfrmHlavni::zuchckbxWindowsChange(platform::Component*) {
    // Takes effect in the registry at once. Ticking the box keeps a non-empty value that is
    // already there, so after the program has moved it takes unticking (which deletes the value)
    // and ticking again to store the new path.
    SetAutostart(AutostartCommand(), zuchckbxWindows->Checked());
}

void TfrmHlavni::zuchckbxUpozorneniChange(platform::Component*) {
    FNastaveni.PrehratZvuk = zuchckbxUpozorneni->Checked();
    // RunCardCycle suppresses the system sounds only when the card sound is on, so the dependent
    // box can be used only then. Its own setting is kept while it is disabled.
    zuchckbxDisableSystemSounds->SetEnabled(zuchckbxUpozorneni->Checked());
}

void TfrmHlavni::zuchckbxDisableSystemSoundsChange(platform::Component*) {
    // Nothing is switched here; the next card cycle with an attached reader passes the choice on
    // to SetDeviceSounds.
    FNastaveni.NeprehravatSystemoveZvuky = zuchckbxDisableSystemSounds->Checked();
}

void TfrmHlavni::zuchckbxCRLFChange(platform::Component*) {
    FNastaveni.AddCRLF = zuchckbxCRLF->Checked();
}

void TfrmHlavni::zuchckbxBallonChange(platform::Component*) {
    FNastaveni.Bublina = zuchckbxBallon->Checked();
}

void TfrmHlavni::zurdgrpFormatChange(platform::Component*) {
    // The inverse of the - 1 in FormCreate: item 1 becomes the format with the value 2. The reader
    // object has to be told too, since the card cycle reads with cfUdefined and so leaves the
    // choice to the object's own format.
    FNastaveni.ChipIdFormat = static_cast<card::TChipIdFormat>(zurdgrpFormat->ItemIndex() + 1);
    if (FSCR) FSCR->SetChipIdFormat(FNastaveni.ChipIdFormat);
}

void TfrmHlavni::cbbVyberCteckuChange(platform::Component*) {
    const int index = cbbVyberCtecku->ItemIndex();
    // Without a valid item the name becomes empty, and the card cycle then asks for a reader and
    // forgets the last number.
    if (index < 0 || index >= cbbVyberCtecku->Items().Count()) {
        FNastaveni.Vuzedo.clear();
    } else {
        FNastaveni.Vuzedo = cbbVyberCtecku->Items().Strings(index);
    }
    // The reader object and the watcher have to get the same name, or the watcher would report
    // changes on a reader that the cycle does not read. There may be no watcher; the timer alone
    // then drives the cycle.
    if (FSCR) FSCR->SetCardReader(FNastaveni.Vuzedo);
    if (FCardWatcher) FCardWatcher->SetCardReader(FNastaveni.Vuzedo);
}

void TfrmHlavni::zumbtnObnovSeznamKaretPress(platform::Component*) {
    if (!FSCR) return;
    // Taken before the list is refilled. It is the text and not the item, so it also holds the
    // name of a reader that was not in the list.
    const std::u16string remembered = cbbVyberCtecku->Text();
    SetReaderItems(*cbbVyberCtecku, FSCR->GetCardReaderList(false, u"\r\n"));
    // The first item is chosen only when no name was remembered; a remembered reader that is now
    // missing is not replaced by another one.
    if (!remembered.empty())
        cbbVyberCtecku->SetItemIndex(cbbVyberCtecku->Items().IndexOf(remembered));
    else if (cbbVyberCtecku->Items().Count() > 0)
        cbbVyberCtecku->SetItemIndex(0);
    if (cbbVyberCtecku->ItemIndex() < 0) cbbVyberCtecku->SetText(remembered);
    cbbVyberCtecku->SetEnabled(cbbVyberCtecku->Items().Count() > 0);
    // Called directly so that the settings, the reader object and the watcher follow the new list.
    // With an empty list the call is left out, because the handler would clear the chosen reader.
    if (cbbVyberCtecku->Enabled()) cbbVyberCteckuChange(nullptr);
}

void TfrmHlavni::zutrycnTIClick(platform::Component*) {
    ShowMainWindow();
}

void TfrmHlavni::zutrycnTIDblClick(platform::Component*) {
    ShowMainWindow();
}

void TfrmHlavni::Nastaven1Click(platform::Component*) {
    ShowMainWindow();
}

void TfrmHlavni::Npovda1Click(platform::Component*) {
    OpenAddress(HelpPageAddress());
}

void TfrmHlavni::Ukonit1Click(platform::Component*) {
    // Goes through FormClose, so here too FMinimized decides between ending the program and going
    // into the tray.
    Close();
}

void TfrmHlavni::imgLogoClick(platform::Component*) {
    OpenAddress(HomePageAddress());
}

void TfrmHlavni::imgLogoMouseEnter(platform::Component*) {
    platform::SetScreenCursor(platform::ScreenCursorShape::crHandPoint);
}

void TfrmHlavni::imgLogoMouseLeave(platform::Component*) {
    platform::SetScreenCursor(platform::ScreenCursorShape::crDefault);
}

}  // namespace app
