// CSelfLineBrowseDlg: the line browser on a copy of the store.
#include "drawing/selflinebrowse.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_set>

#include <strings.h>

#include "app/settings/periodtable.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "datastore/classify/sessions.h"
#include "datastore/hqdatamgr.h"
#include "drawing/selflinedlgs.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/menu.h"
#include "platform/win/commctrl.h"
#include "platform/sys/files.h"
#include "records/barrecord.h"
#include "toolkit/progresswnd.h"

// Lets the user review, delete, edit, import and export drawn lines while working on a private
// copy of the store's records. The constructor fills m_Copy, the handlers change only that copy,
// and OnOK hands it back to the store, so closing the dialog any other way drops the changes. The
// list is rebuilt from the copy by FillList, which stores the record index in each row; handlers
// go from row to record through that index, since a filter can make the two differ. The free
// functions above the dialog turn a record into its column texts and read or merge .eld files.
int g_nSelfLineBrowseCurrentOnly = 0;
// Both flags outlive a dialog: the constructor reads them and the destructor writes them back,
// whether the dialog ended with OK or not.
int g_nSelfLineBrowseLinked = 0;

namespace {

// Links to the rest of the program. Each hook is tested before it is called, so an unset one just
// leaves its feature idle.
SelfLineBrowseHooks g_hooks;

// Filter in the MFC form: a description and a pattern separated by a bar, with a double bar ending
// the list.
constexpr const char* kEldFilter = "画线导出文件(*.eld)|*.eld||";

// The points column lists 1 point for these tools, 3 for these, the wave tools their own.
int ListedPoints(int tool) {
  switch (tool) {
    case 4118: case 4122: case 4123: case 4133: case 4134: case 4135: case 4138: return 1;
    case 4124: case 4125: case 4128: case 4132: case 4136: case 4140: case 4144: return 3;
    case 4146: return 5;
    case 4147: return 7;
    case 4148: return 6;
    case 4149: return 4;
    case 4150: return 9;
    // Every other id within the tool range lists two points; an id outside it lists none, so its
    // points text stays empty or shows only the lock mark.
    default: return tool >= 4106 && tool <= 4150 ? 2 : 0;
  }
}

// The identity of a line for finding duplicates: the raw leading bytes of its record. The view
// owns nothing, so it is valid only while the record stays at its address.
std::string_view Key(const SELFLINE& l) {
  return std::string_view(reinterpret_cast<const char*>(&l), kSelfLineKeyBytes);
}

}  // namespace

// Replaces the whole set, so a hook left empty in the argument also removes the one set before.
void SetSelfLineBrowseHooks(const SelfLineBrowseHooks& hooks) { g_hooks = hooks; }

