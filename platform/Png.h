#pragma once
// PNG reading and writing for sprite sheets, image lists and pictures.
//
// Reading: every colour type (grey, RGB, palette, grey + alpha, RGBA) in every bit depth the
// format allows, tRNS transparency, Adam7 interlacing. Chunk CRCs are checked; a bad CRC of a
// critical chunk is an error, an ancillary chunk with a bad CRC is skipped like every other
// ancillary chunk. No gamma or colour management: samples are taken as they are (16-bit samples
// keep their high byte). The result is a Bitmap32 (straight alpha).
// Writing: 8-bit RGBA, not interlaced.
//
// Corrupt or truncated data raise EPngError; the decoder never reads outside its input and
// refuses images over kPngMaxPixels before allocating them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/Exceptions.h"

namespace platform {

class EPngError : public Exception {
public:
    using Exception::Exception;
};

// Largest image the decoder accepts (width * height).
constexpr uint64_t kPngMaxPixels = uint64_t{64} * 1024 * 1024;

// The image size as the header chunk (the first chunk) gives it, without decoding anything, so that
// a caller can refuse an image before paying for it. EPngError when the data does not start as a
// PNG image (the same header checks and size limit as DecodePng).
struct PngSize {
    int Width = 0;
    int Height = 0;
};
PngSize ReadPngSize(const uint8_t* data, size_t size);
inline PngSize ReadPngSize(const std::vector<uint8_t>& data) {
    return ReadPngSize(data.data(), data.size());
}

Bitmap32 DecodePng(const uint8_t* data, size_t size);
inline Bitmap32 DecodePng(const std::vector<uint8_t>& data) {
    return DecodePng(data.data(), data.size());
}

// Decodes rows firstRow .. firstRow + rowCount - 1 only (width x rowCount pixels), holding no
// more than two rows of the image on the way (interlaced images are decoded whole first). With
// rowCount 0 the whole image is read and checked as DecodePng checks it, and nothing is kept.
Bitmap32 DecodePngRows(const uint8_t* data, size_t size, int firstRow, int rowCount);
// An image's rows read from the top, a band at a time, holding its compressed data and two rows:
// a large image is decoded as it is used. Interlaced images, whose rows are spread over the whole
// data, and data too short for its image are decoded whole first (and fail before their size is
// allocated). EPngError as DecodePng raises it: for the chunks at once, for the image data when
// the rows holding the fault are read; the end of the data is checked with the last row.
class PngRowReader {
public:
    PngRowReader(const uint8_t* data, size_t size);
    explicit PngRowReader(const std::vector<uint8_t>& data)
        : PngRowReader(data.data(), data.size()) {}
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    int Width() const;
    int Height() const;
    // The next row Read gives (rows read so far).
    int NextRow() const;
    // The next `count` rows into rows at .. at + count - 1 of `into`, a bitmap as wide as the
    // image (EPngError for rows beyond either).
    void Read(Bitmap32& into, int at, int count);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether the data decodes: EPngError as DecodePng would raise it, without holding the image.
void CheckPng(const uint8_t* data, size_t size);

// The cells PngCells keeps compressed by default: room for the largest sheet the program ships
// (608 cells) and more.
inline constexpr int kPngCellsKept = 1024;

// A checked image cut into square cells of `cell` pixels (whole cells only, row by row). The
// first `keptCells` are each kept compressed on its own and decoded when asked for; cells all of
// transparent black keep nothing. An image with more cells keeps its data too and decodes a
// cell beyond them from it, band by band, when asked for. What it holds follows what the image
// holds and what is used of it, not the size it declares.
class PngCells {
public:
    // Reads the whole image once (EPngError as DecodePng raises it), holding two rows and one
    // band of cells at a time.
    PngCells(const std::vector<uint8_t>& data, int cell, int keptCells = kPngCellsKept);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return count_; }
    // The pixels of cell `index` (EPngError outside the image).
    Bitmap32 Cell(int index) const;
    size_t HeldBytes() const;

private:
    void KeepBand(const Bitmap32& band, int row);

    int cell_;
    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int count_ = 0;
    std::vector<std::vector<uint8_t>> cells_;  // the kept cells, from the first
    std::vector<uint8_t> data_;                // the image, when it has cells beyond them
};

// Reads the file (opened for shared reading) and decodes it. EInOutError when the file cannot be
// read, EPngError when its contents are not a valid PNG image.
Bitmap32 LoadPngFile(const std::u16string& path);

// An image encoded a band of rows at a time from the top, holding a few rows and the compressed
// data: the same file EncodePng makes of the whole image.
class PngWriter {
public:
    // EPngError for an empty size. `compressionLevel` is zlib's 0..9.
    PngWriter(int width, int height, int compressionLevel = 6);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // The rows of `rows`, a bitmap as wide as the image, as its next rows (EPngError beyond its
    // height).
    void Write(const Bitmap32& rows);
    // The file, once every row has been written (EPngError before).
    std::vector<uint8_t> Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Encodes as 8-bit RGBA. `compressionLevel` is zlib's 0..9.
std::vector<uint8_t> EncodePng(const Bitmap32& bitmap, int compressionLevel = 6);

// Encodes and writes the file, replacing an existing one. EInOutError when it cannot be written.
void SavePngFile(const std::u16string& path, const Bitmap32& bitmap);

}  // namespace platform
