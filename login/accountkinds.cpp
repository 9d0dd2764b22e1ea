// The account-kind list of the login windows, built from the trading definition and the fixed
// kinds; lookups on it and the branches; the probes of the trade modules.
#include "login/accountkinds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/globalstate.h"
#include "app/predicates.h"
#include "app/settings/usersettings.h"
#include "datastore/classify/stockclass.h"
#include "login/futureslogin.h"
#include "records/stockrecs.h"
#include "trade/modulehost.h"
#include "trade/optmodules.h"

WtDefInfo g_WtDef;
char g_szCurAccount[31] = {};
char g_szCurYybId[6] = {};
int g_bCtpTradePageCurrent = 0;
BYTE g_byCtpMode = 0;

// SSL, authentication password, digital certificate, OTP, UKEY, matrix card, mobile OTP, SMS
// password, second UKEY, terminal feature, new OTP.
const int kSecureMethodCodes[kWtSecureMethods] = {0, 1, 2, 3, 4, 5, 6, 7, 104, 100, 103};

namespace {

struct KindName {
  short code;
  const char* name;
};
// Searched from the top; the first row with the code wins.
const KindName kKindNames[] = {
    {0, "深Ａ股东"},      {1, "沪Ａ股东"},     {2, "深Ｂ股东"},     {3, "沪Ｂ股东"},
    {8, "资金帐号"},      {9, "客户号"},       {12, "三板Ａ股"},    {13, "三板美元"},
    {14, "三板港币"},     {20, "期货帐号"},    {24, "客户卡号"},    {27, "客户号(行情)"},
    {29, "用户名"},       {32, "昵称"},        {33, "身份证"},      {34, "手机号"},
    {35, "内部员工号"},   {98, "CTP帐号"},     {99, "Aldrosk帐号"}, {37, "FC帐号"},
    {999, "统一账户"},    {101, "身份证"},     {300, "注册帐号"},   {310, "微信帐号"},
    {311, "QQ帐号"},      {320, "新浪微博"},   {330, "淘宝"},       {331, "支付宝"},
    {340, "手机号"},      {341, "邮箱"},
};

const short kUserKinds[] = {27, 29, 32, 33, 34, 35, 37, 99, 101, 300, 310, 311, 320, 330, 331, 340, 341, 999};
const short kPlatformKinds[] = {37, 101, 300, 310, 311, 320, 330, 331, 340, 341, 999};

template <size_t N>
bool InList(const short (&list)[N], short code) {
  for (short c : list) {
    if (c == code) return true;
  }
  return false;
}

void SetKind(WtAccountKind& k, short code, const char* name, int branchNo) {
  k = WtAccountKind{};
  k.nCode = code;
  std::snprintf(k.szName, sizeof k.szName, "%s", name ? name : "");
  k.nBranchNo = branchNo;
}

void AppendKind(short code, const char* name, int branchNo) {
  WtDefInfo& d = g_WtDef;
  if (d.nKindCount >= kWtMaxAccountKinds) return;
  SetKind(d.Kinds[d.nKindCount++], code, name, branchNo);
}

bool JelkStatusBit0() {
  return g_ModuleEntry.pJelk_GetJyStatus != nullptr &&
         (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & 1) != 0;
}

}  // namespace

CString GetAccountTypeName(short code) {
  for (const KindName& k : kKindNames) {
    if (k.code == code) return CString(k.name);
  }
  return CString();
}

void BuildAccountTypeList(int withExtraKinds) {
  WtDefInfo& d = g_WtDef;
  bool skipExtra = false;
  if (EmbUiSettings.RuvekBrokerVersion || EmbUiSettings.FCLogoVersion) {
    d = WtDefInfo{};
    AppendKind(kKindServiceUser, "员工工号", 0);
  } else {
    char xml[MAX_PATH * 2];
    std::snprintf(xml, sizeof xml, "%seTrade.xml", g_ProgramDir);
    // A missing file leaves the definition empty: only the fixed kinds below can be added.
    GetWtDefInfoFromETradeXML(g_szBrokerName, xml, &d, IsQsEdition20() ? 1 : 0, 0);
    bool ed20 = IsQsEdition20() != 0;
    if ((ed20 && !d.bEdition20) || (!ed20 && d.bEdition20)) d = WtDefInfo{};
    skipExtra = d.nKindCount == 0;
  }
  if (!skipExtra && withExtraKinds && d.nKindCount < 90) {
    if (EmbUiSettings.CanKHHServiceUser) AppendKind(kKindQuoteCustomer, "", 0);
    if (EmbUiSettings.CanServiceUser) AppendKind(kKindServiceUser, "", 0);
  }
  if (g_CTPWTVersion && d.nKindCount < kWtMaxAccountKinds) {
    char name[32];
    std::snprintf(name, sizeof name, "%.31s", g_QHShortName[0] ? g_QHShortName : "期权交易");
    if (g_CTPWTFirst) {
      for (int i = d.nKindCount; i > 0; --i) d.Kinds[i] = d.Kinds[i - 1];
      SetKind(d.Kinds[0], kKindFutures, name, kFuturesBranchNo);
      ++d.nKindCount;
    } else {
      AppendKind(kKindFutures, name, kFuturesBranchNo);
    }
  }
  for (int i = 0; i < d.nKindCount; ++i) {
    WtAccountKind& k = d.Kinds[i];
    if (k.nCode >= 0 && k.szName[0] == 0)
      std::snprintf(k.szName, sizeof k.szName, "%s", GetAccountTypeName(k.nCode).GetString());
  }
  if (UserSettings.Embed_ScSel >= d.nKindCount || UserSettings.Embed_ScSel < 0)
    UserSettings.Embed_ScSel = 0;
  // The definition's names replace the program's defaults; a method it leaves unnamed keeps its
  // default name.
  for (int n = 0; n < kWtSecureMethods && n < kVerifyKindNum; ++n) {
    if (d.szSecureName[n][0])
      std::snprintf(g_szVerifyKindName[n], sizeof g_szVerifyKindName[n], "%s", d.szSecureName[n]);
  }
  // Authentication password, digital certificate, matrix card, OTP, UKEY, mobile OTP.
  static const int kExtraMethods[] = {1, 2, 5, 3, 4, 6};
  for (int n : kExtraMethods) {
    if (d.bSecureEnable[n]) d.bExtraSecure = 1;
  }
}

