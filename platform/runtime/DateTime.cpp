#include "DateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Convert.h"
#include "Error.h"

namespace rt {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 (proleptic Gregorian); H. Hinnant's algorithm.
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Constant, so that dates made during static initialisation already see it.
constexpr std::int64_t kEpochOffset = daysFromCivil(1899, 12, 30);

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Splits the value into whole days (relative to the zero date) and seconds of the day, rounded to the second.
void split(double value, std::int64_t& days, std::int64_t& secondOfDay) {
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) {
    days = 0;
    secondOfDay = 0;
    return;
  }
  days = static_cast<std::int64_t>(std::trunc(value));
  const double fraction = std::fabs(value - static_cast<double>(days));
  secondOfDay = std::llround(fraction * kSecondsPerDay);
  if (secondOfDay >= kSecondsPerDay) {
    // The time of day runs forward also before the zero date, so a carry always moves to the next day.
    secondOfDay = 0;
    days += 1;
  }
}

std::string twoDigits(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string dateText(const DateTime::Parts& p) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", p.year, p.month, p.day);
  return b;
}

std::string timeText(const DateTime::Parts& p) {
  return twoDigits(p.hour) + ":" + twoDigits(p.minute) + ":" + twoDigits(p.second);
}

bool readNumber(std::string_view& t, int digitsMin, int digitsMax, int& out) {
  int n = 0;
  int v = 0;
  while (n < static_cast<int>(t.size()) && n < digitsMax && t[n] >= '0' && t[n] <= '9') v = v * 10 + (t[n++] - '0');
  if (n < digitsMin) return false;
  t.remove_prefix(n);
  out = v;
  return true;
}

bool expect(std::string_view& t, char c) {
  if (t.empty() || t.front() != c) return false;
  t.remove_prefix(1);
  return true;
}

bool parseDate(std::string_view& t, DateTime::Parts& p) {
  return readNumber(t, 4, 4, p.year) && expect(t, '-') && readNumber(t, 1, 2, p.month) && expect(t, '-') &&
         readNumber(t, 1, 2, p.day);
}

bool parseTime(std::string_view& t, DateTime::Parts& p) {
  if (!readNumber(t, 1, 2, p.hour) || !expect(t, ':') || !readNumber(t, 1, 2, p.minute)) return false;
  p.second = 0;
  if (!t.empty() && t.front() == ':') {
    t.remove_prefix(1);
    return readNumber(t, 1, 2, p.second);
  }
  return true;
}

}  // namespace

std::optional<DateTime> DateTime::tryFromParts(const Parts& p) {
  if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > daysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 ||
      p.second < 0 || p.second > 59)
    return std::nullopt;
  const auto days = static_cast<double>(daysFromCivil(p.year, p.month, p.day) - kEpochOffset);
  const double time = static_cast<double>(p.hour * 3600 + p.minute * 60 + p.second) / kSecondsPerDay;
  // Before the zero date the time of day still counts forward: -1.25 is 1899-12-29 06:00.
  return DateTime(days < 0 ? days - time : days + time);
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second) {
  const auto d = tryFromParts({year, month, day, hour, minute, second});
  if (!d) raise(err::InvalidArgument);
  return *d;
}

DateTime::Parts DateTime::parts() const {
  std::int64_t days = 0;
  std::int64_t sod = 0;
  split(value_, days, sod);
  Parts p;
  civilFromDays(days + kEpochOffset, p.year, p.month, p.day);
  p.hour = static_cast<int>(sod / 3600);
  p.minute = static_cast<int>(sod / 60 % 60);
  p.second = static_cast<int>(sod % 60);
  return p;
}

std::string DateTime::fileText() const {
  std::int64_t days = 0;
  std::int64_t sod = 0;
  split(value_, days, sod);
  const Parts p = parts();
  if (days == 0) return timeText(p);
  if (sod == 0) return dateText(p);
  return dateText(p) + " " + timeText(p);
}

std::string DateTime::fullText() const {
  const Parts p = parts();
  return dateText(p) + " " + timeText(p);
}

std::optional<DateTime> DateTime::parse(std::string_view text) {
  std::string_view t = trimBlanks(text);
  Parts p;
  const bool isDate = t.size() >= 5 && t[4] == '-';
  if (isDate) {
    if (!parseDate(t, p)) return std::nullopt;
    t = trimBlanks(t);
    if (!t.empty() && !parseTime(t, p)) return std::nullopt;
  } else if (!parseTime(t, p)) {
    return std::nullopt;
  }
  if (!t.empty()) return std::nullopt;
  return tryFromParts(p);
}

}  // namespace rt
