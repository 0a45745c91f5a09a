#pragma once
// A real PC/SC stack for tests and benchmarks: a private pcscd (tools/pcsc/pcscd-private) with
// vsmartcard's vpcd reader on ports of its own, and a virtual contactless card that is laid on the
// reader by connecting to its port and lifted by disconnecting.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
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

    uint16_t Port(int slot) const { return static_cast<uint16_t>(port_ + slot); }
    static std::u16string ReaderName(int slot);
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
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

// Polls the condition until it holds or the bound passes (a generous one: the machine is loaded).
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds bound = std::chrono::seconds(30));

}  // namespace pcsctest
