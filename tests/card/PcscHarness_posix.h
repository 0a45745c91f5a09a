#pragma once
// A real PC/SC stack for tests and benchmarks: a private pcscd (tools/pcsc/pcscd-private) with
// vsmartcard's vpcd reader on ports of its own, and a virtual contactless card that is laid on the
// reader by connecting to its port and lifted by disconnecting.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pcsctest {

class PrivateDaemon {
public:
    // Picks a folder and two free ports, and points this process's PC/SC client library at the
    // daemon's socket (before any PC/SC call: the library reads it once).
    PrivateDaemon();
    ~PrivateDaemon();
    PrivateDaemon(const PrivateDaemon&) = delete;
    PrivateDaemon& operator=(const PrivateDaemon&) = delete;

    // Starts the daemon and waits until it accepts clients; false when it does not come up.
    bool Start();
    void Stop();
    bool Running() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // The vpcd readers' name at the next Start: another name than ReaderName's makes those
    // readers absent (pcscd cannot unplug a configured reader while it runs).
    void SetReaderFamily(std::string name) { family_ = std::move(name); }

    uint16_t Port(int slot) const { return static_cast<uint16_t>(port_ + slot); }
    static std::u16string ReaderName(int slot);
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::string family_ = "Virtual PCD";
    uint16_t port_ = 0;
    pid_t pid_ = -1;
};

class VirtualCard {
public:
    VirtualCard(uint16_t port, std::vector<uint8_t> uid,
                std::vector<uint8_t> statusWord = {0x90, 0x00});
    ~VirtualCard();
    VirtualCard(const VirtualCard&) = delete;
    VirtualCard& operator=(const VirtualCard&) = delete;

    // Connects to the reader; false when vpcd does not accept the card.
    bool Lay();
    void Lift();

private:
    void Serve();
    uint16_t port_;
    std::vector<uint8_t> uid_, statusWord_;
    int socket_ = -1;
    std::thread thread_;
};

// The program's card cycle in a thread of its own: a tick every Interval, timed from the end of
// the one before (as the program's timer), and at once on Wake (as the watcher's message); one
// cycle at a time, a Wake during a cycle runs one more after it. A cycle asks whether the reader
// is online and reads the card; a number other than the last one goes to the handler, an empty
// read clears the last one.
class CycleLoop {
public:
    using NewCard = std::function<void(const std::u16string& id)>;
    CycleLoop(std::u16string reader, std::chrono::milliseconds interval, NewCard onNewCard);
    ~CycleLoop();
    CycleLoop(const CycleLoop&) = delete;
    CycleLoop& operator=(const CycleLoop&) = delete;

    void Wake();
    int Cycles() const { return cycles_; }
    // What the last cycle found: -1 offline, 0 no card, 1 a card.
    int LastSeen() const { return lastSeen_; }

private:
    void Run();
    std::u16string reader_;
    std::chrono::milliseconds interval_;
    NewCard onNewCard_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool woken_ = false, stopping_ = false;
    std::atomic<int> cycles_{0}, lastSeen_{-2};
    std::thread thread_;
};

// Polls the condition until it holds or the bound passes (a generous one: the machine is loaded).
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds bound = std::chrono::seconds(30));

}  // namespace pcsctest
