#include "platform/Http.h"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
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

// What the asking thread and the exchange's thread share of one exchange. The handles are the
// exchange's own, never shared: closing a handle that another thread is about to use would hand
// that call a dead (or, reused, a foreign) handle. A cancel only tells the exchange to stop at
// its next step and to announce nothing.
struct HttpGetInBackground::State {
    std::mutex lock;
    bool cancelled = false;
    bool finished = false;
    HWND window = nullptr;  // where the result is announced (nullptr: nobody waits any more)
    HttpResponse response;

    bool Alive() {
        const std::lock_guard<std::mutex> guard(lock);
        return !cancelled;
    }
};

namespace {

struct ExchangeHandles {
    ScopedInternet session, connection, request;
};

bool Open(ExchangeHandles& h, const HttpRequest& r) {
    h.session.Reset(WinHttpOpen(L"Dedovo zadav", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!h.session) return false;
    WinHttpSetTimeouts(h.session.Get(), r.TimeoutMs, r.TimeoutMs, r.TimeoutMs, r.TimeoutMs);
    // The wait for the answer's head has a time-out of its own.
    DWORD responseTimeout = static_cast<DWORD>(r.TimeoutMs);
    WinHttpSetOption(h.session.Get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                     sizeof responseTimeout);
    h.connection.Reset(
        WinHttpConnect(h.session.Get(), W(r.Host), static_cast<INTERNET_PORT>(r.Port), 0));
    if (!h.connection) return false;
    h.request.Reset(WinHttpOpenRequest(h.connection.Get(), L"GET", W(r.Path), L"HTTP/1.0",
                                       WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    if (!h.request) return false;
    // The answer of the asked host itself: no redirect to anywhere else, no cookies.
    DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
    WinHttpSetOption(h.request.Get(), WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);
    WinHttpAddRequestHeaders(h.request.Get(), L"Connection: keep-alive", static_cast<DWORD>(-1),
                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    return true;
}

// `alive` is asked between the steps; the handles close when the exchange ends (the rest of a
// long body is never fetched).
template <class Alive>
bool Exchange(const HttpRequest& r, HttpResponse& out, Alive&& alive) {
    ExchangeHandles h;
    if (!alive() || !Open(h, r)) return false;
    const HINTERNET request = h.request.Get();
    if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                            0, 0) ||
        !alive() || !WinHttpReceiveResponse(request, nullptr) || !alive())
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
        if (!WinHttpReadData(request, buffer, want, &got) || !alive()) return false;
        if (got == 0) break;
        out.Body.append(buffer, got);
    }
    return true;
}

void Run(const std::shared_ptr<HttpGetInBackground::State>& s, const HttpRequest& r) {
    HttpResponse response;
    response.Completed = Exchange(r, response, [&] { return s->Alive(); });
    const std::lock_guard<std::mutex> guard(s->lock);
    s->response = std::move(response);
    s->finished = true;
    if (s->window) PostMessageW(s->window, kHttpDone, 0, 0);
}

}  // namespace

HttpResponse HttpGet(const HttpRequest& request) {
    HttpResponse response;
    response.Completed = Exchange(request, response, [] { return true; });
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
    // Nothing to wait for: the exchange's thread owns what it still uses and stops at its next
    // step (a call that waits on the network ends by its time-out, or with the process).
    const std::lock_guard<std::mutex> guard(state_->lock);
    state_->window = nullptr;
    state_->cancelled = true;
}

bool HttpGetInBackground::Finished() const {
    const std::lock_guard<std::mutex> guard(state_->lock);
    return state_->finished;
}

}  // namespace platform
