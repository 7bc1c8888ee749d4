/*
 * Performs one HTTPS request per send call on a fresh libcurl handle, passing the body to the
 * caller's sink in pieces as it arrives. The call blocks until the transfer ends; on_body runs
 * inside it and notes in Transfer when the sink asks to stop, which send then uses to sort the
 * error. Handle, headers and Transfer last for one call, so calls on one client share just
 * ca_file_, which is not changed after construction.
 */
#include "platform/curl_http.h"

#include <curl/curl.h>

#include <mutex>

#ifndef ILVANE_HTTPS_CA_FILE
#define ILVANE_HTTPS_CA_FILE ""
#endif

namespace ilvane {
namespace {

constexpr long kMaxRedirects = 10;

struct Transfer {
  CURL* curl = nullptr;
  const BodySink* sink = nullptr;
  bool stopped = false;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // libcurl reports -1 when the length is unknown, and total then stays empty, so a sink must cope
  // without a size.
  curl_off_t length = -1;
  std::optional<uint64_t> total;
  if (curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
    total = static_cast<uint64_t>(length);
  if (!(*t->sink)(std::string_view(data, bytes), total)) {
    t->stopped = true;
    // Makes curl_easy_perform fail with a write error; the stopped flag is what lets send report
    // Stopped instead of a network failure.
    return CURL_WRITEFUNC_ERROR;
  }
  return bytes;
}

class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(std::string ca_file) : ca_file_(std::move(ca_file)) {
    static std::once_flag ready;
    std::call_once(ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  std::optional<HttpFailure> send(const HttpRequest& request, const BodySink& sink) override {
    CURL* curl = curl_easy_init();
    if (!curl) return HttpFailure{HttpFailure::Kind::Network, "the HTTP client could not start", 0};
    Transfer t{curl, &sink, false};
    char message[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file_.c_str());
    // A server's error page is a failure, not a body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    // A limit of zero or less sets no timeout here, leaving libcurl's default of no overall limit.
    if (request.limit.count() > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limit.count()));
    if (request.body) {
      const std::string type = "Content-Type: " + request.content_type;
      // curl_slist_append copies the text, so type may go out of scope before the transfer.
      headers = curl_slist_append(headers, type.c_str());
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
      // Makes the request a POST. libcurl keeps this pointer without copying, so request.body must
      // stay unchanged until curl_easy_perform returns; the explicit size lets the body contain
      // zero bytes.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->c_str());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);

    const CURLcode code = curl_easy_perform(curl);
    std::optional<HttpFailure> failure;
    if (code != CURLE_OK) {
      HttpFailure f;
      f.message = message[0] ? message : curl_easy_strerror(code);
      if (t.stopped) {
        f.kind = HttpFailure::Kind::Stopped;
      } else if (code == CURLE_OPERATION_TIMEDOUT) {
        f.kind = HttpFailure::Kind::TimedOut;
      } else if (code == CURLE_HTTP_RETURNED_ERROR) {
        f.kind = HttpFailure::Kind::ErrorStatus;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
      }
      failure = std::move(f);
    }
    // Freed only now because the handle refers to the list during the transfer; without a body it
    // is null, which this call accepts.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return failure;
  }

 private:
  std::string ca_file_;
};

}  // namespace

std::shared_ptr<HttpClient> make_https_client(std::string ca_file) {
  return std::make_shared<CurlHttpClient>(std::move(ca_file));
}

std::shared_ptr<HttpClient> make_https_client() { return make_https_client(ILVANE_HTTPS_CA_FILE); }

}  // namespace ilvane
