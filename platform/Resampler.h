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

// A scaling of a whole source of SourceWidth x SourceHeight pixels to NewWidth x NewHeight,
// made a band of output rows at a time: a band needs only the source rows its kernel reaches
// (LanczosSourceRows), so a large sheet is scaled holding a band, not the whole of it, and each
// band has exactly the pixels ResampleLanczos gives those rows.
struct LanczosScaling {
    int SourceWidth = 0;
    int SourceHeight = 0;
    int NewWidth = 0;
    int NewHeight = 0;
};

// Rows First .. First + Count - 1 of a source.
struct RowSpan {
    int First = 0;
    int Count = 0;
};

// The source rows that output rows first .. first + count - 1 of the scaling reach (clipped to
// the output and the source; nothing for an empty scaling or band).
RowSpan LanczosSourceRows(const LanczosScaling& scaling, int first, int count);

// Output rows first .. first + count - 1 of the scaling (NewWidth x count pixels, clipped to the
// output), equal to those rows of ResampleLanczos of the whole source. `rows` holds the source
// rows LanczosSourceRows gives for them, the first of them as its row 0, the source's columns as
// its first SourceWidth columns (it may be wider and higher). std::invalid_argument when it
// holds less.
Bitmap32 ResampleLanczosRows(const LanczosScaling& scaling, const Bitmap32& rows, int first,
                             int count);

// The Lanczos-3 kernel: sinc(x) * sinc(x / 3) for |x| < 3, else 0.
double LanczosKernel(double x);

}  // namespace platform
