/*
 * Ties the shell to the user's desktop: launch at login, opening links, starting programs, and
 * lookups of the mail handler, language and user folders. The three autostart methods agree on one
 * file through autostart_path, and enabling rewrites it with the running program's own path plus
 * the given arguments. Opening a link is handed to the main thread; the other methods work on the
 * caller's.
 */
#include <gio/gio.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <climits>

#include "platform/desktop_entry.h"
#include "platform/gtk/gtk_shell.h"

namespace ilvane {

namespace {

// Takes ownership of the error: the message is copied out before the error is freed. A null error
// gives "unknown error".
std::string take_error(GError* error) {
  std::string message = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return message;
}

std::string autostart_path(const std::string& app_id) {
  return std::string(g_get_user_config_dir()) + "/autostart/" + app_id + ".desktop";
}

Result<std::string> own_executable() {
  char buf[PATH_MAX];
  // readlink adds no terminating null, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return err("cannot find the running program's path");
  return program_path_from_link(std::string(buf, static_cast<size_t>(n)));
}

}  // namespace

Status GtkShell::enable_autostart(const std::vector<std::string>& args) {
  auto exe = own_executable();
  if (!exe) return std::move(exe).take_error();
  std::vector<std::string> argv{*exe};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string path = autostart_path(options_.app_id);
  // The folder name is a fresh allocation, released before the result is checked so that both
  // outcomes free it. A folder that already exists counts as made.
  gchar* dir = g_path_get_dirname(path.c_str());
  const int made = g_mkdir_with_parents(dir, 0700);
  g_free(dir);
  if (made != 0) return err("cannot create the autostart folder");
  const std::string entry = autostart_entry(options_.product_name, options_.description, argv);
  GError* error = nullptr;
  // Written to a temporary file and renamed over the old one.
  if (!g_file_set_contents_full(path.c_str(), entry.data(), static_cast<gssize>(entry.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error))
    return err(take_error(error));
  return {};
}

Status GtkShell::disable_autostart() {
  const std::string path = autostart_path(options_.app_id);
  // A file that is already gone counts as success, so disabling twice is fine.
  if (g_unlink(path.c_str()) != 0 && errno != ENOENT) return err("cannot remove " + path);
  return {};
}

Result<bool> GtkShell::autostart_enabled() {
  // Judged by the file's presence alone; its contents are not read.
  return static_cast<bool>(g_file_test(autostart_path(options_.app_id).c_str(), G_FILE_TEST_IS_REGULAR));
}

Status GtkShell::open_uri(std::string_view uri) {
  // Only web and mail links: a file: or custom-scheme link from a page must not start
  // arbitrary handlers.
  const std::string u(uri);
  // Gives null for text without a valid scheme, which then counts as not allowed. Schemes are
  // compared without regard to case, so "HTTPS" passes too.
  gchar* scheme = g_uri_parse_scheme(u.c_str());
  const bool allowed = scheme && (g_ascii_strcasecmp(scheme, "https") == 0 || g_ascii_strcasecmp(scheme, "http") == 0 ||
                                  g_ascii_strcasecmp(scheme, "mailto") == 0);
  g_free(scheme);
  if (!allowed) return err("only web and mail links can be opened");
  // Capturing u by reference works because on_main returns only after the lambda has run.
  return on_main([&]() -> Status {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(u.c_str(), nullptr, &error)) return err(take_error(error));
    return {};
  });
}

Status GtkShell::spawn(const std::vector<std::string>& argv) {
  if (argv.empty()) return err("nothing to start");
  std::vector<gchar*> args;
  // The array borrows the strings of argv, which outlive the call, and ends with the null pointer
  // that GLib expects. The program name is looked up in PATH. Success means the program was
  // started; its exit is not awaited.
  for (const auto& a : argv) args.push_back(const_cast<gchar*>(a.c_str()));
  args.push_back(nullptr);
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error))
    return err(take_error(error));
  return {};
}

bool GtkShell::has_mail_handler() {
  GAppInfo* info = g_app_info_get_default_for_uri_scheme("mailto");
  if (!info) return false;
  g_object_unref(info);
  return true;
}

std::string GtkShell::ui_language() {
  // The list the web views take their language from; its first entry is theirs.
  const gchar* const* names = g_get_language_names();
  return names && names[0] ? std::string(names[0]) : std::string();
}

std::optional<std::string> GtkShell::user_dir(UserDir which) {
  const gchar* dir =
      g_get_user_special_dir(which == UserDir::Downloads ? G_USER_DIRECTORY_DOWNLOAD : G_USER_DIRECTORY_DOCUMENTS);
  // Null when the user has no such folder configured. The string belongs to GLib, so a copy is
  // returned.
  if (!dir) return std::nullopt;
  return std::string(dir);
}

}  // namespace ilvane
