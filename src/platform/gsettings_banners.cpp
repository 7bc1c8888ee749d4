/*
 * Reads and switches GNOME's notification banners through GSettings. Both the reading and the
 * writing method first ask supported(), which checks the desktop and the installed schema and
 * creates the settings object on the first success. Later calls reuse that object, and the
 * destructor drops it.
 */
#include "platform/gsettings_banners.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace ilvane {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.notifications";
constexpr const char* kKey = "show-banners";

// XDG_CURRENT_DESKTOP is a colon-separated list, e.g. "ubuntu:GNOME".
bool desktop_is_gnome() {
  const char* env = std::getenv("XDG_CURRENT_DESKTOP");
  if (!env) return false;
  std::string_view list(env);
  // For "ubuntu:GNOME" the first pass compares "ubuntu" and drops seven characters; the second
  // finds no colon, so substr takes the rest and matches. Names are compared whole and
  // case-sensitively.
  while (!list.empty()) {
    size_t colon = list.find(':');
    std::string_view name = list.substr(0, colon);
    if (name == "GNOME") return true;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return false;
}

bool schema_has_key() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  // TRUE also searches the parent sources. The returned reference is ours and is dropped once the
  // key has been looked up.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kSchema, TRUE);
  if (!schema) return false;
  bool has = g_settings_schema_has_key(schema, kKey);
  g_settings_schema_unref(schema);
  return has;
}

class GSettingsBanners : public BannerSwitch {
 public:
  ~GSettingsBanners() override {
    if (settings_) g_object_unref(settings_);
  }

  bool supported() override {
    // Asking GSettings for a schema that is not installed ends the process, so the
    // settings object is made only after the schema was found.
    if (!settings_ && desktop_is_gnome() && schema_has_key()) settings_ = g_settings_new(kSchema);
    return settings_ != nullptr && desktop_is_gnome();
  }

  Result<bool> banners_shown() override {
    if (!supported()) return err("the notification settings are not available");
    return static_cast<bool>(g_settings_get_boolean(settings_, kKey));
  }

  Status show_banners(bool shown) override {
    if (!supported()) return err("the notification settings are not available");
    if (!g_settings_set_boolean(settings_, kKey, shown ? TRUE : FALSE))
      return err("the notification banners setting cannot be changed");
    // GSettings hands writes to its backend asynchronously; waiting here keeps the change from
    // being lost if the process ends soon after.
    g_settings_sync();
    return {};
  }

 private:
  GSettings* settings_ = nullptr;
};

}  // namespace

std::unique_ptr<BannerSwitch> make_gsettings_banners() { return std::make_unique<GSettingsBanners>(); }

}  // namespace ilvane
