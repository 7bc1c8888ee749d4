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

namespace {

// A status as the item shows it and as its reply writes it, quoted and escaped: a range
// has tens of thousands of items but only a few distinct statuses.
struct StatusText {
  explicit StatusText(std::string_view status) : text(status) { json::append_string(json, status); }
  std::string text;
  std::string json;
};

const StatusText kUpcoming("upcoming");
const StatusText kPassed("passed");
const StatusText kSnoozed("snoozed");

// One of a reminder's history rows in the range.
struct RowRef {
  int64_t at = 0;
  const StatusText* status = nullptr;
};

// What a range needs of one enabled reminder that has a rule, worked out once for all
// its days: the rule, the times it fires at, and its own rows of the range.
struct Planned {
  const Reminder* reminder = nullptr;
  ScheduleRule rule;
  std::vector<TimeOfDay> times;
  // By due time, one per instant as the occurrence index allows.
  std::vector<RowRef> rows;

  std::span<const RowRef> rows_between(int64_t from, int64_t to) const {
    auto due_before = [](const RowRef& r, int64_t at) { return r.at < at; };
    auto first = std::lower_bound(rows.begin(), rows.end(), from, due_before);
    return {first, std::lower_bound(first, rows.end(), to, due_before)};
  }
};

// One agenda item before it is written: its reminder and the values of its own.
struct Draft {
  int64_t at = 0;
  uint32_t planned = 0;
  const StatusText* status = nullptr;
  int64_t done_count = 0;
  int64_t total_count = 0;
  std::optional<int64_t> next_at;
};

}  // namespace

// The reminders, rows and items of a range of days; the drafts point into the rest.
struct AgendaRange::Data {
  std::vector<Date> dates;
  std::vector<Reminder> reminders;
  std::vector<std::unique_ptr<StatusText>> statuses;  // the rows' own, each once
  std::vector<Planned> planned;
  std::vector<std::vector<Draft>> days;  // per date, sorted by `at`
};

