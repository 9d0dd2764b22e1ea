#include "sectors/dialogs/zxgsync.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/applogs.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/qsedition.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "login/accountkinds.h"
#include "login/userrights.h"
#include "platform/ctl/dialog.h"
#include "platform/docview/winapp.h"
#include "platform/sys/files.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/dialogs/userdatadlg.h"
#include "toolkit/choice3dlg.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

namespace {

constexpr char kUnknownIdentity[] = "未知身份，无法进行此操作！";
constexpr char kIndependentZxg[] = "blocknew\\ZXG.blk";
constexpr int kRightsDenyNotLoggedIn = 1011;
constexpr UINT kMsgSectorsChanged = 4054;   // main window: the sector caches were reloaded

void (*g_reloadHook)() = nullptr;

void CopyField(char* to, size_t size, const std::string& text) {
  std::memset(to, 0, size);
  std::memcpy(to, text.data(), std::min(text.size(), size - 1));
}

void PutAt(std::vector<BYTE>& r, size_t offset, size_t size, const std::string& text) {
  CopyField(reinterpret_cast<char*>(r.data() + offset), size, text);
}

template <typename T>
void PutValue(std::vector<BYTE>& r, size_t offset, T value) {
  std::memcpy(r.data() + offset, &value, sizeof value);
}

HWND HwndOf(CWnd* w) { return w ? w->GetSafeHwnd() : nullptr; }

HWND MainHwnd() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

int JyStatus() {
  return g_ModuleEntry.pJelk_GetJyStatus ? g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) : 0;
}

// The fund account of the login (the trade account of the login caches, else the login account).
std::string FundAccount() {
  if (g_PredInputs.szTradeAccount[0])
    return std::string(g_PredInputs.szTradeAccount, strnlen(g_PredInputs.szTradeAccount, sizeof g_PredInputs.szTradeAccount));
  return std::string(g_szCurAccount, strnlen(g_szCurAccount, sizeof g_szCurAccount));
}

void Refuse(CWnd* parent, BOOL showMsg, const char* text) {
  if (showMsg) AppMessageBox(HwndOf(parent), text, MB_ICONINFORMATION);
}

// Step 1: null when the identity lets the call go, else the refusal text.
const char* IdentityRefusal() {
  if (!EmbUiSettings.UpDownZXGInZXGSite && !EmbUiSettings.UpDownZXGInTS) {
    const bool userAccount = (g_nLoginMode == 0 || g_nLoginMode == 3) && IsUserAccountType(GetCurAccountType());
    if (userAccount || (JyStatus() & JELK_STATUS_LOGGED_IN)) return nullptr;
    return GetRightsDenyText(kRightsDenyNotLoggedIn);
  }
  // This edition's broker number is 0: the broker-specific identities (3, 4, 20, 23) never apply.
  if (EmbUiSettings.ZXGUseZjzh)
    return GetZxgUserName().empty() ? GetRightsDenyText(kRightsDenyNotLoggedIn) : nullptr;
  return FundAccount().empty() ? kUnknownIdentity : nullptr;
}

void ReloadAfterDownload() {
  if (g_reloadHook) {
    g_reloadHook();
    return;
  }
  LoadBlockCache();
  g_bBlockChanged[0] = 1;
}

// The trading host's channel (260, or 270 for the my-stocks site).
int SyncThroughTrade(CWnd* parent, int type, BOOL showMsg, BOOL sync, UINT notifyMsg, const std::string& path) {
  if (!g_ModuleEntry.pJelk_DoBrannokGN) return 0;
  const JelkZxgRequest r = MakeZxgTradeRequest(type, showMsg, sync, HwndOf(parent), notifyMsg, path,
                                               GetCurAccountType(), FundAccount());
  BYTE answer[kJelkZxgAnswerSize] = {};
  int answerLen = sizeof answer;
  const int function = EmbUiSettings.UpDownZXGInZXGSite ? kJelkFnZxgSite : kJelkFnZxgSync;
  g_ModuleEntry.pJelk_DoBrannokGN(function, &r, sizeof r, answer, &answerLen, 0);
  int32_t result = 0;
  if (answerLen >= 4) std::memcpy(&result, answer, sizeof result);
  answer[sizeof answer - 1] = 0;
  const char* text = answerLen > 4 ? reinterpret_cast<const char*>(answer + 4) : "";
  // The host's text is in the display form already.
  if (showMsg && text[0]) MessageBoxA(HwndOf(parent), text, "QelW", MB_ICONINFORMATION);
  return result;
}

