// The alert settings pages: their fields to and from WarnSettings with the percent and 万元
// conversions, the enabling rules, the minimums raised on leaving an edit, the sound and file
// choosers, the mail settings of the mail module, the radar's domain and own list, and the sheets.
#include "app/options/warnpages.h"

#include "app/editions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/editions.h"
#include "app/options/pagecommon.h"
#include "app/settings/columnfiles.h"
#include "app/settings/globalobjects.h"
#include "app/settings/sectorlist.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "formula/alerts/formulawarndlg.h"
#include "formula/alerts/warncondlg.h"
#include "formula/alerts/warnmanager.h"
#include "formula/formulaglue.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/wnd/sound.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/securitypickdlg.h"
#include "trade/optmodules.h"
#include "units/frameservices.h"

namespace {

// An empty edit counts as 0, and so does text that atof cannot read as a number.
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

// %g keeps six significant digits and so hides the rounding of the float fields: 0.012f * 100 is
// slightly above 1.2 and is shown as "1.2".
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
  // Two limits apply: the page's own maximum and the field size, which must leave a byte for the
  // terminator.
  if (s.GetLength() > maxLen || static_cast<size_t>(s.GetLength()) >= size) return FALSE;
  // Clearing the whole field first removes the tail of a longer earlier path.
  std::memset(field, 0, size);
  std::memcpy(field, s.GetString(), static_cast<size_t>(s.GetLength()));
  return TRUE;
}

// The field may be filled to its last byte, so its length is bounded with strnlen. The edit is
// then limited to one character less than the field, leaving room for the terminator when ReadPath
// copies it back.
void ShowPath(CWnd* page, int id, const char* field, size_t size) {
  page->SetDlgItemText(id, std::string(field, strnlen(field, size)).c_str());
  if (auto* e = static_cast<CEdit*>(page->GetDlgItem(id))) e->LimitText(static_cast<UINT>(size - 1));
}

// Returns 2 for button 1375, 1 for 1374 and 0 otherwise, also when no button is checked. The
// callers treat 2 as the wave file choice. Both pages with sound settings use the same ids.
int SoundChoice(CWnd* page) {
  if (IsChecked(page, 1375)) return 2;
  if (IsChecked(page, 1374)) return 1;
  return 0;
}

void ShowSoundChoice(CWnd* page, int sound) {
  // A stored value outside 0 to 2 falls back to the first button.
  page->CheckRadioButton(1373, 1375, 1373 + (sound >= 0 && sound <= 2 ? sound : 0));
}

void BrowseInto(CWnd* page, int editId, const char* filterGb) {
  // OFN_NOCHANGEDIR keeps the dialog from changing the process's current directory, on which
  // relative paths depend. The edit is left alone when the dialog is cancelled.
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
  // SND_ASYNC returns at once, so the page stays usable while the sound plays.
  PlaySound(path, nullptr, SND_FILENAME | SND_ASYNC);
}

// The combo box of custom sectors in blocknew.cfg order, with the stem's sector selected.
void FillBlockCombo(CWnd* page, int id, const char* stem) {
  auto* box = static_cast<CComboBox*>(page->GetDlgItem(id));
  if (!box) return;
  box->ResetContent();
  for (int i = 0; i < g_nBlockNum; ++i) box->AddString(g_BlockCfg[i].Name);
  // Entry i is g_BlockCfg[i], so the pages use the selection directly as a sector index. An
  // unknown stem gives -1, which leaves the box without a selection.
  box->SetCurSel(FindBlockByStem(stem));
}

// Zero-fills the field and cuts the stem to size - 1 characters, so the result is terminated and
// carries no old bytes.
void CopyStem(char* field, size_t size, const char* stem) {
  std::memset(field, 0, size);
  std::memcpy(field, stem, strnlen(stem, size - 1));
}

bool SameSecurity(const RadarGpItem& a, short market, const char* code) {
  return a.nMarket == market && std::strncmp(a.Code, code, sizeof a.Code) == 0;
}

// Returns -1 for an entry marked as deleted (negative market), an empty code or a missing data
// manager. The code is copied into a longer zeroed buffer because the field may have no
// terminator.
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

// Ratios are stored as fractions and the amount in single units, while the page shows percent and
// 万: 0.05 appears as 5, 0.012 as 1.2, 0.0005 as 0.05 and 2000000 as 200. The sound choice and the
// wave path are not set here, and the page's defaults button relies on that.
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

// Compares without regard to case and returns the first match; a null or empty stem gives -1.
int FindBlockByStem(const char* stem) {
  if (!stem || !*stem) return -1;
  for (int i = 0; i < g_nBlockNum; ++i)
    if (strcasecmp(g_BlockCfg[i].Stem, stem) == 0) return i;
  return -1;
}

