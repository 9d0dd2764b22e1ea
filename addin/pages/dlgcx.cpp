// The query page.
#include "addin/pages/dlgcx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addin/core/ggqqdata.h"
#include "addin/core/helpers.h"
#include "addin/core/requests.h"
#include "addin/res/dialogs.h"
#include "addin/support/resstrings.h"
#include "addin/support/textutil.h"
#include "platform/sys/clock.h"
#include "platform/sys/codepage.h"
#include "platform/win/commctrl.h"

BYTE g_QueryDateToggle = 1;

namespace {

constexpr UINT kStrHint = 15077, kStrNoJob = 15078, kStrExplain = 15310, kStrStart = 15801,
               kStrQuery = 15802, kStrCount = 15803, kStrCancelDone = 15804,
               kStrCancelConfirm = 15807, kStrOneDate = 15808;

struct FeatureRow {
  const char* name;
  QueryFeature how;
};
const FeatureRow kFeatures[] = {
    {"Option.CCMXCX", {1306, QueryFeature::kNone}},      {"Option.ZJCX", {1302, QueryFeature::kNone}},
    {"Option.DRWTCX", {1308, QueryFeature::kNone}},      {"Option.DRCJCX", {1312, QueryFeature::kNone}},
    {"Option.QQHQCX", {1298, QueryFeature::kNone}},      {"Option.QQDMCX", {1296, QueryFeature::kNone}},
    {"Option.JGDCX", {1298, QueryFeature::kNone}},       {"Option.LSWTCX", {1314, QueryFeature::kRangeSpan}},
    {"Option.LSCJCX", {1316, QueryFeature::kRangeSpan}}, {"Option.KYHYCX", {1320, QueryFeature::kNone}},
    {"Option.CCCX", {1304, QueryFeature::kNone}},        {"Option.FJYWTCX", {1324, QueryFeature::kNone}},
    {"Option.ZDXQXYCX", {1332, QueryFeature::kNone}},    {"Option.XQZPCX", {1326, QueryFeature::kRangeToday}},
    {"Option.DRXQZPCX", {1326, QueryFeature::kNone}},    {"Option.LSXQZPCX", {1344, QueryFeature::kRangeSpan}},
    {"Option.LSJGCX", {1328, QueryFeature::kRangeSpan}}, {"Option.LSJGCX_WBP", {1328, QueryFeature::kOneDate}},
    {"Option.DZDCX", {1350, QueryFeature::kRangeSpan}},  {"Option.XQJGCX", {1334, QueryFeature::kRangeToday}},
    {"Option.DRXQJGCX", {1334, QueryFeature::kNone}},
    // The historical exercise results ask fn 1350, the statement's function, as the trading
    // server's table gives it.
    {"Option.LSXQJGCX", {1350, QueryFeature::kRangeSpan}},
    {"Option.QZQQCX", {1342, QueryFeature::kNone}},      {"Option.FXTZCX", {1348, QueryFeature::kNone}},
    {"Option.BZJFXDCX", {1346, QueryFeature::kNone}},    {"Option.BDZQBZCX", {1352, QueryFeature::kNone}},
    {"Option.ZZLSCX", {1336, QueryFeature::kRangeToday}}, {"Option.ZZLSCX_WBP", {1336, QueryFeature::kOneDate}},
    {"Option.ZJLSCX", {1338, QueryFeature::kRangeToday}},
};

const int kTotalsIds[] = {4267, 4268, 4017, 4065, 4273, 4274, 4275, 4243,
                          4269, 4270, 4271, 4272, 4276, 4277, 4278, 4244};
// The value controls of m_totals, in its order.
const int kTotalsValues[] = {4272, 4065, 4277, 4268, 4274, 4270, 4243, 4244};
enum { kFloat, kAvailable, kClosed, kBalance, kValue, kMargin, kAssets, kRisk };

bool IsListFunction(int f) {
  switch (f) {
    case 1296: case 1298: case 1304: case 1306: case 1308: case 1312: case 1314: case 1316:
    case 1320: case 1324: case 1326: case 1328: case 1332: case 1334: case 1336: case 1338:
    case 1342: case 1344: case 1346: case 1348: case 1350: case 1352:
      return true;
    default:
      return false;
  }
}

std::string Ymd(const SYSTEMTIME& st) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", st.wYear % 10000, st.wMonth % 100, st.wDay % 100);
  return b;
}

