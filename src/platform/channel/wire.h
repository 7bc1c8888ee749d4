#pragma once
// What the program and the view host say about windows: a window's description and
// the names of window events, as they travel on the channel.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/shell.h"
#include "util/result.h"

namespace ilvane::channel {

nlohmann::json desc_to_json(const WindowDesc& desc);
// Fails on a missing label or page, or a member of the wrong kind.
Result<WindowDesc> desc_from_json(const nlohmann::json& v);

std::string_view event_kind_name(WindowEvent::Kind kind);
std::optional<WindowEvent::Kind> event_kind_from_name(std::string_view name);

}  // namespace ilvane::channel
