/*
 * Checks the JSON writer from its parts up to the whole: text for doubles, string escaping,
 * integers, and the commas that Writer places between chained calls. Doubles are compared with
 * fixed texts and, when finite, parsed back to the same value; integers are compared with
 * std::to_chars.
 */
#include "util/json_write.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "util/json_read.h"

namespace ilvane {
namespace {

struct RealCase {
  double value;
  const char* text;
};

class RealText : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealText, ShortestRoundTripInTheFixedLayout) {
  EXPECT_EQ(json::real_text(GetParam().value), GetParam().text);
  // Infinity and NaN are written as "null", which holds no number to read back.
  if (std::isfinite(GetParam().value)) {
    // What we write reads back as exactly the same value.
    auto v = json::parse(GetParam().text);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->get<double>(), GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealText,
    ::testing::Values(RealCase{1, "1.0"}, RealCase{812, "812.0"}, RealCase{0.5, "0.5"}, RealCase{1e16, "1e16"},
                      RealCase{1e-7, "1e-7"}, RealCase{1e15, "1000000000000000.0"}, RealCase{1e-5, "0.00001"},
                      RealCase{1.5e-7, "1.5e-7"}, RealCase{-2.25, "-2.25"}, RealCase{0.1, "0.1"}, RealCase{0.0, "0.0"},
                      RealCase{123456.789, "123456.789"}, RealCase{1.7976931348623157e308, "1.7976931348623157e308"},
                      RealCase{5e-324, "5e-324"}, RealCase{1234567890123456.7, "1234567890123456.8"},
                      RealCase{std::numeric_limits<double>::infinity(), "null"},
                      RealCase{std::numeric_limits<double>::quiet_NaN(), "null"}));

TEST(JsonText, EscapesOnlyWhatJsonNeeds) {
  std::string out;
  // The length of 15 is needed because the text holds a zero byte; it also takes in the two bytes
  // of the last character, which must come out unescaped, as must 0x7f.
  json::append_string(out, std::string("a\"b\\c\n\r\t\b\f\x1f\x7f\0\xc3\xa9", 15));
  EXPECT_EQ(out, std::string("\"a\\\"b\\\\c\\n\\r\\t\\b\\f\\u001f\x7f\\u0000\xc3\xa9\""));
}

TEST(JsonText, IntegersAsToCharsWritesThem) {
  std::vector<int64_t> values = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), 0};
  // Every digit count, at its edges, both signs.
  for (int64_t p = 1;; p *= 10) {
    for (int64_t v : {p - 1, p, p + 1, 7 * p / 2}) {
      values.push_back(v);
      values.push_back(-v);
    }
    // Leaves after p = 10^18, since another tenfold would overflow. There 7 * p is 7 * 10^18,
    // still below the int64_t maximum of about 9.22 * 10^18.
    if (p > std::numeric_limits<int64_t>::max() / 10) break;
  }
  for (int64_t v : values) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // Starting with "x" shows that append_int adds to the text and does not replace it.
    std::string out = "x";
    json::append_int(out, v);
    EXPECT_EQ(out, "x" + std::string(buf, res.ptr)) << v;
  }
}

TEST(JsonText, WriterPlacesCommas) {
  json::Writer w;
  w.begin_object().field("a", int64_t{1}).key("b").begin_array().value(true).null().real(2.0).end_array();
  w.field("c", std::optional<std::string>{}).end_object();
  EXPECT_EQ(w.str(), R"({"a":1,"b":[true,null,2.0],"c":null})");
}

}  // namespace
}  // namespace ilvane
