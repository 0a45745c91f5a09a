#pragma once
// The main window TfrmHlavni: the program's one window, a small settings panel that lives in the
// notification area. It owns the card reader object, the settings record, the polling timer and
// the tray icon, runs the once-a-second card cycle and types new card numbers into the foreground
// application.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/uCardCycle.h"
#include "app/uNastaveni.h"
#include "app/uUpdate.h"
#include "card/uCardReader.h"
#include "platform/Bitmap32.h"
#include "platform/Form.h"

namespace platform {
class HttpGetInBackground;
struct HttpResponse;
class Timer;
}  // namespace platform

namespace zu {
class TZuBevel;
class TZuCheckBox;
class TZuComboBox;
class TZuImBtn;
class TZuImage;
class TZuPanel;
class TZuPopupMenu;
class TZuRadioGroup;
class TZuTrayIcon;
class TZuImageList;
class TZuLabel;
}  // namespace zu

namespace app {

inline constexpr char16_t ProgramVersion[] = u"2013.1.10";
// "Dedovo zadav ver.: %s" with the version: the title of the application and of the main window,
// and what a second start looks for.
std::u16string ProgramTitle();
inline constexpr char16_t MainWindowClassName[] = u"TfrmHlavni";
// Posted by a second start to the running instance's main window.
inline constexpr uint32_t WM_SHOWMAINWINDOW = 0x0400 + 1;
// Posted by the card reader watcher's thread to the main window (WM_APP + 1): a change on the
// chosen reader, run the card cycle now. At most one is on its way at a time.
inline constexpr uint32_t WM_CARDREADERCHANGE = 0x8000 + 1;

// Addresses of the build.
std::u16string HelpPageAddress();
std::u16string HomePageAddress();
// The logo's hint on three lines: the department, its institution and the home page.
std::u16string LogoHint();

// Texts of the card cycle.
inline constexpr char16_t TextSelectReader[] = u"vyberte čtečku ...";
inline constexpr char16_t TextReaderNotAttached[] = u"čtečka není připojena ...";
inline constexpr char16_t TextLayCard[] = u"přiložte kartu ...";
inline constexpr char16_t TextCardStatus[] =
    u"přiložena karta číslo: <b><font color=\"red\">%s</font></b>";
inline constexpr char16_t TextCardLiftedStatus[] = u"<b><font color=\"red\">%s</font></b>";
inline constexpr char16_t TextHoldCardLonger[] = u"přidržte kartu u čtečky déle";
inline constexpr char16_t TextBalloonTitle[] = u"Karta";
inline constexpr char16_t TextCardBalloon[] = u"přiložena karta číslo: %s";
inline constexpr char16_t TextMakersClientCaption[] = u"Zuvero - Informační centrum HKZ (ver.:";
inline constexpr char16_t CardSoundFile[] = u"sound/karta.wav";

// The three 16 x 16 tray pictures (index 0: no reader, grey; 1: waiting, the reader's light off;
// 2: a card read, the light green).
platform::Bitmap32 TrayPicture(int AIndex);
// The three side by side, a sheet of 16-pixel cells for the tray's image list: loaded as a
// sheet, the list holds these 48 x 16 pixels (added one by one, a 4000-pixel row).
platform::Bitmap32 TrayPictures();

// The text with its one "%s" replaced.
std::u16string FormatText(const std::u16string& pattern, const std::u16string& value);

// Control ids of the window's controls (the tests find each control by its id, at any depth).
enum TfrmHlavniControlId : int {
    idVyberCtecku = 101,
    idObnovSeznamKaret,
    idWindows,
    idUpozorneni,
    idDisableSystemSounds,
    idCRLF,
    idBallon,
    idFormat,
    idLogo,
    idVuzedo,
    idHelp,
    idChipID,
    idBevel1,
    idBevel2,
    idPanelVyberCtecky,
    idPanelZvuk,
    idImgAutostart,
    idImgSound,
    idImgCRLF,
    idImgBaloon,
    idImgFormat,
};

// Runs the card cycle one at a time, whichever asks for it (the timer, the watcher's message). A
// request that comes while a cycle runs (through a message loop that a step of the cycle runs) is
// not lost: one more cycle follows right after, for all such requests together.
class TCardCycleGate {
public:
    void Run(const std::function<void()>& ACycle);
    bool Running() const { return FRunning; }

private:
    bool FRunning = false;
    bool FPending = false;
};

class TfrmHlavni : public platform::Form, private TCardCycleOutput {
public:
    explicit TfrmHlavni(platform::Component* AOwner);
    ~TfrmHlavni() override;

