// CComView2's layouts: reading a layout file into units and areas, writing it back, the group and
// fixed securities, opening a layout by its list index (6657), the new blank layout and the
// layout tab bar (6658).
#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/bigdatacfg.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/sync/postlogin.h"
#include "datastore/classify/categorylist.h"
#include "datastore/hqdatamgr.h"
#include "platform/docview/winapp.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/win/winbase.h"
#include "toolkit/inputdlg.h"
#include "trade/tradecheck.h"
#include "toolkit/switchex.h"
#include "toolkit/tabbar.h"
#include "units/comview2.h"
#include "units/hostunit.h"
#include "units/layoutload.h"
#include "units/padlist.h"
#include "units/unitmsg.h"
#include "units/unittypes.h"
#include "units/webunithooks.h"

// One-shot start security for group 1. A value of 0 or more is taken by the next LoadLayout that
// finds its file and is then reset to -1, which means none.
int g_nPadStartSecurity = -1;
// Carries a K-line unit's InitShowNum across its creation: ApplyPreCreationKeys sets it while no
// unit exists yet, and ApplyPostCreationKeys puts it back to -1 so that the next chart does not
// inherit it.
int g_nPendingBarCount = -1;
int g_nPadOpenCount = 0;
// Stamped by OnOpenPad before it finds out whether the layout is already open, so a request that
// ends up changing nothing still moves it.
DWORD g_dwPadOpenTick = 0;

namespace {

constexpr char kTooManyPads[] =
    "超过系统支持的最大定制版面数!\r\n呵,看来您就是传说中的Qel版面控^_^";

constexpr int kJelkFeatureStyle = 706;   // JELK_FEATURE

// Sub-styles that need the extended host: ZST_HSI, ZST_IFL8, FXT_HSI, FXT_IFL8.
bool StyleNeedsExt(int style) { return style == 58 || style == 59 || style == 107 || style == 108; }

void WriteText(CLayoutFileWriter& w, const char* sec, const char* key, const char* v) {
  w.Write(sec, key, v);
}

// The loader's question for a value its layout leaves empty (the one-line input dialog): the
// answer, at most maxLen bytes; "" when cancelled, and when a file or component name was asked
// for and the answer is not a plain name.
std::string AskLayoutValue(CWnd* owner, const std::string& caption, const char* prompt,
                           size_t maxLen, bool plainName) {
  CInputDlg dlg(owner);
  dlg.m_strCaption = caption.c_str();
  dlg.m_strPrompt = prompt;
  if (dlg.DoModal() != IDOK) return {};
  std::string typed = static_cast<const char*>(dlg.m_strText);
  // The cut comes before the plain-name test, so the test sees exactly the text that is returned.
  if (typed.size() > maxLen) typed.resize(maxLen);
  if (plainName && !typed.empty() && !IsPlainFileName(typed.c_str())) return {};
  return typed;
}

// "[STEPn]" and the question, as the loader titles its dialogs.
std::string SectionCaption(const char* section, const char* question) {
  return std::string("[") + section + "]" + question;
}

}  // namespace

// Looks up the store indices of the fixed indexes afresh. OnOpenPad runs it before LoadLayout
// because the multi-security lists fall back on the kFixSHDP entry while the units are being set
// up. Without a store the old indices stay.
void CComView2::ResolveFixedSecurities() {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return;
  m_nFixedGp[kFixHS300] = store->GetIndexByNumCode(300, 1);
  m_nFixedGp[kFixSHDP] = store->GetIndexByNumCode(999999, 1);
  m_nFixedGp[kFixZXB] = store->GetIndexByNumCode(399005, 0);
  m_nFixedGp[kFixCYB] = store->GetIndexByNumCode(399006, 0);
  m_nFixedGp[kFixSZDP] = store->GetIndexByNumCode(399001, 0);
  // With the extended data present the security is looked up by market and code, and -1 stands for
  // a miss. Without it the search goes by the code alone and the market argument is not used.
  auto ext = [store](int market, const char* code) {
    if (g_HasDS) {
      const StockInfo* s = store->FindExtStock(market, code);
      return s ? store->GetIndexOf(s) : -1;
    }
    return store->GetIndexByCode(code, TRUE);
  };
  m_nFixedGp[kFixHSI] = ext(27, "HSI");
  m_nFixedGp[kFixIFL8] = ext(47, "IFL8");
}

// Turns the GPSetCode_Code1.. texts into store indices. Key i fills m_nGroupGp[i - 1], the same
// element the linkage reaches as group - 8, so Code1 belongs to group 8. needExt is only ever
// raised here, so the caller must start it at FALSE; it may be null when the answer is no longer
// wanted.
void CComView2::ReadGroupSecurities(const char* file, BOOL* needExt) {
  for (int i = 1; i <= kLayoutGroupCount; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "GPSetCode_Code%d", i);
    const std::string text = GetProfileText(file, kLayoutHeaderSection, key,
                                            DefaultGroupSecurityText(i).c_str(), 63);
    int market = 0;
    char code[23];
    int index = -1;
    if (ParseLayoutSecurity(text.c_str(), &market, code)) {
      // Markets 0 and 1 are served without the extended host; another market number in a parsed
      // text asks for it, whether or not the security is then found.
      if (market != 0 && market != 1 && needExt) *needExt = TRUE;
      index = ResolveLayoutSecurity(market, code);
    }
    // A text that cannot be parsed or found still gives the group an index of its own: group key 3
    // falls back to 1000 + 3 - 1 = 1002.
    m_nGroupGp[i - 1] = index >= 0 ? index : 1000 + i - 1;
  }
}

// Stores each group's security as market_code, the form ParseLayoutSecurity reads back: market 1
// with code 999999 becomes "1_999999". The index itself is not stored. A group whose index has no
// security in the store gets no key, and on loading such a key reads as the group's default text.
void CComView2::WriteGroupSecurities(CLayoutFileWriter& w) {
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return;
  for (int i = 1; i <= kLayoutGroupCount; ++i) {
    const StockInfo* s = store->GetStockByIndex(m_nGroupGp[i - 1]);
    if (!s) continue;
    char key[32], value[48];
    std::snprintf(key, sizeof key, "GPSetCode_Code%d", i);
    std::snprintf(value, sizeof value, "%d_%.9s", s->nMarket, s->Code);
    w.Write(kLayoutHeaderSection, key, value);
  }
}

