#pragma once
// Whole files read, written and removed as bytes (sprite sheets, pictures, their cached copies).

#include <chrono>
#include <cstdint>
#include <optional>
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

// The size of a plain file; nothing when it is missing or no plain file.
std::optional<uint64_t> FileSize(const std::u16string& path);

// Moves the file to `target` in one step, replacing a file there, so that `target` is always
// either the old file or the new one whole. EInOutError when it cannot. While another program
// holds `target` open (a virus scanner, a backup, an indexer: Windows refuses to replace it then)
// the move is tried again for up to `patience`.
void MoveFileOver(const std::u16string& source, const std::u16string& target,
                  std::chrono::milliseconds patience = std::chrono::seconds(1));

// Deletes the file; a missing one, or one that cannot be deleted, is no error.
void RemoveFile(const std::u16string& path);

}  // namespace platform