// Reads an .eld file as a plain run of SELFLINE records with no header. False means it could not
// be opened or read, and out is then empty; an empty file gives true with no records.
bool ReadEldFile(const char* path, std::vector<SELFLINE>* out) {
  out->clear();
  std::ifstream f(QelOsPath(path), std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  if (size < 0) return false;
  // Only whole records count: 1000 bytes give 2 records of 378, and the last 244 bytes are
  // ignored.
  const size_t n = (size_t)size / kSelfLineSize;
  f.seekg(0);
  out->resize(n);
  if (n && !f.read(reinterpret_cast<char*>(out->data()), (std::streamsize)(n * kSelfLineSize))) {
    out->clear();
    return false;
  }
  // The code and window name are later used as C strings, so their terminators must be in place
  // before a record leaves here.
  for (SELFLINE& l : *out) ForceSelfLineTerminators(&l);
  return true;
}

// Appends the records of add whose key is not yet in copy and returns how many went in. A record
// repeated within add is taken once, because each accepted key joins the set at once.
int AppendNewSelfLines(std::vector<SELFLINE>* copy, const std::vector<SELFLINE>& add) {
  // Room first: the keys below point into the copy's records.
  copy->reserve(copy->size() + add.size() + 1);
  std::unordered_set<std::string_view> keys;
  keys.reserve(copy->size() + add.size());
  for (const SELFLINE& l : *copy) keys.insert(Key(l));
  int added = 0;
  for (const SELFLINE& l : add) {
    if (copy->size() >= (size_t)kMaxSelfLines) break;   // the store takes no more
    if (keys.count(Key(l))) continue;
    copy->push_back(l);
    // The id must equal the record's index: the first line appended to a copy of 10 gets 10.
    copy->back().LineId = (LONG)(copy->size() - 1);
    // The key is taken from the stored record, not from the one in add, so the set refers to the
    // copy's memory alone.
    keys.insert(Key(copy->back()));
    ++added;
  }
  return added;
}

// Finds the security a line belongs to, or null when there is no data manager or no match. Markets
// 0 and 1 are looked up by numeric code, the others by text.
const StockInfo* FindSelfLineStock(const SELFLINE& l) {
  CHqDataMgr* hq = g_pHqDataMgr;
  if (!hq) return nullptr;
  if (l.Market == 0 || l.Market == 1) {
    // Six bytes are copied into a zeroed array of seven, so the text always ends. "000001" becomes
    // the number 1, while a code with a letter among its first six characters gives null.
    char six[7] = {};
    std::memcpy(six, l.Code, 6);
    for (const char* c = six; *c; ++c)
      if (*c < '0' || *c > '9') return nullptr;
    return hq->GetStockByIndex(hq->GetIndexByNumCode(std::atol(six), l.Market));
  }
  // With the extended markets loaded the market takes part in the search; otherwise the code alone
  // decides.
  if (hq->IsExtLoaded()) return hq->FindExtStock(l.Market, l.Code);
  return hq->FindStockByCode(l.Code, TRUE);
}

// Builds the first column: a prefix for the market, the code, then the security's name if it is
// found. Market 0 with 000001 starts as "SZ000001", market 31 with 00700 as "31#00700".
std::string SelfLineStockText(const SELFLINE& l) {
  char buf[96];
  if (l.Market == 0) std::snprintf(buf, sizeof buf, "SZ%s", l.Code);
  else if (l.Market == 1) std::snprintf(buf, sizeof buf, "SH%s", l.Code);
  else if (l.Market == 2) std::snprintf(buf, sizeof buf, "无法识别");
  else std::snprintf(buf, sizeof buf, "%d#%s", l.Market, l.Code);
  std::string s = buf;
  if (const StockInfo* st = FindSelfLineStock(l)) s += std::string(" ") + st->Name;
  return s;
}

// The two main chart windows get a readable suffix, matched without regard to case; any other name
// is shown as stored.
std::string SelfLineWindowText(const SELFLINE& l) {
  if (strcasecmp(l.WindowName, "STANDK") == 0) return "STANDK(K线)";
  if (strcasecmp(l.WindowName, "ZST_PX") == 0) return "ZST_PX(价线)";
  return l.WindowName;
}

// The intraday value 100 is handled first because it lies outside the K-line periods 0 to 24 that
// the name lookup serves.
std::string SelfLinePeriodText(const SELFLINE& l) {
  if (l.Period == kPeriodIntraday) return "分时";
  return GetPeriodNameDef(l.Period, "无法识别");
}

// Builds the last column: a lock mark, then the note itself for the text tools or a value and time
// for each listed point.
std::string SelfLinePointsText(const SELFLINE& l) {
  std::string s = l.Locked ? "(锁定)" : "";
  // The text tools must leave here, since their text overlies the fields of the second and later
  // points in the union.
  if (l.ToolId == kToolText || l.ToolId == kToolFixedText) {
    char text[kSelfLineTextMax + 1];
    std::memcpy(text, l.Text, kSelfLineTextMax);
    // The copy takes 200 bytes whatever they hold, so the terminator is set by hand.
    text[kSelfLineTextMax] = 0;
    return s + text;
  }
  const int n = ListedPoints(l.ToolId);
  const bool wide = l.Decimals > 2;
  for (int i = 0; i < n; ++i) {
    const double v = SelfLinePointPrice(l, i);
    const LONG t = SelfLinePointTime(l, i);
    char value[32], buf[128];
    std::snprintf(value, sizeof value, wide ? "%.3f" : "%.2f", v);
    if (l.Period == kPeriodIntraday || IsDayPeriod(l.Period)) {
      // For these periods the stored time is printed as the plain integer it is.
      std::snprintf(buf, sizeof buf, "定位%d:值:%s/时:%d;", i + 1, value, (int)t);
    } else if (IsMinutePeriod(l.Period)) {
      // Minute periods pack the time: the low 11 bits hold month and day as MMDD, the high 16 bits
      // the minutes since midnight. 37356751 is 570 * 65536 + 1231 and prints as 1231/09:30. The
      // unsigned type keeps the shift from carrying a sign.
      const unsigned u = (unsigned)t;
      const int md = (int)(u & 0x7FF), minutes = (int)(u >> 16);
      std::snprintf(buf, sizeof buf, "定位%d:值:%s/时:%04d/%02d:%02d;", i + 1, value, md, minutes / 60,
                    minutes % 60);
    } else if (IsSecondPeriod(l.Period)) {
      std::snprintf(buf, sizeof buf, "定位%d:值:%s/时:%s;", i + 1, value, FormatDayTime(t, FALSE));
    } else {
      // A period of no known kind adds nothing for the point.
      continue;
    }
    s += buf;
  }
  return s;
}

// ---- The dialog.

BEGIN_MESSAGE_MAP(CSelfLineBrowseDlg, CDialog)
  ON_MESSAGE(CSelfLineBrowseDlg::kMsgFill, OnFillMessage)
  ON_BN_CLICKED(CSelfLineBrowseDlg::kDeleteId, OnDeleteSelected)
  ON_BN_CLICKED(CSelfLineBrowseDlg::kEditId, OnEditSelected)
  ON_BN_CLICKED(CSelfLineBrowseDlg::kDeleteAllId, OnDeleteAll)
  ON_BN_CLICKED(CSelfLineBrowseDlg::kCurrentOnlyId, OnCheckBoxes)
  ON_BN_CLICKED(CSelfLineBrowseDlg::kLinkedId, OnCheckBoxes)
  ON_BN_CLICKED(CSelfLineBrowseDlg::kExportId, OnExportMenu)
  ON_BN_CLICKED(CSelfLineBrowseDlg::kImportId, OnImportEld)
  ON_COMMAND(CSelfLineBrowseDlg::kExportEldCmd, OnExportEld)
  ON_COMMAND(CSelfLineBrowseDlg::kExportTextCmd, OnExportText)
  ON_COMMAND(CSelfLineBrowseDlg::kExportExcelCmd, OnExportExcel)
  ON_NOTIFY(NM_DBLCLK, CSelfLineBrowseDlg::kListId, OnListDblClk)
  ON_NOTIFY(NM_CLICK, CSelfLineBrowseDlg::kListId, OnListClick)
END_MESSAGE_MAP()

CSelfLineBrowseDlg::CSelfLineBrowseDlg(CWnd* parent, CSelfLineMgr* store)
    : CDialog(kSelfLineBrowseDlgId, parent),
      m_pStore(store ? store : g_pSelfLineMgr),
      m_bCurrentOnly(g_nSelfLineBrowseCurrentOnly),
      m_bLinked(g_nSelfLineBrowseLinked) {
  // skip
  InitCommonControls();   // the list control of the template
  if (m_pStore) {
    SELFLINE* lines = nullptr;
    const int n = m_pStore->GetLines(&lines);
    m_Copy.reserve((size_t)n + 1);
    // The records are copied by value, so later changes in the dialog do not touch the store.
    if (n > 0) m_Copy.assign(lines, lines + n);
  }
}

CSelfLineBrowseDlg::~CSelfLineBrowseDlg() {
  g_nSelfLineBrowseCurrentOnly = m_bCurrentOnly;
  g_nSelfLineBrowseLinked = m_bLinked;
}

CListCtrl* CSelfLineBrowseDlg::List() { return static_cast<CListCtrl*>(GetDlgItem(kListId)); }

BOOL CSelfLineBrowseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(kCurrentOnlyId, m_bCurrentOnly ? 1 : 0);
  CheckDlgButton(kLinkedId, m_bLinked ? 1 : 0);
  if (CListCtrl* list = List()) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const char* titles[] = {"品种", "指标", "周期", "类型", "定位值"};
    const int widths[] = {160, 90, 53, 80, 310};
    for (int c = 0; c < 5; ++c) list->InsertColumn(c, ToTradStr(titles[c]), LVCFMT_LEFT, widths[c]);
  }
  // The fill is posted rather than called, so it runs after initialisation has returned and the
  // message loop takes over.
  PostMessage(kMsgFill);
  return TRUE;
}

