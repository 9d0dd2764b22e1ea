// CalcInfoCallBack: dialogs, computed figures and program services outside modules ask for by
// information type, one entry of a table each. Types whose dialog, view or module is not built yet
// answer 0 with `out` untouched.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <json/json.h>

#include "app/applogs.h"
#include "app/embui.h"
#include "app/settings/colorscheme.h"
#include "datastore/basedata/extralists.h"
#include "datastore/hqdatamgr.h"
#include "extlibs/ostrid/ostrid.h"
#include "formula/calcinfo.h"
#include "formula/calcstock.h"
#include "formula/hostcallbacks.h"
#include "login/accountcaches.h"
#include "login/userrights.h"
#include "trade/modulehost.h"
#include "units/frameservices.h"

namespace {

struct Info {
  int type;
  void* in;
  int inLen;
  void* out;
  int& outLen;
  int kind;
};

template <class T>
T Get(const void* p, size_t off) {
  T v;
  std::memcpy(&v, static_cast<const BYTE*>(p) + off, sizeof v);
  return v;
}

template <class T>
void Put(void* p, size_t off, T v) {
  std::memcpy(static_cast<BYTE*>(p) + off, &v, sizeof v);
}

// A text field of an input block: at most n bytes, NUL-terminated or not.
std::string Field(const void* p, size_t off, size_t n) {
  const char* s = static_cast<const char*>(p) + off;
  return std::string(s, strnlen(s, n));
}

int NotBuilt(const Info&) { return 0; }

// A field of "a|b|c" without its blanks at both ends.
std::string TrimmedField(const std::string& text, size_t& from) {
  size_t bar = text.find('|', from);
  std::string f = text.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
  from = bar == std::string::npos ? text.size() : bar + 1;
  const size_t b = f.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return f.substr(b, f.find_last_not_of(" \t\r\n") - b + 1);
}

// 13: the three-part identifier is refused only when the area list holds its entry and the
// account's signed-contract list, once loaded, does not hold the entry's code.
int CheckIdentifier(const Info& c) {
  if (!c.in || c.inLen <= 0 || !g_pExtraDataLists || g_pExtraDataLists->GetLinkCount() == 0)
    return 1;
  const std::string text = Field(c.in, 0, static_cast<size_t>(std::min(c.inLen, 254)));
  size_t from = 0;
  const std::string a = TrimmedField(text, from), b = TrimmedField(text, from),
                    d = TrimmedField(text, from);
  const WebLinkEntry* e = g_pExtraDataLists->FindLink(a.c_str(), b.c_str(), d.c_str());
  if (!e || g_nZxCount <= 0) return 1;
  const std::string code(e->Key, strnlen(e->Key, sizeof e->Key));
  return IsContractCode(code.c_str()) ? 1 : 0;
}

KeyGuyServices s_keyGuy;

// 20: the text at +0 (20 bytes), full mode at +21, market kind at +22, the maximum at +23. The
// answer holds as many codes as its 276 bytes take, and the count says how many it holds.
int WizardSearch(const Info& c) {
  constexpr int kAnswer = 276;
  if (!c.out || c.outLen < kAnswer || !c.in || c.inLen < 27) return 0;
  std::memset(c.out, 0, kAnswer);
  if (!s_keyGuy.search) return 0;
  char text[21] = {};
  std::memcpy(text, c.in, 20);
  int max = Get<int32_t>(c.in, 23);
  if (max > 9900) max = 9900;
  if (max < 0) max = 0;
  std::vector<int> codes(static_cast<size_t>(max > 0 ? max : 1));
  const int n = max > 0 ? s_keyGuy.search(text, Get<BYTE>(c.in, 21), Get<BYTE>(c.in, 22), max,
                                          codes.data())
                        : 0;
  const int fits = std::min(n, (kAnswer - 4) / 4);
  Put<int32_t>(c.out, 0, fits);
  for (int i = 0; i < fits; ++i) Put<int32_t>(c.out, 4 + 4 * static_cast<size_t>(i), codes[static_cast<size_t>(i)]);
  c.outLen = kAnswer;
  return 1;
}

// 11: the picker with x, y, anchor x, anchor y at +0..+12 and the market kind, the has-character
// flag and the character at +16..+18; the code at +0 of the 64-byte answer, its market at +21.
int WizardPick(const Info& c) {
  if (!s_keyGuy.pick || !c.in || c.inLen < 19 || !c.out || c.outLen < 64) return 0;
  short market = 0;
  const char* code = s_keyGuy.pick(Get<int32_t>(c.in, 0), Get<int32_t>(c.in, 4), Get<int32_t>(c.in, 8),
                                   Get<int32_t>(c.in, 12), Get<BYTE>(c.in, 16), Get<BYTE>(c.in, 17),
                                   Get<char>(c.in, 18), &market);
  std::memset(c.out, 0, 64);
  c.outLen = 64;
  if (!code || !code[0]) return 0;
  std::memcpy(c.out, code, std::min<size_t>(std::strlen(code), 20));
  Put<BYTE>(c.out, 21, static_cast<BYTE>(market));
  return 1;
}

// 22: a row kind at +0 and its code at +2 (18 bytes) carried out.
int WizardExecute(const Info& c) {
  if (!s_keyGuy.execute || !c.in || c.inLen < 3) return 0;
  const std::string code = Field(c.in, 2, static_cast<size_t>(std::min(c.inLen - 2, 18)));
  s_keyGuy.execute(Get<int16_t>(c.in, 0), code.c_str());
  return 1;
}

int PreRightsPrice(const Info& c) {
  if (!IsStoreLoaded() || !c.in || !c.out || c.inLen < 45) return 0;
  short market = Get<int16_t>(c.in, 0);
  std::string code = Field(c.in, 2, 31);
  const StockInfo* s = FindCalcStock(code.c_str(), market);
  if (!s) return 0;
  float price = g_pHqDataMgr->ToPreRightsPrice(s, Get<int32_t>(c.in, 33), Get<float>(c.in, 37),
                                               Get<int32_t>(c.in, 41));
  Put<float>(c.out, 0, price);
  c.outLen = 4;
  return 1;
}

int ColourScheme(const Info& c) {
  if (!c.in || c.inLen < 4) return 1;
  int number = Get<int32_t>(c.in, 0);
  if (number >= 0 && number < 50 && number != g_nCurrentScheme) ApplyColorScheme(number, FALSE);
  return 1;
}

int Figures(const Info& c) { return OptionFigures(c.in, c.inLen, c.out, c.outLen); }
int Volatility(const Info& c) { return VolatilitySeries(c.in, c.inLen, c.out, c.outLen); }

int AccountBinding(const Info& c) {
  // Only edition 19 binds accounts; every other edition answers 1 at once.
  if (GetEditionNumber() != 19) return 1;
  if (c.in && c.inLen > 0)
    BindTradingAccount(c.kind, std::string(static_cast<const char*>(c.in),
                                           strnlen(static_cast<const char*>(c.in), c.inLen)));
  return 1;
}

int TradeMessage(const Info& c) {
  std::string text = c.in && c.inLen > 0 ? std::string(static_cast<const char*>(c.in),
                                                       strnlen(static_cast<const char*>(c.in), c.inLen))
                                         : std::string();
  g_DebugLog.WriteLog("FUNC_TS_SENDMSG:%s", text.c_str());
  Json::Value root;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errs;
  if (!r->parse(text.data(), text.data() + text.size(), &root, &errs) || !root.isObject() ||
      !root["category"].isInt() || root["category"].asInt() < 0)
    return 0;
  if (EmbUiSettings.HasMsgBox) INFO_NotifyMsgBox(4, root["category"].asInt());
  return 1;
}

int Annotation(const Info& c) {
  if (!c.in || c.inLen < kAnnotationItemSize) return 0;
  return ApplyAnnotation(static_cast<const BYTE*>(c.in)) ? 1 : 0;
}

bool TradeLoggedIn() {
  return g_ModuleEntry.pJelk_GetJyStatus &&
         (g_ModuleEntry.pJelk_GetJyStatus(nullptr, nullptr, 0) & JELK_STATUS_LOGGED_IN);
}

// 80: the order check of the trading host's function 904.
int OrderCheck(const Info& c) {
  if (c.out) std::memset(c.out, 0, 132);
  if (!TradeLoggedIn() || !c.in || c.inLen < 139 || !c.out) return 0;
  BYTE req[172] = {};
  std::memcpy(req + 0, static_cast<const BYTE*>(c.in) + 0, 31);
  std::memcpy(req + 31, static_cast<const BYTE*>(c.in) + 34, 31);
  std::memcpy(req + 62, static_cast<const BYTE*>(c.in) + 34, 31);
  std::memcpy(req + 93, static_cast<const BYTE*>(c.in) + 66, 31);
  std::memcpy(req + 124, static_cast<const BYTE*>(c.in) + 98, 31);
  std::memcpy(req + 155, static_cast<const BYTE*>(c.in) + 130, 9);
  BYTE ans[1024] = {};
  int ansLen = sizeof ans;
  if (g_ModuleEntry.pJelk_DoBrannokGN(904, req, sizeof req, ans, &ansLen, 0) != 0) return 0;
  BYTE* o = static_cast<BYTE*>(c.out);
  o[0] = ans[0];
  std::memcpy(o + 1, ans + 1, 31);
  std::memcpy(o + 32, ans + 32, 99);
  c.outLen = 132;
  return 1;
}

// 81: the security lookup of the trading host's function 808.
int TradeLookup(const Info& c) {
  if (c.out) std::memset(c.out, 0, 101);
  if (!TradeLoggedIn() || !c.in || c.inLen < 67 || !c.out) return 0;
  BYTE req[68] = {};
  std::memcpy(req, c.in, 67);
  BYTE ans[1024] = {};
  int ansLen = sizeof ans;
  g_ModuleEntry.pJelk_DoBrannokGN(808, req, sizeof req, ans, &ansLen, 0);
  BYTE* o = static_cast<BYTE*>(c.out);
  o[0] = ans[0];
  std::memcpy(o + 1, ans + 1, 99);
  c.outLen = 101;
  return 1;
}

struct InfoEntry {
  int type;
  int (*run)(const Info&);
};

// Types 9 and 10 (security picker), 21 (keyboard wizard window), 12 and 16 to 19 (information
// library), 14 (trading platform), 15 (service plug-in), 30 (package functions), 32 (URL macros),
// 36 (assistant companion), 37 (company-data views): waiting for their
// dialogs, views and modules.
const InfoEntry kInfos[] = {
    {9, NotBuilt},          {10, NotBuilt},      {11, WizardPick},     {12, NotBuilt},
    {13, CheckIdentifier},  {14, NotBuilt},      {15, NotBuilt},     {16, NotBuilt},
    {17, NotBuilt},         {18, NotBuilt},      {19, NotBuilt},     {20, WizardSearch},
    {21, NotBuilt},         {22, WizardExecute},      {30, NotBuilt},     {31, PreRightsPrice},
    {32, NotBuilt},         {33, ColourScheme},  {34, Figures},      {35, Volatility},
    {36, NotBuilt},         {37, NotBuilt},      {40, AccountBinding}, {50, TradeMessage},
    {60, Annotation},       {80, OrderCheck},    {81, TradeLookup},
};

}  // namespace

void SetKeyGuyServices(const KeyGuyServices& services) { s_keyGuy = services; }

int CalcInfoCallBack(int type, void* in, int inLen, void* out, int& outLen, int kind) {
  Info c{type, in, inLen, out, outLen, kind};
  for (const InfoEntry& e : kInfos)
    if (e.type == type) return e.run(c);
  return 0;
}
