#pragma once
// The texts of a day's events as the rise and set table prints them: a
// clock time to the minute with the mark of its date, the altitude at
// transit in two characters, an azimuth in three.

#include <string>

namespace astrotab {

// The day mark of an event `hours` after local midnight: "<" and "p" for
// two and one dates before, ">" and "f" after, a blank on the date (and for
// times outside -48 h to 72 h or not finite).
char DayMark(double hours);

// [hh mm]: hours modulo 24, rounded to the whole minute (five characters);
// 23 h 59.5 m and later show as [ 0 00].
std::string HoursMinutesText(double hours);

// The day mark and the clock time of an event, both of the minute the time
// shows: 23 h 59.7 m after localMidnight is 0 h 00 m of the next date (mark
// "f"), never 24 00 nor 0 00 without the mark.
//   Given:    instant, localMidnight  Julian dates (the midnight of the line's date)
struct EventClock {
  char mark = ' ';
  std::string text;  // [hh mm]
};
EventClock EventClockText(double instant, double localMidnight);

// Two characters of the altitude at transit: the first two of the rounded
// number and its point ([45] for 45.3, [ 5] for 5.2, [-2] for -1.9), "--" at
// -2 degrees and below.
std::string AltitudeText(double altitude);

// Three characters of an azimuth in degrees: the first three of the rounded
// number and its point ([123] for 123.4, [ 45] for 45).
std::string AzimuthText(double azimuth);

}  // namespace astrotab