LRESULT CSelfLineBrowseDlg::OnFillMessage(WPARAM, LPARAM) {
  FillList();
  return 0;
}

// Rebuilds all rows from m_Copy. It must run after any change that moves records, because the
// indices held by the old rows are then stale.
void CSelfLineBrowseDlg::FillList() {
  CListCtrl* list = List();
  if (!list) return;
  const StockInfo* current = nullptr;
  if (g_hooks.currentStock && g_pHqDataMgr) {
    const int index = g_hooks.currentStock();
    if (index >= 0) current = g_pHqDataMgr->GetStockByIndex(index);
  }
  // Deleting all clears the whole copy, including lines the filter hides, so the button is off
  // while the filter is on.
  if (CWnd* all = GetDlgItem(kDeleteAllId)) all->EnableWindow(!m_bCurrentOnly);
  const int count = (int)m_Copy.size();
  char title[64];
  // The title counts the whole copy, not the rows the filter lets through.
  std::snprintf(title, sizeof title, "画线浏览(共%d个)", count);
  SetWindowText(ToTradStr(title));
  std::unique_ptr<CProgressWnd> progress;
  m_nProgressShown = 0;
  if (!m_bCurrentOnly && count > 5000) {
    progress = std::make_unique<CProgressWnd>(this, "正在装入画线,请稍等...");
    if (progress->GoModal(ToTradStr("画线浏览"))) {
      // One step stands for 100 records: 6000 lines give a range of 60.
      progress->SetRange(0, count / 100);
      m_nProgressShown = 1;
    } else {
      // Without a window the pointer is cleared, and the loop below then runs with no progress
      // steps.
      progress.reset();
    }
  }
  list->SetRedraw(FALSE);
  list->DeleteAllItems();
  int row = 0;
  for (int i = 0; i < count; ++i) {
    if (progress && i > 0 && i % 100 == 0) {
      progress->StepIt();
      // A nonzero result ends the fill early. The list is then partial, but m_Copy still holds
      // every record.
      if (progress->PumpMessages()) break;
    }
    const SELFLINE& l = m_Copy[(size_t)i];
    // The filter needs a current security; when there is none, all lines are listed.
    if (m_bCurrentOnly && current && (l.Market != current->nMarket || std::strcmp(l.Code, current->Code) != 0))
      continue;
    int points = 0;
    const int at = list->InsertItem(row, ToTradStr(SelfLineStockText(l).c_str()));
    list->SetItemText(at, 1, ToTradStr(SelfLineWindowText(l).c_str()));
    list->SetItemText(at, 2, ToTradStr(SelfLinePeriodText(l).c_str()));
    list->SetItemText(at, 3, ToTradStr(SelfLineTypeName(l.ToolId, &points)));
    list->SetItemText(at, 4, ToTradStr(SelfLinePointsText(l).c_str()));
    // The record index, not the row, is kept. With the filter on, row 0 may well be record 37.
    list->SetItemData(at, (DWORD_PTR)i);
    ++row;
  }
  list->SetRedraw(TRUE);
}