// A picker's date moved by days (local calendar days).
void ShiftPicker(CDateTimeCtrl* picker, int days) {
  SYSTEMTIME st = {};
  if (picker->GetTime(&st) != GDT_VALID) return;
  CTime t(st.wYear, st.wMonth, st.wDay, 12, 0, 0);
  CTime moved = t + CTimeSpan(days, 0, 0, 0);
  SYSTEMTIME out = {};
  moved.GetAsSystemTime(out);
  picker->SetTime(&out);
}

std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string Money(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

}  // namespace

QueryFeature QueryFeatureOf(const char* name) {
  for (const FeatureRow& row : kFeatures)
    if (name && std::strcmp(row.name, name) == 0) return row.how;
  return {1298, QueryFeature::kNone};
}

CFeatureObject* CreateDlgCX() { return new CDlgCX; }

BEGIN_MESSAGE_MAP(CDlgCX, CFeatureDlg)
  ON_BN_CLICKED(4037, OnQueryButton)
  ON_BN_CLICKED(4089, OnExport)
  ON_BN_CLICKED(4103, OnTakeSerial)
  ON_EN_CHANGE(4001, OnCodeChange)
  ON_EN_CHANGE(4284, OnSerialChange)
  ON_CBN_SELCHANGE(4126, QueryNow)
  ON_CBN_SELCHANGE(4127, OnBankChosen)
  ON_MESSAGE(kMsgJobAnswer, OnAnswer)
  ON_MESSAGE(kMsgFeatureOpen, OnRefresh)
  ON_MESSAGE(kMsgFeatureShow, OnHostReady)
  ON_MESSAGE(kMsgAccountsChanged, OnAccountsChanged)
  ON_MESSAGE(kMsgListRowChosen, OnRowChosen)
END_MESSAGE_MAP()

CDlgCX::CDlgCX() : CFeatureDlg(kDlgQuery) {}

void CDlgCX::DoDataExchange(CDataExchange* pDX) {
  CFeatureDlg::DoDataExchange(pDX);
  if (m_attached) return;
  m_attached = true;
  DDX_Control(pDX, 4284, m_serialEdit);
  DDX_Control(pDX, 4127, m_bankCombo);
  DDX_Control(pDX, 4126, m_statusCombo);
  DDX_Control(pDX, 4001, m_codeEdit);
  DDX_Control(pDX, 6058, m_endPicker);
  DDX_Control(pDX, 6059, m_startPicker);
  IAddinPort* port = Port();
  m_query.AttachToDlgItem(port, this, 4037);
  m_export.AttachToDlgItem(port, this, 4089);
  m_takeSerial.AttachToDlgItem(port, this, 4103);
  m_count.AttachToDlgItem(port, this, 4023);
  m_explain.AttachToDlgItem(port, this, 4283);
}

BOOL CDlgCX::OnInitDialog() {
  CFeatureDlg::OnInitDialog();
  RECT start = {0, 0, 100, 100};
  m_listMade = m_list.CreateByHost(Port(), this, start, kListId, WS_CHILD | WS_VISIBLE, "") ? 1 : 0;
  m_name = Binding().entry ? Binding().entry->GetName() : "";
  QueryFeature how = QueryFeatureOf(m_name.c_str());
  m_function = (WORD)how.function;
  m_dateRange = how.dates != QueryFeature::kNone;
  m_codeEdit.LimitText(6);
  m_serialEdit.LimitText(20);
  ClearBankTable(&m_banks);
  SetupFeature();
  Layout();
  return TRUE;
}

