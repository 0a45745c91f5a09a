/*
 * Asks the Windows service control manager for a service's state, and starts a service and waits
 * for it to run. Both methods open the manager first and the service through it, with just the
 * rights they need. System failures come back as 0 or False, not as exceptions.
 */
#include <windows.h>

#include <chrono>

#include "card/uCardReader.h"

namespace card {

namespace {

// Closes a service control manager or service handle.
struct ServiceHandle {
    SC_HANDLE h = nullptr;
    explicit ServiceHandle(SC_HANDLE handle) : h(handle) {}
    ~ServiceHandle() {
        if (h) CloseServiceHandle(h);
    }
    // A copy would close the same handle a second time.
    ServiceHandle(const ServiceHandle&) = delete;
    ServiceHandle& operator=(const ServiceHandle&) = delete;
    explicit operator bool() const { return h != nullptr; }
};

const wchar_t* MachineName(const std::u16string& machine) {
    // Null stands for the local machine. Otherwise the pointer borrows the string's buffer and is
    // valid as long as the string is unchanged.
    return machine.empty() ? nullptr : reinterpret_cast<const wchar_t*>(machine.c_str());
}

// A service that never reaches the running state and never lowers its checkpoint cannot keep
// construction waiting forever; a zero wait hint does not make the loop spin.
constexpr auto kStartBound = std::chrono::seconds(30);
constexpr DWORD kMinimumPauseMs = 50;

}  // namespace

uint32_t TCardReader::GetServiceState(const std::u16string& AMachine,
                                      const std::u16string& AService) {
    ServiceHandle manager(OpenSCManagerW(MachineName(AMachine), nullptr, SC_MANAGER_CONNECT));
    // 0 is free to mean "could not be asked", because the real service states start at 1
    // (SERVICE_STOPPED).
    if (!manager) return 0;
    ServiceHandle service(OpenServiceW(
        manager.h, reinterpret_cast<const wchar_t*>(AService.c_str()), SERVICE_QUERY_STATUS));
    if (!service) return 0;
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service.h, &status)) return 0;
    return status.dwCurrentState;
}

bool TCardReader::StartServiceAndWait(const std::u16string& AMachine,
                                      const std::u16string& AService) {
    SERVICE_STATUS status{};
    // Stays in place when the start is refused, so the final comparison then gives False.
    status.dwCurrentState = SERVICE_STOPPED;
    {
        ServiceHandle manager(OpenSCManagerW(MachineName(AMachine), nullptr, SC_MANAGER_CONNECT));
        if (!manager) return false;
        ServiceHandle service(OpenServiceW(manager.h,
                                           reinterpret_cast<const wchar_t*>(AService.c_str()),
                                           SERVICE_START | SERVICE_QUERY_STATUS));
        if (!service) return false;
        if (StartServiceW(service.h, 0, nullptr) && QueryServiceStatus(service.h, &status)) {
            const auto deadline = std::chrono::steady_clock::now() + kStartBound;
            while (status.dwCurrentState != SERVICE_RUNNING) {
                const DWORD checkpoint = status.dwCheckPoint;
                const auto now = std::chrono::steady_clock::now();
                if (now >= deadline) break;
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
                // The service's own hint sets the pause, within limits: a hint of 0 becomes 50 ms,
                // and a hint of 60000 with 30000 ms left becomes 30000.
                DWORD pause =
                    status.dwWaitHint < kMinimumPauseMs ? kMinimumPauseMs : status.dwWaitHint;
                if (pause > static_cast<DWORD>(left)) pause = static_cast<DWORD>(left);
                Sleep(pause);
                if (!QueryServiceStatus(service.h, &status)) break;
                // A running service usually resets its checkpoint to 0, so a drop from 3 to 0 can
                // also mean success. The state compared after the loop decides, not the way the
                // loop ended.
                if (status.dwCheckPoint < checkpoint) break;
            }
        }
    }
    return status.dwCurrentState == SERVICE_RUNNING;
}

}  // namespace card
