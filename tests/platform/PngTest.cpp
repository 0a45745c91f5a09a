/*
 * Checks PNG reading and writing through platform/Png.h from three sides. Sample images from
 * samples.inc are compared with pixels recomputed from the formula that Sample and Expected share.
 * Small files assembled from U32, Chunk, Ihdr, Zlib and Cat carry one chosen fault or oddity each,
 * with the other checksums kept right so that the intended check is the one reached. Decoding by
 * rows, bands or cells is compared with the whole decoded image, and encoding by bands with the
 * whole encoded file. The helpers keep no state between tests, and random input uses fixed seeds,
 * so a failure repeats.
 */
#include "platform/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "TempFolder.h"

namespace {

using platform::Bitmap32;
using platform::CheckPng;
using platform::Color32;
using platform::DecodePng;
using platform::DecodePngRows;
using platform::EncodePng;
using platform::EPngError;
using platform::MakeColor32;
using platform::Rect;

// One entry of kPngSamples. It has to be declared before samples.inc is included, since that table
// is built from it. The entry points at its bytes and does not own them.
struct PngSample {
    const char* name;
    int colorType;
    // Bits per sample, not per pixel: an RGBA image of depth 16 has 64 bits per pixel.
    int depth;
    int width;
    int height;
    bool interlaced;
    bool trns;
    const unsigned char* data;
    size_t size;
};

#include "png/samples.inc"

// The pixel pattern of tools/gfx/make_png_samples.py.
uint32_t Sample(uint32_t x, uint32_t y, uint32_t c, int depth) {
    // Unsigned arithmetic makes the products wrap instead of overflowing. The final mask keeps the
    // low depth bits, so depth 2 gives 0 to 3 and depth 16 gives 0 to 65535. A change here must be
    // matched in the script, or the samples no longer agree with Expected.
    uint32_t h = (x * 73856093u) ^ (y * 19349663u) ^ (c * 83492791u);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h & ((1u << depth) - 1);
}

// Brings a sample to 8 bits the way the decoder is expected to. Depth 16 keeps the high byte,
// without rounding. Smaller depths are stretched so that the largest value becomes 255: at depth 2
// the value 2 gives 2 * 255 / 3 = 170, and at depth 8 the value is unchanged.
uint8_t To8(uint32_t v, int depth) {
    if (depth == 16) return static_cast<uint8_t>(v >> 8);
    return static_cast<uint8_t>(v * 255 / ((1u << depth) - 1));
}

// Works out the decoded pixel from the formula alone, without touching the file's bytes, so a
// decoder fault cannot hide in the expected value.
Color32 Expected(const PngSample& s, uint32_t x, uint32_t y) {
    const int d = s.depth;
    const auto S = [&](uint32_t c) { return Sample(x, y, c, d); };
    switch (s.colorType) {
        case 0: {
            const uint8_t g = To8(S(0), d);
            // The transparent grey is the sample at pixel (3, 2), so an image that contains that
            // pixel has at least one match. The comparison uses the full depth: two 16-bit greys
            // with the same high byte look alike after To8, yet just one of them may be the key.
            const bool clear = s.trns && S(0) == Sample(3, 2, 0, d);
            return MakeColor32(g, g, g, clear ? 0 : 255);
        }
        case 2: {
            // For RGB all three samples must equal the key; a match in one or two channels leaves
            // the pixel opaque.
            const bool clear = s.trns && S(0) == Sample(3, 2, 0, d) && S(1) == Sample(3, 2, 1, d) &&
                               S(2) == Sample(3, 2, 2, d);
            return MakeColor32(To8(S(0), d), To8(S(1), d), To8(S(2), d), clear ? 0 : 255);
        }
        case 3: {
            const uint32_t i = S(0);
            const uint32_t n = 1u << d;
            // Just the first half of the palette has alpha entries, and later indexes must come
            // out opaque. At depth 1, n is 2 and (2 + 1) / 2 = 1, so index 0 gets alpha 5 and
            // index 1 gets 255.
            const uint8_t a =
                s.trns && i < (n + 1) / 2 ? static_cast<uint8_t>((i * 67 + 5) % 256) : 255;
            // The palette colours follow from the index, wrapped to a byte: index 7 has red (7 *
            // 37 + 11) % 256 = 270 % 256 = 14.
            return MakeColor32(static_cast<uint8_t>((i * 37 + 11) % 256),
                               static_cast<uint8_t>((i * 91 + 7) % 256),
                               static_cast<uint8_t>((i * 53 + 3) % 256), a);
        }
        case 4: {
            const uint8_t g = To8(S(0), d);
            // The second sample is the alpha, scaled to 8 bits like the grey.
            return MakeColor32(g, g, g, To8(S(1), d));
        }
        default:
            return MakeColor32(To8(S(0), d), To8(S(1), d), To8(S(2), d), To8(S(3), d));
    }
}

TEST(PngDecode, EveryColourTypeDepthAndInterlace) {
    int checked = 0;
    for (const PngSample& s : kPngSamples) {
        SCOPED_TRACE(s.name);
        Bitmap32 bmp;
        ASSERT_NO_THROW(bmp = DecodePng(s.data, s.size));
        ASSERT_EQ(bmp.Width(), s.width);
        ASSERT_EQ(bmp.Height(), s.height);
        int wrong = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const Color32 want = Expected(s, x, y);
                // The increment runs for each mismatch, so wrong holds the full count while
                // messages stop after three. Swapping the two conditions would count matching
                // pixels too.
                if (bmp.Pixel(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << std::hex
                                  << bmp.Pixel(x, y) << ", want " << want;
            }
        EXPECT_EQ(wrong, 0);
        ++checked;
    }
    // Without this floor the test would pass on a table that had lost its entries.
    EXPECT_GE(checked, 40);
}

TEST(PngDecode, TransparentSamplesReallyOccur) {
    // Guards the sample set itself: tRNS must make some pixels transparent in each such image.
    for (const PngSample& s : kPngSamples) {
        // Images without tRNS may be fully opaque, so they say nothing about the sample set here.
        if (!s.trns) continue;
        SCOPED_TRACE(s.name);
        const Bitmap32 bmp = DecodePng(s.data, s.size);
        bool some = false;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x) some |= platform::AlphaOf(bmp.Pixel(x, y)) != 255;
        EXPECT_TRUE(some);
    }
}

// The engine is seeded by the caller and its output is fixed by the C++ standard, so a seed gives
// the same pixels everywhere. Alpha is random too unless opaque is set, which makes colours under
// low alpha part of the comparison.
Bitmap32 RandomBitmap(int w, int h, uint32_t seed, bool opaque = false) {
    std::mt19937 rng(seed);
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color32 c = rng();
            if (opaque) c |= 0xFF000000u;
            b.SetPixel(x, y, c);
        }
    return b;
}

