#pragma once
// Notification banners held in memory, for tests: can be made unsupported, made to
// fail, and counts the writes.

#include <mutex>
#include <optional>
#include <string>

#include "platform/banners.h"

namespace ilvane {

class FakeBanners : public BannerSwitch {
 public:
  struct State {
    std::mutex mu;
    bool supported = true;
    bool shown = true;
    int writes = 0;
    std::optional<std::string> fail_read;
    std::optional<std::string> fail_write;
  };

  explicit FakeBanners(std::shared_ptr<State> state) : s_(std::move(state)) {}

  bool supported() override {
    std::lock_guard lock(s_->mu);
    return s_->supported;
  }
  Result<bool> banners_shown() override {
    std::lock_guard lock(s_->mu);
    if (s_->fail_read) return err(*s_->fail_read);
    return s_->shown;
  }
  Status show_banners(bool shown) override {
    std::lock_guard lock(s_->mu);
    if (s_->fail_write) return err(*s_->fail_write);
    s_->shown = shown;
    ++s_->writes;
    return {};
  }

 private:
  std::shared_ptr<State> s_;
};

}  // namespace ilvane
