/*
 * Carries one waiting release through download, replacement and restart, and makes it available
 * again when a step fails. The release moves out of `pending` and its version into `installing`,
 * which keeps out a second install and tells a concurrent check what to compare with. Each step
 * reports through publish. Only the failure path clears `installing`, since success ends in the
 * program's exit.
 */
#include "update/install.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/shell.h"
#include "state/app_state.h"
#include "update/handover.h"
#include "update/status.h"

namespace ilvane::update {
namespace {

// Whole percent of a fraction, cut toward zero.
int64_t whole_percent(double fraction) {
  const double p = std::trunc(fraction * 100.0);
  if (std::isnan(p)) return 0;
  // Casting a double beyond the range of int64_t is undefined, so large values are capped first.
  // The maximum rounds up to 2^63 as a double, hence >= and not >.
  if (p >= static_cast<double>(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(p);
}

template <class Change>
void publish(const App& app, Updates& updates, Change change) {
  UpdateStatus copy;
  {
    auto s = updates.status.lock();
    // The change runs under the status lock, so it must stay short and must not take that lock
    // again.
    change(*s);
    copy = *s;
  }
  emit_update_status(app, copy);
}

}  // namespace

Status install_update(const App& app) {
  const auto updates = app.st.services.updates;
  if (app.st.focus.lock()->running) return err(std::string(kFocusRunning));
  if (!updates) return err(std::string(kNothingPending));
  Release release;
  {
    auto p = updates->pending.lock();
    // Testing, taking and marking happen under one lock, so two calls at once cannot both get the
    // release.
    if (!p->release || p->installing) return err(std::string(kNothingPending));
    release = std::move(*p->release);
    p->release.reset();
    p->installing = release.version;
  }

  publish(app, *updates, [](UpdateStatus& s) {
    s.state = kDownloading;
    s.progress = 0.0;
    s.error.reset();
  });

  uint64_t downloaded = 0;
  // Starts at -1 so that 0 percent still counts as a change.
  int64_t last_percent = -1;
  auto chunk = [&](uint64_t piece, std::optional<uint64_t> total) {
    downloaded += piece;
    if (!total || *total == 0) return;
    const double fraction = std::min(1.0, static_cast<double>(downloaded) / static_cast<double>(*total));
    const int64_t percent = whole_percent(fraction);
    // Publishes only when the whole percent changes: of 1000 bytes, 501 and 509 both give 50, so
    // the second is not sent.
    if (percent == last_percent) return;
    last_percent = percent;
    publish(app, *updates, [fraction](UpdateStatus& s) { s.progress = fraction; });
  };
  auto finished = [&] {
    publish(app, *updates, [](UpdateStatus& s) {
      s.state = kInstalling;
      s.progress = 1.0;
    });
  };

  auto failure = download_and_replace(updates->config, release, chunk, finished, updates->times.install_limit);
  if (!failure) {
    // The new version waits for this process to end; the shell's exit runs the exit
    // clean-up (do-not-disturb, start marker, checkpoint) and ends with code 0.
    if (auto started = start_new_version(updates->config.executable); started) {
      app.shell.exit(0);
      return {};
    } else {
      failure =
          InstallFailure{InstallFailure::Kind::FileSystem, "the new version could not be started: " + started.error()};
    }
  }

  track_usage(app.st, "update_failed", "");
  Release waiting;
  {
    auto p = updates->pending.lock();
    p->installing.reset();
    // A newer release found meanwhile stays; otherwise this one waits again.
    if (!p->release) p->release = release;
    waiting = *p->release;
  }
  const bool unverified = failure->kind == InstallFailure::Kind::Verification;
  publish(app, *updates, [&](UpdateStatus& s) {
    s.state = kError;
    s.progress.reset();
    s.error = std::string(unverified ? kNotVerified : kDidNotFinish);
    // The shown version and notes must match what now waits, for example 1.3.0 found while 1.2.0
    // was being installed.
    if (waiting.version != release.version) {
      s.version = waiting.version;
      s.notes = shown_notes(waiting.notes);
    }
  });
  return err(failure->text);
}

}  // namespace ilvane::update
