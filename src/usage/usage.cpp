/*
 * Keeps a small state file with a random identifier and reports a few events while the usage
 * setting is "on". An hourly tick creates the state, compares its version and day with the present
 * ones and sends what has changed. The other event functions need the state that the tick has made
 * and send nothing before it exists. Reading, changing and saving the state happen under one
 * mutex, while requests leave on threads of their own.
 */
#include "usage/usage.h"

#include <sys/random.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "db/history_store.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "time/local_time.h"
#include "util/atomic_file.h"
#include "util/json_write.h"

#ifndef ILVANE_VERSION
#define ILVANE_VERSION "0.0.0"
#endif
#ifndef ILVANE_USAGE_ENDPOINT
#define ILVANE_USAGE_ENDPOINT "https://usage.placeholder.example"
#endif

namespace ilvane::usage {
namespace {

constexpr std::string_view kPlaceholder = "https://usage.placeholder.example";

std::filesystem::path state_path(const AppState& st) { return st.data_dir / "usage.json"; }

std::optional<std::string> random_id() {
  unsigned char bytes[16];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
  // continues until all 16 are there. They become 32 hex digits.
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    got += static_cast<size_t>(n);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id.push_back(hex[b >> 4]);
    id.push_back(hex[b & 0xF]);
  }
  return id;
}

std::string today_text(int64_t now) {
  auto local = local_from_timestamp(Instant{now});
  return local ? format_date(local->date) : std::string();
}

}  // namespace

std::string write_state(const State& s) {
  json::Writer w;
  w.begin_object().field("id", s.id).field("day", s.day).field("version", s.version);
  w.field("first_reminder", s.first_reminder).end_object();
  return w.take();
}

std::optional<State> read_state(std::string_view text) {
  // The parser keeps the last of repeated keys, so repeats are caught while parsing.
  bool repeated = false;
  std::set<std::string> top_keys;
  auto watch = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // Depth 1 is the outer object's own keys; repeats inside nested values are not looked at.
    // Returning true keeps each parsed value.
    if (event == nlohmann::json::parse_event_t::key && depth == 1 && !top_keys.insert(parsed.get<std::string>()).second)
      repeated = true;
    return true;
  };
  // The last argument turns off exceptions, so malformed text comes back as a discarded value.
  auto v = nlohmann::json::parse(text.begin(), text.end(), watch, false);
  if (v.is_discarded() || repeated || !v.is_object()) return std::nullopt;
  State s;
  auto text_of = [&](const char* key, std::string& out) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  auto flag = v.find("first_reminder");
  // A missing field or one of the wrong type makes the whole state unreadable. The next tick then
  // treats it as absent and starts again with a new identifier.
  if (!text_of("id", s.id) || !text_of("day", s.day) || !text_of("version", s.version) || flag == v.end() ||
      !flag->is_boolean())
    return std::nullopt;
  s.first_reminder = flag->get<bool>();
  return s;
}

std::string event_body(std::string_view id, std::string_view event, std::string_view detail) {
  json::Writer w;
  w.begin_object().field("detail", detail).field("event", event).field("id", id);
  w.field("os", "linux").field("version", ILVANE_VERSION).end_object();
  return w.take();
}

Endpoint build_endpoint() { return Endpoint{ILVANE_USAGE_ENDPOINT}; }

// A build that keeps the default address sends nothing, though the tick still maintains the state
// file. The rfind at position 0 is a prefix test.
bool sends_anything(const Endpoint& e) {
  return !e.base.empty() && e.base != kPlaceholder && e.base.rfind("https://", 0) == 0;
}

// Each request gets a detached thread that owns its copies of the address and body and shares the
// client. The caller returns at once, which matters because events are sent while usage_mu is
// held.
Poster https_poster(std::shared_ptr<HttpClient> client) {
  return [client = std::move(client)](std::string url, std::string body) {
    std::thread([client, url = std::move(url), body = std::move(body)] {
      HttpRequest request{url, body, "application/json", std::chrono::seconds(10)};
      // Fire and forget: neither the answer nor a failure is looked at.
      (void)client->send(request, [](std::string_view, std::optional<uint64_t>) { return true; });
    }).detach();
  };
}

