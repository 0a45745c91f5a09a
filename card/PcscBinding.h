#pragma once
// The eight PC/SC entry points that TCardReader uses, and the two optional ones through which the
// reader watcher waits for reader events, with one signature on every platform: 32-bit status
// codes (0 is success) and UTF-16 texts. BindPcscLibrary builds it from a library file; tests and
// fuzzers fill it with scripted fakes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class DynamicLibrary;
}

namespace card {

// Pointer-sized, as on 64-bit Windows.
using SCARDCONTEXT = std::uintptr_t;
using SCARDHANDLE = std::uintptr_t;

struct SCARD_IO_REQUEST {
    uint32_t dwProtocol;
    uint32_t dbPciLength;  // size of the record: 8
};

// PC/SC values, by their standard meaning (the standard names are macros in the system headers).
constexpr uint32_t kSCardSuccess = 0;
constexpr uint32_t kSCardNoService = 0x8010001D;
constexpr uint32_t kSCardRemovedCard = 0x80100069;
constexpr uint32_t kSCardNoReadersAvailable = 0x8010002E;
constexpr uint32_t kSCardAutoAllocate = 0xFFFFFFFF;
constexpr uint32_t kSCardScopeUser = 0;
constexpr uint32_t kSCardShareShared = 2;
constexpr uint32_t kSCardProtocolT0OrT1 = 3;
constexpr uint32_t kSCardUnpowerCard = 2;
constexpr uint32_t kSCardSpecific = 6;  // card state: reset and a protocol established
constexpr uint32_t kSCardCancelled = 0x80100002;
constexpr uint32_t kSCardUnknownReader = 0x80100009;
constexpr uint32_t kSCardTimeout = 0x8010000A;
constexpr uint32_t kSCardInfinite = 0xFFFFFFFF;  // wait time-out: none

// Reader states of SCardGetStatusChangeW (bits of dwCurrentState and dwEventState; the high 16
// bits count the reader's events, or the readers of the readers-changed notification).
constexpr uint32_t kSCardStateUnaware = 0x0000;
constexpr uint32_t kSCardStateIgnore = 0x0001;
constexpr uint32_t kSCardStateChanged = 0x0002;
constexpr uint32_t kSCardStateUnknown = 0x0004;
constexpr uint32_t kSCardStateUnavailable = 0x0008;
constexpr uint32_t kSCardStateEmpty = 0x0010;
constexpr uint32_t kSCardStatePresent = 0x0020;
constexpr uint32_t kSCardStateExclusive = 0x0080;
constexpr uint32_t kSCardStateInUse = 0x0100;
constexpr uint32_t kSCardStateMute = 0x0200;
// The pseudo reader whose state changes when a reader is attached or detached.
inline constexpr char16_t kSCardPnPNotification[] = u"\\\\?PnP?\\Notification";

// One reader of a status-change wait: SCARD_READERSTATEW (with the ATR buffer of the larger of the
// platforms' records).
struct TReaderState {
    const char16_t* szReader = nullptr;
    void* pvUserData = nullptr;
    uint32_t dwCurrentState = 0;
    uint32_t dwEventState = 0;
    uint32_t cbAtr = 0;
    uint8_t rgbAtr[36] = {};
};

using TSCardEstablishContext = std::function<uint32_t(uint32_t dwScope, SCARDCONTEXT* phContext)>;
using TSCardReleaseContext = std::function<uint32_t(SCARDCONTEXT hContext)>;
// The library allocates the multi-string (*pcchReaders preset to kSCardAutoAllocate); it is given
// back with SCardFreeMemory. *pcchReaders receives its length in characters.
using TSCardListReaders = std::function<uint32_t(SCARDCONTEXT hContext, const char16_t* mszGroups,
                                                 char16_t** mszReaders, uint32_t* pcchReaders)>;
using TSCardFreeMemory = std::function<uint32_t(SCARDCONTEXT hContext, const void* pvMem)>;
using TSCardConnect = std::function<uint32_t(SCARDCONTEXT hContext, const char16_t* szReader,
                                             uint32_t dwShareMode, uint32_t dwPreferredProtocols,
                                             SCARDHANDLE* phCard, uint32_t* pdwActiveProtocol)>;
using TSCardDisconnect = std::function<uint32_t(SCARDHANDLE hCard, uint32_t dwDisposition)>;
using TSCardTransmit = std::function<uint32_t(SCARDHANDLE hCard, const SCARD_IO_REQUEST* pioSendPci,
                                              const uint8_t* pbSendBuffer, uint32_t cbSendLength,
                                              SCARD_IO_REQUEST* pioRecvPci, uint8_t* pbRecvBuffer,
                                              uint32_t* pcbRecvLength)>;
using TSCardStatus = std::function<uint32_t(
    SCARDHANDLE hCard, char16_t* szReaderName, uint32_t* pcchReaderLen, uint32_t* pdwState,
    uint32_t* pdwProtocol, uint8_t* pbAtr, uint32_t* pcbAtrLen)>;

// Waits until a reader's state differs from its dwCurrentState, the time-out passes or the wait is
// cancelled; fills dwEventState (with kSCardStateChanged where it differs).
using TSCardGetStatusChange = std::function<uint32_t(
    SCARDCONTEXT hContext, uint32_t dwTimeout, TReaderState* rgReaderStates, uint32_t cReaders)>;
// Ends a wait of the context from another thread (the wait gives kSCardCancelled).
using TSCardCancel = std::function<uint32_t(SCARDCONTEXT hContext)>;

struct TPcscBinding {
    // Keeps the library loaded while any copy of the binding exists; declared first, so the entry
    // points go before it.
    std::shared_ptr<platform::DynamicLibrary> Library;
    // Whether the library file was loaded (a fake counts as loaded).
    bool Loaded = false;
    // Empty where the library lacks the export.
    TSCardEstablishContext SCardEstablishContext;
    TSCardReleaseContext SCardReleaseContext;
    TSCardListReaders SCardListReadersW;
    TSCardFreeMemory SCardFreeMemory;
    TSCardConnect SCardConnectW;
    TSCardDisconnect SCardDisconnect;
    TSCardTransmit SCardTransmit;
    TSCardStatus SCardStatusW;
    // Optional: without them readers are only polled.
    TSCardGetStatusChange SCardGetStatusChangeW;
    TSCardCancel SCardCancel;
};

// The platform's own PC/SC library: "Winscard.dll" on Windows, libpcsclite.so.1 elsewhere.
std::u16string DefaultPcscLibraryName();

// Loads the library (the platform's own when path is empty) and binds the entry points by their
// export names; nothing is bound when it does not load.
TPcscBinding BindPcscLibrary(const std::u16string& path);

}  // namespace card