// Smooth channels that wrap at 256: at x = 86 red is 258 - 256 = 2. Alpha is x ^ y, so the
// diagonal is fully transparent but still coloured, as (1, 1) with 3, 5, 2, 0. An encoder that
// dropped colours under zero alpha would fail the round trip.
Bitmap32 Gradient(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y,
                       MakeColor32(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 5),
                                   static_cast<uint8_t>(x + y), static_cast<uint8_t>(x ^ y)));
    return b;
}

// Level 0 stores the data uncompressed, while 1 and 9 are the ends of zlib's compressing range.
// The sizes add a single pixel, a wide image and a tall one.
TEST(PngEncode, RoundTripKeepsEveryPixel) {
    const struct {
        int w, h;
        uint32_t seed;
        int level;
    } cases[] = {{1, 1, 1, 6}, {17, 5, 2, 6}, {300, 7, 3, 9}, {64, 64, 4, 0}, {3, 200, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " level " << c.level);
        for (const Bitmap32& original : {RandomBitmap(c.w, c.h, c.seed), Gradient(c.w, c.h)}) {
            const std::vector<uint8_t> png = EncodePng(original, c.level);
            EXPECT_EQ(DecodePng(png), original);
        }
    }
}

TEST(PngEncode, EmptyBitmapIsAnError) {
    EXPECT_THROW(EncodePng(Bitmap32()), EPngError);
}

// Building blocks for hand-made files.
std::vector<uint8_t> U32(uint32_t v) {
    // PNG stores its integers with the highest byte first, whatever the byte order of the machine.
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// Lays out length, type, body and CRC, so a chunk takes its body plus 12 bytes. The length counts
// the body alone.
std::vector<uint8_t> Chunk(const char* type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out = U32(static_cast<uint32_t>(body.size()));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(type[i]));
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers the type and the body but not the length, hence the start at byte 4 and the
    // size plus 4. It is computed from the body as given, so a body that is wrong inside still
    // gets past the CRC check.
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, out.data() + 4, static_cast<uInt>(body.size() + 4)));
    const std::vector<uint8_t> c = U32(crc);
    out.insert(out.end(), c.begin(), c.end());
    return out;
}

