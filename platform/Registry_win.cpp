#include <windows.h>

#include <vector>

#include "platform/Exceptions.h"
#include "platform/Registry.h"

namespace platform {

namespace {

const wchar_t* W(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

HKEY RootHandle(RegRoot root) {
    switch (root) {
        case RegRoot::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RegRoot::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RegRoot::Users:
            return HKEY_USERS;
        case RegRoot::CurrentUser:
            break;
    }
    return HKEY_CURRENT_USER;
}

REGSAM ViewFlags(RegView view) {
    switch (view) {
        case RegView::View32:
            return KEY_WOW64_32KEY;
        case RegView::View64:
            return KEY_WOW64_64KEY;
        case RegView::Default:
            break;
    }
    return 0;
}

// Puts the name in place of the first %s. The format must contain one, or replace throws
// std::out_of_range; a %s inside the name itself stays as it is.
[[noreturn]] void Raise(const char16_t* format, const std::u16string& name) {
    std::u16string text(format);
    text.replace(text.find(u"%s"), 2, name);
    throw ERegistryException(text);
}

}  // namespace

bool Registry::Open(const std::u16string& AKey, bool ACanCreate, bool AReadOnly) {
    CloseKey();
    const REGSAM access = (AReadOnly ? KEY_READ : KEY_ALL_ACCESS) | ViewFlags(view_);
    HKEY key = nullptr;
    LONG status;
    if (ACanCreate)
        status = RegCreateKeyExW(RootHandle(root_), W(AKey), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 access, nullptr, &key, nullptr);
    else
        status = RegOpenKeyExW(RootHandle(root_), W(AKey), 0, access, &key);
    if (status != ERROR_SUCCESS) return false;
    currentKey_.Reset(key);
    return true;
}

bool Registry::OpenKey(const std::u16string& AKey, bool ACanCreate) {
    return Open(AKey, ACanCreate, false);
}

bool Registry::OpenKeyReadOnly(const std::u16string& AKey) {
    return Open(AKey, false, true);
}

void Registry::CloseKey() {
    currentKey_.Reset();
}

bool Registry::ValueExists(const std::u16string& AName) const {
    return currentKey_ && RegQueryValueExW(currentKey_.Get(), W(AName), nullptr, nullptr, nullptr,
                                           nullptr) == ERROR_SUCCESS;
}

std::u16string Registry::ReadString(const std::u16string& AName) const {
    DWORD type = 0, size = 0;
    if (!currentKey_ || RegQueryValueExW(currentKey_.Get(), W(AName), nullptr, &type, nullptr,
                                         &size) != ERROR_SUCCESS)
        return {};
    if (type != REG_SZ && type != REG_EXPAND_SZ) Raise(u"Invalid data type for '%s'", AName);
    // The value may change between the two calls; read until the buffer holds it.
    for (;;) {
        std::vector<BYTE> data(size + sizeof(wchar_t));
        DWORD got = size;
        const LONG status =
            RegQueryValueExW(currentKey_.Get(), W(AName), nullptr, &type, data.data(), &got);
        if (status == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (status != ERROR_SUCCESS) Raise(u"Failed to get data for '%s'", AName);
        if (type != REG_SZ && type != REG_EXPAND_SZ) Raise(u"Invalid data type for '%s'", AName);
        std::u16string text(got / sizeof(char16_t), u'\0');
        if (!text.empty()) memcpy(text.data(), data.data(), text.size() * sizeof(char16_t));
        // Stored strings usually carry their terminator; some do not.
        const size_t end = text.find(u'\0');
        if (end != std::u16string::npos) text.resize(end);
        return text;
    }
}

int32_t Registry::ReadInteger(const std::u16string& AName) const {
    DWORD type = 0, value = 0, size = sizeof(value);
    if (!currentKey_) Raise(u"Failed to get data for '%s'", AName);
    const LONG status = RegQueryValueExW(currentKey_.Get(), W(AName), nullptr, &type,
                                         reinterpret_cast<BYTE*>(&value), &size);
    if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && type != REG_DWORD))
        Raise(u"Invalid data type for '%s'", AName);
    if (status != ERROR_SUCCESS) Raise(u"Failed to get data for '%s'", AName);
    return static_cast<int32_t>(value);
}

void Registry::WriteString(const std::u16string& AName, const std::u16string& AValue) {
    const DWORD bytes = static_cast<DWORD>((AValue.size() + 1) * sizeof(char16_t));
    if (!currentKey_ ||
        RegSetValueExW(currentKey_.Get(), W(AName), 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(AValue.c_str()), bytes) != ERROR_SUCCESS)
        Raise(u"Failed to set data for '%s'", AName);
}

void Registry::WriteInteger(const std::u16string& AName, int32_t AValue) {
    const DWORD value = static_cast<DWORD>(AValue);
    if (!currentKey_ ||
        RegSetValueExW(currentKey_.Get(), W(AName), 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&value), sizeof(value)) != ERROR_SUCCESS)
        Raise(u"Failed to set data for '%s'", AName);
}

bool Registry::DeleteValue(const std::u16string& AName) {
    return currentKey_ && RegDeleteValueW(currentKey_.Get(), W(AName)) == ERROR_SUCCESS;
}

}  // namespace platform
