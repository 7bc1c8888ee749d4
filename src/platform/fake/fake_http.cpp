/*
 * Answers requests from a table of routes. send logs the request and copies its route under the
 * lock, then runs the hook and feeds the sink with the lock released.
 */
#include "platform/fake/fake_http.h"

namespace ilvane {

void FakeHttpClient::set_route(std::string url, Route route) {
  std::lock_guard lock(mu_);
  routes_[std::move(url)] = std::move(route);
}

std::vector<HttpRequest> FakeHttpClient::requests() const {
  std::lock_guard lock(mu_);
  return requests_;
}

std::optional<HttpFailure> FakeHttpClient::send(const HttpRequest& request, const BodySink& sink) {
  Route route;
  {
    std::lock_guard lock(mu_);
    requests_.push_back(request);
    auto it = routes_.find(request.url);
    if (it == routes_.end()) return HttpFailure{HttpFailure::Kind::Network, "Could not resolve host", 0};
    route = it->second;
  }
  // A hook may block here without holding up other threads, and it runs even when the route then
  // answers with a failure.
  if (route.on_request) route.on_request();
  if (route.failure) return route.failure;
  const std::optional<uint64_t> total =
      route.announce_total ? std::optional<uint64_t>(route.body.size()) : std::nullopt;
  std::string_view rest = route.body;
  // With piece 4, a 10-byte body arrives as 4, 4 and 2 bytes. An empty body succeeds without
  // calling the sink.
  const size_t piece = route.piece ? route.piece : std::max<size_t>(rest.size(), 1);
  while (!rest.empty()) {
    const std::string_view part = rest.substr(0, piece);
    rest.remove_prefix(part.size());
    if (!sink(part, total)) return HttpFailure{HttpFailure::Kind::Stopped, "stopped by the receiver", 0};
  }
  return std::nullopt;
}

}  // namespace ilvane
