// The alert settings pages: their fields to and from WarnSettings with the percent and 万元
// conversions, the enabling rules, the minimums raised on leaving an edit, the sound and file
// choosers, the mail settings of the mail module, the radar's domain and own list, and the sheets.
#include "app/options/warnpages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/options/pagecommon.h"
#include "app/settings/columnfiles.h"
#include "app/settings/globalobjects.h"
#include "app/settings/sectorlist.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "formula/alerts/warnmanager.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/wnd/sound.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/securitypickdlg.h"
#include "trade/optmodules.h"

namespace {

float ReadFloat(CWnd* page, int id) {
  CString s;
  page->GetDlgItemText(id, s);
  return s.IsEmpty() ? 0.0f : static_cast<float>(std::atof(s));
}

int ReadInt(CWnd* page, int id) {
  CString s;
  page->GetDlgItemText(id, s);
  return std::atoi(s);
}

void ShowFloat(CWnd* page, int id, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  page->SetDlgItemText(id, text);
}

void ShowInt(CWnd* page, int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  page->SetDlgItemText(id, text);
}

// An edit's text into a fixed field; FALSE (nothing written) when it is longer than maxLen.
BOOL ReadPath(CWnd* page, int id, char* field, size_t size, int maxLen) {
  CString s;
  page->GetDlgItemText(id, s);
  if (s.GetLength() > maxLen || static_cast<size_t>(s.GetLength()) >= size) return FALSE;
  std::memset(field, 0, size);
  std::memcpy(field, s.GetString(), static_cast<size_t>(s.GetLength()));
  return TRUE;
}

void ShowPath(CWnd* page, int id, const char* field, size_t size) {
  page->SetDlgItemText(id, std::string(field, strnlen(field, size)).c_str());
  if (auto* e = static_cast<CEdit*>(page->GetDlgItem(id))) e->LimitText(static_cast<UINT>(size - 1));
}

int SoundChoice(CWnd* page) {
  if (IsChecked(page, 1375)) return 2;
  if (IsChecked(page, 1374)) return 1;
  return 0;
}

void ShowSoundChoice(CWnd* page, int sound) {
  page->CheckRadioButton(1373, 1375, 1373 + (sound >= 0 && sound <= 2 ? sound : 0));
}

void BrowseInto(CWnd* page, int editId, const char* filterGb) {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR, ToTradStr(filterGb), page);
  if (dlg.DoModal() == IDOK) page->SetDlgItemText(editId, dlg.GetPathName());
}

void TestWave(CWnd* page, int editId) {
  CString path;
  page->GetDlgItemText(editId, path);
  if (path.IsEmpty()) {
    PageBox(page, "请选择声音文件!", MB_ICONERROR);
    return;
  }
  PlaySound(path, nullptr, SND_FILENAME | SND_ASYNC);
}

// The combo box of custom sectors in blocknew.cfg order, with the stem's sector selected.
void FillBlockCombo(CWnd* page, int id, const char* stem) {
  auto* box = static_cast<CComboBox*>(page->GetDlgItem(id));
  if (!box) return;
  box->ResetContent();
  for (int i = 0; i < g_nBlockNum; ++i) box->AddString(g_BlockCfg[i].Name);
  box->SetCurSel(FindBlockByStem(stem));
}

void CopyStem(char* field, size_t size, const char* stem) {
  std::memset(field, 0, size);
  std::memcpy(field, stem, strnlen(stem, size - 1));
}

bool SameSecurity(const RadarGpItem& a, short market, const char* code) {
  return a.nMarket == market && std::strncmp(a.Code, code, sizeof a.Code) == 0;
}

int LookUp(const RadarGpItem& r) {
  if (!g_pHqDataMgr || r.nMarket < 0 || !r.Code[0]) return -1;
  char code[sizeof r.Code + 1] = {};
  std::memcpy(code, r.Code, sizeof r.Code);
  return g_pHqDataMgr->GetIndexByMarketCode(code, r.nMarket);
}

