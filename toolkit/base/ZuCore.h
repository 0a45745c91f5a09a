#pragma once
// The toolkit's process-wide core: DPI and the conversion of 96-DPI design pixels, the toolkit
// font, the theme, and the style timer that repaints the default, focused, hot and blinking
// controls that the painters register. Portable: the system queries live in ZuCore_win.cpp.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Canvas.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"
#include "platform/Timer.h"
#include "toolkit/base/ZuUDef.h"

namespace zu {

// The style timer's diagnostics (raised and caught at once, for a debugger to see).
class EZuCore : public platform::Exception {
public:
    using Exception::Exception;
};

// A class reference: the class's name and its parent class (nullptr at the root), so that a
// registry by class name can walk up the class tree.
struct TZuClass {
    const char16_t* Name;
    const TZuClass* Parent;
};

// What the painters register with the core: a control, or a collection item drawn by a control.
// Controls implement it; the core never owns these objects.
class TZuStyledObject {
public:
    enum class Kind { Other, Control, ZuWinControl, CollectionItem };
    virtual ~TZuStyledObject() = default;
    // The object's class (nullptr for an object the theme does not paint).
    virtual const TZuClass* ClassType() const { return nullptr; }
    virtual Kind CoreKind() const { return Kind::Other; }
    virtual bool CoreDesigning() const { return false; }
    virtual void CoreInvalidate() {}
    // A collection item: the control that owns its collection (nullptr when none).
    virtual TZuStyledObject* CoreCollectionOwner() const { return nullptr; }
    // A windowed control: whether its window exists, and whether it holds the keyboard focus.
    virtual bool CoreHandleAllocated() const { return true; }
    virtual bool CoreFocused() const { return false; }
    // Screen to client coordinates (a toolkit windowed control counts its non-client frame).
    virtual platform::Point CoreScreenToClient(platform::Point p) const { return p; }
    // A control: the form it stands on (nullptr when none).
    virtual TZuStyledObject* CoreParentForm() const { return nullptr; }
    // A toolkit form: the DPI in use has changed.
    virtual void CoreDPIChanged() {}
    // A windowed control: whether the window under a screen point is its own window.
    virtual bool CoreOwnsWindowAt(platform::Point screen) const {
        (void)screen;
        return false;
    }
};

// The theme belongs to the style layer (toolkit/style/ZuTheme.h); the core creates it through its
// class, holds it and frees it through the deleter the class hands over.
class TZuTheme;
using TZuThemeOwner = std::unique_ptr<TZuTheme, void (*)(TZuTheme*)>;
using TZuThemeClass = TZuThemeOwner (*)();
// The class of the theme a new core starts with (the toolkit's start-up sets the basic theme);
// without one a core has no theme and nothing is painted through styles.
void SetDefaultThemeClass(TZuThemeClass themeClass);

// The eleven standard sprite sheet sizes.
inline constexpr std::array<int, 11> StandardSpriteSizes = {16, 20, 24, 30, 32, 36,
                                                            48, 64, 80, 96, 128};
// The standard size S for a wanted size (the first standard size >= size, 128 above it) and the
// one before it, P (0 when S is 16).
struct TStandardSize {
    int S = 0;
    int P = 0;
};
TStandardSize FindStandardSize(int size);

// The platform's MulDiv: a * b / c in 64 bits, rounded to nearest with halves away from zero;
// -1 when c is 0.
int MulDiv(int a, int b, int c);

class TZuCore {
public:
    TZuCore();
    ~TZuCore();
    TZuCore(const TZuCore&) = delete;
    TZuCore& operator=(const TZuCore&) = delete;

    static constexpr int DPIDesign = 96;
    static constexpr int DPITableSize = 450;

    TZuTheme* Theme() const { return FActiveTheme.get(); }
    void SetThemeClass(TZuThemeClass themeClass);
    const platform::Bitmap32& TempBMP() const { return FTempBMP; }
    platform::Color ColorRecordSelected = 0xFBD69A;
    platform::Color ColorRecordGrayed = 0xDDDDDD;

