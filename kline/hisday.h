// The day the K-line chart publishes for the history-day window (its day stepping, message
// 5097): the bar as the chart shows it (adjusted while its price adjustment is on) and the
// previous close. Zeroed at start-up.
#pragma once

#include "platform/win/wintypes.h"
#include "records/barrecord.h"

extern BarRecord g_HisDayBar;
extern float g_fHisDayPrevClose;

class CWnd;
// Opens the history-day window of a security's bar modally (set by the program; null: none).
using HisDayOpener = INT_PTR (*)(CWnd* owner, int security, const BarRecord& bar, float reference);
extern HisDayOpener g_pfnOpenHisDay;