// ---- COtherWarnPage
namespace {
// The settings record is packed: its fields are read and written by offset, never through an
// aligned int access.
struct CheckField {
  int id;
  // Byte position of an int field in WarnSettings, as ReadField and WriteField expect it.
  size_t offset;
};
#define QEL_WARN_FIELD(name) offsetof(WarnSettings, name)
const CheckField kRadarChecks[] = {
    {COtherWarnPage::kNewHigh, QEL_WARN_FIELD(nNewHigh)},
    {COtherWarnPage::kNewLow, QEL_WARN_FIELD(nNewLow)},
    {COtherWarnPage::kBigBuy, QEL_WARN_FIELD(nBigBuyOrder)},
    {COtherWarnPage::kBigSell, QEL_WARN_FIELD(nBigSellOrder)},
    {COtherWarnPage::kLowOpenRise, QEL_WARN_FIELD(nLowOpenRise)},
    {COtherWarnPage::kHighOpenFall, QEL_WARN_FIELD(nHighOpenFall)},
    {COtherWarnPage::kRiseOn, QEL_WARN_FIELD(nRiseBreak)},
    {COtherWarnPage::kFallOn, QEL_WARN_FIELD(nFallBreak)},
    {COtherWarnPage::kSingleOn, QEL_WARN_FIELD(nSingleTrade)},
    {COtherWarnPage::kHugeOn, QEL_WARN_FIELD(nHugeAmount)},
    {COtherWarnPage::kBigVolOn, QEL_WARN_FIELD(nBigVol)},
    {COtherWarnPage::kUpSealed, QEL_WARN_FIELD(nUpLimitSealed)},
    {COtherWarnPage::kUpOpened, QEL_WARN_FIELD(nUpLimitOpened)},
    {COtherWarnPage::kDownSealed, QEL_WARN_FIELD(nDownLimitSealed)},
    {COtherWarnPage::kDownOpened, QEL_WARN_FIELD(nDownLimitOpened)},
    {COtherWarnPage::kAvgCross, QEL_WARN_FIELD(nAvgCross)},
    {COtherWarnPage::kFast, QEL_WARN_FIELD(nFastRiseFall)},
    {COtherWarnPage::kContOn, QEL_WARN_FIELD(nContBigVol)},
    {COtherWarnPage::kPopup, QEL_WARN_FIELD(nRadarPopup)},
};
#undef QEL_WARN_FIELD
int ReadField(const WarnSettings& ws, size_t offset) {
  int v;
  std::memcpy(&v, reinterpret_cast<const char*>(&ws) + offset, sizeof v);
  return v;
}
// Copies sizeof(int) bytes, so kRadarChecks may list int fields only; a narrower field there would
// have its neighbours overwritten.
void WriteField(WarnSettings& ws, size_t offset, int v) {
  std::memcpy(reinterpret_cast<char*>(&ws) + offset, &v, sizeof v);
}
}  // namespace

COtherWarnPage::COtherWarnPage() : CPropertyPage(IDD) {}

// Fills the controls from a record that need not be the live one: the defaults button passes a
// temporary. UpdateStates comes last because it reads the check boxes and sound buttons set above
// it.
void COtherWarnPage::Load(const WarnSettings& ws) {
  for (const CheckField& c : kRadarChecks) SetCheck(this, c.id, ReadField(ws, c.offset) != 0);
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

// The path is the one input that can fail, so it is read first into a local copy; on FALSE the
// record is unchanged. The numbers cannot fail, as low ones are raised.
BOOL COtherWarnPage::Store(WarnSettings& ws) {
  char wave[sizeof ws.RadarWave];
  std::memcpy(wave, ws.RadarWave, sizeof wave);
  if (!ReadPath(this, kWavePath, wave, sizeof wave, kMaxWavePathLen)) return FALSE;
  // Pressing Enter can close the sheet while an edit still has the focus, so the minimums applied
  // on leaving an edit are applied again before reading.
  for (int id : {kRiseRatio, kFallRatio, kSingleRatio, kBigVolShare, kHugeAmount}) RaiseToMinimum(id);
  for (const CheckField& c : kRadarChecks) WriteField(ws, c.offset, IsChecked(this, c.id) ? 1 : 0);
  ws.bRadarOnce = IsChecked(this, kOnce) ? 1 : 0;
  ws.fRiseRatio = ReadFloat(this, kRiseRatio) * 0.01f;
  ws.fFallRatio = ReadFloat(this, kFallRatio) * 0.01f;
  ws.fSingleRatio = ReadFloat(this, kSingleRatio) * 0.01f;
  ws.fBigVolRatio = ReadFloat(this, kBigVolShare) * 0.01f;
  // Back from 万 to single units: 200 becomes 2000000.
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

// Fills a copy and makes it live in one assignment after Store succeeded. Returning FALSE keeps
// the sheet open so that the user can shorten the path.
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
  // Each edit follows its check box; kContOn appears twice because it governs both the minutes and
  // the hits.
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
  // An empty edit reads as 0 and is raised like any other low value. A value at or above the
  // minimum is not rewritten, so the user's own notation stays.
  if (ReadFloat(this, id) < minimum) ShowFloat(this, id, minimum);
}

BOOL COtherWarnPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // Comes from whichever edit loses the focus; RaiseToMinimum ignores ids that have no minimum.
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
        // Starts from an empty record, takes over what the page holds and then overwrites the
        // radar fields. g_Warn is not touched, so the defaults count once the page is applied.
        WarnSettings ws = {};
        Store(ws);
        SetRadarPageDefaults(ws);
        // The sound choice and path are taken from the controls, because Store gives up on a path
        // that is too long and would leave both empty in ws. They are put back after Load has
        // shown the record.
        const int sound = SoundChoice(this);
        CString wave;
        GetDlgItemText(kWavePath, wave);
        Load(ws);
        ShowSoundChoice(this, sound);
        SetDlgItemText(kWavePath, wave);
        // Load set the states for the record's sound choice; with the user's choice restored they
        // have to be worked out again.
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
  // The stem is a fixed field that may lack a terminator, so it is bounded before it is used as a
  // C string.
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

// All inputs that can fail are checked while the changes go to a copy, and ws is assigned at the
// end. A refusal therefore leaves the caller's record as it was, even when it is the live one.
BOOL COtherWarn2Page::Store(WarnSettings& ws) {
  const bool toBlock = IsChecked(this, kToBlock);
  const int sel = ComboSel(this, kBlock);
  // A sector is demanded just when hits go to a sector; otherwise the combo box may be empty.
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
  // With the box unticked the earlier stem is kept, so the same sector is preselected when the
  // page is next loaded.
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
  // The live settings can be passed directly because Store changes them only on success.
  if (!Store(g_Warn.settings)) return FALSE;
  return CPropertyPage::OnApply();
}

// The hint and the clear-first box are never shown together: with the sector output on, the hint
// appears when there are no custom sectors and the box when there are some.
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
  // The module has to be loaded before its entry can be looked up. If the box is unticked, the
  // loading fails or there is no such entry, the button does nothing.
  if (!IsChecked(this, kMail) || !LoadMailDll()) return;
  using SetMailFn = int (*)();
  if (auto set = reinterpret_cast<SetMailFn>(OptModuleEntry(kOptMail, "SetMail"))) set();
}