// Makes at most one connection attempt per flag. LoadLayout shares a single flag between the group
// securities and the steps, so a host that cannot be reached delays a layout once and not again
// for each unit that wants it.
void CComView2::EnsureExtHost(BOOL* done) {
  if (*done) return;
  *done = TRUE;
  // The flag is already set at this point, so an attempt that fails, or is not needed, is not
  // repeated either.
  const CHostConnect* ext = GetHostConnect(kExtHost);
  if (!g_HasDS || (ext && ext->IsConnected())) return;
  int result = 0;
  ConnectDsHost(0, &result, 0);
  const CHqDataMgr* store = g_pHqDataMgr;
  if (!store) return;
  // ResolveFixedSecurities ran before the host was connected, so these two may have been missed
  // then. A lookup that still finds nothing leaves the earlier value in place.
  if (const StockInfo* s = store->FindExtStock(27, "HSI")) m_nFixedGp[kFixHSI] = store->GetIndexOf(s);
  if (const StockInfo* s = store->FindExtStock(47, "IFL8")) m_nFixedGp[kFixIFL8] = store->GetIndexOf(s);
}

// Fills the slot's arrays from section n before the unit of that slot is created, for values the
// creation or the host connection depends on. A position outside 0..kMaxUnits - 1 is ignored,
// since it indexes those arrays directly. needExt is raised when the unit will want the extended
// host and is never lowered.
void CComView2::ApplyPreCreationKeys(const char* file, int n, const LayoutStepKeys& k,
                                     int position, BOOL* needExt) {
  const std::string sec = StepSection(n);
  const char* s = sec.c_str();
  if (position < 0 || position >= kMaxUnits) return;
  switch (k.type) {
    case 8: {
      m_nGPType[position] = GetProfileIntKey(file, s, "GPType", 6);
      m_nBlockFlag[position] = GetProfileIntKey(file, s, "BlockFlag", 0);
      // A sector stored by name wins over its stored number (the positions move as the
      // server's sector files change); an unknown name leaves the number.
      if (m_nBlockFlag[position] >= 700) {
        // The number range picks the sector kind, and the position counts from the base of that
        // range. With BlockFlag 1012 the kind is 1 and FGBlockName is looked up; if that sector
        // now stands at position 15, the flag becomes 1000 + 15 = 1015. SaveLayout writes a name
        // only for 700..1599, so a larger flag saved by it has no name to look up and keeps its
        // number.
        const int bf0 = m_nBlockFlag[position];
        const int kind = bf0 >= 1300 ? 2 : bf0 >= 1000 ? 1 : 0;
        static const char* const kNameKey[] = {"ConceptBlockName", "FGBlockName", "ZSBlockName"};
        static const int kBase[] = {700, 1000, 1300};
        const std::string name = GetProfileText(file, s, kNameKey[kind], "", 49);
        const int at = name.empty() ? -1 : FindServerSector(kind, name.c_str());
        if (at >= 0) m_nBlockFlag[position] = kBase[kind] + at;
      }
      const int gp = m_nGPType[position], bf = m_nBlockFlag[position];
      // Tested on the values as read, before the replacement below, so the need is reported even
      // without extended data; LoadLayout's hook checks g_HasDS itself before it connects.
      if (gp >= 50 || bf >= 3500) *needExt = TRUE;
      // List types 50..299 cannot be filled without the extended data, so the grid starts on list
      // type 6 with no block instead. Types of 300 and above keep their values.
      if (!g_HasDS && gp >= 50 && gp < 300) {
        m_nGPType[position] = 6;
        m_nBlockFlag[position] = -1;
      }
      m_nZAFMode[position] = GetProfileIntKey(file, s, "ZAFMode", 0);
      m_nLineSelMode[position] = GetProfileIntKey(file, s, "LineSelMode", 0);
      m_nGridNoSwitch[position] = GetProfileIntKey(file, s, "GridNoSwitch", 0);
      m_bGridFlag[position] = 1;
      break;
    }
    case 13:
      // Only a look ahead for the host: the category is read again and handed to the ranking unit
      // in ApplyPostCreationKeys.
      if (GetProfileIntKey(file, s, "GPType", 6) > 49) *needExt = TRUE;
      break;
    // These unit types ask for the extended host whatever their own keys hold, because the
    // connection has to be tried before the unit is made.
    case 37: case 39: case 40: case 41: case 42: case 43: case 44: case 45:
      *needExt = TRUE;
      break;
    case 1:
      g_nPendingBarCount = GetProfileIntKey(file, s, "InitShowNum", -1);
      break;
    case 61: {
      const std::string cfg = GetProfileText(file, s, "CfgName", "", 127);
      std::snprintf(m_szCfgName[position], 128, "%s", cfg.c_str());
      break;
    }
    case 70: {
      std::string id = GetProfileText(file, s, "JelkFeatureID", "", 127);
      // Only this sub-style asks for a missing id. The answer goes into the layout file at once,
      // so the question does not return on the next load; a cancelled or refused answer leaves the
      // id empty and it is asked again.
      if (id.empty() && k.style == kJelkFeatureStyle) {
        id = AskLayoutValue(this, "请输入交易功能FeatureID", "请输入交易功能FeatureID", 127, true);
        if (!id.empty()) WritePrivateProfileString(s, "JelkFeatureID", id.c_str(), file);
      }
      std::snprintf(m_szFeatureId[position], 128, "%s", id.c_str());
      break;
    }
    default:
      break;
  }
  // The sub-style alone can need the host, independent of the unit type handled above.
  if (StyleNeedsExt(k.style)) *needExt = TRUE;
}

