#pragma once
// What every control that paints through a style painter does first: ask the theme for the
// painter class of its style name and class, and build the painter with the mouse position, its
// client rectangle, its size, its parent's size and its place in the parent and its alignment.
// The control then copies its own state in.

#include <memory>

#include "platform/Canvas.h"
#include "toolkit/core/ZuWinControl.h"
#include "toolkit/style/ZuStyle.h"

namespace zu {

// nullptr when the core has no theme or the theme no painter for the control. With no canvas the
// painter only measures (no drawn object, no buffers).
std::unique_ptr<TZuStyleComponent> BuildControlPainter(TZuBaseControl& control,
                                                       platform::Canvas* canvas,
                                                       platform::Color colorOrTransparent,
                                                       TAutoSizeType autoSizeType);

}  // namespace zu
