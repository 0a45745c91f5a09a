#pragma once
// A simulated PC/SC stack with state, bound in-process: the smart-card service, readers that are
// plugged in and out, the card on each, another program that holds a card exclusively, and
// failures injected into any entry point. It answers as the Windows library does and keeps count
// of what the caller opened and gave back (contexts, card connections, reader lists), so tests
// can check that every context is released and every card disconnected.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "card/PcscBinding.h"

namespace fakepcsc {

// Statuses a real stack gives, by their standard names.
constexpr uint32_t kNoService = 0x8010001D;
constexpr uint32_t kServiceStopped = 0x8010001E;
constexpr uint32_t kReaderUnavailable = 0x80100017;
constexpr uint32_t kUnknownReader = 0x80100009;
constexpr uint32_t kRemovedCard = 0x80100069;
constexpr uint32_t kUnpoweredCard = 0x80100067;
constexpr uint32_t kSharingViolation = 0x8010000B;
constexpr uint32_t kTimeout = 0x8010000A;
constexpr uint32_t kCommError = 0x80100013;
constexpr uint32_t kInsufficientBuffer = 0x80100008;
constexpr uint32_t kNoMemory = 0x80100006;
constexpr uint32_t kInvalidHandle = 0x80100003;
constexpr uint32_t kNoReadersAvailable = 0x8010002E;

// The failures that matter, as a real stack gives them.
struct NamedStatus {
    const char* name;
    uint32_t code;
};
inline constexpr NamedStatus kFailures[] = {
    {"no service", kNoService},
    {"service stopped", kServiceStopped},
    {"reader unavailable", kReaderUnavailable},
    {"unknown reader", kUnknownReader},
    {"card removed", kRemovedCard},
    {"card unpowered", kUnpoweredCard},
    {"sharing violation", kSharingViolation},
    {"time-out", kTimeout},
    {"communication error", kCommError},
    {"insufficient buffer", kInsufficientBuffer},
    {"no memory", kNoMemory},
};

enum class Entry { Establish, Release, List, Free, Connect, Disconnect, Transmit, Status, Count };

inline const char* EntryName(Entry e) {
    static const char* const names[] = {
        "SCardEstablishContext", "SCardReleaseContext", "SCardListReadersW", "SCardFreeMemory",
        "SCardConnectW",         "SCardDisconnect",     "SCardTransmit",     "SCardStatusW"};
    return names[static_cast<int>(e)];
}

class World {
public:
    struct Reader {
        std::u16string Name;
        bool Attached = true;
        bool HasCard = false;
        std::vector<uint8_t> Uid;
        uint64_t Lay = 0;              // counts lays: a connection is to one lay of a card
        bool HeldExclusively = false;  // another program connected with SCARD_SHARE_EXCLUSIVE
    };

    bool ServiceUp = true;
    std::vector<Reader> Readers;
    // Runs before each call (after counting it): lets a test change the world in mid-tick.
    std::function<void(Entry, uint64_t)> BeforeCall;

    Reader& AddReader(const std::u16string& name) {
        Readers.emplace_back();
        Readers.back().Name = name;
        return Readers.back();
    }
    Reader* Find(const std::u16string& name) {
        for (Reader& r : Readers)
            if (r.Name == name) return &r;
        return nullptr;
    }
    void Lay(Reader& r, std::vector<uint8_t> uid) {
        r.HasCard = true;
        r.Uid = std::move(uid);
        ++r.Lay;
    }
    void Lift(Reader& r) {
        r.HasCard = false;
        ++r.Lay;
    }

    // The call of the entry point with this index, counted from the world's start (0 = first),
    // answers with the status instead; kThrow makes it raise.
    static constexpr uint32_t kThrow = 0xFFFFFFFF;
    void FailCall(Entry e, uint64_t index, uint32_t status) { faults_[{e, index}] = status; }
    void FailAlways(Entry e, uint32_t status) { always_[e] = status; }
    void ClearFaults() {
        faults_.clear();
        always_.clear();
    }