// Hands the remaining keys of section n to the unit just made. Type and style come from the slot's
// arrays and not from the step's keys, so the slot must be filled before this runs. The unit
// pointer is null when the position lies beyond the slots in use; the arrays are still filled
// then, but the hooks are not called.
void CComView2::ApplyPostCreationKeys(const char* file, int n, int position) {
  const std::string sec = StepSection(n);
  const char* s = sec.c_str();
  CUnitBase* unit = position < m_Slots.nCount ? m_Slots.pUnit[position] : nullptr;
  const int type = m_nUnitType[position];
  const int style = m_nUnitStyle[position];
  switch (type) {
    case 0: case 1: case 2: {
      LayoutChartKeys keys;
      if (type == 0) {
        m_nZstYAxisEmpty[position] = GetProfileIntKey(file, s, "ZstYAxisEmpty", 0);
        keys.areaMode = m_nZstYAxisEmpty[position];
        keys.subChart = GetProfileIntKey(file, s, "ZstStyle", -1);
      } else if (type == 1) {
        g_nPendingBarCount = -1;
        m_nFxtYAxisEmpty[position] = GetProfileIntKey(file, s, "FxtYAxisEmpty", 0);
        keys.areaMode = m_nFxtYAxisEmpty[position];
        keys.colorK = GetProfileText(file, s, "FxtColorIndex", "", 13);
        keys.expert = GetProfileText(file, s, "FxtExpIndex", "", 13);
        LayoutKlineKeys kk;
        kk.windows = GetProfileIntKey(file, s, "WndNum", 0);
        // The file counts periods from 1 and the chart from 0: FXPeriod 5 gives period 4, and a
        // missing key gives -1. SaveLayout adds the 1 back.
        kk.period = GetProfileIntKey(file, s, "FXPeriod", 0) - 1;
        // The formula keys run from Formula01 to Formula10 at most, while kk.windows is passed on
        // as the file has it: WndNum 12 reads ten names and still reports 12 windows.
        for (int j = 0; j < std::min(kk.windows, 10); ++j) {
          char key[16];
          std::snprintf(key, sizeof key, "Formula%02d", j + 1);
          kk.formula[j] = GetProfileText(file, s, key, "", 31);
        }
        if (unit && GetLayoutKlineHooks().apply) GetLayoutKlineHooks().apply(unit, kk);
      } else {
        keys.showPkxd = GetProfileIntKey(file, s, "ShowPkxd", 0);
      }
      if ((type == 0 && style == 63) || (type == 1 && style == 121)) {
        // The multi-security list; an entry not found shows the Shanghai composite.
        keys.hasList = TRUE;
        // A missing MulGPNum counts as one entry, and a larger number is cut to kLayoutGroupCount
        // because the default texts exist per group key.
        const int count = std::min(GetProfileIntKey(file, s, "MulGPNum", 1), kLayoutGroupCount);
        keys.curSwitch = GetProfileIntKey(file, s, "CurSwitch", 0);
        for (int j = 0; j < count; ++j) {
          char key[32];
          std::snprintf(key, sizeof key, "GPSetCode_Code%d", j + 1);
          const std::string text = GetProfileText(file, s, key, DefaultGroupSecurityText(j + 1).c_str(), 63);
          int market = 0;
          char code[23];
          int index = ParseLayoutSecurity(text.c_str(), &market, code) ? ResolveLayoutSecurity(market, code) : -1;
          // The entry is replaced and not dropped, which keeps the list's length and with it the
          // meaning of CurSwitch as a position. The slot is marked so that the replacement can be
          // told from a stored choice.
          if (index < 0) {
            index = m_nFixedGp[kFixSHDP];
            m_bSecuritySubstituted[position] = 1;
          }
          keys.list.push_back(index);
        }
      }
      // Called last, so that the list is complete when the chart receives its keys in one piece.
      // Types 0, 1 and 2 all pass here, each with only its own fields filled.
      if (unit && GetLayoutChartKeysHook()) GetLayoutChartKeysHook()(unit, type, keys);
      break;
    }
    case 8: {
      IListUnit* grid = unit ? unit->AsListUnit() : nullptr;
      // GridNoSwitch was read into the slot by ApplyPreCreationKeys; it can take effect only now
      // that there is a grid to tell.
      if (grid && m_nGridNoSwitch[position]) grid->SetSwitchBarHidden(TRUE);
      // The category page (sub-style - 800) was handed to the grid's creation.
      if (grid && g_HasDS)
        if (const int which = GetProfileIntKey(file, s, "WhichGUI", 0)) grid->SelectExtGroup(which);
      break;
    }
    case 22:
      m_nGlhqToZst[position] = GetProfileIntKey(file, s, "GlhqToZst", 0);
      if (unit) unit->UnitProc(kUmSetGlhqToZst, static_cast<WPARAM>(m_nGlhqToZst[position]), 0);
      break;
    case 37: case 39: case 40: case 41: case 42: {
      LayoutOptionKeys keys;
      keys.underMarket = GetProfileIntKey(file, s, "underlysetcode", -1);
      const std::string code = GetProfileText(file, s, "underlycode", "", 21);
      std::snprintf(keys.underCode, sizeof keys.underCode, "%s", code.c_str());
      // The strategy field has two key names: "defid" for type 37 and "cl" for types 39 to 41.
      // Type 42 has only its underlying. SaveLayout follows the same split, so the two must be
      // changed together.
      if (type == 37) {
        keys.strategy = GetProfileIntKey(file, s, "defid", 0);
      } else if (type != 42) {
        keys.leftMonth = GetProfileIntKey(file, s, "lmonth", 0);
        keys.rightMonth = GetProfileIntKey(file, s, "rmonth", 0);
        keys.strategy = GetProfileIntKey(file, s, "cl", 0);
        keys.page = GetProfileIntKey(file, s, "pk", 0);
      }
      const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
      if (unit && hooks.apply) hooks.apply(unit, type, keys);
      break;
    }
    case 17: {
      WebUnitSetup setup;
      setup.url = GetProfileText(file, s, "Url", "", 258);
      setup.zsCheck = GetProfileIntKey(file, s, "ZSCheck", 1);
      setup.autoRefreshMin = GetProfileIntKey(file, s, "AutoRefreshMin", 0);
      // The cloud layout "WEBPAD" shows the address its internal command handed over.
      if (m_nPadKind == 2 && strcasecmp(m_strLoadName.c_str(), "WEBPAD") == 0) setup.pendingUrl = 1;
      // The layout "RUDA" of the broker "Golvask" shows the broker's service page of the program.
      if (std::strcmp(g_szBrokerName, "Golvask") == 0 && strcasecmp(m_strLoadName.c_str(), "RUDA") == 0 &&
          setup.url.size() > 1 &&
          (std::strstr(setup.url.c_str() + 1, "service.htm") || std::strstr(setup.url.c_str() + 1, "service_new.htm")))
        setup.url = IsBrokerInList() ? "##homepath##pages\\service_new.htm" : "##homepath##pages\\service.htm";
      // With no address and none pending, the web unit is left as it was created.
      if (setup.url.empty() && !setup.pendingUrl) break;
      SetWebUnitUrl(unit, setup);
      break;
    }
    case 13: {
      LayoutRankKeys keys;
      keys.category = GetProfileIntKey(file, s, "GPType", 6);
      keys.layoutCode = GetProfileIntKey(file, s, "SortNum", 2);
      keys.items = GetProfileText(file, s, "NewSortOpt", "", 99);
      // SaveLayout writes this key with the keys common to all units, not in its branch for type
      // 13, and leaves it out for fixed layouts.
      keys.locked = GetProfileIntKey(file, s, "IsLocked", 0);
      if (unit && GetLayoutRankHooks().apply) GetLayoutRankHooks().apply(unit, keys);
      break;
    }
    case 28: {
      // The information unit's topic number (not written back).
      int topic = GetProfileIntKey(file, s, "Topic", 0);
      // Topic 0 stands for "not set". A cancelled question or an answer without a leading number
      // also comes out of atoi as 0, and the unit then opens nothing.
      if (topic == 0) {
        const std::string typed = AskLayoutValue(this, SectionCaption(s, "请输入Topic数字"),
                                                 "请输入Topic数字,此文件应该存在于figs/info2目录下:", 9, false);
        topic = std::atoi(typed.c_str());
      }
      if (auto* host = dynamic_cast<CHostUnit*>(unit); host && topic != 0) host->OpenContent("", "", topic);
      break;
    }
    case 49: {
      // The script unit's script name (not written back).
      std::string name = GetProfileText(file, s, "PyName", "", 99);
      if (name.empty())
        name = AskLayoutValue(this, SectionCaption(s, "请输入qel脚本文件名"),
                              "请输入qel脚本文件(不写扩展名),此文件应该存在于figs/py目录下:", 99, true);
      if (auto* host = dynamic_cast<CHostUnit*>(unit); host && !name.empty()) host->SetContentText(name.c_str());
      break;
    }
    case 61: {
      // The big-data unit's configuration name, asked for when the layout has none (kept in the
      // slot, not written back).
      if (!m_szCfgName[position][0]) {
        const std::string name = AskLayoutValue(
            this, SectionCaption(s, "请输入bigdata配置文件名"),
            "请输入bigdata配置文件(不写扩展名),此文件应该存在于K0002/cloud_cfg/目录下:", 127, true);
        // The answer goes into the slot's own buffer, the one SaveLayout takes CfgName from. The
        // load itself does not touch the layout file, unlike the feature id's question.
        std::snprintf(m_szCfgName[position], 128, "%s", name.c_str());
      }
      if (auto* host = dynamic_cast<CHostUnit*>(unit); host && m_szCfgName[position][0])
        host->SetContentText(m_szCfgName[position]);
      break;
    }
    default:
      break;
  }
}

