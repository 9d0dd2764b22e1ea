// The information library's calls, never connected: every state 0, nothing listed or shown.
#include "extlibs/ostrid/ostrid.h"

namespace {
InfoStartState g_start;
std::string Text(const char* s) { return s ? s : ""; }
}  // namespace

const InfoStartState& INFO_GetStartState() { return g_start; }

void INFO_AllRegisterCallBack(InfoCalcDataFunc data, InfoCalcCmdFunc cmd, InfoCalcInfoFunc info) {
  g_start.dataFunc = data;
  g_start.cmdFunc = cmd;
  g_start.infoFunc = info;
}

int INFO_InitAll(HWND frame, long date, const char* homeDir, const char* userDir, const char* connectCfg,
                 const char* embuiFile, UINT notifyMsg, int tradeBuiltIn, int flag1, int flag2) {
  if (!homeDir || !userDir || !connectCfg || !embuiFile) return 0;
  g_start.frame = frame;
  g_start.date = date;
  g_start.homeDir = homeDir;
  g_start.userDir = userDir;
  g_start.connectCfg = connectCfg;
  g_start.embuiFile = embuiFile;
  g_start.notifyMsg = notifyMsg;
  g_start.tradeBuiltIn = tradeBuiltIn;
  g_start.flag1 = flag1;
  g_start.flag2 = flag2;
  g_start.initialised = 1;
  return 1;
}

void INFO_SetLoginName(const char* name, long accountId, int accountKind, const char* broker) {
  g_start.loginName = Text(name);
  g_start.accountId = accountId;
  g_start.accountKind = accountKind;
  g_start.broker = Text(broker);
}

int INFO_AfterDataOK(long) { return INFO_IsConnect(); }

int INFO_IsConnect() { return 0; }
int INFO_HasNewMsg() { return 0; }
int INFO_Connect(int) { return 0; }

int INFO_GetStatus(char* address, int size, int* port, long* date, long* time) {
  if (address && size > 0) address[0] = 0;
  if (port) *port = 0;
  if (date) *date = 0;
  if (time) *time = 0;
  return 0;
}
void INFO_OnTimer(int) {}
int INFO_AskZxgRealinfo() { return 0; }
int INFO_AskHqMineCount(const void*, int) { return 0; }
int INFO_GetHqMineCount(void*, int) { return 0; }
int INFO_MetaItemsLoaded() { return 0; }
int INFO_HasColumn(int) { return 0; }
int INFO_ShowFunc(int, const void*, int) { return 0; }

int INFO_CarryoutFunc(int, const void*, int, void*, int* outLen) {
  if (outLen) *outLen = 0;
  return 0;
}

int INFO_ShowMsgBox(int) { return 0; }
int INFO_ShowSoftManager(int, int) { return 0; }
int INFO_NotifyMsgBox(int, int) { return 0; }
int INFO_Gen_GetCJZXTitle(int, int, int) { return 0; }
int INFO_Gen_GetCJZXTitleResult(InfoTitleRec*, int) { return 0; }
int INFO_Gen_GetCJZXContent(const InfoTitleRec*) { return 0; }

int INFO_Gen_GetCJZXContentResult(char* out, int max) {
  if (out && max > 0) out[0] = 0;
  return 0;
}

int INFO_GetMineTitle(int, int, InfoTitleRec*) { return 0; }
int INFO_GetTopTitle(int, int, InfoTitleRec*) { return 0; }
int INFO_GetRollTitle(int, int, InfoTitleRec*) { return 0; }
int INFO_AskMineTitle(int, const void*, int, const LONG*, LONG*) { return 0; }
int INFO_GetMineNum() { return 0; }
int INFO_GetMineTitle(int, InfoTitleRec*) { return 0; }
int INFO_GetMineMarks(int, const char*, int, LONG, LONG, InfoMineMark*, int) { return 0; }
int INFO_GetGGBWTitle(int, const char*, ext_ggbw_title*, int) { return 0; }
