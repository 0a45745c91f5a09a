#include "platform/Http.h"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "platform/Window.h"

namespace platform {

namespace {

struct InternetTraits {
    static HINTERNET Invalid() { return nullptr; }
    static void Close(HINTERNET h) { WinHttpCloseHandle(h); }
};
using ScopedInternet = ScopedHandle<HINTERNET, InternetTraits>;

// Posted to the asking thread's window when an exchange in the background has ended.
constexpr UINT kHttpDone = WM_APP + 0x3F00;

const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

}  // namespace

// The handles of one exchange. The exchange's own thread uses them; a cancel from the asking
// thread closes them, which makes a waiting call of the library return at once. Whoever comes
// first closes them, under the lock.
struct HttpGetInBackground::State {
    std::mutex lock;
    std::condition_variable ended;
    ScopedInternet session, connection, request;
    bool cancelled = false;
    bool finished = false;
    HWND window = nullptr;  // where the result is announced (nullptr: nobody waits any more)
    HttpResponse response;

    void CloseHandles() {
        request.reset();
        connection.reset();
        session.reset();
    }
    // Runs a step with the handle of the moment; false once cancelled.
    bool Alive() {
        const std::lock_guard<std::mutex> guard(lock);
        return !cancelled;
    }
};

namespace {

bool Exchange(HttpGetInBackground::State& s, const HttpRequest& r, HttpResponse& out) {
    HINTERNET request = nullptr;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        if (s.cancelled) return false;
        s.session.reset(WinHttpOpen(L"Dedovo zadav", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!s.session) return false;
        WinHttpSetTimeouts(s.session.get(), r.TimeoutMs, r.TimeoutMs, r.TimeoutMs, r.TimeoutMs);
        // The wait for the answer's head has a time-out of its own.
        DWORD responseTimeout = static_cast<DWORD>(r.TimeoutMs);
        WinHttpSetOption(s.session.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                         sizeof responseTimeout);
        s.connection.reset(
            WinHttpConnect(s.session.get(), W(r.Host), static_cast<INTERNET_PORT>(r.Port), 0));
        if (!s.connection) return false;
        s.request.reset(WinHttpOpenRequest(s.connection.get(), L"GET", W(r.Path), L"HTTP/1.0",
                                           WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
        if (!s.request) return false;
        request = s.request.get();
        // The answer of the asked host itself: no redirect to anywhere else, no cookies.
        DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
        WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);
        WinHttpAddRequestHeaders(request, L"Connection: keep-alive", static_cast<DWORD>(-1),
                                 WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    }
    if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                            0, 0) ||
        !s.Alive() || !WinHttpReceiveResponse(request, nullptr) || !s.Alive())
        return false;
    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return false;
    out.Status = static_cast<int>(status);
    char buffer[8192];
    while (out.Body.size() < r.MaxBody) {
        const DWORD want = static_cast<DWORD>(std::min(sizeof buffer, r.MaxBody - out.Body.size()));
        DWORD got = 0;
        if (!WinHttpReadData(request, buffer, want, &got) || !s.Alive()) return false;
        if (got == 0) break;
        out.Body.append(buffer, got);
    }
    return true;
}

void Run(const std::shared_ptr<HttpGetInBackground::State>& s, const HttpRequest& r) {
    HttpResponse response;
    response.Completed = Exchange(*s, r, response);
    const std::lock_guard<std::mutex> guard(s->lock);
    s->CloseHandles();  // the rest of a long body is never fetched
    s->response = std::move(response);
    s->finished = true;
    if (s->window) PostMessageW(s->window, kHttpDone, 0, 0);
    s->ended.notify_all();
}

}  // namespace

HttpResponse HttpGet(const HttpRequest& request) {
    HttpGetInBackground::State state;
    HttpResponse response;
    response.Completed = Exchange(state, request, response);
    state.CloseHandles();
    return response;
}

namespace {

// One hidden window per thread that asks; it hands each ended exchange to its handler.
class HttpMailbox {
public:
    static HttpMailbox& ForThisThread() {
        thread_local HttpMailbox mailbox;
        return mailbox;
    }
    HWND Handle() const { return window_.Handle(); }
    void Add(HttpGetInBackground::State* state, std::function<void()> done) {
        waiting_.push_back({state, std::move(done)});
    }
    void Remove(HttpGetInBackground::State* state) {
        std::erase_if(waiting_, [&](const Entry& e) { return e.state == state; });
    }

private:
    struct Entry {
        HttpGetInBackground::State* state;
        std::function<void()> done;
    };
    HttpMailbox()
        : window_([this](Message& m) {
              if (m.Msg != kHttpDone) return false;
              Deliver();
              return true;
          }) {}
    void Deliver() {
        // A handler may start or end exchanges: each finished one is taken out before it runs.
        for (;;) {
            auto it = std::find_if(waiting_.begin(), waiting_.end(), [](const Entry& e) {
                const std::lock_guard<std::mutex> guard(e.state->lock);
                return e.state->finished;
            });
            if (it == waiting_.end()) return;
            std::function<void()> done = std::move(it->done);
            waiting_.erase(it);
            Guarded(done);
        }
    }

    UtilWindow window_;
    std::vector<Entry> waiting_;
};

}  // namespace

HttpGetInBackground::HttpGetInBackground(HttpRequest request,
                                         std::function<void(const HttpResponse&)> done)
    : state_(std::make_shared<State>()) {
    HttpMailbox& mailbox = HttpMailbox::ForThisThread();
    state_->window = mailbox.Handle();
    State* state = state_.get();
    mailbox.Add(state, [state, done = std::move(done)] { done(state->response); });
    std::thread([s = state_, r = std::move(request)] { Run(s, r); }).detach();
}

HttpGetInBackground::~HttpGetInBackground() {
    HttpMailbox::ForThisThread().Remove(state_.get());
    std::unique_lock<std::mutex> guard(state_->lock);
    state_->window = nullptr;
    state_->cancelled = true;
    state_->CloseHandles();
    // A library call that does not give up at once when its handle goes is left behind: the
    // thread owns what it still touches, and it ends with its call or with the process.
    state_->ended.wait_for(guard, std::chrono::seconds(2), [&] { return state_->finished; });
}

bool HttpGetInBackground::Finished() const {
    const std::lock_guard<std::mutex> guard(state_->lock);
    return state_->finished;
}

}  // namespace platform
