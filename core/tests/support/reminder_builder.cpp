/*
 * Gathers a reminder's choices in one ReminderInput, which the conversions then copy out. Each
 * setter replaces its part and returns the same builder, so calls chain and the last one for a
 * member wins. The free functions start a builder for a kind and fill in what that kind needs.
 * Nothing is validated, so tests can also build input that a store refuses.
 */
#include "reminder_builder.h"

#include <utility>

namespace ilvane::testing {

ReminderBuilder::ReminderBuilder(std::string kind) {
  in_.title = "Stretch";
  in_.recurrenceType = std::move(kind);
}

ReminderBuilder& ReminderBuilder::titled(std::string title) {
  in_.title = std::move(title);
  return *this;
}

// Takes an optional so that a test can also clear the date.
ReminderBuilder& ReminderBuilder::dated(std::optional<std::string> date) {
  in_.scheduledDate = std::move(date);
  return *this;
}

ReminderBuilder& ReminderBuilder::at(std::vector<std::string> times) {
  in_.scheduledTimes = std::move(times);
  return *this;
}

ReminderBuilder& ReminderBuilder::on_days(std::vector<uint8_t> days) {
  in_.recurrenceDays = std::move(days);
  return *this;
}

ReminderBuilder& ReminderBuilder::every(int64_t minutes) {
  in_.intervalMinutes = minutes;
  return *this;
}

// Sets both ends together; a test of a half-set window changes the input itself.
ReminderBuilder& ReminderBuilder::between(std::string start, std::string end) {
  in_.windowStart = std::move(start);
  in_.windowEnd = std::move(end);
  return *this;
}

ReminderBuilder& ReminderBuilder::in_category(std::optional<int64_t> category) {
  in_.categoryId = category;
  return *this;
}

ReminderBuilder& ReminderBuilder::ringing_in_quiet(bool on) {
  in_.ringInQuiet = on;
  return *this;
}

ReminderBuilder& ReminderBuilder::enabled(bool on) {
  in_.enabled = on;
  return *this;
}

// Copies member by member, so a new member of ReminderInput needs a line here or it is lost in the
// record.
ReminderBuilder::operator Reminder() const {
  Reminder r;
  r.title = in_.title;
  r.description = in_.description;
  r.categoryId = in_.categoryId;
  r.recurrenceType = in_.recurrenceType;
  r.scheduledDate = in_.scheduledDate;
  r.scheduledTimes = in_.scheduledTimes;
  r.recurrenceDays = in_.recurrenceDays;
  r.intervalMinutes = in_.intervalMinutes;
  r.windowStart = in_.windowStart;
  r.windowEnd = in_.windowEnd;
  r.gradientId = in_.gradientId;
  r.enabled = in_.enabled;
  r.snoozeDuration = in_.snoozeDuration;
  r.icon = in_.icon;
  r.ringInQuiet = in_.ringInQuiet;
  return r;
}

ReminderBuilder once(std::string date, std::vector<std::string> times) {
  ReminderBuilder b("once");
  b.dated(std::move(date)).at(std::move(times));
  // Returns b by name, which moves it out; returning the chained call would copy, as the setters
  // give a reference.
  return b;
}

ReminderBuilder daily(std::vector<std::string> times) {
  ReminderBuilder b("daily");
  b.at(std::move(times));
  return b;
}

ReminderBuilder weekly(std::vector<std::string> times, std::vector<uint8_t> days) {
  ReminderBuilder b("weekly");
  b.at(std::move(times)).on_days(std::move(days));
  return b;
}

ReminderBuilder interval(int64_t minutes) {
  ReminderBuilder b("interval");
  b.every(minutes);
  return b;
}

// Starts from the all-day form and adds the window.
ReminderBuilder interval(int64_t minutes, std::string start, std::string end) {
  ReminderBuilder b = interval(minutes);
  b.between(std::move(start), std::move(end));
  return b;
}

}  // namespace ilvane::testing