bool usage_enabled(AppState& st) { return settings_snapshot(st).usageChoice == "on"; }

// A missing, unreadable or malformed file gives the same answer: none.
std::optional<State> load_usage_state(const AppState& st) {
  std::ifstream in(state_path(st), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return read_state(text.str());
}

// A failed write is logged and nothing more. The file then still holds the old state, so a later
// tick may send the same events again.
void save_usage_state(const AppState& st, const State& s) {
  log_if_failed("usage", write_file_atomically(state_path(st), write_state(s)));
}

void send_usage_event(const Service& svc, std::string_view id, std::string_view event, std::string_view detail) {
  if (!svc.poster || !sends_anything(svc.endpoint)) return;
  svc.poster(svc.endpoint.base + "/v1/event", event_body(id, event, detail));
}

void track_usage(const App& app, const Service& svc, std::string_view event, std::string_view detail) {
  if (!usage_enabled(app.st)) return;
  std::lock_guard lock(app.st.usage_mu);
  // No state means no identifier, and this function does not create one, so events before the
  // first successful tick are dropped.
  if (auto s = load_usage_state(app.st)) send_usage_event(svc, s->id, event, detail);
}

void usage_tick(const App& app, const Service& svc) {
  // Held for the whole tick, so that note_first_reminder cannot save its flag between the load and
  // the save here and have it overwritten.
  std::lock_guard lock(app.st.usage_mu);
  if (!usage_enabled(app.st)) {
    std::error_code ec;
    // Turning usage off deletes the identifier, so turning it on again later starts with a new one
    // that has no link to the old.
    std::filesystem::remove(state_path(app.st), ec);
    return;
  }
  const std::string version = ILVANE_VERSION;
  const int64_t now = app.clock.now_seconds();
  auto state = load_usage_state(app.st);
  if (!state) {
    auto id = random_id();
    if (!id) return;  // no randomness, no identifier: nothing can be reported
    std::string detail = "new";
    {
      // The braces release the database before anything is sent. The lock is taken while usage_mu
      // is held, so code that holds the database must not wait for usage_mu.
      auto db = app.st.db.lock();
      auto first = first_use_time(db->get());
      // 86400 seconds are one day: a first use at least that long ago makes this an existing user.
      // A failed lookup or an empty history leaves "new".
      if (first && *first && now - **first >= 86400) detail = "existing";
    }
    send_usage_event(svc, *id, "joined", detail);
    // The current version keeps a new state from reporting an update, while the empty day lets the
    // check below report today's activity in the same tick.
    state = State{*id, "", version, false};
  }
  // Any difference counts, so going back to an older version is reported as well.
  if (state->version != version) {
    send_usage_event(svc, state->id, "update_installed", "");
    state->version = version;
  }
  const std::string today = today_text(now);
  // Ticks come hourly, and the stored day limits this event to one per local date.
  if (state->day != today) {
    state->day = today;
    send_usage_event(svc, state->id, "app_active", "");
  }
  save_usage_state(app.st, *state);
}

void note_first_reminder(const App& app, const Service& svc) {
  if (!usage_enabled(app.st)) return;
  std::lock_guard lock(app.st.usage_mu);
  auto state = load_usage_state(app.st);
  if (!state || state->first_reminder) return;
  state->first_reminder = true;
  // The flag is saved before the event is sent, so a lost request is not repeated at the next
  // reminder.
  save_usage_state(app.st, *state);
  send_usage_event(svc, state->id, "first_reminder", "");
}

void start_usage_thread(const App& app, std::shared_ptr<const Service> svc) {
  // The thread has no stop signal, so the application state that `app` refers to must outlive it.
  std::thread([app, svc = std::move(svc)] {
    for (;;) {
      try {
        usage_tick(app, *svc);
      } catch (const std::exception& e) {
        log_failure("usage", e.what());
      }
      std::this_thread::sleep_for(std::chrono::seconds(3600));
    }
  }).detach();
}

}  // namespace ilvane::usage
