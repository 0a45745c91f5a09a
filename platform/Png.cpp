#include "platform/Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/BinaryFile.h"
#include "platform/ScopeExit.h"

namespace platform {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// ParseHeader applies this limit to width and height too, so both fit an int.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

// Does not return, so code behind a check can rely on what the check demanded.
[[noreturn]] void Fail(const char16_t* what) {
    throw EPngError(std::u16string(u"Neplatný obrázek PNG: ") + what);
}

// Highest byte first: 00 00 01 00 gives 256. The casts come before the shifts because a byte of
// 0x80 or more, shifted by 24, would overflow a signed int.
uint32_t ReadU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Passing an earlier result as crc continues that sum over the next piece; 0 starts a new one.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // zlib takes uInt lengths; chunks are below 2^31, but feed in pieces to stay 32-bit clean.
    while (size > 0) {
        const uInt n = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = static_cast<uint32_t>(crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 0;
    int colorType = 0;
    bool interlaced = false;

    // Samples per pixel, where a palette index counts as one sample. For a parsed header the
    // default branch means type 6, as ParseHeader refuses other values.
    int Channels() const {
        switch (colorType) {
            case 0:
                return 1;
            case 2:
                return 3;
            case 3:
                return 1;
            case 4:
                return 2;
            default:
                return 4;
        }
    }
    // From 1 for one-bit grey to 64 for 16-bit RGBA. RowBytes rounds up to whole bytes: 10 one-bit
    // pixels take 2. FilterStride does not go below 1, so narrow pixels are filtered against the
    // previous byte.
    int BitsPerPixel() const { return depth * Channels(); }
    // Bytes of one unfiltered row of `w` pixels (without the filter byte).
    uint64_t RowBytes(uint64_t w) const { return (w * BitsPerPixel() + 7) / 8; }
    // Distance between a byte and the byte of the previous pixel, as the filters use it.
    size_t FilterStride() const { return static_cast<size_t>(std::max(1, BitsPerPixel() / 8)); }
};

// The length is tested before any byte is read, so d may point at a shorter body. All later size
// calculations rest on the limits checked here.
Header ParseHeader(const uint8_t* d, uint32_t length) {
    if (length != 13) Fail(u"chybná délka hlavičky");
    Header h;
    h.width = ReadU32(d);
    h.height = ReadU32(d + 4);
    h.depth = d[8];
    h.colorType = d[9];
    if (h.width == 0 || h.height == 0 || h.width > kMaxChunkLength || h.height > kMaxChunkLength)
        Fail(u"chybné rozměry");
    bool depthOk = false;
    switch (h.colorType) {
        case 0:
            depthOk = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
            break;
        case 3:
            depthOk = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
            break;
        case 2:
        case 4:
        case 6:
            depthOk = h.depth == 8 || h.depth == 16;
            break;
        default:
            Fail(u"neznámý typ barev");
    }
    if (!depthOk) Fail(u"chybná bitová hloubka");
    if (d[10] != 0) Fail(u"neznámá komprese");
    if (d[11] != 0) Fail(u"neznámé filtrování");
    if (d[12] > 1) Fail(u"neznámé prokládání");
    h.interlaced = d[12] == 1;
    // Multiplied in 64 bits, because 65536 x 65536 would wrap to 0 in 32 bits and pass the test.
    if (uint64_t{h.width} * h.height > kPngMaxPixels) Fail(u"obrázek je příliš velký");
    return h;
}

// The seven Adam7 passes: start and step in x and y.
struct Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
// One pass that takes every pixel, so DecodePass serves images without interlacing as well.
constexpr Pass kWhole = {0, 0, 1, 1};

// Counts the positions start, start + step and so on that lie below size: size 10, start 4, step 8
// gives (6 + 7) / 8 = 1. The comparison keeps the subtraction from wrapping when a small image has
// no pixel in the pass.
uint32_t PassSize(uint32_t size, uint32_t start, uint32_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

// Every row carries one filter byte in front: 5 x 5 pixels of 8-bit RGBA need 5 * (1 + 20) = 105
// bytes.
uint64_t ImageDataSize(const Header& h) {
    if (!h.interlaced) return uint64_t{h.height} * (1 + h.RowBytes(h.width));
    uint64_t total = 0;
    for (const Pass& p : kAdam7) {
        const uint32_t w = PassSize(h.width, p.x0, p.dx);
        const uint32_t ht = PassSize(h.height, p.y0, p.dy);
        // An empty pass has no rows and so no filter bytes either. DecodePass skips the same
        // passes; the two must agree or later passes would be read from the wrong place.
        if (w != 0 && ht != 0) total += uint64_t{ht} * (1 + h.RowBytes(w));
    }
    return total;
}

// Inflates the zlib stream to exactly `expected` bytes, growing the buffer only as data actually
// arrives, so a small file cannot demand a huge allocation. Data beyond the image is ignored.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& compressed, uint64_t expected) {
    if (expected > std::numeric_limits<size_t>::max() / 2) Fail(u"obrázek je příliš velký");
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) Fail(u"chyba knihovny zlib");
    const ScopeExit ender([&zs] { inflateEnd(&zs); });
    std::vector<uint8_t> out;
    const size_t want = static_cast<size_t>(expected);
    out.resize(std::min<size_t>(want, std::max<size_t>(size_t{1} << 16, compressed.size() * 4)));
    size_t inPos = 0;
    size_t outPos = 0;
    std::array<uint8_t, 4096> scratch;
    for (;;) {
        if (outPos == out.size() && out.size() < want)
            out.resize(std::min<size_t>(want, out.size() * 2));
        const bool full = outPos == want;
        // Past the expected size, keep inflating into scratch only to validate the stream's end.
        uint8_t* dst = full ? scratch.data() : out.data() + outPos;
        const size_t room = full ? scratch.size() : out.size() - outPos;
        const size_t inRoom = compressed.size() - inPos;
        zs.next_in = const_cast<Bytef*>(compressed.data() + inPos);
        zs.avail_in = static_cast<uInt>(std::min<size_t>(inRoom, 1u << 30));
        zs.next_out = dst;
        zs.avail_out = static_cast<uInt>(std::min<size_t>(room, 1u << 30));
        const uInt inBefore = zs.avail_in;
        const uInt outBefore = zs.avail_out;
        const int rc = inflate(&zs, Z_NO_FLUSH);
        inPos += inBefore - zs.avail_in;
        if (!full) outPos += outBefore - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_BUF_ERROR && inPos == compressed.size()) Fail(u"obrazová data jsou neúplná");
        if (rc != Z_OK && rc != Z_BUF_ERROR) Fail(u"obrazová data jsou poškozená");
        if (inBefore == zs.avail_in && outBefore == zs.avail_out)
            Fail(u"obrazová data jsou poškozená");
    }
    if (outPos < want) Fail(u"obrazová data jsou neúplná");
    out.resize(want);
    return out;
}