// Reads a layout into the view: group securities first, then the extended host if they need it,
// then the units step by step, and last the option links and area keys, which need the finished
// units. FALSE comes back only when the file cannot be opened, before anything in the view has
// changed; OnOpenPad then builds the blank layout. The caller must have removed the old tree and
// units.
BOOL CComView2::LoadLayout(const char* stem) {
  const std::string file = LayoutFilePath(m_nPadKind, m_byPadGroup, stem, TRUE);
  {
    // The file is opened only to see that it is there. The profile readers answer a missing file
    // with their defaults, which would pass for a layout of three units.
    FILE* f = std::fopen(QelOsPath(file.c_str()).c_str(), "rb");
    if (!f) return FALSE;
    std::fclose(f);
  }
  const char* fp = file.c_str();
  m_strLoadName = stem ? stem : "";
  m_bLoading = 1;
  BOOL needExt = FALSE, extDone = FALSE;
  ReadGroupSecurities(fp, &needExt);
  if (g_nPadStartSecurity >= 0) {
    m_nGroupGp[0] = g_nPadStartSecurity;
    g_nPadStartSecurity = -1;
  }
  // Extended securities may not be found until the host is connected, so the texts are resolved a
  // second time afterwards. The second pass has no need to report again and passes null.
  if (needExt && g_HasDS) {
    const CHostConnect* ext = GetHostConnect(kExtHost);
    if (!ext || !ext->IsConnected()) {
      EnsureExtHost(&extDone);
      ReadGroupSecurities(fp, nullptr);
    }
  }
  // A header without UnitNum is read as three units, and a larger count is held to
  // kLayoutMaxUnits.
  const int unitNum = std::min(GetProfileIntKey(fp, kLayoutHeaderSection, "UnitNum", 3), kLayoutMaxUnits);
  m_nAutoSize = GetProfileIntKey(fp, kLayoutHeaderSection, "AutoSize", 0);
  // The layout's own auto-fit mode goes before its kind: a layout of kind 1 with mode 2 sends 5,
  // not 6. SendMessage returns only when the frame has handled it, so this is done before the
  // first unit is created.
  int fit = 0;
  if (m_nAutoFitMode == 1) fit = 4;
  else if (m_nAutoFitMode == 2) fit = 5;
  else if (m_nPadKind == 1) fit = 6;
  CWinApp* app = AfxGetApp();
  if (fit && app && app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
    app->m_pMainWnd->SendMessage(kMsgFrameFit, static_cast<WPARAM>(fit), 0);

  // The view's keys around each step: those read before its unit exists (with the extended host
  // they may need) and those applied to the unit made.
  struct Hooks : CLayoutLoadHooks {
    // The hooks borrow the path and the flag from LoadLayout's own frame, so they are good only
    // for the BuildLayoutTree call below.
    CComView2* v;
    const char* fp;
    BOOL* extDone;
    void BeforeStep(int n, const LayoutStepKeys& k, int position) override {
      BOOL stepNeedsExt = FALSE;
      // Each step reports its own need, and the shared extDone flag keeps several such steps from
      // connecting more than once.
      if (position < kMaxUnits) v->ApplyPreCreationKeys(fp, n, k, position, &stepNeedsExt);
      if (stepNeedsExt && g_HasDS) {
        const CHostConnect* ext = GetHostConnect(kExtHost);
        if (!ext || !ext->IsConnected()) v->EnsureExtHost(extDone);
      }
    }
    void AfterStep(int n, int position) override { v->ApplyPostCreationKeys(fp, n, position); }
  } hooks;
  hooks.v = this;
  hooks.fp = fp;
  hooks.extDone = &extDone;
  // Calls BeforeStep and AfterStep around the steps, which is where the keys of each unit type are
  // applied.
  BuildLayoutTree(fp, unitNum, m_Tree, *this, &hooks);
  // Needs the whole set of units: it makes the last unit of type 37, 39 or 42 the active one and
  // then sends the strategy message through that unit's group.
  LinkOptionUnits(1);
  // Held to the units really made, as the header may promise more than the slots contain.
  ApplyLayoutAreaKeys(fp, std::min(unitNum, static_cast<int>(m_Slots.nCount)), m_Tree, *this);
  m_bLoading = 0;
  return TRUE;
}

// Writes the current layout back under the name it was loaded by. An empty view, a nameless one or
// one marked m_bNoSave is not written, so a stored layout is not replaced by nothing. A negative
// cmdNum leaves CmdNum out, as OnOpenPad does when it saves the layout being left.
void CComView2::SaveLayout(int cmdNum) {
  if (m_Slots.nCount < 1 || m_strLoadName.empty() || m_bNoSave || m_Tree.Empty()) return;
  // The temporary layout is kept in its own file, outside the list of layouts.
  const BOOL temp = IsTempLayoutStem(m_strLoadName.c_str());
  const std::string file = LayoutFilePath(m_nPadKind, m_byPadGroup, m_strLoadName.c_str(), temp);
  CLayoutFileWriter w(file);
  if (!w.IsOpen()) return;
  const char* H = kLayoutHeaderSection;
  // For a fixed layout the structure is not written: no names, unit count, splits, types or
  // groups. Its group securities, the areas' switch state and the units' own settings still are.
  const BOOL fixed = m_nFixMode || m_nPadKind == 1;
  m_Tree.FlattenAreaTree(0);
  // The sections written, so that UnitNum counts exactly what the file holds.
  int sections = 0;
  // Adds up the units of the same areas the writing loop visits: two areas holding two units and
  // one unit give UnitNum 3 and the sections 0, 1 and 2. A step without an area adds nothing in
  // either loop.
  for (const LayoutStep& st : m_Tree.Steps())
    if (const LayoutArea* a = m_Tree.Area(st.leafSlot)) sections += a->unitCount;
  if (!fixed) {
    w.Write(H, "Name", m_szName);
    w.Write(H, "ShowName", m_szShowName);
    if (cmdNum >= 0) w.WriteInt(H, "CmdNum", cmdNum);
  }
  WriteGroupSecurities(w);
  if (!fixed) {
    w.WriteInt(H, "UnitNum", sections);
    w.Write(H, "KeyGuyToExtern", m_nKeyGuyToExtern ? "1" : "0");
    w.Write(H, "UnSizeMode", m_nUnsizeMode ? "1" : "0");
    w.WriteInt(H, "AutoFitMode", m_nAutoFitMode);
    w.WriteInt(H, "UserPadFlag", m_byPadGroup);
    w.WriteInt(H, "RelType", m_nRelType);
    w.Write(H, "AutoSize", m_nAutoSize ? "1" : "0");
  }
  int n = 0;
  for (const LayoutStep& st : m_Tree.Steps()) {
    const LayoutArea* a = m_Tree.Area(st.leafSlot);
    if (!a) continue;
    // n runs on across the areas and is advanced by the loop header, so a unit that is cut short
    // by the position test below still keeps its section number.
    for (int j = 0; j < a->unitCount; ++j, ++n) {
      const AreaUnit& e = a->units[j];
      const std::string sec = StepSection(n);
      const char* s = sec.c_str();
      if (!fixed) {
        // The first unit of an area carries the split that made it; the others get -2, which says
        // that they share that area. An area of three units writes its splitWhich, then -2 and -2.
        w.WriteInt(s, "SplitWhich", j > 0 ? -2 : st.splitWhich);
        WriteText(w, s, "UnitStr", e.title);
        w.Write(s, "UnitType", UnitTypeName(e.type).c_str());
        w.Write(s, "UnitStyle", UnitStyleName(e.style).c_str());
        w.WriteInt(s, "HowToSplit", st.dir);
        char ratio[32];
        // Two decimals are kept, so a ratio of 0.3333 comes back as 0.33.
        std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(st.ratio));
        w.Write(s, "SplitRatio", ratio);
        // The file counts the linked groups from 1: group 8 is written as 1 and group 7 as 0.
        w.WriteInt(s, "ShowGpNo", e.group - 7);
        w.WriteInt(s, "IsLocked", e.locked);
        w.WriteInt(s, "Fixed_Width", a->fixedWidth);
        w.WriteInt(s, "Fixed_Height", a->fixedHeight);
      }
      w.Write(s, "IsCurrent", j == a->current ? "1" : "0");
      w.WriteInt(s, "OneCanShowSwitch", a->oneCanShowSwitch);
      w.WriteInt(s, "SwitchBarPos", a->switchBarPos);
      w.WriteInt(s, "SwitchBarStyle", a->switchBarStyle);
      const int p = e.position;
      // The settings below live in arrays indexed by the slot, so a unit without a valid position
      // gets only the common keys above.
      if (p < 0 || p >= kMaxUnits) continue;
      // A chart's multi-security list: count, current entry and the entries as market_code.
      auto writeList = [&](CUnitBase* unit, int type) {
        std::vector<int> list;
        int current = 0;
        const LayoutChartListReader read = GetLayoutChartListReader();
        if (!unit || !read || !read(unit, type, &list, &current)) return;
        w.WriteInt(s, "MulGPNum", static_cast<int>(list.size()));
        w.WriteInt(s, "CurSwitch", current);
        // The key number follows the entry's position. An entry no longer in the store is skipped
        // without moving the others, which keeps CurSwitch pointing at the same security.
        for (size_t j = 0; j < list.size(); ++j) {
          const StockInfo* g = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(list[j]) : nullptr;
          if (!g) continue;
          char key[32], value[48];
          std::snprintf(key, sizeof key, "GPSetCode_Code%d", static_cast<int>(j) + 1);
          std::snprintf(value, sizeof value, "%d_%.9s", g->nMarket, g->Code);
          w.Write(s, key, value);
        }
      };
      switch (e.type) {
        case 8:
          // The list the grid shows now (the values read when it is not a grid yet); a server
          // sector also by name, which finds it again when the sector files renumber it.
          if (p < m_Slots.nCount && m_Slots.pUnit[p])
            if (IListUnit* grid = m_Slots.pUnit[p]->AsListUnit())
              grid->GetListSource(&m_nGPType[p], &m_nBlockFlag[p]);
          // GPType and BlockFlag are written after the grid has been asked, so a list changed on
          // screen is what the next load shows.
          w.WriteInt(s, "GPType", m_nGPType[p]);
          w.WriteInt(s, "BlockFlag", m_nBlockFlag[p]);
          // The same ranges as in ApplyPreCreationKeys, closed at 1600: flag 1012 also writes
          // FGBlockName, from which the loader recovers the sector's new position.
          if (const int bf = m_nBlockFlag[p]; bf >= 700 && bf < 1600) {
            char name[50];
            GetCategoryName(name, sizeof name, kListByCategory, bf);
            if (name[0]) w.Write(s, bf >= 1300 ? "ZSBlockName" : bf >= 1000 ? "FGBlockName" : "ConceptBlockName", name);
          }
          w.WriteInt(s, "ZAFMode", m_nZAFMode[p]);
          w.WriteInt(s, "LineSelMode", m_nLineSelMode[p]);
          w.WriteInt(s, "GridNoSwitch", m_nGridNoSwitch[p]);
          break;
        case 13: {
          LayoutRankKeys keys;
          CUnitBase* unit = p < m_Slots.nCount ? m_Slots.pUnit[p] : nullptr;
          if (!unit || !GetLayoutRankHooks().read || !GetLayoutRankHooks().read(unit, &keys)) break;
          w.WriteInt(s, "SortNum", keys.layoutCode);
          w.Write(s, "NewSortOpt", keys.items.c_str());
          w.WriteInt(s, "GPType", keys.category);
          break;
        }
        case 0: {
          w.WriteInt(s, "ZstYAxisEmpty", m_nZstYAxisEmpty[p]);
          CUnitBase* unit = p < m_Slots.nCount ? m_Slots.pUnit[p] : nullptr;
          if (e.style == 63) writeList(unit, 0);
          break;
        }
        case 1: {
          w.WriteInt(s, "FxtYAxisEmpty", m_nFxtYAxisEmpty[p]);
          LayoutKlineKeys kk;
          CUnitBase* unit = p < m_Slots.nCount ? m_Slots.pUnit[p] : nullptr;
          // Written before the K-line hook is consulted, so a chart whose formulas cannot be read
          // still keeps its security list.
          if (e.style == 121) writeList(unit, 1);
          if (!unit || !GetLayoutKlineHooks().read || !GetLayoutKlineHooks().read(unit, &kk)) break;
          w.WriteInt(s, "WndNum", kk.windows);
          w.WriteInt(s, "FXPeriod", kk.period + 1);
          for (int j = 0; j < std::min(kk.windows, 10); ++j) {
            char key[16];
            std::snprintf(key, sizeof key, "Formula%02d", j + 1);
            w.Write(s, key, kk.formula[j].c_str());
          }
          break;
        }
        case 22: w.WriteInt(s, "GlhqToZst", m_nGlhqToZst[p]); break;
        case 61: w.Write(s, "CfgName", m_szCfgName[p]); break;
        case 70:
          if (m_szFeatureId[p][0]) w.Write(s, "JelkFeatureID", m_szFeatureId[p]);
          break;
        case 37: case 39: case 40: case 41: case 42: {
          LayoutOptionKeys keys;
          const LayoutOptionHooks& hooks = GetLayoutOptionHooks();
          CUnitBase* unit = p < m_Slots.nCount ? m_Slots.pUnit[p] : nullptr;
          if (!unit || !hooks.read || !hooks.read(unit, e.type, &keys)) break;
          w.WriteInt(s, "underlysetcode", keys.underMarket);
          w.Write(s, "underlycode", keys.underCode);
          // Type 37 ends here; the months, "cl" and "pk" below belong to types 39 to 41.
          if (e.type == 37) {
            w.WriteInt(s, "defid", keys.strategy);
            break;
          }
          if (e.type == 42) break;   // the rectangle board keeps its underlying only
          w.WriteInt(s, "lmonth", keys.leftMonth);
          w.WriteInt(s, "rmonth", keys.rightMonth);
          w.WriteInt(s, "cl", keys.strategy);
          w.WriteInt(s, "pk", keys.page);
          break;
        }
        default: break;
      }
    }
  }
  w.Commit();
}

