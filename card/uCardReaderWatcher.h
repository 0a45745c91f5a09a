#pragma once
// The card reader watcher: wakes the card cycle the moment PC/SC reports a change on the chosen
// reader (a card laid or lifted, the reader attached or detached) or a reader arriving, instead of
// leaving it to the next tick. It waits in SCardGetStatusChangeW on a thread and a context of its
// own and only tells its owner; it never reads a card, so what is typed is still decided by the
// owner's one cycle. A library without SCardGetStatusChangeW or SCardCancel gets no watcher.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "card/PcscBinding.h"

namespace card {

// One wait round after another, without a thread of its own: its own context (established when
// needed, kept between rounds), the chosen reader's last known state and the readers-changed
// notification's. Used by TCardReaderWatcher's thread; tests drive it round by round.
class TReaderWatch {
public:
    enum class TOutcome {
        Changed,    // the reader's presence or card changed, or a reader came or went
        Unchanged,  // woken for something the cycle does not care about (a connection of ours)
        Cancelled,  // SCardCancel from another thread
        Failed,     // no context, or the wait failed: the context is to be given up
    };

    explicit TReaderWatch(TPcscBinding ABinding);
    ~TReaderWatch();
    TReaderWatch(const TReaderWatch&) = delete;
    TReaderWatch& operator=(const TReaderWatch&) = delete;

    // Both optional entry points and the context pair are bound.
    static bool Supported(const TPcscBinding& ABinding);

    // Establishes the context unless there is one; false when that fails.
    bool Open();
    // Releases the context (the next Open establishes a new one); its state is forgotten.
    void Close();
    SCARDCONTEXT Context() const { return FContext; }

    // Waits without a time-out for a change of AReader (empty: only for readers coming and going).
    // A reader that is not attached is left out of the wait until a reader comes.
    TOutcome Wait(const std::u16string& AReader);

private:
    TOutcome Evaluate(const TReaderState* AReader, const TReaderState& APnP);

    TPcscBinding FPcsc;
    SCARDCONTEXT FContext = 0;
    bool FOpen = false;
    std::u16string FReader;
    uint32_t FReaderState = kSCardStateUnaware;
    uint32_t FPnPState = kSCardStateUnaware;
    bool FReaderAttached = true;  // as far as known: tried until it proves unknown
};

class TCardReaderWatcher {
public:
    using TNotify = std::function<void()>;

    // Pause after a failed attempt (no service, a failed wait), before the next one.
    static constexpr std::chrono::milliseconds RetryPause{1000};
    // More rounds than this within one second means the library does not wait: pause as well.
    static constexpr int MaxRoundsPerSecond = 20;

    // Starts watching ACardReader at once. ANotify is called on the watcher's thread after every
    // change, and when a wait fails (the service gone); it must only hand the news over (post a
    // message), never block.
    TCardReaderWatcher(TPcscBinding ABinding, std::u16string ACardReader, TNotify ANotify);
    // Stops.
    ~TCardReaderWatcher();
    TCardReaderWatcher(const TCardReaderWatcher&) = delete;
    TCardReaderWatcher& operator=(const TCardReaderWatcher&) = delete;

    // Follows another reader: the wait under way is cancelled and begun again for it. Returns
    // once the thread has taken it (at once while it pauses: the next round takes it).
    void SetCardReader(const std::u16string& ACardReader);
    std::u16string CardReader() const;
    // Cancels the wait and ends the thread, which releases its context; then returns. A pause ends
    // at once too; only a context being established (a service that hangs) is waited for.
    // Idempotent.
    void Stop();
    bool Running() const;

private:
    void Run();
    // Cancels the wait under way until ADone holds. A cancel that comes just before the thread's
    // wait has begun is lost, so it is repeated until the thread shows it has noticed; it never
    // takes long, because the thread calls nothing but the wait in between.
    void CancelUntil(const std::function<bool()>& ADone);
    // Waits RetryPause, ended early only by Stop.
    void Pause(std::unique_lock<std::mutex>& ALock);

    TPcscBinding FPcsc;
    TNotify FNotify;
    mutable std::mutex FLock;
    std::condition_variable FChanged;  // to the thread: stop, another reader
    std::condition_variable FNoticed;  // from the thread: a wait ended, the thread finished
    std::u16string FCardReader;
    uint64_t FGeneration = 0;   // counts reader changes
    uint64_t FWaitingFor = 0;   // the generation of the round under way
    SCARDCONTEXT FContext = 0;  // the thread's context while it has one (for SCardCancel)
    bool FStopping = false;
    bool FWaiting = false;  // between taking the reader and the end of the wait
    bool FFinished = false;
    std::thread FThread;
};

}  // namespace card
