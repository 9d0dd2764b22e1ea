// The close of the main frame: the decisions it takes without a window (the day-data offer's
// time rule, the window rectangle it saves) and the after-hours download it may run.
#pragma once

#include "platform/win/wintypes.h"

class CWnd;

// The after-hours day-data download (the download dialog of the local data, run modally):
// mode 0 the start-up's automatic mode, 1 the after-close mode. Installed by the library that
// holds the dialog; without one neither the start-up nor the close offers the download.
using DayDataDownloadRunner = void (*)(CWnd* parent, int mode);
void SetDayDataDownloadRunner(DayDataDownloadRunner run);
DayDataDownloadRunner GetDayDataDownloadRunner();
// The download dialog: mode 1 starts the day download at once and closes after it; 0 opens it
// for the user (the menu). Refused while the quote host is not connected.
void RunDownloadDataDlg(CWnd* parent, int mode);

// The close's offer is due when the market clock is after 15:45 on a trading date of today, or
// after 09:45 when the trading date is not today, and the last local day bar is older than the
// trading date.
BOOL DayDataOfferDue(int minute, BOOL tradeDateIsToday, long lastBar, long tradeDate);

// The rectangle the close saves for the next start: all zero when the frame is maximised,
// minimised or embedded in the trading host (mode 2), so that the next start uses the default
// placement; the normal rectangle otherwise.
RECT SavedFrameRect(BOOL maximised, BOOL minimised, BOOL embedded, const RECT& normal);

// The system's request to end the program (a stop signal): once the main frame is up it is the
// close request from outside (the frame closes without questions and saves what it saves);
// before that the program ends at once, as without a handler.
void RequestCloseFromOutside();