// Chooses the neighbour closest to a + b - c, where a is left, b above and c above left. For 10,
// 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and c wins.
inline uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
    // |p - a|, |p - b|, |p - c| for p = a + b - c, without forming p.
    const int pa = std::abs(int{b} - c);
    const int pb = std::abs(int{a} - c);
    const int pc = std::abs(int{a} + b - 2 * c);
    // Ties go to a, then to b. Encoder and decoder share this order; a different one would restore
    // other bytes.
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// The samples of one pixel (up to 8 bytes) widened to 16 bits, so that the filters of pixels of
// 3 to 8 bytes work on all bytes of a pixel at once; SIMD where the target has it, plain code
// where it does not (i686). Vectors go by reference: the i686 ABI has no SSE registers.
typedef int16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t PixelBytes __attribute__((vector_size(8)));

template <size_t N>
inline void LoadPixel(const uint8_t* p, Lanes& v) {
    PixelBytes bytes{};
    std::memcpy(&bytes, p, N);
    v = __builtin_convertvector(bytes, Lanes);
}

template <size_t N>
inline void StorePixel(uint8_t* p, const Lanes& v) {
    const PixelBytes bytes = __builtin_convertvector(v, PixelBytes);
    std::memcpy(p, &bytes, N);
}

inline void AbsLanes(Lanes& v) {
    const Lanes negated = -v;
    v = v > negated ? v : negated;
}

// Paeth's predictor without branches: `a` becomes the prediction.
inline void PaethLanes(Lanes& a, const Lanes& b, const Lanes& c) {
    Lanes pa = b - c, pb = a - c, pc = pa + pb;
    AbsLanes(pa);
    AbsLanes(pb);
    AbsLanes(pc);
    const Lanes bOrC = pb <= pc ? b : c;
    a = ((pa <= pb) & (pa <= pc)) ? a : bOrC;
}

// The prediction of Sub (1), Average (3) or Paeth (4) from the left, upper and upper-left
// pixels, into `a`.
inline void PredictLanes(int type, Lanes& a, const Lanes& b, const Lanes& c) {
    if (type == 3)
        a = (a + b) >> 1;
    else if (type == 4)
        PaethLanes(a, b, c);
}

// Decodes the pixel at byte i of `row` from its upper neighbour b; a and c, its left and
// upper-left neighbours, move on to the next pixel.
template <size_t N>
inline void UnfilterPixel(int type, uint8_t* row, size_t i, const Lanes& b, Lanes& a, Lanes& c) {
    Lanes x;
    LoadPixel<N>(row + i, x);
    PredictLanes(type, a, b, c);
    a = (a + x) & 0xFF;
    StorePixel<N>(row + i, a);
    c = b;
}

// Sub, Average and Paeth of a row of N-byte pixels, a pixel at a time (each depends on the
// decoded pixel to its left), in place.
template <size_t N>
void UnfilterPixels(int type, uint8_t* row, const uint8_t* prev, size_t n) {
    Lanes a{}, c{};  // zeros left of the first pixel
    for (size_t i = 0; i < n; i += N) {
        Lanes b;
        LoadPixel<N>(prev + i, b);
        UnfilterPixel<N>(type, row, i, b, a, c);
    }
}

// Two rows in place at once, the second one pixel behind the first: its pixel needs only pixels
// of the first that are decoded already, so the two chains of left neighbours run side by side.
template <size_t N>
void UnfilterPixelPair(int t0, uint8_t* r0, const uint8_t* prev, int t1, uint8_t* r1, size_t n) {
    Lanes a0{}, c0{}, a1{}, c1{}, b0;
    LoadPixel<N>(prev, b0);
    UnfilterPixel<N>(t0, r0, 0, b0, a0, c0);
    for (size_t i = N; i < n; i += N) {
        const Lanes b1 = a0;  // the first row's pixel above the second row's
        LoadPixel<N>(prev + i, b0);
        UnfilterPixel<N>(t0, r0, i, b0, a0, c0);
        UnfilterPixel<N>(t1, r1, i - N, b1, a1, c1);
    }
    UnfilterPixel<N>(t1, r1, n - N, a0, a1, c1);
}

// Calls f with std::integral_constant<size_t, bpp> where the pixel filters take pixels of bpp
// bytes; false for other sizes.
template <class F>
bool WithPixelSize(size_t bpp, F&& f) {
    const auto one = [&](auto size) { return bpp == size && (f(size), true); };
    return one(std::integral_constant<size_t, 3>{}) || one(std::integral_constant<size_t, 4>{}) ||
           one(std::integral_constant<size_t, 6>{}) || one(std::integral_constant<size_t, 8>{});
}

// Undoes the filters of two consecutive rows in place where both depend on their left
// neighbours and pixels are of 3 to 8 bytes; false (nothing done) otherwise.
bool UnfilterPair(int t0, uint8_t* r0, const uint8_t* prev, int t1, uint8_t* r1, size_t n,
                  size_t bpp) {
    const auto chained = [](int t) { return t == 1 || t == 3 || t == 4; };
    if (!chained(t0) || !chained(t1)) return false;
    return WithPixelSize(
        bpp, [&](auto size) { UnfilterPixelPair<decltype(size)::value>(t0, r0, prev, t1, r1, n); });
}

