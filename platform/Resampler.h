#pragma once
// Lanczos (windowed sinc, a = 3) resampling of 32-bit bitmaps: scaling of sprite cells, glyphs
// and pictures.
//
// Separable (horizontal pass, then vertical). When downscaling, the kernel is widened by the
// scale factor so that every source pixel contributes. Colours are premultiplied by alpha while
// filtering, so transparent pixels lend no colour to their neighbours (no dark fringes); results
// are clamped to 0..255 (no ringing overflow). Pixels beyond the edges of the source rectangle
// repeat its edge pixels. A direction whose size does not change is copied exactly.

#include "platform/Bitmap32.h"

namespace platform {

// The whole of `src` scaled to newWidth x newHeight. A size <= 0 gives an empty bitmap; a size
// whose pixels or working rows no memory can hold fails with std::bad_alloc.
Bitmap32 ResampleLanczos(const Bitmap32& src, int newWidth, int newHeight);

// The part `srcRect` of `src` (clipped to it) scaled to newWidth x newHeight; only pixels inside
// srcRect are sampled.
Bitmap32 ResampleLanczos(const Bitmap32& src, const Rect& srcRect, int newWidth, int newHeight);

// The Lanczos-3 kernel: sinc(x) * sinc(x / 3) for |x| < 3, else 0.
double LanczosKernel(double x);

}  // namespace platform
