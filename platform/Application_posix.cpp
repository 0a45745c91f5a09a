#include <cstdio>

#include "platform/Application.h"
#include "platform/Text.h"

// Natively there is no window system: the application keeps its settings and reports errors on
// standard error. Only portable code runs here; it never enters a message loop.

namespace platform {

Application::Application() = default;
Application::~Application() {
    DestroyComponents();
}

void Application::SetTitle(std::u16string title) {
    title_ = std::move(title);
}
void Application::Terminate() {
    terminated_ = true;
}

void Application::ShowException(const std::u16string& message) noexcept {
    std::fprintf(stderr, "%s\n", Utf16ToUtf8(message).c_str());
}

void Application::WndProc(Message& message) {
    for (auto hooks = hooks_; auto& [id, hook] : hooks)
        if (hook(message)) return;
}

}  // namespace platform
