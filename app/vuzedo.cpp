// Dedovo zadav: the program's entry. A second start wakes the running instance and ends.

#include <windows.h>

#include <string>

#include "app/uHlavni.h"
#include "app/uProbe.h"
#include "app/uUpdate.h"
#include "app/uUtils.h"
#include "platform/Application.h"
#include "platform/Timer.h"
#include "toolkit/controls/ZuStartup.h"
#include "toolkit/core/ZuTextEnvironment.h"

namespace {

// The running instance's main window: class "TfrmHlavni" and exactly the program title. The
// title is compared here, letter case included, rather than by the system's window search.
HWND FindRunningInstance(const std::u16string& title) {
    const auto* cls = reinterpret_cast<const wchar_t*>(app::MainWindowClassName);
    for (HWND w = FindWindowExW(nullptr, nullptr, cls, nullptr); w;
         w = FindWindowExW(nullptr, w, cls, nullptr)) {
        wchar_t caption[256];
        const int n = GetWindowTextW(w, caption, 256);
        if (n >= 0 && std::u16string(reinterpret_cast<const char16_t*>(caption),
                                     static_cast<size_t>(n)) == title)
            return w;
    }
    return nullptr;
}

#ifdef VUZEDO_TEST_PROBE
// Test build only: "vuzedo_probe.ini" beside the program, section [probe], CardTimer=<ms> gives the
// card cycle's timer another interval, so that a black-box test can tell the reads that the
// reader watcher starts from the timer's.
std::wstring ProbeIniPath() {
    wchar_t path[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    const std::wstring exe(path, n);
    return exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"vuzedo_probe.ini";
}

void ProbeCardTimer(platform::Component* form) {
    const std::wstring ini = ProbeIniPath();
    const UINT interval = GetPrivateProfileIntW(L"probe", L"CardTimer", 0, ini.c_str());
    if (interval == 0) return;
    for (platform::Component* c : form->Components())
        if (c->Name() == u"tmrCardRead") static_cast<platform::Timer*>(c)->SetInterval(interval);
}

// Test build only: [probe] UpdateHost, UpdatePort and UpdateTimeout (ms) of the same file put the
// update check on a local test server.
void ProbeUpdateServer() {
    const std::wstring ini = ProbeIniPath();
    wchar_t host[256];
    GetPrivateProfileStringW(L"probe", L"UpdateHost", L"", host, 256, ini.c_str());
    if (!host[0]) return;
    app::TUpdateServer server = app::UpdateServer();
    server.Host = reinterpret_cast<const char16_t*>(host);
    server.Port = static_cast<int>(GetPrivateProfileIntW(L"probe", L"UpdatePort", 80, ini.c_str()));
    server.TimeoutMs = static_cast<int>(
        GetPrivateProfileIntW(L"probe", L"UpdateTimeout", server.TimeoutMs, ini.c_str()));
    app::SetUpdateServer(server);
}
#else
void ProbeCardTimer(platform::Component*) {}
void ProbeUpdateServer() {}
#endif

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // Unit start-up comes first, even for a start that only wakes the running instance.
    app::ApplyFixedFormatSettings();
    zu::InstallTextEnvironment();
    // The toolkit's core and shared image lists, freed again after the main window.
    const zu::TZuToolkitUnit toolkit;

    const std::u16string title = app::ProgramTitle();
    if (HWND running = FindRunningInstance(title)) {
        PostMessageW(running, app::WM_SHOWMAINWINDOW, 0, 0);
        return 0;
    }

    platform::Application& application = platform::App();
    application.Initialize();
    application.SetMainFormOnTaskBar(true);
    application.SetTitle(title);
    ProbeUpdateServer();
    auto* form = new app::TfrmHlavni(&application);
    ProbeCardTimer(form);
    // A failure inside FormCreate (say, a settings file that cannot be read) is shown like any
    // other; the window still comes up with what was set until then.
    platform::Guarded([&] { application.CreateForm(form); });
    form->SetCaption(title);
    app::ProbeDpi(form->Handle());
    application.Run();
    platform::Component::Free(form);
    return 0;
}
