/*
 * Keeps the toolkit's shared state in one core object: DPI and font, the active theme, and the
 * registries of forms and of default, focused, hovered and blinking objects. Sizes given for 96
 * DPI are scaled through a table that is rebuilt whenever the DPI is overridden. A 500 ms timer
 * flips the blink phase and invalidates registered objects, dropping an entry whose repaint
 * throws. The registries hold plain pointers and own nothing, so an object has to go through
 * RemoveFromStructures before its memory is released.
 */
#include "toolkit/base/ZuCore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <typeinfo>

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

#include "platform/Application.h"
#include "platform/Paths.h"
#include "platform/ScopeExit.h"
#include "platform/Text.h"

#ifndef VUZEDO_RESOURCE_DIR
// Used when the build defines no folder. It is relative, so ToolkitResourceFolder places it under
// the program's directory.
#define VUZEDO_RESOURCE_DIR "resources"
#endif

namespace zu {

namespace {

// Read once, in the TZuCore constructor. Setting it after the first GetCore call leaves the
// existing core's theme as it is; SetThemeClass changes that one.
TZuThemeClass g_defaultThemeClass = nullptr;

TZuThemeOwner NewTheme(TZuThemeClass themeClass) {
    return themeClass ? themeClass() : TZuThemeOwner(nullptr, nullptr);
}

void Erase(std::vector<TZuStyledObject*>& list, TZuStyledObject* obj) {
    list.erase(std::remove(list.begin(), list.end(), obj), list.end());
}

// The class name of the exception being handled, for the diagnostic text.
std::string CurrentExceptionClassName() {
#if defined(__GNUC__)
    // The type is null when no C++ exception is being handled, and the name then falls through to
    // "unknown".
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : type->name();
        // __cxa_demangle allocates its result with malloc, so it must be freed here, after the
        // copy into `name`. Freeing null after a failed demangle does nothing.
        std::free(demangled);
        return name;
    }
#endif
    return "unknown";
}

// A number with "." as the decimal separator, blanks around it allowed; nothing else.
bool ReadNumber(const std::u16string& text, double& value) {
    std::string ascii;
    for (char16_t c : text) {
        // Refused before the narrowing cast, which could otherwise turn a wide character into a
        // valid digit.
        if (c > 0x7F) return false;
        ascii.push_back(static_cast<char>(c));
    }
    const auto first = ascii.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const auto last = ascii.find_last_not_of(" \t");
    std::string_view s(ascii.data() + first, last - first + 1);
    // std::from_chars takes no leading plus, so one is removed by hand: "+5" reads as 5, "++5" is
    // refused.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed, so "12px" fails at the "p". The isfinite test is needed
    // because from_chars also accepts "inf" and "nan".
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

// Truncation toward zero, kept inside the range of int: the text comes from a settings file.
int TruncClamped(double value) {
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Converting a double outside the range of int is undefined, so the clamp has to come before
    // the cast: -2.7 gives -2 and 3e9 gives 2147483647.
    return static_cast<int>(std::clamp(std::trunc(value), lo, hi));
}

}  // namespace

void SetDefaultThemeClass(TZuThemeClass themeClass) {
    g_defaultThemeClass = themeClass;
}

TStandardSize FindStandardSize(int size) {
    // Finds the first size that is large enough, paired with the next smaller one, or 0 if there
    // is none. This relies on StandardSpriteSizes being in ascending order.
    for (size_t i = 0; i < StandardSpriteSizes.size(); ++i)
        if (StandardSpriteSizes[i] >= size)
            return {StandardSpriteSizes[i], i == 0 ? 0 : StandardSpriteSizes[i - 1]};
    return {128, 96};
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product of two ints always fits in 64 bits, so only the final result needs a range
    // check.
    const int64_t product = static_cast<int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    // Adding half the divisor to the magnitude rounds halves away from zero: 5 * 144 / 96 is 7.5
    // and gives (720 + 48) / 96 = 8, and -5 gives -8.
    const int64_t magnitude = (std::llabs(product) + std::llabs(static_cast<int64_t>(c)) / 2) /
                              std::llabs(static_cast<int64_t>(c));
    const int64_t result = negative ? -magnitude : magnitude;
    // Overflow returns the same -1 as a zero divisor, and a caller cannot tell either from a
    // genuine result of -1.
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(result);
}

// ---- creation and destruction

TZuCore::TZuCore() {
    FTimer = std::make_unique<platform::Timer>();
    FTimer->SetInterval(500);
    FTimer->SetOnTimer([this](platform::Component*) { TimerProcStyle(); });
    FTimer->SetEnabled(true);
    FActiveTheme = NewTheme(g_defaultThemeClass);
    FTempBMP.SetSize(1, 1);
    // The DPI must be read before the font: measuring the font scales its height by the DPI, and
    // the font fallback sets FFontDPI to 96, which a later ReadSystemDPI would overwrite.
    ReadSystemDPI();
    ReadSystemFont();
    RecalcDPITable();
}

TZuCore::~TZuCore() {
    // The timer goes first because its callback captures `this` and uses the members released
    // below.
    FTimer.reset();
    FActiveTheme.reset();
    FObjWithMouseIn = nullptr;
    FObjFocused = nullptr;
    ObjWithMouseInHoldRect = {};
}

TZuCore& GetCore() {
    // Built on the first call, so a default theme class has to be set before anything asks for the
    // core.
    static TZuCore core;
    return core;
}

void TZuCore::SetThemeClass(TZuThemeClass themeClass) {
    // A null class keeps the current theme.
    if (themeClass) FActiveTheme = themeClass();
}

void TZuCore::ReadSystemDPI() {
    // All three values start equal, so the font height read next is used unscaled until the DPI is
    // overridden.
    FSystemDPIActual = sys::ScreenDPI();
    FOverridenDPIActual = FSystemDPIActual;
    FFontDPI = FSystemDPIActual;
}

void TZuCore::ReadSystemFont() {
    std::u16string name;
    int height = 0;
    if (sys::IconTitleFont(name, height)) {
        FSystemFontName = name.substr(0, 32);
        FSystemFontHeight = height;
    } else {
        FSystemFontName = u"MS Sans Serif";
        FSystemFontHeight = -11;
        // The fallback height of -11 belongs to 96 DPI. Recording that lets GetCoreFontHeight
        // scale it: at 144 DPI it becomes -16.
        FFontDPI = 96;
    }
    MeasureFont();
}

void TZuCore::MeasureFont() {
    platform::FontSpec font;
    SetFontToCoreFont(font);
    FSystemFontMetrics = sys::MeasureFont(font);
}

void TZuCore::RecalcDPITable() {
    FDPIResize = FOverridenDPIActual / 96.0;
    // Slots count from 1, so a pixel size is its own index. At 144 DPI slot 5 holds 8.
    for (int n = 1; n <= DPITableSize; ++n) FDPIValuesArray[n] = MulDiv(n, FOverridenDPIActual, 96);
}

// ---- DPI

void TZuCore::OverrideDPI(int newDPI) {
    // A DPI of zero or less would divide by zero in every conversion back to 96 DPI.
    if (newDPI <= 0 || newDPI == FOverridenDPIActual) return;
    // The new DPI and the table must be in place before the forms are told, because they may
    // convert sizes while handling the change.
    FOverridenDPIActual = newDPI;
    RecalcDPITable();
    // The loop runs over a copy, so a form registered from within CoreDPIChanged cannot invalidate
    // the iteration; it is not called in this round.
    for (auto forms = FZuFormList; TZuStyledObject * form : forms) form->CoreDPIChanged();
}

int TZuCore::GetDPIpix(int pix) const {
    // The table is only a shortcut. Zero, negative and larger sizes are computed with the same
    // rounding.
    if (pix >= 1 && pix <= DPITableSize) return FDPIValuesArray[pix];
    return MulDiv(pix, FOverridenDPIActual, 96);
}

int TZuCore::GetDPIpxForImageListType(TCoreImageListType type) const {
    switch (type) {
        case ilt24:
            return GetDPIpix(24);
        case ilt64:
            return GetDPIpix(64);
        default:
            return GetDPIpix(16);
    }
}

double TZuCore::GetSettPix2DPI96f(int pix) const {
    return static_cast<double>(pix) * 96 / FOverridenDPIActual;
}

int TZuCore::GetSettPix2DPI96i(int pix) const {
    // The fraction is cut, not rounded: 10 pixels at 144 DPI are 6.67 and give 6.
    return TruncClamped(GetSettPix2DPI96f(pix));
}

std::u16string TZuCore::GetSettPix2DPI96(int pix) const {
    char buffer[64];
    // The leading star marks a value in 96 DPI units, which GetSettDPI962Pix recognises. At 144
    // DPI, 12 pixels become "*8.000000000".
    std::snprintf(buffer, sizeof buffer, "*%.9f", GetSettPix2DPI96f(pix));
    return platform::AsciiToUtf16(buffer);
}

int TZuCore::GetSettDPI962Pix(const std::u16string& text, int defaultIn96DPI) const {
    double value = 0;
    // Only starred text is scaled to the current DPI. A number without the star is taken as pixels
    // already and merely truncated, so at 144 DPI "*8" gives 12 but "8" stays 8.
    if (!text.empty() && text.front() == u'*') {
        if (!ReadNumber(text.substr(1), value)) return defaultIn96DPI;
        return GetSettDPI962Pixi(value);
    }
    if (!ReadNumber(text, value)) return defaultIn96DPI;
    return TruncClamped(value);
}

int TZuCore::GetSettDPI962Pixi(double value) const {
    return TruncClamped(FOverridenDPIActual * value / 96);
}

// ---- font

void TZuCore::SetCoreFont(const std::u16string& name, int height) {
    FSystemFontName = name;
    FSystemFontHeight = height;
    // The height passed in is meant for the DPI in force now. This must be set before MeasureFont,
    // which scales the height by it.
    FFontDPI = FOverridenDPIActual;
    MeasureFont();
}

void TZuCore::GetCoreFont(std::u16string& name, int& height) const {
    name = FSystemFontName;
    height = GetCoreFontHeight();
}

int TZuCore::GetCoreFontHeight() const {
    // Integer division drops the fraction: a height of -11 recorded at 96 DPI gives -13 at 120.
    // With no recorded DPI the height is returned unscaled.
    return FFontDPI ? FSystemFontHeight * FOverridenDPIActual / FFontDPI : FSystemFontHeight;
}

void TZuCore::SetFontToCoreFont(platform::FontSpec& font) {
    // An empty name means there is no font to hand out, so the system is asked first.
    if (FSystemFontName.empty()) ReadSystemFont();
    font.Name = FSystemFontName;
    font.Height = GetCoreFontHeight();
    font.FontColor = platform::clBlack;
    font.Style = 0;
}

void TZuCore::RepairFont(platform::FontSpec& font) const {
    // The name doubles as the mark of a repaired font, so a second call does not scale the height
    // again.
    if (font.Name == FSystemFontName) return;
    font.Name = FSystemFontName;
    // A height of 11 stands for the core font's own size, and others keep their proportion to it.
    // With a core height of -16, a font of -8 gives 128 / 11 = 11.6, rounded to 12 and negated to
    // -12. The minus is needed because two negative heights multiply to a positive number.
    font.Height = -static_cast<int>(std::nearbyint(font.Height * GetCoreFontHeight() / 11.0));
}

// ---- registries

TZuStyledObject* TZuCore::GetObjDefault(TZuStyledObject* form) const {
    // The form and control lists are parallel: the same index in both makes one pair, so every
    // insertion and removal has to touch both.
    auto it = std::find(FObjDefaultForm.begin(), FObjDefaultForm.end(), form);
    return it == FObjDefaultForm.end() ? nullptr : FObjDefaultCtrl[it - FObjDefaultForm.begin()];
}

void TZuCore::SetObjDefault(TZuStyledObject* form, TZuStyledObject* ctrl) {
    auto it = std::find(FObjDefaultForm.begin(), FObjDefaultForm.end(), form);
    if (it == FObjDefaultForm.end()) {
        if (ctrl) {
            FObjDefaultForm.push_back(form);
            FObjDefaultCtrl.push_back(ctrl);
        }
        return;
    }
    // The index is taken before the erase below, which invalidates the iterator.
    const auto i = it - FObjDefaultForm.begin();
    if (!ctrl) {
        FObjDefaultForm.erase(it);
        FObjDefaultCtrl.erase(FObjDefaultCtrl.begin() + i);
    } else if (FObjDefaultCtrl[i] != ctrl) {
        // The outgoing control is repainted here, while the new one is picked up by the next timer
        // tick.
        RepaintObject(FObjDefaultCtrl[i]);
        FObjDefaultCtrl[i] = ctrl;
    }
}

void TZuCore::SetObjFocused(TZuStyledObject* value) {
    if (value == FObjFocused) return;
    if (value && FObjFocused) RepaintObject(FObjFocused);
    FObjFocused = value;
    // A focus change also repaints the default control of the same form. Collection items and
    // other objects are not asked for a form.
    if (value && value->CoreKind() != TZuStyledObject::Kind::Other &&
        value->CoreKind() != TZuStyledObject::Kind::CollectionItem) {
        if (TZuStyledObject* form = value->CoreParentForm())
            if (TZuStyledObject* ctrl = GetObjDefault(form)) RepaintObject(ctrl);
    }
}

void TZuCore::SetObjWithMouseIn(TZuStyledObject* value) {
    if (value) {
        if (FObjWithMouseIn && FObjWithMouseIn != value) RepaintObject(FObjWithMouseIn);
        FObjWithMouseIn = value;
    } else {
        // With no object under the mouse the hold rectangle is emptied too; moving straight to
        // another object leaves it untouched.
        if (FObjWithMouseIn) RepaintObject(FObjWithMouseIn);
        FObjWithMouseIn = nullptr;
        ObjWithMouseInHoldRect = {};
    }
}

void TZuCore::RegisterNewZuForm(TZuStyledObject* form) {
    FZuFormList.push_back(form);
}

void TZuCore::RemoveFromStructures(TZuStyledObject* obj) {
    // Walking backwards keeps the remaining indices valid after an erase. The object may be either
    // half of a pair, and the pair goes as a whole.
    for (size_t i = FObjDefaultForm.size(); i-- > 0;) {
        if (FObjDefaultForm[i] == obj || FObjDefaultCtrl[i] == obj) {
            FObjDefaultForm.erase(FObjDefaultForm.begin() + i);
            FObjDefaultCtrl.erase(FObjDefaultCtrl.begin() + i);
        }
    }
    // The object is only compared by address, never called, so this also works from its
    // destructor.
    if (FObjFocused == obj) FObjFocused = nullptr;
    if (FObjWithMouseIn == obj) FObjWithMouseIn = nullptr;
    Erase(FObjBlinking, obj);
    Erase(FZuFormList, obj);
}

// ---- style timer

void TZuCore::RepaintObject(TZuStyledObject* obj) {
    if (!obj) return;
    switch (obj->CoreKind()) {
        case TZuStyledObject::Kind::Control:
        case TZuStyledObject::Kind::ZuWinControl:
            if (!obj->CoreDesigning()) obj->CoreInvalidate();
            break;
        case TZuStyledObject::Kind::CollectionItem:
            // A collection item is shown by its owner, so the owner is invalidated; an item
            // without an owner is skipped.
            if (TZuStyledObject* owner = obj->CoreCollectionOwner();
                owner && !owner->CoreDesigning())
                owner->CoreInvalidate();
            break;
        case TZuStyledObject::Kind::Other:
            break;
    }
}

void TZuCore::RepaintFocusedObject(TZuStyledObject* obj) {
    // The item is swapped for its owner first, so the tests below judge the owner, which may be
    // null.
    if (obj && obj->CoreKind() == TZuStyledObject::Kind::CollectionItem)
        obj = obj->CoreCollectionOwner();
    if (!obj || obj->CoreDesigning()) return;
    switch (obj->CoreKind()) {
        case TZuStyledObject::Kind::ZuWinControl:
            // It keeps its look while it holds the focus itself, and while nothing has the focus.
            if (!obj->CoreHandleAllocated() || (sys::ThreadHasFocus() && !obj->CoreFocused()))
                obj->CoreInvalidate();
            break;
        case TZuStyledObject::Kind::Control:
            obj->CoreInvalidate();
            break;
        default:
            break;
    }
}

// Must be called from inside a catch block, since both the class name and the message come from
// the exception being handled.
void TZuCore::Diagnose(const char* registry) {
    std::u16string text = u"TimerProcStyle - " + platform::AsciiToUtf16(registry) +
                          u" - Exception " + platform::Utf8ToUtf16(CurrentExceptionClassName()) +
                          u" with message " + platform::ExceptionMessage(std::current_exception());
    try {
        throw EZuCore(text);
    } catch (const EZuCore& e) {
        // Only the latest diagnostic is kept; the exception goes no further, so the timer pass can
        // continue.
        FLastDiagnostic = e.Message();
    }
}

void TZuCore::TimerProcStyle() {
    // Switched off for the whole pass so that a repaint which lets messages through cannot start a
    // second pass inside this one. The scope guard turns it on again however the function ends.
    FTimer->SetEnabled(false);
    const platform::ScopeExit reenable([&timer = *FTimer] { timer.SetEnabled(true); });
    // Flipped once per tick and before any repaint, so a full blink cycle takes two ticks, one
    // second.
    FBlinkState = !FBlinkState;

    for (size_t i = FObjDefaultCtrl.size(); i-- > 0;) {
        if (i >= FObjDefaultCtrl.size()) continue;  // a repaint may have shortened the list
        try {
            RepaintObject(FObjDefaultCtrl[i]);
        } catch (...) {
            Diagnose("FObjDefaultCtrl");
            // An entry that threw is dropped, or it would fail again on every tick. Both lists
            // lose the same index to keep the pairs aligned.
            FObjDefaultForm.erase(FObjDefaultForm.begin() + i);
            FObjDefaultCtrl.erase(FObjDefaultCtrl.begin() + i);
        }
    }
    if (FObjFocused) {
        try {
            RepaintFocusedObject(FObjFocused);
        } catch (...) {
            Diagnose("FObjFocused");
            FObjFocused = nullptr;
        }
    }
    if (FObjWithMouseIn) {
        try {
            // The cursor comes in screen coordinates, while the hold rectangle is compared in the
            // client coordinates of the control, or of the owner for a collection item.
            platform::Point p = sys::CursorPos();
            TZuStyledObject* hot = FObjWithMouseIn;
            switch (hot->CoreKind()) {
                case TZuStyledObject::Kind::Control:
                case TZuStyledObject::Kind::ZuWinControl:
                    p = hot->CoreScreenToClient(p);
                    break;
                case TZuStyledObject::Kind::CollectionItem:
                    if (TZuStyledObject* owner = hot->CoreCollectionOwner())
                        p = owner->CoreScreenToClient(p);
                    break;
                case TZuStyledObject::Kind::Other:
                    break;
            }
            const platform::Rect& r = ObjWithMouseInHoldRect;
            // The right and bottom edges lie outside, so an empty rectangle contains no point and
            // its object is repainted on every tick.
            const bool inside = p.X >= r.left && p.X < r.right && p.Y >= r.top && p.Y < r.bottom;
            if (!inside) RepaintObject(hot);
        } catch (...) {
            Diagnose("FObjWithMouseIn");
            FObjWithMouseIn = nullptr;
        }
    }
    for (size_t i = FObjBlinking.size(); i-- > 0;) {
        if (i >= FObjBlinking.size()) continue;
        try {
            RepaintObject(FObjBlinking[i]);
        } catch (...) {
            Diagnose("FObjBlinking");
            FObjBlinking.erase(FObjBlinking.begin() + i);
        }
    }
}

// ---- resource folder

std::u16string ToolkitResourceFolder() {
    std::u16string folder = platform::Utf8ToUtf16(VUZEDO_RESOURCE_DIR);
    // A leading slash of either kind or a drive letter such as "C:" counts as absolute; an empty
    // path does not and resolves to the program's directory.
    const bool absolute = (!folder.empty() && (folder[0] == u'/' || folder[0] == u'\\')) ||
                          (folder.size() > 1 && folder[1] == u':');
    if (!absolute) folder = platform::ExeDirectory() + folder;
    for (char16_t& c : folder)
        if (c == u'/' || c == u'\\') c = platform::PathDelimiter();
    return platform::IncludeTrailingPathDelimiter(folder);
}

}  // namespace zu
