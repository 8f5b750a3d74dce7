/*
 * Exercises the calendar arithmetic, the millisecond encoding, the text forms, dd/mm/yyyy parsing
 * and the fixable Clock with tables of known values.
 */
#include "platform/text/date_time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qorm::platform::text {
namespace {

// Each row is checked both ways and for its weekday; 1900-01-01 is serial 2 because 1899-12-31
// lies between it and the epoch, and the first and last valid years test the far ends.
TEST(DateTest, SerialsMatchTheDelphiCalendar) {
  struct Case { Date date; int64_t serial; int day_of_week; };
  const Case cases[] = {
      {{1899, 12, 30}, 0, 6},      {{1900, 1, 1}, 2, 1},        {{1899, 12, 29}, -1, 5},
      {{2024, 2, 29}, 45351, 4},   {{2024, 5, 17}, 45429, 5},   {{1, 1, 1}, -693593, 1},
      {{9999, 12, 31}, 2958465, 5}, {{1800, 1, 1}, -36522, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date.ToSerial(), c.serial) << c.date.ToIso();
    EXPECT_EQ(Date::FromSerial(c.serial), c.date) << c.serial;
    EXPECT_EQ(c.date.DayOfWeek(), c.day_of_week) << c.date.ToIso();
  }
}

TEST(DateTest, Validity) {
  EXPECT_TRUE((Date{2024, 2, 29}.IsValid()));
  EXPECT_FALSE((Date{2023, 2, 29}.IsValid()));
  // 1900 is not a leap year, being divisible by 100, while 2000 is, being divisible by 400.
  EXPECT_FALSE((Date{1900, 2, 29}.IsValid()));
  EXPECT_TRUE((Date{2000, 2, 29}.IsValid()));
  EXPECT_FALSE((Date{2024, 13, 1}.IsValid()));
  EXPECT_FALSE((Date{2024, 4, 31}.IsValid()));
  EXPECT_FALSE((Date{0, 1, 1}.IsValid()));
}

TEST(DateTimeTest, DelphiMillisecondsRoundTrip) {
  struct Case { DateTime dt; int64_t ms; };
  // A fraction of 1230 is used because milliseconds keep only three digits; 1234 would come back
  // as 1230.
  const Case cases[] = {
      {{{2024, 5, 1}, {0, 0, 0}}, 3923683200000},
      {{{2024, 5, 17}, {12, 0, 0}}, 3925108800000},
      {{{1899, 12, 29}, {18, 0, 0}}, -21600000},
      {{{2024, 3, 1}, {13, 45, 7, 1230}}, 3918462307123},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToDelphiMillis(c.dt), c.ms) << c.dt.ToIso();
    EXPECT_EQ(FromDelphiMillis(c.ms), c.dt) << c.ms;
  }
}

TEST(DateTimeTest, IsoAndBrazilianText) {
  const DateTime dt{{2024, 3, 1}, {13, 45, 7, 1234}};
  EXPECT_EQ(dt.ToIso(), "2024-03-01T13:45:07");
  EXPECT_EQ(dt.time.ToIso(), "13:45:07.1234");
  EXPECT_EQ((Time{9, 5, 0}.ToIso()), "09:05:00");
  EXPECT_EQ(FormatDateBR(dt.date), "01/03/2024");
  EXPECT_EQ(FormatDateTimeBR(dt), "01/03/2024 13:45:07");
}

// The bad texts cover a two-digit year, a three-digit day, an extra field, a trailing space and
// day zero.
TEST(DateTimeTest, ParseDateBR) {
  EXPECT_EQ(ParseDateBR("17/05/2024"), (Date{2024, 5, 17}));
  EXPECT_EQ(ParseDateBR("1/2/2024"), (Date{2024, 2, 1}));
  for (const char* bad : {"", "31/02/2024", "17/05/24", "17-05-2024", "17/05/2024/1",
                          "117/05/2024", "17/05/2024 ", "aa/bb/cccc", "0/1/2024"}) {
    EXPECT_THROW(ParseDateBR(bad), std::invalid_argument) << bad;
  }
}

TEST(ClockTest, FixedTimeAndReset) {
  const DateTime fixed{{2024, 5, 17}, {10, 30, 0}};
  Clock::SetFixed(fixed);
  EXPECT_EQ(Clock::Now(), fixed);
  EXPECT_EQ(Clock::Today(), fixed.date);
  Clock::Reset();
  // After Reset the real clock is read again, so only validity and a change from the fixed date
  // are checked.
  const DateTime now = Clock::Now();
  EXPECT_TRUE(now.date.IsValid());
  EXPECT_NE(now.date, fixed.date);
}

}  // namespace
}  // namespace qorm::platform::text