BOOL COtherWarn2Page::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (id) {
      case kLogOn:
        // UpdateStates hides the delete box when the log is off. Unticking it first keeps Store
        // from saving a choice that the user can no longer see.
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
  // The stored domain is used as an offset from the first radio button, so a value above 4 falls
  // back to 0.
  m_nDomain = g_Warn.settings.nRadarDomain <= 4 ? g_Warn.settings.nRadarDomain : 0;
  CheckRadioButton(kDomainFirst, kDomainLast, kDomainFirst + m_nDomain);
  SetItemTextGb(this, kHelp, kRadarHelp);
  // The page edits its own copy of the list; g_Warn.radarList changes in OnApply, so Cancel drops
  // the edits.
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

// Falls back to the domain found when the page opened if no button is checked.
int CWarnInfoPage::CheckedDomain() const {
  for (int d = 0; d <= kDomainLast - kDomainFirst; ++d)
    if (IsDlgButtonChecked(kDomainFirst + d) == BST_CHECKED) return d;
  return m_nDomain;
}

// Domain 2 uses the page's own list and domain 3 a custom sector; the controls of the other
// choices are disabled.
void CWarnInfoPage::UpdateStates(int domain) {
  for (int id : {kList, kAdd, kDelete, kClear}) EnableItem(this, id, domain == 2);
  EnableItem(this, kBlock, domain == 3);
}

void CWarnInfoPage::FillGpList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  list->SetRedraw(FALSE);
  list->DeleteAllItems();
  // Rows are counted apart from m_items because deleted entries have no row, so a row number is
  // not an index into m_items.
  int row = 0;
  for (const RadarGpItem& r : m_items) {
    if (r.nMarket < 0) continue;   // deleted
    const int index = LookUp(r);
    const StockInfo* s = index >= 0 ? g_pHqDataMgr->GetStockByIndex(index) : nullptr;
    if (s) {
      char name[64] = {};
      GetStockName(name, sizeof name, s);
      list->InsertItem(row, name, 0);
      // The index is stored plus one, which leaves 0 for a row whose security is not found: index
      // 0 is stored as 1. DeleteSelected takes the one off again and passes over rows with 0.
      list->SetItemData(row, static_cast<DWORD_PTR>(index) + 1);
    } else {
      list->InsertItem(row, std::string(r.Code, strnlen(r.Code, sizeof r.Code)).c_str(), 0);
      list->SetItemData(row, 0);
    }
    ++row;
  }
  list->SetRedraw(TRUE);
}

// Refuses the whole call when the list is already above kMaxRadarListAdd. Below that, unknown
// securities, duplicates and whatever exceeds kMaxRadarGp are passed over one by one, and the call
// still returns TRUE.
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
  // Goes from the last row up, since deleting a row shifts the ones below it and a forward loop
  // would skip some.
  for (int row = list->GetItemCount() - 1; row >= 0; --row) {
    if (!(list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
    const DWORD_PTR data = list->GetItemData(row);
    if (data == 0) continue;
    const StockInfo* s = g_pHqDataMgr->GetStockByIndex(static_cast<int>(data - 1));
    if (!s) continue;
    for (RadarGpItem& r : m_items)
      if (SameSecurity(r, s->nMarket, s->Code)) {
        // The entry is marked instead of erased; FillGpList passes over it and OnApply leaves it
        // out of the saved list.
        r.nMarket = -1;
        std::memset(r.Code, 0, sizeof r.Code);
      }
    list->DeleteItem(row);
  }
}

// The sector choice is checked before anything is written, so a refusal changes neither the domain
// nor the list.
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
  // The list is rebuilt from the data manager's records: deleted entries and those that no longer
  // resolve to a security are dropped.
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
    // The stem is cut to 49 characters, so the global and the key in user.ini hold the same text.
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
      // Asked before the dialog opens, to spare the user a selection that AddSecurities would then
      // refuse.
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
      // Empties the working copy, including the entries marked as deleted.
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
  // The offer to start the radar is made after OK, when it is not running, no radar unit is open
  // and the host is connected. The order of the tests keeps the question from appearing otherwise.
  if (result == IDOK && !warn.RadarRunning() && CWarnManager::s_nRadarUnits <= 0 && hostConnected &&
      AppMessageBox(parent ? parent->GetSafeHwnd() : nullptr, "市场雷达还没有打开,您是否想打开?",
                    MB_ICONQUESTION | MB_YESNO) == IDYES) {
    warn.SetRadarSwitch(true);
    warn.UpdateListDlgs();
  }
  // Both calls run whatever the sheet returned, Cancel included.
  LoadBlockCache();
  warn.BuildWarnGPList();
  return result;
}

