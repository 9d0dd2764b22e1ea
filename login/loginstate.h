// The program-wide values the login writes and the rest of the program reads: the login user,
// the login date and time, and the flags of the run's login.
#pragma once

extern char g_szLoginUser[64];     // usercomm.ini [USER] UserName; "GUEST" for a guest
extern int g_bPasswordSaved;       // the remember-password flag of the login window
extern long g_lLoginDate;          // yyyymmdd and hhmmss when the quote connection was made
extern long g_lLoginTime;
extern int g_bOfflineLogin;        // logged in without a quote connection
extern int g_bTradeOnlyRun;        // the program runs in the trade module alone
extern int g_bLoginInProgress;     // set while the quote login request waits for its answer
extern int g_bJyLoggedIn;          // logged in by the trade module in this run
extern int g_bGuest;               // the user logged in as a guest
extern int g_nLoginKind;           // kind of the advanced-quote account of the login (0, 1, 2)
extern int g_bLoggedInOnce;        // a login of this run succeeded
extern int g_bDeclareAccepted;     // the risk disclosure was accepted in this run

// Back to the start values (for a new run of the start-up and for the tests).
void ResetLoginRunState();
