// The global texts in their construction order (one translation unit keeps that order) and the
// registered window messages of the program.
#include "app/settings/globalobjects.h"

#include <cstdio>

#include "platform/wnd/winapi.h"

// Constructed in this order before the application object runs, destroyed in reverse after it.
// The objects of other subsystems (usage records, history cache, strategy stores, open-view
// registry, user-line store, drawing toolkit, module manager, lists and maps) are theirs.
CString g_strJcbName("Qel集成版");
CString g_strTitle("Qel证券分析交易系统");
CString g_strZDGBlockFileName;
CString g_strRadarBlockFileName;
CString g_strXmlBrowse1, g_strXmlBrowse2;
CString g_strF11Startup;
CString g_strHqLoginUser;
CString g_strLayoutName, g_strLayoutCmd;
CString g_strCategory1, g_strCategory2;
CString g_strF11GgPage("gg_zxts_sql");
CString g_strF11ZsPage("zs_jrts_sql");
CString g_strF11Text1, g_strF11Text2;
CString g_strComViewCode("601398");
CString g_strWebViewCode;
CString g_strInfoColCode("601398");
CString g_strCalcCode("601398");
CString g_strRemoteMsg[kRemoteMsgNum];
CString g_strSchemeName[kMaxSchemeNum];
CString g_strF10Text[10];
CString g_strNewsText[10];
CString g_strAddrText[3];
CString g_strLoginText[4];
CString g_strDisplayText[2];
CString g_strKeyGuyText;
CString g_strAccountText[2];
CString g_strExportText;
CString g_strExportDir;

// The five messages registered when the program is loaded.
UINT g_uSendMineMsg = RegisterWindowMessageA("SendMineMessage");
UINT g_uReReadGGBWMsg = RegisterWindowMessageA("ReReadGGBWMessage");
UINT g_uHqMineInfoMsg = RegisterWindowMessageA("HqMineInfoMesssage");
UINT g_uSendCjzxMsg = RegisterWindowMessageA("SendCjzxMessage");
UINT g_uGGCjzxTitleOKMsg = RegisterWindowMessageA("GGCjzxTitleOK");

UINT g_uQueryAccountMsg;
UINT g_uReturnAccountMsg;
UINT g_uTipNumPravoletMsg;
UINT g_uRestartPravoletMsg;
UINT g_uExitGetmsgMsg;
UINT g_uCloseClientMsg;
UINT g_uStockMsg;
UINT g_uQueryTradeStockCodeMsg;
UINT g_uRefreshAllHQMsg;
UINT g_uCloseAllClientMsg;

void BuildFolderMessageName(const char* programDir, const char* suffix, char* out, size_t size) {
  std::snprintf(out, size, "%s%s", programDir ? programDir : "", suffix ? suffix : "");
  for (char* p = out; *p; ++p)
    if (*p == '\\') *p = ' ';
}

void RegisterProgramMessages(const char* programDir) {
  struct FolderMessage {
    UINT* id;
    const char* suffix;
  };
  const FolderMessage folderMessages[] = {
      {&g_uQueryAccountMsg, "Query_Account"},       {&g_uReturnAccountMsg, "Return_Account"},
      {&g_uTipNumPravoletMsg, "TipNum_Pravolet"},   {&g_uRestartPravoletMsg, "Restart_Pravolet"},
      {&g_uExitGetmsgMsg, "Exit_Getmsg"},           {&g_uCloseClientMsg, "_CLOSECLIENT"},
  };
  char name[MAX_PATH + 64];
  for (const FolderMessage& m : folderMessages) {
    BuildFolderMessageName(programDir, m.suffix, name, sizeof name);
    *m.id = RegisterWindowMessageA(name);
  }
  g_uStockMsg = RegisterWindowMessageA("Stock");
  g_uQueryTradeStockCodeMsg = RegisterWindowMessageA("Query_Trade_Stock_Code");
  g_uRefreshAllHQMsg = RegisterWindowMessageA("Qel_Refresh_AllHQ");
  g_uCloseAllClientMsg = RegisterWindowMessageA("_CLOSECLIENT");
}
