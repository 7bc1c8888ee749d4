#pragma once
// Reminders as tests write them: a kind and its times, then only what the test is
// about, e.g. `daily({"09:00"}).titled("Water").ringing_in_quiet()`. A builder turns
// into the input a page sends or into the stored record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/records.h"

namespace ilvane::testing {

class ReminderBuilder {
 public:
  // A reminder of `kind` titled "Stretch", switched on, with nothing else chosen.
  explicit ReminderBuilder(std::string kind);

  ReminderBuilder& titled(std::string title);
  ReminderBuilder& dated(std::optional<std::string> date);
  ReminderBuilder& at(std::vector<std::string> times);
  ReminderBuilder& on_days(std::vector<uint8_t> days);
  ReminderBuilder& every(int64_t minutes);
  ReminderBuilder& between(std::string start, std::string end);
  ReminderBuilder& in_category(std::optional<int64_t> category);
  ReminderBuilder& ringing_in_quiet(bool on = true);
  ReminderBuilder& enabled(bool on);

  operator ReminderInput() const { return in_; }
  // The record as stored before its first save: no id, no times of the row, nothing
  // the scheduler has filled in.
  operator Reminder() const;

 private:
  ReminderInput in_;
};

ReminderBuilder once(std::string date, std::vector<std::string> times);
ReminderBuilder daily(std::vector<std::string> times);
ReminderBuilder weekly(std::vector<std::string> times, std::vector<uint8_t> days);
// Every `minutes` minutes, all day or between `start` and `end`.
ReminderBuilder interval(int64_t minutes);
ReminderBuilder interval(int64_t minutes, std::string start, std::string end);

}  // namespace ilvane::testing
