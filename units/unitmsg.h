// The unit message codes: the window-like messages keep their Windows numbers, the rest are program
// numbers from WM_USER (written in decimal), as the views, the units and the main frame use them.
#pragma once

#include "platform/win/wintypes.h"

// Window-like messages handed to units.
constexpr UINT kUmDestroy = 2;          // the unit is about to be destroyed
constexpr UINT kUmSetRect = 5;          // wparam x | y << 16, lparam width | height << 16
constexpr UINT kUmPaint = 15;           // wparam 1: fetch data first (5086 with lparam), 0: redraw
constexpr UINT kUmKeyDown = 256;
constexpr UINT kUmChar = 258;
constexpr UINT kUmCommand = 273;        // wparam the command id
constexpr UINT kUmUpdateCommand = 2270; // lparam the CCmdUI* of a command routed to the unit; 1: handled
constexpr UINT kUmTimer = 275;          // wparam the view's timer id
constexpr UINT kCmdPanChart = 33263;    // "平移畫面" (a kUmCommand): the K-line chart's pan mode switched
constexpr UINT kUmMouseFirst = 512;
constexpr UINT kUmMouseLast = 517;

// Chart commands (K-line and intraday) and their relays.
constexpr UINT kUmChartFirst = 1124;
constexpr UINT kUmChartLast = 1182;
constexpr UINT kUmSpecialIndexA = 1133;
constexpr UINT kUmSpecialIndexB = 1134;
constexpr UINT kUmChartRelay2230 = 1135;   // what the view makes of its message 2230
constexpr UINT kUmIndexParamsChanged = 1139;
constexpr UINT kUmKlineCmd1159 = 1159;
constexpr UINT kUmChartCmd1182 = 1182;
constexpr UINT kUmPostedUnitMsg = 1174;    // WM_USER + 150: wparam unit message, lparam slot

// Slot messages and broadcasts.
constexpr UINT kUmSlotMsgA = 2129;           // wparam value, lparam slot
constexpr UINT kUmSlotMsgB = 2130;
constexpr UINT kUmFormulasChanged = 2136;
constexpr UINT kUmRelayout = 2238;           // re-layout the button strips and repaint
constexpr UINT kUmView2230 = 2230;
constexpr UINT kUmSupplementData = 2232;     // posted: supplementary data of security wparam
constexpr UINT kUmQuoteChanged = 2233;       // sent: pushed quote of security wparam
constexpr UINT kUmBroadcast2239 = 2239;
constexpr UINT kUmReplayOnOff = 2244;        // intraday replay: wparam 1 on, 0 off
constexpr UINT kUmReplayQuery = 2245;        // result: the replay flag
constexpr UINT kUmReplayStep = 2246;         // wparam 0 first, 1/2 back/on 10, 3 last, 4 on 1
constexpr UINT kUmDisplayOptions = 2247;     // display options changed
constexpr UINT kUmLockDates = 2248;          // locked display dates changed
constexpr UINT kUmBroadcast6743 = 6743;
constexpr UINT kUmCurGpSwitched = 6752;      // the current security was switched

// Chart tools of the view's commands.
constexpr UINT kUmInfoMineView = 2259;
constexpr UINT kUmLinkedSecurity = 2263;   // the quote panel: its linked security
constexpr UINT kUmZstIntervalStat = 2264;
constexpr UINT kUmReplayTool = 6064;
constexpr UINT kUmTrainingTool = 6065;

