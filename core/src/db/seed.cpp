/*
 * Fills an empty database with starting categories, sample reminders and first-run flags.
 * seed_defaults counts the categories and stops if there are some; otherwise it inserts the
 * built-in ones, looks up each sample's category by name, saves the samples the way an editor's
 * input is saved and clears two settings flags. The order matters, since a sample needs the id of
 * a category row inserted before it, and the commit comes last.
 */
#include "db/seed.h"

#include <string>

#include "db/category_store.h"
#include "db/database.h"
#include "db/reminder_store.h"
#include "db/settings.h"

namespace ilvane {

namespace {

struct BuiltinCategory {
  const char* name;
  const char* icon;
  const char* gradient;
};

// The position here becomes sort_order, from 0 for the first entry to 6 for Custom. The samples
// refer to their categories by these names, so a renamed entry needs the same change there.
constexpr BuiltinCategory kBuiltins[] = {
    {"Physical wellness", "person-standing", "mint"},
    {"Hydration", "droplet", "sky"},
    {"Meals & nutrition", "utensils", "peach"},
    {"Mental wellness", "leaf", "lilac"},
    {"Focus & productivity", "target", "periwinkle"},
    {"Personal", "heart", "rose"},
    {"Custom", "sparkles", "butter"},
};

// The category is held as a name, not an id. In the list below, "interval" entries fill interval
// alone, "daily" ones times, and "weekly" ones times and days.
struct Sample {
  const char* title;
  const char* description;
  const char* category;
  const char* kind;
  std::vector<std::string> times;
  std::vector<uint8_t> days;
  std::optional<int64_t> interval;
};

const std::vector<Sample>& samples() {
  static const std::vector<Sample> list = {
      {"Time for a water break! \xF0\x9F\x92\xA7",
       "You've been working for a while. Take a moment to hydrate.",
       "Hydration",
       "interval",
       {},
       {},
       60},
      {"Stretch your body",
       "Stand up, roll your shoulders and reach for the ceiling.",
       "Physical wellness",
       "interval",
       {},
       {},
       90},
      {"Rest your eyes", "Look at something 20 feet away for 20 seconds.", "Physical wellness", "interval", {}, {}, 30},
      {"Check your posture",
       "Feet flat, back supported, screen at eye level.",
       "Physical wellness",
       "interval",
       {},
       {},
       120},
      {"Take a lunch break",
       "Step away from the screen and enjoy a proper meal.",
       "Meals & nutrition",
       "daily",
       {"13:00"},
       {},
       std::nullopt},
      {"Take a walk",
       "A ten minute walk clears the head.",
       "Physical wellness",
       "weekly",
       {"16:00"},
       {0, 1, 2, 3, 4},
       std::nullopt},
      {"Review your priorities",
       "What matters most today?",
       "Focus & productivity",
       "weekly",
       {"09:15"},
       {0, 1, 2, 3, 4},
       std::nullopt},
      {"Pause and breathe",
       "Three slow breaths. In through the nose, out through the mouth.",
       "Mental wellness",
       "daily",
       {"15:30"},
       {},
       std::nullopt},
  };
  return list;
}

}  // namespace

ReminderInput seed_input(std::string_view title, std::string_view description, int64_t category_id,
                         std::string_view kind, std::vector<std::string> times, std::vector<uint8_t> days,
                         std::optional<int64_t> interval_minutes) {
  // Fields not assigned below, such as scheduledDate, windowStart and icon, keep what
  // ReminderInput starts with.
  ReminderInput in;
  in.title = std::string(title);
  in.description = std::string(description);
  in.categoryId = category_id;
  in.recurrenceType = std::string(kind);
  in.scheduledTimes = std::move(times);
  in.recurrenceDays = std::move(days);
  in.intervalMinutes = interval_minutes;
  in.enabled = false;
  in.ringInQuiet = false;
  return in;
}

Status seed_defaults(sqlite3* db, int64_t now) {
  auto tx = Transaction::begin(db);
  if (!tx) return std::move(tx).take_error();
  {
    auto st = Stmt::prepare(db, "SELECT COUNT(*) FROM categories");
    if (!st) return std::move(st).take_error();
    auto row = st->step();
    if (!row) return std::move(row).take_error();
    // Only categories are counted: a database that has categories but no reminders gets no
    // samples.
    if (*row && st->int64(0) != 0) return {};
  }

  int64_t order = 0;
  for (const auto& c : kBuiltins) {
    auto st = Stmt::prepare(db,
                            "INSERT INTO categories (name, icon, gradient_id, builtin, sort_order, created_at) "
                            "VALUES (?1, ?2, ?3, 1, ?4, ?5)");
    if (!st) return std::move(st).take_error();
    st->bind(1, c.name).bind(2, c.icon).bind(3, c.gradient).bind(4, order++).bind(5, now);
    if (auto r = st->run(); !r) return r;
  }

  // All inputs are built before the first save, so a failed category lookup returns before any
  // reminder is written.
  std::vector<ReminderInput> inputs;
  for (const auto& s : samples()) {
    auto category = category_id_by_name(db, s.category);
    if (!category) return std::move(category).take_error();
    inputs.push_back(seed_input(s.title, s.description, *category, s.kind, s.times, s.days, s.interval));
  }
  for (const auto& in : inputs)
    if (auto r = db_save_reminder(db, in, now); !r) return std::move(r).take_error();

  // The settings are loaded first so that only these two flags change and the rest are saved back
  // as loaded.
  auto settings = load_settings(db);
  if (!settings) return std::move(settings).take_error();
  settings->onboarded = false;
  settings->welcomeShown = false;
  if (auto r = save_settings(db, *settings); !r) return r;
  return tx->commit();
}

}  // namespace ilvane
