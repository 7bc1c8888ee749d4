#pragma once
// HTTPS requests behind one small interface, shared by the usage posts and the updater.
// The program uses the libcurl client (curl_http.h); tests use FakeHttpClient
// (fake/fake_http.h) or the libcurl client against a loopback server of their own.
//
// Every request is https only, redirects included, with the server's certificate
// always checked; there is no switch to turn the checks off.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ilvane {

struct HttpRequest {
  std::string url;
  std::optional<std::string> body;     // present: POST with this body; absent: GET
  std::string content_type;            // the POST body's "Content-Type"
  std::chrono::milliseconds limit{0};  // for the whole exchange, redirects included; 0: none
};

struct HttpFailure {
  enum class Kind {
    Network,      // no connection, a refused certificate, a broken transfer, not https
    TimedOut,     // the request's limit passed first
    ErrorStatus,  // the server answered, but not with success; `status` holds the code
    Stopped,      // the body sink asked to stop
  };
  Kind kind = Kind::Network;
  std::string message;
  long status = 0;
};

// Receives the response body piece by piece as it arrives, with the body's total length
// when the server announced it. Returning false stops the transfer (Kind::Stopped).
// Only a successful response's body reaches the sink.
using BodySink = std::function<bool(std::string_view piece, std::optional<uint64_t> total)>;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Runs the request on the calling thread until the body has been handed over, or
  // until it fails. Nothing is returned on success.
  virtual std::optional<HttpFailure> send(const HttpRequest& request, const BodySink& sink) = 0;
};

}  // namespace ilvane
