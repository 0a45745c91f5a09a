#pragma once
// The one set of scoped owners of Win32 handles. Every handle the program acquires is held by one
// of these from the moment it exists, so that a return or an exception in between never leaks it.
// Windows-only: include it from _win units.

#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs

#include <utility>

namespace platform {

// Owns one handle of type H and frees it with Close(handle) when it is not Invalid.
template <class H, class Traits>
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(H handle) : handle_(handle) {}
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() { Reset(); }

    H Get() const { return handle_; }
    bool Valid() const { return handle_ != Traits::Invalid(); }
    explicit operator bool() const { return Valid(); }
    // Gives the handle up without freeing it.
    H Release() { return std::exchange(handle_, Traits::Invalid()); }
    void Reset(H handle = Traits::Invalid()) {
        H old = std::exchange(handle_, handle);
        if (old != Traits::Invalid()) Traits::Close(old);
    }

private:
    H handle_ = Traits::Invalid();
};

namespace scoped_traits {
template <class H>
struct NullInvalid {
    static H Invalid() { return nullptr; }
};
struct File {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
struct Kernel : NullInvalid<HANDLE> {
    static void Close(HANDLE h) { CloseHandle(h); }
};
template <class H>
struct GdiObject : NullInvalid<H> {
    static void Close(H h) { DeleteObject(h); }
};
struct MemoryDC : NullInvalid<HDC> {
    static void Close(HDC h) { DeleteDC(h); }
};
struct Icon : NullInvalid<HICON> {
    static void Close(HICON h) { DestroyIcon(h); }
};
struct Library : NullInvalid<HMODULE> {
    static void Close(HMODULE h) { FreeLibrary(h); }
};
struct RegKey : NullInvalid<HKEY> {
    static void Close(HKEY h) { RegCloseKey(h); }
};
struct Local : NullInvalid<HLOCAL> {
    static void Close(HLOCAL h) { LocalFree(h); }
};
struct ImageList : NullInvalid<HIMAGELIST> {
    static void Close(HIMAGELIST h) { ImageList_Destroy(h); }
};
struct Menu : NullInvalid<HMENU> {
    static void Close(HMENU h) { DestroyMenu(h); }
};
struct Window : NullInvalid<HWND> {
    static void Close(HWND h) { DestroyWindow(h); }
};
struct Service : NullInvalid<SC_HANDLE> {
    static void Close(SC_HANDLE h) { CloseServiceHandle(h); }
};
struct Hook : NullInvalid<HHOOK> {
    static void Close(HHOOK h) { UnhookWindowsHookEx(h); }
};
}  // namespace scoped_traits

// CreateFile and the like: INVALID_HANDLE_VALUE means none.
using ScopedFile = ScopedHandle<HANDLE, scoped_traits::File>;
// Events, threads, processes, mutexes: nullptr means none.
using ScopedKernelHandle = ScopedHandle<HANDLE, scoped_traits::Kernel>;
template <class H>
using ScopedGdiObject = ScopedHandle<H, scoped_traits::GdiObject<H>>;
using ScopedFont = ScopedGdiObject<HFONT>;
using ScopedBitmap = ScopedGdiObject<HBITMAP>;
using ScopedBrush = ScopedGdiObject<HBRUSH>;
using ScopedPen = ScopedGdiObject<HPEN>;
using ScopedRegion = ScopedGdiObject<HRGN>;
// CreateCompatibleDC.
using ScopedMemoryDC = ScopedHandle<HDC, scoped_traits::MemoryDC>;
using ScopedIcon = ScopedHandle<HICON, scoped_traits::Icon>;
using ScopedLibrary = ScopedHandle<HMODULE, scoped_traits::Library>;
using ScopedRegKey = ScopedHandle<HKEY, scoped_traits::RegKey>;
// Memory the system allocated with LocalAlloc (FormatMessage, CommandLineToArgvW).
using ScopedLocal = ScopedHandle<HLOCAL, scoped_traits::Local>;
using ScopedImageList = ScopedHandle<HIMAGELIST, scoped_traits::ImageList>;
using ScopedMenu = ScopedHandle<HMENU, scoped_traits::Menu>;
using ScopedWindow = ScopedHandle<HWND, scoped_traits::Window>;
// The service control manager and its services (OpenSCManager, OpenService).
using ScopedServiceHandle = ScopedHandle<SC_HANDLE, scoped_traits::Service>;
// SetWindowsHookEx.
using ScopedHook = ScopedHandle<HHOOK, scoped_traits::Hook>;

// A device context of a window (GetDC / ReleaseDC); nullptr: the screen.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedGetDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// The device context of a whole window, non-client area included (GetWindowDC / ReleaseDC).
class ScopedGetWindowDC {
public:
    explicit ScopedGetWindowDC(HWND window) : window_(window), dc_(GetWindowDC(window)) {}
    ~ScopedGetWindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedGetWindowDC(const ScopedGetWindowDC&) = delete;
    ScopedGetWindowDC& operator=(const ScopedGetWindowDC&) = delete;
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// The painting of one WM_PAINT: BeginPaint, and EndPaint however the painting ends.
class ScopedPaint {
public:
    explicit ScopedPaint(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~ScopedPaint() {
        if (dc_) EndPaint(window_, &paint_);
    }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context for a scope; the previous one is selected back.
// False when nothing was selected (no object, or the selection failed).
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object)
        : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {
        if (old_ == HGDI_ERROR) old_ = nullptr;
    }
    ~ScopedSelect() {
        if (old_) SelectObject(dc_, old_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    explicit operator bool() const { return old_ != nullptr; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// SaveDC / RestoreDC around a drawing step (clipping, objects, colours, modes).
class ScopedSaveDC {
public:
    explicit ScopedSaveDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~ScopedSaveDC() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    ScopedSaveDC(const ScopedSaveDC&) = delete;
    ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

}  // namespace platform
