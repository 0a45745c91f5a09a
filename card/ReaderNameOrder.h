#pragma once
// The order of reader names in the reader list: case-insensitive, by the user's collation.

#include <string>

namespace card {

// Negative, zero or positive like a three-way comparison.
int CompareReaderNames(const std::u16string& a, const std::u16string& b);

}  // namespace card