// Sub, Average and Paeth byte by byte, for pixels of one or two bytes (and packed samples).
void UnfilterBytes(int type, uint8_t* row, const uint8_t* prev, size_t n, size_t bpp) {
    for (size_t i = 0; i < n; ++i) {
        const uint8_t a = i >= bpp ? row[i - bpp] : 0;
        const uint8_t c = i >= bpp ? prev[i - bpp] : 0;
        const uint8_t pred = type == 1   ? a
                             : type == 3 ? static_cast<uint8_t>((unsigned{a} + prev[i]) >> 1)
                                         : Paeth(a, prev[i], c);
        row[i] = static_cast<uint8_t>(row[i] + pred);
    }
}

// Undoes the filter of one row of n bytes in place; `prev` is the unfiltered previous row (zeros
// above the first row).
void Unfilter(int type, uint8_t* row, const uint8_t* prev, size_t n, size_t bpp) {
    switch (type) {
        case 0:
            return;
        case 2:
            for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(row[i] + prev[i]);
            return;
        case 1:
        case 3:
        case 4:
            break;
        default:
            Fail(u"neznámý typ filtru řádku");
    }
    const bool byPixels = WithPixelSize(
        bpp, [&](auto size) { UnfilterPixels<decltype(size)::value>(type, row, prev, n); });
    if (!byPixels) UnfilterBytes(type, row, prev, n, bpp);
}

// Only the first size entries are valid. A size of 0 also tells DecodePng that no palette has been
// stored yet.
struct Palette {
    std::array<Color32, 256> colors{};
    int size = 0;
};

// The single colour that is shown clear in grey and RGB images, kept as raw samples at the image's
// own depth. Palette images do not use it; their alpha goes into the palette colours.
struct Transparency {
    bool present = false;
    uint16_t grey = 0;
    uint16_t r = 0, g = 0, b = 0;
};

// Turns one unfiltered row of w pixels into colours, placed every `dx` pixels from `out`.
void ConvertRow(const Header& h, const uint8_t* row, uint32_t w, Color32* out, uint32_t dx,
                const Palette& pal, const Transparency& trns) {
    const int d = h.depth;
    switch (h.colorType) {
        case 0: {
            if (d == 16) {
                for (uint32_t x = 0; x < w; ++x) {
                    // The comparison needs all 16 bits although only the high byte is shown:
                    // 0x1234 and 0x1235 look alike, yet only one of them may be the clear colour.
                    const uint16_t v = static_cast<uint16_t>((row[2 * x] << 8) | row[2 * x + 1]);
                    const uint8_t g = row[2 * x];
                    const uint8_t a = trns.present && v == trns.grey ? 0 : 255;
                    out[x * dx] = MakeColor32(g, g, g, a);
                }
            } else {
                // Stretches samples to the full range of 0 to 255: at depth 2 the mask is 3 and
                // the scale 85, so 2 becomes 170. At depth 8 the scale is 1.
                const unsigned mask = (1u << d) - 1;
                const unsigned scale = 255 / mask;
                for (uint32_t x = 0; x < w; ++x) {
                    const size_t bit = size_t{x} * d;
                    // Pixels are packed from the high bit down: at depth 2, pixel 1 starts at bit
                    // 2 and is shifted right by 8 - 2 - 2 = 4.
                    const unsigned v = (row[bit / 8] >> (8 - d - bit % 8)) & mask;
                    const uint8_t g = static_cast<uint8_t>(v * scale);
                    // Compares the sample before scaling, because the clear value is stored
                    // unscaled.
                    const uint8_t a = trns.present && v == trns.grey ? 0 : 255;
                    out[x * dx] = MakeColor32(g, g, g, a);
                }
            }
            break;
        }
        case 3: {
            const unsigned mask = (1u << d) - 1;
            for (uint32_t x = 0; x < w; ++x) {
                const size_t bit = size_t{x} * d;
                const unsigned v = (row[bit / 8] >> (8 - d - bit % 8)) & mask;
                // An index past the palette shows as opaque black, as common decoders do.
                out[x * dx] = static_cast<int>(v) < pal.size ? pal.colors[v] : 0xFF000000u;
            }
            break;
        }
        case 2: {
            if (d == 16) {
                for (uint32_t x = 0; x < w; ++x) {
                    const uint8_t* p = row + 6 * size_t{x};
                    // All three full samples must match; a single differing low byte leaves the
                    // pixel opaque.
                    const bool clear = trns.present && ((p[0] << 8) | p[1]) == trns.r &&
                                       ((p[2] << 8) | p[3]) == trns.g &&
                                       ((p[4] << 8) | p[5]) == trns.b;
                    out[x * dx] = MakeColor32(p[0], p[2], p[4], clear ? 0 : 255);
                }
            } else {
                for (uint32_t x = 0; x < w; ++x) {
                    const uint8_t* p = row + 3 * size_t{x};
                    const bool clear =
                        trns.present && p[0] == trns.r && p[1] == trns.g && p[2] == trns.b;
                    out[x * dx] = MakeColor32(p[0], p[1], p[2], clear ? 0 : 255);
                }
            }
            break;
        }
        case 4: {
            // Bytes per pixel, and below it the offset of alpha. At 16 bits only the high byte of
            // each sample is used, so grey is at 0 and alpha at 2.
            const size_t step = d == 16 ? 4 : 2;
            const size_t alpha = d == 16 ? 2 : 1;
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* p = row + step * x;
                out[x * dx] = MakeColor32(p[0], p[0], p[0], p[alpha]);
            }
            break;
        }
        default: {
            const size_t step = d == 16 ? 8 : 4;
            // Distance between samples of one pixel: at 16 bits the high bytes are at 0, 2, 4 and
            // 6.
            const size_t c = d == 16 ? 2 : 1;
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* p = row + step * x;
                out[x * dx] = MakeColor32(p[0], p[c], p[2 * c], p[3 * c]);
            }
            break;
        }
    }
}