const char kRadarHelp[] =
    "为了提高市场雷达的及时性,建议设置尽量少的监控品种.\r\n\r\n\r\n市场雷达优先级:\r\n\r\n 1.连续大量\r\n"
    " 2.涨跌停板预警\r\n 3.涨幅突破(跌幅跌破)\r\n 4.快速上涨(快速下跌)\r\n 5.分时线上穿或下破均线\r\n"
    " 6.巨额成交\r\n 7.大量成交\r\n 8.单笔异涨(单笔异跌)\r\n 9.低开长阳(高开长阴)\r\n"
    " 10.出现大买挂盘(大卖挂盘)\r\n 11.创今日新高(创今日新低)\r\n";

}  // namespace

void SetRadarPageDefaults(WarnSettings& ws) {
  ws.fRiseRatio = 0.05f;
  ws.fFallRatio = 0.05f;
  ws.fSingleRatio = 0.012f;
  ws.fBigVolRatio = 0.0005f;
  ws.fHugeAmount = 2000000.0f;
  ws.nRiseBreak = ws.nFallBreak = ws.nHugeAmount = ws.nSingleTrade = ws.nBigVol = 1;
  ws.nNewHigh = ws.nNewLow = 0;
  ws.nUpLimitSealed = ws.nUpLimitOpened = ws.nDownLimitSealed = ws.nDownLimitOpened = 0;
  ws.nContBigVol = 0;
  ws.nContMinutes = 5;
  ws.nContHits = 3;
  ws.nBigBuyOrder = ws.nBigSellOrder = ws.nHighOpenFall = ws.nLowOpenRise = 1;
  ws.nAvgCross = ws.nFastRiseFall = 1;
  ws.nRadarPopup = 1;
  ws.bRadarOnce = 0;
}

int FindBlockByStem(const char* stem) {
  if (!stem || !*stem) return -1;
  for (int i = 0; i < g_nBlockNum; ++i)
    if (strcasecmp(g_BlockCfg[i].Stem, stem) == 0) return i;
  return -1;
}

// ---- COtherWarnPage
namespace {
struct CheckField {
  int id;
  int WarnSettings::*field;
};
const CheckField kRadarChecks[] = {
    {COtherWarnPage::kNewHigh, &WarnSettings::nNewHigh},
    {COtherWarnPage::kNewLow, &WarnSettings::nNewLow},
    {COtherWarnPage::kBigBuy, &WarnSettings::nBigBuyOrder},
    {COtherWarnPage::kBigSell, &WarnSettings::nBigSellOrder},
    {COtherWarnPage::kLowOpenRise, &WarnSettings::nLowOpenRise},
    {COtherWarnPage::kHighOpenFall, &WarnSettings::nHighOpenFall},
    {COtherWarnPage::kRiseOn, &WarnSettings::nRiseBreak},
    {COtherWarnPage::kFallOn, &WarnSettings::nFallBreak},
    {COtherWarnPage::kSingleOn, &WarnSettings::nSingleTrade},
    {COtherWarnPage::kHugeOn, &WarnSettings::nHugeAmount},
    {COtherWarnPage::kBigVolOn, &WarnSettings::nBigVol},
    {COtherWarnPage::kUpSealed, &WarnSettings::nUpLimitSealed},
    {COtherWarnPage::kUpOpened, &WarnSettings::nUpLimitOpened},
    {COtherWarnPage::kDownSealed, &WarnSettings::nDownLimitSealed},
    {COtherWarnPage::kDownOpened, &WarnSettings::nDownLimitOpened},
    {COtherWarnPage::kAvgCross, &WarnSettings::nAvgCross},
    {COtherWarnPage::kFast, &WarnSettings::nFastRiseFall},
    {COtherWarnPage::kContOn, &WarnSettings::nContBigVol},
    {COtherWarnPage::kPopup, &WarnSettings::nRadarPopup},
};
}  // namespace

COtherWarnPage::COtherWarnPage() : CPropertyPage(IDD) {}

void COtherWarnPage::Load(const WarnSettings& ws) {
  for (const CheckField& c : kRadarChecks) SetCheck(this, c.id, ws.*c.field != 0);
  SetCheck(this, kOnce, ws.bRadarOnce != 0);
  ShowFloat(this, kRiseRatio, ws.fRiseRatio * 100.0);
  ShowFloat(this, kFallRatio, ws.fFallRatio * 100.0);
  ShowFloat(this, kSingleRatio, ws.fSingleRatio * 100.0);
  ShowFloat(this, kBigVolShare, ws.fBigVolRatio * 100.0);
  ShowFloat(this, kHugeAmount, ws.fHugeAmount * 0.0001);
  ShowInt(this, kContMinutes, ws.nContMinutes);
  ShowInt(this, kContHits, ws.nContHits);
  ShowSoundChoice(this, ws.nRadarSound);
  ShowPath(this, kWavePath, ws.RadarWave, sizeof ws.RadarWave);
  UpdateStates();
}

