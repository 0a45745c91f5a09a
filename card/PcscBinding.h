#pragma once
// The eight PC/SC entry points that TCardReader uses, with one signature on every platform:
// 32-bit status codes (0 is success) and UTF-16 texts. BindPcscLibrary builds it from a library
// file; tests and fuzzers fill it with scripted fakes.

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
};

// The platform's own PC/SC library: "Winscard.dll" on Windows, libpcsclite.so.1 elsewhere.
std::u16string DefaultPcscLibraryName();

// Loads the library (the platform's own when path is empty) and binds the entry points by their
// export names; nothing is bound when it does not load.
TPcscBinding BindPcscLibrary(const std::u16string& path);

}  // namespace card
