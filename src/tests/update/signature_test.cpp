/*
 * Checks signature verification and public-key parsing against keys and signatures made on the
 * spot by the minisign command. The fixture creates a key pair and parses its public half, and the
 * tests then verify signed data with that key. Good input must return the trusted comment, and
 * altered input must fail with an error that mentions the signature.
 */
#include <gtest/gtest.h>

#include "signing.h"
#include "update/minisign.h"

namespace ilvane::update {
namespace {

class Signature : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a failed key generation is
    // reported here and not as a string of signature errors.
    ASSERT_TRUE(signer.ok());
    auto k = parse_public_key(signer.pubkey_setting());
    ASSERT_TRUE(k) << k.error();
    key = *k;
  }
  ilvane::testing::TempDir dir;
  // Declared after dir because its initialiser uses dir.path(), and members are built in
  // declaration order.
  testing::Signer signer{dir.path() / "keys"};
  PublicKey key;
};

TEST_F(Signature, BothAlgorithmsVerifyAndGiveTheTrustedComment) {
  const std::string data(100'000, 'x');
  // For true, Signer passes -l to minisign; false gives the prehashed form.
  for (bool legacy : {false, true}) {
    auto comment = verify_signature(key, signer.sign(data, "version:1.2.0 file:ilvane", legacy), data);
    ASSERT_TRUE(comment) << comment.error();
    EXPECT_EQ(*comment, "version:1.2.0 file:ilvane");
  }
}

TEST_F(Signature, EveryMismatchIsRefused) {
  const std::string data = "the new executable";
  const std::string sig = signer.sign(data, "version:1.2.0");
  ilvane::testing::TempDir other_dir;
  testing::Signer other(other_dir.path());
  ASSERT_TRUE(other.ok());

  std::string tampered_comment = sig;
  // Both strings are 13 characters long, so the comment's content changes while the file keeps its
  // layout.
  tampered_comment.replace(tampered_comment.find("version:1.2.0"), 13, "version:9.9.9");
  std::string crlf;
  for (char c : sig) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

  struct Case {
    const char* what;
    std::string signature;
    std::string data;
    bool valid;
  };
  const Case cases[] = {
      {"as signed", sig, data, true},
      {"CRLF line ends", crlf, data, true},
      {"tampered package", sig, data + " ", false},
      {"signed by another key", other.sign(data, "version:1.2.0"), data, false},
      {"legacy, tampered", signer.sign(data, "version:1.2.0", true), "The new executable", false},
      {"tampered trusted comment", tampered_comment, data, false},
      {"truncated file", sig.substr(0, sig.find("trusted comment")), data, false},
      {"not a signature", "hello", data, false},
      {"empty", "", data, false},
  };
  for (const auto& c : cases) {
    auto r = verify_signature(key, c.signature, c.data);
    EXPECT_EQ(r.ok(), c.valid) << c.what;
    if (!r) {
      EXPECT_NE(r.error().find("signature"), std::string::npos) << c.what;
    }
  }
}

// The placeholder contains underscores, which the standard base64 alphabet lacks; the last two
// inputs do decode and must fail on their content.
TEST(PublicKeySetting, OnlyABase64MinisignKeyFileIsAKey) {
  EXPECT_FALSE(parse_public_key("REPLACE_WITH_MINISIGN_PUBLIC_KEY"));
  EXPECT_FALSE(parse_public_key(""));
  // base64 of "hello": text, but not a key file.
  EXPECT_FALSE(parse_public_key("aGVsbG8="));
  // base64 of "untrusted comment: x\nAAAA": a key file whose key line is too short.
  EXPECT_FALSE(parse_public_key("dW50cnVzdGVkIGNvbW1lbnQ6IHgKQUFBQQ=="));
}

}  // namespace
}  // namespace ilvane::update
