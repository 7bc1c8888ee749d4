// libFuzzer target: any backup text either replaces the stored data and says so, or is
// refused and leaves every table as it was.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "db/backup_format.h"
#include "db/data_store.h"
#include "db/database.h"
#include "db/seed.h"
#include "table_dump.h"

namespace {

// Builds a seeded database in a fresh folder, so that a refused import has rows it could damage.
// Aborts when setup fails.
ilvane::Database open_seeded() {
  char tmpl[] = "/tmp/ilvane-fuzz-XXXXXX";
  const char* dir = ::mkdtemp(tmpl);
  if (!dir) std::abort();
  auto db = ilvane::open_database(std::string(dir) + "/ilvane.db");
  if (!db || !ilvane::seed_defaults(db->get(), 1795172400)) std::abort();
  return std::move(*db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Opened once and kept for all inputs of the process. An accepted backup therefore becomes the
  // starting state of the next input, which is why `before` is dumped anew on each call.
  static ilvane::Database db = open_seeded();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string before = ilvane::testing::dump_tables(db.get());
  auto parsed = ilvane::parse_backup_text(text);
  const auto imported = parsed ? ilvane::import_backup(db.get(), std::move(*parsed), 1795172400)
                               : ilvane::Result<size_t>(std::move(parsed).take_error());
  // Covers both refusals: text that does not parse and a parsed backup that import_backup rejects.
  if (!imported && ilvane::testing::dump_tables(db.get()) != before) {
    std::fprintf(stderr, "refused with \"%s\" but the tables changed\n", imported.error().c_str());
    std::abort();
  }
  return 0;
}
