// The parser of the rights record, the rights predicates, the rights-denial table and the small
// helpers of the rights.
#include "login/userrights.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/manifest.h"
#include "app/predicates.h"
#include "comm/configreaders.h"
#include "comm/hqprotocol.h"
#include "datastore/classify/stockclass.h"
#include "datastore/classify/stockpreds.h"
#include "datastore/hqdatamgr.h"
#include "login/accountcaches.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

// Turns the rights letters into the fields of g_UserRight and answers what the user may open or
// see. ParseRightLetters has to run again when the letters change, since it also fills the copies
// in g_PredInputs and can raise the level-2 flag that HasRight107 reads. The product predicates
// combine a program flag with the product list. The security helpers judge a StockInfo by its
// market, class, code prefix and index test, and change no state.
int g_bL2RightsFlag = 0;
int g_bL2DisplayFlag = 0;

namespace {

bool Has(const char* letters, char c) { return std::strchr(letters, c) != nullptr; }

struct DenyText {
  int code;
  const char* text;
};
// The texts of this edition; 1023 and 1102 take a configured name or number.
const DenyText kDenyTexts[] = {
    {1001, "您的权限不够，请登录Qel内嵌交易系统！"},
    {1002, "您权限不足，无法使用此功能，您可以与客户经理联系，了解更多信息。"},
    {1003, "版本设置，不支持此功能！"},
    {1009, "客户端中的配置文件不匹配。"},
    {1010, "您尚未开通该服务。"},
    {1011, "交易未登录，请先登录交易，再进行相关操作！"},
    {1012, "您尚未登录交易，请登录交易后查看资讯产品。"},
    {1013, "您的级别对此栏目权限不够。"},
    {1014, "您对此栏目的权限不足，您可通过套餐升级定制获取相应资讯产品。"},
    {1015, "您尚未登录交易，请登录交易后查看资讯产品。"},
    {1016, "目前版本设置，不能使用一键全撤功能。"},
    {1017, "目前版本设置，不能使用闪电手功能。"},
    {1018, "目前版本设置，不能使用格线交易功能。"},
    {1019, "由于权限设置或服务器限制，不能使用此功能。"},
    {1020, "无当前品种，不能使用此功能。"},
    {1021, "您当前登录的行情站点，暂不支持此特色服务"},
    {1022, "您是游客身份，权限不足无法使用该功能。"},
    {1030, "您的移动数字证书USBKEY还插在电脑上,退出客户端前强烈建议先拔掉USBKEY!\r\n"
           "如果您确定在退出客户端时不拔出USBKEY,请按[确定]键,否则按[取消]返回"},
    {1111, "未登录，请先登录交易，再进行相关操作！"},
};

// Codes 1023 and 1102 both format into this buffer, so a text returned for one is overwritten by
// the next request for either.
char g_szDenyBuf[256];

void ConfigText(const char* key, const char* def, char* out, size_t size) {
  out[0] = 0;
  if (g_ConnectCfg[0]) GetPrivateProfileStringA("Other", key, def, out, (DWORD)size, g_ConnectCfg);
  // Covers two cases: no configuration path, where the profile call is skipped, and a key that is
  // present but has an empty value, for which the profile call does not return its default.
  if (!out[0]) std::snprintf(out, size, "%s", def);
}

bool CodeStarts(const StockInfo* s, const char* const* prefixes, int n) {
  for (int i = 0; i < n; ++i) {
    if (std::strncmp(s->Code, prefixes[i], 2) == 0) return true;
  }
  return false;
}
const char* const kFundPrefixes[] = {"15", "16", "51"};

}  // namespace