INT_PTR RunCondWarnSettingsSheet(CWnd* parent, CWarnManager& warn, bool hostConnected) {
  CPropertySheet sheet(ToTradStr("条件预警设置"), parent);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  CAbsWarnPage securities(warn, 0), formulas(warn, 1), pairs(warn, 2);
  COtherWarn2Page outputs;
  // The casts give the list one element type; the compiler could not deduce it from pointers to
  // two different page classes.
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(&securities), static_cast<CPropertyPage*>(&formulas),
                              static_cast<CPropertyPage*>(&pairs), static_cast<CPropertyPage*>(&outputs)})
    sheet.AddPage(page);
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
  // Runs after Cancel too, because the CAbsWarnPage pages change the securities, formulas and
  // pairs in g_Warn while the sheet is still open.
  warn.BuildWarnGPList();
  return result;
}

// ---- CAbsWarnPage
BOOL WarnPercentToField(float percent, WORD* field) {
  // The fields hold hundredths of a percent: 5.25 gives 525.503 and is stored as 525. The added
  // 0.503 rounds to the nearest step and absorbs small float errors just below a half.
  const double v = std::floor(static_cast<double>(percent) * 100.0 + 0.503);
  // The highest percentage that fits is 655.35. Written as a negated range so that a NaN, which
  // fails both comparisons, is refused as well.
  if (!(v >= 0 && v <= 65535)) return FALSE;
  *field = static_cast<WORD>(v);
  return TRUE;
}

namespace {

// A price at or below this counts as not set.
constexpr float kPriceTol = 0.0001f;
// Indexed by a pair's nOperation, 0 to 3.
const char* const kRelationWords[4] = {"减去", "除以", "加上", "乘以"};

// Turns a fixed field, which may fill its last byte without a terminator, into a string.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Returns -1 without a data manager, for a negative market and for an empty code. StockAt accepts
// that -1 and returns null, so the two can be chained without a check between them.
int FindSecurity(const char* field, size_t size, short market) {
  if (!g_pHqDataMgr || market < 0) return -1;
  const std::string code = FieldText(field, size);
  return code.empty() ? -1 : g_pHqDataMgr->GetIndexByMarketCode(code.c_str(), market);
}

const StockInfo* StockAt(int index) { return index >= 0 && g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(index) : nullptr; }

std::string NameOfStock(const StockInfo* s) {
  char name[64] = {};
  GetStockName(name, sizeof name, s);
  return name;
}

// Shows a field of hundredths with two decimals, 525 as 5.25, and "-" outside low to high. The
// callers pass 1 as low, so an unset 0 appears as "-".
std::string PercentText(WORD value, int low, int high) {
  if (value < low || value > high) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%7.2f", value / 100.0);
  return text;
}

std::string PriceText(float price) {
  // The negated comparison also sends a NaN to "-".
  if (!(price > kPriceTol)) return "-";
  char text[24];
  std::snprintf(text, sizeof text, "%7.3f", price);
  return text;
}

void ClearFormulaSlot(WarnFormulaItem& f) {
  std::memset(&f, 0, sizeof f);
  // -1 marks a free slot. Zeroing alone would leave 0, which the page takes for a slot in use.
  f.nFormula = -1;
  f.nPeriod = 4;
}

// The formula is looked up by its name; nFormula serves here only to tell a used slot from a free
// one. Null means a free slot, no engine or a formula that the engine does not return.
const tag_INDEXINFO* AlertFormula(const WarnFormulaItem& f) {
  if (f.nFormula == -1 || !g_pCalcInterface) return nullptr;
  return g_pCalcInterface->GetIndexInfo(1, FieldText(f.Name, sizeof f.Name).c_str());
}

}  // namespace

// One class serves three pages: 0 securities, 1 formulas, 2 pairs; another mode falls back to 0.
// The sheet reads the title through a pointer into m_title, so the string is a member and must not
// change after this.
CAbsWarnPage::CAbsWarnPage(CWarnManager& warn, int mode)
    : CPropertyPage(IDD), m_warn(warn), m_nMode(mode >= 0 && mode <= 2 ? mode : 0) {
  static const char* const kTitles[3] = {"预警品种设置", "预警公式设置", "套利预警设置"};
  m_title = ToTradStr(kTitles[m_nMode]);
  m_psp.dwFlags |= PSP_USETITLE;
  m_psp.pszTitle = m_title.GetString();
}

CListCtrl* CAbsWarnPage::List() const { return static_cast<CListCtrl*>(GetDlgItem(kList)); }

