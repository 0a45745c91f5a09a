#include "platform/Application.h"

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "platform/Text.h"

namespace platform {

Application& App() {
    // Built on the first call, so code that runs before main may use it too.
    static Application application;
    return application;
}

std::u16string ExceptionMessage(std::exception_ptr error) {
    try {
        // Rethrowing is the way to learn the type behind the pointer. A null pointer skips it and
        // gets the fixed text.
        if (error) std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return Utf8ToUtf16(e.what());
    } catch (...) {
    }
    return u"Neznámá chyba";
}

void Application::HandleException(std::exception_ptr error) noexcept {
    const std::u16string message = ExceptionMessage(error);
    try {
        if (OnException) {
            OnException(message);
            return;
        }
    } catch (...) {
        // A failing handler falls back to the plain message box below.
    }
    ShowException(message);
}

void Application::Notification(Component* component, Operation operation) {
    Component::Notification(component, operation);
    // Keeps MainForm from returning a destroyed form.
    if (operation == Operation::Remove && mainForm_ && component == mainForm_) mainForm_ = nullptr;
}

void Application::RunFromMainLoop(std::function<void()> action) {
    mainLoopActions_.push_back(std::move(action));
}

void Application::RunMainLoopActions() {
    // An action may queue another one: that one waits for the next turn of the loop.
    std::vector<std::function<void()>> actions = std::move(mainLoopActions_);
    mainLoopActions_.clear();
    for (auto& action : actions)
        if (!terminated_) Guarded(action);
}

int Application::HookMainWindow(MessageHook hook) {
    hooks_.emplace_back(nextHookId_, std::move(hook));
    // Ids count up and are not reused, so an old id cannot remove a newer hook.
    return nextHookId_++;
}

void Application::UnhookMainWindow(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(),
                                [id](const auto& entry) { return entry.first == id; }),
                 hooks_.end());
}

}  // namespace platform