void CDlgCX::SetupFeature() {
  long broker = DataSetting(&GGQQ_DATA::qsid);
  int span = (int)DataSetting(&GGQQ_DATA::QQLSCXSPAN);
  if (m_dateRange) {
    // Both pickers start at today; the start goes back by the span, or stays at today.
    SYSTEMTIME today = {};
    GetLocalTime(&today);
    m_startPicker.SetTime(&today);
    m_endPicker.SetTime(&today);
    QueryFeature::Dates dates = QueryFeatureOf(m_name.c_str()).dates;
    if (dates == QueryFeature::kRangeSpan) ShiftPicker(&m_startPicker, -span);
    m_startPicker.SetFormat("yyyy-MM-dd");
    m_endPicker.SetFormat("yyyy-MM-dd");
    ShowDlgItem(this, 6062, true);
    ShowDlgItem(this, 6059, true);
    if (Is("Option.LSJGCX_WBP")) {
      SetItemText(6062, GetResString(kStrOneDate));
    } else if (!Is("Option.ZZLSCX_WBP")) {
      ShowDlgItem(this, 6064, true);
      ShowDlgItem(this, 6058, true);
    }
    if (Is("Option.ZZLSCX_WBP")) {
      SetItemText(6062, GetResString(kStrStart));
      const int row[] = {6063, 4127, 4204, 4284, 4103};
      for (int id : row) ShowDlgItem(this, id, true);
      if (broker == 18)
        for (int id : {4204, 4284, 4103}) ShowDlgItem(this, id, false);
      RECT picker = DlgItemRect(this, 6059), first = DlgItemRect(this, 6063);
      int dx = picker.right + 2 - first.left, dy = picker.top + 5 - first.top;
      for (int id : row) {
        RECT r = DlgItemRect(this, id);
        MoveDlgItem(this, id, RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
      }
      RequestBankList();
    }
    if (IHostButton* b = m_query.Typed()) b->SetText(GetResString(kStrQuery));
    else SetItemText(4037, GetResString(kStrQuery));
  }
  if (m_function == 1320) {
    int dy = DlgItemRect(this, 4267).top - DlgItemRect(this, 4044).top;
    for (int id : kTotalsIds) {
      RECT r = DlgItemRect(this, id);
      MoveDlgItem(this, id, RECT{r.left, r.top - dy, r.right, r.bottom - dy});
      ShowDlgItem(this, id, true);
    }
    if (broker == 33) {
      SetItemText(4271, "预估盯市盈亏:");
      SetItemText(4276, "实现盈亏:");
    }
  }
  if (Is("Option.QQDMCX")) {
    ShowDlgItem(this, 4044, true);
    ShowDlgItem(this, 4001, true);
  }
  if (broker == 12 && Is("Option.DRCJCX")) {
    ShowDlgItem(this, 4203, true);
    ShowDlgItem(this, 4126, true);
    for (const char* s : {"已成", "废单", "确认"}) m_statusCombo.AddString(QelGbToDisplay(s).c_str());
    m_statusCombo.SetCurSel(0);
    RECT label = DlgItemRect(this, 4203), combo = DlgItemRect(this, 4126);
    int lw = label.right - label.left, lh = label.bottom - label.top;
    MoveDlgItem(this, 4203, RECT{15, 10, 15 + lw, 10 + lh});
    MoveDlgItem(this, 4126, RECT{15 + lw, 6, 15 + lw + combo.right - combo.left, 6 + combo.bottom - combo.top});
    m_statusFilter = 1;
  }
  if (broker == 32 && m_function == 1302) {
    ShowDlgItem(this, 4283, true);
    if (IHostLabel* l = m_explain.Typed()) l->SetTextColor(255);
  }
}

// ---- Layout ------------------------------------------------------------------------------

LRESULT CDlgCX::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && lParam) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (nm->idFrom == 6059) {
      if (nm->code == DTN_DROPDOWN) m_calendarOpen = true;
      else if (nm->code == DTN_CLOSEUP) m_calendarOpen = false;
      else if (nm->code == DTN_DATETIMECHANGE && Is("Option.LSJGCX_WBP")) OnStartDateChange();
      return 0;
    }
  }
  LRESULT r = CFeatureDlg::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) Layout();
  return r;
}