BOOL COtherWarnPage::Store(WarnSettings& ws) {
  char wave[sizeof ws.RadarWave];
  std::memcpy(wave, ws.RadarWave, sizeof wave);
  if (!ReadPath(this, kWavePath, wave, sizeof wave, kMaxWavePathLen)) return FALSE;
  for (int id : {kRiseRatio, kFallRatio, kSingleRatio, kBigVolShare, kHugeAmount}) RaiseToMinimum(id);
  for (const CheckField& c : kRadarChecks) ws.*c.field = IsChecked(this, c.id) ? 1 : 0;
  ws.bRadarOnce = IsChecked(this, kOnce) ? 1 : 0;
  ws.fRiseRatio = ReadFloat(this, kRiseRatio) * 0.01f;
  ws.fFallRatio = ReadFloat(this, kFallRatio) * 0.01f;
  ws.fSingleRatio = ReadFloat(this, kSingleRatio) * 0.01f;
  ws.fBigVolRatio = ReadFloat(this, kBigVolShare) * 0.01f;
  ws.fHugeAmount = ReadFloat(this, kHugeAmount) * 10000.0f;
  ws.nContMinutes = ReadInt(this, kContMinutes);
  ws.nContHits = ReadInt(this, kContHits);
  ws.nRadarSound = SoundChoice(this);
  std::memcpy(ws.RadarWave, wave, sizeof wave);
  return TRUE;
}

BOOL COtherWarnPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  Load(g_Warn.settings);
  return TRUE;
}

BOOL COtherWarnPage::OnApply() {
  WarnSettings ws = g_Warn.settings;
  if (!Store(ws)) {
    PageBox(this, "声音文件的路径太长!", MB_ICONWARNING);
    return FALSE;
  }
  g_Warn.settings = ws;
  return CPropertyPage::OnApply();
}

void COtherWarnPage::UpdateStates() {
  const struct {
    int check;
    int edit;
  } pairs[] = {{kRiseOn, kRiseRatio}, {kFallOn, kFallRatio}, {kSingleOn, kSingleRatio},
               {kHugeOn, kHugeAmount}, {kContOn, kContMinutes}, {kContOn, kContHits}};
  for (const auto& p : pairs) EnableItem(this, p.edit, IsChecked(this, p.check));
  const bool wave = SoundChoice(this) == 2;
  for (int id : {kBrowse, kTest, kWavePath}) EnableItem(this, id, wave);
}

void COtherWarnPage::RaiseToMinimum(int id) {
  float minimum = 0;
  switch (id) {
    case kRiseRatio: case kFallRatio: minimum = kMinRiseRatioPct; break;
    case kSingleRatio: minimum = kMinSingleRatioPct; break;
    case kBigVolShare: minimum = kMinBigVolPct; break;
    case kHugeAmount: minimum = kMinHugeAmountWan; break;
    default: return;
  }
  if (ReadFloat(this, id) < minimum) ShowFloat(this, id, minimum);
}

