#pragma once
// What the Today screen and the calendar show: every occurrence of every enabled
// reminder on one local date, each with how it has gone so far. Also the local-day
// boundaries that the statistics share.

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/history_store.h"
#include "db/records.h"
#include "db/settings.h"
#include "time/local_time.h"
#include "util/result.h"

namespace ilvane {

struct AgendaItem {
  int64_t reminderId = 0;
  std::string title;
  std::optional<int64_t> categoryId;
  std::optional<std::string> gradientId;
  std::string kind;  // "single" or "interval"
  int64_t at = 0;
  std::string status;
  int64_t doneCount = 0;
  int64_t totalCount = 0;
  std::optional<int64_t> intervalMinutes;
  std::optional<int64_t> nextAt;
  std::optional<std::string> icon;

  bool operator==(const AgendaItem&) const = default;
};

struct AgendaDay {
  std::string date;
  std::vector<AgendaItem> items;

  bool operator==(const AgendaDay&) const = default;
};

// [start, end) of a local date: its midnight to the next one, so 23, 24 or 25 hours.
struct DayBounds {
  int64_t start = 0;
  int64_t end = 0;
};
DayBounds day_bounds(const Date& date);
// The start alone: the instant of the date's midnight.
int64_t day_start(const Date& date);

// A day's history rows found by occurrence (reminder id and due instant). The first row
// in range order wins, as the occurrence index allows only one per reminder anyway. A
// view: the rows must outlive it.
class DayRows {
 public:
  explicit DayRows(std::span<const Occurrence> rows);
  const Occurrence* find(int64_t reminder_id, int64_t scheduled_at) const;
  std::span<const Occurrence> rows() const { return rows_; }

 private:
  struct KeyHash {
    size_t operator()(const std::pair<int64_t, int64_t>& k) const;
  };
  std::span<const Occurrence> rows_;
  std::unordered_map<std::pair<int64_t, int64_t>, size_t, KeyHash> index_;
};

// The agenda of one local date, sorted by `at` (stable), or the database layer's text.
Result<std::vector<AgendaItem>> day_agenda(sqlite3* db, const Settings& settings, const Date& date, int64_t now);

// The agendas of `count` calendar dates from `start`, each as day_agenda gives it, from one
// listing of the reminders and one read of the whole range's rows.
Result<std::vector<std::pair<Date, std::vector<AgendaItem>>>> agenda_days(sqlite3* db, const Settings& settings,
                                                                          const Date& start, int64_t count,
                                                                          int64_t now);

// The agendas of `count` calendar dates from `start`, computed as agenda_days computes them
// and kept in a compact form until written: a calendar's range runs to tens of thousands
// of items, which need never be built as records. Holds no database resources, so it is
// written after the database lock is released.
class AgendaRange {
 public:
  static Result<AgendaRange> compute(sqlite3* db, const Settings& settings, const Date& start, int64_t count,
                                     int64_t now);
  AgendaRange(AgendaRange&&) noexcept;
  AgendaRange& operator=(AgendaRange&&) noexcept;
  ~AgendaRange();

  std::vector<std::pair<Date, std::vector<AgendaItem>>> days() const;
  // The text write_agenda_days_json gives for the days.
  std::string days_json() const;
  // The text write_agenda_items_json gives for the first day's items.
  std::string first_day_json() const;

  struct Data;  // what agenda.cpp keeps of the range

 private:
  explicit AgendaRange(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

std::vector<AgendaDay> format_agenda_days(std::vector<std::pair<Date, std::vector<AgendaItem>>> days);

std::string write_agenda_items_json(const std::vector<AgendaItem>& items);
std::string write_agenda_days_json(const std::vector<AgendaDay>& days);

}  // namespace ilvane