// Gives the first selected row, or -1 when nothing is selected or the control is missing.
int CAbsWarnPage::SelectedRow() const {
  CListCtrl* list = List();
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

BOOL CAbsWarnPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CListCtrl* list = List();
  if (!list) return TRUE;
  // Only formulas have a check box per row; OnApply reads the ticks into bEnabled.
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | (m_nMode == 1 ? LVS_EX_CHECKBOXES : 0));
  if (m_nMode == 2) list->ModifyStyle(0, LVS_NOCOLUMNHEADER);
  // The order gives the image numbers used when filling rows: 0 for a plain security, 1 for
  // formulas and pairs, 2 for an upper and 3 for a lower price alert.
  const UINT icons[4] = {324, 148, 9109, 9110};
  if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 1)) {
    for (UINT id : icons)
      if (HICON h = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) m_images.Add(h);
    // The list gets its images just when all four were loaded, since a missing one would shift the
    // numbers behind it.
    if (m_images.GetImageCount() == 4) list->SetImageList(&m_images, LVSIL_SMALL);
  }
  struct Column {
    const char* title;
    int width;
  };
  static const Column kSecurityCols[] = {{"品种代码", 65}, {"品种名称", 90}, {"上破价", 60}, {"下破价", 60},
                                         {"涨跌幅%", 54}, {"均线", 38},     {"换手%", 56},  {"折溢%", 56}};
  static const Column kFormulaCols[] = {{"预警公式", 250}, {"公式参数", 150}};
  static const Column kPairCols[] = {{"套利预警价格条件", 400}};
  const Column* cols = m_nMode == 0 ? kSecurityCols : m_nMode == 1 ? kFormulaCols : kPairCols;
  const int count = m_nMode == 0 ? 8 : m_nMode == 1 ? 2 : 1;
  // In the securities list the columns from 2 on are numbers and are aligned right, except column
  // 5, which holds a word.
  for (int c = 0; c < count; ++c)
    list->InsertColumn(c, ToTradStr(cols[c].title), c >= 2 && m_nMode == 0 && c != 5 ? LVCFMT_RIGHT : LVCFMT_LEFT,
                       cols[c].width);
  if (m_nMode == 1) {
    SetDlgItemText(kAdd, ToTradStr("添加公式"));
    SetDlgItemText(kRemove, ToTradStr("删除公式"));
  } else if (m_nMode == 2) {
    SetDlgItemText(kAdd, ToTradStr("添加条件"));
    SetDlgItemText(kRemove, ToTradStr("删除条件"));
  }
  FillList();
  if (m_nMode == 0 && list->GetItemCount() > 0) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  return TRUE;
}

// Fills one row in place, both while the list is built and after ChangeSecurity. Row and item are
// the same number in this mode, as FillList inserts one row per entry of g_Warn.cond.
void CAbsWarnPage::FillSecurityRow(int row, int item) {
  CListCtrl* list = List();
  const WarnCondItem& it = g_Warn.cond[static_cast<size_t>(item)];
  const int index = FindSecurity(it.Code, sizeof it.Code, it.nMarket);
  const StockInfo* s = StockAt(index);
  // An alert icon needs both a price that is set and an action; when both directions qualify, the
  // upper one wins.
  const int image = it.fUpPrice > kPriceTol && it.nUpAction ? 2 : it.fDownPrice > kPriceTol && it.nDownAction ? 3 : 0;
  list->SetItem(row, 0, LVIF_TEXT | LVIF_IMAGE, FieldText(it.Code, sizeof it.Code).c_str(), image, 0, 0, 0);
  list->SetItemData(row, static_cast<DWORD_PTR>(index));
  if (!s) {
    // Blanks the remaining columns of a security that is not found, so a refreshed row keeps no
    // old values.
    for (int c = 1; c < 8; ++c) list->SetItemText(row, c, "");
    return;
  }
  list->SetItemText(row, 1, NameOfStock(s).c_str());
  list->SetItemText(row, 2, PriceText(it.fUpPrice).c_str());
  list->SetItemText(row, 3, PriceText(it.fDownPrice).c_str());
  // The limits are in hundredths of a percent: the daily change may use the whole range, the
  // turnover ends at 299.99 and the premium at 99.99.
  list->SetItemText(row, 4, PercentText(it.wDailyChange, 1, 65535).c_str());
  list->SetItemText(row, 5, it.bAvgCross ? ToTradStr("开") : "");
  list->SetItemText(row, 6, PercentText(it.wTurnover, 1, 29999).c_str());
  list->SetItemText(row, 7, PercentText(it.wEtfPremium, 1, 9999).c_str());
}

