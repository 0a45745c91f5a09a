#include <windows.h>

#include <chrono>

#include "card/uCardReader.h"
#include "platform/ScopedWin.h"

namespace card {

namespace {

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
    platform::ScopedServiceHandle manager(
        OpenSCManagerW(MachineName(AMachine), nullptr, SC_MANAGER_CONNECT));
    if (!manager) return 0;
    platform::ScopedServiceHandle service(OpenServiceW(
        manager.Get(), reinterpret_cast<const wchar_t*>(AService.c_str()), SERVICE_QUERY_STATUS));
    if (!service) return 0;
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service.Get(), &status)) return 0;
    return status.dwCurrentState;
}

bool TCardReader::StartServiceAndWait(const std::u16string& AMachine,
                                      const std::u16string& AService) {
    SERVICE_STATUS status{};
    status.dwCurrentState = SERVICE_STOPPED;
    {
        platform::ScopedServiceHandle manager(
            OpenSCManagerW(MachineName(AMachine), nullptr, SC_MANAGER_CONNECT));
        if (!manager) return false;
        platform::ScopedServiceHandle service(
            OpenServiceW(manager.Get(), reinterpret_cast<const wchar_t*>(AService.c_str()),
                         SERVICE_START | SERVICE_QUERY_STATUS));
        if (!service) return false;
        if (StartServiceW(service.Get(), 0, nullptr) &&
            QueryServiceStatus(service.Get(), &status)) {
            const auto deadline = std::chrono::steady_clock::now() + kStartBound;
            while (status.dwCurrentState != SERVICE_RUNNING) {
                const DWORD checkpoint = status.dwCheckPoint;
                const auto now = std::chrono::steady_clock::now();
                if (now >= deadline) break;
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
                DWORD pause =
                    status.dwWaitHint < kMinimumPauseMs ? kMinimumPauseMs : status.dwWaitHint;
                if (pause > static_cast<DWORD>(left)) pause = static_cast<DWORD>(left);
                Sleep(pause);
                if (!QueryServiceStatus(service.Get(), &status)) break;
                if (status.dwCheckPoint < checkpoint) break;
            }
        }
    }
    return status.dwCurrentState == SERVICE_RUNNING;
}

}  // namespace card
