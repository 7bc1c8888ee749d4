#include "engine/agenda.h"

#include <algorithm>

#include "db/history_store.h"
#include "db/reminder_store.h"
#include "schedule/rules.h"
#include "schedule/slots.h"
#include "util/json_write.h"

namespace ilvane {

int64_t day_start(const Date& date) { return resolve_local(date, TimeOfDay{}).seconds; }

DayBounds day_bounds(const Date& date) { return DayBounds{day_start(date), day_start(date.next())}; }

size_t DayRows::KeyHash::operator()(const std::pair<int64_t, int64_t>& k) const {
  const auto a = static_cast<uint64_t>(k.first);
  const auto b = static_cast<uint64_t>(k.second);
  return static_cast<size_t>(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2)));
}

DayRows::DayRows(std::span<const Occurrence> rows) : rows_(rows) {
  index_.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].reminderId) index_.try_emplace({*rows_[i].reminderId, rows_[i].scheduledAt}, i);
}

const Occurrence* DayRows::find(int64_t reminder_id, int64_t scheduled_at) const {
  auto it = index_.find({reminder_id, scheduled_at});
  return it == index_.end() ? nullptr : &rows_[it->second];
}

std::span<const Occurrence> rows_of_day(const std::vector<Occurrence>& range, const DayBounds& day) {
  auto due_before = [](const Occurrence& o, int64_t at) { return o.scheduledAt < at; };
  auto first = std::lower_bound(range.begin(), range.end(), day.start, due_before);
  auto last = std::lower_bound(first, range.end(), day.end, due_before);
  return {first, last};
}

std::optional<size_t> next_visible_slot(const Reminder& reminder, const std::vector<int64_t>& slots, size_t from,
                                        const DayRows& rows) {
  for (size_t i = from; i < slots.size(); ++i)
    if (slots[i] >= reminder.updatedAt || rows.find(reminder.id, slots[i]) != nullptr) return i;
  return std::nullopt;
}

namespace {

AgendaItem item_of(const Reminder& r) {
  AgendaItem item;
  item.reminderId = r.id;
  item.title = r.title;
  item.categoryId = r.categoryId;
  item.gradientId = r.gradientId;
  item.icon = r.icon;
  return item;
}

void add_reminder_items(const Reminder& r, const ScheduleRule& rule, LocalDay& day, int64_t now, const DayRows& rows,
                        std::vector<AgendaItem>& out) {
  std::vector<int64_t> slots;
  for (const auto& m : day_slots(rule, day)) slots.push_back(m.seconds);

  std::vector<int64_t> visible;
  for (auto i = next_visible_slot(r, slots, 0, rows); i; i = next_visible_slot(r, slots, *i + 1, rows))
    visible.push_back(slots[*i]);
  if (visible.empty()) return;

  if (rule.kind == RecurrenceType::interval) {
    AgendaItem item = item_of(r);
    item.kind = "interval";
    item.totalCount = static_cast<int64_t>(visible.size());
    bool snoozed = false;
    for (int64_t slot : visible) {
      if (const Occurrence* row = rows.find(r.id, slot)) {
        if (row->status == "done") ++item.doneCount;
        if (row->status == "snoozed") snoozed = true;
      }
      if (!item.nextAt && slot > now) item.nextAt = slot;
    }
    item.at = item.nextAt ? *item.nextAt : visible.back();
    item.status = snoozed ? "snoozed" : item.nextAt ? "upcoming" : "passed";
    item.intervalMinutes = r.intervalMinutes;
    out.push_back(std::move(item));
    return;
  }

  for (int64_t slot : visible) {
    AgendaItem item = item_of(r);
    item.kind = "single";
    item.at = slot;
    item.totalCount = 1;
    if (const Occurrence* row = rows.find(r.id, slot))
      item.status = row->status;
    else
      item.status = slot > now ? "upcoming" : "passed";
    item.doneCount = item.status == "done" ? 1 : 0;
    if (slot > now) item.nextAt = slot;
    out.push_back(std::move(item));
  }
}

// Stable by `at`: items due together keep the order they were made in (reminder order,
// then slot order). The keys are sorted rather than the items, which are large to move.
void sort_by_at(std::vector<AgendaItem>& items) {
  std::vector<std::pair<int64_t, size_t>> keys;
  keys.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(items[i].at, i);
  std::sort(keys.begin(), keys.end());
  std::vector<AgendaItem> sorted;
  sorted.reserve(items.size());
  for (const auto& key : keys) sorted.push_back(std::move(items[key.second]));
  items = std::move(sorted);
}

}  // namespace

