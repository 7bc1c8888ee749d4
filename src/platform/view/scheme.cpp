/*
 * Answers requests for the `ilvane` scheme from the assets embedded in the program, without a
 * network. `register_page_scheme` ties the scheme to a web context, and `on_page_request` then
 * turns each `assets::Response` into a WebKit response with its status, type and headers. An
 * address that does not parse or has another host gets a 404.
 */
#include <libsoup/soup.h>

#include "config/assets.h"
#include "platform/view/internal.h"
#include "platform/view/view_host.h"

namespace ilvane {

namespace {

void on_page_request(WebKitURISchemeRequest* request, gpointer shell_ptr) {
  auto* shell = static_cast<ViewHost*>(shell_ptr);
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  assets::Response res;
  if (parsed && g_strcmp0(g_uri_get_host(parsed), "localhost") == 0) {
    res = assets::serve(assets::embedded(), g_uri_get_path(parsed), shell->script_hashes());
  } else {
    res.status = 404;
    res.content_type = "text/plain";
    res.body = "Not found";
  }
  // Released only now, because the path passed to `serve` points into it.
  if (parsed) g_uri_unref(parsed);

  const gsize size = res.body.size();
  // Copies the body, so WebKit can go on reading the stream after `res` has gone out of scope.
  GBytes* bytes = g_bytes_new(res.body.data(), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, res.status, res.status == 200 ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_content_type(response, res.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", res.content_type.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  if (res.content_security_policy)
    soup_message_headers_append(headers, "Content-Security-Policy", res.content_security_policy->c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

}  // namespace

// `shell` is kept as a bare pointer with no destroy function, so it must outlive the context.
// `init_web_context` calls this before any page is loaded there.
void register_page_scheme(ViewHost* shell, WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "ilvane", on_page_request, shell, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "ilvane");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ilvane");
}

}  // namespace ilvane