// The fallback of OnOpenPad when a layout has no name or its file cannot be opened. The tree and
// the units go first, then the identity becomes "tmp", and the first area is created only after
// the tree knows the layout rectangle.
void CComView2::NewBlankLayout() {
  // The temporary layout with one empty cell.
  m_Tree.DeleteAreaTree();
  DeleteAllUnits();
  ResetUnitSettings();
  m_nPadKind = 0;
  m_byPadGroup = 0;
  m_nCurPadIndex = kTempPadIndex;
  m_bTempPad = 1;
  std::snprintf(m_szName, sizeof m_szName, "tmp");
  m_szShowName[0] = 0;
  m_strLoadName = "tmp";
  m_Tree.SetLayoutRect(m_rcLayout);
  m_Tree.CreateFirstArea(-1, -1, 0, 0, "");
  m_nActiveUnit = 0;
  if (GetSafeHwnd()) {
    RecalcLayout();
    Invalidate(FALSE);
  }
}

// Returns to the layout remembered by OnOpenPad, once: the name is cleared before the layout is
// opened, so it is forgotten even when the layout is gone or already showing, and FALSE is
// returned for those.
BOOL CComView2::GoBackToPreviousLayout() {
  if (!m_szPrevName[0]) return FALSE;
  // A layout is found by name within its kind; a remembered kind other than 1 or 2 is searched as
  // kind 0.
  const int i = LayoutFindByName(m_szPrevName, m_nPrevKind == 1 ? 1 : m_nPrevKind == 2 ? 2 : 0);
  m_szPrevName[0] = 0;
  if (i < 0 || i == m_nCurPadIndex) return FALSE;
  // While this is set OnOpenPad does not remember the layout being left, otherwise a second Escape
  // would only lead back to it.
  m_bEscapeBack = TRUE;
  OnOpenPad(static_cast<WPARAM>(i), 0);
  m_bEscapeBack = FALSE;
  return TRUE;
}