// Unfilters and converts one pass (or the whole image) from `data`; returns the bytes used.
size_t DecodePass(const Header& h, const Pass& p, uint8_t* data, const Palette& pal,
                  const Transparency& trns, Bitmap32& bmp) {
    const uint32_t w = PassSize(h.width, p.x0, p.dx);
    const uint32_t ht = PassSize(h.height, p.y0, p.dy);
    if (w == 0 || ht == 0) return 0;
    const size_t rowBytes = static_cast<size_t>(h.RowBytes(w));
    const size_t bpp = h.FilterStride();
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prev = zeros.data();
    const auto convert = [&](const uint8_t* row, uint32_t y) {
        ConvertRow(h, row, w, bmp.PixelPtr(static_cast<int>(p.y0 + y * p.dy)) + p.x0, p.dx, pal,
                   trns);
    };
    for (uint32_t y = 0; y < ht;) {
        uint8_t* line = data + size_t{y} * (rowBytes + 1);
        uint8_t* row = line + 1;
        uint8_t* next = row + rowBytes;  // the filter byte of the row below
        if (y + 1 < ht && UnfilterPair(line[0], row, prev, next[0], next + 1, rowBytes, bpp)) {
            convert(row, y);
            convert(next + 1, y + 1);
            prev = next + 1;
            y += 2;
            continue;
        }
        Unfilter(line[0], row, prev, rowBytes, bpp);
        convert(row, y);
        prev = row;
        ++y;
    }
    return size_t{ht} * (rowBytes + 1);
}

// The counterpart of ReadU32: 258 is written as 00 00 01 02.
void WriteU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the checksum covers type and data; start is therefore
// taken after the length. The type must have four characters, and data may be null when size is 0.
void WriteChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    WriteU32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size > 0) out.insert(out.end(), data, data + size);
    WriteU32(out, Crc(out.data() + start, size + 4));
}

void CheckSignature(const uint8_t* data, size_t size) {
    // Null and size are tested first, since memcmp needs the full eight bytes.
    if (data == nullptr || size < kSignature.size() ||
        std::memcmp(data, kSignature.data(), kSignature.size()) != 0)
        Fail(u"chybný podpis souboru");
}

}  // namespace

// Needs only the first 33 bytes of an image and decodes no pixels. Later chunks are not looked at,
// so a size returned here does not promise that DecodePng will succeed.
PngSize ReadPngSize(const uint8_t* data, size_t size) {
    CheckSignature(data, size);
    // Four bytes each for length, type and checksum, and 13 of header data.
    constexpr size_t kHeaderChunk = 12 + 13;
    if (size - kSignature.size() < kHeaderChunk) Fail(u"soubor je zkrácený");
    const uint8_t* chunk = data + kSignature.size();
    if (ReadU32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) Fail(u"chybí hlavička");
    if (Crc(chunk + 4, 4 + 13) != ReadU32(chunk + 8 + 13)) Fail(u"chybný kontrolní součet bloku");
    const Header h = ParseHeader(chunk + 8, 13);
    return {static_cast<int>(h.width), static_cast<int>(h.height)};
}

namespace {

// The chunks of a PNG image as the decoder needs them: header, palette, transparency and the
// image data still compressed.
struct ParsedPng {
    Header h;
    Palette pal;
    Transparency trns;
    std::vector<uint8_t> idat;
};

ParsedPng ParsePng(const uint8_t* data, size_t size) {
    CheckSignature(data, size);
    size_t pos = kSignature.size();
    Header h;
    bool haveHeader = false;
    bool haveEnd = false;
    bool idatSeen = false;
    Palette pal;
    Transparency trns;
    std::vector<uint8_t> idat;
    std::array<uint8_t, 256> paletteAlpha;
    paletteAlpha.fill(255);
    int paletteAlphaCount = 0;

    while (!haveEnd) {
        if (size - pos < 12) Fail(u"soubor je zkrácený");
        const uint32_t length = ReadU32(data + pos);
        if (length > kMaxChunkLength) Fail(u"chybná délka bloku");
        if (size - pos - 12 < length) Fail(u"soubor je zkrácený");
        const uint8_t* type = data + pos + 4;
        const uint8_t* body = type + 4;
        for (int i = 0; i < 4; ++i) {
            const uint8_t c = type[i];
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) Fail(u"chybný typ bloku");
        }
        const bool critical = (type[0] & 0x20) == 0;
        const bool crcOk = Crc(type, size_t{length} + 4) == ReadU32(body + length);
        pos += size_t{length} + 12;
        if (!crcOk) {
            if (critical) Fail(u"chybný kontrolní součet bloku");
            continue;
        }
        const auto is = [&](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (!haveHeader) {
            if (!is("IHDR")) Fail(u"chybí hlavička");
            h = ParseHeader(body, length);
            haveHeader = true;
        } else if (is("IHDR")) {
            Fail(u"opakovaná hlavička");
        } else if (is("PLTE")) {
            if (idatSeen || pal.size != 0) Fail(u"paleta na chybném místě");
            if (length % 3 != 0 || length == 0 || length > 768) Fail(u"chybná délka palety");
            if (h.colorType == 3) {
                pal.size = static_cast<int>(length / 3);
                for (int i = 0; i < pal.size; ++i)
                    pal.colors[i] = MakeColor32(body[3 * i], body[3 * i + 1], body[3 * i + 2]);
            }
        } else if (is("IDAT")) {
            if (h.colorType == 3 && pal.size == 0) Fail(u"chybí paleta");
            idatSeen = true;
            idat.insert(idat.end(), body, body + length);
        } else if (is("IEND")) {
            haveEnd = true;
        } else if (is("tRNS")) {
            // Ancillary: a misplaced or malformed one is ignored.
            if (idatSeen) continue;
            if (h.colorType == 3 && length <= 256) {
                std::copy(body, body + length, paletteAlpha.begin());
                paletteAlphaCount = static_cast<int>(length);
            } else if (h.colorType == 0 && length == 2) {
                trns.present = true;
                trns.grey = static_cast<uint16_t>((body[0] << 8) | body[1]);
            } else if (h.colorType == 2 && length == 6) {
                trns.present = true;
                trns.r = static_cast<uint16_t>((body[0] << 8) | body[1]);
                trns.g = static_cast<uint16_t>((body[2] << 8) | body[3]);
                trns.b = static_cast<uint16_t>((body[4] << 8) | body[5]);
            }
        } else if (critical) {
            Fail(u"neznámý povinný blok");
        }
    }
    if (!idatSeen) Fail(u"chybí obrazová data");
    for (int i = 0; i < paletteAlphaCount && i < pal.size; ++i)
        pal.colors[i] = (pal.colors[i] & 0x00FFFFFFu) | (Color32{paletteAlpha[i]} << 24);
    if (h.depth < 16) {
        // Samples narrower than 16 bits can never match a tRNS value above their range.
        const unsigned limit = (1u << h.depth) - 1;
        if (h.colorType == 0 && trns.grey > limit) trns.present = false;
        if (h.colorType == 2 && (trns.r > limit || trns.g > limit || trns.b > limit))
            trns.present = false;
    }

    return {h, pal, trns, std::move(idat)};
}

// Inflates the image data of a non-interlaced image one filtered row at a time.
class RowInflater {
public:
    RowInflater(const std::vector<uint8_t>& compressed, size_t lineBytes)
        : line_(lineBytes), buf_(std::max<size_t>(2 * lineBytes, 16 * 1024)) {
        if (inflateInit(&zs_) != Z_OK) Fail(u"chyba knihovny zlib");
        zs_.next_in = const_cast<Bytef*>(compressed.data());
        zs_.avail_in = static_cast<uInt>(std::min<size_t>(compressed.size(), 1u << 30));
    }
    ~RowInflater() { inflateEnd(&zs_); }
    // A copy goes on from the same place of the same data.
    RowInflater(const RowInflater& other)
        : line_(other.line_),
          buf_(other.buf_),
          begin_(other.begin_),
          end_(other.end_),
          ended_(other.ended_) {
        if (inflateCopy(&zs_, const_cast<z_stream*>(&other.zs_)) != Z_OK)
            Fail(u"chyba knihovny zlib");
    }
    RowInflater& operator=(const RowInflater&) = delete;

