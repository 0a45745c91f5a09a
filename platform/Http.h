#pragma once
// A plain-HTTP GET through the system's HTTP client library (WinHTTP): HTTP/1.0 with keep-alive,
// no redirects followed, one time-out for resolving, connecting, sending and each read, and the
// body read up to a bound (the rest is never fetched). HttpGetInBackground runs the exchange on a
// thread of its own and hands the result to the thread that asked, through its message loop, so
// that a server that does not answer holds up nothing.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct HttpRequest {
    std::u16string Host;
    int Port = 80;
    std::u16string Path = u"/";
    int TimeoutMs = 90000;
    size_t MaxBody = 64 * 1024;
};

struct HttpResponse {
    bool Completed = false;  // an answer with a status line came back
    int Status = 0;
    std::string Body;  // at most MaxBody bytes
};

// Blocks until the exchange ends or fails.
HttpResponse HttpGet(const HttpRequest& request);

class HttpGetInBackground {
public:
    // `done` runs once, in the thread that made the object, from its message loop. Destroying the
    // object before that cancels the exchange at once: `done` never runs, and the exchange's own
    // thread lets go of the network at its next step.
    HttpGetInBackground(HttpRequest request, std::function<void(const HttpResponse&)> done);
    ~HttpGetInBackground();
    HttpGetInBackground(const HttpGetInBackground&) = delete;
    HttpGetInBackground& operator=(const HttpGetInBackground&) = delete;

    bool Finished() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
