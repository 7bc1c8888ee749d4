/*
 * Starts, ends and labels the pause kept in pausedUntil, and builds the preview card. Both ways of
 * changing the pause go through store_pause, which computes the new end from the current settings
 * and saves it under the locks. Only after a successful save, with the locks released, does
 * announce_pause tell the pages, the scheduler and the tray. Preview cards share the pop-up queue
 * with reminders but are not held back by a pause.
 */
#include "pause/pause.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/time_text.h"
#include "time/local_time.h"
#include "util/utf8.h"

namespace ilvane {

namespace {

constexpr int64_t kHourSeconds = 3600;
constexpr int64_t kMaxPauseMinutes = 1440;

// Saves the record with only pausedUntil changed, and puts it in memory once it is
// stored, so a failed save leaves memory and pages as they were. The database lock is
// taken first (the one allowed order) and held with the settings lock so that no
// other writer slips in between the save and the swap.
Result<Settings> store_pause(const App& app,
                             const std::function<Result<std::optional<int64_t>>(const Settings&)>& next) {
  auto db = app.st.db.lock();
  auto settings = app.st.settings.lock();
  // Runs under both locks, so the callback must not take either of them. In return it decides on
  // exactly the settings that are about to be replaced, and an error from it ends the call before
  // anything is saved.
  auto until = next(*settings);
  if (!until) return std::move(until).take_error();
  Settings copy = clone_settings(*settings);
  copy.pausedUntil = *until;
  if (auto saved = save_settings(db->get(), copy); !saved) return std::move(saved).take_error();
  settings->pausedUntil = copy.pausedUntil;
  return copy;
}

// Call this with the locks of store_pause released, since refresh_pause_item takes a fresh
// settings snapshot. A failed send is ignored because the pause is already stored.
void announce_pause(const App& app, const Settings& copy, bool data_changed) {
  (void)emit_settings_changed(app, copy);
  if (data_changed) emit_data_changed(app);
  wake_scheduler(app.st);
  refresh_pause_item(app);
}

// Accepts 1 to 40 bytes of lower-case ASCII letters and hyphens, plus digits when asked: "cup-2"
// passes as an icon but not as a gradient.
bool is_slug(std::string_view s, bool digits) {
  if (s.empty() || s.size() > 40) return false;
  for (char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || c == '-' || (digits && c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<int64_t> parse_pause_minutes(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // Read with the sign so that the most negative 64-bit number still reads.
  std::string signed_text = negative ? "-" + std::string(digits) : std::string(digits);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
  // A number beyond 64 bits is refused, not clamped. So "2000" gives 1440 and "-15" gives 1, but a
  // string of thirty nines gives none.
  if (ec != std::errc() || end != signed_text.data() + signed_text.size()) return std::nullopt;
  return std::clamp<int64_t>(value, 1, kMaxPauseMinutes);
}

int64_t pause_until_tomorrow(const Settings& s, int64_t now) {
  TimeOfDay at = TimeOfDay::hm(8, 0);
  if (s.workingEnabled) {
    // An unreadable working start leaves the 08:00 set above in place.
    if (auto t = parse_hhmm(s.workingStart)) at = *t;
  }
  auto today = local_from_timestamp(Instant{now});
  // An instant outside the calendar cannot come from the clock; fall back to a day on.
  if (!today) return now + 86400;
  // Goes by the calendar date, not by adding 24 hours: taken at 00:30 on the 5th, the pause ends
  // on the 6th. The wall-clock time also stays the same when the clocks change overnight.
  return resolve_local(today->date.next(), at).seconds;
}

Status toggle_pause_for_hour(const App& app) {
  const int64_t now = app.clock.now_seconds();
  auto stored = store_pause(app, [now](const Settings& s) -> Result<std::optional<int64_t>> {
    // A pause that ends exactly now counts as over, so the toggle starts a new hour instead of
    // resuming.
    if (s.pausedUntil && now < *s.pausedUntil) return std::optional<int64_t>();
    return std::optional<int64_t>(now + kHourSeconds);
  });
  if (!stored) return std::move(stored).take_error();
  announce_pause(app, *stored, false);
  return {};
}

Status apply_pause(const App& app, std::string_view length) {
  const int64_t now = app.clock.now_seconds();
  auto stored = store_pause(app, [now, length](const Settings& s) -> Result<std::optional<int64_t>> {
    if (length == "resume") return std::optional<int64_t>();
    if (length == "tomorrow") return std::optional<int64_t>(pause_until_tomorrow(s, now));
    auto minutes = parse_pause_minutes(length);
    if (!minutes) return err(std::string(kUnknownPauseLength));
    // The minutes are already within 1..1440, so at most a day is added: "90" adds 5400 seconds.
    return std::optional<int64_t>(now + *minutes * 60);
  });
  if (!stored) return std::move(stored).take_error();
  announce_pause(app, *stored, true);
  return {};
}

std::string pause_label_for(const std::optional<int64_t>& paused_until, int64_t now, std::string_view language) {
  // A pause that has run out reads the same as no pause, even while the old value is still in the
  // settings.
  if (!paused_until || *paused_until <= now) return std::string(kPauseLabel);
  std::string time;
  if (auto local = local_from_timestamp(Instant{*paused_until}))
    time = clock_time_text(local->time.hour(), local->time.minute(), language);
  return "Resume reminders (paused until " + time + ")";
}

std::string pause_item_label(const App& app) {
  Settings s = settings_snapshot(app.st);
  return pause_label_for(s.pausedUntil, app.clock.now_seconds(), app.shell.ui_language());
}

void refresh_pause_item(const App& app) {
  // Without a tray (before it is built, or in the headless driver) the shell refuses,
  // which is fine: there is no item to keep current.
  (void)app.shell.set_tray_item_label(kPauseItemId, pause_item_label(app));
}

Status emit_settings_changed(const App& app, const Settings& s) {
  return app.shell.emit(kSettingsChangedEvent, write_settings_json(s), kAllWindows);
}

// Sets neither historyId nor reminderId, so pump_cards marks no history row for it and
// forget_reminder_cards leaves it alone.
NotifyItem build_preview_card(const Settings& s, int64_t now_ms, std::string_view gradient, const PreviewText& text) {
  NotifyItem item;
  // Previews made at different milliseconds get different keys and can queue side by side; two
  // from the same millisecond share a key, and enqueue_cards keeps one.
  item.key = "preview-" + std::to_string(now_ms);
  item.kind = "preview";

  // A title that is blank after trimming takes the default, while a body or category that is given
  // but blank stays blank. The view points into text, hence the copy into item.title.
  std::string_view title = text.title ? utf8::take(utf8::trim(*text.title), 120) : std::string_view();
  item.title = title.empty() ? std::string("Time for a water break! \xF0\x9F\x92\xA7") : std::string(title);
  item.body = text.body ? std::string(utf8::take(utf8::trim(*text.body), 500))
                        : std::string("You've been working for a while. Take a moment to hydrate.");
  item.icon = (text.icon && is_slug(*text.icon, true)) ? *text.icon : std::string("droplet");
  item.categoryName = text.category ? std::string(utf8::take(utf8::trim(*text.category), 40)) : std::string("Preview");
  item.gradientId = is_slug(gradient, false) ? std::string(gradient) : std::string("lilac");
  item.primary = CardButton{"Done", "done"};
  int64_t secs = now_ms / 1000;
  // Division rounds toward zero, so instants before 1970 need one less to round down: -1500 ms
  // gives -1 with remainder -500, and becomes -2.
  if (now_ms % 1000 < 0) --secs;
  item.scheduledAt = secs;
  item.snoozeMinutes = s.defaultSnooze;
  item.snoozeCount = 0;
  item.late = false;
  item.canSnooze = true;
  item.canDismiss = true;
  item.ringsInQuiet = false;
  return item;
}

void queue_preview_card(const App& app, std::string_view gradient, const PreviewText& text) {
  Settings s = settings_snapshot(app.st);
  std::vector<NotifyItem> cards;
  cards.push_back(build_preview_card(s, app.clock.wall_millis(), gradient, text));
  enqueue_cards(app, std::move(cards));
}

}  // namespace ilvane
