// The test PC/SC libraries fakescard.dll and fakescard_nostatus.dll (the latter without the
// SCardStatusW export): the eight entry points with the platform's signatures, answering as the
// script of FakeScript says, and FakeCallLog with the calls made so far.

#include <windows.h>

#include "tests/card/FakePcsc.h"

// Declared here rather than taken from winscard.h, which declares these names as imports.
using SCARDCONTEXT = ULONG_PTR;
using SCARDHANDLE = ULONG_PTR;
using LPSCARDCONTEXT = SCARDCONTEXT*;
using LPSCARDHANDLE = SCARDHANDLE*;
// Callers pass this as raw memory, so the two fields must keep the platform's order and width.
struct IoRequest {
    DWORD dwProtocol;
    DWORD cbPciLength;
};
using LPCSCARD_IO_REQUEST = const IoRequest*;
using LPSCARD_IO_REQUEST = IoRequest*;
using LPCBYTE = const BYTE*;

namespace {
// One object for the whole loaded library: script, queues and log are shared by all its callers,
// without a lock.
fakepcsc::Fake fake;
// Only the pointer type changes, since wchar_t has 16 bits on Windows; null stays null.
const char16_t* U(LPCWSTR s) {
    return reinterpret_cast<const char16_t*>(s);
}
}  // namespace

// C linkage keeps C++ name mangling out of the exports, which are looked up by name.
#define FAKE_EXPORT extern "C" __declspec(dllexport)

// A null script acts like an empty one: it still resets the library and its log.
FAKE_EXPORT void WINAPI FakeScript(const char* script) {
    fake.Script(script ? script : "");
}

// The pointer leads into the live log, so copy the text before the next call that logs or
// FakeScript, either of which may move it.
FAKE_EXPORT const char* WINAPI FakeCallLog() {
    return fake.CallLog().c_str();
}

FAKE_EXPORT LONG WINAPI SCardEstablishContext(DWORD scope, LPCVOID, LPCVOID,
                                              LPSCARDCONTEXT context) {
    // Locals bridge the types: DWORD is unsigned long, so its address cannot stand for a uint32_t
    // pointer. After a raise the context is still zero and is returned so.
    uintptr_t c = 0;
    uint32_t status = 0;
    try {
        status = fake.EstablishContext(scope, &c);
    } catch (...) {
        // An exception cannot travel through a C entry point; the scripted raise only matters
        // to the in-process tests.
        status = 0x8010001D;
    }
    *context = c;
    // The cast keeps the bits, so 0x8010001D comes out as a negative LONG.
    return static_cast<LONG>(status);
}

FAKE_EXPORT LONG WINAPI SCardReleaseContext(SCARDCONTEXT context) {
    return static_cast<LONG>(fake.ReleaseContext(context));
}

// As in the auto-allocate form, readers is really the address of a pointer, hence the cast; a
// plain character buffer would get a pointer written into it.
FAKE_EXPORT LONG WINAPI SCardListReadersW(SCARDCONTEXT context, LPCWSTR groups, LPWSTR readers,
                                          LPDWORD length) {
    uint32_t n = *length;
    const uint32_t status =
        fake.ListReaders(context, U(groups), reinterpret_cast<char16_t**>(readers), &n);
    *length = n;
    return static_cast<LONG>(status);
}

// The block must come back here, because it was allocated by this library's own runtime.
FAKE_EXPORT LONG WINAPI SCardFreeMemory(SCARDCONTEXT context, LPCVOID memory) {
    return static_cast<LONG>(fake.FreeMemory(context, memory));
}

FAKE_EXPORT LONG WINAPI SCardConnectW(SCARDCONTEXT context, LPCWSTR reader, DWORD share,
                                      DWORD protocols, LPSCARDHANDLE card, LPDWORD active) {
    uintptr_t h = 0;
    uint32_t a = 0;
    const uint32_t status = fake.Connect(context, U(reader), share, protocols, &h, &a);
    *card = h;
    *active = a;
    return static_cast<LONG>(status);
}

FAKE_EXPORT LONG WINAPI SCardDisconnect(SCARDHANDLE card, DWORD disposition) {
    return static_cast<LONG>(fake.Disconnect(card, disposition));
}

// sendPci is read without a check, so it must not be null, while recvPci may be.
FAKE_EXPORT LONG WINAPI SCardTransmit(SCARDHANDLE card, LPCSCARD_IO_REQUEST sendPci, LPCBYTE send,
                                      DWORD sendLength, LPSCARD_IO_REQUEST recvPci, LPBYTE receive,
                                      LPDWORD receiveLength) {
    uint32_t n = *receiveLength;
    const uint32_t status = fake.Transmit(card, sendPci->dwProtocol, sendPci->cbPciLength, send,
                                          sendLength, recvPci != nullptr, receive, &n);
    *receiveLength = n;
    return static_cast<LONG>(status);
}

#ifndef FAKE_WITHOUT_STATUS
FAKE_EXPORT LONG WINAPI SCardStatusW(SCARDHANDLE card, LPWSTR name, LPDWORD nameLength,
                                     LPDWORD state, LPDWORD protocol, LPBYTE atr,
                                     LPDWORD atrLength) {
    // Both lengths carry the caller's room in and the reported length out. On a failing status
    // they go back unchanged, but state and protocol are set to 0.
    uint32_t nl = *nameLength, st = 0, pr = 0, al = *atrLength;
    const uint32_t status =
        fake.Status(card, reinterpret_cast<char16_t*>(name), &nl, &st, &pr, atr, &al);
    *nameLength = nl;
    *state = st;
    *protocol = pr;
    *atrLength = al;
    return static_cast<LONG>(status);
}
#endif
