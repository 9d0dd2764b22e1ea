// Start and release of the formula engine (with its dialog host) and the keyboard wizard's
// indicator shortcut texts.
#include "formula/formulaglue.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/gbtext.h"
#include "datastore/hqdatamgr.h"
#include "formula/formuladlgs.h"
#include "formula/hostcallbacks.h"
#include "formula/keyfunctable.h"
#include "login/accountkinds.h"
#include "app/settings/periodtable.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

CMainCalcInterface* g_pCalcInterface = nullptr;
CCalcBase* g_pCalc = nullptr;

int ComputeSysLimited(int debugMode, int tolvaneXG, int embedTabSel) {
  return debugMode == 0 && tolvaneXG != 0 && embedTabSel != 0 ? 1 : 0;
}

void GetGsInfoPath(char* out, int size, const char* userDir, const char* account) {
  // The account is typed by the user: one that could leave the folder names no file of its own.
  // (A backslash byte can trail a double-byte character; '/', ':' and '.' cannot.)
  const bool plain = account && !FindGbChar(account, std::strlen(account), '\\') &&
                     !std::strpbrk(account, "/:") && !std::strstr(account, "..");
  std::snprintf(out, static_cast<size_t>(size), "%swt_cache\\%s_GsInfo.ini", userDir ? userDir : "",
                plain ? account : "");
}

int InitCalcInterface() {
  if (g_pCalcInterface) return 1;
  auto* engine = new CMainCalcInterface;
  int limited = ComputeSysLimited(GetPrivateProfileInt("Other", "DebugMode", 0, g_ConnectCfg),
                                  GetPrivateProfileInt("Version", "TolvaneXG", 0, g_ConnectCfg),
                                  GetPrivateProfileInt("Other", "EmbedTabSel", 0, g_ConnectCfg));
  engine->SetSysLimited(0, limited, g_lCodeTableDate, 0, nullptr, nullptr);
  // The login ran before: its remembered trading account names the settings file.
  char settings[MAX_PATH * 2];
  GetGsInfoPath(settings, sizeof settings, g_UserDir, g_szCurAccount);
  std::string programDir = QelOsPath(g_ProgramDir), userDir = QelOsPath(g_UserDir);
  std::string settingsPath = QelOsPath(settings);
  if (!engine->Init(programDir.c_str(), userDir.c_str(), settingsPath.c_str(), "")) {
    delete engine;
    AppMessageBox(nullptr, "公式系统初始化错误,请确认版本文件是否正确", MB_ICONERROR);
    return 0;
  }
  engine->RegisterCallBackFunc(&CalcDataCallBack, &CalcCmdCallBack, &CalcInfoCallBack);
  engine->SetDlgHost(&FormulaDlgHost);
  g_pCalcInterface = engine;
  g_pCalc = engine->NewOneCalc(0, 0);
  // The plug-ins get the same three callbacks from their loaders (SetOptModuleCallbacks and the
  // strategy modules' LoadAll) and the trading host before its start (HandCallbacksToTradingHost);
  // the information and option-analysis libraries wait for their start in the main frame.
  return 1;
}

void ExitCalcInterface() {
  if (!g_pCalcInterface) return;
  g_pCalcInterface->DelOneCalc(&g_pCalc);
  delete g_pCalcInterface;
  g_pCalcInterface = nullptr;
}

// ---- Shortcut texts -------------------------------------------------------------------------------

namespace {

// At most n bytes, never half a GB character.
std::string CutGb(const std::string& s, size_t n) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t k = c < 0x81 ? 1 : (i + 1 < s.size() && s[i + 1] >= 0x30 && s[i + 1] <= 0x39 ? 4 : 2);
    if (i + k > n) break;
    i += k;
  }
  return s.substr(0, i);
}

void SetText(KeyGuyShortcut& e, const char* text) {
  std::memset(e.acText, 0, sizeof e.acText);
  std::string t = CutGb(text, sizeof e.acText - 1);  // cut to 39 bytes
  std::memcpy(e.acText, t.data(), t.size());
}

int FindEntry(const KeyGuyShortcut* table, int count, int kind, int function) {
  for (int i = 0; i < count && table[i].acCode[0]; ++i)
    if (table[i].nKind == kind && table[i].nFunction == function) return i;
  return -1;
}

int TableLength(const KeyGuyShortcut* table, int count) {
  int n = 0;
  while (n < count && table[n].acCode[0]) ++n;
  return n;
}

}  // namespace

void FillIndexShortcuts(KeyGuyShortcut* table, int count, const ShortcutNames& names) {
  if (!table) return;
  const int length = TableLength(table, count);
  char text[160];
  int first = FindEntry(table, length, 2, 301);
  for (int i = 0; first >= 0 && i < names.oftenUseCount && first + i < length; ++i) {
    const tag_INDEXINFO* r =
        g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(0, names.oftenUse[i]) : nullptr;
    if (r) std::snprintf(text, sizeof text, ".3%02d    %s%s", i + 1, r->acName, r->acDesc);
    else std::snprintf(text, sizeof text, "未知指标");
    SetText(table[first + i], text);
  }
  first = FindEntry(table, length, 2, 801);
  for (int i = 0; first >= 0 && i < names.periodCount && first + i < length; ++i) {
    std::snprintf(text, sizeof text, "9%-2d     %s", i + 1, names.periodNames[i]);
    SetText(table[first + i], text);
  }
  for (int i = 0; i < length; ++i) {
    if (table[i].nFunction == 998) {
      std::snprintf(text, sizeof text, "连接%s再查找...", names.extHostName ? names.extHostName : "");
      SetText(table[i], text);
    } else if (table[i].nFunction == 999) {
      std::snprintf(text, sizeof text, "谢谢使用%s软件", names.programName ? names.programName : "");
      SetText(table[i], text);
    } else if (table[i].nFunction == 1038) {
      std::snprintf(text, sizeof text, "28      闪电下单(%s)",
                    names.futuresShortName ? names.futuresShortName : "");
      SetText(table[i], text);
      break;
    }
  }
}

void InitDefIndexList() {
  const char* often[kMaxOftenUseZb];
  const int oftenCount = UserSettings.nOftenUseZb < kMaxOftenUseZb ? UserSettings.nOftenUseZb
                                                                   : kMaxOftenUseZb;
  for (int i = 0; i < oftenCount; ++i) often[i] = UserSettings.OftenUseZb[i];
  const char* periods[kMaxPeriodItems];
  int periodCount = 0;
  for (int i = 0; i < g_nPeriodCount && i < kMaxPeriodItems; ++i)
    if (g_PeriodTable[i].type >= kFirstDiyPeriodType) periods[periodCount++] = g_PeriodTable[i].name;
  // The futures plug-in's short name, at most 39 characters.
  char futures[40];
  char ini[MAX_PATH * 2];
  std::snprintf(ini, sizeof ini, "%sQHPlugins\\Ebraxon.ini", g_ProgramDir);
  GetPrivateProfileString("OTHER", "ShortName", "期权交易", futures, sizeof futures, ini);
  ShortcutNames names{often,  oftenCount, periods, periodCount, "扩展行情主站", "QelW",
                      futures};
  FillIndexShortcuts(g_KeyFuncTable, kKeyFuncRows, names);
}