// The index in m_Copy of the first selected row, or -1 with no selection. Callers still check it
// against the copy's size.
int CSelfLineBrowseDlg::SelectedRecord() {
  CListCtrl* list = List();
  if (!list) return -1;
  const int row = list->GetNextItem(-1, LVNI_SELECTED);
  return row < 0 ? -1 : (int)list->GetItemData(row);
}

void CSelfLineBrowseDlg::SelectRow(int row) {
  CListCtrl* list = List();
  if (!list || list->GetItemCount() == 0) return;
  // After a delete the old row may lie past the end: row 4 of a list now holding 4 rows becomes
  // row 3.
  row = std::clamp(row, 0, list->GetItemCount() - 1);
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
}

// Removes the selected unlocked lines from the copy. Locked ones stay and cause one message,
// however many there are.
void CSelfLineBrowseDlg::OnDeleteSelected() {
  CListCtrl* list = List();
  if (!list || list->GetSelectedCount() == 0) {
    Message("请在列表中进行选择!", MB_ICONWARNING);
    return;
  }
  // Records are only marked during the walk over the selection; erasing them there would shift the
  // indices the remaining rows hold.
  std::vector<char> remove(m_Copy.size(), 0);
  bool locked = false, any = false;
  int lastRow = -1;
  for (int row = list->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list->GetNextItem(row, LVNI_SELECTED)) {
    lastRow = row;
    const size_t i = (size_t)list->GetItemData(row);
    if (i >= m_Copy.size()) continue;
    if (m_Copy[i].Locked) locked = true;
    else remove[i] = 1, any = true;
  }
  size_t w = 0;
  // Compacts in place and keeps the order. The write position never passes the read position, so
  // no unread record is overwritten.
  for (size_t i = 0; i < m_Copy.size(); ++i)
    if (!remove[i]) m_Copy[w++] = m_Copy[i];
  m_Copy.resize(w);
  if (locked)
    Message("当前画线已锁定,不能删除!\r\n(删除前,请先在此画线上点右键进行解锁)", MB_ICONWARNING);
  if (any) {
    FillList();
    SelectRow(lastRow);
  }
}

