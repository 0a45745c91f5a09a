// Start-up with the toolkit's resource folder as released, without it, and with odd sprite sheet
// files in it: the window comes up and a card is typed every time. At 240 DPI the shared lists are
// 40, 60 and 160 pixels: the program scales the 48- and 64-pixel sheets and writes the results
// back, so the folder shows what it read.

#include <set>

#include "ProgramHarness.h"

using namespace harness;

namespace {

const std::string kReaderLine = "reader=Sim Reader 0";
const std::string kCard = "card=Sim Reader 0|04A21B3C";

const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// The screen DPI of programs started while it lives (Wine reads it at each process start).
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi) {
        DWORD size = sizeof old_;
        had_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr,
                            &old_, &size) == ERROR_SUCCESS;
        RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
    }
    ~ScreenDpi() {
        if (had_)
            RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels", REG_DWORD, &old_,
                            sizeof old_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, L"LogPixels");
    }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

private:
    DWORD old_ = 96;
    bool had_ = false;
};

std::set<std::wstring> FilesIn(const std::wstring& dir) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(fd.cFileName);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return names;
}

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& png) {
    if (png.size() < 24) return {0, 0};
    auto u32 = [&](size_t at) {
        return (uint32_t{static_cast<uint8_t>(png[at])} << 24) |
               (uint32_t{static_cast<uint8_t>(png[at + 1])} << 16) |
               (uint32_t{static_cast<uint8_t>(png[at + 2])} << 8) |
               uint32_t{static_cast<uint8_t>(png[at + 3])};
    };
    return {u32(16), u32(20)};
}

// A valid PNG image of 1 x 1 pixel.
std::string OnePixelPng() {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
        0xDA, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x56, 0xC7,
        0x2F, 0x0D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

enum class Resources { Released, Missing, Odd };

}  // namespace

TEST(MainStartup, ResourceFolderReleasedMissingOrOdd) {
    if (!ProgramFolder::HasResourceFolder()) GTEST_SKIP() << "the resource folder is absolute";
    const struct {
        const char* what;
        Resources resources;
        DWORD dpi;
        std::set<std::wstring> written;  // files the start adds to the resource folder
    } cases[] = {
        {"released", Resources::Released, 96, {}},
        // 40 from i48, 60 from i64, 160 from i128: between or above the standard sizes
        {"released, scaled", Resources::Released, 240, {L"i40", L"i60", L"i160"}},
        {"missing", Resources::Missing, 96, {}},
        {"missing, scaled", Resources::Missing, 240, {}},
        {"odd files", Resources::Odd, 96, {}},
        // i48 and i64 are odd, so no 40 or 60; the 160 comes from the intact i128
        {"odd files, scaled", Resources::Odd, 240, {L"i160"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.dpi) + " DPI");
        ProgramFolder folder;
        if (c.resources == Resources::Missing) folder.RemoveResources();
        if (c.resources == Resources::Odd) {
            WriteFileBytes(folder.ResourcePath(L"i16"), "no sprite sheet");
            WriteFileBytes(folder.ResourcePath(L"i48"), OnePixelPng());
            const std::string i64 = ReadFileBytes(folder.ResourcePath(L"i64"));
            WriteFileBytes(folder.ResourcePath(L"i64"), i64.substr(0, i64.size() / 2));
        }
        const std::set<std::wstring> before = FilesIn(folder.ResourcePath());
        folder.Script({kReaderLine});
        folder.Settings(SettingsIni("Sim Reader 0", 2, true));

        const ScreenDpi dpi(c.dpi);
        folder.Launch();
        ASSERT_TRUE(folder.MainWindow()) << "the program did not start";
        ASSERT_TRUE(folder.WaitStatus(L"přiložte kartu ..."));
        HWND target = folder.OpenTarget();
        ASSERT_TRUE(target);
        folder.Script({kReaderLine, kCard});
        EXPECT_TRUE(WaitFor([&] { return folder.Typed(target) == L"04A21B3C\r\n"; }))
            << WideToUtf8(folder.Typed(target));
        EXPECT_TRUE(folder.Exit());

        std::set<std::wstring> written;
        for (const auto& name : FilesIn(folder.ResourcePath()))
            if (!before.count(name)) written.insert(name);
        EXPECT_EQ(written, c.written);
        // Each copy is its standard sheet cell for cell, at the copy's cell size.
        const struct {
            const wchar_t* copy;
            int size;
            const wchar_t* from;
            int fromSize;
        } copies[] = {
            {L"i40", 40, L"i48", 48}, {L"i60", 60, L"i64", 64}, {L"i160", 160, L"i128", 128}};
        for (const auto& k : copies) {
            if (!c.written.count(k.copy)) continue;
            const auto [w, h] = PngSize(ReadFileBytes(folder.ResourcePath(k.from)));
            EXPECT_EQ(PngSize(ReadFileBytes(folder.ResourcePath(k.copy))),
                      std::make_pair(w / k.fromSize * k.size, h / k.fromSize * k.size));
        }
        if (c.resources == Resources::Missing) {
            EXPECT_FALSE(FileThere(folder.ResourcePath()));
        }
    }
}
