/*
 * Answers a page's request for a JSON file with a native dialog that has named filters.
 * `on_run_file_chooser` asks the page for its theme, and the script's callback passes it to
 * `show_chooser`, which opens the dialog without waiting. `on_response` then gives WebKit the
 * files or a cancel. One `Open` goes through all these steps and is deleted in the last.
 */
#include <cstring>
#include <optional>
#include <string>

#include "platform/view/internal.h"

namespace ilvane {

namespace {

// Compares whole strings in a null-terminated list. A null list gives false, which leaves the
// request to WebKit.
bool accepts(WebKitFileChooserRequest* request, const char* mime_type) {
  const gchar* const* types = webkit_file_chooser_request_get_mime_types(request);
  for (; types && *types; ++types)
    if (std::strcmp(*types, mime_type) == 0) return true;
  return false;
}

// A file passes if it matches one of the patterns or the MIME type. The new filter's reference is
// floating, and the chooser it is added to takes it over.
GtkFileFilter* filter(const char* name, std::initializer_list<const char*> patterns, const char* mime_type) {
  GtkFileFilter* f = gtk_file_filter_new();
  gtk_file_filter_set_name(f, name);
  for (const char* p : patterns) gtk_file_filter_add_pattern(f, p);
  if (mime_type) gtk_file_filter_add_mime_type(f, mime_type);
  return f;
}

// While the chooser is open GTK draws it in the page's theme; the desktop's own
// preference comes back when it closes.
struct Open {
  // A reference of our own, taken in `on_run_file_chooser` and dropped in `on_response`.
  WebKitFileChooserRequest* request;
  // Empty if the page named neither "light" nor "dark"; the setting was then not touched and is
  // not restored.
  std::optional<gboolean> prefer_dark_before;
};

// The end of every dialog, whether accepted or not: the request must be answered before its
// reference is dropped, and `open` is gone afterwards.
void on_response(GtkNativeDialog* dialog, gint response, gpointer open_ptr) {
  auto* open = static_cast<Open*>(open_ptr);
  WebKitFileChooserRequest* request = open->request;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    GPtrArray* names = g_ptr_array_new();
    for (GSList* f = files; f; f = f->next) g_ptr_array_add(names, f->data);
    // WebKit reads the names up to a null pointer, so the array needs one at its end.
    g_ptr_array_add(names, nullptr);
    webkit_file_chooser_request_select_files(request, reinterpret_cast<const gchar* const*>(names->pdata));
    // Frees the array but not the strings, which belong to `files` and go with the next line.
    g_ptr_array_free(names, TRUE);
    g_slist_free_full(files, g_free);
  } else {
    webkit_file_chooser_request_cancel(request);
  }
  if (open->prefer_dark_before)
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", *open->prefer_dark_before, nullptr);
  g_object_unref(request);
  g_object_unref(dialog);
  delete open;
}

void show_chooser(WebKitWebView* view, Open* open, const std::string& page_theme) {
  if (page_theme == "light" || page_theme == "dark") {
    GtkSettings* settings = gtk_settings_get_default();
    gboolean before = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &before, nullptr);
    open->prefer_dark_before = before;
    g_object_set(settings, "gtk-application-prefer-dark-theme", page_theme == "dark", nullptr);
  }
  // For a view outside a window this returns the view itself, hence the type check before it is
  // used as the parent.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new("Import a backup", GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr,
                                  GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_select_multiple(chooser, webkit_file_chooser_request_get_select_multiple(open->request));
  GtkFileFilter* backups = filter("Ilvane backups", {"*.json"}, "application/json");
  gtk_file_chooser_add_filter(chooser, backups);
  gtk_file_chooser_add_filter(chooser, filter("All files", {"*"}, nullptr));
  // Adding a filter does not select it; this makes the dialog start with the backups.
  gtk_file_chooser_set_filter(chooser, backups);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// The pages' one file input is the backup import. WebKit's own chooser turns its accept
// list into a nameless filter that the person can neither see nor leave; this one names
// it, selects it, and offers every file beside it.
gboolean on_run_file_chooser(WebKitWebView* view, WebKitFileChooserRequest* request, gpointer) {
  if (!accepts(request, "application/json")) return FALSE;  // WebKit's own chooser
  auto* open = new Open{WEBKIT_FILE_CHOOSER_REQUEST(g_object_ref(request)), std::nullopt};
  g_object_ref(view);
  webkit_web_view_evaluate_javascript(
      view, "document.documentElement.dataset.theme || ''", -1, nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer open_ptr) {
        auto* v = WEBKIT_WEB_VIEW(source);
        std::string theme;
        // A failed script gives null here, so `theme` stays empty and the dialog still opens, in
        // the desktop's own look.
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(v, result, nullptr)) {
          if (jsc_value_is_string(value)) {
            gchar* text = jsc_value_to_string(value);
            theme = text;
            g_free(text);
          }
          g_object_unref(value);
        }
        show_chooser(v, static_cast<Open*>(open_ptr), theme);
        g_object_unref(v);
      },
      open);
  // Tells WebKit the request is taken, so it opens no chooser and waits for the answer from
  // `on_response`.
  return TRUE;
}

}  // namespace

void offer_file_chooser(WebKitWebView* view) {
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_run_file_chooser), nullptr);
}

}  // namespace ilvane