// Rebuilds the list from g_Warn for the page's mode. Callers must not hold EvalLock: the formula
// branch takes it, and locking a std::mutex twice on one thread is not allowed.
void CAbsWarnPage::FillList() {
  CListCtrl* list = List();
  if (!list) return;
  list->SetRedraw(FALSE);
  list->DeleteAllItems();
  char text[256];
  if (m_nMode == 0) {
    for (size_t i = 0; i < g_Warn.cond.size(); ++i) {
      const int row = list->InsertItem(static_cast<int>(i), "", 0);
      FillSecurityRow(row, static_cast<int>(i));
    }
    std::snprintf(text, sizeof text, "公式预警品种共%d个,可单独修改价量条件", static_cast<int>(g_Warn.cond.size()));
    SetDlgItemText(kStatus, ToTradStr(text));
  } else if (m_nMode == 1) {
    std::lock_guard<std::mutex> lock(m_warn.EvalLock());
    for (int slot = 0; slot < kWarnFormulaCount; ++slot) {
      WarnFormulaItem& f = g_Warn.formulas[slot];
      if (f.nFormula == -1) continue;
      const tag_INDEXINFO* info = AlertFormula(f);
      if (!info) {   // the formula left the engine: its slot is free again
        ClearFormulaSlot(f);
        continue;
      }
      std::snprintf(text, sizeof text, "%s %s", FieldText(info->acName, sizeof info->acName).c_str(),
                    FieldText(info->acDesc, sizeof info->acDesc).c_str());
      const int row = list->InsertItem(list->GetItemCount(), ToTradStr(text), 1);
      // Free slots have no row, so each row remembers its slot. With slots 0 and 3 in use, row 1
      // belongs to slot 3, and the other methods go through this item data.
      list->SetItemData(row, static_cast<DWORD_PTR>(slot));
      list->SetCheck(row, f.bEnabled != 0);
      std::string params;
      for (int k = 0; k < info->nParamNum && k < 16; ++k) {
        if (k) params += ", ";
        // The value is cast to int, so the list shows whole numbers.
        params += std::to_string(static_cast<int>(f.Params[k]));
      }
      list->SetItemText(row, 1, params.c_str());
    }
    SetDlgItemText(kStatus, ToTradStr("在公式前打勾启用"));
  } else {
    for (size_t i = 0; i < g_Warn.pairs.size(); ++i) {
      const WarnPairItem& p = g_Warn.pairs[i];
      const StockInfo* a = StockAt(FindSecurity(p.Code1, sizeof p.Code1, p.nMarket1));
      const StockInfo* b = StockAt(FindSecurity(p.Code2, sizeof p.Code2, p.nMarket2));
      if (a && b) {
        // An operation outside 0 to 3 is shown as the first word.
        const int op = p.nOperation >= 0 && p.nOperation <= 3 ? p.nOperation : 0;
        // The store's names are display text already; the relation word is converted alone.
        const std::string relation = ToTradStr(kRelationWords[op]);
        std::snprintf(text, sizeof text, "%s %s %s > %.3f", NameOfStock(a).c_str(), NameOfStock(b).c_str(),
                      relation.c_str(), static_cast<double>(p.fThreshold));
      } else {
        // When either security is not found, the row shows just the first code. It keeps its
        // place, so the pair can still be changed or removed.
        std::snprintf(text, sizeof text, "%s", FieldText(p.Code1, sizeof p.Code1).c_str());
      }
      const int row = list->InsertItem(static_cast<int>(i), text, 1);
      list->SetItemData(row, i);
    }
    SetDlgItemText(kStatus, "");
  }
  list->SetRedraw(TRUE);
}

int CAbsWarnPage::AddSecurities(const std::vector<int>& indices) {
  // Condition alerts are switched off while entries are inserted and afterwards get the state they
  // had. The limit leaves the loop with break and not return, so that the restoring call is
  // reached.
  const bool wasOn = m_warn.CondRunning();
  m_warn.SetCondSwitch(false);
  int added = 0;
  for (int index : indices) {
    const StockInfo* s = StockAt(index);
    if (!s) continue;
    const std::string code = FieldText(s->Code, sizeof s->Code);
    // A security already listed is passed over and does not count as added.
    if (FindWarnCondItem(g_Warn, static_cast<short>(s->nMarket), code.c_str()) >= 0) continue;
    // Tested before each insertion: the securities that still fit are kept, the message appears
    // once and the rest are dropped.
    if (static_cast<int>(g_Warn.cond.size()) >= kMaxWarnCond) {
      char text[64];
      std::snprintf(text, sizeof text, "仅加入了前面%d只品种.", kMaxWarnCond);
      PageBox(this, text, MB_OK | MB_ICONINFORMATION);
      break;
    }
    WarnCondItem item = {};
    std::memcpy(item.Code, code.data(), std::min(code.size(), sizeof item.Code - 1));
    item.nMarket = static_cast<short>(s->nMarket);
    InsertWarnCondItem(g_Warn, item);
    ++added;
  }
  m_warn.SetCondSwitch(wasOn);
  FillList();
  if (CListCtrl* list = List(); list && list->GetItemCount() > 0)
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  PublishWarnMarks(g_Warn);
  if (added > 0) m_warn.BuildWarnGPList();   // watched at once, not only after the sheet
  return added;
}