    // Event handlers.
    void FormCreate(platform::Component* Sender);
    void FormClose(platform::Component* Sender, platform::CloseAction& Action);
    void FormDestroy(platform::Component* Sender);
    void tmrCardReadTimer(platform::Component* Sender);
    // The watcher's message: the same cycle at once, the timer left as it runs.
    void CardWatcherChange();
    void cbbVyberCteckuChange(platform::Component* Sender);
    void zumbtnObnovSeznamKaretPress(platform::Component* Sender);
    void zuchckbxWindowsChange(platform::Component* Sender);
    void zuchckbxUpozorneniChange(platform::Component* Sender);
    void zuchckbxDisableSystemSoundsChange(platform::Component* Sender);
    void zuchckbxCRLFChange(platform::Component* Sender);
    void zuchckbxBallonChange(platform::Component* Sender);
    void zurdgrpFormatChange(platform::Component* Sender);
    void zutrycnTIClick(platform::Component* Sender);
    void zutrycnTIDblClick(platform::Component* Sender);
    void zutrycnTIHideApplication(platform::Component* Sender);
    void zutrycnTIShowApplication(platform::Component* Sender);
    void Nastaven1Click(platform::Component* Sender);
    void Npovda1Click(platform::Component* Sender);
    void Ukonit1Click(platform::Component* Sender);
    void imgLogoClick(platform::Component* Sender);
    void imgLogoMouseEnter(platform::Component* Sender);
    void imgLogoMouseLeave(platform::Component* Sender);

private:
    void CreateControls();
    void CreateReaderBar();
    void CreateOptions();
    void CreateTrayIcon();
    void ConnectHandlers();
    // Runs the step; an exception it raises is shown through the application's handler and the
    // caller goes on.
    void ShowFailureAndGoOn(const std::function<void()>& AStep);
    // The end of the run, once: the polling stopped, the settings saved, the machine given back.
    // What failed is handed back, to be shown by the caller.
    std::vector<std::exception_ptr> FinishRun();
    // The session ends (log-off, shut-down): the end of the run at once, then the program ends.
    void SessionEnding();
    void ShowMainWindow();
    void PlayCardSound(const std::u16string& AFileName);
    // What the card cycle does to the window, the tray icon, the keyboard and the speakers.
    void SetDeviceSounds(bool AActive) override;
    void SetStatus(const std::u16string& AMarkup) override;
    void SetTrayHint(const std::u16string& AHint) override;
    void SetTrayIconIndex(int AIndex) override;
    bool MayTypeIntoForeground() override;
    void TypeChipId(const std::u16string& AChipId, bool AAddCRLF) override;
    void ShowCardBalloon(const std::u16string& AText, bool AWarning) override;
    void PlayNewCardSound() override;
    // One card cycle: the reader's state, the read, and what a new number brings.
    void CardCycle();
    // A failure of a cycle (an error log that cannot be written) for the user to see.
    void ReportCycleFailure(std::exception_ptr AFailure);
    void StartCardWatcher();
    // Asks the update server for a newer version in the background; the answer comes back as a
    // message, so the window works meanwhile.
    void CheckForUpdate();
    void UpdateAnswered(const platform::HttpResponse& AResponse);
    void OfferUpdate(const TUpdateAnswer& AOffer);

    std::u16string LastChipID;
    TNastaveni FNastaveni;
    std::unique_ptr<card::TCardReader> FSCR;
    TCardCycleGate FCardCycle;
    // Set by the watcher's thread when it posts its message, cleared when the message arrives.
    std::atomic<bool> FCardWatcherPosted{false};
    // Wakes the cycle on reader events; none when the library cannot wait for them. Declared
    // after what its thread touches, so that it is stopped before those go.
    std::unique_ptr<card::TCardReaderWatcher> FCardWatcher;
    std::unique_ptr<platform::HttpGetInBackground> FUpdateCheck;
    bool FMinimized = false;
    bool PnpSoundsEnabled = false;
    bool FRunFinished = false;
    // A cycle's failure is being shown (or waits for the main loop to show it).
    bool FCycleFailureShown = false;

    // Controls and components, owned by the window as its components.
    zu::TZuPanel* zunlVyberCtecky = nullptr;
    zu::TZuImage* imgVuzedo = nullptr;
    zu::TZuComboBox* cbbVyberCtecku = nullptr;
    zu::TZuImBtn* zumbtnObnovSeznamKaret = nullptr;
    zu::TZuBevel* ZuBevel1 = nullptr;
    zu::TZuPanel* zunlZvuk = nullptr;
    zu::TZuImage* imgAutostart = nullptr;
    zu::TZuImage* imgSound = nullptr;
    zu::TZuImage* imgCRLF = nullptr;
    zu::TZuImage* imgBaloon = nullptr;
    zu::TZuImage* imgFormat = nullptr;
    zu::TZuCheckBox* zuchckbxWindows = nullptr;
    zu::TZuCheckBox* zuchckbxUpozorneni = nullptr;
    zu::TZuCheckBox* zuchckbxDisableSystemSounds = nullptr;
    zu::TZuCheckBox* zuchckbxCRLF = nullptr;
    zu::TZuCheckBox* zuchckbxBallon = nullptr;
    zu::TZuRadioGroup* zurdgrpFormat = nullptr;
    zu::TZuImage* imgLogo = nullptr;
    zu::TZuLabel* zulblHelp = nullptr;
    zu::TZuBevel* ZuBevel2 = nullptr;
    zu::TZuLabel* zulblChipID = nullptr;
    platform::Timer* tmrCardRead = nullptr;
    zu::TZuPopupMenu* zumnTI = nullptr;
    zu::TZuImageList* zumglstTray = nullptr;
    zu::TZuTrayIcon* zutrycnTI = nullptr;
};

}  // namespace app
