/*
 * Decodes minisign text and proves that a block of data was signed by the holder of one public
 * key. Both entry points split their text into lines, decode the base64 lines and check the
 * decoded sizes before reading fixed offsets: two algorithm bytes, eight key id bytes, then the
 * key or signature. Verification goes from the key id to the signature over the data and then to
 * the global signature. The trusted comment is returned after these have passed, which is what
 * lets download_and_replace rely on the version it names.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <optional>
#include <vector>

namespace ilvane::update {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment:";
constexpr std::string_view kTrusted = "trusted comment: ";

// sodium_init answers 1 when the library was already started, so a negative result alone means
// failure. The static runs it once, even with several threads calling.
bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::vector<unsigned char>> base64(std::string_view text) {
  // Empty text gives an empty vector rather than a failure; the callers' size checks then refuse
  // it.
  if (text.empty()) return std::vector<unsigned char>();
  std::vector<unsigned char> out(text.size());
  size_t len = 0;
  // With no characters to ignore and no end pointer, a stray space or trailing text fails the
  // decoding instead of cutting it short. The buffer is large enough because four characters give
  // at most three bytes.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(len);
  return out;
}

// The lines of a small text file, line ends ("\n" or "\r\n") removed.
std::vector<std::string_view> lines(std::string_view text) {
  // The views point into `text`, which must outlive them. A final line end adds no empty line:
  // "a\nb\n" gives two lines, while "a\n\nb" gives three.
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

Error bad(std::string_view why) { return err("signature verification failed: " + std::string(why)); }

}  // namespace

Result<PublicKey> parse_public_key(std::string_view base64_file) {
  if (!sodium_ready()) return err("the signature library could not start");
  auto file = base64(base64_file);
  if (!file) return err("the update public key is not base64");
  const auto text = lines(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
  if (text.size() < 2 || !text[0].starts_with(kUntrusted))
    return err("the update public key is not a minisign key file");
  auto raw = base64(text[1]);
  // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key; the copies below depend
  // on this size.
  if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd')
    return err("the update public key is not an Ed25519 minisign key");
  PublicKey key;
  std::copy(raw->begin() + 2, raw->begin() + 10, key.key_id.begin());
  std::copy(raw->begin() + 10, raw->end(), key.key.begin());
  return key;
}

Result<std::string> verify_signature(const PublicKey& key, std::string_view signature_file, std::string_view data) {
  if (!sodium_ready()) return bad("the signature library could not start");
  const auto text = lines(signature_file);
  if (text.size() < 4 || !text[0].starts_with(kUntrusted) || !text[2].starts_with(kTrusted))
    return bad("the signature file is malformed");
  auto sig = base64(text[1]);
  auto global = base64(text[3]);
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature, which starts at
  // offset 10.
  if (!sig || sig->size() != 74 || !global || global->size() != crypto_sign_BYTES)
    return bad("the signature file is malformed");
  const bool prehashed = (*sig)[0] == 'E' && (*sig)[1] == 'D';
  const bool legacy = (*sig)[0] == 'E' && (*sig)[1] == 'd';
  if (!prehashed && !legacy) return bad("unknown signature algorithm");
  // The id tells keys apart for a clearer message; the proof is the signature check that follows.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), sig->begin() + 2))
    return bad("the package was signed with another key");
  const unsigned char* signature = sig->data() + 10;

  int checked;
  if (prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    // The hash must be unkeyed and 64 bytes long, as the signer made it, because BLAKE2b gives
    // unrelated results for other lengths.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    checked = crypto_sign_verify_detached(signature, hash, sizeof hash, key.key.data());
  } else {
    checked = crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                                          key.key.data());
  }
  if (checked != 0) return bad("the package does not match its signature");

  // The global signature covers the signature and the trusted comment together.
  const std::string_view comment = text[2].substr(kTrusted.size());
  // The signed bytes are the 64 signature bytes without the ten before them, then the comment
  // without its "trusted comment: " prefix or line end. One byte more or less would fail the
  // check.
  std::vector<unsigned char> signed_comment(signature, signature + crypto_sign_BYTES);
  signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
  if (crypto_sign_verify_detached(global->data(), signed_comment.data(), signed_comment.size(), key.key.data()) != 0)
    return bad("the trusted comment does not match its signature");
  return std::string(comment);
}

}  // namespace ilvane::update
