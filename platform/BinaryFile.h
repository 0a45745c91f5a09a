#pragma once
// Whole files read, written and removed as bytes (sprite sheets, pictures, their cached copies).

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The file's contents, opened for shared reading (another program may have it open at the same
// time). EInOutError when it cannot be opened or read, is no plain file, or is longer than
// `maxBytes` (checked before anything is read).
std::vector<uint8_t> ReadFileBytes(const std::u16string& path, uint64_t maxBytes = UINT64_MAX);

// Writes the bytes as the whole file, replacing an existing one. EInOutError when it cannot be
// created or written, also when only closing it fails (the last data reaches the disk then).
void WriteFileBytes(const std::u16string& path, const std::vector<uint8_t>& bytes);

// Deletes the file; a missing one, or one that cannot be deleted, is no error.
void RemoveFile(const std::u16string& path);

}  // namespace platform
