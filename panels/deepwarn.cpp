// The main-force event list: the day files and their load, the filters, the time order and the
// labels, colours and value texts of the events.
#include "panels/deepwarn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/settings/globalobjects.h"
#include "app/settings/usersettings.h"
#include "app/util/gbfile.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "comm/hqprotocol.h"
#include "datastore/classify/categorylist.h"
#include "datastore/classify/quotemath.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/hqdatamgr.h"
#include "records/stockrecs.h"
#include "sectors/blocks/customblocks.h"
#include "units/frameservices.h"

MainForceEvents g_MainForceEvents;
CWnd* g_pMainForceWizard = nullptr;
int g_nBigVolUnits = 0;

namespace {

DeepWarnFetcher g_fetch;

constexpr int kSlotUp = 3, kSlotFlat = 5, kSlotDown = 6, kSlotText = 9, kSlotLine3 = 14, kSlotVolume = 18;

const char* const kLocalNames[kDeepWarnFiles] = {"szwarn.~swn", "shwarn.~swn", "hkwarn.~swn",
                                                 "qhqqwarn.~swn", "mgwarn.~swn"};
const char* const kExtRemote[3] = {"data/yxhj/datawarn_hk.dat", "data/yxhj/datawarn_qhqq.dat",
                                   "data/yxhj/datawarn_mg.dat"};

std::vector<BYTE> ReadWhole(const std::string& path) {
  std::vector<BYTE> data;
  FILE* f = GbFileOpen(path.c_str(), "rb");
  if (!f) return data;
  BYTE buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  std::fclose(f);
  return data;
}

bool IsHome(const DeepWarnEvent& e) { return e.nMarket == 0 || e.nMarket == 1; }
bool Is880(const DeepWarnEvent& e) { return std::strncmp(e.Code, "880", 3) == 0; }

double TradingUnit(const StockInfo* s, const DeepWarnEvent& e) {
  if (!IsHome(e) || !s) return 1;
  const int unit = static_cast<int>(s->fVolUnit);
  return unit > 0 ? unit : 1;
}

// The decimals of the first number of kinds 3 and 12 to 15: the price's, 4, 3, 1 or 0, else 2.
int PairDecimals(int decimals) { return decimals == 4 || decimals == 3 || decimals == 1 || decimals == 0 ? decimals : 2; }

bool InSecondTab(const DeepWarnEvent& e, int index) {
  switch (UserSettings.HasZDG) {
    case 1: return IsHome(e) && index >= 0 && IsFeatureListMember("融资融券", index);
    case 2: return !IsHome(e) && index >= 0 && IsFeatureListMember("港股通", index);
    case 3: {
      const int block = FindCustomBlock(g_strZDGBlockFileName.GetString());
      if (block < 0 || index < 0) return false;
      std::vector<int> members(10000);
      const int n = GetCustomBlockGp(block, members.data(), static_cast<int>(members.size()), FALSE);
      return std::find(members.begin(), members.begin() + std::max(n, 0), index) != members.begin() + std::max(n, 0);
    }
    case 4: return e.nMarket == 1 && Is880(e) && HasSectorBlockData(e.Code);
    case 5: return IsHome(e) && index >= 0 && IsFeatureListMember("沪港通SH", index);
    default: return IsHome(e) && index >= 0 && IsFeatureListMember("沪深300", index);
  }
}

}  // namespace

void ResetDeepWarnList() {
  std::vector<DeepWarnEvent>().swap(g_MainForceEvents.events);
  for (LONG& n : g_MainForceEvents.nextSerial) n = -1;
  g_MainForceEvents.loaded = 0;
}

std::vector<DeepWarnEvent> DecodeDaySwnFile(const BYTE* data, size_t length) {
  std::vector<DeepWarnEvent> out;
  if (!data) return out;
  const size_t n = length / kDaySwnRecord;
  out.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const BYTE* r = data + i * kDaySwnRecord;
    DeepWarnEvent& e = out[i];
    std::memset(&e, 0, sizeof e);
    std::memcpy(&e.nMarket, r, 2);
    std::memcpy(e.Code, r + 2, 6);
    std::memcpy(reinterpret_cast<BYTE*>(&e) + 25, r + 9, 20);
    e.byHour = r[29];
    std::memcpy(&e.nMinSec, r + 30, 2);
  }
  return out;
}

std::vector<DeepWarnEvent> DecodeDeepWarnFile(const BYTE* data, size_t length) {
  std::vector<DeepWarnEvent> out;
  if (!data) return out;
  out.resize(length / kDeepWarnRecord);
  if (!out.empty()) std::memcpy(out.data(), data, out.size() * kDeepWarnRecord);
  for (DeepWarnEvent& e : out) e.Code[22] = 0;
  return out;
}

std::string DeepWarnRemoteName(int file, LONG tradeDate) {
  if (file >= 2 && file < kDeepWarnFiles) return kExtRemote[file - 2];
  char name[32];
  std::snprintf(name, sizeof name, file == 0 ? "yxhj/sz%06ld.swn" : "yxhj/sh%06ld.swn",
                static_cast<long>(tradeDate % 1000000));
  return name;
}

