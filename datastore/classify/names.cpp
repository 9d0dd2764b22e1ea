// The security name and code texts, view-unit titles, text splitting, number colours, the
// label-and-value rows and the day-file download checks (their painters are the toolkit's).
#include "datastore/classify/names.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/settings/colorscheme.h"
#include "app/settings/usersettings.h"
#include "app/util/numfmt.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hisbars.h"
#include "datastore/hisdatacache.h"
#include "datastore/hqdatamgr.h"
#include "datastore/marketclock.h"
#include "datastore/storefile.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/docview/winapp.h"
#include "platform/sys/clock.h"
#include "platform/sys/thread.h"
#include "platform/win/wingdi.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

// Turns security records into display texts, chooses captions and number colours, and decides
// whether a day file on disk has to be fetched again. The text functions write into the caller's
// buffer with a bounded copy, and the by-index variants first look the record up in the data
// manager. The download functions fill the one shared request and then send the main window a
// command that carries no data of its own, so the request must be complete before the send.
UnitNameTables g_UnitNameTables;
// A single slot shared by the three kinds of request; each new request overwrites the fields it
// uses.
DayFileRequest g_DayFileRequest;

namespace {

// Cuts text that is too long and still ends it with NUL; null text becomes an empty string. The
// "%s" format keeps a percent sign inside a name from being read as a conversion.
void CopyText(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s", text ? text : "");
}

// Gives null before the data manager exists; the name and code functions turn a null record into
// empty text.
const StockInfo* StockAt(int index) {
  return g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
}

// Slots of the painter's colours.
COLORREF UpColor() { return GetSchemeColor(kSlotUp); }
COLORREF LevelColor() { return GetSchemeColor(kSlotLevel); }
COLORREF DownColor() { return GetSchemeColor(kSlotDown); }

}  // namespace

// ---- Names and codes --------------------------------------------------------------------------

void GetStockCodeText(char* out, size_t size, const StockInfo* info) {
  if (!info) return CopyText(out, size, "");
  bool byName = info->nMarket >= 4 && info->nMarket <= 7;
  CopyText(out, size, byName ? info->Name : info->Code);
}

void GetStockCodeTextByIndex(char* out, size_t size, int index) {
  GetStockCodeText(out, size, StockAt(index));
}

void GetStockName(char* out, size_t size, const StockInfo* info) {
  if (!info) return CopyText(out, size, "");
  int m = info->nMarket;
  // Either condition is enough: type 12 in any market, or any type in markets 61, 63 and 64. If
  // the lookup fails or the long name is empty, control falls through to the short name.
  if (g_pHqDataMgr && (info->nType == 12 || m == 61 || m == 63 || m == 64)) {
    ExtStockInfo ext;
    std::memset(&ext, 0, sizeof ext);
    if (g_pHqDataMgr->GetExtQuote(info, nullptr, nullptr, nullptr, &ext)) {
      // One byte larger than the field, so a long name that fills the field completely still ends
      // in NUL.
      char longName[sizeof ext.LongName + 1];
      std::memcpy(longName, ext.LongName, sizeof ext.LongName);
      longName[sizeof ext.LongName] = 0;
      if (longName[0]) return CopyText(out, size, ToTradStr(longName));
    }
  }
  CopyText(out, size, info->Name);
}

void GetStockNameByIndex(char* out, size_t size, int index) {
  GetStockName(out, size, StockAt(index));
}

void GetPairLegName(char* out, size_t size, const StockInfo* leg, const StockInfo* partner) {
  if (!out || size == 0) return;
  out[0] = 0;
  if (!leg || !partner) return;
  char name[128];
  GetStockName(name, sizeof name, leg);
  const char* from = name;
  if (leg->nMarket == 8 || leg->nMarket == 9) {
    // Names are held converted for display, so the literals are converted before the search.
    char call[16], put[16];
    CopyText(call, sizeof call, ToTradStr("购"));
    CopyText(put, sizeof put, ToTradStr("沽"));
    // The empty-string tests matter because strstr finds an empty needle at the very start. The
    // put word is searched only when the call word is absent; with neither, the whole name is
    // kept.
    const char* p = call[0] ? std::strstr(name, call) : nullptr;
    if (!p && put[0]) p = std::strstr(name, put);
    if (p) from = p;
  }
  size_t n = 0;
  // Leaves one byte for the NUL; dropped dashes use no room in the output. Comparing single bytes
  // is enough, since the dash byte does not occur inside a GBK or UTF-8 multi-byte character.
  for (const char* s = from; *s && n + 1 < size; ++s)
    if (*s != '-') out[n++] = *s;
  out[n] = 0;
}

