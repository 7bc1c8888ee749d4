#include "platform/time_text.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <memory>
#include <string_view>

namespace ilvane {
namespace {

constexpr const char* kFallback = "en_US";

// Whether the locale data has formats for the language of `id` ("de" of "de_AT"), as
// the pages' formatters accept any region of a language they know.
bool known_language(const std::string& id) {
  const std::string language = id.substr(0, id.find('_'));
  const int32_t count = udat_countAvailable();
  for (int32_t i = 0; i < count; ++i) {
    const std::string_view available = udat_getAvailable(i);
    if (available.substr(0, available.find('_')) == language) return true;
  }
  return false;
}

// "de_DE.UTF-8@euro" -> "de_DE"; "en-US" -> "en_US"; the unusable ones -> en_US.
std::string locale_id(std::string_view language) {
  std::string id(language.substr(0, language.find_first_of(".@")));
  for (char& c : id)
    if (c == '-') c = '_';
  if (id.empty() || id == "C" || id == "POSIX" || !known_language(id)) return kFallback;
  return id;
}

struct PatternGeneratorClose {
  void operator()(UDateTimePatternGenerator* g) const { udatpg_close(g); }
};
struct DateFormatClose {
  void operator()(UDateFormat* f) const { udat_close(f); }
};

std::string to_utf8(const UChar* text, int32_t length) {
  UErrorCode ec = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strToUTF8(nullptr, 0, &needed, text, length, &ec);
  std::string out(static_cast<size_t>(needed), '\0');
  ec = U_ZERO_ERROR;
  u_strToUTF8(out.data(), needed, nullptr, text, length, &ec);
  return U_SUCCESS(ec) ? out : std::string();
}

// The browser engine writes the narrow and thin spaces newer locale data puts before
// "AM" as plain spaces; so do we, so both sides read alike.
void plain_spaces(std::string& s) {
  for (std::string_view wide : {std::string_view("\xE2\x80\xAF"), std::string_view("\xE2\x80\x89")}) {
    for (size_t at; (at = s.find(wide)) != std::string::npos;) s.replace(at, wide.size(), " ");
  }
}

}  // namespace

std::string clock_time_text(int hour, int minute, std::string_view language) {
  const std::string id = locale_id(language);
  UErrorCode ec = U_ZERO_ERROR;
  std::unique_ptr<UDateTimePatternGenerator, PatternGeneratorClose> generator(udatpg_open(id.c_str(), &ec));
  if (U_FAILURE(ec)) return {};

  // The skeleton of { hour: "numeric", minute: "2-digit" }: the locale's own hour cycle.
  const UChar skeleton[] = {u'j', u'm', u'm'};
  UChar pattern[64];
  const int32_t pattern_length = udatpg_getBestPattern(generator.get(), skeleton, 3, pattern, 64, &ec);
  if (U_FAILURE(ec)) return {};

  const UChar utc[] = {u'U', u'T', u'C'};
  std::unique_ptr<UDateFormat, DateFormatClose> format(
      udat_open(UDAT_PATTERN, UDAT_PATTERN, id.c_str(), utc, 3, pattern, pattern_length, &ec));
  if (U_FAILURE(ec)) return {};

  // The reading is already local: format it as that time on the first day in UTC.
  const UDate at = (hour * 60.0 + minute) * 60'000.0;
  UChar text[64];
  const int32_t length = udat_format(format.get(), at, text, 64, nullptr, &ec);
  if (U_FAILURE(ec)) return {};
  std::string out = to_utf8(text, length);
  plain_spaces(out);
  return out;
}

}  // namespace ilvane
