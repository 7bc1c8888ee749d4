/*
 * Checks how reminders, categories, history entries and focus sessions are written as JSON and
 * read back. Text is first turned into a JSON value by parse(), then handed to a strict reader,
 * which gives either a record or a message naming what was wrong. The refusal cases start from one
 * complete reminder and spoil a single member, or replace the text altogether. The typed suite at
 * the end runs one round trip over four record types, reaching their differently named functions
 * through Forms.
 */
#include "db/records.h"

#include <gtest/gtest.h>

#include "record_samples.h"
#include "util/json_read.h"
#include "util/json_write.h"
#include "util/members.h"

namespace ilvane {
namespace {

// On text that is not JSON this records a failure and still returns a null value, so the caller
// goes on without dereferencing an empty optional. ASSERT_TRUE could not be used, as it needs a
// function returning void.
nlohmann::json parse(const std::string& text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : nlohmann::json();
}

// Holds all 21 members, so a case that spoils one leaves no other reason for refusal. The
// repeated-key test searches for the title exactly as spelled here.
const char* kFullReminder =
    R"({"id":7,"title":"Water","description":"","categoryId":null,"recurrenceType":"daily",)"
    R"("scheduledDate":null,"scheduledTimes":["09:00"],"recurrenceDays":[],"intervalMinutes":null,)"
    R"("windowStart":null,"windowEnd":null,"gradientId":null,"enabled":true,"snoozeDuration":null,)"
    R"("nextFireAt":null,"lastFiredAt":null,"snoozedUntil":null,"icon":null,"ringInQuiet":false,)"
    R"("createdAt":1,"updatedAt":2})";

// Replaces or removes one member of the full reminder.
std::string reminder_with(const std::string& key, const std::string& value_json) {
  // value_json is JSON text, not a plain value: "\"30\"" sets a string, "30.0" a real and "null" a
  // member that is present but null. Empty text is not JSON, which leaves it free to mean removal.
  auto v = parse(kFullReminder);
  if (value_json.empty())
    v.erase(key);
  else
    v[key] = parse(value_json);
  // Back to text because the cases hold text. The dump writes 30.0 with its fraction, so the case
  // still reaches the reader as a real and not as the integer 30.
  return v.dump();
}

// The comma goes before an element, except the one at index 0: n = 3 gives [1,1,1] and n = 0 gives
// [].
std::string array_of_ones(int n) {
  std::string s = "[";
  for (int i = 0; i < n; ++i) s += i ? ",1" : "1";
  return s + "]";
}

// The text must be valid JSON, so that the refusal comes from the record reader and not from the
// parser. The name ends up in the test's name, where googletest wants letters and digits, with no
// name used twice.
struct RefusalCase {
  const char* name;
  std::string text;
  const char* message_part;
};

class ReminderRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReminderRefusal, RefusesTheWholeRecord) {
  auto r = reminder_from_value(parse(GetParam().text));
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find(GetParam().message_part), std::string::npos) << r.error();
}

// The numbers sit just outside what the fields hold: 300 is over a byte's 255, -1 is below its 0,
// and 9223372036854775808 is one more than the largest int64. The long array has 22 elements for
// 21 fields. Its second element, a number, would not do as a title either, so the expected message
// also pins that the excess length is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderRefusal,
    ::testing::Values(RefusalCase{"RealForInteger", reminder_with("intervalMinutes", "30.0"), "invalid type"},
                      RefusalCase{"StringForInteger", reminder_with("intervalMinutes", "\"30\""), "invalid type"},
                      RefusalCase{"ByteTooLarge", reminder_with("recurrenceDays", "[300]"), "invalid value"},
                      RefusalCase{"NegativeByte", reminder_with("recurrenceDays", "[-1]"), "invalid value"},
                      RefusalCase{"NumberForBoolean", reminder_with("enabled", "0"), "invalid type"},
                      RefusalCase{"NullForText", reminder_with("title", "null"), "invalid type"},
                      RefusalCase{"AboveInt64", reminder_with("id", "9223372036854775808"), "invalid value"},
                      RefusalCase{"MissingCreatedAt", reminder_with("createdAt", ""), "missing field `createdAt`"},
                      RefusalCase{"NotAnObject", "\"x\"", "struct Reminder"},
                      RefusalCase{"ShortArray", "[1,\"t\"]", "struct Reminder with 21 elements"},
                      RefusalCase{"LongArray", array_of_ones(22), "fewer elements in array"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The erased members are ones a reminder can do without, unlike createdAt in the refusal cases.
// Were "Title" matched to title, its number would be refused as an invalid type.
TEST(ReminderReading, AbsentKeysTakeTheirDefaultsAndUnknownKeysAreSkipped) {
  auto v = parse(kFullReminder);
  v.erase("icon");
  v.erase("ringInQuiet");
  v.erase("categoryId");
  v["whatever"] = nlohmann::json::array({1, "x", nullptr});
  v["Title"] = 5;  // keys compare byte for byte
  auto r = reminder_from_value(v);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->icon, std::nullopt);
  EXPECT_FALSE(r->ringInQuiet);
  EXPECT_EQ(r->categoryId, std::nullopt);
  EXPECT_EQ(r->title, "Water");
  EXPECT_EQ(r->id, 7);
}

TEST(ReminderReading, WeekdayRangeIsLeftToValidationAndLastRepeatedKeyWins) {
  // The reader asks only that a day fits a byte, so 7 passes here while 300 and -1 are refused
  // above.
  auto r = reminder_from_value(parse(reminder_with("recurrenceDays", "[7]")));
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->recurrenceDays, std::vector<uint8_t>{7});

  std::string text = kFullReminder;
  // Inserting after the opening brace puts a second title ahead of the sample's own, which then
  // becomes "Second". The 15 is the length of "title":"Water" with its quotes and colon. With
  // another title in the sample, find would give npos and replace would throw.
  text.insert(1, R"("title":"First",)");
  text.replace(text.find(R"("title":"Water")"), 15, R"("title":"Second")");
  auto twice = reminder_from_value(parse(text));
  ASSERT_TRUE(twice.ok());
  EXPECT_EQ(twice->title, "Second");
}

