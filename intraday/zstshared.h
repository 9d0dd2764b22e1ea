// The program-wide state of the intraday charts: the last-used formula names, the multi-day day
// counts of today's and of history-day charts, the remembered auction view and the display modes
// that every intraday chart reads and writes.
#pragma once

#include "platform/win/wintypes.h"

constexpr int kZstNameSets = 3;      // other securities, indices, futures contracts
constexpr int kZstNameSize = 14;     // 13 characters and the zero
constexpr int kZstMaxPastDays = 9;

// Formula-name groups: the indicator window, the price area of today's charts, the price area of
// charts in the history-day dialog.
enum ZstNameGroup : int { kZstGroupWindow = 0, kZstGroupMain = 1, kZstGroupMainHis = 2 };

struct ZstSharedState {
  char names[3][kZstNameSets][kZstNameSize];  // group, name set
  int nPastDays = 1;          // today's charts: past days shown beside today (1..9)
  int bMultiDay = 0;
  int nHisPastDays = 1;       // charts of the history-day dialog
  int bHisMultiDay = 0;
  int bAuctionChosen = 0;     // the user chose the auction view (lower-area cycling)
  int bAuctionRemembered = 0; // the first unit of a view closed on the auction view
  int bRatioMode = 0;         // ratio display of the price area
  int nCentreMode = 0;        // 0 centred on the previous close, 1 on today's open
  int bStatIndexAverage = 0;  // statistics indices take the volume-weighted average line
  int nAutoOverlay = 0;       // automatic-overlay switches: 1 market index, 2 underlying,
                              // 4 industry index, 8 counterparts
  int bFlip = 0;              // the price axis flipped (not saved)
  int bCursorOn = 0;          // the time axis of a home-market chart (types 5, 6) shows the crosshair
  // user.ini [Other] options of the intraday charts (0 by default):
  int nBulletMode = 0;        // ZstBulletMode: scrolling comments 0 for all, 1 not for indices, 2 off
  int bAltBasicPage = 0;      // ZstAltBasicPage: class-2 basic data on the alternative page (647)
  int bStackMines = 0;        // ZstStackMines: mine marks of kinds 20 to 31 moved down by kind
  int bMarketReview = 0;      // ZstMarketReview: the history chart's menu offers the market review
  int bGradedFundPages = 0;   // ZstGradedFundPages: graded funds get their analysis page button
};

extern ZstSharedState g_ZstShared;

// The program-wide intraday indicator list that the indicator window's menu offers.
constexpr int kZstMaxIndexList = 50;
struct ZstIndexList {
  char names[kZstMaxIndexList][kZstNameSize] = {"MACD"};
  int count = 1;
};
extern ZstIndexList g_ZstIndexList;
// The edition shows the fund flow as a text summary (no edition sets it: 0).
extern int g_bFundFlowTextSummary;

// The shared state from the user settings read at start-up: the last-used formula names of
// [Other] ZstZb, ZstMainZb, ZstMainZb_His (and their "_01", "_02" sets) and the multi-day count,
// and the five options above from user.ini.
void LoadZstSharedState();
