// The information library Ostrid: connection state, the show and notify calls, the item titles
// and contents and the information-mine marks. No information service is reachable from this
// program, so the library is never connected: states 0, no titles, contents or marks, and the
// show and notify calls do nothing (they answer 0, "not done").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "extlibs/vandel/vandel.h"
#include "platform/win/wintypes.h"

// Information functions of the show call.
constexpr int INFO_FUNC_SHOWITEM = 976;     // show an item by its title record
constexpr int INFO_FUNC_SECMINE = 977;      // show an item of a security's information mine
constexpr int INFO_FUNC_ATTACHMENT = 1001;  // open an item's attachment

#pragma pack(push, 1)
// One item's title as the library lists it and the show call takes it.
struct InfoTitleRec {
  int16_t source;      // 0   the provider
  int32_t category;    // 2
  int32_t date;        // 6   yyyymmdd
  int32_t id;          // 10  the item
  int32_t time;        // 14  hhmmss
  char title[138];     // 18  GB, zero-ended
};
// The record of the F10 function of the carry-out call: two texts and the value 1 at +357.
struct InfoF10FuncRec {
  char first[256];     // 0    at most 255 characters, zero-ended
  char second[100];    // 256  at most 100 characters
  BYTE spare356;       // 356  0
  BYTE one;            // 357  1
  BYTE spare[51];      // 358  0
};
#pragma pack(pop)
static_assert(sizeof(InfoTitleRec) == 156, "a title record is 156 bytes");
static_assert(sizeof(InfoF10FuncRec) == 409, "an F10 function record is 409 bytes");

// Functions of the carry-out call.
constexpr int INFO_CARRY_F10FUNC = 1;   // an F10 function by its record
constexpr int INFO_CARRY_URL = 3;       // an address of at most 255 characters

// What the program hands the library at start-up and login: the host-services callbacks it
// answers the library's data requests with, the frame and its notification message, the folders
// and files, the trading date, the flags, and the login name ("user|branch") with the account.
using InfoCalcDataFunc = CalcDataCallBackFunc;
using InfoCalcCmdFunc = CalcCmdCallBackFunc;
using InfoCalcInfoFunc = CalcInfoCallBackFunc;
struct InfoStartState {
  InfoCalcDataFunc dataFunc = nullptr;
  InfoCalcCmdFunc cmdFunc = nullptr;
  InfoCalcInfoFunc infoFunc = nullptr;
  HWND frame = nullptr;
  long date = 0;
  std::string homeDir, userDir, connectCfg, embuiFile;
  UINT notifyMsg = 0;
  int tradeBuiltIn = 0, flag1 = 0, flag2 = 0;
  int initialised = 0;
  std::string loginName, broker;
  long accountId = 0;
  int accountKind = 0;
};
const InfoStartState& INFO_GetStartState();
void INFO_AllRegisterCallBack(InfoCalcDataFunc data, InfoCalcCmdFunc cmd, InfoCalcInfoFunc info);
// Nonzero when the library took the start state (every text given).
int INFO_InitAll(HWND frame, long date, const char* homeDir, const char* userDir, const char* connectCfg,
                 const char* embuiFile, UINT notifyMsg, int tradeBuiltIn, int flag1, int flag2);
void INFO_SetLoginName(const char* name, long accountId, int accountKind, const char* broker);
// The program's base data is loaded (value: the program's notice word); nonzero when the library
// asked the service for what follows from it, 0 while it is not connected.
int INFO_AfterDataOK(long value);

// Nonzero while connected to the information service.
int INFO_IsConnect();
// Connects to the information service (quiet: 0 from a user's command, 1 automatic); nonzero
// when a connection was started.
int INFO_Connect(int quiet);
// The library's periodic work while connected.
void INFO_OnTimer(int kind);
// Asks the service for the real-time information of the my-stocks list; nonzero when sent.
int INFO_AskZxgRealinfo();
// Asks for the information-mine counts of count securities (7-byte entries: market byte and
// six code characters); nonzero when sent.
int INFO_AskHqMineCount(const void* entries, int count);
// The information-mine list the service answered (8-byte entries: market byte, six code
// characters, the signed mark byte), at most max of them: the count written.
int INFO_GetHqMineCount(void* out, int max);
// The status call: nonzero while connected, with the information host's address (size bytes),
// its port and the connection's date (yyyymmdd, 0 when not known) and time (hhmmss).
int INFO_GetStatus(char* address, int size, int* port, long* date, long* time);
// Nonzero when new messages wait.
int INFO_HasNewMsg();
// Nonzero when the service's list of columns (its meta items) has been loaded; then
// INFO_HasColumn tells whether a column is among them.
int INFO_MetaItemsLoaded();
int INFO_HasColumn(int column);
// Shows an information function (976, 977, 1001, ...) with its record; nonzero when shown.
int INFO_ShowFunc(int function, const void* rec, int len);
// Runs an information function with an answer; nonzero when done (*outLen: bytes written).
int INFO_CarryoutFunc(int function, const void* in, int inLen, void* out, int* outLen);
// The library's message box n; nonzero when shown.
int INFO_ShowMsgBox(int n);
// The library's software manager (page, flag; page 1 is the my-stocks migration); nonzero when
// it changed the my-stocks list. Without the service it shows nothing and answers 0.
int INFO_ShowSoftManager(int page, int flag);
// Tells the library's message boxes of an event (kind, value); nonzero when taken.
int INFO_NotifyMsgBox(int kind, int value);
// The information-centre titles and contents: a request (nonzero when sent) and its result
// (the count of records or bytes written, 0 when none).
int INFO_Gen_GetCJZXTitle(int column, int from, int count);
int INFO_Gen_GetCJZXTitleResult(InfoTitleRec* out, int max);
int INFO_Gen_GetCJZXContent(const InfoTitleRec* title);
int INFO_Gen_GetCJZXContentResult(char* out, int max);
// The title of row `row` of a list: the security's information mine of kind 0..8, the top
// information of group 0..8, the rolling information of a group; 0 when there is none.
int INFO_GetMineTitle(int kind, int row, InfoTitleRec* out);
int INFO_GetTopTitle(int group, int row, InfoTitleRec* out);
int INFO_GetRollTitle(int group, int row, InfoTitleRec* out);
// Asks for the information-mine titles of a security (the record of market `market`) between the
// dates of the pair; the answer comes as the registered "SendMineMessage". Nonzero when sent.
int INFO_AskMineTitle(int market, const void* security, int flag, const LONG* dates, LONG* extra);
// The count of titles the last answer holds, and its titles (156-byte records, n of them).
int INFO_GetMineNum();
int INFO_GetMineTitle(int n, InfoTitleRec* out);
// One announcement title (GGBW) of a security: its date, time and title.
#pragma pack(push, 1)
struct ext_ggbw_title {
  int32_t date;        // 0   yyyymmdd
  int32_t time;        // 4   hhmmss
  char title[96];      // 8   GB, zero-ended
};
#pragma pack(pop)
static_assert(sizeof(ext_ggbw_title) == 104, "an announcement title is 104 bytes");
// The announcement titles of a security (market, code), at most max of them: the count written.
int INFO_GetGGBWTitle(int market, const char* code, ext_ggbw_title* out, int max);
// One information-mine mark of a security: a date, its mine kind and the count of items.
struct InfoMineMark {
  LONG date;
  int kind;
  int count;
};
// The marks of a security (market, code) of one mine kind between two dates: the count written.
int INFO_GetMineMarks(int market, const char* code, int kind, LONG fromDate, LONG toDate,
                      InfoMineMark* out, int max);
