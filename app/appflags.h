// Run-time flags of the application that the start-up sets and other subsystems set or read.
#pragma once

extern int g_bReLogin;             // start the program again after ExitInstance
extern int g_bMainFrameCreated;    // set by the main frame's creation; PreTranslateMessage tests it
extern int g_bAutoConnect;         // connect to the quote host at start without asking
extern int g_bWideFrame;           // the main frame starts 1024 pixels wide (no start-up step sets it)
extern int g_nLoginMode;           // 0 quotes and trading, 1 quotes only, 2 trading only
extern int g_bStartedByTradeProg;  // started by the trading program ("/wt")
extern int g_bOnline;              // running with a quote connection
extern int g_nJyMode;              // trading mode 1..13 chosen by NewJy (6 is the default mode)
extern int g_bJyMode9;             // the further trading flag of trading mode 9
extern int g_bTelmoro;             // the trading host's JelkPlugins\Telmoro.dll is present
extern char g_szJyQSID[11];        // the trading broker id (QSID)
// 0 while a command switches the quote grid's content (the grid consults it), else 1.
extern int GridSwitchFlag;
