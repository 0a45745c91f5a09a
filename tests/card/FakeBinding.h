/*
 * Connects the card reader class to a scripted Fake without loading a library. Bind fills a
 * binding with lambdas that forward each call to the Fake, and TestCardReader hands that binding
 * to the reader under test. The Fake stays with the test, which scripts it before the calls and
 * reads its log afterwards.
 */
#pragma once
// TCardReader bound in-process to a scripted fake library.

#include <utility>

#include "card/uCardReader.h"
#include "tests/card/FakePcsc.h"

namespace fakepcsc {

// The lambdas hold f by reference, so it must outlive the binding and each reader made from it. A
// script given to f after Bind still takes effect, because Script refills the same object.
inline card::TPcscBinding Bind(Fake& f) {
    card::TPcscBinding b;
    b.Loaded = true;
    b.SCardEstablishContext = [&f](uint32_t scope, card::SCARDCONTEXT* c) {
        return f.EstablishContext(scope, c);
    };
    b.SCardReleaseContext = [&f](card::SCARDCONTEXT c) { return f.ReleaseContext(c); };
    b.SCardListReadersW = [&f](card::SCARDCONTEXT c, const char16_t* g, char16_t** r, uint32_t* n) {
        return f.ListReaders(c, g, r, n);
    };
    b.SCardFreeMemory = [&f](card::SCARDCONTEXT c, const void* m) { return f.FreeMemory(c, m); };
    b.SCardConnectW = [&f](card::SCARDCONTEXT c, const char16_t* r, uint32_t s, uint32_t p,
                           card::SCARDHANDLE* h,
                           uint32_t* a) { return f.Connect(c, r, s, p, h, a); };
    b.SCardDisconnect = [&f](card::SCARDHANDLE h, uint32_t d) { return f.Disconnect(h, d); };
    // The send header is split into its two fields, so pci must not be null; of the receive header
    // only its presence is passed on.
    b.SCardTransmit = [&f](card::SCARDHANDLE h, const card::SCARD_IO_REQUEST* pci, const uint8_t* s,
                           uint32_t sn, card::SCARD_IO_REQUEST* rpci, uint8_t* r, uint32_t* rn) {
        return f.Transmit(h, pci->dwProtocol, pci->dbPciLength, s, sn, rpci != nullptr, r, rn);
    };
    b.SCardStatusW = [&f](card::SCARDHANDLE h, char16_t* n, uint32_t* nl, uint32_t* st,
                          uint32_t* pr, uint8_t* a,
                          uint32_t* al) { return f.Status(h, n, nl, st, pr, a, al); };
    return b;
}

// The reader object with the constructor that takes a binding.
class TestCardReader : public card::TCardReader {
public:
    explicit TestCardReader(card::TPcscBinding binding, bool checkService = false)
        : TCardReader(std::move(binding), checkService) {}
};

}  // namespace fakepcsc