int ParseRightLetters() {
  UserRightState& r = g_UserRight;
  // Read before the clearing below, because the Hong Kong right may have to be put back after the
  // letters are parsed.
  int rememberedHK = r.bHKRight;
  r.bL2RightA = r.bL2RightB = r.bHKRight = r.bRightS = r.bFeatureE = 0;
  std::memset(r.nFeature, 0, sizeof r.nFeature);
  r.pFeature = nullptr;
  r.bFeatureI = 0;
  const char* letters = g_szRightLetters;
  int result = 1;
  bool hkEdition = g_HKVersion || g_OnlyHK;
  bool done = false;
  if (letters[0] == 0) {
    result = 0;
    done = true;
  }
  if (!done && (hkEdition || g_bLevel2)) {
    if (Has(letters, 'H')) {
      r.bHKRight = 1;
      if (Has(letters, 'P')) r.bHKExtraRight = 1;
    }
    // In the Hong Kong editions the answer is the H letter alone: "AB" gives 0 and the level-2
    // letters are not looked at, while "HA" gives 1.
    if (hkEdition) {
      result = r.bHKRight;
      done = true;
    }
  }
  // This system has no Q edition (its rights road answers whether "Q" is present).
  if (!done) {
    // A stands for the first level-2 right, B for the second and C for both, so "C" and "AB" have
    // the same effect here.
    if (Has(letters, 'A') || Has(letters, 'C')) r.bL2RightA = 1;
    if (Has(letters, 'B') || Has(letters, 'C')) r.bL2RightB = 1;
    if (IsQsEdition20() && (r.bL2RightA || r.bL2RightB)) g_bL2RightsFlag = g_bL2DisplayFlag = 1;
    if (Has(letters, 'S')) r.bRightS = 1;
    // With account login information present, the value from before the parse replaces the one
    // just derived from H. Empty letters and the Hong Kong editions do not reach this step.
    if (HasAccountLoginInfo()) r.bHKRight = rememberedHK;
  }
  // Reached on every path, including empty letters, so the predicate inputs never keep rights from
  // an earlier parse.
  g_PredInputs.bShL2Right = (BYTE)r.bL2RightA;
  g_PredInputs.bSzL2Right = (BYTE)r.bL2RightB;
  g_PredInputs.bHKRight = (BYTE)r.bHKRight;
  return result;
}

int CheckWebPageRight(CWnd* parent, const char* url) {
  // The trade-account and page tests belong to broker editions 2 and 9; this edition opens every
  // page.
  (void)parent;
  (void)url;
  return 1;
}

int HasExternPrograms() {
  // The order programs of Connect.cfg [EXTERN] WTNAME1..10 as read at start or written by the
  // settings page; the outside information and investment programs' paths of user.ini.
  if (g_nWtPrograms > 0) return 1;
  char userIni[MAX_PATH * 2];
  std::snprintf(userIni, sizeof userIni, "%suser.ini", g_UserDir);
  for (const char* key : {"INFOPATH", "INVESTPATH"}) {
    char path[MAX_PATH];
    GetPrivateProfileStringA("Other", key, "", path, sizeof path, userIni);
    // Five asterisks count as not configured, just like an empty path.
    if (path[0] && std::strcmp(path, "*****") != 0) return 1;
  }
  return 0;
}

const char* GetRightsDenyText(int code) {
  for (const DenyText& d : kDenyTexts) {
    if (d.code == code) return d.text;
  }
  if (code == 1023) {
    char name[64];
    ConfigText("ServiceName", "增值服务", name, sizeof name);
    std::snprintf(g_szDenyBuf, sizeof g_szDenyBuf, "登录%s失败", name);
    return g_szDenyBuf;
  }
  if (code == 1102) {
    char tel[64];
    ConfigText("ServiceTel", "", tel, sizeof tel);
    // Both formats hold one %s, so the same argument fits either; without a number the second one
    // appends nothing.
    std::snprintf(g_szDenyBuf, sizeof g_szDenyBuf,
                  tel[0] ? "该功能尚未开通,请致电客服热线%s提升您的权限。"
                         : "该功能尚未开通,请联系客服热线提升您的权限。%s",
                  tel);
    return g_szDenyBuf;
  }
  return "";
}

int HasPackageFunc(int id) {
  return std::find(g_PackageFuncs.begin(), g_PackageFuncs.end(), id) != g_PackageFuncs.end() ? 1 : 0;
}

// The product predicates: with the product list in use, their switch and the products.
namespace {
// True for any ids while the product list is not in use; otherwise one absent id is enough for
// false.
bool Products(std::initializer_list<int> ids) {
  if (!g_bProductListInUse) return true;
  for (int id : ids)
    if (!HasProduct(id)) return false;
  return true;
}
}  // namespace