void CDlgCX::Layout() {
  if (!m_listMade || !m_list.GetSafeHwnd()) return;
  RECT client;
  GetClientRect(&client);
  RECT list = {client.left + 2, client.top + 30, client.right, client.bottom};
  int right = client.right - 3;
  for (int id : {4089, 4037, 4023}) {
    RECT r = DlgItemRect(this, id);
    int w = r.right - r.left, h = r.bottom - r.top;
    MoveDlgItem(this, id, RECT{right - w, client.top + 4, right, client.top + 4 + h});
    right -= w + 3;
  }
  if (DataSetting(&GGQQ_DATA::qsid) == 32 && m_function == 1302) {
    RECT note = DlgItemRect(this, 4283);
    list.bottom = note.top - 5;
    MoveDlgItem(this, 4283, RECT{note.left, note.top, list.right, client.bottom});
    if (IHostLabel* l = m_explain.Typed()) l->SetText(GetResString(kStrExplain));
    else SetItemText(4283, GetResString(kStrExplain));
    InvalidateDlgItem(this, 4283);
  }
  if (m_function == 1320) {
    RECT count = DlgItemRect(this, 4023);
    list.top = DlgItemRect(this, 4269).bottom + 5;
    list.right = client.right - (count.right - count.left) - 8;
    int i = 0;
    for (int id : {4023, 4037, 4089}) {
      RECT r = DlgItemRect(this, id);
      int w = r.right - r.left, h = r.bottom - r.top;
      int top = list.top + i++ * (h + 2);
      MoveDlgItem(this, id, RECT{list.right + 4, top, list.right + 4 + w, top + h});
    }
  }
  if (Is("Option.ZZLSCX_WBP")) {
    bool overlap = DlgItemRect(this, 4023).left < DlgItemRect(this, 4103).right;
    for (int id : {4089, 4037, 4023}) ShowDlgItem(this, id, !overlap);
  }
  if (list.right > list.left && list.bottom > list.top)
    m_list.MoveWindow(list.left, list.top, list.right - list.left, list.bottom - list.top, TRUE);
}

// ---- Fields ------------------------------------------------------------------------------

std::string CDlgCX::ItemText(int id) { return DlgItemTextGb(this, id); }
void CDlgCX::SetItemText(int id, const std::string& gb) { SetDlgItemTextGb(this, id, gb); }

void CDlgCX::ShowFields() {
  if (IHostLabel* l = m_count.Typed()) l->SetText(m_countText.c_str());
  SetItemText(4023, m_countText);
  for (int i = 0; i < 8; ++i) SetItemText(kTotalsValues[i], m_totals[i]);
  if (ItemText(4001) != m_code) SetItemText(4001, m_code);
  if (ItemText(4284) != m_serial) SetItemText(4284, m_serial);
}

void CDlgCX::ShowCount(int count) {
  std::string format = GetResString(kStrCount);
  char text[64];
  size_t at = format.find("%d");
  if (at != std::string::npos) format.replace(at, 2, std::to_string(count));
  std::snprintf(text, sizeof text, "%s", format.c_str());
  m_countText = text;
  ShowFields();
  InvalidateDlgItem(this, 4023);
}

int CDlgCX::Box(const char* text, UINT style) {
  IJelkGUIUtility* gui = Binding().gui;
  return gui ? gui->MessageBox(text, GetResString(kStrHint), style, m_hWnd, 0) : 0;
}

void CDlgCX::ToList(UINT message, WPARAM w, LPARAM l) {
  if (CWnd* list = List()) list->SendMessage(message, w, l);
}

IJelkJob* CDlgCX::Cached(long number) {
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  return client ? port->GetCachedResult(client.get(), GetReqFuncName(number).c_str(), 0) : nullptr;
}