    uint64_t Calls(Entry e) const { return calls_[static_cast<int>(e)]; }
    size_t OpenContexts() const { return contexts_.size(); }
    size_t OpenCards() const { return cards_.size(); }
    size_t OpenLists() const { return lists_.size(); }
    // Connections that their owner never disconnected: they ended with their context.
    uint64_t CardsEndedByRelease() const { return endedByRelease_; }
    // Calls on a context or card that was not open (double release, stale handle, ...).
    uint64_t Misuse() const { return misuse_; }

    card::TPcscBinding Bind() {
        card::TPcscBinding b;
        b.Loaded = true;
        b.SCardEstablishContext = [this](uint32_t, card::SCARDCONTEXT* c) { return Establish(c); };
        b.SCardReleaseContext = [this](card::SCARDCONTEXT c) { return Release(c); };
        b.SCardListReadersW = [this](card::SCARDCONTEXT c, const char16_t*, char16_t** r,
                                     uint32_t* n) { return List(c, r, n); };
        b.SCardFreeMemory = [this](card::SCARDCONTEXT c, const void* m) { return Free(c, m); };
        b.SCardConnectW = [this](card::SCARDCONTEXT c, const char16_t* r, uint32_t, uint32_t,
                                 card::SCARDHANDLE* h, uint32_t* a) { return Connect(c, r, h, a); };
        b.SCardDisconnect = [this](card::SCARDHANDLE h, uint32_t) { return Disconnect(h); };
        b.SCardTransmit = [this](card::SCARDHANDLE h, const card::SCARD_IO_REQUEST*,
                                 const uint8_t* s, uint32_t sn, card::SCARD_IO_REQUEST*, uint8_t* r,
                                 uint32_t* rn) { return Transmit(h, s, sn, r, rn); };
        b.SCardStatusW = [this](card::SCARDHANDLE h, char16_t*, uint32_t*, uint32_t* st,
                                uint32_t* pr, uint8_t*, uint32_t*) { return Status(h, st, pr); };
        return b;
    }

    ~World() {
        for (void* p : lists_) std::free(p);
    }

private:
    struct Card {
        card::SCARDCONTEXT Context;
        std::u16string Reader;
        uint64_t Lay;
    };

    // Counts the call, runs the hook and gives the injected status (0 when none).
    uint32_t Enter(Entry e) {
        const uint64_t index = calls_[static_cast<int>(e)]++;
        if (BeforeCall) BeforeCall(e, index);
        uint32_t status = 0;
        if (auto a = always_.find(e); a != always_.end()) status = a->second;
        if (auto f = faults_.find({e, index}); f != faults_.end()) {
            status = f->second;
            faults_.erase(f);
        }
        if (status == kThrow) throw std::runtime_error("PC/SC library raised");
        return status;
    }