// Switches the view to the layout at a PadList index, or to the temporary one. The old layout is
// remembered, saved and torn down before the new identity is set, then the new one is loaded or
// replaced by a blank one. A non-zero lParam reloads the layout even when it is already open.
LRESULT CComView2::OnOpenPad(WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(wParam);
  // The system and cloud layouts do not use up the limit: with 10 and 5 of them the refusal starts
  // at 15 + kPadKindLimit entries. Opening a layout already in the list is not limited.
  if (index == kTempPadIndex &&
      static_cast<int>(PadList.size()) >= PadSysCount + PadCloudCount + kPadKindLimit) {
    AppMessageBox(GetSafeHwnd(), kTooManyPads, MB_OK | MB_ICONINFORMATION);
    return 0;
  }
  // Cleared here so that the SaveLayout further down is free to write the layout being left.
  m_bNoSave = 0;
  g_dwPadOpenTick = GetTickCount();
  // A temporary layout left for another one may be named and kept first.
  if (m_bTempPad && index != m_nCurPadIndex && GetSafeHwnd() && !m_bDestroying &&
      (std::strcmp(m_szName, "tmp") == 0 || m_strLoadName == "tmp"))
    OnEditLayoutInfo();
  if (index == m_nCurPadIndex && lParam == 0) return 0;
  // The layout left is the one Escape returns to (a temporary one is not remembered).
  if (index != m_nCurPadIndex && !m_bEscapeBack && m_szName[0] && !m_bTempPad) {
    std::snprintf(m_szPrevName, sizeof m_szPrevName, "%s", m_szName);
    m_nPrevKind = m_nPadKind;
  }
  ResolveFixedSecurities();
  // The timers served the old units. Playback starts again only with a positive interval in the
  // settings, while the one-second timer starts whenever there is a window.
  StopLayoutTimers();
  if (GetSafeHwnd()) {
    const int secs = UserSettings.ZxgPlaySeconds;
    if (secs > 0) SetTimer(kTimerZxgPlay, static_cast<UINT>(secs) * 1000, nullptr);
    SetTimer(kTimerSecond, 1000, nullptr);
  }
  // With its cursors at -1 OnZxgPlayTimer does nothing, so playback does not carry on from the old
  // layout's position.
  for (int& c : m_nZxgCursor) c = -1;
  // Must come before the tree and units are deleted and before the name, kind and group are
  // overwritten, since it reads them all to find the file and its contents.
  SaveLayout(-1);
  m_Tree.DeleteAreaTree();
  DeleteAllUnits();
  // The K-line bar widths start afresh with each layout (after the old charts left theirs).
  std::fill(std::begin(m_fBarWidth), std::end(m_fBarWidth), 0.0f);
  AllocCommId();
  // Assumed temporary until the index proves to be in PadList; only that branch clears it.
  m_bTempPad = 1;
  m_nActiveUnit = -1;
  const int oldKind = m_nPadKind, oldGroup = m_byPadGroup;
  m_nCurPadIndex = index;
  ++g_nPadOpenCount;
  // These are unit indices of the layout just removed. At -1 NextListSecurity passes over them and
  // looks for a list unit in another group.
  for (short& s : m_nGroupSource) s = -1;
  BOOL refresh = FALSE;
  if (index == kTempPadIndex) {
    m_nPadKind = 0;
    m_byPadGroup = 0;
    m_nKeyGuyToExtern = m_nUnsizeMode = m_nAutoFitMode = m_nRelType = m_nAutoSize = m_nFixMode = 0;
    ResetUnitSettings();
    std::snprintf(m_szName, sizeof m_szName, "tmp");
    m_szShowName[0] = 0;
    m_strLoadName = "tmp";
    refresh = TRUE;
  } else if (index >= 0 && index < static_cast<int>(PadList.size())) {
    const PadInfo& p = PadList[index];
    m_bTempPad = 0;
    m_strLoadName = p.stem;
    std::snprintf(m_szName, sizeof m_szName, "%s", p.name);
    std::snprintf(m_szShowName, sizeof m_szShowName, "%s", p.showName);
    m_nPadKind = p.kind;
    m_byPadGroup = p.group;
    m_nKeyGuyToExtern = p.keyGuyToExtern;
    m_nUnsizeMode = p.unsizeMode;
    m_nAutoFitMode = p.autoFitMode;
    m_nRelType = p.relType;
    m_nFixMode = p.fixMode;
    ResetUnitSettings();
    // The bars list the layouts of one kind and group, so they are refilled only when either
    // differs from the layout left. The temporary layout asks for it in any case.
    refresh = m_nPadKind != oldKind || m_byPadGroup != oldGroup;
  } else {
    // An index that is neither the temporary one nor in the list leaves the name empty, which
    // skips LoadLayout and ends in the blank layout.
    m_szName[0] = m_szShowName[0] = 0;
    m_strLoadName.clear();
  }
  ResetLoginSlots();
  m_Tree.SetLayoutRect(m_rcLayout);
  // The temporary layout takes this way too: its stored "tmp" file is loaded when there is one,
  // and the blank layout is built otherwise.
  if (!m_strLoadName.empty() && LoadLayout(m_strLoadName.c_str())) {
    if (GetSafeHwnd()) {
      RecalcLayout();
      // The units laid out once more asking for their data: the grids load their lists.
      Relayout(2);
      CString title = ToTradStr(m_szShowName[0] ? m_szShowName : m_szName);
      if (CDocument* doc = GetDocument()) doc->SetTitle(title);
    }
    if (refresh && GetSafeHwnd()) SendMessage(kMsgRefreshPadBars, 0, 0);
    m_nActiveUnit = 0;
    // The first unit of type 39 to 41 becomes active, else unit 0. This replaces the choice
    // LinkOptionUnits made during the load.
    for (int i = 0; i < m_Slots.nCount; ++i)
      if (m_nUnitType[i] >= 39 && m_nUnitType[i] <= 41) {
        m_nActiveUnit = i;
        break;
      }
    if (GetSafeHwnd()) SetFocus();
  } else {
    NewBlankLayout();
  }
  return 0;
}