// Edits the first selected line. The dialog works on a separate record, which replaces the one in
// m_Copy only when the edit is confirmed.
void CSelfLineBrowseDlg::OnEditSelected() {
  CListCtrl* list = List();
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  if (row < 0) {
    Message("请在列表中进行选择!", MB_ICONWARNING);
    return;
  }
  const size_t i = (size_t)list->GetItemData(row);
  const std::string type = list->GetItemText(row, 3).GetString();
  // The type is compared in the form the list shows, hence the same conversion on the constant. A
  // line of unrecognised type is not edited.
  if (i >= m_Copy.size() || type.empty() || type == ToTradStr("无法识别")) return;
  ShowLineSecurity();
  SELFLINE edited = m_Copy[i];
  if (!EditLine(&edited)) return;
  m_Copy[i] = edited;
  FillList();
  SelectRow(row);
}

// Passes the selected line and its security to the showLine hook; does nothing when the security
// is not found.
void CSelfLineBrowseDlg::ShowLineSecurity() {
  const int i = SelectedRecord();
  if (i < 0 || i >= (int)m_Copy.size()) return;
  const SELFLINE& l = m_Copy[(size_t)i];
  const StockInfo* s = FindSelfLineStock(l);
  if (s && g_hooks.showLine) g_hooks.showLine(l, s);
}

void CSelfLineBrowseDlg::OnDeleteAll() {
  if (Message("确认要删除所有画线吗?\r\n(全部删除后的画线将不能恢复,请慎重确认)", MB_ICONWARNING | MB_YESNO) !=
      IDYES)
    return;
  m_Copy.clear();
  FillList();
}