    // The next line (or `count` lines, one after the other): filter byte, then the row; valid,
    // and free to be unfiltered in place, until the next call. Inflates ahead into a buffer of
    // several lines, so that zlib works on large pieces.
    uint8_t* Next(size_t count = 1) {
        const size_t want = line_ * count;
        if (end_ - begin_ < want) {
            std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
            while (end_ < want) {
                if (ended_) Fail(u"obrazová data jsou neúplná");
                Inflate(buf_.data() + end_, buf_.size() - end_, end_);
            }
        }
        uint8_t* line = buf_.data() + begin_;
        begin_ += want;
        return line;
    }
    // After the last line: the stream must end (data beyond the image is ignored, as the whole
    // decoder ignores it).
    void CheckEnd() {
        std::array<uint8_t, 4096> scratch;
        size_t ignored = 0;
        while (!ended_) Inflate(scratch.data(), scratch.size(), ignored);
    }

private:
    void Inflate(uint8_t* out, size_t room, size_t& have) {
        zs_.next_out = out;
        zs_.avail_out = static_cast<uInt>(room);
        const uInt inBefore = zs_.avail_in, outBefore = zs_.avail_out;
        const int rc = inflate(&zs_, Z_NO_FLUSH);
        have += outBefore - zs_.avail_out;
        if (rc == Z_STREAM_END) {
            ended_ = true;
            return;
        }
        if (rc == Z_BUF_ERROR && zs_.avail_in == 0) Fail(u"obrazová data jsou neúplná");
        if (rc != Z_OK && rc != Z_BUF_ERROR) Fail(u"obrazová data jsou poškozená");
        if (inBefore == zs_.avail_in && outBefore == zs_.avail_out)
            Fail(u"obrazová data jsou poškozená");
    }

    size_t line_;
    std::vector<uint8_t> buf_;
    size_t begin_ = 0, end_ = 0;
    z_stream zs_{};
    bool ended_ = false;
};

// Whether the compressed data can inflate to the image data at all (deflate's largest ratio is
// 1032 to 1); an image that cannot is truncated, whatever its data holds.
bool CanHoldImage(const ParsedPng& png) {
    constexpr uint64_t kMaxInflateRatio = 1032;
    return ImageDataSize(png.h) <= (uint64_t{png.idat.size()} + 1) * kMaxInflateRatio;
}

// Where the decoding of a non-interlaced image's rows stands: the data inflated so far, the next
// row and the last row unfiltered (zeros above the first row).
struct RowCursor {
    RowCursor(const Header& h, const std::vector<uint8_t>& compressed)
        : rows(compressed, static_cast<size_t>(h.RowBytes(h.width)) + 1),
          prev(static_cast<size_t>(h.RowBytes(h.width)), 0) {}