// ---- Commands ----------------------------------------------------------------------------

void CDlgCX::OnQueryButton() {
  if (m_function == 1296) FilterByUnderlying();
  if (Is("Option.ZZLSCX_WBP") && DataSetting(&GGQQ_DATA::qsid) == 18) OnTakeSerial();
  QueryNow();
}

void CDlgCX::OnExport() { ToList(kMsgListExport, 0, 0); }

void CDlgCX::OnCodeChange() {
  OnNumberEditChange(this, &m_codeEdit, 1, -1);
  m_code = ItemText(4001);
  if (m_code.size() == 0 || m_code.size() == 5 || m_code.size() == 6) FilterByUnderlying();
}

void CDlgCX::OnSerialChange() {
  OnNumberEditChange(this, &m_serialEdit, 1, -1);
  m_serial = ItemText(4284);
}

void CDlgCX::OnTakeSerial() {
  m_serial = LastTransferSerial;
  ShowFields();
  InvalidateDlgItem(this, 4284);
}

void CDlgCX::OnBankChosen() {
  int sel = m_bankCombo.GetCurSel();
  if (sel < 0) return;
  RequestSerialNumber((int)m_bankCombo.GetItemData(sel));
}

void CDlgCX::OnStartDateChange() {
  // Picking in the open calendar tells the change twice: every second one queries.
  if (m_calendarOpen) g_QueryDateToggle = !g_QueryDateToggle;
  if (g_QueryDateToggle == 1) QueryNow();
}

BOOL CDlgCX::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd == m_codeEdit.GetSafeHwnd()) {
    m_code = ItemText(4001);
    if (m_code.size() == 6) FilterByUnderlying();
  }
  return CFeatureDlg::PreTranslateMessage(msg);
}

// ---- Requests ----------------------------------------------------------------------------

void CDlgCX::QueryNow() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(m_function);
  ToList(kMsgListOption, 18, 1);
  ToList(kMsgListShowJob, (WPARAM)job, 0);
  job->SetField(121, RequestUserId(client).c_str(), 0);
  if (m_dateRange) {
    SYSTEMTIME from = {}, to = {};
    m_startPicker.GetTime(&from);
    m_endPicker.GetTime(&to);
    job->SetField(126, Ymd(from).c_str(), 0);
    if (!Is("Option.LSJGCX_WBP")) job->SetField(127, Ymd(to).c_str(), 0);
    if (Is("Option.ZZLSCX_WBP")) {
      job->SetField(126, Ymd(from).c_str(), 0);
      int sel = m_bankCombo.GetCurSel();
      if (sel >= 0) {
        int bank = (int)m_bankCombo.GetItemData(sel);
        if (bank >= 0 && bank < m_banks.count) job->SetField(1101, m_banks.rows[bank].code, 0);
      }
      job->SetField(169, Trim(ItemText(4284)).c_str(), 0);
      job->SetField(113, "1", 0);
    }
  }
  if (DataSetting(&GGQQ_DATA::qsid) == 0 && (m_function == 1304 || m_function == 1306)) {
    SetSecretField(Port(), job, 1217, &g_TradePassword.secret);
    job->SetField(113, m_function == 1304 ? "4" : "5", 0);
  }
  SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, m_function, 0);
  job->Release();
  client->Release();
}

void CDlgCX::RequestBankList() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(121, RequestUserId(client).c_str(), 0);
  job->SetField(113, "6", 0);
  job->SetField(333, "1", 0);
  job->Reset(0);
  job->SetFunction(1300);
  SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, kTagBanks, 0);
  job->Release();
  client->Release();
}

void CDlgCX::RequestSerialNumber(int bank) {
  if (bank < 0 || bank >= m_banks.count) return;
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client);
  if (!job) return;
  job->SetField(113, "6", 0);
  job->SetField(333, "2", 0);
  job->SetField(1101, m_banks.rows[bank].code, 0);
  job->SetField(1104, "", 0);
  job->SetField(1103, m_banks.rows[bank].account, 0);
  job->SetField(132, "0", 0);
  job->Reset(0);
  job->SetFunction(1300);
  SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, kTagSerial, 0);
  job->Release();
  client->Release();
}

