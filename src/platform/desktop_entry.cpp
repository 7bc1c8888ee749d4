/*
 * Builds the text of an autostart entry, escaping each value for its line. Name and comment go
 * through plain_value; the arguments need the heavier desktop_exec_value, because an Exec value is
 * unescaped twice, first as a string and then as quoted arguments.
 */
#include "platform/desktop_entry.h"

namespace ilvane {

std::string desktop_exec_value(const std::vector<std::string>& argv) {
  std::string out;
  for (const auto& arg : argv) {
    if (!out.empty()) out += ' ';
    out += '"';
    for (char c : arg) {
      switch (c) {
        case '"':
        case '`':
        case '$':
          out += "\\\\";  // the quoting rule's backslash, itself escaped by the string rule
          out += c;
          break;
        case '\\':
          // One backslash becomes four: the string rule reads them as two, and the quoting rule as
          // one.
          out += "\\\\\\\\";
          break;
        case '%':
          out += "%%";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += c;
      }
    }
    out += '"';
  }
  return out;
}

std::string program_path_from_link(std::string link) {
  constexpr std::string_view kDeleted = " (deleted)";
  // The strict comparison leaves a link that is nothing but the suffix as it is, so trimming never
  // yields an empty path.
  if (link.size() > kDeleted.size() && link.ends_with(kDeleted)) link.resize(link.size() - kDeleted.size());
  return link;
}

namespace {
// A single-line value for Name= and Comment=.
std::string plain_value(std::string_view s) {
  // Line breaks become spaces, since a raw one would end the value and turn the rest into another
  // line of the entry.
  std::string out;
  for (char c : s) {
    if (c == '\n' || c == '\r')
      out += ' ';
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}
}  // namespace

std::string autostart_entry(std::string_view name, std::string_view comment, const std::vector<std::string>& argv) {
  std::string out = "[Desktop Entry]\nType=Application\n";
  out += "Name=" + plain_value(name) + "\n";
  out += "Comment=" + plain_value(comment) + "\n";
  out += "Exec=" + desktop_exec_value(argv) + "\n";
  out += "Terminal=false\nX-GNOME-Autostart-enabled=true\n";
  return out;
}

}  // namespace ilvane
