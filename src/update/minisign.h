#pragma once
// Minisign (Ed25519) signatures, checked with libsodium: the public key of the build
// settings and the signature file that comes with a release.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.h"

namespace ilvane::update {

struct PublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

// The build setting's form: base64 of a minisign public-key file (an "untrusted
// comment:" line and the key line).
Result<PublicKey> parse_public_key(std::string_view base64_file);

// Checks a signature file's text against `data`: the key id, the signature (the
// prehashed algorithm, BLAKE2b-512 of the data, or the legacy one over the data
// itself) and the global signature over the trusted comment. Returns the trusted
// comment. Every error text names the signature.
Result<std::string> verify_signature(const PublicKey& key, std::string_view signature_file, std::string_view data);

}  // namespace ilvane::update