void CDlgCX::RequestKyhyFunds() {
  IJelkClient* client = nullptr;
  IJelkJob* job = NewRequest(Port(), &client, false);
  if (!job) return;
  job->Reset(0);
  job->SetFunction(1302);
  SetPageReady(&m_feature, 0);
  job->Submit(m_hWnd, kMsgJobAnswer, 1302, 0);
  job->Release();
  client->Release();
}

void CDlgCX::FilterByUnderlying() {
  CJobHolder cached(Cached(1296));
  if (!cached) return;
  int count = 0;
  if (m_code.size() == 6) {
    int field = DataSetting(&GGQQ_DATA::qsid) == 102 ? 262 : 140;
    char filter[16];
    std::snprintf(filter, sizeof filter, "%s", m_code.c_str());
    ToList(kMsgListFilterField, field, (LPARAM)filter);
    cached->MoveFirst();
    while (cached->NextRow(0))
      if (JobField(cached.get(), field, 32) == filter) ++count;
  } else {
    count = cached->GetRowCount();
  }
  ShowCount(count);
  ToList(kMsgListOption, 16, 1);
  ToList(kMsgListShowJob, (WPARAM)cached.get(), 0);
}

// ---- Answers -----------------------------------------------------------------------------

LRESULT CDlgCX::OnAnswer(WPARAM handle, LPARAM tag) {
  IAddinPort* port = Port();
  IJelkJob* answer = port ? port->GetAnswer(handle) : nullptr;
  if (!answer) {
    SetPageReady(&m_feature, 1);
    Box(GetResString(kStrNoJob), MB_ICONHAND);
    return -1;
  }
  CJobHolder job(answer);
  int function = job->GetTag() & 0xFFFF;
  if (function == 1294) {
    SetPageReady(&m_feature, 1);
    if (job->HasError()) {
      Box(job->GetErrorText(), MB_ICONQUESTION);
      return -1;
    }
    job->MoveFirst();
    job->NextRow(0);
    std::string message = JobField(job.get(), 149, 256);
    Box(message.empty() ? GetResString(kStrCancelDone) : message.c_str(), MB_ICONASTERISK);
    OnHostReady(0, 0);
    return 0;
  }
  if (IsListFunction(function)) {
    SetPageReady(&m_feature, 1);
    if (job->HasError()) {
      ToList(kMsgListOption, 1, 1);
      ToList(kMsgListShowJob, (WPARAM)job.get(), 0);
      ShowCount(0);
      return -1;
    }
    OnListAnswer(job.get());
    return 0;
  }
  if (function == 1300 && (tag == kTagBanks || tag == kTagSerial)) {
    SetPageReady(&m_feature, 1);
    if (job->HasError()) return -1;
    if (tag == kTagBanks) {
      OnBankList(job.get());
    } else {
      job->MoveFirst();
      job->NextRow(0);
      m_serial = JobField(job.get(), 1106);
      ShowFields();
      InvalidateDlgItem(this, 4284);
    }
    return 0;
  }
  if (function == 1302) {
    SetPageReady(&m_feature, 1);
    if (job->HasError()) {
      Box(job->GetErrorText(), MB_ICONQUESTION);
      return -1;
    }
    OnFunds(job.get());
  }
  return 0;
}