// Splitting "a,,b," at commas gives "a", "", "b", "" when empty pieces are kept, and "a", "b" when
// they are skipped. Null or empty text gives no pieces at all, whatever skipEmpty says.
void SplitString(const char* text, std::vector<std::string>& out, char separator,
                 BOOL skipEmpty) {
  out.clear();
  if (!text || !*text) return;
  const char* start = text;
  for (;;) {
    const char* sep = std::strchr(start, separator);
    size_t len = sep ? static_cast<size_t>(sep - start) : std::strlen(start);
    if (len > 0 || !skipEmpty) out.emplace_back(start, len);
    if (!sep) break;
    start = sep + 1;
  }
}

namespace {
PluginUnitNameFn g_pluginUnitName = nullptr;
}  // namespace

void SetPluginUnitNameSource(PluginUnitNameFn source) { g_pluginUnitName = source; }

const char* GetUnitTitle(int unitType, int subType) {
  // Without an installed source, or when it returns null, control goes on to the switch, which has
  // no case for 100 to 138, so the title becomes "__".
  if (unitType >= 100 && unitType <= 138 && g_pluginUnitName != nullptr) {
    if (const char* name = g_pluginUnitName(unitType)) return name;
  }
  struct SubTitle {
    int sub;
    const char* title;
  };
  // Looks the sub-type up in a small table and falls back to the unit's general title: unit 0 with
  // sub-type 55 gives "沪深300", with sub-type 60 "分时图". The tables point to literals, so the
  // returned text stays valid and must not be freed.
  auto bySub = [subType](const SubTitle* table, size_t n, const char* other) {
    for (size_t i = 0; i < n; ++i)
      if (table[i].sub == subType) return table[i].title;
    return other;
  };
  switch (unitType) {
    case 0: {
      static const SubTitle t[] = {{53, "上证指数"}, {54, "深证成指"}, {55, "沪深300"},
                                   {56, "中小板指"}, {57, "创业板指"}, {58, "恒生指数"},
                                   {59, "沪深主力"}};
      return bySub(t, std::size(t), "分时图");
    }
    case 1: {
      static const SubTitle t[] = {{102, "上证指数"}, {103, "深证成指"}, {104, "沪深300"},
                                   {105, "中小板指"}, {106, "创业板指"}, {107, "恒生指数"},
                                   {108, "沪深主力"}};
      return bySub(t, std::size(t), "分析图");
    }
    case 2: case 16: case 33: case 34: return "行情";
    case 3: return "笔";
    case 4: return "价";
    case 5: return "分";
    case 6: return "值";
    case 8: {
      static const SubTitle t[] = {{800, "所有市场"}, {827, "组间联动板块"}, {828, "期权标的"}};
      return bySub(t, std::size(t), "固定市场");
    }
    case 9: return "筹码";
    case 11: return "主力";
    case 13: return "综合排名";
    case 15: return "雷达";
    case 17: return "浏览器";
    case 18: return "龙虎看盘";
    case 19: return "闪电图";
    case 20: return "港股经纪席位";
    case 22: return "关联报价";
    case 24: return "基本资料";
    case 25: return "热门板块";
    case 28: return "资讯";
    case 29: return "逐笔委托";
    case 30: return "十档行情";
    case 31: return "逐笔成交";
    case 32: return "买卖队列";
    case 36: return "策略交易";
    case 37: {
      static const SubTitle t[] = {{370, "高级策略"}, {371, "我的策略"}, {372, "策略筛选"}};
      return bySub(t, std::size(t), "策略组合");
    }
    case 38: return "损益分析";
    case 39: return "基础策略";
    case 40: case 41: return "Ｔ型报价";
    case 44: return "策略组合";
    case 45: return "港股权证分析";
    case 46: return "分布";
    case 47: return "轨迹";
    case 48: return "风向";
    case 49: return "PY";
    case 52: return "综合资讯";
    case 53: return "行业资讯";
    case 54: return "网摘资讯";
    case 55: return "价差图";
    case 56: return "资讯直播";
    case 57: return "要闻精华";
    case 58: return "侧边栏信息";
    case 59: {
      static const SubTitle t[] = {{591, "可撤委托"},   {592, "当日成交"}, {593, "持仓合约"},
                                   {594, "持仓希腊值"}, {595, "行权价统计"}, {596, "到期日模拟"},
                                   {597, "标的价统计"}, {598, "帐户管理"}, {600, "算法成交"},
                                   {601, "算法委托"}};
      return bySub(t, std::size(t), "CTP组件");
    }
    case 61: return "大数据组件";
    case 62: return "程序交易监控";
    case 63: return "风险分析";
    case 70: {
      static const SubTitle t[] = {{701, "交易"}, {702, "持仓查询"}, {703, "帐户"},
                                   {704, "委托查询"}, {705, "明细查询"}};
      return bySub(t, std::size(t), "交易组件");
    }
    default: return "__";
  }
}

