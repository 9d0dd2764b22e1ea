// The information library's calls, never connected: every state 0, nothing listed or shown.
#include "extlibs/ostrid/ostrid.h"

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
