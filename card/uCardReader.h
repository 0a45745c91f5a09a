#pragma once
// TCardReader: the program's only way to smart-card readers. It binds the PC/SC library by name at
// run time, opens and releases a resource-manager context around every operation, and reports every
// failure as a Czech text in LastError (and in the error log when logging is on); it never raises
// for a failure of the library, the service or a reader.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "card/PcscBinding.h"

namespace card {

enum class TChipIdFormat : uint8_t {
    cfUdefined = 0,  // no format given: the object's own ChipIdFormat
    cfBinary = 1,
    cfHexa = 2,
    cfDecimal = 3,
    cfOldLibrary = 4,
};

// LastError after a probe that found the reader empty: no failure, so it is never logged.
inline constexpr char16_t TextCardRemoved[] = u"Karta odebrána z dosahu čtečky";

// A window handle without the Windows headers (HWND on Windows).
using WindowHandle = void*;

class TCardReaderWatcher;

class TCardReader {
public:
    // ALibraryPath: a PC/SC library file; empty (or a file that does not exist) means the
    // platform's own ("Winscard.dll" on Windows, libpcsclite.so.1 elsewhere).
    explicit TCardReader(const std::u16string& ALibraryPath = {});
    virtual ~TCardReader();
    TCardReader(const TCardReader&) = delete;
    TCardReader& operator=(const TCardReader&) = delete;

    // Reader enumeration and presence.
    std::u16string GetCardReaderList(bool AInsertHelpItem, const std::u16string& ASeparator);
    bool GetCardReaderOnline(const std::u16string& ACardReader = {});

    // Chip identifier of the card on the reader, in the given format.
    std::u16string ReadChipId(const std::u16string& ACardReader = {},
                              TChipIdFormat AIdFormat = TChipIdFormat::cfUdefined);

    // A watcher of CardReader over the same library that calls ANotify on its own thread after
    // every change (see uCardReaderWatcher.h); none when the library lacks the entry points to
    // wait with: then readers are only polled, as always. The eight entry points of every
    // operation are checked as before, whatever this finds.
    std::unique_ptr<TCardReaderWatcher> CreateWatcher(std::function<void()> ANotify) const;

    // Machine configuration for card use (Windows; elsewhere they change nothing).
    bool SetPlugUnplugDeviceSound(bool AActive);
    bool SetSmartCardPlugAndPlay(bool AEnabled);
    bool InstallDefaultCardDriver(const std::u16string& AFilePath, WindowHandle AhParent);

    // Properties.
    TChipIdFormat ChipIdFormat() const { return FChipIdFormat; }
    void SetChipIdFormat(TChipIdFormat value) { FChipIdFormat = value; }
    const std::u16string& CardReader() const { return FCardReader; }
    void SetCardReader(const std::u16string& value) { FCardReader = value; }
    const std::u16string& LastError() const { return FLastError; }
    bool LogErrorToFile() const { return FLogErrorToFile; }
    void SetLogErrorToFile(bool value) { FLogErrorToFile = value; }
    const std::u16string& LogErrorFilePath() const { return FErrorLogFilePath; }
    void SetLogErrorFilePath(const std::u16string& value) { FErrorLogFilePath = value; }

protected:
    // For test doubles: an object bound to the given entry points instead of a library file.
    // With ACheckService false construction skips the smart-card service check.
    TCardReader(TPcscBinding ABinding, bool ACheckService);

private:
    void Construct(TPcscBinding ABinding, bool ACheckService);

    // Appends "date time: text" to the error log when logging is on; never touches LastError.
    // A log that cannot be written raises platform::EInOutError.
    void LogError(const std::u16string& AText);

    // Machine configuration helpers.
    bool IsAdministrator();
    bool IsWindows7Or8();
    bool IsWow64();

    // Reporting: LastError takes the text, and the log too when logging is on.
    void Report(const std::u16string& AText);
    void ReportCall(const char16_t* AEntryPoint, uint32_t AStatus);
    // The same while an exception is already on its way out: a log failure cannot replace it.
    void ReportCallUnwinding(const char16_t* AEntryPoint, uint32_t AStatus);

    // All eight entry points are bound.
    bool FunctionsAssigned() const;

    // Context bracket: establishes a context (an exception of the call counts as the status
    // SCARD_E_NO_SERVICE), runs AWork in it and always releases it. Returns the establish status;
    // AWork runs only when it is 0.
    uint32_t EstablishContext(SCARDCONTEXT& AContext);
    uint32_t InContext(const std::function<void(SCARDCONTEXT)>& AWork);
    // Runs AWork and then always disconnects the card (unpowering it).
    void ThenDisconnect(SCARDHANDLE ACard, const std::function<void()>& AWork);

    // The reader of a call (the argument, else CardReader); reports and gives False when there is
    // none or the library is not fully bound.
    bool ChooseReader(const std::u16string& ACardReader, std::u16string& AReader);
    // Connects in shared mode with T=0 or T=1, as every connection of the object does.
    uint32_t ConnectShared(SCARDCONTEXT AContext, const std::u16string& AReader, SCARDHANDLE& ACard,
                           uint32_t& AProtocol);

    // A shared connection that finds a card whose state is specific (6).
    bool IsCardReady(const std::u16string& ACardReader);

    // Smart-card service of the local machine.
    uint32_t GetServiceState(const std::u16string& AMachine, const std::u16string& AService);
    bool IsServiceRunning(const std::u16string& AMachine, const std::u16string& AService);
    bool StartServiceAndWait(const std::u16string& AMachine, const std::u16string& AService);

    // The bound library and its entry points (FSCardEstablishContext ... FSCardStatusW).
    TPcscBinding FPcsc;
    TChipIdFormat FChipIdFormat = TChipIdFormat::cfHexa;
    std::u16string FCardReader;
    std::u16string FLastError;
    std::u16string FErrorLogFilePath;
    bool FLogErrorToFile = false;
};

}  // namespace card
