#pragma once
// Sums and differences of instants and counts that stop at the ends of 64 bits rather
// than wrap: the inputs come from imported rows and from any wall clock.

#include <cstdint>
#include <limits>

namespace ilvane {

inline int64_t add_saturating(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

inline int64_t sub_saturating(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r))
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return r;
}

}  // namespace ilvane
