#pragma once
// UTF-8 helpers: Unicode white-space trimming, length in scalar values, cutting, validity.

#include <cstddef>
#include <string>
#include <string_view>

namespace ilvane::utf8 {

bool valid(std::string_view s);
// Strips leading and trailing characters with the Unicode White_Space property.
std::string_view trim(std::string_view s);
// Number of Unicode scalar values (each lead byte counts once).
size_t length(std::string_view s);
// `s` with each byte that does not begin a valid sequence replaced by U+FFFD.
std::string repaired(std::string_view s);
// The first n scalar values.
std::string_view take(std::string_view s, size_t n);

}  // namespace ilvane::utf8