void CDlgCX::OnListAnswer(IJelkJob* job) {
  int function = job->GetTag() & 0xFFFF;
  Port()->SetCachedResult(GetReqFuncName(function).c_str(), job, 0);
  int count = 0;
  if (m_statusFilter) {
    static const char* const kCodes[] = {"0", "2", "4"};
    int sel = m_statusCombo.GetCurSel();
    std::string status = sel >= 0 && sel < 3 ? kCodes[sel] : "";
    job->MoveFirst();
    while (job->NextRow(0))
      if (std::atol(JobField(job, 234, 32).c_str()) == std::atol(status.c_str())) ++count;
    ToList(kMsgListFilterField, 234, (LPARAM)status.c_str());
    ToList(kMsgListOption, 18, 1);
    ToList(kMsgListShowJob, (WPARAM)job, 0);
  } else {
    ToList(kMsgListOption, 16, 1);
    ToList(kMsgListShowJob, (WPARAM)job, 0);
    count = job->GetRowCount();
  }
  ShowCount(count);
  if (m_function == 1320) RequestKyhyFunds();
}

void CDlgCX::OnFunds(IJelkJob* job) {
  if (m_function == 1302) {
    ToList(kMsgListOption, 18, 1);
    ToList(kMsgListShowJob, (WPARAM)job, 0);
    ShowCount(job->GetRowCount());
  } else if (m_function == 1320) {
    ShowTotals(job);
  }
}

void CDlgCX::ShowTotals(IJelkJob* job) {
  job->MoveFirst();
  job->NextRow(0);
  auto money = [&](int id) {
    std::string v = JobField(job, id);
    return v.empty() ? std::string("0.00") : v;
  };
  m_totals[kBalance] = money(300);
  m_totals[kAvailable] = money(301);
  m_totals[kValue] = money(205);
  m_totals[kAssets] = money(350);
  std::string risk = JobField(job, 700);
  if (risk.empty()) {
    m_totals[kRisk] = "0";
  } else {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f%%", std::atof(risk.c_str()) * 100);
    m_totals[kRisk] = b;
  }
  long broker = DataSetting(&GGQQ_DATA::qsid);
  double margin = 0, floating = 0, closed = 0;
  CJobHolder positions(Cached(1320));
  if (positions) {
    positions->MoveFirst();
    while (positions->NextRow(0)) {
      margin += std::atof(JobField(positions.get(), 541).c_str());
      if (broker == 33) {
        char first[256] = {};
        GetDelimitedField(JobField(positions.get(), 1227).c_str(), first, sizeof first, 1, ',');
        floating += std::atof(first);
      } else {
        floating += std::atof(JobField(positions.get(), 204).c_str());
      }
      closed += std::atof(JobField(positions.get(), 232).c_str());
    }
  }
  m_totals[kMargin] = broker == 33 ? JobField(job, 541) : Money(margin);
  m_totals[kFloat] = Money(floating);
  m_totals[kClosed] = Money(closed);
  ShowFields();
  for (int id : kTotalsIds) InvalidateDlgItem(this, id);
}

void CDlgCX::OnBankList(IJelkJob* job) {
  m_bankCombo.ResetContent();
  int n = LoadBankTable(job, &m_banks);
  for (int i = 0; i < n; ++i) {
    int at = m_bankCombo.AddString(QelGbToDisplay(m_banks.rows[i].name).c_str());
    m_bankCombo.SetItemData(at, (DWORD_PTR)i);
  }
  if (n > 0) {
    m_bankCombo.SetCurSel(0);
    QueryNow();
    m_banksPending = 0;
  }
}

LRESULT CDlgCX::OnRefresh(WPARAM, LPARAM) {
  m_code.clear();
  for (std::string& t : m_totals) t.clear();
  m_serial.clear();
  if (m_statusCombo.GetCount() > 0) m_statusCombo.SetCurSel(0);
  ShowFields();
  if (!Is("Option.ZZLSCX_WBP") || (DataSetting(&GGQQ_DATA::BZZLSSENDCX) && !m_banksPending)) QueryNow();
  return 0;
}

LRESULT CDlgCX::OnHostReady(WPARAM, LPARAM) {
  if (!IsActiveFeature()) return 0;
  if (!m_accountChanged) {
    if (m_function == 1296) FilterByUnderlying();
    QueryNow();
    return 0;
  }
  m_accountChanged = 0;
  if (Is("Option.ZZLSCX_WBP")) RequestBankList();
  return OnRefresh(0, 0);
}