// Only a capital letter after the dot counts: ".A" gives 1, ".a" and "." give 0.
int IsDotCommand(const char* text) {
  return text && text[0] == '.' && text[1] >= 'A' && text[1] <= 'Z' ? 1 : 0;
}

int IsKnownUnitName(const char* name) {
  if (!name) return 0;
  const UnitNameTables& t = g_UnitNameTables;
  const char* table = t.bCustomMode ? t.pCustom : t.pLayouts;
  int count = t.bCustomMode ? t.nCustom : t.nLayouts;
  // Distance in bytes between entries; it must match the layout of the registered table, because
  // the loop steps through raw memory.
  size_t entry = t.bCustomMode ? 100 : 5764;
  if (!table) return 0;
  size_t len = std::strlen(name);
  // A name has to fit an entry together with its NUL. This also keeps the comparison below from
  // reading beyond the entry.
  if (len >= entry) return 0;
  for (int i = 0; i < count; ++i) {
    const char* e = table + static_cast<size_t>(i) * entry;
    // Comparing len + 1 bytes includes the NUL, so "AB" does not match an entry named "ABC".
    if (std::memcmp(e, name, len + 1) == 0) return 1;
  }
  return 0;
}

// ---- Colours ----------------------------------------------------------------------------------

COLORREF GetUpDownColor(float price, float reference, int decimals) {
  // The tolerance absorbs float rounding and stays below one price step. With 2 decimals, 10.0002
  // against 10.00 is level and 10.01 is up; with 4 decimals a step of 0.0001 still exceeds
  // 0.00009.
  const double t = decimals == 3 ? 0.0001 : (decimals < 3 ? 0.0003 : 0.00009);
  if (price > reference + t) return UpColor();
  if (price < reference - t) return DownColor();
  return LevelColor();
}


// ---- The label-and-value rows -----------------------------------------------------------------

LONG LabelValueItem::GetInt() const {
  LONG v;
  // The row is packed and Value is a byte array, so its numbers may be unaligned; they are copied
  // out instead of being read through a cast pointer.
  std::memcpy(&v, Value, sizeof v);
  return v;
}
float LabelValueItem::GetFloat() const {
  float v;
  std::memcpy(&v, Value + 4, sizeof v);
  return v;
}
const char* LabelValueItem::GetText() const {
  const char* p;
  static_assert(sizeof p <= sizeof Value - 4, "a text pointer fits behind the integer");
  std::memcpy(&p, Value + 4, sizeof p);
  return p;
}
// Clears the whole row, value area included, so it has to come before SetInt, SetFloat or SetText.
void LabelValueItem::Set(const char* label, int kind, int column) {
  std::memset(this, 0, sizeof *this);
  CopyText(Label, sizeof Label, label);
  nKind = static_cast<BYTE>(kind);
  nColumn = static_cast<BYTE>(column);
}
void LabelValueItem::SetInt(LONG v) { std::memcpy(Value, &v, sizeof v); }
// The float and the text pointer both start at byte 4, so setting one destroys the other; the
// integer in bytes 0 to 3 survives.
void LabelValueItem::SetFloat(float v) { std::memcpy(Value + 4, &v, sizeof v); }
// Stores only the pointer, not the characters: the text must outlive the row.
void LabelValueItem::SetText(const char* text) { std::memcpy(Value + 4, &text, sizeof text); }

// ---- Distance -------------------------------------------------------------------------------

