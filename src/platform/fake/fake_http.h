#pragma once
// An in-memory HttpClient for tests: answers by address from routes the test sets,
// hands the body over in pieces of a chosen size, and records every request.
// Thread-safe.

#include <map>
#include <mutex>
#include <vector>

#include "platform/http.h"

namespace ilvane {

class FakeHttpClient : public HttpClient {
 public:
  struct Route {
    std::string body;
    size_t piece = 0;                    // bytes per piece; 0: the whole body at once
    bool announce_total = true;          // whether the sink is told the total length
    std::optional<HttpFailure> failure;  // answer with this failure instead of the body
    // Runs on the requesting thread before the answer (a test may block here).
    std::function<void()> on_request;
  };

  // An address without a route fails as a network failure.
  void set_route(std::string url, Route route);
  std::vector<HttpRequest> requests() const;

  std::optional<HttpFailure> send(const HttpRequest& request, const BodySink& sink) override;

 private:
  mutable std::mutex mu_;
  std::map<std::string, Route, std::less<>> routes_;
  std::vector<HttpRequest> requests_;
};

}  // namespace ilvane
