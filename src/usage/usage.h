#pragma once
// Anonymous usage counts, sent only with the person's consent: the state file
// "usage.json", the hourly tick, and the events other parts report.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"
#include "state/app_state.h"

namespace ilvane {

struct App;

namespace usage {

struct State {
  std::string id;
  std::string day;
  std::string version;
  bool first_reminder = false;

  bool operator==(const State&) const = default;
};

// "usage.json" text: compact, keys in the order id, day, version, first_reminder.
std::string write_state(const State& s);
// All four keys with their types; a repeated key, a wrong type or malformed text is no state.
std::optional<State> read_state(std::string_view text);

// Compact body with its keys sorted: detail, event, id, os, version.
std::string event_body(std::string_view id, std::string_view event, std::string_view detail);

// Where and how events are posted. A build whose endpoint is the placeholder sends nothing.
struct Endpoint {
  std::string base;  // "https://host[:port]"; the path "/v1/event" is added
};
Endpoint build_endpoint();
bool sends_anything(const Endpoint& e);

// Posts one body and drops the outcome; returns at once.
using Poster = std::function<void(std::string url, std::string body)>;
// The real poster: the HTTPS client on a worker thread, with a 10 s limit.
Poster https_poster(std::shared_ptr<HttpClient> client);

// What the running program posts through; installed once at start-up.
struct Service {
  Endpoint endpoint;
  Poster poster;
};

bool usage_enabled(AppState& st);
std::optional<State> load_usage_state(const AppState& st);
void save_usage_state(const AppState& st, const State& s);
void send_usage_event(const Service& svc, std::string_view id, std::string_view event, std::string_view detail);
// Sends with the state's identifier when counts are on and a state exists; never creates one.
void track_usage(const App& app, const Service& svc, std::string_view event, std::string_view detail);
// The hourly step: deletes the state without consent; otherwise creates, updates and saves it.
void usage_tick(const App& app, const Service& svc);
// The first new reminder for this identifier also sends "first_reminder" once.
void note_first_reminder(const App& app, const Service& svc);
// A tick at once, then one every hour, on a thread of its own for the whole run.
void start_usage_thread(const App& app, std::shared_ptr<const Service> svc);

}  // namespace usage
}  // namespace ilvane