std::string DeepWarnLocalPath(int file) {
  return std::string(g_UserDir) + "tmp\\" + kLocalNames[std::clamp(file, 0, kDeepWarnFiles - 1)];
}

void SetDeepWarnFetcher(DeepWarnFetcher fetch) { g_fetch = std::move(fetch); }

void RebuildDeepWarnList(const std::vector<DeepWarnEvent> (&files)[kDeepWarnFiles]) {
  ResetDeepWarnList();
  size_t total = 0;
  for (const auto& f : files) total += f.size();
  std::vector<DeepWarnEvent>& list = g_MainForceEvents.events;
  list.reserve(total + 1000);
  for (const auto& f : files) list.insert(list.end(), f.begin(), f.end());
  // Slots: Shenzhen, Shanghai, then the extended groups A (futures and options), B (US), C (Hong
  // Kong), the order of the host's answer kinds.
  static const int kSlotOfFile[kDeepWarnFiles] = {0, 1, 4, 2, 3};
  for (int k = 0; k < kDeepWarnFiles; ++k)
    g_MainForceEvents.nextSerial[kSlotOfFile[k]] = files[k].empty() ? -1 : files[k].back().lSerial + 1;
  g_MainForceEvents.loaded = 1;
  std::sort(list.begin(), list.end(),
            [](const DeepWarnEvent& a, const DeepWarnEvent& b) { return CompareDeepWarnTime(a, b) < 0; });
  // The polls go on after the loaded events, not again through them.
  if (g_pHqProtocol) {
    for (int m = 0; m < 2; ++m)
      if (g_MainForceEvents.nextSerial[m] > 0)
        g_pHqProtocol->PushSequenceNumbers[m] =
            std::max(g_pHqProtocol->PushSequenceNumbers[m], g_MainForceEvents.nextSerial[m] - 1);
    for (int g = 0; g < 3; ++g)
      if (g_MainForceEvents.nextSerial[2 + g] > 0)
        g_pHqProtocol->DsPushSequenceNumbers[g] =
            std::max(g_pHqProtocol->DsPushSequenceNumbers[g], g_MainForceEvents.nextSerial[2 + g] - 1);
  }
}

BOOL LoadDeepWarnFiles() {
  std::vector<DeepWarnEvent> files[kDeepWarnFiles];
  const int last = g_bDsMainForce ? kDeepWarnFiles : 2;
  for (int k = 0; k < last; ++k) {
    const std::string local = DeepWarnLocalPath(k);
    if (g_fetch) g_fetch(DeepWarnRemoteName(k, g_lCodeTableDate).c_str(), local.c_str(), k < 2 ? 3 : 5);
    const std::vector<BYTE> data = ReadWhole(local);
    files[k] = k < 2 ? DecodeDaySwnFile(data.data(), data.size()) : DecodeDeepWarnFile(data.data(), data.size());
  }
  if (files[0].empty() || files[1].empty()) return FALSE;
  RebuildDeepWarnList(files);
  return TRUE;
}

BOOL IsDeepWarnKindShown(int kind) {
  if (kind < 1 || kind > 15) return FALSE;
  return UserSettings.WarnCheck[kind] ? TRUE : FALSE;
}

int CompareDeepWarnTime(const DeepWarnEvent& a, const DeepWarnEvent& b) {
  const int ha = (a.byHour + 6) % 24, hb = (b.byHour + 6) % 24;
  if (ha != hb) return ha < hb ? -1 : 1;
  if (a.nMinSec != b.nMinSec) return a.nMinSec < b.nMinSec ? -1 : 1;
  return 0;
}

const StockInfo* FindDeepWarnStock(const DeepWarnEvent& e) {
  if (!g_pHqDataMgr) return nullptr;
  char code[24];
  std::memcpy(code, e.Code, sizeof e.Code);
  code[22] = 0;
  if (IsHome(e)) {
    code[6] = 0;
    return g_pHqDataMgr->FindStockByCodeInMarket(code, e.nMarket);
  }
  if (e.nMarket >= 2 && e.nMarket <= 125)
    if (const StockInfo* s = g_pHqDataMgr->FindExtStock(e.nMarket, code)) return s;
  return g_pHqDataMgr->FindStockByCode(code, TRUE);
}

