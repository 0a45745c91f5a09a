#pragma once
// Plain text files written a line at a time, as logs need them.

#include <string>

namespace platform {

// Appends the line and CR LF to the file, creating it when missing. The text is stored in the
// ANSI code page on Windows (characters it lacks become its default character) and in UTF-8
// elsewhere. The file is opened and closed within the call. Failure raises EInOutError.
void AppendTextLine(const std::u16string& path, const std::u16string& line);

}  // namespace platform
