/*
 * Turns PC/SC status waits into calls of the owner's notify function. TReaderWatch does one wait
 * at a time and compares the reported states with those kept from the round before; the thread of
 * TCardReaderWatcher repeats Open and Wait, and closes the context after a failure. FLock guards
 * what the thread shares with its callers and is released around Open, the wait and the
 * notification. SetCardReader and Stop interrupt a wait through SCardCancel and then wait for the
 * thread to respond.
 */
#include "card/uCardReaderWatcher.h"

#include <vector>

namespace card {

namespace {

// What the cycle cares about: the reader there or not, a card on it or not. The bits of sharing
// (our own cycle's connections set and clear them) and the event counter are left out, or every
// cycle would wake the next one.
constexpr uint32_t kRelevantStates = kSCardStateUnknown | kSCardStateUnavailable |
                                     kSCardStateEmpty | kSCardStatePresent | kSCardStateMute;

}  // namespace

TReaderWatch::TReaderWatch(TPcscBinding ABinding) : FPcsc(std::move(ABinding)) {}

TReaderWatch::~TReaderWatch() {
    Close();
}

bool TReaderWatch::Supported(const TPcscBinding& ABinding) {
    return ABinding.SCardEstablishContext && ABinding.SCardReleaseContext &&
           ABinding.SCardGetStatusChangeW && ABinding.SCardCancel;
}

bool TReaderWatch::Open() {
    if (FOpen) return true;
    SCARDCONTEXT context = 0;
    // Preset to a failure, so that an exception from the call ends in the same False as an error
    // code.
    uint32_t status = kSCardNoService;
    try {
        status = FPcsc.SCardEstablishContext(kSCardScopeUser, &context);
    } catch (...) {
        // As the card layer takes it: the service is not there.
    }
    if (status != kSCardSuccess) return false;
    FContext = context;
    FOpen = true;
    return true;
}

void TReaderWatch::Close() {
    if (FOpen) FPcsc.SCardReleaseContext(FContext);
    FOpen = false;
    FContext = 0;
    // States belong to the context they were read with. Starting again from unaware makes the
    // first wait on a new context return the present state at once.
    FReaderState = kSCardStateUnaware;
    FPnPState = kSCardStateUnaware;
    FReaderAttached = true;
}

TReaderWatch::TOutcome TReaderWatch::Wait(const std::u16string& AReader) {
    if (!FOpen) return TOutcome::Failed;
    if (AReader != FReader) {
        FReader = AReader;
        // What was known about the previous reader says nothing about this one. FPnPState is kept,
        // as it does not depend on the chosen reader.
        FReaderState = kSCardStateUnaware;
        FReaderAttached = true;
    }
    std::vector<TReaderState> states(1);
    states[0].szReader = kSCardPnPNotification;
    // The wait ends when the real state differs from the one passed in here, so the saved state
    // must go back in or the same change would be reported again.
    states[0].dwCurrentState = FPnPState;
    const bool withReader = !FReader.empty() && FReaderAttached;
    if (withReader) {
        states.emplace_back();
        states[1].szReader = FReader.c_str();
        states[1].dwCurrentState = FReaderState;
    }
    const uint32_t status = FPcsc.SCardGetStatusChangeW(FContext, kSCardInfinite, states.data(),
                                                        static_cast<uint32_t>(states.size()));
    switch (status) {
        case kSCardSuccess:
            return Evaluate(withReader ? &states[1] : nullptr, states[0]);
        case kSCardCancelled:
            return TOutcome::Cancelled;
        case kSCardTimeout:
            return TOutcome::Unchanged;
        case kSCardUnknownReader: {
            // pcsc-lite's answer for a reader that is not attached (Windows sets the unknown
            // state instead): wait for readers coming until one does.
            FReaderAttached = false;
            // The first time a reader proves unknown is news. If another reader arrives later, the
            // chosen one is tried again, and a second unknown answer counts as Unchanged.
            const bool news = FReaderState != kSCardStateUnknown;
            FReaderState = kSCardStateUnknown;
            return news ? TOutcome::Changed : TOutcome::Unchanged;
        }
        default:
            return TOutcome::Failed;
    }
}

TReaderWatch::TOutcome TReaderWatch::Evaluate(const TReaderState* AReader,
                                              const TReaderState& APnP) {
    bool news = false;
    // Handled before the reader's own entry, which has the last word: if the reader is still
    // unknown, FReaderAttached goes back to false below.
    if (APnP.dwEventState & kSCardStateChanged) {
        news = true;
        FReaderAttached = true;  // it may be the one: try it again
    }
    FPnPState = APnP.dwEventState & ~kSCardStateChanged;
    if (AReader) {
        const uint32_t state = AReader->dwEventState & ~kSCardStateChanged;
        // The first answer after unaware is news in itself, so a card already lying there is
        // noticed. After that the differing bits count: empty to present changes two relevant
        // bits, while present to present and in use changes a bit outside the mask.
        if (FReaderState == kSCardStateUnaware || ((state ^ FReaderState) & kRelevantStates) != 0)
            news = true;
        // Not attached: left out of the next waits, which would otherwise end at once.
        if (state & kSCardStateUnknown) FReaderAttached = false;
        FReaderState = state;
    }
    return news ? TOutcome::Changed : TOutcome::Unchanged;
}

TCardReaderWatcher::TCardReaderWatcher(TPcscBinding ABinding, std::u16string ACardReader,
                                       TNotify ANotify)
    : FPcsc(std::move(ABinding)), FNotify(std::move(ANotify)), FCardReader(std::move(ACardReader)) {
    // Started in the body, once the members that Run uses are initialised.
    FThread = std::thread([this] { Run(); });
}

TCardReaderWatcher::~TCardReaderWatcher() {
    Stop();
}

void TCardReaderWatcher::SetCardReader(const std::u16string& ACardReader) {
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(FLock);
        if (ACardReader == FCardReader) return;
        FCardReader = ACardReader;
        generation = ++FGeneration;
    }
    // Done when no wait is under way, since the next round reads the new name anyway, or when the
    // wait is already for it. After a change from generation 4 to 5, a wait marked 4 is cancelled
    // until it ends.
    CancelUntil([&] { return !FWaiting || FWaitingFor == generation; });
}

