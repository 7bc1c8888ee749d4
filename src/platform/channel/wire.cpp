/*
 * Converts window descriptions to JSON and back, and event kinds to names and back. Both
 * directions walk the same table, kFlags or kKinds, so a row added there is written and read
 * alike. Reading is strict about types but lenient about absence: minimum sizes, flags and
 * background may be missing and then keep what a new WindowDesc holds, and unknown members are
 * ignored. The first bad member ends the reading with an error.
 */
#include "platform/channel/wire.h"

#include <array>
#include <utility>

namespace ilvane::channel {

namespace {

// Every flag of the description, so the host builds the window the program described.
constexpr std::array<std::pair<const char*, bool WindowDesc::*>, 17> kFlags{{
    {"center", &WindowDesc::center},
    {"visible", &WindowDesc::visible},
    {"decorations", &WindowDesc::decorations},
    {"shadow", &WindowDesc::shadow},
    {"transparent", &WindowDesc::transparent},
    {"resizable", &WindowDesc::resizable},
    {"maximizable", &WindowDesc::maximizable},
    {"minimizable", &WindowDesc::minimizable},
    {"closable", &WindowDesc::closable},
    {"alwaysOnTop", &WindowDesc::always_on_top},
    {"allWorkspaces", &WindowDesc::all_workspaces},
    {"skipTaskbar", &WindowDesc::skip_taskbar},
    {"focus", &WindowDesc::focus},
    {"focusable", &WindowDesc::focusable},
    {"zoomHotkeys", &WindowDesc::zoom_hotkeys},
    {"fileDrop", &WindowDesc::file_drop},
    {"backgroundThrottling", &WindowDesc::background_throttling},
}};

// Searched by kind and by name, with the first match winning, so both columns must stay free of
// duplicates.
constexpr std::array<std::pair<const char*, WindowEvent::Kind>, 6> kKinds{{
    {"close-requested", WindowEvent::Kind::CloseRequested},
    {"destroyed", WindowEvent::Kind::Destroyed},
    {"moved", WindowEvent::Kind::Moved},
    {"resized", WindowEvent::Kind::Resized},
    {"focused", WindowEvent::Kind::Focused},
    {"unfocused", WindowEvent::Kind::Unfocused},
}};

bool read_text(const nlohmann::json& v, const char* key, std::string& out) {
  auto it = v.find(key);
  if (it == v.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

nlohmann::json desc_to_json(const WindowDesc& d) {
  nlohmann::json v = nlohmann::json::object();
  v["label"] = d.label;
  v["page"] = d.page;
  v["title"] = d.title;
  v["width"] = d.width;
  v["height"] = d.height;
  // Left out when unset rather than written as null, because desc_from_json accepts a missing
  // minimum but refuses one that is not a number.
  if (d.min_width) v["minWidth"] = *d.min_width;
  if (d.min_height) v["minHeight"] = *d.min_height;
  for (const auto& [key, member] : kFlags) v[key] = d.*member;
  // Travels as an array in the order red, green, blue, alpha, so opaque red is [255,0,0,255].
  if (d.background) v["background"] = {d.background->r, d.background->g, d.background->b, d.background->a};
  return v;
}

Result<WindowDesc> desc_from_json(const nlohmann::json& v) {
  if (!v.is_object()) return err("a window description must be an object");
  WindowDesc d;
  // The label must also be non-empty; page and title may be empty strings but must be present.
  if (!read_text(v, "label", d.label) || d.label.empty() || !read_text(v, "page", d.page) ||
      !read_text(v, "title", d.title))
    return err("a window description needs a label, a page and a title");
  // Both sizes are required. is_number takes integers as well as fractions, so 800 and 800.5 both
  // pass and are stored as double.
  for (auto [key, member] : {std::pair{"width", &WindowDesc::width}, std::pair{"height", &WindowDesc::height}}) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) return err(std::string("window ") + key + " must be a number");
    d.*member = it->get<double>();
  }
  for (auto [key, member] :
       {std::pair{"minWidth", &WindowDesc::min_width}, std::pair{"minHeight", &WindowDesc::min_height}}) {
    auto it = v.find(key);
    if (it == v.end()) continue;
    if (!it->is_number()) return err(std::string("window ") + key + " must be a number");
    d.*member = it->get<double>();
  }
  for (const auto& [key, member] : kFlags) {
    auto it = v.find(key);
    if (it == v.end()) continue;
    if (!it->is_boolean()) return err(std::string("window ") + key + " must be true or false");
    d.*member = it->get<bool>();
  }
  if (auto it = v.find("background"); it != v.end()) {
    if (!it->is_array() || it->size() != 4) return err("window background must be four channels");
    uint8_t c[4];
    for (size_t i = 0; i < 4; ++i) {
      const auto& e = (*it)[i];
      // The full 64-bit value is tested before narrowing, so 256 is refused instead of wrapping to
      // 0; the type test already rules out -1 and 1.0.
      if (!e.is_number_unsigned() || e.get<uint64_t>() > 255) return err("window background must be four channels");
      c[i] = static_cast<uint8_t>(e.get<uint64_t>());
    }
    d.background = Rgba{c[0], c[1], c[2], c[3]};
  }
  return d;
}

std::string_view event_kind_name(WindowEvent::Kind kind) {
  for (const auto& [name, k] : kKinds)
    if (k == kind) return name;
  // Reached for a kind with no row in kKinds. The empty name does not convert back:
  // event_kind_from_name finds no row for it and gives nullopt.
  return "";
}

std::optional<WindowEvent::Kind> event_kind_from_name(std::string_view name) {
  for (const auto& [n, k] : kKinds)
    if (name == n) return k;
  return std::nullopt;
}

}  // namespace ilvane::channel