    RowInflater rows;
    std::vector<uint8_t> prev;
    uint32_t y = 0;
};

// Rows at.y .. end - 1 of a non-interlaced image, inflated a pair at a time straight into the
// rows their filters are undone in; take(row, y) gets each row unfiltered.
template <class Take>
void UnfilterRows(const Header& h, RowCursor& at, uint32_t end, Take&& take) {
    const size_t rowBytes = static_cast<size_t>(h.RowBytes(h.width));
    const size_t bpp = h.FilterStride();
    std::vector<uint8_t>& prev = at.prev;
    for (; at.y + 1 < end; at.y += 2) {
        uint8_t* line = at.rows.Next(2);
        uint8_t* next = line + 1 + rowBytes;
        if (!UnfilterPair(line[0], line + 1, prev.data(), next[0], next + 1, rowBytes, bpp)) {
            Unfilter(line[0], line + 1, prev.data(), rowBytes, bpp);
            Unfilter(next[0], next + 1, line + 1, rowBytes, bpp);
        }
        take(line + 1, at.y);
        take(next + 1, at.y + 1);
        std::memcpy(prev.data(), next + 1, rowBytes);
    }
    if (at.y < end) {
        uint8_t* line = at.rows.Next();
        Unfilter(line[0], line + 1, prev.data(), rowBytes, bpp);
        take(line + 1, at.y);
        std::memcpy(prev.data(), line + 1, rowBytes);
        ++at.y;
    }
}

// A non-interlaced image decoded into `bmp`.
void DecodeStreamed(const ParsedPng& png, Bitmap32& bmp) {
    const Header& h = png.h;
    RowCursor at(h, png.idat);
    UnfilterRows(h, at, h.height, [&](const uint8_t* row, uint32_t y) {
        ConvertRow(h, row, h.width, bmp.PixelPtr(static_cast<int>(y)), 1, png.pal, png.trns);
    });
    at.rows.CheckEnd();
}

}  // namespace

Bitmap32 DecodePng(const uint8_t* data, size_t size) {
    ParsedPng png = ParsePng(data, size);
    const Header& h = png.h;
    if (!h.interlaced && CanHoldImage(png)) {
        Bitmap32 bmp(static_cast<int>(h.width), static_cast<int>(h.height));
        DecodeStreamed(png, bmp);
        return bmp;
    }
    // Interlaced rows are spread over the whole data, and data too short for its image fails
    // before its size is allocated.
    std::vector<uint8_t> raw = Inflate(png.idat, ImageDataSize(h));
    png.idat.clear();
    png.idat.shrink_to_fit();
    Bitmap32 bmp(static_cast<int>(h.width), static_cast<int>(h.height));
    if (!h.interlaced) {
        DecodePass(h, kWhole, raw.data(), png.pal, png.trns, bmp);
    } else {
        size_t offset = 0;
        for (const Pass& p : kAdam7)
            offset += DecodePass(h, p, raw.data() + offset, png.pal, png.trns, bmp);
    }
    return bmp;
}

Bitmap32 DecodePngRows(const uint8_t* data, size_t size, int firstRow, int rowCount) {
    ParsedPng png = ParsePng(data, size);
    const Header& h = png.h;
    if (firstRow < 0 || rowCount < 0 || uint64_t(firstRow) + uint64_t(rowCount) > h.height)
        Fail(u"řádky mimo obrázek");
    if (h.interlaced) {
        // Interlaced rows are spread over the whole data: decoded whole.
        const Bitmap32 whole = DecodePng(data, size);
        return rowCount == 0 ? Bitmap32()
                             : whole.Copy(Rect::FromSize(0, firstRow, whole.Width(), rowCount));
    }
    RowCursor at(h, png.idat);
    Bitmap32 band(rowCount == 0 ? 0 : static_cast<int>(h.width), rowCount);
    const uint32_t end = rowCount == 0 ? h.height : static_cast<uint32_t>(firstRow + rowCount);
    UnfilterRows(h, at, end, [&](const uint8_t* row, uint32_t y) {
        if (rowCount > 0 && y >= static_cast<uint32_t>(firstRow))
            ConvertRow(h, row, h.width, band.PixelPtr(static_cast<int>(y) - firstRow), 1, png.pal,
                       png.trns);
    });
    if (rowCount == 0) at.rows.CheckEnd();
    return band;
}

// The image's chunks and, for a non-interlaced image whose data can hold it, where its rows
// stand; any other image decoded whole.
struct PngRowReader::State {
    explicit State(ParsedPng parsed) : png(std::move(parsed)) {}

    ParsedPng png;
    std::optional<RowCursor> at;
    Bitmap32 whole;
    uint32_t next = 0;
};

PngRowReader::PngRowReader(const uint8_t* data, size_t size)
    : state_(std::make_unique<State>(ParsePng(data, size))) {
    State& s = *state_;
    if (!s.png.h.interlaced && CanHoldImage(s.png)) {
        s.at.emplace(s.png.h, s.png.idat);
        return;
    }
    // Interlaced rows are spread over the whole data; data too short for its image fails here,
    // before its size is allocated.
    s.whole = DecodePng(data, size);
    s.png.idat.clear();
    s.png.idat.shrink_to_fit();
}

PngRowReader::~PngRowReader() = default;

int PngRowReader::Width() const {
    return static_cast<int>(state_->png.h.width);
}

int PngRowReader::Height() const {
    return static_cast<int>(state_->png.h.height);
}

int PngRowReader::NextRow() const {
    return static_cast<int>(state_->next);
}

void PngRowReader::Read(Bitmap32& into, int at, int count) {
    State& s = *state_;
    const Header& h = s.png.h;
    if (count <= 0) return;
    if (into.Width() != static_cast<int>(h.width) || at < 0 || count > into.Height() - at ||
        uint64_t{s.next} + static_cast<uint64_t>(count) > h.height)
        Fail(u"řádky mimo obrázek");
    const uint32_t end = s.next + static_cast<uint32_t>(count);
    if (!s.at) {
        for (int i = 0; i < count; ++i) {
            const Color32* from = s.whole.PixelPtr(static_cast<int>(s.next) + i);
            std::copy(from, from + h.width, into.PixelPtr(at + i));
        }
    } else {
        UnfilterRows(h, *s.at, end, [&](const uint8_t* row, uint32_t y) {
            ConvertRow(h, row, h.width, into.PixelPtr(at + static_cast<int>(y - s.next)), 1,
                       s.png.pal, s.png.trns);
        });
        if (end == h.height) s.at->rows.CheckEnd();
    }
    s.next = end;
}

void CheckPng(const uint8_t* data, size_t size) {
    DecodePngRows(data, size, 0, 0);
}

