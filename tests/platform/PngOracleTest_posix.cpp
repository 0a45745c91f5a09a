// Our decoder and encoder checked against libpng (native build only; libpng is not a product
// dependency).
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <random>

#include "platform/Png.h"

namespace {

using platform::Bitmap32;
using platform::MakeColor32;

// Declared ahead of the include below, whose table of samples is made of this type.
struct PngSample {
    const char* name;
    int colorType;
    int depth;
    int width;
    int height;
    bool interlaced;
    bool trns;
    const unsigned char* data;
    size_t size;
};

#include "png/samples.inc"

// Read position over bytes owned by the caller; pos never passes size.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void ReadFn(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Comparing with what is left avoids a sum that could wrap. A short read has to end in
    // png_error, which does not return but jumps to the setjmp point in LibpngDecode.
    if (r->size - r->pos < n) png_error(png, "eof");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// Decodes with libpng to 8-bit RGBA (16-bit samples keep their high byte, as ours do).
bool LibpngDecode(const uint8_t* data, size_t size, Bitmap32& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{data, size, 0};
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    // An error raised by libpng in the calls below lands here, where its structures are freed and
    // the decode counts as failed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, ReadFn);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // Turns palette and low-depth grey images into 8-bit samples and transparency chunks into
    // alpha. With the steps that follow, every input ends up as four bytes a pixel, which the
    // buffer size below relies on.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds opaque alpha only to images that have none of their own.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    pixels.resize(size_t{w} * h * 4);
    rows.resize(h);
    // The row pointers lead into pixels, so they are set after its resize, which may move the
    // storage.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + size_t{y} * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out = Bitmap32(static_cast<int>(w), static_cast<int>(h));
    for (png_uint_32 y = 0; y < h; ++y)
        for (png_uint_32 x = 0; x < w; ++x) {
            const uint8_t* p = rows[y] + 4 * x;
            out.SetPixel(static_cast<int>(x), static_cast<int>(y),
                         MakeColor32(p[0], p[1], p[2], p[3]));
        }
    return true;
}

TEST(PngOracle, SamplesDecodeAsLibpngDecodesThem) {
    for (const PngSample& s : kPngSamples) {
        SCOPED_TRACE(s.name);
        Bitmap32 theirs;
        ASSERT_TRUE(LibpngDecode(s.data, s.size, theirs));
        // Compares whole bitmaps, so size, colour and alpha must all agree.
        EXPECT_EQ(platform::DecodePng(s.data, s.size), theirs);
    }
}

TEST(PngOracle, LibpngReadsOurFiles) {
    // The fixed seed gives the same pictures in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const auto& [w, h] : {std::pair{1, 1}, {31, 17}, {256, 3}, {100, 100}}) {
        Bitmap32 b(w, h);
        // Every seventh column is random and the others repeat from row to row, which gives the
        // encoder both irregular and regular data. The alpha byte varies too: column 1 holds
        // 0x01030507.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b.SetPixel(x, y, x % 7 == 0 ? rng() : (x * 0x01030507u));
        const std::vector<uint8_t> png = platform::EncodePng(b);
        Bitmap32 theirs;
        ASSERT_TRUE(LibpngDecode(png.data(), png.size(), theirs)) << w << "x" << h;
        EXPECT_EQ(theirs, b) << w << "x" << h;
    }
}

}  // namespace
