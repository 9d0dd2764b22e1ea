// The program's tables for the keyboard wizard: the store's securities and former names, the
// formula engine's indicators, the sectors, the layout list and the user's shortcuts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/editions.h"
#include "app/embui.h"
#include "app/manifest.h"
#include "app/qsedition.h"
#include "app/rightsrecord.h"
#include "app/settings/periodtable.h"
#include "app/settings/usersettings.h"
#include "comm/hostconnect.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/basedata/extralists.h"
#include "datastore/classify/relatedstocks.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/marketclock.h"
#include "formula/formulaglue.h"
#include "login/accountkinds.h"
#include "frame/extmarketmenu.h"
#include "frame/keyguymatch.h"
#include "sectors/blocks/customblocks.h"
#include "sectors/blocks/serverblocks.h"
#include "units/padlist.h"
#include "units/shortcutfile.h"
#include "trade/handover.h"

namespace {

// Upper bound for the CustomSectorCount scan. It equals the gap between kKgSector and kKgRegion
// (40402 - 40002), so sector 399 still lies below the region codes.
constexpr int kMaxCustomSectors = 400;
// kKgCombination lies 1600 above kKgSector, so sector 1600 corresponds to code 41602 and sector
// 1999 to 42001.
constexpr int kMaxCombinations = 400;  // sectors 1600 to 1999

// Adapter without data of its own: each answer is read from the program's globals at the time of
// the call, so a count can change between two calls. A manager that is not there yet gives a count
// of 0, a null record or an empty name. The methods with output pointers write them just before
// returning true.
class ProgramSource : public KeyGuySource {
 public:
  // Refreshes the one shared flags object and returns a reference to it, so a reference kept from
  // an earlier call also shows the new values. A value set elsewhere in a field assigned here
  // lasts until the next call.
  const KeyGuyFlags& Flags() const override {
    KeyGuyFlags& f = ProgramKeyGuyFlags();
    f.hasDS = g_HasDS;
    f.dsConnected = g_bHostOnline[kExtHost] ? 1 : 0;  // logged in to the extended host now
    f.hkVersion = g_HKVersion;
    f.dzVersion = g_DZVersion;
    f.onlyHK = g_OnlyHK;
    f.hkMarket = g_HasHKMarket;
    f.usMarket = g_HasUSMarket;
    f.hkRight = g_UserRight.bHKRight;
    f.futuresModule = g_CTPWTVersion;
    f.brokerTradeModule = g_QSWTVersion;
    f.hasBatchZQ = g_HasBatchZQ;
    f.useSWHY = g_UseSWHY;
    // Replaces the default of 22 given in the struct.
    f.oftenUseCount = UserSettings.nOftenUseZb;
    f.periodCount = g_nDiyPeriodCount;
    f.productList = g_ProductList.empty() ? 0 : 1;   // in use once the manifest was loaded
    f.futuresLoggedIn = IsCtpJyLogin() ? 1 : 0;
    // The trading host's one-key cancel; its account is no credit account, so the margin-trading
    // flag stays 0.
    f.oneKeyGrid = HasOneKeyCancel() ? 1 : 0;
    f.brokerEdition = GetQsEditionNumber();
    return f;
  }
  // Stays 0 until the store reports itself loaded, which also makes Domestic refuse every index
  // before then.
  int DomesticCount() const override {
    return g_pHqDataMgr && g_pHqDataMgr->IsLoaded() ? g_pHqDataMgr->GetStockCount(10) : 0;
  }
  const StockInfo* Domestic(int index) const override {
    // The range test covers a missing manager too: the count is then 0, so the pointer is not
    // followed.
    return index >= 0 && index < DomesticCount() ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
  }
  bool HasSectorData(int index) const override {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    return s && HasSectorBlockData(s->Code);
  }
  int ExtCount() const override { return g_pHqDataMgr ? g_pHqDataMgr->GetExtCount() : 0; }
  const StockInfo* Ext(int j) const override {
    // Turns the list position into a global index, so j = 5 asks for 20005. The range of j is not
    // tested here.
    return g_pHqDataMgr ? g_pHqDataMgr->GetExtStockInternal(kExtIndexBase + j) : nullptr;
  }
  int FormerCount() const override {
    const RenameRecord* t = nullptr;
    return g_pHqDataMgr ? g_pHqDataMgr->GetProfileCount(&t) : 0;
  }
  const RenameRecord* Former(int i) const override {
    const RenameRecord* t = nullptr;
    // The table start is fetched again on each call, together with the count that bounds i.
    const int n = g_pHqDataMgr ? g_pHqDataMgr->GetProfileCount(&t) : 0;
    return t && i >= 0 && i < n ? t + i : nullptr;
  }
  int ResolveSecurity(int market, const char* code) const override {
    return g_pHqDataMgr && code ? g_pHqDataMgr->GetIndexByMarketCode(code, static_cast<short>(market))
                                : -1;
  }
  bool FindShortcut(const char* text, int* market, std::string* code) const override {
    auto it = UserShortcuts.find(text);
    if (it == UserShortcuts.end()) return false;
    *market = it->second.market;
    *code = it->second.code;
    return true;
  }
  int IndicatorCount(int kind) const override {
    return g_pCalcInterface ? g_pCalcInterface->GetIndexNum(static_cast<BYTE>(kind)) : 0;
  }
  bool IndicatorInfo(int kind, int i, std::string* name, std::string* desc) const override {
    const tag_INDEXINFO* r =
        g_pCalcInterface ? g_pCalcInterface->GetIndexInfo(static_cast<BYTE>(kind), i) : nullptr;
    if (!r) return false;
    *name = r->acName;
    *desc = r->acDesc;
    return true;
  }
  int CustomSectorCount() const override {
    // Custom sectors are blocks 2 and up, and the first empty name ends the count: blocks 2, 3 and
    // 4 named and 5 empty give 3.
    int k = 0;
    while (k < kMaxCustomSectors && !GetBlockName(k + 2).empty()) ++k;
    return k;
  }
  std::string CustomSectorName(int k) const override { return GetBlockName(k + 2); }
  std::string CustomSectorStem(int k) const override { return GetBlockStem(k + 2); }
  int SectorCount(int list) const override {
    switch (list) {
      case kIndustries:
        // SectorName must pick the same table number by the same flag, or the positions counted
        // here would name other industries.
        return g_pBlockCfgData ? g_pBlockCfgData->GetCount(g_UseSWHY ? 3 : 1) : 0;
      case kConcepts: return GetSectorCount(kGnSectors);
      case kStyles: return GetSectorCount(kFgSectors);
      case kIndexMembers: return GetSectorCount(kZsSectors);
      case kUsSectors: return g_pBlockCfgData ? g_pBlockCfgData->GetUsSectorCount() : 0;
      case kHkIndustries: return g_pBlockCfgData ? g_pBlockCfgData->GetCount(5) : 0;
      case kUsIndustries: return g_pBlockCfgData ? g_pBlockCfgData->GetCount(6) : 0;
      case kHkSectors: return GetHkBlockCount();
      case kCombinations:
        // The local composite indices, sectors 1600 up.
        return g_pLocalStkMng ? std::min(g_pLocalStkMng->GetIndexCount(), kMaxCombinations) : 0;
      default: return 0;
    }
  }
  std::string SectorName(int list, int i) const override {
    if (list == kIndustries && g_pBlockCfgData) {
      const char* n = g_pBlockCfgData->GetName(g_UseSWHY ? 3 : 1, i);
      return n ? n : "";
    }
    if ((list == kHkIndustries || list == kUsIndustries) && g_pBlockCfgData) {
      const char* n = g_pBlockCfgData->GetName(list == kHkIndustries ? 5 : 6, i);
      return n ? n : "";
    }
    if (list == kHkSectors) return GetHkBlockName(i);
    if (list == kCombinations) {
      // Applies the same cap as SectorCount, so a position refused there gets an empty name here.
      if (!g_pLocalStkMng || i < 0 || i >= std::min(g_pLocalStkMng->GetIndexCount(), kMaxCombinations))
        return {};
      // Sized by the full count, not the capped one, because GetIndexList is given no buffer size.
      // With 450 composites, 450 records are fetched and positions 0 to 399 can be named.
      std::vector<LocalIndexInfo> all(static_cast<size_t>(g_pLocalStkMng->GetIndexCount()));
      g_pLocalStkMng->GetIndexList(all.data());
      const char* n = all[static_cast<size_t>(i)].Name;
      // The length is bounded by the field, so a name that fills it without a closing zero is
      // still read correctly.
      return std::string(n, strnlen(n, sizeof all[0].Name));
    }
    if (list == kUsSectors && g_pBlockCfgData) {
      const UsSectorEntry* e = g_pBlockCfgData->GetUsSector(i);
      return e ? std::string(e->Name, strnlen(e->Name, sizeof e->Name)) : "";
    }
    // Any other list falls through to kZsSectors here, so the next test must reject it. Without
    // that test, kUsSectors with no block configuration would return an index-member name.
    const int kind = list == kConcepts ? kGnSectors : list == kStyles ? kFgSectors : kZsSectors;
    if (list != kConcepts && list != kStyles && list != kIndexMembers) return {};
    auto table = GetSectorTable(kind);
    if (!table || i < 0 || i >= static_cast<int>(table->size())) return {};
    const SectorRecord& r = (*table)[static_cast<size_t>(i)];
    return std::string(r.Name, strnlen(r.Name, sizeof r.Name));
  }
  // The market-category table as it stands.
  int CategoryCount() const override { return static_cast<int>(MarketCategories().size()); }
  int CategoryNumber(int i) const override {
    // Walks the menu groups in order and counts down i on positive entries alone, since the &&
    // skips the decrement for the rest. With entries 3, 0, 5 and i = 1, the 3 lowers i to 0, the 0
    // is passed over and 5 is returned. Past the last entry the result is 0.
    for (int g = 0; g < g_nGuiMarketNum && g < kMaxGuiMarkets; ++g)
      for (short m : g_GuiMarkets[g].Market)
        if (m > 0 && i-- == 0) return m;
    return 0;
  }
  std::string CategoryName(int number) const override { return GetMarketCategoryName(number); }
  int LayoutCount() const override {
    // The system and cloud layouts stand first in PadList and are left out. With 10 and 4 of them
    // in a list of 20, the count is 6; a shorter list gives 0.
    const int first = PadSysCount + PadCloudCount;
    return static_cast<int>(PadList.size()) > first ? static_cast<int>(PadList.size()) - first : 0;
  }
  std::string LayoutKey(int j) const override { return Pad(j).shortcutText; }
  std::string LayoutStem(int j) const override { return Pad(j).stem; }
  std::string LayoutName(int j) const override { return Pad(j).showName; }
  // 1 the initial layout of the settings, 2 the linked one, 0 neither (by the layout's name).
  int LayoutRole(int j) const override {
    // The initial layout is tested first, so a layout named in both settings gets 1.
    const char* name = Pad(j).name;
    if (std::strcmp(name, UserSettings.UserDef_CudPad) == 0) return 1;
    return std::strcmp(name, UserSettings.GPVip_CudPad) == 0 ? 2 : 0;
  }
  // The web shortcut entries of the extra lists: key, name (the first further text), link.
  int AreaCount() const override { return g_pExtraDataLists ? g_pExtraDataLists->GetLinkCount() : 0; }
  bool AreaEntry(int i, std::string* key, std::string* name, std::string* link) const override {
    const WebLinkEntry* e = g_pExtraDataLists ? g_pExtraDataLists->GetLink(i) : nullptr;
    if (!e) return false;
    *key = std::string(e->Key, strnlen(e->Key, sizeof e->Key));
    *name = std::string(e->Text2, strnlen(e->Text2, sizeof e->Text2));
    *link = std::string(e->Url, strnlen(e->Url, sizeof e->Url));
    return true;
  }
  int ProductCount() const override { return static_cast<int>(g_ProductList.size()); }
  bool ProductEntry(int j, std::string* name, bool* enabled) const override {
    if (j < 0 || j >= ProductCount()) return false;
    // The leading :: is needed because the method of the same name hides the record type inside
    // this class.
    const ::ProductEntry& e = g_ProductList[static_cast<size_t>(j)];
    *name = std::string(e.name, strnlen(e.name, sizeof e.name));
    *enabled = e.enabled != 0;
    return true;
  }

 private:
  // Maps a layout position to its PadList entry by the same offset LayoutCount subtracts. It does
  // no range test, so j must be from 0 to LayoutCount() - 1.
  static const PadInfo& Pad(int j) {
    return PadList[static_cast<size_t>(PadSysCount + PadCloudCount + j)];
  }
};

}  // namespace

KeyGuyFlags& ProgramKeyGuyFlags() {
  // Built on the first call with the struct's defaults. It is handed out writable, and
  // ProgramSource::Flags fills this same object.
  static KeyGuyFlags f;
  return f;
}

KeyGuySource& ProgramKeyGuySource() {
  // One instance serves all callers, created on first use and seen by them through the base class.
  static ProgramSource s;
  return s;
}