TEST(ReminderWriting, RoundTripsWithEveryKeyInOrder) {
  Reminder r;
  r.id = 3;
  r.title = "Say \"hi\"\n\x01";
  r.recurrenceType = "weekly";
  r.scheduledTimes = {"08:00", "12:30"};
  r.recurrenceDays = {0, 6};
  r.enabled = true;
  r.nextFireAt = -5;
  r.createdAt = 10;
  r.updatedAt = 11;
  const std::string text = write_reminder_json(r);
  // Compared as text because the order of keys is part of the check: a parsed nlohmann object
  // sorts its keys and would hide a change of order.
  EXPECT_EQ(text, R"({"id":3,"title":"Say \"hi\"\n\u0001","description":"","categoryId":null,)"
                  R"("recurrenceType":"weekly","scheduledDate":null,"scheduledTimes":["08:00","12:30"],)"
                  R"("recurrenceDays":[0,6],"intervalMinutes":null,"windowStart":null,"windowEnd":null,)"
                  R"("gradientId":null,"enabled":true,"snoozeDuration":null,"nextFireAt":-5,)"
                  R"("lastFiredAt":null,"snoozedUntil":null,"icon":null,"ringInQuiet":false,)"
                  R"("createdAt":10,"updatedAt":11})");
  auto back = reminder_from_value(parse(text));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, r);
  EXPECT_EQ(write_reminders_json({}), "[]");
  EXPECT_EQ(write_reminders_json({r, r}), "[" + text + "," + text + "]");
}

TEST(ReminderInputReading, OnlyTitleAndTypeAreNeeded) {
  auto r = reminder_input_from_value(parse(R"({"title":"T","recurrenceType":"once"})"));
  ASSERT_TRUE(r.ok()) << r.error();
  ReminderInput expected;
  expected.title = "T";
  expected.recurrenceType = "once";
  EXPECT_EQ(*r, expected);
  // The comparison above takes its default from the same struct, so it would pass with either
  // value. This line pins it to true.
  EXPECT_TRUE(r->enabled);

  auto missing = reminder_input_from_value(parse(R"({"title":"T"})"));
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "missing field `recurrenceType`");

  // The array form may leave off only trailing fields that have defaults.
  auto positional =
      reminder_input_from_value(parse(R"([null,"T","",null,"daily",null,[],[],null,null,null,null,true,null])"));
  ASSERT_TRUE(positional.ok()) << positional.error();
  EXPECT_EQ(positional->recurrenceType, "daily");
  // Two elements end before the recurrence type, which has no default. The message gives the full
  // count of 16, although the 14 elements above were enough.
  auto too_short = reminder_input_from_value(parse(R"([null,"T"])"));
  ASSERT_FALSE(too_short.ok());
  EXPECT_NE(too_short.error().find("struct ReminderInput with 16 elements"), std::string::npos);
}

TEST(CategoryInputReading, IdIsOptionalIconIsNot) {
  auto fresh = category_input_from_value(parse(R"({"name":"N","icon":"star","gradientId":"lilac"})"));
  ASSERT_TRUE(fresh.ok());
  EXPECT_EQ(fresh->id, std::nullopt);
  // The id is given this time, so the missing icon is the only thing left to complain about.
  auto no_icon = category_input_from_value(parse(R"({"id":2,"name":"N","gradientId":"lilac"})"));
  ASSERT_FALSE(no_icon.ok());
  EXPECT_EQ(no_icon.error(), "missing field `icon`");
}

