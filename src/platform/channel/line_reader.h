#pragma once
// Splits a byte stream into newline-ended lines, refusing any line longer than a limit
// without ever holding more than the limit: the rest of an over-long line is skipped up
// to its newline.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ilvane::channel {

class LineReader {
 public:
  explicit LineReader(size_t max_line) : max_line_(max_line) {}

  // Called once per complete line (without its newline), or with too_long set, once
  // per line that passed the limit (text then empty).
  using Sink = std::function<void(std::string_view line, bool too_long)>;

  void feed(std::string_view bytes, const Sink& sink);
  // The stream ended: whether a line was left cut in the middle (it is dropped).
  bool finish();

 private:
  size_t max_line_;
  std::string partial_;
  bool skipping_ = false;
};

}  // namespace ilvane::channel
