#pragma once
// The Windows registry: one open key at a time under a chosen root and view. Failures raise
// ERegistryException with the texts users of the program know from its other messages.

#include <cstdint>
#include <string>

#include "platform/ScopedWin.h"

namespace platform {

enum class RegRoot : uint8_t { CurrentUser, LocalMachine, ClassesRoot, Users };

// Which registry a 32-bit program sees on 64-bit Windows: its own (Default), or explicitly the
// 32-bit or the 64-bit one.
enum class RegView : uint8_t { Default, View32, View64 };

class Registry {
public:
    explicit Registry(RegRoot ARoot = RegRoot::CurrentUser, RegView AView = RegView::Default)
        : root_(ARoot), view_(AView) {}
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens a key below the root for reading and writing, creating it when asked; False when it
    // cannot be opened (or created). The key open before is closed first.
    bool OpenKey(const std::u16string& AKey, bool ACanCreate);
    bool OpenKeyReadOnly(const std::u16string& AKey);
    void CloseKey();
    bool HasCurrentKey() const { return currentKey_.Valid(); }

    // Values of the current key; an empty name is the key's default value.
    bool ValueExists(const std::u16string& AName) const;
    // A missing value reads as empty; a value that is not a string raises
    // "Invalid data type for '<name>'".
    std::u16string ReadString(const std::u16string& AName) const;
    // A missing value raises "Failed to get data for '<name>'", one of another type
    // "Invalid data type for '<name>'".
    int32_t ReadInteger(const std::u16string& AName) const;
    // Raise "Failed to set data for '<name>'" when the registry refuses.
    void WriteString(const std::u16string& AName, const std::u16string& AValue);
    void WriteInteger(const std::u16string& AName, int32_t AValue);
    // False when there was nothing to delete or the registry refused.
    bool DeleteValue(const std::u16string& AName);

private:
    bool Open(const std::u16string& AKey, bool ACanCreate, bool AReadOnly);

    RegRoot root_;
    RegView view_;
    ScopedRegKey currentKey_;
};

}  // namespace platform