// The cloud add-in's channel; 1 without the add-in entry.
int SyncThroughCloud(CWnd* parent, int type, BOOL showMsg, BOOL sync, UINT notifyMsg, const std::string& path) {
  using SynCall = int (*)(const char*, int, const void*, int, void*, int*, int);
  using AsynCall = int (*)(const char*, int, const void*, int, HWND, UINT, int);
  auto syn = reinterpret_cast<SynCall>(OptModuleEntry(kOptTPEngine, "TPAddin_SynCall"));
  if (!syn) return -1;
  auto asyn = reinterpret_cast<AsynCall>(OptModuleEntry(kOptTPEngine, "TPAddin_AsynCall"));
  const short accountType = GetCurAccountType();
  std::vector<BYTE> r = MakeZxgCloudRequest(type, showMsg, path, accountType, FundAccount(), 0);
  // The log line leaves out the identities and the account texts.
  g_SysLog.WriteLog("自选股同步:%d--%d|%d|%s|%s|%d|%d", sync ? 1 : 0, type, 1, path.c_str(), "", showMsg ? 0 : 1,
                    accountType);
  BYTE answer[kZxgCloudAnswerSize] = {};
  int answerLen = sizeof answer;
  if (sync || !asyn) {
    syn("TPAddinCloud", 1, r.data(), static_cast<int>(r.size()), answer, &answerLen, 0);
  } else {
    asyn("TPAddinCloud", 1, r.data(), static_cast<int>(r.size()), HwndOf(parent), notifyMsg, 0);
    return 0;
  }
  int16_t result = 0;
  if (answerLen >= 2) std::memcpy(&result, answer, sizeof result);
  answer[sizeof answer - 1] = 0;
  const char* text = answerLen > 2 ? reinterpret_cast<const char*>(answer + 2) : "";
  if (showMsg && text[0]) AppMessageBox(HwndOf(parent), text, MB_ICONINFORMATION);
  return result;
}

bool WriteKeys(const std::string& path, const std::vector<std::string>& keys) {
  const std::string os = QelOsPath(path.c_str());
  const std::string part = os + ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    for (const std::string& k : keys) f << k << "\r\n";
    f.flush();
    if (!f) {
      std::remove(part.c_str());
      return false;
    }
  }
  if (std::rename(part.c_str(), os.c_str()) != 0) {
    std::remove(part.c_str());
    return false;
  }
  return true;
}

bool ResolveKey(const std::string& key, int* index, std::string* canonical) {
  CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return false;
  const int i = store->GetIndexBySetCode(key.c_str());
  const StockInfo* s = i >= 0 ? store->GetStockByIndex(i) : nullptr;
  if (!s) return false;
  *index = i;
  *canonical = BlockKey(s->nMarket, std::string(s->Code, strnlen(s->Code, sizeof s->Code)).c_str());
  return true;
}

// The my-stocks refresh after a change of the per-account file.
void RefreshZxg() {
  LoadBlockCache();
  RaiseBlockChanged();
  if (HWND main = MainHwnd()) ::PostMessage(main, kMsgSectorsChanged, 0, 0);
  g_bZxgChanged = 1;
}

}  // namespace

JelkZxgRequest MakeZxgTradeRequest(int type, BOOL showMsg, BOOL sync, HWND notifyWnd, UINT notifyMsg,
                                   const std::string& path, short accountType, const std::string& identity) {
  JelkZxgRequest r;
  std::memset(&r, 0, sizeof r);
  r.type = type;
  CopyField(r.group, sizeof r.group, ToTradStr("自选股"));
  CopyField(r.path, sizeof r.path, path);
  r.noMessage = showMsg ? 0 : 1;
  r.async = sync ? 0 : 1;
  if (!sync && notifyMsg) {
    r.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(notifyWnd));
    r.message = notifyMsg;
  }
  r.accountType = static_cast<uint8_t>(accountType);
  CopyField(r.identity, sizeof r.identity, identity);
  CopyField(r.groupNo, sizeof r.groupNo, "1");
  CopyField(r.groupTitle, sizeof r.groupTitle, ToTradStr("第一组"));
  return r;
}

std::vector<BYTE> MakeZxgCloudRequest(int type, BOOL showMsg, const std::string& path, short accountType,
                                      const std::string& identity, int loginField) {
  std::vector<BYTE> r(kZxgCloudRequestSize, 0);
  PutValue<int16_t>(r, 0, static_cast<int16_t>(type));
  PutValue<int16_t>(r, 2, 1);
  PutAt(r, 25, 260, path);
  r[485] = showMsg ? 0 : 1;
  PutValue<int16_t>(r, 486, accountType);
  PutAt(r, 488, 41, identity);
  PutValue<int32_t>(r, 529, loginField);
  PutValue<int32_t>(r, 544, 0);
  return r;
}