Result<std::vector<AgendaItem>> day_agenda(sqlite3* db, const Settings& settings, const Date& date, int64_t now) {
  auto days = agenda_days(db, settings, date, 1, now);
  if (!days) return std::move(days).take_error();
  return std::move(days->front().second);
}

Result<std::vector<std::pair<Date, std::vector<AgendaItem>>>> agenda_days(sqlite3* db, const Settings& settings,
                                                                          const Date& start, int64_t count,
                                                                          int64_t now) {
  std::vector<std::pair<Date, DayBounds>> dates;
  for (int64_t i = 0; i < count; ++i) {
    const Date date = start.plus_days(i);
    dates.emplace_back(date, day_bounds(date));
  }
  if (dates.empty()) return std::vector<std::pair<Date, std::vector<AgendaItem>>>();
  int64_t from = dates.front().second.start, to = dates.front().second.end;
  for (const auto& [date, bounds] : dates) {
    from = std::min(from, bounds.start);
    to = std::max(to, bounds.end);
  }
  auto history = occurrences_between(db, from, to);
  if (!history) return std::move(history).take_error();
  auto reminders = list_reminder_rows(db);
  if (!reminders) return std::move(reminders).take_error();

  std::vector<std::pair<const Reminder*, ScheduleRule>> scheduled;
  for (const Reminder& r : *reminders) {
    if (!r.enabled) continue;
    if (auto rule = rule_from_reminder(r, settings)) scheduled.emplace_back(&r, std::move(*rule));
  }

  std::vector<std::pair<Date, std::vector<AgendaItem>>> out;
  out.reserve(dates.size());
  for (const auto& [date, bounds] : dates) {
    const DayRows rows(rows_of_day(*history, bounds));
    LocalDay day(date);
    std::vector<AgendaItem> items;
    for (const auto& [r, rule] : scheduled) add_reminder_items(*r, rule, day, now, rows, items);
    sort_by_at(items);
    out.emplace_back(date, std::move(items));
  }
  return out;
}

std::vector<AgendaDay> format_agenda_days(std::vector<std::pair<Date, std::vector<AgendaItem>>> days) {
  std::vector<AgendaDay> out;
  out.reserve(days.size());
  for (auto& [date, items] : days) out.push_back(AgendaDay{format_date(date), std::move(items)});
  return out;
}

namespace {

void write_item(json::Writer& w, const AgendaItem& item) {
  w.begin_object();
  w.field("reminderId", item.reminderId).field("title", item.title);
  w.field("categoryId", item.categoryId).field("gradientId", item.gradientId);
  w.field("kind", item.kind).field("at", item.at).field("status", item.status);
  w.field("doneCount", item.doneCount).field("totalCount", item.totalCount);
  w.field("intervalMinutes", item.intervalMinutes).field("nextAt", item.nextAt);
  w.field("icon", item.icon);
  w.end_object();
}

void write_items(json::Writer& w, const std::vector<AgendaItem>& items) {
  w.begin_array();
  for (const auto& item : items) write_item(w, item);
  w.end_array();
}

}  // namespace

std::string write_agenda_items_json(const std::vector<AgendaItem>& items) {
  json::Writer w;
  write_items(w, items);
  return w.take();
}

std::string write_agenda_days_json(const std::vector<AgendaDay>& days) {
  json::Writer w;
  // A calendar month of a full agenda runs to megabytes; growing into it copies it over and over.
  size_t items = 0;
  for (const auto& day : days) items += day.items.size();
  w.reserve(64 * days.size() + 256 * items);
  w.begin_array();
  for (const auto& day : days) {
    w.begin_object();
    w.field("date", day.date).key("items");
    write_items(w, day.items);
    w.end_object();
  }
  w.end_array();
  return w.take();
}

}  // namespace ilvane
