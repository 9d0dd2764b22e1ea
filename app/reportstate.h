// The program-wide values of the report grids and the period-ranking dialog: the interval, the
// ranking kind, the report the report-analysis view opens with, and the busy flag of long
// calculations. The price adjustment and the interval start live in user.ini ("Other").
#pragma once

#include "app/settings/usersettings.h"

// Price adjustment of the report grids: 0 none, 1 forward, 2 backward (key "HisViewTQ").
inline int& ReportFqMode() { return UserSettings.HisViewTQ; }
// The interval start, yyyymmdd, 0 = not chosen (key "QJBgnDate").
inline int& QjBgnDate() { return UserSettings.QJBgnDate; }

// The dynamic stock-pool mode of the history indicator sort (key "AutoCalcZB").
inline int& DynamicPool() { return UserSettings.AutoCalcZB; }

// The interval end, yyyymmdd, 0 = not chosen; kept in memory until the program ends.
extern int g_nQjEndDate;
// The ranking kind the period-ranking dialog chose; a new interval grid takes it.
extern int g_nQjKind;
extern int g_nReportKind, g_nReportCategory, g_nReportBlock;
// The sector-kind filter of the sector-index lists of the report pages (0 all), not saved.
extern int g_nReportSectorKind;
// Set while a long local calculation runs; periodic work elsewhere is skipped meanwhile.
extern int g_bBusyCalc;

// Connect.cfg [Version] has a nonzero HKVersion, OnlyHK, QHVersion or DZVersion.
bool IsExtEdition();