    int DPIActual() const { return FOverridenDPIActual; }
    double DPIResize() const { return FDPIResize; }
    bool BlinkState() const { return FBlinkState; }
    std::vector<TZuStyledObject*>& ObjBlinking() { return FObjBlinking; }
    TZuStyledObject* ObjFocused() const { return FObjFocused; }
    void SetObjFocused(TZuStyledObject* value);
    TZuStyledObject* ObjWithMouseIn() const { return FObjWithMouseIn; }
    void SetObjWithMouseIn(TZuStyledObject* value);
    platform::Rect ObjWithMouseInHoldRect;

    TZuStyledObject* GetObjDefault(TZuStyledObject* form) const;
    void SetObjDefault(TZuStyledObject* form, TZuStyledObject* ctrl);
    void RegisterNewZuForm(TZuStyledObject* form);
    void RemoveFromStructures(TZuStyledObject* obj);
    const std::vector<TZuStyledObject*>& ZuForms() const { return FZuFormList; }

    void OverrideDPI(int newDPI);
    int GetDPIpix(int pix) const;
    int GetDPIpxForImageListType(TCoreImageListType type) const;
    double GetSettPix2DPI96f(int pix) const;
    int GetSettPix2DPI96i(int pix) const;
    std::u16string GetSettPix2DPI96(int pix) const;
    int GetSettDPI962Pix(const std::u16string& text, int defaultIn96DPI) const;
    int GetSettDPI962Pixi(double value) const;

    void SetCoreFont(const std::u16string& name, int height);
    void GetCoreFont(std::u16string& name, int& height) const;
    int GetCoreFontHeight() const;
    int GetCoreFontHeightByTM() const { return FSystemFontMetrics.Height; }
    const platform::TextMetrics& GetCoreFontTM() const { return FSystemFontMetrics; }
    void SetFontToCoreFont(platform::FontSpec& font);
    void RepairFont(platform::FontSpec& font) const;

    // One tick of the style timer (public so that it can be driven without a message loop).
    void TimerProcStyle();
    platform::Timer& StyleTimer() { return *FTimer; }
    // The last diagnostic the style timer raised (empty when none yet).
    const std::u16string& LastStyleDiagnostic() const { return FLastDiagnostic; }

private:
    void ReadSystemDPI();
    void ReadSystemFont();
    void MeasureFont();
    void RecalcDPITable();
    void RepaintObject(TZuStyledObject* obj);
    void RepaintFocusedObject(TZuStyledObject* obj);
    void Diagnose(const char* registry);

    std::vector<TZuStyledObject*> FObjBlinking;
    std::vector<TZuStyledObject*> FObjDefaultForm;
    std::vector<TZuStyledObject*> FObjDefaultCtrl;
    TZuStyledObject* FObjFocused = nullptr;
    TZuStyledObject* FObjWithMouseIn = nullptr;
    std::unique_ptr<platform::Timer> FTimer;
    bool FBlinkState = false;
    std::vector<TZuStyledObject*> FZuFormList;
    TZuThemeOwner FActiveTheme{nullptr, nullptr};
    platform::Bitmap32 FTempBMP;
    std::u16string FSystemFontName;
    int FSystemFontHeight = 0;
    platform::TextMetrics FSystemFontMetrics;
    int FSystemDPIActual = 96;
    int FOverridenDPIActual = 96;
    int FFontDPI = 96;
    double FDPIResize = 1.0;
    std::array<int, DPITableSize + 1> FDPIValuesArray{};
    std::u16string FLastDiagnostic;
};

// The core, created on the first call and kept until the program ends.
TZuCore& GetCore();

// 1 on Windows, 2 under Wine (version: Wine's version text), 3 on ReactOS (version "?").
int GetOSKind(std::u16string& version);

// The folder of the toolkit's sprite sheet files, with a trailing separator: the build setting,
// relative to the executable's folder unless absolute.
std::u16string ToolkitResourceFolder();

// System queries behind the core (ZuCore_win.cpp; natively fixed values).
namespace sys {
int ScreenDPI();
bool IconTitleFont(std::u16string& name, int& height);
platform::TextMetrics MeasureFont(const platform::FontSpec& font);
platform::Point CursorPos();
// Whether some window of this thread holds the keyboard focus.
bool ThreadHasFocus();
}  // namespace sys

}  // namespace zu