void CSelfLineBrowseDlg::OnCheckBoxes() {
  m_bCurrentOnly = IsDlgButtonChecked(kCurrentOnlyId) ? 1 : 0;
  m_bLinked = IsDlgButtonChecked(kLinkedId) ? 1 : 0;
  // Both boxes share this handler, so the list is rebuilt whichever of them changed.
  FillList();
}

void CSelfLineBrowseDlg::OnListClick(NMHDR*, LRESULT* result) {
  if (m_bLinked) ShowLineSecurity();
  if (result) *result = 0;
}

void CSelfLineBrowseDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  OnEditSelected();
  if (result) *result = 0;
}

// The one place where m_Copy reaches the store. The replacement comes first, so that the purge and
// the save work on the edited lines.
void CSelfLineBrowseDlg::OnOK() {
  if (m_pStore) {
    m_pStore->ReplaceAll(m_Copy.data(), (int)m_Copy.size());
    m_pStore->PurgeStale();
    m_pStore->Save();
  }
  CDialog::OnOK();
}

void CSelfLineBrowseDlg::OnExportMenu() {
  CWnd* button = GetDlgItem(kExportId);
  if (!button) return;
  CRect rc;
  button->GetWindowRect(&rc);
  // The chosen item arrives as a command message at this dialog, where the message map leads it to
  // an export handler. The call returns once the menu is closed, so the menu can be destroyed
  // right after.
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, kExportEldCmd, ToTradStr("導出為畫線導出文件"));
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kExportTextCmd, ToTradStr("將內容導為文本文件"));
  AppendMenuA(menu, MF_STRING, kExportExcelCmd, ToTradStr("將內容導為Excel文件"));
  TrackPopupMenu(menu, TPM_LEFTALIGN, rc.left, rc.bottom + 2, 0, GetSafeHwnd(), nullptr);
  DestroyMenu(menu);
}

// Exports by copying the store's own file byte for byte. The content is therefore the store's, not
// the pending state of m_Copy.
void CSelfLineBrowseDlg::OnExportEld() {
  std::string path;
  if (!AskPath(FALSE, kEldFilter, nullptr, "qelline.eld", &path)) return;
  // Saving first brings the file on disk up to date with the store before it is read.
  if (m_pStore) m_pStore->Save();
  if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".eld") != 0) path += ".eld";
  const std::string from = m_pStore ? m_pStore->FilePath("qelline.dat") : std::string();
  bool ok = false;
  if (!from.empty()) {
    std::ifstream in(QelOsPath(from.c_str()), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream out(QelOsPath(path.c_str()), std::ios::binary | std::ios::trunc);
    // A source that did not open has its fail bit set, so nothing is written and the failure
    // message appears.
    if (in.good() || in.eof()) {
      out.write(bytes.data(), (std::streamsize)bytes.size());
      out.flush();
      ok = out.good();
    }
  }
  Message(ok ? "画线导出成功!" : "导出失败!请检查文件路径和权限", MB_ICONINFORMATION);
}