BOOL COtherWarnPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == EN_KILLFOCUS) {
    RaiseToMinimum(id);
  } else if (code == BN_CLICKED) {
    switch (id) {
      case kRiseOn: case kFallOn: case kSingleOn: case kHugeOn: case kContOn:
      case kSoundNone: case kSoundBeep: case kSoundWave:
        UpdateStates();
        break;
      case kBrowse: BrowseInto(this, kWavePath, "声音文件(*.wav)|*.wav|全部类型|*.*||"); return TRUE;
      case kTest: TestWave(this, kWavePath); return TRUE;
      case kDefaults: {
        WarnSettings ws = {};
        Store(ws);
        SetRadarPageDefaults(ws);
        const int sound = SoundChoice(this);
        CString wave;
        GetDlgItemText(kWavePath, wave);
        Load(ws);
        ShowSoundChoice(this, sound);
        SetDlgItemText(kWavePath, wave);
        UpdateStates();
        return TRUE;
      }
      default: break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- COtherWarn2Page
COtherWarn2Page::COtherWarn2Page() : CPropertyPage(IDD) {}

void COtherWarn2Page::Load(const WarnSettings& ws) {
  ShowSoundChoice(this, ws.nCondSound);
  ShowPath(this, kWavePath, ws.CondWave, sizeof ws.CondWave);
  SetCheck(this, kPopup, ws.nCondPopup != 0);
  SetCheck(this, kToBlock, ws.bHitsToBlock != 0);
  const std::string stem(ws.HitBlockStem, strnlen(ws.HitBlockStem, sizeof ws.HitBlockStem));
  FillBlockCombo(this, kBlock, stem.c_str());
  SetCheck(this, kClearFirst, ws.bClearBlockFirst != 0);
  SetCheck(this, kMail, ws.bMail != 0);
  SetCheck(this, kLogOn, ws.bLog != 0);
  ShowPath(this, kLogPath, ws.LogPath, sizeof ws.LogPath);
  SetCheck(this, kDeleteLog, ws.bDeleteLogAtStart != 0);
  SetCheck(this, kRepeatBreak, ws.bRepeatBreak != 0);
  UpdateStates();
}

BOOL COtherWarn2Page::Store(WarnSettings& ws) {
  const bool toBlock = IsChecked(this, kToBlock);
  const int sel = ComboSel(this, kBlock);
  if (toBlock && (sel < 0 || sel >= g_nBlockNum)) {
    PageBox(this, "请选择正确的用户自定义板块", MB_ICONWARNING);
    return FALSE;
  }
  WarnSettings out = ws;
  if (!ReadPath(this, kWavePath, out.CondWave, sizeof out.CondWave, kMaxWavePathLen)) {
    PageBox(this, "声音文件的路径太长!", MB_ICONWARNING);
    return FALSE;
  }
  if (!ReadPath(this, kLogPath, out.LogPath, sizeof out.LogPath, kMaxLogPathLen)) {
    PageBox(this, "输出文件的路径太长!", MB_ICONWARNING);
    return FALSE;
  }
  if (toBlock) CopyStem(out.HitBlockStem, sizeof out.HitBlockStem, g_BlockCfg[sel].Stem);
  out.nCondSound = SoundChoice(this);
  out.nCondPopup = IsChecked(this, kPopup) ? 1 : 0;
  out.bHitsToBlock = toBlock ? 1 : 0;
  out.bClearBlockFirst = IsChecked(this, kClearFirst) ? 1 : 0;
  // Without the switch the box is hidden: the stored flag stays as it was.
  if (m_bMailSwitch) out.bMail = IsChecked(this, kMail) ? 1 : 0;
  out.bLog = IsChecked(this, kLogOn) ? 1 : 0;
  out.bDeleteLogAtStart = IsChecked(this, kDeleteLog) ? 1 : 0;
  out.bRepeatBreak = IsChecked(this, kRepeatBreak) ? 1 : 0;
  ws = out;
  return TRUE;
}

BOOL COtherWarn2Page::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  Load(g_Warn.settings);
  return TRUE;
}

BOOL COtherWarn2Page::OnApply() {
  if (!Store(g_Warn.settings)) return FALSE;
  return CPropertyPage::OnApply();
}

void COtherWarn2Page::UpdateStates() {
  const bool toBlock = IsChecked(this, kToBlock);
  EnableItem(this, kBlock, toBlock);
  ShowItem(this, kNoBlockHint, toBlock && g_nBlockNum == 0);
  ShowItem(this, kClearFirst, toBlock && g_nBlockNum > 0);
  const bool wave = SoundChoice(this) == 2;
  for (int id : {kBrowse, kTest, kWavePath}) EnableItem(this, id, wave);
  const bool log = IsChecked(this, kLogOn);
  EnableItem(this, kLogPath, log);
  EnableItem(this, kLogBrowse, log);
  ShowItem(this, kDeleteLog, log);
  ShowItem(this, kMail, m_bMailSwitch != 0);
  ShowItem(this, kMailSettings, m_bMailSwitch != 0);
  EnableItem(this, kMailSettings, IsChecked(this, kMail));
}

// The mail module's own settings. The module is ours and needs nothing registered or run first.
void COtherWarn2Page::MailSettings() {
  if (!IsChecked(this, kMail) || !LoadMailDll()) return;
  using SetMailFn = int (*)();
  if (auto set = reinterpret_cast<SetMailFn>(OptModuleEntry(kOptMail, "SetMail"))) set();
}

BOOL COtherWarn2Page::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kLogOn:
        if (!IsChecked(this, kLogOn)) SetCheck(this, kDeleteLog, false);
        UpdateStates();
        break;
      case kToBlock: case kMail: case kSoundNone: case kSoundBeep: case kSoundWave:
        UpdateStates();
        break;
      case kBrowse: BrowseInto(this, kWavePath, "声音文件(*.wav)|*.wav|全部类型|*.*||"); return TRUE;
      case kTest: TestWave(this, kWavePath); return TRUE;
      case kLogBrowse: BrowseInto(this, kLogPath, "文件(*.txt)|*.txt||"); return TRUE;
      case kMailSettings: MailSettings(); return TRUE;
      default: break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- CWarnInfoPage
CWarnInfoPage::CWarnInfoPage() : CPropertyPage(IDD) {}

BOOL CWarnInfoPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_nDomain = g_Warn.settings.nRadarDomain <= 4 ? g_Warn.settings.nRadarDomain : 0;
  CheckRadioButton(kDomainFirst, kDomainLast, kDomainFirst + m_nDomain);
  SetItemTextGb(this, kHelp, kRadarHelp);
  m_items = g_Warn.radarList;
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
    const int widths[1] = {160};
    SetupReportList(list, widths, 1);
  }
  FillBlockCombo(this, kBlock, g_strRadarBlockFileName.GetString());
  FillGpList();
  UpdateStates(m_nDomain);
  return TRUE;
}

