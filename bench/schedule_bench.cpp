// Cost of the schedule computations that run on every scheduler pass and agenda
// request, in a zone with daylight saving.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "db/records.h"
#include "db/settings.h"
#include "schedule/slots.h"

namespace ilvane {
namespace {

void use_berlin() {
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
}

ScheduleRule every_minute() {
  ScheduleRule rule;
  rule.kind = RecurrenceType::interval;
  rule.window_start = TimeOfDay::hm(0, 0);
  rule.window_end = TimeOfDay::hm(23, 59);
  rule.interval_minutes = 1;
  return rule;
}

// 1,439 slots on an ordinary day.
void BM_DaySlotsEveryMinute(benchmark::State& state) {
  use_berlin();
  const ScheduleRule rule = every_minute();
  for (auto _ : state) {
    auto slots = day_slots(rule, Date{2026, 6, 1});
    benchmark::DoNotOptimize(slots.data());
  }
  state.SetItemsProcessed(state.iterations() * 1439);
}
BENCHMARK(BM_DaySlotsEveryMinute);

// The same on the spring change day, where an hour of slots collapses.
void BM_DaySlotsEveryMinuteChangeDay(benchmark::State& state) {
  use_berlin();
  const ScheduleRule rule = every_minute();
  for (auto _ : state) {
    auto slots = day_slots(rule, Date{2026, 3, 29});
    benchmark::DoNotOptimize(slots.data());
  }
}
BENCHMARK(BM_DaySlotsEveryMinuteChangeDay);

// A weekly Sunday reminder asked on a Monday: scans a week of dates.
void BM_NextOccurrenceWeekly(benchmark::State& state) {
  use_berlin();
  Reminder r;
  r.recurrenceType = "weekly";
  r.scheduledTimes = {"09:00", "18:30"};
  r.recurrenceDays = {6};
  const Settings settings;
  const Instant after{1795420800};  // Monday 2026-11-23 09:00 local
  for (auto _ : state) benchmark::DoNotOptimize(next_occurrence(r, settings, after));
}
BENCHMARK(BM_NextOccurrenceWeekly);

// A weekly reminder with no days: the full 401-date scan that finds nothing.
void BM_NextOccurrenceFullScan(benchmark::State& state) {
  use_berlin();
  Reminder r;
  r.recurrenceType = "weekly";
  r.scheduledTimes = {"09:00"};
  const Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(next_occurrence(r, settings, Instant{1795420800}));
}
BENCHMARK(BM_NextOccurrenceFullScan);

}  // namespace
}  // namespace ilvane
