/*
 * Whole files are read and written in binary mode, so bytes pass unchanged. The two classes tie an
 * outside change, a folder on disk or the process's TZ, to an object's lifetime: the constructor
 * makes it, the destructor undoes it.
 */
#include "test_support.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ilvane::testing {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ilvane-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal without throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedTz::ScopedTz(const std::string& zone) {
  // Copied, since the setenv below may invalidate getenv's pointer.
  if (const char* old = std::getenv("TZ")) previous_ = old;
  setenv("TZ", zone.c_str(), 1);
  tzset();
}

ScopedTz::~ScopedTz() {
  if (previous_)
    setenv("TZ", previous_->c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace ilvane::testing