int CWarnInfoPage::CheckedDomain() const {
  for (int d = 0; d <= kDomainLast - kDomainFirst; ++d)
    if (IsDlgButtonChecked(kDomainFirst + d) == BST_CHECKED) return d;
  return m_nDomain;
}

void CWarnInfoPage::UpdateStates(int domain) {
  for (int id : {kList, kAdd, kDelete, kClear}) EnableItem(this, id, domain == 2);
  EnableItem(this, kBlock, domain == 3);
}

void CWarnInfoPage::FillGpList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->SetRedraw(FALSE);
  list->DeleteAllItems();
  int row = 0;
  for (const RadarGpItem& r : m_items) {
    if (r.nMarket < 0) continue;   // deleted
    const int index = LookUp(r);
    const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (s) {
      char name[64] = {};
      GetStockName(name, sizeof name, s);
      list->InsertItem(row, name, 0);
      list->SetItemData(row, static_cast<DWORD_PTR>(index) + 1);
    } else {
      list->InsertItem(row, std::string(r.Code, strnlen(r.Code, sizeof r.Code)).c_str(), 0);
      list->SetItemData(row, 0);
    }
    ++row;
  }
  list->SetRedraw(TRUE);
}

BOOL CWarnInfoPage::AddSecurities(const std::vector<int>& indices) {
  if (static_cast<int>(m_items.size()) > kMaxRadarListAdd) {
    PageBox(this, "添加的品钟数超过限制.", MB_OK);
    return FALSE;
  }
  for (int index : indices) {
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    bool present = false;
    for (const RadarGpItem& r : m_items)
      if (r.nMarket >= 0 && LookUp(r) == index) present = true;
    if (present || m_items.size() >= static_cast<size_t>(kMaxRadarGp)) continue;
    RadarGpItem item = {};
    std::memcpy(item.Code, s->Code, strnlen(s->Code, sizeof s->Code));
    item.nMarket = s->nMarket;
    m_items.push_back(item);
  }
  FillGpList();
  return TRUE;
}