// Answers, data and the unit's own requests.
constexpr UINT kUmAnswer = 4045;             // wparam sub-request 0..255, lparam 0 quote / 1 extended
constexpr UINT kUmGetCommId = 4050;          // to the view: make the view's requester id current
constexpr UINT kUmAnswerWeb = 4082;          // replaces 4045 for unit kind 58 from the quote host
constexpr UINT kUmRelayFirst = 4074;         // program messages relayed to grid-like units
constexpr UINT kUmRelayLast = 4124;
constexpr UINT kUmSetGlhqToZst = 5099;       // to a related-quotes list: wparam its double-click flag
constexpr UINT kUmShowSector = 9001;         // to a quote grid: wparam the sector code, lparam the security or -1
constexpr UINT kUmSetSecurity = 5084;        // wparam the security index
constexpr UINT kUmGetSecurity = 5085;        // result: the security index
constexpr UINT kUmWarnUpdate = 2176;         // new alert hits: to a list dialog, a view and its radar units
constexpr UINT kUmRequestData = 5086;        // send the requests for the current security
constexpr UINT kUmDataArrived = 5088;        // re-read the store and redraw
constexpr UINT kUmActiveCell = 5089;         // wparam 1: the active cell of a multi screen
constexpr UINT kUmGetActiveCell = 5090;      // result: the flag of 5089
constexpr UINT kUmAutoAuction = 5092;        // intraday: apply the auction view at the open
constexpr UINT kUmCycleLowerArea = 5094;     // intraday: wparam 1 previous, 0 next; lparam a tab
constexpr UINT kUmSetZstStyle = 5093;        // wparam the intraday style; result the style kept
constexpr UINT kUmSetShownDay = 5095;        // wparam yyyymmdd
constexpr UINT kUmGetShownDay = 5096;
constexpr UINT kUmChartQuery = 5097;         // K-line query; the view returns its result
// The view's data export: wparam the file (GB path, const char*), lparam 0 text, 1 spreadsheet
// text; 1 when the unit wrote it (the ticks: when the export started), 0 when it exports nothing.
constexpr UINT kUmExportText = 5138;
// To a K-line unit: wparam an FxtChartStateRecord to fill with the chart's state.
constexpr UINT kUmChartState = 5098;
// To the main frame: the current security shown again in the active view.
constexpr UINT kMsgShowCurrentAgain = 2250;
constexpr UINT kUmDataWindow = 5136;         // wparam 1 view deactivated; lparam slot + 1 or 0
constexpr UINT kUmSubKindCmd = 5444;         // command offset, units of kind 22
constexpr UINT kUmComponentNotice = 5424;    // a component's notice to its view (lparam slot)
constexpr UINT kUmSetPeriod = 2251;          // wparam period code, to a K-line unit
constexpr UINT kUmLoadSpecialIndex = 2252;   // wparam indicator number, to a K-line unit

// Frame and view messages of the show-in-view calls and the start-up.
constexpr UINT kMsgShowFunc = 2229;          // wparam function code (WM_USER + 1205)
constexpr UINT kMsgCurGpChanged = 2231;      // the current security changed
constexpr UINT kMsgShowFuncGp = 2234;        // function code with the current security
constexpr UINT kMsgScreenKind = 5137;        // a fixed view tells the frame its screen kind
constexpr UINT kMsgViewQuotes = 4049;        // wparam 0 fast / 1 slow pass, lparam 1 forced
constexpr UINT kMsgTickerQuotes = 4046;      // wparam 0 tickers / 1 default indices
constexpr UINT kMsgPostCreate = 2184;        // post-creation start-up of the main frame
constexpr UINT kMsgStartPages = 2185;        // second post-login step
constexpr UINT kMsgDsLoggedIn = 6161;        // extended host logged in in the background
constexpr UINT kMsgMainForceEvents = 2176;   // new main-force events
constexpr UINT kMsgPluginQuotes = 4066;      // relayed to plug-in modules: pushed quotes arrived
constexpr UINT kMsgPluginSupplement = 4067;  // relayed to plug-in modules: supplementary data
constexpr UINT kMsgDsConnectStart = 6163;    // connect the extended host at start-up
constexpr UINT kMsgResumeStrategies = 7175;  // offer to resume the strategies of the last run
constexpr UINT kMsgMorningRefresh = 6164;    // the morning full-market refresh
constexpr UINT kMsgChildClosed = 167;        // a modeless window of the frame closed (wparam it)
constexpr UINT kMsgViewHistory = 2833;       // WM_USER + 1809: wparam 1 Back, 2 Forward, 0 home
