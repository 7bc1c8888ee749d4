/*
 * Writes compact JSON by appending to a string. The append functions each put down one value; dump
 * walks an in-memory value through append_value, while Writer streams pieces straight into its own
 * buffer and places commas from a single flag. Writer does not check structure, so its caller must
 * pair each begin with its end and give a key before each object member.
 */
#include "util/json_write.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ilvane::json {

namespace {

// The bytes a JSON string cannot hold as they are: controls, the quote and the backslash.
constexpr std::array<bool, 256> kNeedsEscape = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = true;
  t['"'] = t['\\'] = true;
  return t;
}();

// "00" to "99": replies carry hundreds of thousands of integers, written two digits a step.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    // Pair i starts at index 2 * i, so 47 has its '4' at 94 and its '7' at 95.
    t[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

}  // namespace

void append_int(std::string& out, int64_t v) {
  // Twenty bytes are enough: a 64-bit magnitude here has at most 19 digits, and the sign goes
  // straight to `out`.
  char buf[20];
  char* end = buf + sizeof buf;
  char* p = end;
  // The magnitude as unsigned, so the most negative value has one too.
  uint64_t n = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  // Digits are filled in from the back: 12345 stores "45", then "23", and leaves 1 for the step
  // below.
  while (n >= 100) {
    const size_t pair = static_cast<size_t>(n % 100) * 2;
    n /= 100;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  }
  // What remains is 0 to 99. A lone digit takes the other branch, which is also how zero gets its
  // "0".
  if (n >= 10) {
    *--p = kDigitPairs[static_cast<size_t>(n) * 2 + 1];
    *--p = kDigitPairs[static_cast<size_t>(n) * 2];
  } else {
    *--p = static_cast<char>('0' + n);
  }
  if (v < 0) out.push_back('-');
  out.append(p, end);
}

void append_string(std::string& out, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  // Characters that need no escape are copied in runs: replies carry megabytes of text.
  size_t run = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Unsigned, so bytes from 0x80 up index inside the table; they need no escape and pass through
    // unchanged.
    const auto c = static_cast<unsigned char>(s[i]);
    if (!kNeedsEscape[c]) continue;
    // `run` marks the first byte not yet copied. For a"b the quote at index 1 flushes "a" and
    // moves `run` to 2, and the final append brings "b".
    out.append(s.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        out += "\\u00";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0xF]);
    }
  }
  out.append(s.substr(run));
  out.push_back('"');
}

void append_real(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Negative zero equals 0 as well, so its sign has to be asked for separately.
  if (v == 0) {
    out += std::signbit(v) ? "-0.0" : "0.0";
    return;
  }
  // Shortest round-trip digits, then laid out by the decimal point's position.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  bool negative = false;
  if (!sci.empty() && sci.front() == '-') {
    negative = true;
    sci.remove_prefix(1);
  }
  const size_t epos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, epos))
    if (c != '.') digits.push_back(c);
  // The exponent text carries a sign and may have a leading zero, as in "+02"; atoi takes both.
  const int exp10 = std::atoi(std::string(sci.substr(epos + 1)).c_str());
  const int n = static_cast<int>(digits.size());
  const int point = exp10 + 1;  // value = 0.digits × 10^point

  if (negative) out.push_back('-');
  // Whole numbers are padded with zeros and keep ".0", which marks them as reals: 1500 has digits
  // "15" and point 4, giving "1500.0". Beyond point 16 the exponent form takes over, so 1e16 is
  // written "1e16".
  if (point >= n && point <= 16) {
    out += digits;
    out.append(static_cast<size_t>(point - n), '0');
    out += ".0";
  } else if (point > 0 && point <= 16) {
    // The point falls inside the digits: 123.45 has digits "12345" and point 3.
    out.append(digits, 0, static_cast<size_t>(point));
    out.push_back('.');
    out.append(digits, static_cast<size_t>(point));
  } else if (point > -5 && point <= 0) {
    out += "0.";
    // 0.00012 has digits "12" and point -3, so three zeros go in between. The smallest point laid
    // out this way is -4, as for 0.00001.
    out.append(static_cast<size_t>(-point), '0');
    out += digits;
  } else {
    out.push_back(digits[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    // point - 1 is the scientific exponent again, now without plus sign or padding: 0.00000015
    // becomes "1.5e-7".
    out.push_back('e');
    out += std::to_string(point - 1);
  }
}

std::string real_text(double v) {
  std::string s;
  append_real(s, v);
  return s;
}

// Calls itself once per nesting level, so stack use grows with the depth of the value. Kinds
// without a JSON text form, binary and discarded, are written as null.
void append_value(std::string& out, const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      out += "null";
      break;
    case nlohmann::json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      break;
    case nlohmann::json::value_t::number_integer:
      out += std::to_string(v.get<int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      out += std::to_string(v.get<uint64_t>());
      break;
    case nlohmann::json::value_t::number_float:
      append_real(out, v.get<double>());
      break;
    case nlohmann::json::value_t::string:
      append_string(out, v.get_ref<const std::string&>());
      break;
    case nlohmann::json::value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const auto& e : v) {
        if (!first) out.push_back(',');
        first = false;
        append_value(out, e);
      }
      out.push_back(']');
      break;
    }
    case nlohmann::json::value_t::object: {
      out.push_back('{');
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out.push_back(',');
        first = false;
        append_string(out, it.key());
        out.push_back(':');
        append_value(out, it.value());
      }
      out.push_back('}');
      break;
    }
    case nlohmann::json::value_t::binary:
      out += "null";
      break;
  }
}

std::string dump(const nlohmann::json& v) {
  std::string s;
  append_value(s, v);
  return s;
}

// The flag says whether the next item needs a comma before it. In {"a":1,"b":2} the brace clears
// it, key "a" clears it again after its colon, the value 1 sets it, and key "b" therefore gets its
// comma.
void Writer::sep() {
  if (need_comma_) out_.push_back(',');
  need_comma_ = true;
}

Writer& Writer::begin_object() {
  sep();
  out_.push_back('{');
  need_comma_ = false;
  return *this;
}

Writer& Writer::end_object() {
  out_.push_back('}');
  // A closed container is itself an item of whatever encloses it, so the flag is set whether or
  // not it was empty. That is why no stack of levels is needed.
  need_comma_ = true;
  return *this;
}

Writer& Writer::begin_array() {
  sep();
  out_.push_back('[');
  need_comma_ = false;
  return *this;
}

Writer& Writer::end_array() {
  out_.push_back(']');
  need_comma_ = true;
  return *this;
}

Writer& Writer::key(std::string_view k) {
  sep();
  append_string(out_, k);
  out_.push_back(':');
  // Without this the member's value would be parted from its colon by a comma.
  need_comma_ = false;
  return *this;
}

Writer& Writer::value(std::string_view s) {
  sep();
  append_string(out_, s);
  return *this;
}

Writer& Writer::value(int64_t v) {
  sep();
  append_int(out_, v);
  return *this;
}

Writer& Writer::value(bool v) {
  sep();
  out_ += v ? "true" : "false";
  return *this;
}

Writer& Writer::real(double v) {
  sep();
  append_real(out_, v);
  return *this;
}

Writer& Writer::null() {
  sep();
  out_ += "null";
  return *this;
}

// The text goes in unchecked and counts as one item, so it must be exactly one complete JSON
// value; an empty text would leave a stray comma or a key without a value.
Writer& Writer::raw(std::string_view json_text) {
  sep();
  out_ += json_text;
  return *this;
}

}  // namespace ilvane::json
