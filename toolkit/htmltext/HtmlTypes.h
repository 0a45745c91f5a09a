#pragma once
// The text engine's own small types. Geometry, colours and fonts are the platform's; alignment,
// ellipsis, shading and the shared image list sizes are the toolkit's (ZuUDef).

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Geometry.h"
#include "toolkit/base/ZuUDef.h"

namespace htmltext {

// Where an image of a style comes from.
enum TImgMode { imNone, imImageList, imSysImageListSmall, imSysImageListLarge };

// Rounding to the nearest integer with halves to even, as the toolkit rounds everywhere.
int RoundHalfEven(double v);

}  // namespace htmltext