TEST(BackupArrays, AbsentIsEmptyAndAnythingUnreadableIsDamaged) {
  const std::string entry = R"({"id":1,"reminderId":null,"title":"T","scheduledAt":5,"displayedAt":null,)"
                            R"("actedAt":null,"snoozedUntil":null,"snoozeCount":0,"status":"later"})";
  // A backup without the key reads as an empty list. That differs from a key holding null, which
  // is refused below.
  auto none = read_history_array(parse("{}"));
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());

  auto one = read_history_array(parse(R"({"history":[)" + entry + "]}"));
  ASSERT_TRUE(one.ok()) << one.error();
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0].status, "later");  // any status word is kept as it is

  auto no_scheduled = parse(entry);
  no_scheduled.erase("scheduledAt");
  // One entry without scheduledAt condemns the whole array, and the caller gets the general damage
  // message instead of the reader's "missing field" text.
  for (const nlohmann::json& member :
       {nlohmann::json(nullptr), nlohmann::json::object(), nlohmann::json::array({no_scheduled})}) {
    // The inner braces hold a string and a value, which nlohmann takes as a key and its member, so
    // this is an object and not a nested array.
    nlohmann::json backup = {{"history", member}};
    auto r = read_history_array(backup);
    ASSERT_FALSE(r.ok()) << member.dump();
    EXPECT_EQ(r.error(), kBackupDamaged);
  }

  auto focus = read_focus_array(parse(
      R"({"focusSessions":[{"id":1,"kind":"focus","startedAt":1,"endedAt":2,"plannedMinutes":25,"completed":true}]})"));
  ASSERT_TRUE(focus.ok()) << focus.error();
  // Here the keys come out sorted, completed first, whereas the compact reminder text above starts
  // with id.
  EXPECT_EQ(json::dump(focus_session_to_value((*focus)[0])),
            R"({"completed":true,"endedAt":2,"id":1,"kind":"focus","plannedMinutes":25,"startedAt":1})");
}

// The compact writer, the backup value and the strict reader of one kind of record.
template <class R>
struct Forms;
// The specializations share the same four static functions, which is all the typed test knows of a
// record. A further record type needs its own specialization and a place in WrittenRecords;
// without the former the suite does not compile.
template <>
struct Forms<Reminder> {
  static Reminder full() { return testing::full_reminder(); }
  static std::string compact(const Reminder& r) { return write_reminder_json(r); }
  static nlohmann::json value(const Reminder& r) { return reminder_to_value(r); }
  static Result<Reminder> read(const nlohmann::json& v) { return reminder_from_value(v); }
};
template <>
struct Forms<Category> {
  static Category full() { return testing::full_category(); }
  static std::string compact(const Category& c) { return write_category_object_json(c); }
  static nlohmann::json value(const Category& c) { return category_to_value(c); }
  static Result<Category> read(const nlohmann::json& v) { return category_from_value(v); }
};
template <>
struct Forms<HistoryEntry> {
  static HistoryEntry full() { return testing::full_history_entry(); }
  static std::string compact(const HistoryEntry& h) { return write_history_json(h); }
  static nlohmann::json value(const HistoryEntry& h) { return history_entry_to_value(h); }
  static Result<HistoryEntry> read(const nlohmann::json& v) { return history_entry_from_value(v); }
};
template <>
struct Forms<FocusSession> {
  static FocusSession full() { return testing::full_focus_session(); }
  static std::string compact(const FocusSession& f) { return write_focus_session_json(f); }
  static nlohmann::json value(const FocusSession& f) { return focus_session_to_value(f); }
  static Result<FocusSession> read(const nlohmann::json& v) { return focus_session_from_value(v); }
};

template <class R>
class EveryMember : public ::testing::Test {};
using WrittenRecords = ::testing::Types<Reminder, Category, HistoryEntry, FocusSession>;
TYPED_TEST_SUITE(EveryMember, WrittenRecords);

TYPED_TEST(EveryMember, IsWrittenInBothFormsUnderItsOwnKeyAndReadsBack) {
  using F = Forms<TypeParam>;
  // The full record shows that set members survive; the default one does the same for unset
  // optionals and empty lists.
  for (const TypeParam& record : {F::full(), TypeParam{}}) {
    const nlohmann::json compact = parse(F::compact(record));
    // A key written twice would collapse here and leave a member unaccounted for.
    ASSERT_TRUE(compact.is_object());
    // A member added to the struct but forgotten in the compact writer makes the object one key
    // short of the count.
    EXPECT_EQ(compact.size(), member_count<TypeParam>);
    // Objects compare by key and value whatever the order, so the two writers may differ in order
    // but not in a key's name or a value.
    EXPECT_EQ(F::value(record), compact);

    auto from_compact = F::read(compact);
    ASSERT_TRUE(from_compact.ok()) << from_compact.error();
    EXPECT_TRUE(*from_compact == record) << F::compact(*from_compact);
    auto from_value = F::read(F::value(record));
    ASSERT_TRUE(from_value.ok()) << from_value.error();
    EXPECT_TRUE(*from_value == record) << F::compact(*from_value);
  }

  // Otherwise a member the sample leaves at its default would round-trip unnoticed.
  const nlohmann::json full = parse(F::compact(F::full()));
  const nlohmann::json empty = parse(F::compact(TypeParam{}));
  // The default record must write its unset members too, since at() throws for a key that is not
  // there.
  for (auto it = full.begin(); it != full.end(); ++it)
    EXPECT_NE(it.value(), empty.at(it.key())) << "the sample leaves `" << it.key() << "` at its default";
}

}  // namespace
}  // namespace ilvane