short GetCurAccountType() {
  int sel = UserSettings.Embed_ScSel;
  if (sel < 0 || sel >= g_WtDef.nKindCount) return 0;
  return g_WtDef.Kinds[sel].nCode;
}

CString GetCurYybId() {
  int sel = g_WtDef.nBranchSel;
  if (sel < 0 || sel >= g_WtDef.nBranchCount) return CString();
  return CString(g_WtDef.Branches[sel].szId);
}

short GetCurYybNo() {
  int sel = g_WtDef.nBranchSel;
  if (sel < 0 || sel >= g_WtDef.nBranchCount) return 0;
  return (short)g_WtDef.Branches[sel].nBranchNo;
}

CString GetYybNameById(const char* id) {
  for (int i = 0; id && i < g_WtDef.nBranchCount; ++i) {
    if (std::strcmp(g_WtDef.Branches[i].szId, id) == 0) return CString(g_WtDef.Branches[i].szName);
  }
  return CString();
}

int FindYybById(const char* id) {
  for (int i = 0; id && i < g_WtDef.nBranchCount; ++i) {
    if (std::strcmp(g_WtDef.Branches[i].szId, id) == 0) return i;
  }
  return 0;
}

void RemoveAccountKind(short code) {
  WtDefInfo& d = g_WtDef;
  int n = 0;
  for (int i = 0; i < d.nKindCount; ++i) {
    if (d.Kinds[i].nCode != code) d.Kinds[n++] = d.Kinds[i];
  }
  d.nKindCount = n;
  if (UserSettings.Embed_ScSel >= n) UserSettings.Embed_ScSel = 0;
}

int FindAccountType(short code) { return FindAccountTypeByNo(code, -1); }

int FindAccountTypeByNo(short code, int branchNo) {
  for (int i = 0; i < g_WtDef.nKindCount; ++i) {
    const WtAccountKind& k = g_WtDef.Kinds[i];
    if (k.nCode == code && (branchNo == -1 || k.nBranchNo == branchNo)) return i;
  }
  return -1;
}

int FindDefaultAccountType() {
  if (g_NewJy == 7) return FindAccountType(kKindFunds);
  int i = FindAccountType(kKindCustomer);
  return i >= 0 ? i : FindAccountType(kKindFunds);
}

int GetCtpBrokerIndex(const char* number) {
  const int n = number ? std::atoi(number) : 0;
  const CtpBrokerLists& l = g_CtpBrokerLists;
  if (l.OptionCount() > 0) {
    for (int i = 0; i < l.OptionCount(); ++i) {
      if (l.OptionNumber(i) == n) return i;
    }
    return 0;
  }
  return n >= 0 && n < l.BrokerCount() ? n : 0;
}

bool IsUserAccountType(short code) { return InList(kUserKinds, code); }

bool IsPlatformAccountType(short code) { return InList(kPlatformKinds, code); }

bool IsUserAccountLogin() {
  short kind = GetCurAccountType();
  return (g_nLoginMode == 0 || g_nLoginMode == 3) && IsUserAccountType(kind) &&
         kind != kKindQuoteCustomer;
}

bool IsJyLogin() { return JelkStatusBit0(); }

bool IsCtpJyLogin() { return (GetCtpJyStatus() & 1) != 0; }

bool IsCurJyLogin() {
  if (g_bCtpTradePageCurrent && g_CTPWTVersion) return IsCtpJyLogin();
  return JelkStatusBit0();
}

bool IsCtpTradable(const StockInfo* info) {
  if (!g_CTPWTVersion || !info) return false;
  if (IsFuturesContractCode(info) && g_byCtpMode != 1) return true;
  if (g_byCtpMode == 1) return info->nMarket == 8 || info->nMarket == 9;
  return IsSpecialMarketKind(info->nMarket, FALSE, FALSE) &&
         (g_byCtpMode == 0 || g_byCtpMode == 2 || g_byCtpMode == 3);
}

int PassBrokerNameToJy() {
  if (!g_ModuleEntry.pJelk_DoBrannokGN) return 1;
  BYTE block[1136] = {};
  std::snprintf(reinterpret_cast<char*>(block + 7), sizeof block - 7, "%s", g_szBrokerName);
  int result = 0;
  g_ModuleEntry.pJelk_DoBrannokGN(25, block, (int)sizeof block, nullptr, &result, 0);
  return 1;
}