int SyncZxgCloud(CWnd* parent, int type, BOOL showMsg, BOOL sync, UINT notifyMsg) {
  // 1.
  if (const char* refusal = IdentityRefusal()) {
    Refuse(parent, showMsg, refusal);
    return 0;
  }
  // 2-3.
  const std::string path = std::string(g_UserDir) + GetZxgFileName();
  if (type == kZxgUpload && QelGetFileSize(path.c_str()) <= 0) {
    Refuse(parent, showMsg, "没有自选股无法进行上传！");
    return 1;
  }
  // 4-5.
  int result;
  if (!EmbUiSettings.UpDownZXGInTS) {
    result = SyncThroughTrade(parent, type, showMsg, sync, notifyMsg, path);
  } else {
    result = SyncThroughCloud(parent, type, showMsg, sync, notifyMsg, path);
    if (result < 0) return 1;
  }
  // 6.
  if ((type == kZxgDownload || type == kZxgFirstSync) && sync && result != 0) ReloadAfterDownload();
  return 1;
}

int CanSyncTradeZxg(CWnd* parent) {
  if (!EmbUiSettings.ZXGUseZjzh) return 0;
  if (GetQsEditionNumber() == 23 || (JyStatus() & JELK_STATUS_LOGGED_IN)) return 1;
  if (parent) AppMessageBox(HwndOf(parent), "请先登录交易再进行同步!", MB_ICONINFORMATION);
  return 0;
}

std::vector<std::string> ReadZxgKeys(const std::string& path) {
  std::vector<std::string> keys;
  if (path.empty()) return keys;
  std::ifstream f(QelOsPath(path.c_str()), std::ios::binary);
  std::string line;
  while (std::getline(f, line)) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const size_t last = line.find_last_not_of(" \t\r");
    keys.push_back(line.substr(first, last - first + 1));
  }
  return keys;
}

std::vector<std::string> MergeZxgKeys(const std::vector<std::string>& target,
                                      const std::vector<std::string>& source, const ZxgResolver& resolve) {
  std::vector<std::string> out;
  std::set<int> indices;
  std::set<std::string> unresolved;
  auto add = [&](const std::string& key) {
    if (out.size() >= static_cast<size_t>(kMaxBlockGp) || key.empty()) return;
    int index = -1;
    std::string canonical;
    if (resolve && resolve(key, &index, &canonical)) {
      if (!indices.insert(index).second) return;
      out.push_back(canonical);
    } else {
      if (!unresolved.insert(key).second) return;
      out.push_back(key);
    }
  };
  for (const std::string& k : target) add(k);
  for (const std::string& k : source) add(k);
  return out;
}

void SyncTradeZxg(int direction, CWnd* parent, BOOL overwrite) {
  // 1.
  if (!CanSyncTradeZxg(parent)) return;
  const std::string independent = std::string(g_UserDir) + kIndependentZxg;
  const std::string own = std::string(g_UserDir) + GetZxgFileName();
  if (own == independent) return;
  const std::string& from = direction == 1 ? own : independent;
  const std::string& to = direction == 1 ? independent : own;
  // 2. Overwrite.
  if (overwrite) {
    if (!QelFileExists(from.c_str())) return;
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) return;
    if (direction == 0) RefreshZxg();
    return;
  }
  // 3-5. Merge: the target's list, then what the source adds.
  const std::vector<std::string> merged = MergeZxgKeys(ReadZxgKeys(to), ReadZxgKeys(from), ResolveKey);
  if (!WriteKeys(to, merged)) return;
  if (direction == 0) RefreshZxg();
}

void SetZxgReloadHook(void (*hook)()) { g_reloadHook = hook; }

void RunZxgUpDown(CWnd* parent, BOOL upload) {
  if (EmbUiSettings.CanUpDownZXG) {
    if (EmbUiSettings.UpDownZXGInJy || EmbUiSettings.UpDownZXGInZXGSite || EmbUiSettings.UpDownZXGInTS) {
      if (upload) {
        ++UserSettings.ManunalUpZXGCnt;
        SyncZxgCloud(parent, kZxgUpload, 1, 1, 0);
        g_bZxgChanged = 0;
      } else {
        SyncZxgCloud(parent, kZxgDownload, 1, 1, 0);
      }
    }
    // Without a channel the broker-service module (Ravinor) would serve: it offers no entry.
    return;
  }
  CUserDataDlg dlg(upload ? 0 : 1, parent);
  dlg.DoModal();
}

void RunTradeZxgSync(CWnd* parent, int direction) {
  if (!CanSyncTradeZxg(parent)) return;
  CChoice3Dlg dlg(parent);
  dlg.m_strTitle = "自选股同步";
  char text[512];
  std::snprintf(text, sizeof text,
                direction == 0 ? "将独立行情自选股同步到%s帐号自选股,\r\n\r\n请您选择自选股同步方式:"
                               : "将%s帐号自选股同步到独立行情自选股,\r\n\r\n请您选择自选股同步方式:",
                GetZxgUserName().c_str());
  dlg.m_strMessage = text;
  dlg.m_strButton1 = "合并";
  dlg.m_strButton2 = "覆盖";
  const INT_PTR choice = dlg.DoModal();
  if (choice != 1 && choice != 2) return;
  SyncTradeZxg(direction, AfxGetMainWnd(), choice == 2);
}