// Where the layout tabs go: 0 nowhere, 1 the switch bar in its normal style, 2 the same bar in its
// bottom style, 3 the left tab bar. The edition's rules are tried first and the user's switch
// settings count only when none of them applies.
int CComView2::GetPadBarMode() const {
  const EditionInterfaceSettingsRec& e = EditionInterfaceSettings;
  if (m_nPadKind == 1 && e.marketPageMode) return m_byPadGroup == 10 ? 0 : e.style == 20 ? 1 : 2;
  if (m_nPadKind == 1 && (e.compactFrame[0] || e.compactFrame[1])) return 0;
  if (m_nPadKind == 2 && e.cloudTab) return e.marketPageMode ? 3 : 0;
  if (e.style == 20) return 1;
  // The frame's switch-area setting (32800, 35949..35951): hidden, top, bottom or left.
  if (!UserSettings.ShowCustomPadSwitch) return 0;
  if (UserSettings.CustomPadSwitchPos == 2) return 3;
  // A layout of kind 1 has its tabs at the bottom unless the user chose the left; a stored top
  // position has no effect on it.
  if (m_nPadKind == 1 || UserSettings.CustomPadSwitchPos == 1) return 2;
  return 1;
}

// The left bar serves two fillers, so it is shown when either the layout tabs or the market pages
// are placed on it.
BOOL CComView2::LeftTabsShown() const {
  return m_pLeftTabs && m_pLeftTabs->GetSafeHwnd() && (GetPadBarMode() == 3 || GetMarketBarMode() == 2);
}

