// The main window's update check: the exchange runs in the background, the question and the
// opening of the download address follow in the window's thread when the answer is there.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "app/uHlavni.h"
#include "app/uProbe.h"
#include "app/uUpdate.h"
#include "app/uUtils.h"
#include "platform/Application.h"
#include "platform/Http.h"
#include "platform/Text.h"

namespace app {

void TfrmHlavni::CheckForUpdate() {
    const TUpdateServer& server = UpdateServer();
    platform::HttpRequest request;
    request.Host = server.Host;
    request.Port = server.Port;
    request.Path = UpdatePath;
    request.TimeoutMs = server.TimeoutMs;
    FUpdateCheck = std::make_unique<platform::HttpGetInBackground>(
        request, [this](const platform::HttpResponse& r) { UpdateAnswered(r); });
}

void TfrmHlavni::UpdateAnswered(const platform::HttpResponse& AResponse) {
    auto offer = UpdateOffer(AResponse.Completed, AResponse.Status, AResponse.Body, ProgramVersion);
    if (!offer) {
        Probe(u"update none");
        return;
    }
    // The answer arrives through whatever message loop runs, also an open menu's or a message
    // box's: the question waits for the main loop, where nothing modal is open.
    platform::App().RunFromMainLoop([this, offer = std::move(*offer)] { OfferUpdate(offer); });
}

void TfrmHlavni::OfferUpdate(const TUpdateAnswer& AOffer) {
    const int answer =
        AskQuestion(FormatText(TextNewVersionQuestion, AOffer.Version), TextNewVersionCaption,
                    zu::MsgDlgBit(zu::mbYes) | zu::MsgDlgBit(zu::mbNo), zu::mtConfirmation,
                    zu::mbYes, zu::mbNo);
    Probe(u"update answer " + platform::AsciiToUtf16(std::to_string(answer)));
    if (answer != zu::mrYes) return;
    // Whether the shell opens it or not, the program ends so that the new version can go in.
    ShellExecuteW(static_cast<HWND>(Handle()), L"open",
                  reinterpret_cast<const wchar_t*>(AOffer.Address.c_str()), nullptr, nullptr,
                  SW_SHOWNORMAL);
    platform::App().Terminate();
}

}  // namespace app
