#pragma once
// The person's preferences: one record with a default for every key, stored one row per key.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/result.h"

struct sqlite3;

namespace ilvane {

struct Settings {
  std::string theme = "system";
  std::string gradientId = "cosmic-blue";
  bool ambientBackground = true;
  std::string notificationPosition = "top-right";
  int64_t notificationMarginX = 20;
  int64_t notificationMarginY = 20;
  std::string notificationMonitor = "primary";
  int64_t defaultSnooze = 10;
  std::vector<int64_t> snoozeOptions = {5, 10, 15, 30, 60};
  bool gentleSnooze = true;
  bool quietEnabled = false;
  std::string quietStart = "22:00";
  std::string quietEnd = "07:00";
  std::optional<int64_t> pausedUntil;
  bool workingEnabled = true;
  std::string workingStart = "09:00";
  std::string workingEnd = "18:00";
  std::vector<uint8_t> workingDays = {0, 1, 2, 3, 4};
  bool soundEnabled = true;
  double soundVolume = 0.5;
  bool launchAtStartup = false;
  bool startMinimized = false;
  int64_t focusMinutes = 25;
  int64_t shortBreakMinutes = 5;
  int64_t longBreakMinutes = 15;
  int64_t longBreakEvery = 4;
  bool autoStartBreaks = false;
  std::string timerDisplay = "widget";
  bool focusDnd = false;
  std::optional<double> timerX;
  std::optional<double> timerY;
  bool onboarded = true;
  bool closeHintShown = false;
  int64_t lastLetter = 0;
  bool welcomeShown = true;
  std::string usageChoice = "unset";

  bool operator==(const Settings&) const = default;
};

Settings default_settings();

Result<Settings> settings_from_value(nlohmann::json v);
Result<Settings> settings_from_value_ref(const nlohmann::json& v);
nlohmann::json settings_to_value(const Settings& s);
std::string write_settings_json(const Settings& s);
// Brings every key with a range or a set of choices into it (numbers are clamped, an
// unknown choice takes its fallback); the rules that join keys are the caller's.
void settle_settings_ranges(Settings& s);

// Member writers shared with other replies: `"snoozeOptions":[...]` and `"<name>":[...]`.
void write_snooze_options_field(std::string& out, const std::vector<int64_t>& options);
void write_day_list_field(std::string& out, std::string_view name, const std::vector<uint8_t>& days);

Result<Settings> load_settings(sqlite3* db);
Status save_settings(sqlite3* db, const Settings& s);

}  // namespace ilvane
