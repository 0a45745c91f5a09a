/*
 * Binds the Windows smart card library at run time and wraps each export found in a function with
 * the binding's common signature. The wrappers hold only the raw entry point and keep no state
 * between calls; they convert texts, lengths and records on the way in and copy the results back
 * on the way out. Status codes pass through unchanged, and failures are left to the caller to
 * judge. Unqualified handle names here mean the binding's own pointer-sized types, and a leading
 * :: picks the system's.
 */
#include <windows.h>
#include <winscard.h>

#include <algorithm>
#include <vector>

#include "card/PcscBinding.h"
#include "platform/DynamicLibrary.h"

namespace card {

namespace {

using PEstablishContext = LONG(WINAPI*)(DWORD, LPCVOID, LPCVOID, LPSCARDCONTEXT);
using PReleaseContext = LONG(WINAPI*)(SCARDCONTEXT);
using PListReadersW = LONG(WINAPI*)(SCARDCONTEXT, LPCWSTR, LPWSTR, LPDWORD);
using PFreeMemory = LONG(WINAPI*)(SCARDCONTEXT, LPCVOID);
using PConnectW = LONG(WINAPI*)(SCARDCONTEXT, LPCWSTR, DWORD, DWORD, LPSCARDHANDLE, LPDWORD);
using PDisconnect = LONG(WINAPI*)(SCARDHANDLE, DWORD);
using PTransmit = LONG(WINAPI*)(SCARDHANDLE, LPCSCARD_IO_REQUEST, LPCBYTE, DWORD,
                                LPSCARD_IO_REQUEST, LPBYTE, LPDWORD);
using PStatusW = LONG(WINAPI*)(SCARDHANDLE, LPWSTR, LPDWORD, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using PGetStatusChangeW = LONG(WINAPI*)(SCARDCONTEXT, DWORD, LPSCARD_READERSTATEW, DWORD);
using PCancel = LONG(WINAPI*)(SCARDCONTEXT);

// Both character types are 16 bits wide on Windows, so the text is reinterpreted, not copied; a
// null pointer stays null.
const wchar_t* W(const char16_t* s) {
    return reinterpret_cast<const wchar_t*>(s);
}
// LONG is signed, so an error such as 0x80100069 arrives negative; the cast keeps its bits and
// lets it compare equal to the kSCard constants.
uint32_t Code(LONG status) {
    return static_cast<uint32_t>(status);
}

}  // namespace

std::u16string DefaultPcscLibraryName() {
    return u"Winscard.dll";
}

TPcscBinding BindPcscLibrary(const std::u16string& path) {
    TPcscBinding b;
    auto library = std::make_shared<platform::DynamicLibrary>(
        path.empty() ? DefaultPcscLibraryName() : path);  // the system's usual library search
    // The caller gets Loaded false and every entry point empty.
    if (!library->Loaded()) return b;
    // The wrappers below do not hold the library themselves, so an entry point copied out of the
    // binding must not outlive the last copy of the binding.
    b.Library = library;
    b.Loaded = true;

    if (auto f = library->Get<PEstablishContext>("SCardEstablishContext")) {
        b.SCardEstablishContext = [f](uint32_t scope, SCARDCONTEXT* context) {
            ::SCARDCONTEXT c = 0;
            // The handle starts at 0 and is written back whatever the status, so the caller's
            // variable is set after a failure too.
            const LONG status = f(scope, nullptr, nullptr, &c);
            *context = c;
            return Code(status);
        };
    }
    if (auto f = library->Get<PReleaseContext>("SCardReleaseContext")) {
        b.SCardReleaseContext = [f](SCARDCONTEXT context) { return Code(f(context)); };
    }
    if (auto f = library->Get<PListReadersW>("SCardListReadersW")) {
        b.SCardListReadersW = [f](SCARDCONTEXT context, const char16_t* groups, char16_t** readers,
                                  uint32_t* length) {
            // DWORD is a different type from uint32_t though equally wide, hence the local copy.
            // The caller's preset kSCardAutoAllocate goes in with it, and the list's length comes
            // back.
            DWORD n = *length;
            // With SCARD_AUTOALLOCATE the buffer argument receives the address of the list.
            const LONG status = f(context, W(groups), reinterpret_cast<LPWSTR>(readers), &n);
            *length = n;
            return Code(status);
        };
    }
    if (auto f = library->Get<PFreeMemory>("SCardFreeMemory")) {
        // The list was handed out as the library's own block, so its pointer goes back without any
        // lookup.
        b.SCardFreeMemory = [f](SCARDCONTEXT context, const void* memory) {
            return Code(f(context, memory));
        };
    }
    if (auto f = library->Get<PConnectW>("SCardConnectW")) {
        b.SCardConnectW = [f](SCARDCONTEXT context, const char16_t* reader, uint32_t share,
                              uint32_t protocols, SCARDHANDLE* card, uint32_t* active) {
            ::SCARDHANDLE h = 0;
            DWORD protocol = 0;
            const LONG status = f(context, W(reader), share, protocols, &h, &protocol);
            *card = h;
            *active = protocol;
            return Code(status);
        };
    }
    if (auto f = library->Get<PDisconnect>("SCardDisconnect")) {
        b.SCardDisconnect = [f](SCARDHANDLE card, uint32_t disposition) {
            return Code(f(card, disposition));
        };
    }
    if (auto f = library->Get<PTransmit>("SCardTransmit")) {
        b.SCardTransmit = [f](SCARDHANDLE card, const SCARD_IO_REQUEST* sendPci,
                              const uint8_t* send, uint32_t sendLength, SCARD_IO_REQUEST* recvPci,
                              uint8_t* receive, uint32_t* receiveLength) {
            ::SCARD_IO_REQUEST sendRecord{sendPci->dwProtocol, sendPci->dbPciLength};
            ::SCARD_IO_REQUEST recvRecord{};
            // The receive record is optional: without one the library is given null and nothing is
            // written back.
            if (recvPci) recvRecord = {recvPci->dwProtocol, recvPci->dbPciLength};
            // Goes in as the receive buffer's capacity and comes back as the length the call
            // reports.
            DWORD n = *receiveLength;
            const LONG status = f(card, &sendRecord, send, sendLength,
                                  recvPci ? &recvRecord : nullptr, receive, &n);
            if (recvPci) *recvPci = {recvRecord.dwProtocol, recvRecord.cbPciLength};
            *receiveLength = n;
            return Code(status);
        };
    }
    if (auto f = library->Get<PStatusW>("SCardStatusW")) {
        b.SCardStatusW = [f](SCARDHANDLE card, char16_t* name, uint32_t* nameLength,
                             uint32_t* state, uint32_t* protocol, uint8_t* atr,
                             uint32_t* atrLength) {
            // Both lengths carry the buffer sizes in, the name's counted in characters. All four
            // values are copied back even when the call fails, so the caller should look at the
            // status before using them.
            DWORD nameN = *nameLength, st = 0, pr = 0, atrN = *atrLength;
            const LONG status =
                f(card, reinterpret_cast<LPWSTR>(name), &nameN, &st, &pr, atr, &atrN);
            *nameLength = nameN;
            *state = st;
            *protocol = pr;
            *atrLength = atrN;
            return Code(status);
        };
    }
    if (auto f = library->Get<PGetStatusChangeW>("SCardGetStatusChangeW")) {
        b.SCardGetStatusChangeW = [f](SCARDCONTEXT context, uint32_t timeout, TReaderState* states,
                                      uint32_t count) {
            // The system's record is a separate type, so the states are copied across and back.
            // Its elements start zeroed, which leaves the event state and the ATR empty until the
            // call fills them.
            std::vector<::SCARD_READERSTATEW> records(count);
            for (uint32_t i = 0; i < count; ++i) {
                records[i].szReader = W(states[i].szReader);
                records[i].pvUserData = states[i].pvUserData;
                records[i].dwCurrentState = states[i].dwCurrentState;
            }
            // The time-out needs no mapping: kSCardInfinite has the same value as the system's
            // INFINITE.
            const LONG status = f(context, timeout, records.data(), count);
            // The results are copied whatever the status, so after a failed wait too the caller's
            // previous event states are overwritten.
            for (uint32_t i = 0; i < count; ++i) {
                states[i].dwEventState = records[i].dwEventState;
                // The limit keeps the copy below inside the 36-byte ATR buffer whatever length is
                // reported.
                states[i].cbAtr = std::min<DWORD>(records[i].cbAtr, sizeof states[i].rgbAtr);
                std::copy_n(records[i].rgbAtr, states[i].cbAtr, states[i].rgbAtr);
            }
            return Code(status);
        };
    }
    if (auto f = library->Get<PCancel>("SCardCancel")) {
        // Meant to be called while another thread sits in the wait above; the two wrappers share
        // no data, so no lock is needed here.
        b.SCardCancel = [f](SCARDCONTEXT context) { return Code(f(context)); };
    }
    return b;
}

}  // namespace card
