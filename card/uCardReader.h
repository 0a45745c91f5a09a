#pragma once
// TCardReader: the program's only way to smart-card readers. It binds the PC/SC library by name at
// run time, opens and releases a resource-manager context around every operation, and reports every
// failure as a Czech text in LastError (and in the error log when logging is on); it never raises
// for a failure of the library, the service or a reader.

#include <cstdint>
#include <string>

namespace card {

enum class TChipIdFormat : uint8_t {
    cfUdefined = 0,  // no format given: the object's own ChipIdFormat
    cfBinary = 1,
    cfHexa = 2,
    cfDecimal = 3,
    cfOldLibrary = 4,
};

// A window handle without the Windows headers (HWND on Windows).
using WindowHandle = void*;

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

private:
    // Appends "date time: text" to the error log when logging is on; never touches LastError.
    // A log that cannot be written raises platform::EInOutError.
    void LogError(const std::u16string& AText);

    // Machine configuration helpers.
    bool IsAdministrator();
    bool IsWindows7Or8();
    bool IsWow64();

    TChipIdFormat FChipIdFormat = TChipIdFormat::cfHexa;
    std::u16string FCardReader;
    std::u16string FLastError;
    std::u16string FErrorLogFilePath;
    bool FLogErrorToFile = false;
    // The binding of the PC/SC library and the rest of the reader's state follow here.
};

}  // namespace card
