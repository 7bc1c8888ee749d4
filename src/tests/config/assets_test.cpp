/*
 * Checks how the embedded web files are typed, found, decompressed and served. A small table of
 * compressed entries, one of them cut short, feeds both serving tests. A request goes by path to
 * an entry, whose body is decompressed and typed; HTML also gets the security policy with the
 * caller's hashes. Anything that fails on the way becomes the same plain 404.
 */
#include "config/assets.h"

#include <gtest/gtest.h>

#include "config/app_config.h"

namespace ilvane {
namespace {

using namespace std::string_view_literals;

// Brotli streams of two small files.
constexpr unsigned char kIndexHtml[] =
    "\x1b\x23\x00\xf8\x1d\xa9\x53\x9f\x3b\x74\xfd\x92\xc4\x66\xa7\x78\xdc\x2a\xac\x2c\x0b\xe1\x45\x98\x7c\x00\x03\x15"
    "\x2e\xc7\x36\x00";
constexpr unsigned char kMainJs[] =
    "\x8b\x09\x80\x65\x78\x70\x6f\x72\x74\x20\x63\x6f\x6e\x73\x74\x20\x61\x20\x3d\x20\x31\x3b\x0a\x03";

// The string literals end in a zero byte that sizeof counts, so -1 gives the exact stream. For the
// script that is 24 bytes, and -6 leaves 19, a stream without its end. The entries stand in path
// order.
const assets::Entry kEntries[] = {
    {"/assets/broken-00000000.js", kMainJs, sizeof kMainJs - 6},  // cut short
    {"/assets/main-1a2b3c4d.js", kMainJs, sizeof kMainJs - 1},
    {"/index.html", kIndexHtml, sizeof kIndexHtml - 1},
};

TEST(Assets, ContentTypesByExtensionAndByLeadingBytes) {
  struct Case {
    std::string_view path;
    std::string_view body;
    std::string_view type;
  };
  // The sv suffix keeps the zero bytes inside a body; without it "RIFF\x10\x00..." would end after
  // five bytes. The three-byte "RIF" is shorter than the signature and must still get an answer.
  const Case cases[] = {
      {"/index.html", "", "text/html"},
      {"/assets/main-1a2b3c4d.js", "", "text/javascript"},
      {"/assets/main-1a2b3c4d.css", "", "text/css"},
      // Pictures and fonts are typed by what they are, whatever their name says.
      {"/assets/hero-1a2b3c4d.webp", "RIFF\x10\x00\x00\x00WEBPVP8 "sv, "image/webp"},
      {"/assets/hero-1a2b3c4d.bin", "RIFF\x10\x00\x00\x00WEBPVP8 "sv, "image/webp"},
      {"/assets/inter-latin-opsz-normal-1a2b3c4d.woff2", "wOF2\x00\x01\x00\x00"sv, "application/font-woff"},
      {"/assets/logo.png", "\x89PNG\r\n\x1a\n...."sv, "image/png"},
      {"/assets/x.webp", "RIFF\x10\x00\x00\x00WAVE"sv, "application/octet-stream"},  // RIFF but not WebP
      {"/assets/x.webp", "RIF", "application/octet-stream"},
      {"/assets/noext", "", "application/octet-stream"},
      {"/assets.d/x", "", "application/octet-stream"},  // a dot in a folder name is no extension
  };
  for (const auto& c : cases) EXPECT_EQ(assets::content_type(c.path, c.body), c.type) << c.path;
}

TEST(Assets, ServesExactPathsDecompressedWithThePolicyOnHtml) {
  const assets::Table table(kEntries);
  const std::vector<std::string> hashes = {"'sha256-abc='"};

  auto page = assets::serve(table, "/index.html", hashes);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type, "text/html");
  EXPECT_EQ(page.body, "<!doctype html><title>Ilvane</title>");
  // Must hold before the policy is dereferenced on the next line.
  ASSERT_TRUE(page.content_security_policy);
  EXPECT_EQ(*page.content_security_policy, config::content_security_policy_with(hashes));

  // The bare root answers with the index page, and a query or fragment is ignored when the path is
  // looked up.
  EXPECT_EQ(assets::serve(table, "/", hashes).body, page.body);
  EXPECT_EQ(assets::serve(table, "/index.html?x=1#top", hashes).body, page.body);

  auto script = assets::serve(table, "/assets/main-1a2b3c4d.js", hashes);
  EXPECT_EQ(script.status, 200);
  EXPECT_EQ(script.content_type, "text/javascript");
  EXPECT_EQ(script.body, "export const a = 1;\n");
  EXPECT_FALSE(script.content_security_policy);
}

TEST(Assets, UnknownOrDamagedPathsAreNotFoundAndNeverAnotherFile) {
  const assets::Table table(kEntries);
  // Near misses: other case, no leading slash, a trailing slash, a name cut short or made longer,
  // and ".." which is not resolved. The broken script is in the table, but it does not decompress,
  // so it gives 404 and no partial body.
  for (std::string_view path :
       {"/index.htm", "/INDEX.html", "index.html", "/index.html/", "/assets/main-1a2b3c4d", "/assets/../index.html",
        "/assets/main-1a2b3c4d.js.map", "/assets/broken-00000000.js"}) {
    auto res = assets::serve(table, path, {});
    EXPECT_EQ(res.status, 404) << path;
    EXPECT_EQ(res.body, "Not found") << path;
    EXPECT_FALSE(res.content_security_policy) << path;
  }
  EXPECT_EQ(table.find("/index.html")->path, "/index.html");
  // These two sort before the first entry and after the last, the edges of the table.
  EXPECT_EQ(table.find("/a"), nullptr);
  EXPECT_EQ(table.find("/zzz"), nullptr);
  EXPECT_FALSE(assets::decompress(kEntries[0]));
}

}  // namespace
}  // namespace ilvane
