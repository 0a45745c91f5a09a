/*
 * Gives tests a running smart-card stack and drives card::TCardReader against it. The daemon
 * object starts a script as a child process and treats it as up once its Unix socket accepts a
 * connection; the virtual card then connects over loopback TCP to one of the daemon's ports and
 * answers length-prefixed messages from its own thread. The cycle loop reads through the PC/SC
 * client on another thread and calls its handler there. Both threads are joined before their
 * object goes away, and the waits for outside events share one polling helper, WaitFor.
 */
#include "tests/card/PcscHarness_posix.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "card/uCardReader.h"

extern char** environ;

namespace pcsctest {

namespace {

bool PortFree(uint16_t port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    const bool ok = bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

bool SocketAnswers(const std::string& path) {
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // Copies one byte less than the field holds, so the zero-initialised struct keeps the
    // terminator.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

bool SendAll(int s, const uint8_t* data, size_t n) {
    while (n > 0) {
        const ssize_t sent = send(s, data, n, MSG_NOSIGNAL);
        // Without MSG_NOSIGNAL, a write after the daemon has gone would raise SIGPIPE and end the
        // test process instead of returning an error.
        if (sent <= 0) return false;
        data += sent;
        n -= static_cast<size_t>(sent);
    }
    return true;
}

bool ReceiveAll(int s, uint8_t* data, size_t n) {
    while (n > 0) {
        // vpcd writes length and payload separately: acknowledge at once, every time.
        const int one = 1;
        setsockopt(s, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
        const ssize_t got = recv(s, data, n, 0);
        // Zero means the peer closed the connection; like an error it returns false, which ends
        // Serve.
        if (got <= 0) return false;
        data += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool SendMessage(int s, const std::vector<uint8_t>& payload) {
    // The length goes first, high byte before low: the 20-byte ATR is sent behind 00 14. Two bytes
    // limit a payload to 65535.
    std::vector<uint8_t> m{static_cast<uint8_t>(payload.size() >> 8),
                           static_cast<uint8_t>(payload.size() & 0xFF)};
    m.insert(m.end(), payload.begin(), payload.end());
    return SendAll(s, m.data(), m.size());
}

// The ATR of a contactless storage card as PC/SC part 3 builds it.
const std::vector<uint8_t> kAtr = {0x3B, 0x8F, 0x80, 0x01, 0x80, 0x4F, 0x0C, 0xA0, 0x00, 0x00,
                                   0x03, 0x06, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x6A};

}  // namespace

PrivateDaemon::PrivateDaemon() {
    char pattern[] = "/tmp/vuzedo-pcsc-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    folder_ = mkdtemp(pattern) ? pattern : "/tmp/vuzedo-pcsc";
    std::filesystem::create_directories(folder_ + "/run");
    setenv("PCSCLITE_CSOCK_NAME", (folder_ + "/run/pcscd.comm").c_str(), 1);
    std::mt19937 random(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
    for (int attempt = 0; attempt < 200; ++attempt) {
        // Gives 20000 to 49999, so port + 1 still fits in 16 bits. When no attempt finds a free
        // pair, port_ stays 0 and Start returns false.
        const auto port = static_cast<uint16_t>(20000 + random() % 30000);
        if (PortFree(port) && PortFree(static_cast<uint16_t>(port + 1))) {
            port_ = port;
            break;
        }
    }
}

PrivateDaemon::~PrivateDaemon() {
    // The daemon must have ended before its folder, with its socket and log, is removed.
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::u16string PrivateDaemon::ReaderName(int slot) {
    return slot == 0 ? u"Virtual PCD 00 00" : u"Virtual PCD 00 01";
}

bool PrivateDaemon::Start() {
    if (pid_ > 0) return true;
    if (port_ == 0) return false;
    const std::string script = std::string(VUZEDO_PCSC_TOOLS) + "/pcscd-private";
    const std::string port = std::to_string(port_);
    const std::string log = folder_ + "/pcscd.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const char* debug = std::getenv("VUZEDO_PCSCD_DEBUG") ? "--debug" : "";
    // The script takes its arguments by position: without debugging an empty string still fills
    // the third place, so the reader family stays fourth.
    std::vector<char*> argv{const_cast<char*>(script.c_str()),  const_cast<char*>(folder_.c_str()),
                            const_cast<char*>(port.c_str()),    const_cast<char*>(debug),
                            const_cast<char*>(family_.c_str()), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, script.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    pid_ = pid;
    const std::string socketPath = folder_ + "/run/pcscd.comm";
    // The wait ends early both when the socket answers and when the child has died; pid_ tells the
    // two apart afterwards.
    const bool up = WaitFor([&] {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;  // it ended: it will not come up
            return true;
        }
        return SocketAnswers(socketPath);
    });
    if (!up || pid_ < 0) {
        // After a time-out the child is still running and is ended here; if it already died, pid_
        // is -1 and Stop returns at once.
        Stop();
        return false;
    }
    return true;
}

void PrivateDaemon::Stop() {
    if (pid_ <= 0) return;
    // The script has exec'ed into unshare, sh and pcscd: the same process throughout.
    kill(pid_, SIGTERM);
    int status = 0;
    // Polling with WNOHANG also reaps the child. Only when the default bound passes does SIGKILL
    // follow, and then the wait may block.
    const bool ended = WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

VirtualCard::VirtualCard(uint16_t port, std::vector<uint8_t> uid, std::vector<uint8_t> statusWord)
    : port_(port), uid_(std::move(uid)), statusWord_(std::move(statusWord)) {}

VirtualCard::~VirtualCard() {
    Lift();
}

bool VirtualCard::Lay() {
    if (socket_ >= 0) return true;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port_);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int s = -1;
    // vpcd may still be getting its listening socket ready right after the daemon starts.
    WaitFor([&] {
        // Each attempt takes a new socket, because the state of one whose connect failed is
        // unspecified.
        s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return true;
        if (s >= 0) close(s);
        s = -1;
        return false;
    });
    if (s < 0) return false;
    const int one = 1;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    socket_ = s;
    // socket_ has to be set before the thread starts, since Serve copies it first.
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void VirtualCard::Lift() {
    if (socket_ < 0) return;
    // Shutdown wakes a recv blocked in Serve. The descriptor is closed only after the join, so its
    // number cannot be reused while the thread still works with it.
    shutdown(socket_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(socket_);
    socket_ = -1;
}

void VirtualCard::Serve() {
    const int s = socket_;
    for (;;) {
        uint8_t header[2];
        if (!ReceiveAll(s, header, 2)) return;
        std::vector<uint8_t> message(static_cast<size_t>(header[0] << 8 | header[1]));
        if (!message.empty() && !ReceiveAll(s, message.data(), message.size())) return;
        if (message.size() == 1) {
            // 0 power off, 1 power on, 2 reset: no answer; 4: the ATR.
            if (message[0] == 4 && !SendMessage(s, kAtr)) return;
            continue;
        }
        std::vector<uint8_t> answer;
        static const uint8_t kGetUid[] = {0xFF, 0xCA, 0x00, 0x00, 0x00};
        if (message.size() >= 5 && std::memcmp(message.data(), kGetUid, 5) == 0) {
            // With the default status word, a UID of 04 A1 B2 C3 is answered as 04 A1 B2 C3 90 00.
            answer = uid_;
            answer.insert(answer.end(), statusWord_.begin(), statusWord_.end());
        } else {
            answer = {0x6D, 0x00};  // instruction not supported
        }
        if (!SendMessage(s, answer)) return;
    }
}

CycleLoop::CycleLoop(std::u16string reader, std::chrono::milliseconds interval, NewCard onNewCard)
    : reader_(std::move(reader)), interval_(interval), onNewCard_(std::move(onNewCard)) {
    thread_ = std::thread([this] { Run(); });
}

CycleLoop::~CycleLoop() {
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Set under the lock, so the change cannot fall between Run's check of the condition and
        // its going to sleep. The join then waits for a cycle in progress.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CycleLoop::Wake() {
    {
        std::lock_guard<std::mutex> lock(lock_);
        woken_ = true;
    }
    wake_.notify_all();
}

void CycleLoop::Run() {
    card::TCardReader reader;
    reader.SetCardReader(reader_);
    std::u16string last;
    auto nextTick = std::chrono::steady_clock::now() + interval_;
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        wake_.wait_until(lock, nextTick, [this] { return woken_ || stopping_; });
        if (stopping_) return;
        // The wait ended either by Wake or by reaching nextTick; no woken_ flag means it was the
        // timer. Several Wakes during one cycle set the same flag and so lead to one extra cycle.
        const bool tick = !woken_;
        woken_ = false;
        // The lock is free during the cycle, so Wake does not block on card access and the handler
        // may call it itself.
        lock.unlock();
        // An offline reader leaves last as it is: the same number read after the reader returns is
        // not reported again unless an empty read came between.
        if (!reader.GetCardReaderOnline()) {
            lastSeen_ = -1;
        } else {
            const std::u16string id = reader.ReadChipId();
            if (id.empty()) last.clear();
            // The text asking to hold the card longer is not a number: it is neither reported nor
            // remembered, though LastSeen still becomes 1.
            if (!id.empty() && id != last && id != u"přidržte kartu u čtečky déle") {
                last = id;
                if (onNewCard_) onNewCard_(id);
            }
            lastSeen_ = id.empty() ? 0 : 1;
        }
        // Counted after lastSeen_ is stored, so a test that sees the count rise finds that cycle's
        // result or a later one.
        ++cycles_;
        lock.lock();
        // A woken cycle keeps the timer's schedule: with 500 ms, a Wake at 200 ms leaves the tick
        // at 500 ms. If that cycle runs past the tick, the next wait returns at once.
        if (tick) nextTick = std::chrono::steady_clock::now() + interval_;
    }
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        // Checked before the deadline, so the condition runs at least once even with a zero bound.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace pcsctest
