// Window descriptions on the channel: every member arrives as it was sent, and a
// description the host cannot build from is refused with a reason.

#include <gtest/gtest.h>

#include <string>

#include "platform/channel/wire.h"

namespace ilvane::channel {
namespace {

// The description goes to JSON text and back, and each member is compared by hand. A new member is
// covered only once it has a non-default value here and a comparison below.
TEST(Wire, ADescriptionArrivesAsSent) {
  // Every member away from its default, so a member the wire forgets shows.
  WindowDesc d;
  d.label = "timer";
  d.page = "timer.html";
  d.title = "Ilvane focus timer";
  // The half shows up a wire that cuts sizes to whole numbers; the other sizes would survive that.
  d.width = 232.5;
  d.height = 60;
  d.min_width = 100;
  d.min_height = 40;
  d.center = true;
  d.visible = false;
  d.decorations = false;
  d.shadow = false;
  d.transparent = true;
  d.resizable = false;
  d.maximizable = false;
  d.minimizable = false;
  d.closable = false;
  d.always_on_top = true;
  d.all_workspaces = true;
  d.skip_taskbar = true;
  d.focus = false;
  d.focusable = false;
  d.zoom_hotkeys = true;
  d.file_drop = false;
  d.background_throttling = false;
  // Four different channel values, so two that change places on the way are noticed.
  d.background = Rgba{1, 2, 3, 4};

  // Dumping and parsing again makes the comparison cover the text form, not just the JSON tree in
  // memory.
  auto back = desc_from_json(nlohmann::json::parse(desc_to_json(d).dump()));
  // Stops here on a refusal, because the next line dereferences the result.
  ASSERT_TRUE(back) << back.error();
  const WindowDesc& b = *back;
  EXPECT_EQ(b.label, d.label);
  EXPECT_EQ(b.page, d.page);
  EXPECT_EQ(b.title, d.title);
  EXPECT_EQ(b.width, d.width);
  EXPECT_EQ(b.height, d.height);
  EXPECT_EQ(b.min_width, d.min_width);
  EXPECT_EQ(b.min_height, d.min_height);
  EXPECT_EQ(b.background, d.background);
  // Both arrays list the flags in the same order, and a failure names only the index: "flag 4" is
  // transparent. Add a new flag at the same place in both.
  const bool flags[] = {
      b.center,      b.visible,     b.decorations,  b.shadow,        b.transparent,          b.resizable,
      b.maximizable, b.minimizable, b.closable,     b.always_on_top, b.all_workspaces,       b.skip_taskbar,
      b.focus,       b.focusable,   b.zoom_hotkeys, b.file_drop,     b.background_throttling};
  const bool sent[] = {
      d.center,      d.visible,     d.decorations,  d.shadow,        d.transparent,          d.resizable,
      d.maximizable, d.minimizable, d.closable,     d.always_on_top, d.all_workspaces,       d.skip_taskbar,
      d.focus,       d.focusable,   d.zoom_hotkeys, d.file_drop,     d.background_throttling};
  for (size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(flags[i], sent[i]) << "flag " << i;

  // Defaults stay defaults: an absent optional stays absent.
  auto plain = desc_from_json(desc_to_json(WindowDesc{.label = "main", .page = "index.html", .title = "Ilvane"}));
  ASSERT_TRUE(plain);
  // These two test presence, not value: a min_width sent as 0 would come back present and fail.
  EXPECT_FALSE(plain->min_width);
  EXPECT_FALSE(plain->background);
  EXPECT_TRUE(plain->visible);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BadDesc {
  const char* name;
  const char* json;
  const char* error;
};

class WireBad : public ::testing::TestWithParam<BadDesc> {};

// The JSON of each case must itself be well formed, since parse throws on bad text before
// desc_from_json is reached.
TEST_P(WireBad, IsRefused) {
  auto got = desc_from_json(nlohmann::json::parse(GetParam().json));
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), GetParam().error);
}

// The cases after the label ones break a single member and keep the rest valid, so the message can
// only come from that member. Nothing is converted: "1" is no width and 1 is no flag. A background
// of three entries and one holding 256, just past the top of a byte, give the same message.
INSTANTIATE_TEST_SUITE_P(
    Cases, WireBad,
    ::testing::Values(
        BadDesc{"not_an_object", "[]", "a window description must be an object"},
        BadDesc{"no_label", R"({"page":"a.html","title":"t","width":1,"height":1})",
                "a window description needs a label, a page and a title"},
        BadDesc{"empty_label", R"({"label":"","page":"a.html","title":"t","width":1,"height":1})",
                "a window description needs a label, a page and a title"},
        BadDesc{"width_text", R"({"label":"l","page":"a.html","title":"t","width":"1","height":1})",
                "window width must be a number"},
        BadDesc{"flag_number", R"({"label":"l","page":"a.html","title":"t","width":1,"height":1,"visible":1})",
                "window visible must be true or false"},
        BadDesc{"background_short",
                R"({"label":"l","page":"a.html","title":"t","width":1,"height":1,"background":[1,2,3]})",
                "window background must be four channels"},
        BadDesc{"background_out_of_range",
                R"({"label":"l","page":"a.html","title":"t","width":1,"height":1,"background":[1,2,3,256]})",
                "window background must be four channels"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ilvane::channel
