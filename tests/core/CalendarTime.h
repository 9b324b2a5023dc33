#pragma once
// A moment of the calendar as the engine's clocks hand it over, for tests that
// format times or name files after them.
#include <ctime>

inline std::tm calendarTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}
