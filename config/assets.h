#pragma once
// The pages' files, packed into the executable at build time: each a Brotli stream
// under its absolute path ("/index.html", "/assets/main-1a2b3c4d.js"). Serving finds a
// path exactly, decompresses it and types it; HTML answers carry the content security
// policy. A path that is not in the table is answered "not found", never with another
// file's bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace ilvane::assets {

struct Entry {
  std::string_view path;
  const unsigned char* data;  // one Brotli stream
  size_t size;
};

class Table {
 public:
  // entries must be sorted by path (the packer writes them so).
  explicit Table(std::span<const Entry> entries) : entries_(entries) {}
  const Entry* find(std::string_view path) const;
  size_t size() const { return entries_.size(); }
  std::span<const Entry> entries() const { return entries_; }

 private:
  std::span<const Entry> entries_;
};

// The table packed into this executable (defined by the generated code of the GUI build).
const Table& embedded();

Result<std::string> decompress(const Entry& entry);

// "text/html", "text/javascript", "text/css" by extension; pictures and fonts by their
// leading bytes; "application/octet-stream" when neither says.
std::string_view content_type(std::string_view path, std::string_view body);

struct Response {
  int status = 200;  // 200 or 404
  std::string content_type;
  std::string body;
  std::optional<std::string> content_security_policy;  // HTML answers only
};

// Answers a request path ("/index.html"; a query or fragment is ignored; "/" is the
// main page). script_hashes are the injected scripts' CSP hash sources.
Response serve(const Table& table, std::string_view path, const std::vector<std::string>& script_hashes);

}  // namespace ilvane::assets