double PointToLineDistance(double x, double y, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Both line points coincide, so there is no direction to divide by; the result is the distance
  // to that point.
  if (len == 0) return std::sqrt((x - x1) * (x - x1) + (y - y1) * (y - y1));
  // Cross product over the length, which measures to the endless line and not to the segment. For
  // the line (0,0)-(10,0), the points (0,5) and (20,5) both give 50 / 10 = 5.
  return std::fabs((y - y1) * dx - (x - x1) * dy) / len;
}

// ---- Other helpers ----------------------------------------------------------------------------

void FillStars(char* buffer, int a, int b) {
  // Writes a - b stars and no NUL, so a = 6 and b = 2 give four; the buffer must have room for
  // them. Nothing is written when a is not above b.
  if (buffer && a > b) std::memset(buffer, '*', static_cast<size_t>(a - b));
}

void FlashMainWindow(BOOL beep) {
  static DWORD s_last = 0;
  static bool s_any = false;
  DWORD now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps to 0. s_any lets the first call
  // through, when s_last holds no real time yet.
  if (s_any && now - s_last < 1000) return;
  s_any = true;
  // Noted before the window tests, so a call that ends up flashing nothing also holds back others
  // for a second.
  s_last = now;
  CWnd* main = AfxGetMainWnd();
  if (!main || GetForegroundWindow() != nullptr) return;
  // Seven flashes of the caption, 100 ms apart, run by the window layer's timer rather than by
  // pausing the UI thread.
  main->FlashWindowEx(FLASHW_CAPTION, 7, 100);
  if (beep) QELBeep(0);
}

// ---- Day-file downloads -----------------------------------------------------------------------

namespace {

// A code from the tables is used in file names only when it is a plain name.
bool IsPlainCode(const char* code) {
  if (!code || !*code) return false;
  // The code becomes part of a local path and a remote name; a separator, a drive colon or ".."
  // would make either point to a different folder.
  for (const char* p = code; *p; ++p)
    if (*p == '/' || *p == '\\' || *p == ':') return false;
  return std::strstr(code, "..") == nullptr;
}

// The first and last dates of a day file (32-byte bars, the date first); 0 when absent.
void ReadDayFileDates(const char* path, LONG* first, LONG* last) {
  *first = *last = 0;
  FILE* f = StoreFileOpen(path, "rb");
  if (!f) return;
  BarRecord bar;
  if (std::fread(&bar, sizeof bar, 1, f) == 1) {
    *first = bar.lDate;
    // The last bar is read by seeking back one record from the end. In a file with a single bar
    // this is the same record, so both dates are equal.
    if (std::fseek(f, -static_cast<long>(sizeof bar), SEEK_END) == 0 &&
        std::fread(&bar, sizeof bar, 1, f) == 1)
      *last = bar.lDate;
  }
  std::fclose(f);
}

// A last date of 0, meaning no file or no full bar, never qualifies. A file that is one
// GetForwardDate step short of the date still counts as current.
bool ReachesDate(LONG last, LONG date) {
  return last > 0 && (last >= date || GetForwardDate(last, 1) >= date);
}

// SendMessage returns only after the handler has run. True means that a main window was there to
// receive the command, not that a file arrived.
bool SendDownloadRequest() {
  CWnd* main = AfxGetMainWnd();
  if (!main) return false;
  main->SendMessage(WM_COMMAND, kCmdDownloadDayFiles, 0);
  return true;
}

bool IsDayFileClass(short c) {
  switch (c) {
    case kClassSzAShare: case kClassSzFund: case kClassSzBShare: case kClassSzSmeBoard:
    case kClassSzGrowthBoard: case kClassShAShare: case kClassShFund: case kClassShBShare:
      return true;
    default:
      return false;
  }
}

// Returns 1 when the file is already current or a request was sent, and 0 when nothing applies or
// nothing could be sent.
int EnsureDomesticDayFile(const StockInfo* info, LONG date) {
  if (!info || info->nMarket > 1 || !g_pHqDataMgr) return 0;
  if (!IsDayFileClass(GetStockClass(info)) || info->lListDate >= date) return 0;
  StockStatInfo* stat = g_pHqDataMgr->GetStatInfoByIndex(g_pHqDataMgr->GetIndexOf(info));
  // These tests come before the file is read, so the result is 0 even for a current file when the
  // flag is already set, local data is off or the host is offline.
  if (!stat || stat->cDayCache || !UserSettings.LocalData || !g_bHostOnline[0]) return 0;
  if (!IsPlainCode(info->Code)) return 0;
  char path[MAX_PATH * 2];
  LONG first = 0, last = 0;
  if (GetLocalBarFilePath(info, hisperiod::kDay, path, sizeof path))
    ReadDayFileDates(path, &first, &last);
  // Checks that the file also begins close enough to the listing date, so one with a missing early
  // part is requested again. A first date of 0 passes here, but then the last date is 0 too and
  // ReachesDate rejects it.
  bool startsNearListing = first == 0 || SubLongTime(first, info->lListDate) <= 340;
  if (startsNearListing && ReachesDate(last, date)) return 1;
  // Drops the cached entry before the request goes out, so that bars from the old file do not
  // outlive it.
  g_HisDataCache.Remove(info->Code, info->nMarket, 4);
  const char* prefix = GetMarketPrefix(info->nMarket);
  DayFileRequest& r = g_DayFileRequest;
  r.nKind = 3;
  r.nCount = 0;
  std::snprintf(r.szRemote, sizeof r.szRemote, "vipdoc/%s/lday/%s%s.day", prefix, prefix,
                info->Code);
  std::snprintf(r.szLocal, sizeof r.szLocal, "%s%s\\lday\\%s%s.day", g_VipdocDir, prefix, prefix,
                info->Code);
  if (!SendDownloadRequest()) return 0;
  // Set only after the command was sent, so a call without a main window can be repeated later;
  // once set, it stops further requests for this security.
  stat->cDayCache = 1;
  return 1;
}

}  // namespace

