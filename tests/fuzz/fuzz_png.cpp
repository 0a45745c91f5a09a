// PNG decoding of arbitrary bytes: an image or EPngError, never a crash or a read out of bounds.
// Whatever decodes must survive an encode/decode round trip unchanged, and the size read from the
// header alone must be the decoded size whenever both succeed. The check that holds no image
// refuses exactly what the decoder refuses, rows decoded alone are those of the whole image, and
// so are the cells of the image cut into cells and the rows read a band at a time (which fail
// exactly where the whole decoding fails).
//
// Mutations almost always break a chunk CRC, which stops the decoder early; so each input is also
// decoded with its CRCs repaired, letting the fuzzer reach the code behind the check.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/Png.h"

namespace {

void RepairCrcs(std::vector<uint8_t>& d) {
    size_t pos = 8;
    while (pos + 12 <= d.size()) {
        const uint32_t len = (uint32_t{d[pos]} << 24) | (uint32_t{d[pos + 1]} << 16) |
                             (uint32_t{d[pos + 2]} << 8) | d[pos + 3];
        if (len > d.size() - pos - 12) return;
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0, d.data() + pos + 4, static_cast<uInt>(len) + 4));
        uint8_t* c = d.data() + pos + 8 + len;
        c[0] = static_cast<uint8_t>(crc >> 24);
        c[1] = static_cast<uint8_t>(crc >> 16);
        c[2] = static_cast<uint8_t>(crc >> 8);
        c[3] = static_cast<uint8_t>(crc);
        pos += size_t{len} + 12;
    }
}

// Whether the image reads three rows at a time, as a sheet is scaled; each band is held to the
// whole image when there is one.
bool ReadsInBands(const uint8_t* data, size_t size, const platform::Bitmap32* whole) {
    try {
        platform::PngRowReader reader(data, size);
        const int width = reader.Width(), height = reader.Height();
        platform::Bitmap32 band(width, std::min(3, height));
        for (int y = 0; y < height; y += band.Height()) {
            const int n = std::min(band.Height(), height - y);
            reader.Read(band, 0, n);
            if (whole && !(band.Copy(platform::Rect::FromSize(0, 0, width, n)) ==
                           whole->Copy(platform::Rect::FromSize(0, y, width, n))))
                std::abort();
        }
        return true;
    } catch (const platform::EPngError&) {
        return false;
    }
}

void Check(const uint8_t* data, size_t size) {
    platform::PngSize header;
    bool sized = true;
    try {
        header = platform::ReadPngSize(data, size);
    } catch (const platform::EPngError&) {
        sized = false;
    }
    bool checked = true;
    try {
        platform::CheckPng(data, size);
    } catch (const platform::EPngError&) {
        checked = false;
    }
    platform::Bitmap32 bmp;
    try {
        bmp = platform::DecodePng(data, size);
    } catch (const platform::EPngError&) {
        if (checked || ReadsInBands(data, size, nullptr)) std::abort();
        return;
    }
    if (bmp.Empty() || !checked || !ReadsInBands(data, size, &bmp)) std::abort();
    const int first = bmp.Height() / 2, count = bmp.Height() - first;
    if (!(platform::DecodePngRows(data, size, first, count) ==
          bmp.Copy(platform::Rect::FromSize(0, first, bmp.Width(), count))))
        std::abort();
    if (sized && (header.Width != bmp.Width() || header.Height != bmp.Height())) std::abort();
    if (static_cast<uint64_t>(bmp.Width()) * bmp.Height() <= 256 * 256) {
        const std::vector<uint8_t> bytes(data, data + size);
        const int cell = std::max(1, std::min(bmp.Width(), bmp.Height()) / 2);
        const int columns = bmp.Width() / cell;
        for (int kept : {platform::kPngCellsKept, 1}) {  // kept compressed, and from the data
            const platform::PngCells cells(bytes, cell, kept);
            for (int i = 0; i < cells.Count(); ++i)
                if (!(cells.Cell(i) ==
                      bmp.Copy(platform::Rect::FromSize((i % columns) * cell, (i / columns) * cell,
                                                        cell, cell))))
                    std::abort();
        }
        const std::vector<uint8_t> png = platform::EncodePng(bmp, 1);
        if (!(platform::DecodePng(png) == bmp)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(data, size);
    std::vector<uint8_t> repaired(data, data + size);
    RepairCrcs(repaired);
    Check(repaired.data(), repaired.size());
    return 0;
}
