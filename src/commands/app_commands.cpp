/*
 * Answers the main page's application commands with JSON text or an error. The feedback command
 * builds a link from the build's address and the program version, percent-encodes its subject and
 * body, and hands it to the shell; the support command adds a query to the donation page and opens
 * that. Commands with nothing to return reply with the JSON text "null". The crash note commands
 * share one path under the data folder.
 */
#include "commands/app_commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "config/app_config.h"
#include "crash/crash_notes.h"
#include "db/category_store.h"
#include "db/records.h"
#include "db/settings.h"
#include "platform/shell.h"
#include "util/json_write.h"
#include "util/utf8.h"

#ifndef ILVANE_FEEDBACK_ADDRESS
// Used only when the build does not define the address itself.
#define ILVANE_FEEDBACK_ADDRESS "feedback@ilvane.example"
#endif
#ifndef ILVANE_DONATION_PAGE
#define ILVANE_DONATION_PAGE "https://donate.ilvane.example/"
#endif

namespace ilvane {

namespace {

constexpr std::string_view kOutlookHost = "outlook.live.com";
constexpr std::string_view kGmailHost = "mail.google.com";
constexpr std::string_view kSupportQuery = "utm_source=ilvane-app&utm_medium=settings";

// These are the unreserved characters of URLs. The ranges are spelled out because isalnum depends
// on the locale.
bool kept_as_is(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::filesystem::path crash_notes_path(const App& app) { return app.st.data_dir / std::string(kCrashNotesFile); }

Status open_link(const App& app, const std::string& link) {
  if (!app.shell.open_uri(link)) return err(std::string(kBrowserFailed));
  return {};
}

}  // namespace

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters for each byte, so the text never has to grow while it is
  // filled.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and give a negative index into
    // kHex. As unsigned it splits into 0xC and 0x3 and becomes "%C3".
    const auto c = static_cast<unsigned char>(ch);
    if (kept_as_is(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string_view feedback_address() { return ILVANE_FEEDBACK_ADDRESS; }
std::string_view donation_page() { return ILVANE_DONATION_PAGE; }

std::string feedback_body(std::string_view version) {
  std::string body = "Hi Ilvane team,\n\n\n\n---\nIlvane ";
  body += version;
  body += " on Linux";
  return body;
}

std::string compose_link(std::string_view via, std::string_view recipient, std::string_view version) {
  const std::string to = percent_encode(recipient);
  const std::string subject = percent_encode(kFeedbackSubject);
  const std::string body = percent_encode(feedback_body(version));
  std::string link;
  if (via == "outlook") {
    link = "https://" + std::string(kOutlookHost) + "/mail/0/deeplink/compose?to=" + to + "&subject=" + subject +
           "&body=" + body;
  } else if (via == "gmail") {
    link = "https://" + std::string(kGmailHost) + "/mail/?view=cm&fs=1&to=" + to + "&su=" + subject + "&body=" + body;
  } else {
    // The recipient goes in unencoded here, unlike in the two web links, so its "@" stays as it
    // is.
    link = "mailto:" + std::string(recipient) + "?subject=" + subject + "&body=" + body;
  }
  return link;
}

std::string support_link() {
  std::string link(donation_page());
  // A page address that already carries a query gets the tags appended to it.
  link += link.find('?') == std::string::npos ? '?' : '&';
  link += kSupportQuery;
  return link;
}

namespace commands {

CommandReply bootstrap(const App& app, CommandArgs&) {
  const Settings settings = settings_snapshot(app.st);
  std::vector<Category> categories;
  {
    // The lock covers just the query; the JSON is built after it is released.
    auto db = app.st.db.lock();
    auto list = db_list_categories(db->get());
    if (!list) return std::move(list).take_error();
    categories = std::move(*list);
  }
  json::Writer w;
  w.begin_object();
  // raw() because the value is already JSON text; as a string field it would be quoted and
  // escaped.
  w.key("settings").raw(write_settings_json(settings));
  w.key("categories").raw(write_category_json(categories));
  w.field("platform", "linux");
  w.field("version", config::version());
  w.field("dataDir", app.st.data_dir.string());
  w.end_object();
  return w.take();
}

CommandReply crash_notes(const App& app, CommandArgs&) {
  std::string text;
  std::ifstream in(crash_notes_path(app), std::ios::binary);
  // With no file to open, the text stays empty and the reply is an empty JSON string, not an
  // error.
  if (in) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A JSON reply has to be valid UTF-8, so notes that are not, or that failed to read, are given
    // as empty.
    if (in.bad() || !utf8::valid(text)) text.clear();
  }
  std::string out;
  json::append_string(out, text);
  return out;
}

CommandReply crash_notes_clear(const App& app, CommandArgs&) {
  std::error_code ignored;
  // The error is dropped, so the reply is the same whether or not there was a file to remove.
  std::filesystem::remove(crash_notes_path(app), ignored);
  return std::string("null");
}

CommandReply contact_developer(const App& app, CommandArgs& args) {
  const std::string via = args.text("via");
  if (!args.ok()) return args.failure();
  const std::string link = compose_link(via, feedback_address(), config::version());
  // The same test as in compose_link: these two open in the browser and report kBrowserFailed,
  // while any other value is a mail link and reports kNoMailApp.
  if (via == "outlook" || via == "gmail") {
    if (auto opened = open_link(app, link); !opened) return std::move(opened).take_error();
    return std::string("null");
  }
  // Without a program for mail links the desktop would show an error of its own or
  // nothing at all; the page offers to copy the address instead.
  if (!app.shell.has_mail_handler() || !app.shell.open_uri(link)) return err(std::string(kNoMailApp));
  return std::string("null");
}

CommandReply open_support(const App& app, CommandArgs&) {
  if (auto opened = open_link(app, support_link()); !opened) return std::move(opened).take_error();
  return std::string("null");
}

CommandReply hide_main(const App& app, CommandArgs&) {
  // Closed as its close button would: the program stays in the tray.
  if (app.shell.has_window("main")) (void)app.shell.close_window("main");
  return std::string("null");
}

CommandReply quit_app(const App& app, CommandArgs&) {
  app.shell.exit(0);
  return std::string("null");
}

}  // namespace commands
}  // namespace ilvane