// Nothing is checked here, so tests can ask for sizes, depths and colour types that the decoder
// must refuse. The body is 13 bytes and the chunk 25, which makes signature and header together 33
// bytes.
std::vector<uint8_t> Ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t ct, uint8_t il = 0) {
    std::vector<uint8_t> b = U32(w);
    const std::vector<uint8_t> hh = U32(h);
    b.insert(b.end(), hh.begin(), hh.end());
    b.insert(b.end(), {depth, ct, 0, 0, il});
    return Chunk("IHDR", b);
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw) {
    // compressBound gives the worst case, so one call to compress has room enough. It puts the
    // real length into n, and the resize below cuts the unused tail, which would otherwise follow
    // the stream as stray zeros.
    uLongf n = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(n);
    compress(out.data(), &n, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(n);
    return out;
}

const std::vector<uint8_t> kSig = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Joins the parts in order. An empty part adds nothing, which lets a caller leave out an optional
// chunk in place.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A valid 2x2 8-bit RGBA file with the given raw (filtered) rows.
std::vector<uint8_t> Rgba2x2(const std::vector<uint8_t>& raw) {
    return Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("IDAT", Zlib(raw)), Chunk("IEND", {})});
}

// Two rows of one filter byte and eight pixel bytes. The second row starts at index 9 with filter
// 1 (Sub), so its last four bytes are differences from the pixel to the left.
const std::vector<uint8_t> kRaw2x2 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 9, 9, 9, 1, 1, 1, 1};

// Returns the offset of the chunk's length field, so its type is at 4 and its body at 8 past the
// result, or npos if the type is not there. It starts after the 8-byte signature and steps by the
// body length plus 12. The loop condition keeps length and type inside the data.
size_t FindChunk(const std::vector<uint8_t>& png, const char* type) {
    for (size_t i = 8; i + 8 <= png.size();
         i += 12 + ((png[i] << 24) | (png[i + 1] << 16) | (png[i + 2] << 8) | png[i + 3]))
        if (std::memcmp(png.data() + i + 4, type, 4) == 0) return i;
    return std::string::npos;
}

TEST(PngDecode, HandMadeFileDecodes) {
    const Bitmap32 b = DecodePng(Rgba2x2(kRaw2x2));
    // Four different values in a pixel show a swapped channel, which equal values would hide.
    EXPECT_EQ(b.Pixel(0, 0), MakeColor32(1, 2, 3, 4));
    EXPECT_EQ(b.Pixel(1, 0), MakeColor32(5, 6, 7, 8));
    EXPECT_EQ(b.Pixel(0, 1), MakeColor32(9, 9, 9, 9));
    EXPECT_EQ(b.Pixel(1, 1), MakeColor32(10, 10, 10, 10));  // Sub filter adds the left pixel
}

