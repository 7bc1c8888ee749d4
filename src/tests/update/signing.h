#pragma once
// A minisign key pair made for one test with the minisign command, and signatures made
// with it at test time.

#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace ilvane::update::testing {

class Signer {
 public:
  explicit Signer(std::filesystem::path dir) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    ok_ = run("minisign -G -W -p " + q(dir_ / "key.pub") + " -s " + q(dir_ / "key.sec"));
  }
  bool ok() const { return ok_; }

  // The build setting's form: base64 of the public-key file.
  std::string pubkey_setting() const {
    const std::string file = ilvane::testing::read_file(dir_ / "key.pub");
    std::string out(sodium_base64_ENCODED_LEN(file.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(file.data()), file.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return out;
  }

  // The signature file's text for `data`, prehashed unless `legacy`.
  std::string sign(const std::string& data, const std::string& trusted_comment, bool legacy = false) const {
    const auto file = dir_ / "data", sig = dir_ / "data.minisig";
    ilvane::testing::write_file(file, data);
    if (!run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + q(dir_ / "key.sec") + " -m " + q(file) +
             " -x " + q(sig) + " -t " + q(trusted_comment)))
      return {};
    return ilvane::testing::read_file(sig);
  }

 private:
  static std::string q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
  static bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

  std::filesystem::path dir_;
  bool ok_ = false;
};

}  // namespace ilvane::update::testing