int HasRight105() { return g_HasQELF11 && Products({105}) ? 1 : 0; }
int HasRight104() { return g_HasQELF11_ZS && Products({104}) ? 1 : 0; }
int HasRight107() {
  // Needs product 107 and at least one of 102 and 103. With the product list out of use, the
  // level-2 flag decides alone.
  return g_bL2RightsFlag && Products({107}) && (Products({102}) || Products({103})) ? 1 : 0;
}
// Level-2 mode stands in for product 101, but the server flag is required in both cases.
int HasL2Quote() { return g_bL2Server && (IsLevel2Mode() || Products({101})) ? 1 : 0; }
int HasRight106() { return g_HasRuvek && Products({106}) ? 1 : 0; }
int HasTopicRight() { return g_UserRight.bTopicRight && !g_QHVersion ? 1 : 0; }

int MakeUserDirs() {
  CreateDirectoryA(g_UserDir, nullptr);
  // Parents come before their "py" sub-folders because CreateDirectoryA makes one level at a time.
  // Its result is ignored, so folders that already exist do no harm.
  static const char* const kDirs[] = {"adv_user",  "adv_user\\py", "edb_user", "edb_user\\py",
                                      "cwzb_user", "ls_user",      "excel_user"};
  for (const char* d : kDirs) {
    std::string path = std::string(g_UserDir) + d;
    CreateDirectoryA(path.c_str(), nullptr);
  }
  return 1;
}

// The order of the tests matters: market first, then class, then fund prefix, and the index test
// last. A market 0 code starting with "51" gives 3, unless its class is 2-5 or 13-16, which gives
// 9 earlier. An index that no earlier test caught gives -1; an unknown security gives 1, the same
// as an ordinary one.
int GetSecTradeKind(int index) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  if (!s) return 1;
  switch (s->nMarket) {
    case 28: case 29: case 30: return 4;
    case 31: case 48: case 71: return 2;
    case 47: return strncasecmp(s->Code, "TF", 2) == 0 ? 6 : 5;
    case 56: return 7;
    case 57: case 58: return 8;
    case 33: case 34: return 3;
    default: break;
  }
  short cls = GetStockClass(s);
  if ((cls >= 2 && cls <= 5) || (cls >= 13 && cls <= 16)) return 9;
  if ((s->nMarket == 0 || s->nMarket == 1) && CodeStarts(s, kFundPrefixes, 3)) return 3;
  return IsIndexStock(s) ? -1 : 1;
}

int HasTickDetail(const StockInfo* s) {
  if (!s || IsIndexStock(s)) return 0;
  // Outside markets 0 and 1 whatever is not an index has detail; the prefix and class tests below
  // apply to those two markets.
  if (s->nMarket != 0 && s->nMarket != 1) return 1;
  if (CodeStarts(s, kFundPrefixes, 3)) return 1;
  switch (GetStockClass(s)) {
    case 0: case 7: case 8: case 9: case 11: case 18: return 1;
    default: return 0;
  }
}

int HasF10Graph(const StockInfo* s, int allowFund) {
  if (!s) return 0;
  // Stands before the market test so that fund-class securities of other markets can pass when the
  // caller allows them.
  if (allowFund && g_HasQELF11_HKUSJJ && IsFundClassGp(s)) return 1;
  if (s->nMarket != 0 && s->nMarket != 1) return 0;
  if (IsIndexStock(s) && HasRight104()) return 1;
  switch (GetStockClass(s)) {
    case 0: case 8: case 9: case 11: return 1;
    default: return 0;
  }
}

int IsContractCode(const char* code) {
  if (!code) return 0;
  // atol reads the leading digits and stops at the first other character, so "123AB" is looked up
  // as 123.
  LONG n = std::atol(code);
  for (int i = 0; i < g_nZxCount; ++i) {
    if (g_ZxEntries[i].lContractNo == n) return 1;
  }
  return 0;
}

COLORREF GetStatusPaletteColor(int kind) {
  switch (kind) {
    case 1: return RGB(96, 96, 96);
    case 2: return RGB(252, 252, 252);
    case 3: return RGB(234, 233, 233);
    case 4: return RGB(160, 160, 160);
    case 7: return RGB(0, 128, 0);
    case 8: return RGB(255, 0, 0);
    default: return RGB(0, 0, 0);
  }
}