namespace {

using Range = AgendaRange::Data;

bool is_interval(const Planned& p) { return p.rule.kind == RecurrenceType::interval; }

// The status of the row due exactly `at` among a day's rows, or null.
const StatusText* status_at(std::span<const RowRef> rows, int64_t at) {
  auto it = std::lower_bound(rows.begin(), rows.end(), at, [](const RowRef& r, int64_t t) { return r.at < t; });
  return it != rows.end() && it->at == at ? it->status : nullptr;
}

// Buffers a range reuses from one reminder and day to the next.
struct Scratch {
  std::vector<int64_t> slots;
  std::vector<std::pair<int64_t, const StatusText*>> visible;
};

// An interval item on a date whose offset holds all day and whose every slot shows: the
// slots are the date's midnight plus the reminder's times, all distinct, so the counts
// come from the day's rows and the times alone, never slot by slot.
Draft steady_interval_draft(const Planned& p, uint32_t index, int64_t midnight, std::span<const RowRef> rows,
                            int64_t now) {
  auto seconds_before = [](const TimeOfDay& t, int64_t s) { return t.seconds < s; };
  auto is_slot = [&](int64_t at) {
    auto it = std::lower_bound(p.times.begin(), p.times.end(), at - midnight, seconds_before);
    return it != p.times.end() && midnight + it->seconds == at;
  };
  Draft d;
  d.planned = index;
  d.total_count = static_cast<int64_t>(p.times.size());
  bool snoozed = false;
  for (const RowRef& row : rows)
    if (is_slot(row.at)) {
      if (row.status->text == "done") ++d.done_count;
      if (row.status->text == "snoozed") snoozed = true;
    }
  auto next = std::partition_point(p.times.begin(), p.times.end(),
                                   [&](const TimeOfDay& t) { return midnight + t.seconds <= now; });
  if (next != p.times.end()) d.next_at = midnight + next->seconds;
  d.at = d.next_at ? *d.next_at : midnight + p.times.back().seconds;
  d.status = snoozed ? &kSnoozed : d.next_at ? &kUpcoming : &kPassed;
  return d;
}

void add_drafts(const Planned& p, uint32_t index, LocalDay& day, const DayBounds& bounds, int64_t now, Scratch& scratch,
                std::vector<Draft>& out) {
  if (p.times.empty()) return;
  // Only the day's own rows count, as they would for the day read on its own.
  const std::span<const RowRef> rows = p.rows_between(bounds.start, bounds.end);
  const int64_t changed = p.reminder->updatedAt;
  if (const auto midnight = day.steady_midnight(); midnight && is_interval(p)) {
    if (*midnight + p.times.front().seconds >= changed) {
      out.push_back(steady_interval_draft(p, index, *midnight, rows, now));
      return;
    }
  }

  std::vector<int64_t>& slots = scratch.slots;
  slots.clear();
  for (const TimeOfDay& t : p.times) {
    const int64_t slot = day.seconds(t);
    // Local times inside a skipped hour all land on its end: keep one.
    if (slots.empty() || slots.back() != slot) slots.push_back(slot);
  }

  // The slots that show: from the reminder's last change on, earlier ones only when they
  // were recorded.
  auto& visible = scratch.visible;
  visible.clear();
  for (int64_t slot : slots) {
    const StatusText* status = status_at(rows, slot);
    if (slot >= changed || status) visible.emplace_back(slot, status);
  }
  if (visible.empty()) return;

  if (is_interval(p)) {
    Draft d;
    d.planned = index;
    d.total_count = static_cast<int64_t>(visible.size());
    bool snoozed = false;
    for (const auto& [slot, status] : visible) {
      if (status) {
        if (status->text == "done") ++d.done_count;
        if (status->text == "snoozed") snoozed = true;
      }
      if (!d.next_at && slot > now) d.next_at = slot;
    }
    d.at = d.next_at ? *d.next_at : visible.back().first;
    d.status = snoozed ? &kSnoozed : d.next_at ? &kUpcoming : &kPassed;
    out.push_back(d);
    return;
  }

  for (const auto& [slot, status] : visible) {
    Draft d;
    d.planned = index;
    d.at = slot;
    d.total_count = 1;
    d.status = status ? status : slot > now ? &kUpcoming : &kPassed;
    d.done_count = d.status->text == "done" ? 1 : 0;
    if (slot > now) d.next_at = slot;
    out.push_back(d);
  }
}

// Stable by `at`: items due together keep the order they were made in (reminder order,
// then slot order). A day's items fall in its minutes, so they are dealt into one bucket
// per minute in their order, and each bucket, whose items are mostly due together, is put
// in order by insertion. Items outside the day go to its first or last bucket.
void sort_by_at(std::vector<Draft>& items, int64_t day_start, std::vector<uint32_t>& counts,
                std::vector<Draft>& sorted) {
  constexpr int64_t kBuckets = 25 * 60;
  auto bucket = [day_start](int64_t at) {
    return static_cast<size_t>(at < day_start ? 0 : std::min((at - day_start) / 60, kBuckets - 1));
  };
  counts.assign(kBuckets + 1, 0);
  for (const Draft& d : items) ++counts[bucket(d.at) + 1];
  for (size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
  sorted.resize(items.size());
  for (const Draft& d : items) sorted[counts[bucket(d.at)]++] = d;
  for (size_t i = 1; i < sorted.size(); ++i)
    for (size_t k = i; k > 0 && sorted[k - 1].at > sorted[k].at; --k) std::swap(sorted[k - 1], sorted[k]);
  items.swap(sorted);
}

Result<std::unique_ptr<Range>> compute_range(sqlite3* db, const Settings& settings, const Date& start, int64_t count,
                                             int64_t now) {
  auto owned = std::make_unique<Range>();
  Range& range = *owned;
  if (count < 1) return owned;
  // One more date than asked for: its midnight ends the last day.
  std::vector<LocalDay> local = LocalDay::range(start, count + 1);
  std::vector<DayBounds> bounds;
  for (int64_t i = 0; i < count; ++i) {
    const auto k = static_cast<size_t>(i);
    range.dates.push_back(local[k].date());
    bounds.push_back(DayBounds{local[k].seconds(TimeOfDay{}), local[k + 1].seconds(TimeOfDay{})});
  }
  int64_t from = bounds.front().start, to = bounds.front().end;
  for (const DayBounds& b : bounds) {
    from = std::min(from, b.start);
    to = std::max(to, b.end);
  }

  auto reminders = list_reminder_rows(db);
  if (!reminders) return std::move(reminders).take_error();
  range.reminders = std::move(*reminders);

  std::unordered_map<int64_t, uint32_t> by_id;
  for (const Reminder& r : range.reminders) {
    if (!r.enabled) continue;
    auto rule = rule_from_reminder(r, settings);
    if (!rule) continue;
    by_id.emplace(r.id, static_cast<uint32_t>(range.planned.size()));
    Planned p;
    p.reminder = &r;
    p.times = firing_times(*rule);
    p.rule = std::move(*rule);
    range.planned.push_back(std::move(p));
  }
  // A range holds a handful of distinct statuses, mostly "done": the last one found is
  // asked first.
  const StatusText* last = nullptr;
  auto status_of = [&range, &last](std::string_view text) -> const StatusText* {
    if (last && last->text == text) return last;
    auto it = std::find_if(range.statuses.begin(), range.statuses.end(),
                           [text](const std::unique_ptr<StatusText>& s) { return s->text == text; });
    if (it == range.statuses.end()) it = range.statuses.insert(it, std::make_unique<StatusText>(text));
    return last = it->get();
  };
  auto read = each_occurrence(db, from, to, [&](std::optional<int64_t> id, int64_t at, std::string_view status) {
    if (!id) return;
    if (auto it = by_id.find(*id); it != by_id.end())
      range.planned[it->second].rows.push_back(RowRef{at, status_of(status)});
  });
  if (!read) return std::move(read).take_error();

  Scratch scratch;
  std::vector<uint32_t> counts;
  std::vector<Draft> sorted;
  range.days.resize(range.dates.size());
  for (size_t i = 0; i < range.dates.size(); ++i) {
    std::vector<Draft>& items = range.days[i];
    for (size_t k = 0; k < range.planned.size(); ++k) {
      const Planned& p = range.planned[k];
      if (fires_on(p.rule, range.dates[i]))
        add_drafts(p, static_cast<uint32_t>(k), local[i], bounds[i], now, scratch, items);
    }
    sort_by_at(items, bounds[i].start, counts, sorted);
  }
  return owned;
}

AgendaItem item_of(const Planned& p, const Draft& d) {
  const Reminder& r = *p.reminder;
  AgendaItem item;
  item.reminderId = r.id;
  item.title = r.title;
  item.categoryId = r.categoryId;
  item.gradientId = r.gradientId;
  item.kind = is_interval(p) ? "interval" : "single";
  item.at = d.at;
  item.status = d.status->text;
  item.doneCount = d.done_count;
  item.totalCount = d.total_count;
  if (is_interval(p)) item.intervalMinutes = r.intervalMinutes;
  item.nextAt = d.next_at;
  item.icon = r.icon;
  return item;
}

// An item's JSON in the parts that a reminder's items share: everything up to the value
// of "at", the keys between "totalCount" and "nextAt", and the icon that closes it.
struct ItemText {
  std::string head;
  std::string middle;
  std::string tail;
};

void append_value(std::string& out, const std::optional<int64_t>& v) {
  if (v)
    json::append_int(out, *v);
  else
    out += "null";
}

void append_value(std::string& out, const std::optional<std::string>& v) {
  if (v)
    json::append_string(out, *v);
  else
    out += "null";
}

ItemText item_text(int64_t reminder_id, std::string_view title, const std::optional<int64_t>& category_id,
                   const std::optional<std::string>& gradient_id, std::string_view kind,
                   const std::optional<int64_t>& interval_minutes, const std::optional<std::string>& icon) {
  ItemText text;
  text.head = "{\"reminderId\":";
  json::append_int(text.head, reminder_id);
  text.head += ",\"title\":";
  json::append_string(text.head, title);
  text.head += ",\"categoryId\":";
  append_value(text.head, category_id);
  text.head += ",\"gradientId\":";
  append_value(text.head, gradient_id);
  text.head += ",\"kind\":";
  json::append_string(text.head, kind);
  text.head += ",\"at\":";
  text.middle = ",\"intervalMinutes\":";
  append_value(text.middle, interval_minutes);
  text.middle += ",\"nextAt\":";
  text.tail = ",\"icon\":";
  append_value(text.tail, icon);
  text.tail += '}';
  return text;
}

// An instant's digits, kept while the next item is due at the same one: a day's items
// come sorted by time, many at the same minute, and an upcoming item is next at its time.
class InstantText {
 public:
  std::string_view of(int64_t at) {
    if (!text_.empty() && at == at_) return text_;
    at_ = at;
    text_.clear();
    json::append_int(text_, at);
    return text_;
  }

 private:
  int64_t at_ = 0;
  std::string text_;
};

// `status` is the JSON text of the status, quoted and escaped.
void append_item(std::string& out, const ItemText& text, InstantText& instants, int64_t at, std::string_view status,
                 int64_t done_count, int64_t total_count, const std::optional<int64_t>& next_at) {
  out += text.head;
  out += instants.of(at);
  out += ",\"status\":";
  out += status;
  out += ",\"doneCount\":";
  json::append_int(out, done_count);
  out += ",\"totalCount\":";
  json::append_int(out, total_count);
  out += text.middle;
  if (next_at)
    out += instants.of(*next_at);
  else
    out += "null";
  out += text.tail;
}

void append_item(std::string& out, const AgendaItem& item, InstantText& instants) {
  const ItemText text = item_text(item.reminderId, item.title, item.categoryId, item.gradientId, item.kind,
                                  item.intervalMinutes, item.icon);
  std::string status;
  json::append_string(status, item.status);
  append_item(out, text, instants, item.at, status, item.doneCount, item.totalCount, item.nextAt);
}

// Room for a range's text: each item is its reminder's shared parts and at most this much.
constexpr size_t kItemValuesBytes = 160;

// The days as an array of AgendaDay objects, or the first day's items alone.
std::string write_range_json(const Range& range, bool as_days) {
  const size_t day_count = as_days ? range.days.size() : std::min<size_t>(range.days.size(), 1);
  std::vector<ItemText> texts;
  texts.reserve(range.planned.size());
  for (const Planned& p : range.planned) {
    const Reminder& r = *p.reminder;
    const bool interval = is_interval(p);
    texts.push_back(item_text(r.id, r.title, r.categoryId, r.gradientId, interval ? "interval" : "single",
                              interval ? r.intervalMinutes : std::nullopt, r.icon));
  }
  size_t bytes = 64 * day_count + 2;
  for (size_t i = 0; i < day_count; ++i)
    for (const Draft& d : range.days[i]) {
      const ItemText& t = texts[d.planned];
      bytes += t.head.size() + t.middle.size() + t.tail.size() + d.status->json.size() + kItemValuesBytes;
    }

  std::string out;
  out.reserve(bytes);
  InstantText instants;
  if (as_days) out += '[';
  for (size_t i = 0; i < day_count; ++i) {
    if (as_days) {
      if (i > 0) out += ',';
      out += "{\"date\":";
      json::append_string(out, format_date(range.dates[i]));
      out += ",\"items\":";
    }
    out += '[';
    for (size_t k = 0; k < range.days[i].size(); ++k) {
      const Draft& d = range.days[i][k];
      if (k > 0) out += ',';
      append_item(out, texts[d.planned], instants, d.at, d.status->json, d.done_count, d.total_count, d.next_at);
    }
    out += ']';
    if (as_days) out += '}';
  }
  if (as_days) out += ']';
  if (day_count == 0 && !as_days) out = "[]";
  return out;
}

}  // namespace

AgendaRange::AgendaRange(std::unique_ptr<Data> data) : data_(std::move(data)) {}
AgendaRange::AgendaRange(AgendaRange&&) noexcept = default;
AgendaRange& AgendaRange::operator=(AgendaRange&&) noexcept = default;
AgendaRange::~AgendaRange() = default;

Result<AgendaRange> AgendaRange::compute(sqlite3* db, const Settings& settings, const Date& start, int64_t count,
                                         int64_t now) {
  auto data = compute_range(db, settings, start, count, now);
  if (!data) return std::move(data).take_error();
  return AgendaRange(std::move(*data));
}

std::vector<std::pair<Date, std::vector<AgendaItem>>> AgendaRange::days() const {
  std::vector<std::pair<Date, std::vector<AgendaItem>>> out;
  out.reserve(data_->dates.size());
  for (size_t i = 0; i < data_->dates.size(); ++i) {
    std::vector<AgendaItem> items;
    items.reserve(data_->days[i].size());
    for (const Draft& d : data_->days[i]) items.push_back(item_of(data_->planned[d.planned], d));
    out.emplace_back(data_->dates[i], std::move(items));
  }
  return out;
}

std::string AgendaRange::days_json() const { return write_range_json(*data_, true); }

std::string AgendaRange::first_day_json() const { return write_range_json(*data_, false); }

Result<std::vector<AgendaItem>> day_agenda(sqlite3* db, const Settings& settings, const Date& date, int64_t now) {
  auto range = AgendaRange::compute(db, settings, date, 1, now);
  if (!range) return std::move(range).take_error();
  return std::move(range->days().front().second);
}

Result<std::vector<std::pair<Date, std::vector<AgendaItem>>>> agenda_days(sqlite3* db, const Settings& settings,
                                                                          const Date& start, int64_t count,
                                                                          int64_t now) {
  auto range = AgendaRange::compute(db, settings, start, count, now);
  if (!range) return std::move(range).take_error();
  return range->days();
}

std::vector<AgendaDay> format_agenda_days(std::vector<std::pair<Date, std::vector<AgendaItem>>> days) {
  std::vector<AgendaDay> out;
  out.reserve(days.size());
  for (auto& [date, items] : days) out.push_back(AgendaDay{format_date(date), std::move(items)});
  return out;
}

namespace {

void append_items(std::string& out, const std::vector<AgendaItem>& items) {
  InstantText instants;
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    append_item(out, items[i], instants);
  }
  out += ']';
}

}  // namespace

std::string write_agenda_items_json(const std::vector<AgendaItem>& items) {
  std::string out;
  append_items(out, items);
  return out;
}

std::string write_agenda_days_json(const std::vector<AgendaDay>& days) {
  std::string out = "[";
  for (size_t i = 0; i < days.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"date\":";
    json::append_string(out, days[i].date);
    out += ",\"items\":";
    append_items(out, days[i].items);
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace ilvane