    uint32_t Establish(card::SCARDCONTEXT* context) {
        const uint32_t fault = Enter(Entry::Establish);
        if (fault != 0) return fault;
        if (!ServiceUp) return kNoService;
        *context = ++lastHandle_;
        contexts_.insert(*context);
        return 0;
    }
    uint32_t Release(card::SCARDCONTEXT context) {
        const uint32_t fault = Enter(Entry::Release);
        if (contexts_.erase(context) == 0) {
            ++misuse_;
            return kInvalidHandle;
        }
        for (auto c = cards_.begin(); c != cards_.end();) {
            if (c->second.Context == context) {
                ++endedByRelease_;
                c = cards_.erase(c);
            } else {
                ++c;
            }
        }
        return fault;  // a failed release still ends the context on a real stack's side
    }
    uint32_t List(card::SCARDCONTEXT context, char16_t** readers, uint32_t* length) {
        const uint32_t fault = Enter(Entry::List);
        if (!contexts_.count(context)) return ++misuse_, kInvalidHandle;
        if (fault != 0) return fault;
        if (!ServiceUp) return kServiceStopped;
        std::u16string multi;
        for (const Reader& r : Readers)
            if (r.Attached) multi += r.Name + u'\0';
        if (multi.empty()) return kNoReadersAvailable;
        multi.push_back(u'\0');
        auto* block = static_cast<char16_t*>(std::malloc(multi.size() * sizeof(char16_t)));
        std::memcpy(block, multi.data(), multi.size() * sizeof(char16_t));
        lists_.insert(block);
        *readers = block;
        *length = static_cast<uint32_t>(multi.size());
        return 0;
    }
    uint32_t Free(card::SCARDCONTEXT context, const void* memory) {
        const uint32_t fault = Enter(Entry::Free);
        if (!contexts_.count(context)) ++misuse_;
        if (lists_.erase(const_cast<void*>(memory)) == 0) return ++misuse_, kInvalidHandle;
        std::free(const_cast<void*>(memory));
        return fault;
    }
    uint32_t Connect(card::SCARDCONTEXT context, const char16_t* name, card::SCARDHANDLE* card,
                     uint32_t* active) {
        const uint32_t fault = Enter(Entry::Connect);
        *active = 0;
        if (!contexts_.count(context)) return ++misuse_, kInvalidHandle;
        if (fault != 0) return fault;
        if (!ServiceUp) return kServiceStopped;
        Reader* r = Find(name);
        if (!r) return kUnknownReader;
        if (!r->Attached) return kReaderUnavailable;
        if (r->HeldExclusively) return kSharingViolation;
        if (!r->HasCard) return kRemovedCard;
        *card = ++lastHandle_;
        cards_[*card] = {context, r->Name, r->Lay};
        *active = 2;
        return 0;
    }
    uint32_t Disconnect(card::SCARDHANDLE card) {
        const uint32_t fault = Enter(Entry::Disconnect);
        if (cards_.erase(card) == 0) return ++misuse_, kInvalidHandle;
        return fault;
    }
    // The card of the connection, when it still lies there.
    const Reader* Present(card::SCARDHANDLE card) {
        const auto c = cards_.find(card);
        if (c == cards_.end()) return nullptr;
        const Reader* r = Find(c->second.Reader);
        return r && r->Attached && r->HasCard && r->Lay == c->second.Lay ? r : nullptr;
    }
    uint32_t Status(card::SCARDHANDLE card, uint32_t* state, uint32_t* protocol) {
        const uint32_t fault = Enter(Entry::Status);
        if (!cards_.count(card)) return ++misuse_, kInvalidHandle;
        if (fault != 0) return fault;
        if (!Present(card)) return kRemovedCard;
        *state = card::kSCardSpecific;
        *protocol = 2;
        return 0;
    }
    uint32_t Transmit(card::SCARDHANDLE card, const uint8_t* send, uint32_t sendLength,
                      uint8_t* receive, uint32_t* receiveLength) {
        const uint32_t fault = Enter(Entry::Transmit);
        if (!cards_.count(card)) return ++misuse_, kInvalidHandle;
        if (fault != 0) return fault;
        const Reader* r = Present(card);
        if (!r) return kRemovedCard;
        static const uint8_t kGetUid[] = {0xFF, 0xCA, 0x00, 0x00, 0x00};
        std::vector<uint8_t> answer = r->Uid;
        if (sendLength != sizeof kGetUid || std::memcmp(send, kGetUid, sizeof kGetUid) != 0)
            answer.clear();
        answer.push_back(answer.empty() ? 0x6D : 0x90);
        answer.push_back(0x00);
        if (answer.size() > *receiveLength) return kInsufficientBuffer;
        std::memcpy(receive, answer.data(), answer.size());
        *receiveLength = static_cast<uint32_t>(answer.size());
        return 0;
    }

    uint64_t calls_[static_cast<int>(Entry::Count)] = {};
    std::map<std::pair<Entry, uint64_t>, uint32_t> faults_;
    std::map<Entry, uint32_t> always_;
    std::set<card::SCARDCONTEXT> contexts_;
    std::map<card::SCARDHANDLE, Card> cards_;
    std::set<void*> lists_;
    uint64_t lastHandle_ = 0x100;
    uint64_t endedByRelease_ = 0, misuse_ = 0;
};

}  // namespace fakepcsc