// Rebuilds the tabs for the current kind and group. A sel of -1 selects the tab of the loaded
// layout, found by its stem or feature id; another value is taken as a position on the bar.
// Nothing happens when the bar the mode calls for has no window.
void CComView2::FillPadTabs(int sel) {
  const int mode = GetPadBarMode();
  CTabBar* left = mode == 3 && m_pLeftTabs && m_pLeftTabs->GetSafeHwnd() ? m_pLeftTabs : nullptr;
  if (!left && (!m_pPadBar || !m_pPadBar->GetSafeHwnd())) return;
  // One item on whichever bar holds the layouts; its position there.
  auto add = [&](const char* label, UINT message, UINT value, BOOL marked) {
    // The two bars take different arguments: the marked flag reaches only the left bar and is
    // dropped for the switch bar.
    return left ? left->AddTab(ToTradStr(label), nullptr, message, static_cast<int>(value), CLR_NONE, marked)
                : m_pPadBar->InsertItem(-1, ToTradStr(label), message, value);
  };
  if (left) {
    left->DeleteAllTabs();
  } else {
    m_pPadBar->SetSwitchStyle(mode == 2 ? kSwitchBottom : kSwitchNormal);
    m_pPadBar->DeleteAllItems();
  }
  int remembered = -1;
  // This item takes a place on the bar ahead of the layouts, which is why the positions returned
  // by add are remembered and not computed from the loop.
  if (m_nPadKind == 0 && m_byPadGroup == 0) add("设置版面", WM_COMMAND, kCmdPadMenu, TRUE);
  if (m_nPadKind == 0 || m_nPadKind == 1) {
    for (size_t j = 0; j < PadList.size(); ++j) {
      const PadInfo& p = PadList[j];
      if (!p.showShortCut || p.kind != m_nPadKind || p.group != m_byPadGroup) continue;
      // The command carries the PadList index, not the tab's position, because entries are
      // filtered out: if only entries 2 and 5 pass, their commands are kCmdPadTabFirst + 2 and + 5
      // although the tabs are neighbours.
      const int pos = add(p.showName[0] ? p.showName : p.name, WM_COMMAND,
                          kCmdPadTabFirst + static_cast<UINT>(j), FALSE);
      if (m_strLoadName == p.stem) remembered = pos;
    }
  }
  if (m_nPadKind == 2) {
    // The shown entries of the cloud-data feature list, coloured by their emphasis kind.
    static const COLORREF kEmphasis[] = {RGB(255, 64, 64), RGB(255, 200, 0), RGB(0, 200, 255)};
    for (size_t j = 0; j < g_BigData.funcs.size(); ++j) {
      const BigDataFunc& f = g_BigData.funcs[j];
      if (!f.enabled) continue;
      // The length is bounded by the field because a name that fills it has no terminating zero.
      const std::string name(f.name, strnlen(f.name, sizeof f.name));
      // Kinds 1 to 3 map to entries 0 to 2 of the table; other values stay uncoloured.
      const COLORREF color = f.outStand >= 1 && f.outStand <= 3 ? kEmphasis[f.outStand - 1] : CLR_NONE;
      const int pos = left ? left->AddTab(ToTradStr(name.c_str()), nullptr, kMsgOpenLinkEntry,
                                          static_cast<int>(j), color)
                           : m_pPadBar->InsertItem(-1, ToTradStr(name.c_str()), kMsgOpenLinkEntry,
                                                   static_cast<UINT>(j));
      // The left bar got its colour in AddTab; the switch bar takes it in a separate call and
      // needs the position just returned.
      if (!left && color != CLR_NONE) m_pPadBar->SetItemColor(pos, color);
      if (m_strLoadName == std::string(f.id, strnlen(f.id, sizeof f.id))) remembered = pos;
    }
  }
  const int pick = sel != -1 ? sel : remembered;
  if (left) {
    left->SetCurTab(pick);
    left->Invalidate(FALSE);
    return;
  }
  // "No selection" is -1 here and on the left bar but kSwitchNoSel on the switch bar, hence the
  // translation.
  m_pPadBar->SetCurSel(pick >= 0 ? pick : kSwitchNoSel);
  m_pPadBar->RecalcLayout();
  m_pPadBar->Invalidate(FALSE);
}

namespace {
constexpr UINT kMsgOpenGroupPadBar = 2241;   // the first layout of the group in wparam
}  // namespace

// Where the market pages go: 0 nowhere, 1 their own bar, 2 the left tab bar. In market page mode a
// layout of kind 1 outside group 10 is decided by the style alone; otherwise only style 20 with
// group 0 shows them.
int CComView2::GetMarketBarMode() const {
  const EditionInterfaceSettingsRec& e = EditionInterfaceSettings;
  if (m_nPadKind == 1 && m_byPadGroup != 10 && e.marketPageMode)
    return e.style == 20 ? 2 : e.style == 3 ? 0 : 1;
  return e.style == 20 && m_byPadGroup == 0 ? 2 : 0;
}

void CComView2::FillMarketBar() {
  const int mode = GetMarketBarMode();
  // Market mode 2 fills the left tab bar when there is one.
  CTabBar* left = mode == 2 && m_pLeftTabs && m_pLeftTabs->GetSafeHwnd() ? m_pLeftTabs : nullptr;
  const BOOL bar = m_pMarketBar && m_pMarketBar->GetSafeHwnd();
  // Both bars are emptied before the mode is tested, so pages from an earlier layout do not linger
  // when the new mode shows none.
  if (bar) m_pMarketBar->DeleteAllItems();
  if (left) left->DeleteAllTabs();
  else if (!bar) return;
  if (mode == 0) return;
  struct Page {
    const char* label;
    int page;
  };
  static const Page kPages[] = {{"沪深股市", 11}, {"香港股市", 12}, {"美股行情", 17}, {"期货现货", 14},
                                {"期权市场", 16}, {"基金理财", 13}, {"环球市场", 21}};
  static const Page kStyle20[] = {{"定制版面", 0},  {"全景图", 25},   {"沪深行情", 11}, {"沪深板块", 26},
                                  {"沪深指数", 24}, {"香港股市", 12}, {"美股行情", 17}, {"期货现货", 14},
                                  {"期权市场", 16}, {"基金理财", 13}, {"债券行情", 22}, {"股转系统", 23},
                                  {"环球市场", 21}};
  const bool style20 = EditionInterfaceSettings.style == 20;
  const Page* pages = style20 ? kStyle20 : kPages;
  const size_t n = style20 ? std::size(kStyle20) : std::size(kPages);
  int sel = kSwitchNoSel;
  for (size_t i = 0; i < n; ++i) {
    // "定制版面" belongs to the left tab bar's list.
    if (pages[i].page == 0 && mode != 2) continue;
    const int pos = left ? left->AddTab(ToTradStr(pages[i].label), nullptr, kMsgOpenGroupPadBar, pages[i].page)
                         : m_pMarketBar->InsertItem(-1, ToTradStr(pages[i].label), kMsgOpenGroupPadBar,
                                                    static_cast<UINT>(pages[i].page));
    // The page number is the layout group: group 14 selects the item of page 14. For group 0 the
    // first item added is selected, and later ones no longer pass the test.
    if (pages[i].page == m_byPadGroup || (m_byPadGroup == 0 && sel == kSwitchNoSel)) sel = pos;
  }
  if (left) {
    left->SetCurTab(sel == kSwitchNoSel ? -1 : sel);
    left->Invalidate(FALSE);
    return;
  }
  m_pMarketBar->SetCurSel(sel);
  m_pMarketBar->Invalidate(FALSE);
}

// Refills both bars and then lays the view out again, as their content and visibility may have
// changed.
LRESULT CComView2::OnRefreshPadBars(WPARAM, LPARAM) {
  // The order matters when both modes claim the left tab bar: FillPadTabs empties it first, so the
  // layout tabs are the ones that remain.
  FillMarketBar();
  FillPadTabs(-1);
  RecalcLayout();
  return 0;
}