int EnsureLocalDayFileCurrent(const StockInfo* info) {
  return EnsureDomesticDayFile(info, g_lCodeTableDate);
}

namespace {
// Atomic, so installing the connector on one thread and loading it on another is no data race.
std::atomic<DsHostConnector> g_dsConnector{nullptr};
}  // namespace

void SetDsHostConnector(DsHostConnector connect) { g_dsConnector = connect; }

// Markets 0 and 1 go through the security record and its checks; other markets work from market
// number and code alone, with no record needed.
int EnsureLocalDayData(int market, const char* code, LONG date) {
  if (!code) return 0;
  if (market == 0 || market == 1) {
    const StockInfo* info =
        g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code, static_cast<short>(market))
                     : nullptr;
    return EnsureDomesticDayFile(info, date);
  }
  if (!IsPlainCode(code)) return 0;
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%svipdoc\\ds\\lday\\%d#%s.day", g_ProgramDir, market, code);
  LONG first = 0, last = 0;
  ReadDayFileDates(path, &first, &last);
  // Tested before the host, so a current file gives 1 even while offline.
  if (ReachesDate(last, date)) return 1;
  if (!g_bHostOnline[1]) {
    // Loaded once into a local, so the null test and the call use the same pointer. The
    // connector's return value is ignored; the online flag, read again below, decides.
    if (DsHostConnector connect = g_dsConnector.load()) connect();
    if (!g_bHostOnline[1]) return 0;
  }
  g_HisDataCache.Remove(code, static_cast<short>(market), 4);
  DayFileRequest& r = g_DayFileRequest;
  r.nKind = 5;
  r.nCount = 0;
  // Market 31 with code 00700 gives "data/day/31#00700.day"; the local file has the same name.
  std::snprintf(r.szRemote, sizeof r.szRemote, "data/day/%d#%s.day", market, code);
  std::snprintf(r.szLocal, sizeof r.szLocal, "%s", path);
  return SendDownloadRequest() ? 1 : 0;
}

int RequestDayFilesOfList(const int* indices, int count) {
  if (!indices || count <= 0 || !UserSettings.LocalData || !g_bHostOnline[0]) return 0;
  DayFileRequest& r = g_DayFileRequest;
  r.nKind = 6;
  // A longer list is cut to the array's size: of 12000 indices the first 9900 are sent. The files
  // on disk are not checked here.
  r.nCount = count < kMaxDayFileList ? count : kMaxDayFileList;
  std::memcpy(r.nIndex, indices, static_cast<size_t>(r.nCount) * sizeof(int));
  // Empties the paths left by an earlier single-file request, since this kind is described by the
  // indices alone.
  r.szRemote[0] = r.szLocal[0] = 0;
  return SendDownloadRequest() ? 1 : 0;
}
