// CDateTool: the program's calendar arithmetic on yyyymmdd dates, day numbers counted from a base
// year, and the long time (seconds on a day scale that begins with 2004-01-01 as day 1).
#pragma once

#include "platform/win/wintypes.h"

// Every operation returns 0 on failure. The class holds no data; g_DateTool serves every caller.
class CDateTool {
 public:
  // Day number of date counted from 1 January of baseYear (that day is 1).
  static LONG DateToDays(LONG date, LONG baseYear);
  // The date of day number `days` counted from 1 January of baseYear.
  static LONG DaysToDate(LONG days, LONG baseYear);
  // The date n days after (backward 0) or before (backward not 0) date; a negative n turns round.
  static LONG AddDays(LONG date, LONG n, BOOL backward);
  // The date of a long time, also into *date; its second of the day into *second (written even
  // when the long time names no date).
  static LONG LongTimeToDate(DWORD longTime, LONG* date, LONG* second);
  // The long time of date at second of the day.
  static DWORD DateToLongTime(LONG date, DWORD second);
};

extern CDateTool g_DateTool;
