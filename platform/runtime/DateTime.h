#pragma once
// A date and time as the platform keeps it: days since 1899-12-30 with the time of day as the fraction.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class DateTime {
 public:
  struct Parts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
  };

  // The zero date, 1899-12-30 00:00:00.
  DateTime() = default;
  explicit DateTime(double oleDate) : value_(oleDate) {}
  // 5 when a part is out of range (year 100 to 9999, a real day of the month, 0:00:00 to 23:59:59).
  static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static std::optional<DateTime> tryFromParts(const Parts& parts);

  double oleDate() const { return value_; }
  // Parts rounded to the nearest second.
  Parts parts() const;
  bool isZero() const { return value_ == 0.0; }

  // "yyyy-mm-dd hh:nn:ss"; only the date when the time is midnight; only the time when the date part is zero.
  std::string fileText() const;
  // Always "yyyy-mm-dd hh:nn:ss".
  std::string fullText() const;
  // Reads "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd", "hh:nn:ss" and "hh:nn" (blanks around allowed).
  static std::optional<DateTime> parse(std::string_view text);

  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend auto operator<=>(const DateTime&, const DateTime&) = default;

 private:
  double value_ = 0.0;
};

}  // namespace rt