std::u16string TCardReaderWatcher::CardReader() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FCardReader;
}

void TCardReaderWatcher::Stop() {
    {
        std::lock_guard<std::mutex> lock(FLock);
        if (!FThread.joinable()) return;
        FStopping = true;
    }
    // Must not be reached from the notify function: the watcher's thread would wait here for its
    // own end.
    CancelUntil([&] { return FFinished; });
    FThread.join();
}

bool TCardReaderWatcher::Running() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FThread.joinable() && !FFinished;
}

void TCardReaderWatcher::CancelUntil(const std::function<bool()>& ADone) {
    std::unique_lock<std::mutex> lock(FLock);
    FChanged.notify_all();
    while (!ADone()) {
        // Called with the lock held and a context set, so the thread cannot release that context
        // meanwhile. The short wait below gives up the lock, which the thread needs to report that
        // its wait has ended.
        if (FWaiting && FContext != 0) FPcsc.SCardCancel(FContext);
        FNoticed.wait_for(lock, std::chrono::milliseconds(2));
    }
}

void TCardReaderWatcher::Pause(std::unique_lock<std::mutex>& ALock) {
    FChanged.wait_for(ALock, RetryPause, [this] { return FStopping; });
}

void TCardReaderWatcher::Run() {
    TReaderWatch watch(FPcsc);
    auto windowStart = std::chrono::steady_clock::now();
    int rounds = 0;
    std::unique_lock<std::mutex> lock(FLock);
    while (!FStopping) {
        lock.unlock();
        const bool open = watch.Open();
        lock.lock();
        // Stop may have been called while the lock was released for Open.
        if (FStopping) break;
        // A failed attempt is not announced: the owner heard of the loss when the wait failed, and
        // retries stay silent.
        if (!open) {
            Pause(lock);
            continue;
        }
        FContext = watch.Context();
        // Reader, generation and FWaiting are set under one hold of the lock, so SetCardReader
        // cannot see a generation that does not match the reader being waited for.
        const std::u16string reader = FCardReader;
        FWaitingFor = FGeneration;
        FWaiting = true;
        lock.unlock();

        const TReaderWatch::TOutcome outcome = watch.Wait(reader);

        lock.lock();
        FWaiting = false;
        FNoticed.notify_all();
        if (outcome == TReaderWatch::TOutcome::Failed) {
            // Released under the lock: a cancel never meets a context that is gone.
            watch.Close();
            FContext = 0;
        }
        lock.unlock();
        // A lost context is news too: the service or the reader went away.
        const bool news =
            outcome == TReaderWatch::TOutcome::Changed || outcome == TReaderWatch::TOutcome::Failed;
        // Called without the lock, so the function may use CardReader or SetCardReader without
        // blocking on it.
        if (news && FNotify) FNotify();

        const auto now = std::chrono::steady_clock::now();
        if (now - windowStart >= std::chrono::seconds(1)) {
            windowStart = now;
            rounds = 0;
        }
        // Rounds 1 to 20 within a second pass; the 21st makes the thread pause, after which
        // counting starts afresh.
        const bool spinning = ++rounds > MaxRoundsPerSecond;
        lock.lock();
        if (outcome == TReaderWatch::TOutcome::Failed || spinning) {
            Pause(lock);
            rounds = 0;
            windowStart = std::chrono::steady_clock::now();
        }
    }
    // The lock is held here, and the context is cleared before FFinished is announced, so a cancel
    // from Stop cannot hit a released context.
    watch.Close();
    FContext = 0;
    FFinished = true;
    FNoticed.notify_all();
}

}  // namespace card
