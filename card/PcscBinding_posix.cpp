// pcsc-lite binding. The card layer expects the Windows behaviour of these entry points; the
// differences of pcsc-lite are mapped here, at the binding's edge, and nowhere else:
// - narrow UTF-8 entry points (SCardListReaders, SCardConnect, SCardStatus) behind UTF-16 ones;
// - LONG and DWORD are 64-bit: status codes come back as the 32-bit codes they are;
// - connect on an attached reader without a card gives SCARD_E_NO_SMARTCARD where Windows gives
//   SCARD_W_REMOVED_CARD: mapped to the latter;
// - the card state of SCardStatus is a set of bit flags with an event counter, not the Windows
//   enumeration: mapped to the enumeration, a powered card with an active protocol being the
//   specific state (6), which pcsc-lite never reports by itself;
// - the reader states of SCardGetStatusChange have the Windows bits; only the records differ.
// Every other status code is passed on as it is.

#include <PCSC/winscard.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "card/PcscBinding.h"
#include "platform/DynamicLibrary.h"
#include "platform/Text.h"

namespace card {

namespace {

using PEstablishContext = LONG (*)(DWORD, LPCVOID, LPCVOID, LPSCARDCONTEXT);
using PReleaseContext = LONG (*)(::SCARDCONTEXT);
using PListReaders = LONG (*)(::SCARDCONTEXT, LPCSTR, LPSTR, LPDWORD);
using PFreeMemory = LONG (*)(::SCARDCONTEXT, LPCVOID);
using PConnect = LONG (*)(::SCARDCONTEXT, LPCSTR, DWORD, DWORD, LPSCARDHANDLE, LPDWORD);
using PDisconnect = LONG (*)(::SCARDHANDLE, DWORD);
using PTransmit = LONG (*)(::SCARDHANDLE, const ::SCARD_IO_REQUEST*, LPCBYTE, DWORD,
                           ::SCARD_IO_REQUEST*, LPBYTE, LPDWORD);
using PStatus = LONG (*)(::SCARDHANDLE, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using PGetStatusChange = LONG (*)(::SCARDCONTEXT, DWORD, ::SCARD_READERSTATE*, DWORD);
using PCancel = LONG (*)(::SCARDCONTEXT);

uint32_t Code(LONG status) {
    return static_cast<uint32_t>(status);
}

// Windows card states (SCARD_UNKNOWN 0 ... SCARD_SPECIFIC 6) from pcsc-lite's flags.
uint32_t WindowsCardState(DWORD flags, DWORD protocol) {
    if (flags & SCARD_SPECIFIC) return 6;
    if ((flags & SCARD_POWERED) && protocol != SCARD_PROTOCOL_UNDEFINED) return 6;
    if (flags & SCARD_NEGOTIABLE) return 5;
    if (flags & SCARD_POWERED) return 4;
    if (flags & SCARD_SWALLOWED) return 3;
    if (flags & SCARD_PRESENT) return 2;
    if (flags & SCARD_ABSENT) return 1;
    return 0;
}

std::string Narrow(const char16_t* text) {
    return text ? platform::Utf16ToUtf8(text) : std::string();
}

// Reader lists handed out in UTF-16, each with the library's own list that it was made from; both
// are given back together by SCardFreeMemory.
struct TReaderLists {
    std::map<const void*, char*> original;
};

}  // namespace

std::u16string DefaultPcscLibraryName() {
    return u"libpcsclite.so.1";
}

TPcscBinding BindPcscLibrary(const std::u16string& path) {
    TPcscBinding b;
    auto library =
        std::make_shared<platform::DynamicLibrary>(path.empty() ? DefaultPcscLibraryName() : path);
    if (!library->Loaded()) return b;
    b.Library = library;
    b.Loaded = true;
    auto lists = std::make_shared<TReaderLists>();

    if (auto f = library->Get<PEstablishContext>("SCardEstablishContext")) {
        b.SCardEstablishContext = [f](uint32_t scope, SCARDCONTEXT* context) {
            ::SCARDCONTEXT c = 0;
            const LONG status = f(scope, nullptr, nullptr, &c);
            *context = static_cast<SCARDCONTEXT>(c);
            return Code(status);
        };
    }
    if (auto f = library->Get<PReleaseContext>("SCardReleaseContext")) {
        b.SCardReleaseContext = [f](SCARDCONTEXT context) {
            return Code(f(static_cast<::SCARDCONTEXT>(context)));
        };
    }
    if (auto f = library->Get<PListReaders>("SCardListReaders")) {
        b.SCardListReadersW = [f, lists](SCARDCONTEXT context, const char16_t* groups,
                                         char16_t** readers, uint32_t* length) {
            char* narrow = nullptr;
            DWORD n = SCARD_AUTOALLOCATE;
            const std::string groupsText = Narrow(groups);
            const LONG status =
                f(static_cast<::SCARDCONTEXT>(context), groups ? groupsText.c_str() : nullptr,
                  reinterpret_cast<LPSTR>(&narrow), &n);
            if (status != SCARD_S_SUCCESS || !narrow) {
                *readers = nullptr;
                *length = 0;
                return Code(status);
            }
            std::u16string wide;
            for (size_t i = 0; i < n;) {
                const size_t end = std::find(narrow + i, narrow + n, '\0') - narrow;
                if (end == i) break;
                wide += platform::Utf8ToUtf16(std::string_view(narrow + i, end - i));
                wide.push_back(u'\0');
                i = end + 1;
            }
            wide.push_back(u'\0');
            auto* block = new char16_t[wide.size()];
            std::copy(wide.begin(), wide.end(), block);
            lists->original[block] = narrow;
            *readers = block;
            *length = static_cast<uint32_t>(wide.size());
            return Code(status);
        };
    }
    if (auto f = library->Get<PFreeMemory>("SCardFreeMemory")) {
        b.SCardFreeMemory = [f, lists](SCARDCONTEXT context, const void* memory) {
            const auto c = static_cast<::SCARDCONTEXT>(context);
            const auto it = lists->original.find(memory);
            if (it == lists->original.end()) return Code(f(c, memory));
            char* narrow = it->second;
            delete[] static_cast<const char16_t*>(it->first);
            lists->original.erase(it);
            return Code(f(c, narrow));
        };
    }
    if (auto f = library->Get<PConnect>("SCardConnect")) {
        b.SCardConnectW = [f](SCARDCONTEXT context, const char16_t* reader, uint32_t share,
                              uint32_t protocols, SCARDHANDLE* card, uint32_t* active) {
            ::SCARDHANDLE h = 0;
            DWORD protocol = 0;
            const LONG status = f(static_cast<::SCARDCONTEXT>(context), Narrow(reader).c_str(),
                                  share, protocols, &h, &protocol);
            *card = static_cast<SCARDHANDLE>(h);
            *active = static_cast<uint32_t>(protocol);
            if (status == SCARD_E_NO_SMARTCARD) return Code(SCARD_W_REMOVED_CARD);
            return Code(status);
        };
    }
    if (auto f = library->Get<PDisconnect>("SCardDisconnect")) {
        b.SCardDisconnect = [f](SCARDHANDLE card, uint32_t disposition) {
            return Code(f(static_cast<::SCARDHANDLE>(card), disposition));
        };
    }
    if (auto f = library->Get<PTransmit>("SCardTransmit")) {
        b.SCardTransmit = [f](SCARDHANDLE card, const SCARD_IO_REQUEST* sendPci,
                              const uint8_t* send, uint32_t sendLength, SCARD_IO_REQUEST* recvPci,
                              uint8_t* receive, uint32_t* receiveLength) {
            // pcsc-lite's record has two unsigned longs; its length is its own size.
            ::SCARD_IO_REQUEST sendRecord{sendPci->dwProtocol, sizeof(::SCARD_IO_REQUEST)};
            ::SCARD_IO_REQUEST recvRecord{recvPci ? recvPci->dwProtocol : 0,
                                          sizeof(::SCARD_IO_REQUEST)};
            DWORD n = *receiveLength;
            const LONG status = f(static_cast<::SCARDHANDLE>(card), &sendRecord, send, sendLength,
                                  recvPci ? &recvRecord : nullptr, receive, &n);
            if (recvPci) *recvPci = {static_cast<uint32_t>(recvRecord.dwProtocol), 8};
            *receiveLength = static_cast<uint32_t>(std::min<DWORD>(n, UINT32_MAX));
            return Code(status);
        };
    }
    if (auto f = library->Get<PStatus>("SCardStatus")) {
        b.SCardStatusW = [f](SCARDHANDLE card, char16_t* name, uint32_t* nameLength,
                             uint32_t* state, uint32_t* protocol, uint8_t* atr,
                             uint32_t* atrLength) {
            // UTF-8 takes at most three bytes for each UTF-16 unit.
            std::string narrow(static_cast<size_t>(*nameLength) * 3 + 1, '\0');
            DWORD nameN = static_cast<DWORD>(narrow.size()), flags = 0, pr = 0, atrN = *atrLength;
            const LONG status =
                f(static_cast<::SCARDHANDLE>(card), narrow.data(), &nameN, &flags, &pr, atr, &atrN);
            if (status == SCARD_S_SUCCESS) {
                const std::u16string wide =
                    platform::Utf8ToUtf16(narrow.c_str());  // up to the first zero
                if (name && *nameLength > 0) {
                    const size_t n = std::min<size_t>(wide.size(), *nameLength - 1);
                    std::copy_n(wide.begin(), n, name);
                    name[n] = u'\0';
                }
                *nameLength = static_cast<uint32_t>(wide.size() + 1);
                *state = WindowsCardState(flags, pr);
                *protocol = static_cast<uint32_t>(pr);
                *atrLength = static_cast<uint32_t>(atrN);
            }
            return Code(status);
        };
    }
    if (auto f = library->Get<PGetStatusChange>("SCardGetStatusChange")) {
        b.SCardGetStatusChangeW = [f](SCARDCONTEXT context, uint32_t timeout, TReaderState* states,
                                      uint32_t count) {
            std::vector<std::string> names(count);
            std::vector<::SCARD_READERSTATE> records(count);
            for (uint32_t i = 0; i < count; ++i) {
                names[i] = Narrow(states[i].szReader);
                records[i].szReader = names[i].c_str();
                records[i].pvUserData = states[i].pvUserData;
                records[i].dwCurrentState = states[i].dwCurrentState;
            }
            const DWORD wait = timeout == kSCardInfinite ? INFINITE : timeout;
            const LONG status =
                f(static_cast<::SCARDCONTEXT>(context), wait, records.data(), count);
            for (uint32_t i = 0; i < count; ++i) {
                states[i].dwEventState = static_cast<uint32_t>(records[i].dwEventState);
                states[i].cbAtr = static_cast<uint32_t>(
                    std::min<DWORD>(records[i].cbAtr, sizeof states[i].rgbAtr));
                std::copy_n(records[i].rgbAtr, states[i].cbAtr, states[i].rgbAtr);
            }
            return Code(status);
        };
    }
    if (auto f = library->Get<PCancel>("SCardCancel")) {
        b.SCardCancel = [f](SCARDCONTEXT context) {
            return Code(f(static_cast<::SCARDCONTEXT>(context)));
        };
    }
    return b;
}

}  // namespace card
