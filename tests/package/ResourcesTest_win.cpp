// The program's manifest, version information and icon, read back from the built executables
// through the system's own resource and version functions.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "app/uHlavni.h"
#include "platform/ScopedWin.h"

using namespace harness;

namespace {

// What the resources of one executable say, as text.
struct Resources {
    // Holds the raw bytes of the manifest. It stays empty when the module or the resource could
    // not be loaded, so an empty string here means that there is nothing to check.
    std::string manifest;
    // The whole version block. VerQueryValueW hands back pointers into this buffer, so the readers
    // below copy what they need out of it. It is empty when the executable has no version
    // information or it could not be read.
    std::vector<BYTE> version;
    std::vector<int> iconSizes;

    // For a string value the reported length counts characters including the terminating null, so
    // one is taken off. A length of zero is turned away first, since subtracting from it would
    // wrap around to a huge count. The key in the path is language 0405 with code page 04B0, the
    // pair that Translation reports.
    std::wstring String(const wchar_t* name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040504B0\\") + name;
        if (version.empty() || !VerQueryValueW(version.data(), path.c_str(), &value, &length) ||
            !length)
            return L"(none)";
        return std::wstring(static_cast<const wchar_t*>(value), length - 1);
    }
    std::wstring Fixed(bool product) const {
        void* value = nullptr;
        UINT length = 0;
        if (version.empty() || !VerQueryValueW(version.data(), L"\\", &value, &length))
            return L"(none)";
        const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
        const DWORD ms = product ? info->dwProductVersionMS : info->dwFileVersionMS;
        const DWORD ls = product ? info->dwProductVersionLS : info->dwFileVersionLS;
        return std::to_wstring(HIWORD(ms)) + L"." + std::to_wstring(LOWORD(ms)) + L"." +
               std::to_wstring(HIWORD(ls)) + L"." + std::to_wstring(LOWORD(ls));
    }
    // Here the length is in bytes, so one language and code page pair needs four. Only the first
    // pair is read; the words 0x0405 and 0x04B0 become "040504B0".
    std::wstring Translation() const {
        void* value = nullptr;
        UINT length = 0;
        if (version.empty() ||
            !VerQueryValueW(version.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
            length < 4)
            return L"(none)";
        const auto* pair = static_cast<const WORD*>(value);
        wchar_t text[16];
        swprintf(text, 16, L"%04X%04X", pair[0], pair[1]);
        return text;
    }

    // The value of an attribute of the first element of the name; "(none)" without one.
    std::wstring Attribute(const std::string& element, const std::string& attribute) const {
        // The trailing space ends the element's name, so a longer name with the same beginning
        // does not match.
        const size_t start = manifest.find("<" + element + " ");
        if (start == std::string::npos) return L"(none)";
        const size_t end = manifest.find('>', start);
        const size_t at = manifest.find(" " + attribute + "=\"", start);
        // An attribute found behind the closing bracket belongs to a later element and does not
        // count.
        if (at == std::string::npos || at > end) return L"(none)";
        // The three extra characters are the leading space, the equals sign and the opening quote,
        // so `from` is the first character of the value.
        const size_t from = at + attribute.size() + 3;
        return Utf8ToWide(manifest.substr(from, manifest.find('"', from) - from));
    }
    // The text inside the first element of the name; "(none)" without one.
    std::wstring Text(const std::string& element) const {
        // No delimiter follows the name, so the tag may carry attributes such as a namespace. The
        // name therefore matches as a prefix, and the first match in the manifest is taken.
        const size_t start = manifest.find("<" + element);
        if (start == std::string::npos) return L"(none)";
        const size_t from = manifest.find('>', start) + 1;
        return Utf8ToWide(manifest.substr(from, manifest.find('<', from) - from));
    }
    // Counts opening tags only, because a closing tag starts with "</". The name is matched as a
    // prefix here too.
    int Count(const std::string& element) const {
        int count = 0;
        for (size_t at = manifest.find("<" + element); at != std::string::npos;
             at = manifest.find("<" + element, at + 1))
            ++count;
        return count;
    }
    // The assembly that a dependency names, by its name.
    std::wstring DependencyVersion(const std::string& name) const {
        const size_t at = manifest.find("name=\"" + name + "\"");
        if (at == std::string::npos) return L"(none)";
        // Going back to the bracket that opens the element finds the version whether it is written
        // before or after the name. The 9 used below is the length of `version="`.
        const size_t from = manifest.find("version=\"", manifest.rfind('<', at));
        if (from == std::string::npos) return L"(none)";
        return Utf8ToWide(manifest.substr(from + 9, manifest.find('"', from + 9) - from - 9));
    }
    // Joins the widths in the order of the icon directory with single spaces, so the expected row
    // checks the order as well as the sizes.
    std::wstring Icons() const {
        std::wstring text;
        for (int size : iconSizes) text += (text.empty() ? L"" : L" ") + std::to_wstring(size);
        return text;
    }
};

#pragma pack(push, 2)
// One entry of an icon group as stored in the resource, 14 bytes long. With default alignment the
// DWORD would pad the structure to 16 bytes, and each entry after the first would be read from the
// wrong place.
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// Returns a copy, so the bytes outlive the module they came from. A failure at any step gives an
// empty string.
std::string ResourceBytes(HMODULE module, const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return std::string(static_cast<const char*>(data), SizeofResource(module, found));
}

Resources Read(const std::wstring& exe) {
    Resources r;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    r.version.resize(size);
    if (!size || !GetFileVersionInfoW(exe.c_str(), 0, size, r.version.data())) r.version.clear();
    // As data: the resources of either architecture can be read from here.
    const platform::ScopedLibrary module(LoadLibraryExW(
        exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return r;
    r.manifest = ResourceBytes(module.Get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    const std::string group = ResourceBytes(module.Get(), L"MAINICON", RT_GROUP_ICON);
    if (group.size() >= 6) {
        const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
        for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(IconGroupEntry) <= group.size(); ++i) {
            const auto* e = reinterpret_cast<const IconGroupEntry*>(group.data() + 6 +
                                                                    i * sizeof(IconGroupEntry));
            r.iconSizes.push_back(e->width ? e->width : 256);
        }
    }
    return r;
}

}  // namespace

// Each row pairs a reader with the text it has to return, and both executables go through the same
// rows. Numbers and counts are turned into text too, so one comparison serves them all.
TEST(ProgramResources, ManifestVersionAndIconOfEachExecutable) {
    const std::wstring version = reinterpret_cast<const wchar_t*>(app::ProgramVersion);
    const struct {
        const char* what;
        std::function<std::wstring(const Resources&)> read;
        std::wstring expected;
    } rows[] = {
        // The invoker's rights: no elevation and no redirected writes to the program folder.
        {"execution level", [](auto& r) { return r.Attribute("requestedExecutionLevel", "level"); },
         L"asInvoker"},
        {"UI access", [](auto& r) { return r.Attribute("requestedExecutionLevel", "uiAccess"); },
         L"false"},
        {"common controls",
         [](auto& r) { return r.DependencyVersion("Microsoft.Windows.Common-Controls"); },
         L"6.0.0.0"},
        // Aware of the system DPI, as the toolkit that reads it once at start.
        {"DPI aware", [](auto& r) { return r.Text("dpiAware"); }, L"true"},
        {"DPI awareness", [](auto& r) { return r.Text("dpiAwareness"); }, L"system"},
        // No supported operating systems: the Windows version that the program sees stays as it
        // was.
        {"compatibility sections",
         [](auto& r) { return std::to_wstring(r.Count("compatibility")); }, L"0"},
        {"supported systems", [](auto& r) { return std::to_wstring(r.Count("supportedOS")); },
         L"0"},
        {"assembly version", [](auto& r) { return r.Attribute("assemblyIdentity", "version"); },
         version + L".0"},
        {"file version (numbers)", [](auto& r) { return r.Fixed(false); }, version + L".0"},
        {"product version (numbers)", [](auto& r) { return r.Fixed(true); }, version + L".0"},
        {"file version", [](auto& r) { return r.String(L"FileVersion"); }, version},
        {"product version", [](auto& r) { return r.String(L"ProductVersion"); }, version},
        {"product name", [](auto& r) { return r.String(L"ProductName"); }, L"Dedovo zadav"},
        {"description", [](auto& r) { return r.String(L"FileDescription"); },
         L"Dedovo zadav – čtečka karet jako klávesnice"},
        {"company", [](auto& r) { return r.String(L"CompanyName"); }, L"HKZ"},
        {"original file name", [](auto& r) { return r.String(L"OriginalFilename"); },
         L"vuzedo.exe"},
        {"language and code page", [](auto& r) { return r.Translation(); }, L"040504B0"},
        {"icon sizes", [](auto& r) { return r.Icons(); }, L"16 20 24 32 40 48 64 256"},
    };
    for (const char* exe : {VUZEDO_EXE, VUZEDO_PROBE_EXE}) {
        SCOPED_TRACE(exe);
        const Resources resources = Read(FromBuild(exe));
        // Without this check the rows that expect a count of 0 would pass on an executable that
        // has no manifest at all.
        ASSERT_FALSE(resources.manifest.empty()) << "no manifest";
        for (const auto& row : rows)
            EXPECT_EQ(WideToUtf8(row.read(resources)), WideToUtf8(row.expected)) << row.what;
    }
}