void CAbsWarnPage::Add() {
  if (m_nMode == 0) {
    if (static_cast<int>(g_Warn.cond.size()) >= kMaxWarnCond) {
      PageBox(this, "预警品种数太多，不能再添加!", MB_OK | MB_ICONWARNING);
      return;
    }
    // Just a warning about speed; the picker opens all the same.
    if (static_cast<int>(g_Warn.cond.size()) > kManyWarnGp)
      PageBox(this, "预警品种数太多的话，可能会影响条件预警的及时性!", MB_OK | MB_ICONWARNING);
    CSecurityPickDlg pick(this);
    pick.m_bSingle = FALSE;
    if (pick.DoModal() != IDOK) return;
    AddSecurities(pick.m_SelIndex);
    // One security picked: its own row, the new one in front or the one it already had.
    if (pick.m_SelIndex.size() == 1 && g_WarnDirectEdit)
      if (const StockInfo* s = StockAt(pick.m_SelIndex[0])) {
        // The row is looked up by market and code after the insertion, which covers a security
        // that was already listed and so was not inserted.
        const int row = FindWarnCondItem(g_Warn, static_cast<short>(s->nMarket), FieldText(s->Code, sizeof s->Code).c_str());
        if (row >= 0) ChangeSecurity(row);
      }
  } else if (m_nMode == 1) {
    int slot = -1;
    {
      std::lock_guard<std::mutex> lock(m_warn.EvalLock());
      // Scans from the last slot down and stops at the first free one, so the free slot with the
      // highest number is taken.
      for (int i = kWarnFormulaCount - 1; i >= 0 && slot < 0; --i)
        if (g_Warn.formulas[i].nFormula == -1) slot = i;
    }
    if (slot < 0) {
      PageBox(this, "预警公式条件太多，不能再添加!", MB_OK | MB_ICONWARNING);
      return;
    }
    CFormulaWarnDlg dlg(this);
    // The dialog starts from an empty item, not from whatever the slot holds.
    ClearFormulaSlot(dlg.m_item);
    if (dlg.DoModal() != IDOK) return;
    {
      // The lock was released while the dialog was open, so that a waiting user does not block
      // others who need it. It is taken again just for the copy.
      std::lock_guard<std::mutex> lock(m_warn.EvalLock());
      g_Warn.formulas[slot] = dlg.m_item;
      // A new formula starts enabled, whatever the dialog returned in that field.
      g_Warn.formulas[slot].bEnabled = 1;
    }
    FillList();
  } else {
    if (static_cast<int>(g_Warn.pairs.size()) >= kMaxWarnPair) {
      PageBox(this, "套利设置数太多，不能再添加!", MB_OK | MB_ICONWARNING);
      return;
    }
    CWarnPairDlg dlg(this);
    dlg.m_bHideDelete = TRUE;
    // A pair that the dialog marked as deleted is treated like Cancel, since nothing has been
    // added yet.
    if (dlg.DoModal() != IDOK || dlg.m_bDeleted) return;
    g_Warn.pairs.push_back(dlg.m_pair);
    FillList();
  }
}

// Shows the security in the active view, lets the dialog edit a copy of the conditions and writes
// them back after OK. A row number outside the list is ignored.
void CAbsWarnPage::ChangeSecurity(int item) {
  if (item < 0 || item >= static_cast<int>(g_Warn.cond.size())) return;
  WarnCondItem& it = g_Warn.cond[static_cast<size_t>(item)];
  const int index = FindSecurity(it.Code, sizeof it.Code, it.nMarket);
  ShowGpInActiveView(FieldText(it.Code, sizeof it.Code).c_str(), it.nMarket);
  CWarnCondDlg dlg(this);
  // The dialog works in percent: a stored 525 is handed over as 5.25, and WarnPercentToField turns
  // it back afterwards.
  dlg.m_fields = {it.fUpPrice,          it.fDownPrice,        it.nUpAction,          it.nDownAction,
                  it.bAvgCross,         it.wDailyChange / 100.0f, it.wTurnover / 100.0f, it.wEtfPremium / 100.0f};
  dlg.m_nSecurity = index;
  if (dlg.DoModal() != IDOK) return;
  WORD change = 0, turnover = 0, premium = 0;
  // All three values are converted before the first write, so one out of range leaves the whole
  // entry as it was.
  if (!WarnPercentToField(dlg.m_fields.dailyChange, &change) || !WarnPercentToField(dlg.m_fields.turnover, &turnover) ||
      !WarnPercentToField(dlg.m_fields.etfPremium, &premium)) {
    PageBox(this, "涨跌幅、换手或折溢率超出范围!", MB_OK | MB_ICONWARNING);
    return;
  }
  // The entry is fetched again by index instead of reusing the reference from before the dialog: a
  // vector may move its elements when it grows, and other code can run while a modal dialog is
  // open.
  WarnCondItem& now = g_Warn.cond[static_cast<size_t>(item)];
  now.fUpPrice = dlg.m_fields.upPrice;
  now.fDownPrice = dlg.m_fields.downPrice;
  now.nUpAction = static_cast<BYTE>(dlg.m_fields.upAction);
  now.nDownAction = static_cast<BYTE>(dlg.m_fields.downAction);
  now.bAvgCross = static_cast<BYTE>(dlg.m_fields.avgCross);
  now.wDailyChange = change;
  now.wTurnover = turnover;
  now.wEtfPremium = premium;
  PublishWarnMarks(g_Warn);
  // A security that was not found has index -1 and no hits to mark.
  if (index >= 0) MarkWarnHitsOfGP(g_Warn, index);
  if (CListCtrl* list = List(); list && item < list->GetItemCount()) FillSecurityRow(item, item);
}