int FilterDeepWarnEvents(std::vector<DeepWarnEvent>* out, int filter, int* current) {
  if (!out) return 0;
  const int cur = GetCurGpIndex();
  if (current) *current = cur;
  const StockInfo* curStock = cur >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(cur) : nullptr;
  std::vector<int> mine;
  if (filter == 2) {
    mine.resize(10000);
    mine.resize(static_cast<size_t>(std::max(GetCustomBlockGp(0, mine.data(), 10000, FALSE), 0)));
  }
  out->clear();
  out->reserve(g_MainForceEvents.events.size() + 1);
  for (DeepWarnEvent& e : g_MainForceEvents.events) {
    e.Code[22] = 0;
    if (!IsDeepWarnKindShown(e.nKind)) continue;
    bool pass = false;
    switch (filter) {
      case 0: pass = IsHome(e) && (!Is880(e) || HasSectorBlockData(e.Code)); break;
      case 1: {
        const StockInfo* s = FindDeepWarnStock(e);
        pass = InSecondTab(e, s && g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(s) : -1);
        break;
      }
      case 2: {
        const StockInfo* s = FindDeepWarnStock(e);
        const int index = s && g_pHqDataMgr ? g_pHqDataMgr->GetIndexOf(s) : -1;
        pass = index >= 0 && std::find(mine.begin(), mine.end(), index) != mine.end();
        break;
      }
      case 3:
        pass = curStock && curStock->nMarket == e.nMarket && std::strcmp(curStock->Code, e.Code) == 0;
        break;
      case 4: pass = !IsHome(e) && FindDeepWarnStock(e) != nullptr; break;
      default: break;
    }
    if (pass) out->push_back(e);
  }
  return static_cast<int>(out->size());
}

const char* DeepWarnLabel(const DeepWarnEvent& e) {
  static const char* const k1[] = {"拖拉机买", "拖拉机卖"};
  static const char* const k2[] = {"挂买(估)", "撤买(估)", "挂卖(估)", "撤卖(估)"};
  static const char* const k3[] = {"主力买入", "主力卖出", "主力买卖"};
  static const char* const kPlain[] = {"加速拉升", "加速下跌", "低位反弹", "高位回落", "撑杆跳高", "平台跳水"};
  static const char* const kFutures[] = {"特大多开", "特大多平", "特大空开", "特大空平"};
  const int d = e.byDirection;
  switch (e.nKind) {
    case 1: return d < 2 ? k1[d] : "";
    case 2: return d < 4 ? k2[d] : "";
    case 3: return d < 3 ? k3[d] : "";
    case 4: case 5: case 6: case 7: case 8: case 9: return kPlain[e.nKind - 4];
    case 10: return e.fValue1 > 0 ? "单笔冲涨" : "单笔冲跌";
    case 11: return "区间放量";
    case 12: case 13: case 14: case 15: return kFutures[e.nKind - 12];
    default: return "";
  }
}

int DeepWarnColorSlot(const DeepWarnEvent& e) {
  switch (e.nKind) {
    case 1: return kSlotLine3;
    case 2: return e.byDirection == 1 || e.byDirection == 2 ? kSlotDown : kSlotUp;
    case 3: return e.byDirection == 0 ? kSlotUp : e.byDirection == 1 ? kSlotDown : kSlotText;
    case 4: case 6: case 8: case 12: case 15: return kSlotUp;
    case 5: case 7: case 9: case 13: case 14: return kSlotDown;
    case 10: return e.fValue1 > 0 ? kSlotUp : kSlotDown;
    case 11: return e.fValue2 > 0.0001f ? kSlotUp : e.fValue2 < -0.0001f ? kSlotDown : kSlotVolume;
    default: return kSlotFlat;
  }
}

std::string FormatDeepWarnEvent(const StockInfo* stock, int decimals, const DeepWarnEvent* event) {
  if (!stock || !event) return std::string();
  const DeepWarnEvent& e = *event;
  char b[96] = {};
  switch (e.nKind) {
    case 1: {
      // Bytes 36..44: the order count, the first volume, the volume step.
      BYTE raw[9];
      std::memcpy(raw, &e.fValue2, 4);
      std::memcpy(raw + 4, e.Rest, 5);
      int32_t first = 0, step = 0;
      std::memcpy(&first, raw + 1, 4);
      std::memcpy(&step, raw + 5, 4);
      const int n = raw[0];
      std::snprintf(b, sizeof b, decimals == 3 ? "%.3f/(%d-%d)×%d" : "%.2f/(%d-%d)×%d", e.fValue1, first,
                    first + (n - 1) * step, n);
      break;
    }
    case 2: {
      const double avg = std::fabs(e.fValue2) > 1e-9 ? e.fValue1 / e.fValue2 : 0;
      std::snprintf(b, sizeof b, decimals == 3 ? "%.3f/%.0f" : "%.2f/%.0f", avg, e.fValue2 / TradingUnit(stock, e));
      break;
    }
    case 3:
      std::snprintf(b, sizeof b, "%.*f/%.0f", PairDecimals(decimals), e.fValue1, e.fValue2 / TradingUnit(stock, e));
      break;
    case 4: case 5: case 6: case 7: case 8: case 9: case 10:
      std::snprintf(b, sizeof b, "%.2f％", e.fValue1 * 100);
      break;
    case 11:
      if (std::fabs(e.fValue2) > 0.0001f) std::snprintf(b, sizeof b, "%.1f倍%.2f％", e.fValue1, e.fValue2 * 100);
      else std::snprintf(b, sizeof b, "%.1f倍", e.fValue1);
      break;
    case 12: case 13: case 14: case 15:
      std::snprintf(b, sizeof b, "%.*f/%.0f", PairDecimals(decimals), e.fValue1, e.fValue2);
      break;
    default: return std::string();
  }
  return ToTradStr(b);
}
