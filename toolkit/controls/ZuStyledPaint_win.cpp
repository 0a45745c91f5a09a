/*
 * Looks up the painter class for a control's style, creates the painter from a set of arguments
 * and then hands it the control's geometry, so that the caller receives it ready for its own
 * state.
 */
#include <windows.h>

#include "toolkit/controls/ZuStyledPaint.h"
#include "toolkit/style/ZuTheme.h"

namespace zu {

std::unique_ptr<TZuStyleComponent> BuildControlPainter(TZuBaseControl& control,
                                                       platform::Canvas* canvas,
                                                       platform::Color colorOrTransparent,
                                                       TAutoSizeType autoSizeType) {
    // Read once, so that the screen and client mouse positions below describe the same moment.
    const platform::Point screen = sys::CursorPos();
    const TZuStyleComponentClass cls = FindStyleComponent(&control, control.Style());
    if (!cls) return nullptr;
    const platform::Rect client = control.ClientRect();
    TZuStyleComponentArgs args;
    args.PaintRect = client;
    args.MousePosOnScreen = screen;
    args.MousePosInClient = control.ScreenToClient(screen);
    args.ColorOrTransparent = colorOrTransparent;
    // The drawn object and the canvas are set together or not at all.
    if (canvas) {
        args.DrawedObject = &control;
        args.Canvas = canvas;
    }
    auto painter = cls->Create(args);
    painter->SetControlActualWidth(client.Width());
    painter->SetControlActualHeight(client.Height());
    // Without a parent the painter keeps its own initial parent size and zero point.
    if (platform::Window* parent = control.Parent()) {
        const platform::Rect parentClient = parent->ClientRect();
        painter->SetControlParentWidth(parentClient.Width());
        painter->SetControlParentHeight(parentClient.Height());
        painter->SetControlZeroPointInParent(
            parent->ScreenToClient(control.ClientToScreen({0, 0})));
    }
    painter->SetControlAlign(control.GetAlign());
    painter->SetControlAutoSizeType(autoSizeType);
    return painter;
}

}  // namespace zu