LRESULT CDlgCX::OnAccountsChanged(WPARAM, LPARAM) {
  m_accountChanged = 1;
  return 0;
}

// ---- Row actions -------------------------------------------------------------------------

void HandOverPosition(IAddinPort* port, IJelkJob* positions, int row) {
  std::string kind = JobField(positions, 660, 32), covered = JobField(positions, 662, 32);
  if (kind.empty() && covered.empty()) return;
  if (IFeatureParam* param = port->GetFeatureParam()) {
    param->SetSource(positions, row, 0);
    param->SetName("JUMPPC", 0);
  }
  port->OpenFeature(ChooseCloseFeature(kind.c_str(), covered.c_str()), 1);
}

const char* ChooseCloseFeature(const char* kind, const char* covered) {
  int k = std::atoi(kind ? kind : "");
  int c = std::atoi(covered ? covered : "");
  if (kind && *kind && k == 0 && c != 1) return "Option.SellPC";
  if (k == 1) return c == 1 ? "Option.BDPC" : "Option.BuyPC";
  return "Option.BDPC";
}

LRESULT CDlgCX::OnRowChosen(WPARAM, LPARAM rowText) {
  std::string text = rowText ? reinterpret_cast<const char*>(rowText) : "";
  if (text.find(',') == std::string::npos) return -1;
  long row = std::atol(text.c_str());
  IAddinPort* port = Port();
  CClientHolder client(port ? port->GetClient() : nullptr);
  if (!client) return 0;
  CJobHolder cached(port->GetCachedResult(client.get(), GetReqFuncName(m_function).c_str(), 0));
  if (!cached) return 0;
  cached->MoveFirst();
  long qsid = DataSetting(&GGQQ_DATA::qsid);
  switch (m_function) {
    case 1320: {
      if (qsid == 33) return 0;
      cached->SeekRow((int)row);
      if (qsid == 1) {
        std::string code = JobField(cached.get(), 391, 32);
        if (!code.empty()) ShowCodeInQuote(port, m_hWnd, -1, code.c_str(), false);
        return 1;
      }
      HandOverPosition(port, cached.get(), (int)row);
      return 0;
    }
    case 1308: {
      if (qsid == 1) return 0;
      cached->SeekRow((int)row);
      std::string order = JobField(cached.get(), 146, 64), code = JobField(cached.get(), 391, 64);
      std::string ref = JobField(cached.get(), 1227, 32), name = JobField(cached.get(), 511, 256);
      if (!code.empty()) ShowCodeInQuote(port, m_hWnd, -1, code.c_str(), false);
      std::string confirm = FillFormat(GetResString(kStrCancelConfirm), {code, name, order});
      IJelkGUIUtility* gui = Binding().gui;
      int answer = gui ? gui->MessageBox(confirm.c_str(), GetResString(kStrHint),
                                         MB_OKCANCEL | MB_ICONASTERISK, m_hWnd, 0)
                       : 0;
      if (answer != 1) return -1;
      IJelkClient* sender = nullptr;
      IJelkJob* job = NewRequest(port, &sender, false);
      if (!job) return 0;
      job->SetField(121, RequestUserId(sender).c_str(), 0);
      job->SetField(146, order.c_str(), 0);
      job->SetFieldInt(130, 67);
      job->SetField(1227, ref.c_str(), 0);
      job->SetFunction(1294);
      SetPageReady(&m_feature, 0);
      job->Reset(0);
      job->SetFunction(1294);
      job->Submit(m_hWnd, kMsgJobAnswer, 1294, 0);
      job->Release();
      sender->Release();
      return 0;
    }
    case 1312:
    case 1314:
    case 1316: {
      cached->SeekRow((int)row);
      std::string code = JobField(cached.get(), 391, 32);
      if (!code.empty()) ShowCodeInQuote(port, m_hWnd, -1, code.c_str(), false);
      return 1;
    }
    default:
      return 0;
  }
}
