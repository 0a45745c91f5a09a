#include "app/uHlavni.h"

#include "platform/ScopeExit.h"
#include "platform/Text.h"

#ifndef VUZEDO_HELP_HOST
#define VUZEDO_HELP_HOST "www.hkz.cz"
#endif
#ifndef VUZEDO_HOME_URL
#define VUZEDO_HOME_URL "https://www.hkz.cz"
#endif

namespace app {

std::u16string FormatText(const std::u16string& pattern, const std::u16string& value) {
    std::u16string result = pattern;
    // Only the first "%s" is replaced; a pattern without one comes back unchanged.
    const size_t at = result.find(u"%s");
    if (at != std::u16string::npos) result.replace(at, 2, value);
    return result;
}

platform::Bitmap32 TrayPicture(int AIndex) {
    using platform::MakeColor32;
    platform::Bitmap32 picture(16, 16);
    auto fill = [&](int x0, int y0, int x1, int y1, platform::Color32 color) {
        // Both corners are included: 11 to 12 is two pixels.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) picture.SetPixel(x, y, color);
    };
    const bool grey = AIndex == 0;
    fill(4, 1, 11, 8, grey ? MakeColor32(176, 176, 176) : MakeColor32(240, 192, 32));  // card
    fill(5, 3, 7, 5, grey ? MakeColor32(144, 144, 144) : MakeColor32(192, 128, 16));   // chip
    fill(1, 9, 14, 14, grey ? MakeColor32(112, 112, 112) : MakeColor32(32, 80, 160));  // reader
    fill(11, 11, 12, 12,
         AIndex == 2 ? MakeColor32(32, 224, 32)
                     : (grey ? MakeColor32(80, 80, 80) : MakeColor32(16, 32, 64)));  // light
    return picture;
}

platform::Bitmap32 TrayPictures() {
    platform::Bitmap32 sheet(3 * 16, 16);
    for (int i = 0; i < 3; ++i) sheet.Draw(i * 16, 0, TrayPicture(i), platform::DrawMode::Opaque);
    return sheet;
}

void TCardCycleGate::Run(const std::function<void()>& ACycle) {
    if (FRunning) {
        FPending = true;
        return;
    }
    const platform::ScopeExit done([this] { FRunning = FPending = false; });
    FRunning = true;
    do {
        FPending = false;
        ACycle();
    } while (FPending);
}

std::u16string ProgramTitle() {
    return FormatText(u"Dedovo zadav ver.: %s", ProgramVersion);
}

std::u16string HelpPageAddress() {
    return u"https://" + platform::Utf8ToUtf16(VUZEDO_HELP_HOST) + u"/wiki/Zuvero/ČtečkaKaret";
}

std::u16string HomePageAddress() {
    return platform::Utf8ToUtf16(VUZEDO_HOME_URL);
}

std::u16string LogoHint() {
    return u"Oddělení vývoje software\r\nHKZ\r\n" + HomePageAddress();
}

}  // namespace app