// Edits the first selected row, for the button as well as for a double click. Formulas and pairs
// are copied into their dialog and written back after OK, so Cancel leaves them unchanged.
void CAbsWarnPage::Change() {
  CListCtrl* list = List();
  const int row = SelectedRow();
  if (!list || row < 0) return;
  if (m_nMode == 0) {
    ChangeSecurity(row);
  } else if (m_nMode == 1) {
    const int slot = static_cast<int>(list->GetItemData(row));
    if (slot < 0 || slot >= kWarnFormulaCount) return;
    CFormulaWarnDlg dlg(this);
    {
      std::lock_guard<std::mutex> lock(m_warn.EvalLock());
      // Copied under the lock, which is released again before the dialog opens.
      dlg.m_item = g_Warn.formulas[slot];
    }
    dlg.m_bFormulaFixed = 1;
    if (dlg.DoModal() != IDOK) return;
    {
      std::lock_guard<std::mutex> lock(m_warn.EvalLock());
      g_Warn.formulas[slot] = dlg.m_item;
    }
    FillList();
  } else {
    const size_t pos = list->GetItemData(row);
    if (pos >= g_Warn.pairs.size()) return;
    CWarnPairDlg dlg(this);
    dlg.m_pair = g_Warn.pairs[pos];
    if (dlg.DoModal() != IDOK) return;
    if (dlg.m_bDeleted) {
      // Posted and not called, so the removal runs through OnCommand after this handler has
      // returned. Remove then takes the selected row, which is still the pair being edited.
      PostMessage(WM_COMMAND, MAKEWPARAM(kRemove, BN_CLICKED), 0);
      return;
    }
    g_Warn.pairs[pos] = dlg.m_pair;
    FillList();
  }
}

void CAbsWarnPage::Remove() {
  CListCtrl* list = List();
  if (!list) return;
  if (m_nMode == 0) {
    // Marks the entries by row and then copies the unmarked ones. Erasing during the loop would
    // shift the later entries away from their rows.
    std::vector<bool> marked(g_Warn.cond.size(), false);
    for (int row = 0; row < list->GetItemCount(); ++row)
      if ((list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) && row < static_cast<int>(marked.size())) marked[row] = true;
    std::vector<WarnCondItem> kept;
    for (size_t i = 0; i < g_Warn.cond.size(); ++i)
      if (!marked[i]) kept.push_back(g_Warn.cond[i]);
    g_Warn.cond = std::move(kept);
    PublishWarnMarks(g_Warn);
  } else if (m_nMode == 1) {
    // The lock ends with this branch, before FillList takes it again below.
    std::lock_guard<std::mutex> lock(m_warn.EvalLock());
    for (int row = 0; row < list->GetItemCount(); ++row) {
      if (!(list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
      const int slot = static_cast<int>(list->GetItemData(row));
      // The slot is freed in place, so the other formulas keep their slot numbers.
      if (slot >= 0 && slot < kWarnFormulaCount) ClearFormulaSlot(g_Warn.formulas[slot]);
    }
  } else {
    // Pairs are removed one at a time: just the first selected row.
    const int row = SelectedRow();
    if (row < 0) return;
    const size_t pos = list->GetItemData(row);
    if (pos < g_Warn.pairs.size()) g_Warn.pairs.erase(g_Warn.pairs.begin() + static_cast<std::ptrdiff_t>(pos));
  }
  FillList();
}

// Asks first, with a question for the page's mode, and clears on OK. An empty list returns without
// a question.
void CAbsWarnPage::Clear() {
  CListCtrl* list = List();
  if (!list || list->GetItemCount() == 0) return;
  static const char* const kQuestions[3] = {"您确定清除所有预警品种吗？", "您确定清除所有预警公式条件吗？",
                                            "您确定清除所有套利条件吗？"};
  if (PageBox(this, kQuestions[m_nMode], MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  if (m_nMode == 0) {
    g_Warn.cond.clear();
    PublishWarnMarks(g_Warn);
  } else if (m_nMode == 1) {
    std::lock_guard<std::mutex> lock(m_warn.EvalLock());
    // The formulas are a fixed set of slots, so each one is reset to free instead of the container
    // being cleared.
    for (WarnFormulaItem& f : g_Warn.formulas) ClearFormulaSlot(f);
  } else {
    g_Warn.pairs.clear();
  }
  FillList();
}

// The ticks of the formula page are the one thing still held in the list; other edits went into
// g_Warn when they were made. Without a window there is no list to read.
BOOL CAbsWarnPage::OnApply() {
  if (m_nMode == 1 && GetSafeHwnd()) {
    if (CListCtrl* list = List()) {
      std::lock_guard<std::mutex> lock(m_warn.EvalLock());
      for (int row = 0; row < list->GetItemCount(); ++row) {
        // Goes by the slot kept in the item data, because rows and slots differ as soon as a slot
        // before is free.
        const int slot = static_cast<int>(list->GetItemData(row));
        if (slot >= 0 && slot < kWarnFormulaCount) g_Warn.formulas[slot].bEnabled = list->GetCheck(row) ? 1 : 0;
      }
    }
  }
  return CPropertyPage::OnApply();
}

BOOL CAbsWarnPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kAdd: Add(); return TRUE;
      case kChange: Change(); return TRUE;
      case kRemove: Remove(); return TRUE;
      case kClear: Clear(); return TRUE;
      default: break;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// A double click on the list acts like the change button; Change returns at once when no row is
// selected.
BOOL CAbsWarnPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kList) && hdr->code == NM_DBLCLK) {
    Change();
    return TRUE;
  }
  return CPropertyPage::OnNotify(wParam, lParam, result);
}

// Catches "." before the focused control receives it, so on this page the key removes the selected
// rows and is not passed on as text.
BOOL CAbsWarnPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_CHAR && msg->wParam == '.') {
    Remove();
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(msg);
}
