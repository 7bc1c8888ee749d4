/*
 * Answers page requests from the packed table. serve() strips the path down to a table key, looks
 * it up, decompresses the entry and types the result, since content_type() may need the
 * decompressed bytes. Nothing is cached, so each request decompresses its entry again.
 */
#include "assets.h"

#include <brotli/decode.h>

#include <algorithm>

#include "app_config.h"

namespace ilvane::assets {

const Entry* Table::find(std::string_view path) const {
  // The binary search relies on the entries being sorted by path. It stops at the first path not
  // less than the one asked for, so equality still has to be checked.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const Entry& e, std::string_view p) { return e.path < p; });
  return it != entries_.end() && it->path == path ? &*it : nullptr;
}

Result<std::string> decompress(const Entry& entry) {
  BrotliDecoderState* st = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!st) return err("cannot start the Brotli decoder");
  std::string out;
  size_t avail_in = entry.size;
  const uint8_t* next_in = entry.data;
  BrotliDecoderResult r = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // All the input is handed over at once, so the loop repeats only while the 64 KiB buffer is too
  // small for the output. A truncated stream makes the decoder ask for more input, which ends the
  // loop and counts as a failure below.
  while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t buf[1 << 16];
    size_t avail_out = sizeof buf;
    uint8_t* next_out = buf;
    r = BrotliDecoderDecompressStream(st, &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(buf), sizeof buf - avail_out);
  }
  // Leftover input means bytes after the end of the stream, which is refused too.
  const bool whole = r == BROTLI_DECODER_RESULT_SUCCESS && avail_in == 0;
  BrotliDecoderDestroyInstance(st);
  if (!whole) return err("asset " + std::string(entry.path) + " is not a whole Brotli stream");
  return out;
}

std::string_view content_type(std::string_view path, std::string_view body) {
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (ext == "html" || ext == "htm") return "text/html";
  if (ext == "js" || ext == "mjs") return "text/javascript";
  if (ext == "css") return "text/css";

  auto starts = [&](std::string_view magic, size_t at = 0) {
    return body.size() >= at + magic.size() && body.substr(at, magic.size()) == magic;
  };
  // Bytes 4 to 7 of a RIFF file hold its size, so the format name is looked for at offset 8.
  if (starts("RIFF") && starts("WEBP", 8)) return "image/webp";
  if (starts("wOF2") || starts("wOFF")) return "application/font-woff";
  if (starts("\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts("\xff\xd8\xff")) return "image/jpeg";
  if (starts("GIF87a") || starts("GIF89a")) return "image/gif";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "json") return "application/json";
  return "application/octet-stream";
}

Response serve(const Table& table, std::string_view path, const std::vector<std::string>& script_hashes) {
  // A missing mark gives npos, the largest size_t, so min picks whichever mark comes first, or the
  // whole path: "/a.js?v=1#x" becomes "/a.js".
  path = path.substr(0, std::min(path.find('?'), path.find('#')));
  if (path == "/" || path.empty()) path = "/index.html";
  const Entry* entry = table.find(path);
  Response res;
  if (!entry) {
    res.status = 404;
    res.content_type = "text/plain";
    res.body = "Not found";
    return res;
  }
  auto body = decompress(*entry);
  if (!body) {
    // A damaged entry is served as missing rather than as a part of itself.
    res.status = 404;
    res.content_type = "text/plain";
    res.body = "Not found";
    return res;
  }
  res.body = std::move(body).value();
  res.content_type = std::string(content_type(path, res.body));
  if (res.content_type == "text/html")
    res.content_security_policy = config::content_security_policy_with(script_hashes);
  return res;
}

}  // namespace ilvane::assets