// Writes the listed rows as tab-separated lines under a title row. Cells are built afresh from the
// records, so they lack the conversion applied for display, while the rows follow the list and its
// filter.
BOOL CSelfLineBrowseDlg::ListToText(const char* path) {
  CListCtrl* list = List();
  if (!list) return FALSE;
  std::ofstream out(QelOsPath(path), std::ios::binary | std::ios::trunc);
  if (!out) return FALSE;
  const char* titles[] = {"品种", "指标", "周期", "类型", "定位值"};
  for (int c = 0; c < 5; ++c) out << (c ? "\t" : "") << titles[c];
  out << "\r\n";
  for (int r = 0; r < list->GetItemCount(); ++r) {
    for (int c = 0; c < 5; ++c) {
      const int i = (int)list->GetItemData(r);
      const SELFLINE* l = i >= 0 && i < (int)m_Copy.size() ? &m_Copy[(size_t)i] : nullptr;
      std::string cell;
      int points = 0;
      if (l) {
        switch (c) {
          case 0: cell = SelfLineStockText(*l); break;
          case 1: cell = SelfLineWindowText(*l); break;
          case 2: cell = SelfLinePeriodText(*l); break;
          case 3: cell = SelfLineTypeName(l->ToolId, &points); break;
          default: cell = SelfLinePointsText(*l); break;
        }
      }
      // Tabs and line breaks separate cells and rows here, so one inside a drawn text would break
      // the table.
      std::replace(cell.begin(), cell.end(), '\t', ' ');
      std::replace(cell.begin(), cell.end(), '\n', ' ');
      std::replace(cell.begin(), cell.end(), '\r', ' ');
      out << (c ? "\t" : "") << cell;
    }
    out << "\r\n";
  }
  out.flush();
  return out.good() ? TRUE : FALSE;
}

// Both formats get the same tab-separated content; the flag changes only the file filter and the
// extension.
void CSelfLineBrowseDlg::ExportList(bool excel) {
  std::string path;
  if (!AskPath(FALSE, excel ? "Excel文件(*.xls)|*.xls||" : "文本文件(*.txt)|*.txt||", excel ? "*.xls" : "*.txt", "",
               &path))
    return;
  if (!ListToText(path.c_str())) return;
  if (Message("导出成功,是否打开此文件?", MB_ICONQUESTION | MB_OKCANCEL) == IDOK && g_hooks.openFile) {
    // The quotes keep a path with spaces in one piece.
    const std::string quoted = "\"" + path + "\"";
    g_hooks.openFile(GetSafeHwnd(), quoted.c_str());
  }
}

// Merges an .eld file into m_Copy; the store sees it only on OK. Lines already present are
// skipped, so fewer may be added than the question announces.
void CSelfLineBrowseDlg::OnImportEld() {
  std::string path;
  if (!AskPath(TRUE, kEldFilter, nullptr, "", &path)) return;
  std::vector<SELFLINE> file;
  if (ReadEldFile(path.c_str(), &file) && !file.empty()) {
    char text[160];
    std::snprintf(text, sizeof text, "此文件中包括%d个画线,您确定导入到当前系统中来吗?", (int)file.size());
    if (Message(text, MB_ICONINFORMATION | MB_OKCANCEL) != IDOK) return;
    if (!m_Copy.empty() &&
        Message("您是否保留当前系统中已经存在的画线？\r\n(请慎重选择)", MB_ICONINFORMATION | MB_YESNO) == IDNO)
      m_Copy.clear();
    AppendNewSelfLines(&m_Copy, file);
  }
  FillList();
}

BOOL CSelfLineBrowseDlg::AskPath(BOOL open, const char* gbFilter, const char* defExt, const char* name,
                                 std::string* path) {
  // The dialog must not change the process's current directory, on which relative paths depend.
  DWORD flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!open) flags |= OFN_OVERWRITEPROMPT;
  std::string filter = ToTradStr(gbFilter);
  CFileDialog dlg(open, defExt, name && *name ? name : nullptr, flags, filter.c_str(), this);
  if (dlg.DoModal() != IDOK) return FALSE;
  *path = dlg.GetPathName().GetString();
  return !path->empty();
}

// Returns FALSE and leaves the record untouched when the property dialog is cancelled.
BOOL CSelfLineBrowseDlg::EditLine(SELFLINE* line) {
  CSelfLinePropDlg dlg(this);
  dlg.SetLine(*line, nullptr, nullptr);
  if (dlg.DoModal() != IDOK) return FALSE;
  dlg.GetLine(line);
  return TRUE;
}

int CSelfLineBrowseDlg::Message(const char* gb, UINT style) { return AppMessageBox(GetSafeHwnd(), gb, style); }
