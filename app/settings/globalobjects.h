// The program's long-lived global texts (constructed before the application object, destroyed
// after it, in reverse order) and the numbers of its registered window messages.
#pragma once

#include <cstddef>

#include "platform/sys/cstring.h"
#include "platform/win/wintypes.h"

// ---- Global texts, in construction order -------------------------------------------------------
// The folders themselves are the character arrays of app/appdirs.h; the information configuration
// file name is the switch g_QelInfoIniName; the two logs are in app/applogs.h.
extern CString g_strJcbName;            // integrated-edition name "Qel集成版" (also the registry)
extern CString g_strTitle;              // program title "Qel证券分析交易系统"
extern CString g_strZDGBlockFileName;   // user.ini [BigVol] ZDGBlockFileName
extern CString g_strRadarBlockFileName; // user.ini [Radar] ZDGBlockFileName
extern CString g_strXmlBrowse1, g_strXmlBrowse2;   // texts of the data browsers
extern CString g_strF11Startup;         // set by the start-up, read by the F11 pages
extern CString g_strHqLoginUser;        // user name sent in the quote-host login
extern CString g_strLayoutName, g_strLayoutCmd;    // layouts and internal command addresses
extern CString g_strCategory1, g_strCategory2;
extern CString g_strF11GgPage;          // "gg_zxts_sql"
extern CString g_strF11ZsPage;          // "zs_jrts_sql"
extern CString g_strF11Text1, g_strF11Text2;
extern CString g_strComViewCode;        // "601398": starting code of the composite view
extern CString g_strWebViewCode;        // "": of the web views
extern CString g_strInfoColCode;        // "601398": of the information columns
extern CString g_strCalcCode;           // "601398": of the host-services callbacks
constexpr int kRemoteMsgNum = 20;
extern CString g_strRemoteMsg[kRemoteMsgNum];   // from the quote host's message configuration
constexpr int kMaxSchemeNum = 50;
extern CString g_strSchemeName[kMaxSchemeNum];  // colour scheme names
extern CString g_strF10Text[10];
extern CString g_strNewsText[10];
extern CString g_strAddrText[3];        // internal command addresses, two main-frame messages
extern CString g_strLoginText[4];       // login and connection texts of the status dialog
extern CString g_strDisplayText[2];     // security display and notice texts
extern CString g_strKeyGuyText;         // keyboard wizard
extern CString g_strAccountText[2];     // login account and comm-settings texts
extern CString g_strExportText;         // used by main-frame commands
extern CString g_strExportDir;          // the user folder followed by "export\"

// ---- Registered window messages ----------------------------------------------------------------
// Registered when the program is loaded:
extern UINT g_uSendMineMsg;             // "SendMineMessage"
extern UINT g_uReReadGGBWMsg;           // "ReReadGGBWMessage"
extern UINT g_uHqMineInfoMsg;           // "HqMineInfoMesssage"
extern UINT g_uSendCjzxMsg;             // "SendCjzxMessage"
extern UINT g_uGGCjzxTitleOKMsg;        // "GGCjzxTitleOK"
// Registered by InitGlobalData, the first six under names that begin with the program folder:
extern UINT g_uQueryAccountMsg;         // <folder>Query_Account
extern UINT g_uReturnAccountMsg;        // <folder>Return_Account
extern UINT g_uTipNumPravoletMsg;       // <folder>TipNum_Pravolet
extern UINT g_uRestartPravoletMsg;      // <folder>Restart_Pravolet
extern UINT g_uExitGetmsgMsg;           // <folder>Exit_Getmsg
extern UINT g_uCloseClientMsg;          // <folder>_CLOSECLIENT
extern UINT g_uStockMsg;                // "Stock"
extern UINT g_uQueryTradeStockCodeMsg;  // "Query_Trade_Stock_Code"
extern UINT g_uRefreshAllHQMsg;         // "Qel_Refresh_AllHQ"
extern UINT g_uCloseAllClientMsg;       // "_CLOSECLIENT"

// The name of a folder-prefixed message: the program folder followed by the suffix, every
// backslash of the result a blank ("C:\A\" + "Query_Account" gives "C: A Query_Account").
void BuildFolderMessageName(const char* programDir, const char* suffix, char* out, size_t size);
// Registers the ten messages of the global-state start-up for the program folder.
void RegisterProgramMessages(const char* programDir);