PngCells::PngCells(const std::vector<uint8_t>& data, int cell, int keptCells) : cell_(cell) {
    ParsedPng png = ParsePng(data.data(), data.size());
    const Header& h = png.h;
    if (cell <= 0) Fail(u"chybná velikost buňky");
    width_ = static_cast<int>(h.width);
    height_ = static_cast<int>(h.height);
    columns_ = width_ / cell;
    const int64_t count = int64_t{columns_} * (height_ / cell);
    if (count > std::numeric_limits<int>::max()) Fail(u"příliš mnoho buněk");
    count_ = static_cast<int>(count);
    cells_.resize(static_cast<size_t>(std::clamp<int64_t>(keptCells, 0, count)));
    if (cells_.size() < static_cast<size_t>(count)) data_ = data;
    // Bands of cells that hold kept cells; the rows below them are only checked.
    const int keptBands =
        columns_ == 0 ? 0 : static_cast<int>((cells_.size() + columns_ - 1) / columns_);
    Bitmap32 band(width_, cell);
    if (h.interlaced) {
        const Bitmap32 whole = DecodePng(data.data(), data.size());
        for (int top = 0; top / cell < keptBands; top += cell) {
            band.Draw(0, 0, whole.Copy(Rect::FromSize(0, top, width_, cell)), DrawMode::Opaque);
            KeepBand(band, top / cell);
        }
        return;
    }
    const size_t rowBytes = static_cast<size_t>(h.RowBytes(h.width));
    const size_t bpp = h.FilterStride();
    RowInflater rows(png.idat, rowBytes + 1);
    std::vector<uint8_t> prev(rowBytes, 0), line(rowBytes);
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* next = rows.Next();
        std::copy(next + 1, next + 1 + rowBytes, line.begin());
        Unfilter(next[0], line.data(), prev.data(), rowBytes, bpp);
        const int bandRow = static_cast<int>(y) / cell, inBand = static_cast<int>(y) % cell;
        if (bandRow < keptBands) {
            ConvertRow(h, line.data(), h.width, band.PixelPtr(inBand), 1, png.pal, png.trns);
            if (inBand == cell - 1) KeepBand(band, bandRow);
        }
        std::swap(prev, line);
    }
    rows.CheckEnd();
}

// Each cell of the band that is not all transparent black, compressed; blank cells keep nothing.
void PngCells::KeepBand(const Bitmap32& band, int row) {
    const size_t cellBytes = size_t{4} * cell_ * cell_;
    std::vector<Color32> pixels(static_cast<size_t>(cell_) * cell_);
    for (int column = 0; column < columns_; ++column) {
        const size_t index = static_cast<size_t>(row) * columns_ + column;
        if (index >= cells_.size()) break;
        bool blank = true;
        for (int y = 0; y < cell_; ++y) {
            const Color32* from = band.PixelPtr(y) + column * cell_;
            std::copy(from, from + cell_, pixels.begin() + static_cast<size_t>(y) * cell_);
            for (int x = 0; x < cell_ && blank; ++x) blank = from[x] == kTransparentBlack;
        }
        if (blank) continue;
        std::vector<uint8_t>& kept = cells_[index];
        uLongf size = compressBound(static_cast<uLong>(cellBytes));
        kept.resize(size);
        if (compress2(kept.data(), &size, reinterpret_cast<const Bytef*>(pixels.data()),
                      static_cast<uLong>(cellBytes), 1) != Z_OK)
            Fail(u"chyba knihovny zlib");
        kept.resize(size);
        kept.shrink_to_fit();
    }
}

Bitmap32 PngCells::Cell(int index) const {
    if (index < 0 || index >= Count()) Fail(u"buňka mimo obrázek");
    if (static_cast<size_t>(index) >= cells_.size()) {
        const int row = index / columns_, column = index % columns_;
        return DecodePngRows(data_.data(), data_.size(), row * cell_, cell_)
            .Copy(Rect::FromSize(column * cell_, 0, cell_, cell_));
    }
    Bitmap32 cell(cell_, cell_, kTransparentBlack);
    const std::vector<uint8_t>& kept = cells_[static_cast<size_t>(index)];
    if (kept.empty()) return cell;
    uLongf size = static_cast<uLongf>(size_t{4} * cell_ * cell_);
    if (uncompress(reinterpret_cast<Bytef*>(cell.Bits()), &size, kept.data(),
                   static_cast<uLong>(kept.size())) != Z_OK)
        Fail(u"chyba knihovny zlib");
    return cell;
}

size_t PngCells::HeldBytes() const {
    size_t bytes = cells_.size() * sizeof(std::vector<uint8_t>) + data_.capacity();
    for (const auto& c : cells_) bytes += c.capacity();
    return bytes;
}

namespace {

// One row of pixels as 8-bit RGBA with the filter that gives the smallest sum of signed
// residuals, the usual heuristic that compresses well: the filter byte, then the row, into
// `line`. `prev` holds the row above as RGBA (zeros above the first) and becomes this one.
void FilterRow(const Color32* px, bool first, std::vector<uint8_t>& prev, std::vector<uint8_t>& cur,
               std::array<std::vector<uint8_t>, 5>& cand, uint8_t* line) {
    const size_t rowBytes = cur.size();
    for (size_t x = 0; x < rowBytes / 4; ++x) {
        cur[4 * x] = RedOf(px[x]);
        cur[4 * x + 1] = GreenOf(px[x]);
        cur[4 * x + 2] = BlueOf(px[x]);
        cur[4 * x + 3] = AlphaOf(px[x]);
    }
    uint64_t best = std::numeric_limits<uint64_t>::max();
    int bestType = 0;
    for (int t = 0; t < 5; ++t) {
        if (first && (t == 2)) continue;  // same as none on the first row
        uint64_t cost = 0;
        uint8_t* o = cand[t].data();
        for (size_t i = 0; i < rowBytes; ++i) {
            const uint8_t a = i >= 4 ? cur[i - 4] : 0;
            const uint8_t b = prev[i];
            const uint8_t c = i >= 4 ? prev[i - 4] : 0;
            uint8_t pred = 0;
            switch (t) {
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = static_cast<uint8_t>((unsigned{a} + b) >> 1);
                    break;
                case 4:
                    pred = Paeth(a, b, c);
                    break;
                default:
                    break;
            }
            o[i] = static_cast<uint8_t>(cur[i] - pred);
            cost += static_cast<uint64_t>(std::abs(static_cast<int8_t>(o[i])));
        }
        if (cost < best) {
            best = cost;
            bestType = t;
        }
    }
    line[0] = static_cast<uint8_t>(bestType);
    std::copy(cand[bestType].begin(), cand[bestType].end(), line + 1);
    std::swap(prev, cur);
}

}  // namespace

