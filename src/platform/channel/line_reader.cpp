/*
 * Cuts arriving chunks at newlines and carries an unfinished line in partial_ from one feed call
 * to the next, until its newline or finish comes.
 */
#include "platform/channel/line_reader.h"

namespace ilvane::channel {

void LineReader::feed(std::string_view bytes, const Sink& sink) {
  while (!bytes.empty()) {
    const size_t nl = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, nl);
    if (!skipping_) {
      if (partial_.size() + piece.size() > max_line_) {
        partial_.clear();
        skipping_ = true;
        sink({}, true);
      } else if (nl != std::string_view::npos) {
        if (partial_.empty()) {
          sink(piece, false);
        } else {
          partial_.append(piece);
          // This view points into partial_, which is cleared right after, so a sink must copy what
          // it keeps.
          sink(partial_, false);
          partial_.clear();
        }
      } else {
        partial_.append(piece);
      }
    }
    if (nl == std::string_view::npos) return;
    skipping_ = false;
    bytes.remove_prefix(nl + 1);
  }
}

bool LineReader::finish() {
  const bool cut = !partial_.empty() || skipping_;
  partial_.clear();
  skipping_ = false;
  return cut;
}

}  // namespace ilvane::channel
