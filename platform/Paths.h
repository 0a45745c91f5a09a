#pragma once
// Paths of the running program and small file-system questions, in UTF-16.

#include <string>

namespace platform {

// Directory of the running executable, with its trailing separator ("C:\Program\" or "/opt/x/").
std::u16string ExeDirectory();
// Full path of the running executable.
std::u16string ExePath();

bool FileExists(const std::u16string& path);
bool DirectoryExists(const std::u16string& path);

// The path with exactly one trailing separator of the platform.
std::u16string IncludeTrailingPathDelimiter(const std::u16string& path);

// The platform's path separator: '\\' on Windows, '/' elsewhere.
char16_t PathDelimiter();

}  // namespace platform
