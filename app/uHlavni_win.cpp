#include <windows.h>

#include <shellapi.h>

#include <exception>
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
#include "platform/ScopedWin.h"
#include "platform/StdControls.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "toolkit/controls/ZuCheckBox.h"
#include "toolkit/controls/ZuImBtn.h"
#include "toolkit/controls/ZuImageList.h"
#include "toolkit/controls/ZuLabel.h"
#include "toolkit/controls/ZuRadioGroup.h"
#include "toolkit/core/ZuCore.h"
#include "toolkit/tray/ZuTrayIcon.h"

namespace app {

namespace {

const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

bool HideSwitchGiven() {
    int argc = 0;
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
    SetMessageHandler(WM_CARDREADERCHANGE, [this](platform::Message&) {
        FCardWatcherPosted = false;  // a change from now on needs a cycle of its own
        CardWatcherChange();
        return true;
    });
}

TfrmHlavni::~TfrmHlavni() = default;

void TfrmHlavni::CreateControls() {
    using platform::StdBounds;
    void* parent = Handle();
    // Top panel, 44 high.
    imgVuzedo = new platform::StdPicture(this, parent, idVuzedo, StdBounds{4, 4, 34, 40}, u"▭");
    cbbVyberCtecku = new platform::StdComboBox(this, parent, idVyberCtecku,
                                               StdBounds{42, 6, 378, 38}, u"Výběr čtečky karet");
    cbbVyberCtecku->SetHint(u"Z vybrané čtečky karet se budou číst data");
    zumbtnObnovSeznamKaret = new zu::TZuImBtn(this, this);
    zumbtnObnovSeznamKaret->SetDesignBounds(425, 4, 75, 40);
    zumbtnObnovSeznamKaret->SetCaption(u"Obnov seznam");
    zumbtnObnovSeznamKaret->SetImageIndex(418);
    ShowHintOf(*zumbtnObnovSeznamKaret, u"Obnoví seznam všech připojených čteček karet");
    ZuBevel1 = new platform::StdBevel(this, parent, idBevel1, StdBounds{0, 44, 504, 8});

    // The options panel from y = 52, 218 high.
    const int top = 52;
    std::vector<std::pair<zu::TZuBaseControl*, int>> toolkitControls;
    auto option = [&](int id, int x, int y, int width, const char16_t* caption,
                      const char16_t* hint) {
        auto* box = new zu::TZuCheckBox(this, this);
        box->SetDesignBounds(x, top + y, width, 19);
        box->SetAutoSizeType(zu::asVertical);
        box->SetCaption(caption);
        ShowHintOf(*box, hint);
        toolkitControls.push_back({box, id});
        return box;
    };
    zuchckbxWindows =
        option(idWindows, 24, 4, 298, u"spouštět automaticky po startu systému Windows",
               u"Čtečka se po startu systému automaticky spustí a skryje do stavové lišty");
    zuchckbxUpozorneni =
        option(idUpozorneni, 24, 22, 298, u"po přečtení kódu karty přehraj upozornění",
               u"Po načtení čísla karty se přehraje zvukové upozornění");
    zuchckbxDisableSystemSounds =
        option(idDisableSystemSounds, 42, 40, 245, u"potlačit systémové zvuky",
               u"Po přiložení karty Windows přehraje zvuk jako při připojení FLASH disku.");
    zuchckbxCRLF = option(
        idCRLF, 24, 58, 298, u"přidat za načtený kód karty ENTER",
        u"Po odeslání kódu karty do aktivní aplikace se data potvrdí \"stiskem\" klávesy ENTER");
    zuchckbxBallon =
        option(idBallon, 24, 76, 298, u"zobrazovat bublinu s informacemi",
               u"U ikony v systémové liště se budou zobrazovat informace o činnosti čtečky");
    zurdgrpFormat = new zu::TZuRadioGroup(this, this);
    zurdgrpFormat->SetDesignBounds(24, top + 100, 298, 99);
    zurdgrpFormat->SetAutoSize(false);
    zurdgrpFormat->SetFont({u"Segoe UI", -zu::GetCore().GetDPIpix(12), platform::clBlack, 0});
    zurdgrpFormat->SetCaption(u"Formát čísla karty");
    zurdgrpFormat->SetItems({u"binární", u"hexadecimální", u"dekadický", u"knihovny HKZ"});
    ShowHintOf(*zurdgrpFormat,
               u"Umožňuje zvolit v jakém formátu bude identifikátor čipové karty předán");
    toolkitControls.push_back({zurdgrpFormat, idFormat});
    imgLogo =
        new platform::StdPicture(this, parent, idLogo, StdBounds{327, top + 25, 170, 156}, u"HKZ");
    imgLogo->SetHint(u"Oddělení vývoje software\r\nHKZ\r\n" + HomePageAddress());
    // The help line at the bottom of the options area: it takes the size of its text, centred.
    zulblHelp = new zu::TZuLabel(this, this);
    zulblHelp->SetDesignBounds(0, top + 218 - 15, 504, 15);
    zulblHelp->SetHTMLEnabled(true);
    zulblHelp->SetAlignmentHorz(zu::afCenter);
    zulblHelp->SetAutoSizeType(zu::asBoth);
    ZuBevel2 = new platform::StdBevel(this, parent, idBevel2, StdBounds{0, 270, 504, 8});
    // The status line of the card cycle: along the bottom, 15 high whatever its text.
    zulblChipID = new zu::TZuLabel(this, this);
    zulblChipID->SetDesignBounds(0, 278, 504, 15);
    zulblChipID->SetAlign(platform::Align::Bottom);
    zulblChipID->SetHTMLEnabled(true);
    zulblChipID->SetAutoSize(false);
    toolkitControls.push_back({zumbtnObnovSeznamKaret, idObnovSeznamKaret});
    toolkitControls.push_back({zulblHelp, idHelp});
    toolkitControls.push_back({zulblChipID, idChipID});
    for (auto [control, id] : toolkitControls) {
        control->EndLoading();
        SetWindowLongPtrW(control->Handle(), GWLP_ID, id);  // found by its id, as the others
    }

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

    // Components without a place on the window.
    tmrCardRead = new platform::Timer(this);
    tmrCardRead->SetName(u"tmrCardRead");
    tmrCardRead->SetInterval(1000);
    tmrCardRead->SetOnTimer([this](platform::Component* s) { tmrCardReadTimer(s); });

    zumnTI = new platform::PopupMenu(this);
    auto item = [&](const char16_t* name, const char16_t* caption, int image,
                    platform::NotifyEvent onClick) {
        platform::MenuItem i;
        i.Name = name;
        i.Caption = caption;
        i.ImageIndex = image;
        i.OnClick = std::move(onClick);
        zumnTI->Items.push_back(std::move(i));
    };
    item(u"Nastaven1", u"Zobrazit", 161, [this](platform::Component* s) { Nastaven1Click(s); });
    item(u"N2", u"-", -1, nullptr);
    item(u"Npovda1", u"Nápověda", 8, [this](platform::Component* s) { Npovda1Click(s); });
    item(u"N1", u"-", -1, nullptr);
    item(u"Ukonit1", u"Ukončit", 95, [this](platform::Component* s) { Ukonit1Click(s); });

    zumglstTray = new zu::TZuImageList(this, 16, 16);
    for (int i = 0; i < 3; ++i) zumglstTray->Add(TrayPicture(i));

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

void TfrmHlavni::FormCreate(platform::Component*) {
    platform::App().SetHintHidePause(6000);
    LastChipID.clear();
    FMinimized = false;
    LoadSettings(FNastaveni);

    FSCR = std::make_unique<card::TCardReader>(u"");
    FSCR->SetLogErrorToFile(true);
    FSCR->SetSmartCardPlugAndPlay(false);
    PnpSoundsEnabled = false;
    SetDeviceSounds(true);
    if (!FNastaveni.OvladacInstalovan && FSCR->InstallDefaultCardDriver(u"", nullptr))
        FNastaveni.OvladacInstalovan = true;

    cbbVyberCtecku->SetItemsText(FSCR->GetCardReaderList(false, u"\r\n"));
    cbbVyberCtecku->SetItemIndex(cbbVyberCtecku->IndexOf(FNastaveni.Vuzedo));
    if (cbbVyberCtecku->ItemIndex() < 0) {
        cbbVyberCtecku->SetText(FNastaveni.Vuzedo);
        FSCR->SetCardReader(FNastaveni.Vuzedo);
    } else {
        FSCR->SetCardReader(cbbVyberCtecku->Item(cbbVyberCtecku->ItemIndex()));
    }
    cbbVyberCtecku->SetEnabled(cbbVyberCtecku->ItemCount() > 0);
    StartCardWatcher();

    zuchckbxCRLF->SetChecked(FNastaveni.AddCRLF);
    zuchckbxUpozorneni->SetChecked(FNastaveni.PrehratZvuk);
    zuchckbxDisableSystemSounds->SetChecked(FNastaveni.NeprehravatSystemoveZvuky);
    zuchckbxBallon->SetChecked(FNastaveni.Bublina);
    if (FNastaveni.ChipIdFormat == card::TChipIdFormat::cfUdefined)
        FNastaveni.ChipIdFormat = card::TChipIdFormat::cfHexa;
    zurdgrpFormat->SetItemIndex(static_cast<int>(FNastaveni.ChipIdFormat) - 1);
    FSCR->SetChipIdFormat(FNastaveni.ChipIdFormat);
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
    Action = platform::CloseAction::None;
    if (FMinimized)
        platform::App().Terminate();
    else
        zutrycnTI->ApplicationMinimize();
}

void TfrmHlavni::FormDestroy(platform::Component*) {
    tmrCardRead->SetTag(-1);
    tmrCardRead->SetEnabled(false);
    FCardWatcher.reset();  // cancels its wait, ends its thread and releases its context
    // The machine is given back whatever the save does; a failed save is reported after that.
    const std::exception_ptr saveError = Caught([this] { SaveSettings(FNastaveni); });
    if (FSCR) FSCR->SetSmartCardPlugAndPlay(true);
    SetDeviceSounds(true);
    std::unique_ptr<card::TCardReader> reader = std::move(FSCR);
    reader.reset();
    if (saveError) std::rethrow_exception(saveError);
}

void TfrmHlavni::ShowMainWindow() {
    zutrycnTI->ApplicationRestore();
    SetState(platform::WindowState::Normal);
    SetForegroundWindow(Handle());
}

void TfrmHlavni::zutrycnTIHideApplication(platform::Component*) {
    FMinimized = true;
    SaveSettings(FNastaveni);
}

void TfrmHlavni::zutrycnTIShowApplication(platform::Component*) {
    FMinimized = false;
}

void TfrmHlavni::SetDeviceSounds(bool AActive) {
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
    const HWND window = static_cast<HWND>(Handle());
    FCardWatcher = FSCR->CreateWatcher([this, window] {
        // From the watcher's thread: only the message, and no second one while one is on its way.
        if (!FCardWatcherPosted.exchange(true)) PostMessageW(window, WM_CARDREADERCHANGE, 0, 0);
    });
}

void TfrmHlavni::tmrCardReadTimer(platform::Component*) {
    tmrCardRead->SetEnabled(false);
    struct Reenable {
        platform::Timer* timer;
        ~Reenable() {
            if (timer->Tag() != -1) timer->SetEnabled(true);
        }
    } reenable{tmrCardRead};
    FCardCycle.Run([this] { CardCycle(); });
}

void TfrmHlavni::CardWatcherChange() {
    if (tmrCardRead->Tag() == -1) return;
    FCardCycle.Run([this] { CardCycle(); });
}

void TfrmHlavni::CardCycle() {
    if (!FSCR) return;
    if (FSCR->CardReader().empty()) {
        LastChipID.clear();
        SetStatus(TextSelectReader);
        SetTrayIconIndex(0);
        SetTrayHint(zulblChipID->PlainText());
        SetDeviceSounds(true);
        return;
    }
    if (!FSCR->GetCardReaderOnline()) {
        SetStatus(TextReaderNotAttached);
        SetTrayIconIndex(0);
        SetTrayHint(zulblChipID->PlainText());
        SetDeviceSounds(true);
        return;
    }
    SetDeviceSounds(FNastaveni.PrehratZvuk ? !FNastaveni.NeprehravatSystemoveZvuky : true);

    const std::u16string id = FSCR->ReadChipId(u"", card::TChipIdFormat::cfUdefined);
    if (id.empty()) {
        LastChipID.clear();
        SetStatus(TextLayCard);
        SetTrayIconIndex(1);
        SetTrayHint(zulblChipID->PlainText());
        return;
    }
    if (id == LastChipID) return;

    const bool liftedTooEarly = id == TextHoldCardLonger;
    if (liftedTooEarly) {
        SetStatus(FormatText(TextCardLiftedStatus, id));
        SetTrayIconIndex(1);
    } else {
        LastChipID = id;
        SetStatus(FormatText(TextCardStatus, id));
        if (!ForegroundCaptionContains(TextMakersClientCaption) &&
            !ForegroundCaptionContains(Caption()) && !IsDesktopForeground())
            TypeChipId(id, FNastaveni.AddCRLF);
        SetTrayIconIndex(2);
    }
    if (FNastaveni.Bublina) {
        const std::u16string text = liftedTooEarly ? id : FormatText(TextCardBalloon, id);
        zutrycnTI->ShowBalloonHint(TextBalloonTitle, text,
                                   liftedTooEarly ? zu::abtWarning : zu::abtInfo, zu::abtNone, 5000,
                                   false, false, false, nullptr, -1);
        if (!liftedTooEarly) SetTrayHint(text);
    }
    if (FNastaveni.PrehratZvuk && !liftedTooEarly) PlayCardSound(u"");
}

void TfrmHlavni::PlayCardSound(const std::u16string& AFileName) {
    const std::u16string file =
        AFileName.empty() ? platform::ExeDirectory() + CardSoundFile : AFileName;
    if (!platform::FileExists(file) || !PlaySoundFile(file)) PlayBeep();
}

// ---- Commands

void TfrmHlavni::zuchckbxWindowsChange(platform::Component*) {
    SetAutostart(AutostartCommand(), zuchckbxWindows->Checked());
}

void TfrmHlavni::zuchckbxUpozorneniChange(platform::Component*) {
    FNastaveni.PrehratZvuk = zuchckbxUpozorneni->Checked();
    zuchckbxDisableSystemSounds->SetEnabled(zuchckbxUpozorneni->Checked());
}

void TfrmHlavni::zuchckbxDisableSystemSoundsChange(platform::Component*) {
    FNastaveni.NeprehravatSystemoveZvuky = zuchckbxDisableSystemSounds->Checked();
}

void TfrmHlavni::zuchckbxCRLFChange(platform::Component*) {
    FNastaveni.AddCRLF = zuchckbxCRLF->Checked();
}

void TfrmHlavni::zuchckbxBallonChange(platform::Component*) {
    FNastaveni.Bublina = zuchckbxBallon->Checked();
}

void TfrmHlavni::zurdgrpFormatChange(platform::Component*) {
    FNastaveni.ChipIdFormat = static_cast<card::TChipIdFormat>(zurdgrpFormat->ItemIndex() + 1);
    if (FSCR) FSCR->SetChipIdFormat(FNastaveni.ChipIdFormat);
}

void TfrmHlavni::cbbVyberCteckuChange(platform::Component*) {
    const int index = cbbVyberCtecku->ItemIndex();
    if (index < 0 || index >= cbbVyberCtecku->ItemCount()) {
        FNastaveni.Vuzedo.clear();
    } else {
        FNastaveni.Vuzedo = cbbVyberCtecku->Item(index);
    }
    if (FSCR) FSCR->SetCardReader(FNastaveni.Vuzedo);
    if (FCardWatcher) FCardWatcher->SetCardReader(FNastaveni.Vuzedo);
}

void TfrmHlavni::zumbtnObnovSeznamKaretPress(platform::Component*) {
    if (!FSCR) return;
    const std::u16string remembered = cbbVyberCtecku->Text();
    cbbVyberCtecku->SetItemsText(FSCR->GetCardReaderList(false, u"\r\n"));
    if (!remembered.empty())
        cbbVyberCtecku->SetItemIndex(cbbVyberCtecku->IndexOf(remembered));
    else if (cbbVyberCtecku->ItemCount() > 0)
        cbbVyberCtecku->SetItemIndex(0);
    if (cbbVyberCtecku->ItemIndex() < 0) cbbVyberCtecku->SetText(remembered);
    cbbVyberCtecku->SetEnabled(cbbVyberCtecku->ItemCount() > 0);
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
    Close();
}

void TfrmHlavni::imgLogoClick(platform::Component*) {
    OpenAddress(HomePageAddress());
}

void TfrmHlavni::imgLogoMouseEnter(platform::Component*) {
    platform::SetScreenCursor(platform::TScreenCursor::crHandPoint);
}

void TfrmHlavni::imgLogoMouseLeave(platform::Component*) {
    platform::SetScreenCursor(platform::TScreenCursor::crDefault);
}

}  // namespace app