// zlib fed a row at a time gives the same stream as fed the whole image at once.
struct PngWriter::State {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t written = 0;
    std::vector<uint8_t> prev, cur;
    std::vector<uint8_t> lines;  // the band being written, filtered
    std::array<std::vector<uint8_t>, 5> cand;
    z_stream zs{};
    bool deflating = false;
    std::vector<uint8_t> compressed;

    ~State() {
        if (deflating) deflateEnd(&zs);
    }
    // Compresses `size` bytes (with flush Z_FINISH: the end of the stream) onto `compressed`,
    // in pieces that zlib's 32-bit lengths can hold.
    void Deflate(const uint8_t* data, size_t size, int flush) {
        std::array<uint8_t, 1 << 16> buf;
        for (;;) {
            const size_t piece = std::min<size_t>(size, 1u << 30);
            const int pieceFlush = piece == size ? flush : Z_NO_FLUSH;
            zs.next_in = const_cast<uint8_t*>(data);
            zs.avail_in = static_cast<uInt>(piece);
            for (;;) {
                zs.next_out = buf.data();
                zs.avail_out = static_cast<uInt>(buf.size());
                const int rc = deflate(&zs, pieceFlush);
                compressed.insert(compressed.end(), buf.data(),
                                  buf.data() + (buf.size() - zs.avail_out));
                if (rc == Z_STREAM_END) return;
                if (rc != Z_OK && rc != Z_BUF_ERROR) throw EPngError(u"Chyba knihovny zlib");
                if (pieceFlush != Z_FINISH && zs.avail_in == 0 && zs.avail_out != 0) break;
            }
            data += piece;
            size -= piece;
            if (size == 0) return;
        }
    }
};

PngWriter::PngWriter(int width, int height, int compressionLevel)
    : state_(std::make_unique<State>()) {
    if (width <= 0 || height <= 0) throw EPngError(u"Prázdný obrázek nelze uložit jako PNG");
    State& s = *state_;
    s.width = static_cast<uint32_t>(width);
    s.height = static_cast<uint32_t>(height);
    const size_t rowBytes = size_t{s.width} * 4;
    s.prev.assign(rowBytes, 0);
    s.cur.resize(rowBytes);
    for (auto& c : s.cand) c.resize(rowBytes);
    if (deflateInit(&s.zs, std::clamp(compressionLevel, 0, 9)) != Z_OK)
        throw EPngError(u"Chyba knihovny zlib");
    s.deflating = true;
}

PngWriter::~PngWriter() = default;

void PngWriter::Write(const Bitmap32& rows) {
    State& s = *state_;
    if (rows.Empty()) return;
    if (rows.Width() != static_cast<int>(s.width) ||
        uint64_t{s.written} + static_cast<uint64_t>(rows.Height()) > s.height)
        throw EPngError(u"Řádky mimo obrázek PNG");
    // The band filtered first, then compressed in one go: zlib's tables and the filters' rows
    // then take turns in the cache once a band, not once a row.
    const size_t lineBytes = size_t{s.width} * 4 + 1;
    s.lines.resize(lineBytes * static_cast<size_t>(rows.Height()));
    for (int y = 0; y < rows.Height(); ++y, ++s.written)
        FilterRow(rows.PixelPtr(y), s.written == 0, s.prev, s.cur, s.cand,
                  s.lines.data() + lineBytes * static_cast<size_t>(y));
    s.Deflate(s.lines.data(), s.lines.size(), Z_NO_FLUSH);
    s.lines = std::vector<uint8_t>();
}

std::vector<uint8_t> PngWriter::Finish() {
    State& s = *state_;
    if (s.written != s.height) throw EPngError(u"Obrázku PNG chybí řádky");
    s.Deflate(nullptr, 0, Z_FINISH);

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::array<uint8_t, 13> ihdr{};
    const auto put = [&](size_t at, uint32_t v) {
        ihdr[at] = static_cast<uint8_t>(v >> 24);
        ihdr[at + 1] = static_cast<uint8_t>(v >> 16);
        ihdr[at + 2] = static_cast<uint8_t>(v >> 8);
        ihdr[at + 3] = static_cast<uint8_t>(v);
    };
    put(0, s.width);
    put(4, s.height);
    ihdr[8] = 8;  // bit depth
    ihdr[9] = 6;  // RGBA
    WriteChunk(out, "IHDR", ihdr.data(), ihdr.size());
    constexpr size_t kIdatPiece = size_t{1} << 18;
    const std::vector<uint8_t>& compressed = s.compressed;
    for (size_t at = 0; at < compressed.size(); at += kIdatPiece)
        WriteChunk(out, "IDAT", compressed.data() + at,
                   std::min(kIdatPiece, compressed.size() - at));
    WriteChunk(out, "IEND", nullptr, 0);
    return out;
}

std::vector<uint8_t> EncodePng(const Bitmap32& bitmap, int compressionLevel) {
    if (bitmap.Empty()) throw EPngError(u"Prázdný obrázek nelze uložit jako PNG");
    PngWriter writer(bitmap.Width(), bitmap.Height(), compressionLevel);
    writer.Write(bitmap);
    return writer.Finish();
}

Bitmap32 LoadPngFile(const std::u16string& path) {
    return DecodePng(ReadFileBytes(path));
}

void SavePngFile(const std::u16string& path, const Bitmap32& bitmap) {
    // Encoding finishes before the file function is called, so an image that cannot be encoded
    // leaves the file untouched.
    WriteFileBytes(path, EncodePng(bitmap));
}

}  // namespace platform
