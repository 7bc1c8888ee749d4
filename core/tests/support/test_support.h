#pragma once
// Shared test fixtures: a private temporary folder and a scoped time zone.

#include <filesystem>
#include <optional>
#include <string>

namespace ilvane::testing {

// A whole file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Replaces a file's content with `text`.
void write_file(const std::filesystem::path& path, const std::string& text);

// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Sets TZ for the lifetime of the object and restores the previous value.
class ScopedTz {
 public:
  explicit ScopedTz(const std::string& zone);
  ~ScopedTz();
  ScopedTz(const ScopedTz&) = delete;
  ScopedTz& operator=(const ScopedTz&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace ilvane::testing