void CWarnInfoPage::DeleteSelected() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  for (int row = list->GetItemCount() - 1; row >= 0; --row) {
    if (!(list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    const DWORD_PTR data = list->GetItemData(row);
    if (data == 0) continue;
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(data - 1));
    if (!s) continue;
    for (RadarGpItem& r : m_items)
      if (SameSecurity(r, s->nMarket, s->Code)) {
        r.nMarket = -1;
        std::memset(r.Code, 0, sizeof r.Code);
      }
    list->DeleteItem(row);
  }
}

BOOL CWarnInfoPage::OnApply() {
  const int domain = CheckedDomain();
  CString stem;
  if (domain == 3) {
    const int sel = ComboSel(this, kBlock);
    if (sel < 0 || sel >= g_nBlockNum) {
      PageBox(this, "请选择正确的用户自定义板块", MB_ICONWARNING);
      return FALSE;
    }
    stem = g_BlockCfg[sel].Stem;
  }
  g_Warn.settings.nRadarDomain = static_cast<BYTE>(domain);
  std::vector<RadarGpItem> kept;
  for (const RadarGpItem& r : m_items) {
    const int index = r.nMarket >= 0 ? LookUp(r) : -1;
    const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (!s) continue;
    RadarGpItem item = {};
    std::memcpy(item.Code, s->Code, strnlen(s->Code, sizeof s->Code));
    item.nMarket = s->nMarket;
    kept.push_back(item);
  }
  g_Warn.radarList = std::move(kept);
  if (domain == 3) {
    char text[50] = {};
    std::memcpy(text, stem.GetString(), strnlen(stem.GetString(), sizeof text - 1));
    g_strRadarBlockFileName = text;
    WriteUserKey("Radar", "ZDGBlockFileName", text);
  }
  return CPropertyPage::OnApply();
}

BOOL CWarnInfoPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= kDomainFirst && id <= kDomainLast) {
      UpdateStates(id - kDomainFirst);
    } else if (id == kAdd) {
      if (static_cast<int>(m_items.size()) > kMaxRadarListAdd) {
        PageBox(this, "添加的品钟数超过限制.", MB_OK);
        return TRUE;
      }
      CSecurityPickDlg pick(this);
      pick.m_bSingle = FALSE;
      if (pick.DoModal() == IDOK) AddSecurities(pick.m_SelIndex);
      return TRUE;
    } else if (id == kDelete) {
      DeleteSelected();
      return TRUE;
    } else if (id == kClear) {
      m_items.clear();
      FillGpList();
      return TRUE;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- the sheets
INT_PTR RunRadarSettingsSheet(CWnd* parent, CWarnManager& warn, bool hostConnected) {
  CPropertySheet sheet(ToTradStr("市场雷达设置"), parent);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  COtherWarnPage options;
  CWarnInfoPage domain;
  sheet.AddPage(&options);
  sheet.AddPage(&domain);
  const INT_PTR result = sheet.DoModal();
  if (result == IDOK && !warn.RadarRunning() && CWarnManager::s_nRadarUnits <= 0 && hostConnected &&
      AppMessageBox(parent ? parent->GetSafeHwnd() : nullptr, "市场雷达还没有打开,您是否想打开?",
                    MB_ICONQUESTION | MB_YESNO) == IDYES) {
    warn.SetRadarSwitch(true);
    warn.UpdateListDlgs();
  }
  LoadBlockCache();
  warn.BuildWarnGPList();
  return result;
}

INT_PTR RunCondWarnSettingsSheet(CWnd* parent, CWarnManager& warn, bool hostConnected) {
  CPropertySheet sheet(ToTradStr("条件预警设置"), parent);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  // Waits for the condition-alert pages "预警品种设置", "预警公式设置" and "套利预警设置"
  // (CAbsWarnPage, modes 0 to 2): they come first.
  COtherWarn2Page outputs;
  sheet.AddPage(&outputs);
  const INT_PTR result = sheet.DoModal();
  if (result == IDOK) {
    if (!warn.CondRunning() && hostConnected &&
        AppMessageBox(parent ? parent->GetSafeHwnd() : nullptr, "条件预警还没有打开,您是否想打开?",
                      MB_ICONQUESTION | MB_YESNO) == IDYES) {
      warn.SetCondSwitch(true);
      warn.CheckCondWarnReady();
      warn.UpdateListDlgs();
    }
    SaveWarnColumnFiles();
  }
  warn.BuildWarnGPList();
  return result;
}
