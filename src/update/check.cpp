/*
 * Turns the build's updater settings into a working configuration and runs update checks with it.
 * init_updates registers the shared Updates object; after that the background thread and the
 * requested check both go through check_for_updates, which fetches without holding a lock, leaves
 * a found release in `pending` for the install and then publishes a copy of the status. `status`
 * and `pending` have separate locks, taken one after the other here and never together. An install
 * can start during a fetch, so the state is examined both before and after it.
 */
#include "update/check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "config/app_config.h"
#include "platform/curl_http.h"
#include "platform/log.h"
#include "update/semver.h"
#include "update/view_host_files.h"
#include "util/json_read.h"

namespace ilvane::update {
namespace {

bool busy(std::string_view state) { return state == kDownloading || state == kInstalling; }

// Replacing a file means writing beside it and renaming over it.
bool replaceable(const std::filesystem::path& file) {
  // The rename changes the folder, so write access to the file alone is not enough. An empty path,
  // which running_executable gives when the link cannot be read, counts as not replaceable and so
  // turns updates off.
  return !file.empty() && ::access(file.c_str(), W_OK) == 0 && ::access(file.parent_path().c_str(), W_OK) == 0;
}

std::filesystem::path running_executable() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace

UpdateSetup default_setup() {
  UpdateSetup s;
  s.updater_json = config::updater_json();
  s.current_version = std::string(config::version());
  s.executable = running_executable();
  s.http = make_https_client();
  return s;
}

Result<UpdaterConfig> updater_config(const UpdateSetup& setup) {
  // Searches the raw text before parsing, so one placeholder among several endpoints is enough to
  // refuse them all.
  if (setup.updater_json.find("OWNER/REPO") != std::string::npos) return err("placeholder endpoint");
  auto entry = json::parse(setup.updater_json);
  if (!entry || !entry->is_object()) return err("no updater settings");
  auto pubkey = entry->find("pubkey");
  if (pubkey == entry->end() || !pubkey->is_string() || pubkey->get<std::string>().empty() ||
      pubkey->get<std::string>().find("REPLACE") != std::string::npos)
    return err("placeholder key");
  auto endpoints = entry->find("endpoints");
  if (endpoints == entry->end() || !endpoints->is_array() || endpoints->empty()) return err("no endpoints");

  UpdaterConfig c;
  for (const auto& e : *endpoints) {
    if (!e.is_string()) return err("an endpoint is not text");
    c.endpoints.push_back(e.get<std::string>());
  }
  auto key = parse_public_key(pubkey->get<std::string>());
  if (!key) return err(key.error());
  c.key = *key;
  if (!replaceable(setup.executable)) return err("the executable cannot be replaced by this user");
  const auto host = find_view_host(setup.executable, setup.current_version);
  if (!replaceable(host)) return err("the view host cannot be replaced by this user");
  struct stat exe {};
  struct stat host_file {};
  if (::stat(setup.executable.c_str(), &exe) != 0 || ::stat(host.c_str(), &host_file) != 0)
    return err("the executable cannot be read");
  c.current_version = setup.current_version;
  c.executable = setup.executable;
  c.view_host = host;
  // The download limit grows with what is installed: a 10 MB program and a 5 MB host allow 15 MB
  // times kPackageSizeFactor.
  c.max_package_bytes = static_cast<uint64_t>(exe.st_size + host_file.st_size) * kPackageSizeFactor;
  c.http = setup.http;
  return c;
}

void init_updates(const App& app, UpdateSetup setup) {
  auto config = updater_config(setup);
  const bool on = config.ok();
  UpdateStatus initial{std::string(on ? kIdle : kOff), setup.current_version, {}, {}, {}, {}};
  // Said whether or not this build could update itself: an install it cannot run is
  // never offered, and the person learns where updates come from instead.
  std::error_code ec;
  if (!on && std::filesystem::is_regular_file(setup.executable, ec) && !replaceable(setup.executable))
    initial.error = std::string(kUpdatedBySystem);
  // Returning here also skips the thread, so a second call cannot start a second checking loop.
  if (app.st.services.updates) return;
  // When updates are off, an empty configuration is stored; check_for_updates stops at kOff before
  // it would use it.
  app.st.services.updates =
      std::make_shared<Updates>(std::move(initial), on ? std::move(*config) : UpdaterConfig{}, setup.times);
  // The thread outlives this call, so it captures its own copy of `app`.
  if (on && setup.start_thread) std::thread([app] { update_check_thread(app); }).detach();
}

void update_check_thread(const App& app) {
  const UpdateTimes times = app.st.services.updates->times;
  std::this_thread::sleep_for(times.first_check);
  for (;;) {
    // An exception that left the thread would end the whole program, so it is logged and the next
    // round still comes.
    try {
      check_for_updates(app, false);
    } catch (const std::exception& e) {
      log_failure("update check", e.what());
    }
    std::this_thread::sleep_for(times.check_interval);
  }
}

// A check that ends while an install runs leaves "downloading" and "installing" alone,
// and a release it found waits in `pending` only when it is newer than the one being
// installed (the running install keeps any second install out until it has ended).
void check_for_updates(const App& app, bool announce) {
  const auto& updates = app.st.services.updates;
  if (!updates) return;
  const UpdateStatus start = update_status_snapshot(app);
  if (start.state == kOff || start.state == kChecking || busy(start.state)) return;

  if (announce) {
    UpdateStatus copy;
    {
      auto s = updates->status.lock();
      s->state = kChecking;
      s->error.reset();
      // The copy is made under the lock and sent after it is released, so nobody receiving the
      // status runs while it is held.
      copy = *s;
    }
    emit_update_status(app, copy);
  }

  // The failure's own text is dropped: the person only ever sees the sentence.
  auto found = check_release(updates->config, updates->times.check_limit);
  if (found && *found) {
    auto p = updates->pending.lock();
    // With 1.2.0 being installed, finding 1.2.0 again changes nothing, while 1.3.0 is kept to
    // wait.
    if (!p->installing || is_newer((*found)->version, *p->installing)) p->release = **found;
  }

  UpdateStatus copy;
  {
    auto s = updates->status.lock();
    // An install may have begun during the fetch and now owns the status. A newer release has
    // already been put in `pending` above, so leaving here does not lose it.
    if (busy(s->state)) return;
    if (!found) {
      if (announce) {
        s->state = kError;
        s->error = std::string(kCheckFailed);
      } else {
        // A failed background check stays quiet: the earlier state stands and no error sentence is
        // set.
        s->state = start.state;
      }
    } else if (!*found) {
      s->state = kNone;
      s->version.reset();
      s->notes.reset();
      s->error.reset();
    } else {
      s->state = kAvailable;
      s->version = (*found)->version;
      s->notes = shown_notes((*found)->notes);
      s->progress.reset();
      s->error.reset();
    }
    copy = *s;
  }
  emit_update_status(app, copy);
}

std::string check_updates_task(const App& app) {
  check_for_updates(app, true);
  // Takes a fresh snapshot, so the reply is right even when the check was turned away at once, for
  // instance during an install.
  return update_status_json(update_status_snapshot(app));
}

}  // namespace ilvane::update
