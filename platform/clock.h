#pragma once
// Time for the editor: the time of day, a steady clock, pauses, the date.

#include <cstdint>
#include <string>

namespace platform {

// A day of the local calendar.
struct LocalDate {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;
};

class Clock {
 public:
  virtual ~Clock() = default;

  // ---- The time of day, in seconds; pauses.
  virtual double SecondsSinceMidnight() = 0;
  virtual void Pause(double seconds) = 0;  // shows the screen, then sleeps

  // A steady clock in milliseconds, for what is due after a while.
  virtual std::int64_t Milliseconds() { return static_cast<std::int64_t>(SecondsSinceMidnight() * 1000); }

  // ---- The calendar: today's date, and today written by a strftime
  // format in the LC_TIME locale `localeName` (UTF-8; "" for C).
  virtual LocalDate Today() = 0;
  virtual std::string FormatToday(const std::string& format, const std::string& localeName) = 0;
};

}  // namespace platform
