#pragma once
// What assistive technology (screen readers, automation tools) is told about a toolkit control:
// the system's own controls describe themselves, the toolkit's painted ones do it through this
// description, which the platform side hands out as an accessible object (ZuAccessible_win.cpp).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/Messages.h"
#include "toolkit/base/ZuUDef.h"

namespace platform {
class Window;
}

namespace zu {

enum class TZuAccRole {
    Client,
    Pane,
    PushButton,
    CheckButton,
    RadioButton,
    ComboBox,
    List,
    ListItem,
    StaticText,
    Link,
    Grouping,
    Graphic,
    MenuPopup,
    MenuItem,
    Separator,
    Text  // an edit field
};

// State bits, a set as the accessible object reports it.
enum TZuAccStateBit : uint32_t {
    assUnavailable = 1u << 0,
    assFocused = 1u << 1,
    assFocusable = 1u << 2,
    assChecked = 1u << 3,
    assMixed = 1u << 4,
    assReadOnly = 1u << 5,
    assHot = 1u << 6,
    assExpanded = 1u << 7,
    assCollapsed = 1u << 8,
    assInvisible = 1u << 9,
    assSelected = 1u << 10,
    assSelectable = 1u << 11,
    assPressed = 1u << 12,
    assHasPopup = 1u << 13,
    assLinked = 1u << 14,
    assDefault = 1u << 15
};
using TZuAccStates = uint32_t;

struct TZuAccessibleInfo {
    TZuAccRole Role = TZuAccRole::Client;
    std::u16string Name;
    std::u16string Value;
    std::u16string Description;
    std::u16string DefaultAction;  // empty: the control has none
    std::u16string KeyboardShortcut;
    TZuAccStates State = 0;
    friend bool operator==(const TZuAccessibleInfo&, const TZuAccessibleInfo&) = default;
};

// What a window of the toolkit tells assistive technology: its own description and default
// action, and its items without windows of their own (list rows, say), numbered from 0.
class TZuAccessibleSource {
public:
    virtual ~TZuAccessibleSource();
    virtual void DescribeAccessible(TZuAccessibleInfo& info) const = 0;
    // Does the default action as a click would; called from a posted message, so that an
    // assistive tool is never held by what the click starts.
    virtual void DoAccessibleDefaultAction() {}
    virtual int AccessibleItemCount() const { return 0; }
    virtual void DescribeAccessibleItem(int index, TZuAccessibleInfo& info) const {
        (void)index;
        (void)info;
    }
    // An item's place on the screen.
    virtual platform::Rect AccessibleItemBounds(int index) const {
        (void)index;
        return {};
    }
    virtual void DoAccessibleItemDefaultAction(int index) { (void)index; }
    // The window of an item that is a control of its own (a combo box's button, its open list):
    // a tool is handed that window's object for it. Null for an item without one.
    virtual platform::WindowHandle AccessibleItemWindow(int index) const {
        (void)index;
        return nullptr;
    }
    // The item that has the keyboard's attention (-1: none); its changes are announced.
    virtual int AccessibleFocusedItem() const { return -1; }

private:
    friend bool AnswerAccessibleMessage(platform::Window& window, TZuAccessibleSource& source,
                                        platform::Message& message);
    friend void AnnounceAccessibleChanges(platform::Window& window, TZuAccessibleSource& source);
    friend void ScheduleAccessibleAnnouncement(platform::Window& window,
                                               TZuAccessibleSource& source);
    // What assistive technology was last told.
    struct TAnnounced {
        TZuAccessibleInfo Info;
        int FocusedItem = -1;
    };
    std::unique_ptr<TAnnounced> FAccAnnounced;
    bool FAccAnnouncementPosted = false;
};

// The platform side (Windows). Answers the messages of assistive technology for a window of the
// toolkit and its source: the request for the accessible object and the posted default actions;
// at a repaint it announces what changed. True when the message is answered.
bool AnswerAccessibleMessage(platform::Window& window, TZuAccessibleSource& source,
                             platform::Message& message);
// Announces what changed since the source was last announced (a first call only notes it).
void AnnounceAccessibleChanges(platform::Window& window, TZuAccessibleSource& source);
// Announces the changes once the messages waiting now are handled (one posted message for any
// number of calls), for windows whose repaints do not pass the toolkit.
void ScheduleAccessibleAnnouncement(platform::Window& window, TZuAccessibleSource& source);

// The default actions, as the system names them in Czech.
inline constexpr char16_t kAccActionPress[] = u"Stisknout";
inline constexpr char16_t kAccActionCheck[] = u"Zaškrtnout";
inline constexpr char16_t kAccActionUncheck[] = u"Zrušit zaškrtnutí";
inline constexpr char16_t kAccActionOpen[] = u"Otevřít";
inline constexpr char16_t kAccActionClose[] = u"Zavřít";
inline constexpr char16_t kAccActionJump[] = u"Přejít";
inline constexpr char16_t kAccActionExecute[] = u"Spustit";
inline constexpr char16_t kAccActionDoubleClick[] = u"Poklepat";

// The text a caption shows, as plain text: markup interpreted when `html`, the accelerator's
// ampersand removed ("&&" stays one ampersand) when `accelerators`, runs of white space (line
// breaks included) joined into one blank and trimmed.
std::u16string AccessibleText(const std::u16string& source, bool html, bool accelerators);
// "Alt+X" for a caption whose accelerator is X (upper case), empty without one.
std::u16string AccessibleShortcut(const std::u16string& source);
// The name and description of a hint: the short part (before "|") and the long one, each as
// plain text; the description is empty when it says the same as the name.
void AccessibleHintTexts(const std::u16string& rawHint, bool html, std::u16string& name,
                         std::u16string& description);
// The address of the first link (A with href) of marked-up text, empty when it has none.
std::u16string AccessibleFirstLink(const std::u16string& html);
// A check box's default action in its state: a checked box is unchecked, the others checked.
const char16_t* CheckBoxDefaultAction(TZuCheckState state);

// The state bits every control has: unavailable, focusable, focused, hot, invisible.
struct TZuAccCommonState {
    bool Enabled = true;
    bool Visible = true;
    bool CanFocus = false;
    bool Focused = false;
    bool Hot = false;
};
TZuAccStates AccessibleCommonState(const TZuAccCommonState& s);

}  // namespace zu