// Filters as the format defines them, byte by byte, to make filtered rows from plain ones.
uint8_t PaethOf(int a, int b, int c) {
    // Estimates the byte as left + above - above left and picks the neighbour nearest to that. For
    // a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and the result is
    // 20. Ties go to a, then b; another order would produce rows that no longer decode to the
    // plain ones. The estimate can be below 0 or above 255, so it stays an int.
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Puts a filter byte before each row and replaces the row by its differences from the prediction.
// Predictions use the plain bytes, which are what a decoder has restored by then. The list of
// types is repeated down the image, so {0} leaves all rows unfiltered.
std::vector<uint8_t> FilterRows(const std::vector<uint8_t>& plain, size_t rowBytes, size_t bpp,
                                const std::vector<int>& types) {
    std::vector<uint8_t> out;
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (size_t y = 0; y * rowBytes < plain.size(); ++y) {
        const uint8_t* row = plain.data() + y * rowBytes;
        // The row above the first one counts as zeros.
        const uint8_t* up = y == 0 ? zeros.data() : row - rowBytes;
        const int type = types[y % types.size()];
        out.push_back(static_cast<uint8_t>(type));
        for (size_t i = 0; i < rowBytes; ++i) {
            // The left neighbour is the matching byte one pixel back, not the previous byte. In
            // the first pixel of a row, both left neighbours count as zero.
            const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
            // The average is taken on ints, so the sum keeps its ninth bit: (200 + 100) / 2 is
            // 150, where a byte sum would have wrapped to 44 and given 22.
            const int pred = type == 1   ? a
                             : type == 2 ? b
                             : type == 3 ? (a + b) / 2
                             : type == 4 ? PaethOf(a, b, c)
                                         : 0;
            // The difference is kept modulo 256: 3 - 10 is stored as 249, and the decoder's 249 +
            // 10 wraps back to 3.
            out.push_back(static_cast<uint8_t>(row[i] - pred));
        }
    }
    return out;
}

// Every filter, after every other, for pixels of every size: the image, and rows of it alone,
// decode as its plain (unfiltered) copy does. Rows are decoded in pairs where they can be, so the
// order of filters and the row a sequence starts on both vary.
TEST(PngDecode, EveryFilterForEveryPixelSize) {
    const struct {
        uint8_t colorType, depth;
        size_t bitsPerPixel;
    } formats[] = {{0, 8, 8},   {4, 8, 16},  {2, 8, 24},  {6, 8, 32}, {0, 16, 16},
                   {4, 16, 32}, {2, 16, 48}, {6, 16, 64}, {0, 1, 1},  {3, 4, 4}};
    const std::vector<int> types = {4, 4, 1, 1, 3, 3, 4, 1, 3, 4, 3, 1, 0, 4, 2, 1, 0, 2, 1, 4};
    std::mt19937 rng(7);
    for (const auto& f : formats)
        for (uint32_t width : {1u, 2u, 37u})
            for (size_t shift : {0u, 1u}) {
                SCOPED_TRACE(testing::Message() << int{f.colorType} << "/" << int{f.depth} << " "
                                                << width << " px, shift " << shift);
                const uint32_t height = static_cast<uint32_t>(types.size());
                // Rows are padded to whole bytes: 37 pixels of 4 bits are 148 bits, and (148 + 7)
                // / 8 = 19 bytes.
                const size_t rowBytes = (width * f.bitsPerPixel + 7) / 8;
                // Pixels smaller than a byte are filtered against the byte before, so the distance
                // is never 0. With 0, FilterRows would predict a byte from itself.
                const size_t bpp = std::max<size_t>(1, f.bitsPerPixel / 8);
                std::vector<uint8_t> plain(rowBytes * height);
                for (uint8_t& v : plain) v = static_cast<uint8_t>(rng() & 0xFF);
                // Rotates the list by shift. With a shift of 1, each filter that stood on an even
                // row moves to an odd one and the other way round, which changes the pairs that
                // decoding in twos sees.
                std::vector<int> shifted(types.begin() + shift, types.end());
                shifted.insert(shifted.end(), types.begin(), types.begin() + shift);
                // Sixteen entries cover the 4-bit indexes, so random pixel bytes cannot point past
                // the palette.
                std::vector<uint8_t> palette(3 * 16);
                for (uint8_t& v : palette) v = static_cast<uint8_t>(rng() & 0xFF);
                const auto file = [&](const std::vector<int>& t) {
                    return Cat({kSig, Ihdr(width, height, f.depth, f.colorType),
                                f.colorType == 3 ? Chunk("PLTE", palette) : std::vector<uint8_t>{},
                                Chunk("IDAT", Zlib(FilterRows(plain, rowBytes, bpp, t))),
                                Chunk("IEND", {})});
                };
                const std::vector<uint8_t> filtered = file(shifted);
                // The reference goes through the same decoder with filter 0 throughout, so a
                // difference can come from undoing filters but not from converting colours.
                const Bitmap32 plainImage = DecodePng(file({0}));
                EXPECT_EQ(DecodePng(filtered), plainImage);
                // Rows alone, ending on an odd row.
                EXPECT_EQ(DecodePngRows(filtered.data(), filtered.size(), 2, height - 5),
                          plainImage.Copy(Rect::FromSize(0, 2, plainImage.Width(), height - 5)));
                EXPECT_NO_THROW(CheckPng(filtered.data(), filtered.size()));
            }
}

TEST(PngDecode, CorruptFilesAreErrors) {
    const std::vector<uint8_t> good = Rgba2x2(kRaw2x2);
    // Points at the length field of IDAT, so idat + 8 in the cases is the first byte of the body.
    // Changing that byte leaves the stored CRC stale.
    const size_t idat = FindChunk(good, "IDAT");
    ASSERT_NE(idat, std::string::npos);
    const std::vector<uint8_t> idatZ = Zlib(kRaw2x2);
    // Applies one change to a fresh copy, so the cases do not build on each other.
    const auto with = [&](const std::function<void(std::vector<uint8_t>&)>& f) {
        std::vector<uint8_t> v = good;
        f(v);
        return v;
    };
    std::vector<uint8_t> badFilter = kRaw2x2;
    // Index 9 is the filter byte of the second row; the format defines 0 to 4.
    badFilter[9] = 5;
    std::vector<uint8_t> badAdler = idatZ;
    // A zlib stream ends with its Adler-32 checksum. Chunk computes the CRC after this change, so
    // the CRC is right and just the inner checksum is wrong.
    badAdler.back() ^= 1;
    // The last 3 of 18 bytes are missing before compression, so the zlib stream itself is complete
    // and correct but holds too few pixels.
    const std::vector<uint8_t> shortRaw(kRaw2x2.begin(), kRaw2x2.end() - 3);
    // Two rows of a filter byte and two one-byte indexes: the right amount of data for a 2x2
    // palette image, so the palette faults are not masked by a length error.
    const std::vector<uint8_t> rawGrey(2 * (1 + 2), 0);

    // In the IHDR case, 8 + 8 + 13 steps over the signature, the length and type, and the body to
    // the first CRC byte. The two bad chunk lengths are written with U32 by hand, because Chunk
    // always stores the true length.
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"zero size", {}},
        {"signature only", kSig},
        {"wrong signature", with([](auto& v) { v[1] = 'Q'; })},
        {"bad CRC of IHDR", with([](auto& v) { v[8 + 8 + 13] ^= 0x01; })},
        {"bad CRC of IDAT", with([&](auto& v) { v[idat + 8] ^= 0x01; })},
        {"truncated in IDAT", std::vector<uint8_t>(good.begin(), good.begin() + idat + 10)},
        {"truncated before IEND", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"truncated IEND", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"bad filter type", Rgba2x2(badFilter)},
        {"image data too short", Rgba2x2(shortRaw)},
        {"bad zlib checksum",
         Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("IDAT", badAdler), Chunk("IEND", {})})},
        {"not zlib data",
         Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("IDAT", {1, 2, 3, 4, 5, 6}), Chunk("IEND", {})})},
        {"zlib stream cut short",
         Cat({kSig, Ihdr(2, 2, 8, 6),
              Chunk("IDAT", std::vector<uint8_t>(idatZ.begin(), idatZ.end() - 6)),
              Chunk("IEND", {})})},
        {"no IDAT", Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("IEND", {})})},
        {"IHDR not first", Cat({kSig, Chunk("tEXt", {'a', 0, 'b'}), Ihdr(2, 2, 8, 6),
                                Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"IHDR twice",
         Cat({kSig, Ihdr(2, 2, 8, 6), Ihdr(2, 2, 8, 6), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"short IHDR", Cat({kSig, Chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, 6, 0, 0}),
                            Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"zero width", Cat({kSig, Ihdr(0, 2, 8, 6), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"huge size",
         Cat({kSig, Ihdr(100000, 100000, 8, 6), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"width over 2^31",
         Cat({kSig, Ihdr(0x80000000u, 1, 8, 6), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"just over the pixel cap",
         Cat({kSig, Ihdr(8193, 8192, 1, 0), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"large size, little data",
         Cat({kSig, Ihdr(8000, 8000, 8, 6), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"RGB with depth 4",
         Cat({kSig, Ihdr(2, 2, 4, 2), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"palette with depth 16",
         Cat({kSig, Ihdr(2, 2, 16, 3), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"colour type 5", Cat({kSig, Ihdr(2, 2, 8, 5), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"interlace method 2",
         Cat({kSig, Ihdr(2, 2, 8, 6, 2), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"palette image without PLTE",
         Cat({kSig, Ihdr(2, 2, 8, 3), Chunk("IDAT", Zlib(rawGrey)), Chunk("IEND", {})})},
        {"PLTE length not a multiple of 3",
         Cat({kSig, Ihdr(2, 2, 8, 3), Chunk("PLTE", {1, 2, 3, 4}), Chunk("IDAT", Zlib(rawGrey)),
              Chunk("IEND", {})})},
        {"unknown critical chunk", Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("ABCD", {1}),
                                        Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"chunk type not letters", Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("ab1d", {1}),
                                        Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"chunk length over 2^31",
         Cat({kSig, Ihdr(2, 2, 8, 6), U32(0x80000010u), {'I', 'D', 'A', 'T', 0, 0, 0, 0}})},
        {"chunk longer than the file",
         Cat({kSig, Ihdr(2, 2, 8, 6), U32(1000), {'I', 'D', 'A', 'T', 0, 0, 0, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(DecodePng(c.data.data(), c.data.size()), EPngError);
        // The check without the image refuses exactly what the decoder refuses.
        EXPECT_THROW(CheckPng(c.data.data(), c.data.size()), EPngError);
        // The constructor itself must refuse the data, before a cell is asked for.
        EXPECT_THROW(platform::PngCells(c.data, 2), EPngError);
    }
    EXPECT_THROW(DecodePng(nullptr, 0), EPngError);
}

TEST(PngDecode, SizeFromTheHeaderAlone) {
    const std::vector<uint8_t> idatZ = Zlib(kRaw2x2);
    const platform::PngSize two = platform::ReadPngSize(Rgba2x2(kRaw2x2));
    EXPECT_EQ(two.Width, 2);
    EXPECT_EQ(two.Height, 2);
    // Only the header is read: image data that would not decode does not matter.
    const std::vector<uint8_t> big =
        Cat({kSig, Ihdr(8000, 30, 8, 6), Chunk("IDAT", {1, 2, 3}), Chunk("IEND", {})});
    EXPECT_EQ(platform::ReadPngSize(big).Width, 8000);
    // 33 bytes are the signature and the whole IHDR chunk, the least that is accepted; the case
    // with 32 bytes below lacks the last CRC byte.
    EXPECT_EQ(platform::ReadPngSize(std::vector<uint8_t>(big.begin(), big.begin() + 33)).Height,
              30);

    std::vector<uint8_t> badCrc = Rgba2x2(kRaw2x2);
    badCrc[8 + 8 + 13] ^= 0x01;
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"zero size", {}},
        {"signature only", kSig},
        {"header cut short", std::vector<uint8_t>(big.begin(), big.begin() + 32)},
        {"bad CRC of IHDR", badCrc},
        {"IHDR not first", Cat({kSig, Chunk("tEXt", {'a', 0, 'b'}), Ihdr(2, 2, 8, 6),
                                Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"zero width", Cat({kSig, Ihdr(0, 2, 8, 6), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"over the pixel cap",
         Cat({kSig, Ihdr(100000, 100000, 8, 6), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"colour type 5", Cat({kSig, Ihdr(2, 2, 8, 5), Chunk("IDAT", idatZ), Chunk("IEND", {})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(platform::ReadPngSize(c.data), EPngError);
    }
}

TEST(PngDecode, TolerableOddities) {
    const std::vector<uint8_t> idatZ = Zlib(kRaw2x2);
    const Bitmap32 want = DecodePng(Rgba2x2(kRaw2x2));
    std::vector<uint8_t> badCrcText = Chunk("tEXt", {'a', 0, 'b'});
    // The last byte of a chunk belongs to its CRC, so the text stays intact and the checksum
    // fails. Ancillary chunks may be skipped, unlike the critical ones in CorruptFilesAreErrors.
    badCrcText.back() ^= 1;
    std::vector<uint8_t> extra = kRaw2x2;
    // Nine bytes are one more complete row, so the surplus looks like image data and must be
    // ignored.
    extra.insert(extra.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The cut falls inside the zlib stream, so the parts inflate correctly only as one continuous
    // stream.
    const size_t half = idatZ.size() / 2;
    const struct {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"ancillary chunks", Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("tEXt", {'a', 0, 'b'}),
                                  Chunk("IDAT", idatZ), Chunk("zzzz", {}), Chunk("IEND", {})})},
        {"ancillary chunk with a bad CRC",
         Cat({kSig, Ihdr(2, 2, 8, 6), badCrcText, Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"image data split over three IDAT, one empty",
         Cat({kSig, Ihdr(2, 2, 8, 6),
              Chunk("IDAT", std::vector<uint8_t>(idatZ.begin(), idatZ.begin() + half)),
              Chunk("IDAT", {}),
              Chunk("IDAT", std::vector<uint8_t>(idatZ.begin() + half, idatZ.end())),
              Chunk("IEND", {})})},
        {"more image data than needed",
         Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("IDAT", Zlib(extra)), Chunk("IEND", {})})},
        {"tRNS on an RGBA image", Cat({kSig, Ihdr(2, 2, 8, 6), Chunk("tRNS", {0, 1}),
                                       Chunk("IDAT", idatZ), Chunk("IEND", {})})},
        {"data after IEND", Cat({Rgba2x2(kRaw2x2), {1, 2, 3}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap32 got;
        ASSERT_NO_THROW(got = DecodePng(c.data));
        EXPECT_EQ(got, want);
    }
}

TEST(PngDecode, PaletteIndexPastThePaletteIsOpaqueBlack) {
    // 1x2 palette image, 8-bit indexes 0 and 7 with a one-entry palette.
    const std::vector<uint8_t> raw = {0, 0, 0, 7};
    // The single PLTE entry is index 0, so index 7 in the second row has no colour of its own.
    const Bitmap32 b = DecodePng(Cat({kSig, Ihdr(1, 2, 8, 3), Chunk("PLTE", {10, 20, 30}),
                                      Chunk("IDAT", Zlib(raw)), Chunk("IEND", {})}));
    EXPECT_EQ(b.Pixel(0, 0), MakeColor32(10, 20, 30));
    EXPECT_EQ(b.Pixel(0, 1), MakeColor32(0, 0, 0));
}

TEST(PngDecode, EveryTruncationIsAnErrorNeverACrash) {
    const std::vector<uint8_t> png = EncodePng(Gradient(40, 30));
    // Runs up to one byte short of the file, which cuts into the CRC of IEND after the pixels are
    // complete. The full length is checked below, so the failures come from the cutting and not
    // from the file.
    for (size_t n = 0; n < png.size(); ++n) {
        EXPECT_THROW(DecodePng(png.data(), n), EPngError) << "length " << n;
        EXPECT_THROW(CheckPng(png.data(), n), EPngError) << "length " << n;
    }
    EXPECT_NO_THROW(CheckPng(png.data(), png.size()));
}

// Rows decoded alone are the same rows as in the whole image, for every colour type, depth and
// interlace; rows outside the image are an error.
TEST(PngDecode, RowsAloneAsInTheWholeImage) {
    for (const PngSample& s : kPngSamples) {
        SCOPED_TRACE(s.name);
        const Bitmap32 whole = DecodePng(s.data, s.size);
        EXPECT_NO_THROW(CheckPng(s.data, s.size));
        // The first row, all rows, the lower half and the last row. For height 5 the half starts
        // at 2 and has (5 + 1) / 2 = 3 rows, ending exactly at the bottom.
        const struct {
            int first, count;
        } bands[] = {{0, 1}, {0, s.height}, {s.height / 2, (s.height + 1) / 2}, {s.height - 1, 1}};
        for (const auto& b : bands) {
            SCOPED_TRACE(std::to_string(b.first) + " + " + std::to_string(b.count));
            EXPECT_EQ(DecodePngRows(s.data, s.size, b.first, b.count),
                      whole.Copy(Rect::FromSize(0, b.first, s.width, b.count)));
        }
        // Asking for no rows gives an empty bitmap and is not an error.
        EXPECT_TRUE(DecodePngRows(s.data, s.size, 0, 0).Empty());
        // Cut into cells: each as in the whole image, whole cells only, whether kept
        // compressed or decoded from the data beyond the kept ones.
        const std::vector<uint8_t> bytes(s.data, s.data + s.size);
        for (int cell : {1, 2, 5})
            for (int kept : {platform::kPngCellsKept, 0, 7}) {
                const platform::PngCells cells(bytes, cell, kept);
                // Division drops a partial column at the right edge, and the count does the same
                // at the bottom. If a cell is larger than the image the count is 0, so the loop
                // does not run and i % columns is never evaluated with 0 columns.
                const int columns = s.width / cell;
                ASSERT_EQ(cells.Count(), columns * (s.height / cell));
                for (int i = 0; i < cells.Count(); ++i)
                    ASSERT_EQ(cells.Cell(i),
                              whole.Copy(Rect::FromSize((i % columns) * cell, (i / columns) * cell,
                                                        cell, cell)))
                        << "cell " << cell << ", kept " << kept << ", index " << i;
                // Indexes end at Count() - 1. With no whole cells this asks for index 0, which
                // must fail as well.
                EXPECT_THROW(cells.Cell(cells.Count()), EPngError);
            }
        EXPECT_THROW(DecodePngRows(s.data, s.size, s.height, 1), EPngError);
        EXPECT_THROW(DecodePngRows(s.data, s.size, -1, 1), EPngError);
    }
}

// The image read from the top in bands of `band` rows.
Bitmap32 ReadInBands(const uint8_t* data, size_t size, int band) {
    platform::PngRowReader reader(data, size);
    Bitmap32 out(reader.Width(), reader.Height());
    for (int y = 0; y < reader.Height(); y += band) {
        // The reader moves on by itself, and y is just the target row in the bitmap, so the two
        // must agree. EXPECT is used because ASSERT needs a function returning void.
        EXPECT_EQ(reader.NextRow(), y);
        // The last band is cut to what is left: 30 rows in bands of 4 end with 2 rows at y = 28.
        reader.Read(out, y, std::min(band, reader.Height() - y));
    }
    return out;
}

// Rows read a band at a time are those of the whole image, for every colour type, depth and
// interlace and bands that split the filters' row pairs anywhere; reading beyond the image or
// into a bitmap of another width is an error.
TEST(PngDecode, RowsReadInBandsAsInTheWholeImage) {
    for (const PngSample& s : kPngSamples) {
        SCOPED_TRACE(s.name);
        const Bitmap32 whole = DecodePng(s.data, s.size);
        for (int band : {1, 2, 3, s.height})
            EXPECT_EQ(ReadInBands(s.data, s.size, band), whole) << "bands of " << band;
        platform::PngRowReader reader(s.data, s.size);
        Bitmap32 wrong(s.width + 1, s.height);
        EXPECT_THROW(reader.Read(wrong, 0, 1), EPngError);
        Bitmap32 rows(s.width, s.height);
        // Rows 1 to height do not fit into a bitmap of that height. The refused reads must leave
        // the reader at the first row, since the next line still reads the whole image.
        EXPECT_THROW(reader.Read(rows, 1, s.height), EPngError);
        reader.Read(rows, 0, s.height);
        EXPECT_THROW(reader.Read(rows, 0, 1), EPngError);
    }
    // A large image in bands: pieces of the inflated data end inside a row.
    const std::vector<uint8_t> large = EncodePng(RandomBitmap(1500, 40, 8));
    // A row here is 1 + 1500 * 4 = 6001 bytes of noise that hardly compresses, and 40 rows in
    // bands of 7 end with a band of 5.
    EXPECT_EQ(ReadInBands(large.data(), large.size(), 7), DecodePng(large));
}

// Data that fails to decode fails when read in bands: on opening or on reading a band.
TEST(PngDecode, TruncatedDataFailsInBandsToo) {
    const std::vector<uint8_t> png = EncodePng(Gradient(40, 30));
    for (size_t n = 0; n < png.size(); ++n)
        EXPECT_THROW(ReadInBands(png.data(), n, 4), EPngError) << "length " << n;
}

// Rows written a band at a time give the file of the whole image, whichever way zlib is fed;
// rows beyond the image, of another width or missing at the end are errors.
TEST(PngEncode, RowsWrittenInBandsGiveTheWholeFile) {
    // A band of 40 leaves a single row of the 41-row image for the last write, and 1000 passes
    // either image in one piece.
    for (const Bitmap32& original : {RandomBitmap(300, 41, 6), Gradient(64, 64)})
        for (int band : {1, 3, 40, 1000}) {
            SCOPED_TRACE(testing::Message() << original.Width() << " wide, bands of " << band);
            platform::PngWriter writer(original.Width(), original.Height(), 6);
            for (int y = 0; y < original.Height(); y += band)
                writer.Write(original.Copy(
                    Rect::FromSize(0, y, original.Width(), std::min(band, original.Height() - y))));
            // Compares the bytes of the files, not the decoded pixels, so banding may not change
            // the filters chosen or the compressed stream.
            EXPECT_EQ(writer.Finish(), EncodePng(original, 6));
        }
    platform::PngWriter writer(4, 3);
    EXPECT_THROW(writer.Write(Bitmap32(5, 1)), EPngError);
    // Two of three rows are in, so Finish is one short and two more would be one too many. Both
    // refusals must leave the writer usable, as the single row after them completes the image.
    writer.Write(Bitmap32(4, 2));
    EXPECT_THROW(writer.Finish(), EPngError);
    EXPECT_THROW(writer.Write(Bitmap32(4, 2)), EPngError);
    writer.Write(Bitmap32(4, 1));
    EXPECT_EQ(DecodePng(writer.Finish()), Bitmap32(4, 3));
    EXPECT_THROW(platform::PngWriter(0, 3), EPngError);
}

TEST(PngDecode, EverySingleByteFlipIsHandled) {
    // Each flip is either caught (bad CRC, bad header...) or decodes to some image; never UB.
    const std::vector<uint8_t> png = EncodePng(Gradient(9, 7));
    for (size_t i = 0; i < png.size(); ++i) {
        std::vector<uint8_t> v = png;
        // In a chunk type this bit is the letter's case, so a flip can also turn a critical chunk
        // into an ancillary one, such as IEND into iEND.
        v[i] ^= 0x20;
        try {
            // The image is dropped, since either outcome is accepted. An exception of another type
            // is not caught here and fails the test.
            DecodePng(v);
        } catch (const EPngError&) {
        }
    }
}

using PngFileTest = TempFolderTest;

TEST_F(PngFileTest, SaveThenLoad) {
    const Bitmap32 b = Gradient(33, 21);
    const std::u16string path = Path(u"obrázek i24");  // no extension, non-ASCII
    platform::SavePngFile(path, b);
    EXPECT_EQ(platform::LoadPngFile(path), b);
    platform::SavePngFile(path, Gradient(5, 5));  // replaces the file
    EXPECT_EQ(platform::LoadPngFile(path), Gradient(5, 5));
}

// Trouble with the file itself raises EInOutError, while a file that opens but holds no PNG raises
// EPngError, so callers can tell them apart.
TEST_F(PngFileTest, Failures) {
    EXPECT_THROW(platform::LoadPngFile(Path(u"missing.png")), platform::EInOutError);
    EXPECT_THROW(platform::SavePngFile(Path(u"no-such-dir/x.png"), Gradient(2, 2)),
                 platform::EInOutError);
    {
        std::FILE* f = std::fopen((dir_ / "text.png").string().c_str(), "wb");
        // An assertion, because fputs on a null stream would crash the test program.
        ASSERT_NE(f, nullptr);
        std::fputs("not an image", f);
        std::fclose(f);
    }
    EXPECT_THROW(platform::LoadPngFile(Path(u"text.png")), EPngError);
}

}  // namespace
