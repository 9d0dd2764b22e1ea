// CHkSeatTrackDlg: the broker and seat lists, read by workers, and the tracked seat's queues.
#include "grid/hk/hkseatdlg.h"

#include <mutex>
#include <thread>

#include "app/appdirs.h"
#include "app/util/tradstr.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/requester.h"
#include "datastore/classify/names.h"
#include "datastore/hqdatamgr.h"
#include "datastore/sync/brokerseats.h"
#include "datastore/sync/dstables.h"
#include "frame/answerdispatch.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/win/commctrl.h"
#include "units/unitmsg.h"


// The readings of the workers: each one started gets a newer generation of its list (0 brokers,
// 1 seats), and only the newest one's rows are kept and shown.
struct CHkSeatTrackDlg::Work {
  // Guards every field below, which the window's thread and the workers share. Each worker holds
  // its own shared_ptr to the Work, so it stays alive for a reading that ends after the dialog is
  // gone.
  std::mutex lock;
  unsigned generation[2] = {0, 0};
  std::vector<BrokerRow> brokers;
  std::vector<SeatRow> seats;
};

namespace {

struct Column {
  const char* title;
  int width;
};
constexpr Column kBrokerColumns[] = {{"券商简称", 70}, {"券商全称", 170}};
constexpr Column kSeatColumns[] = {{"席位编号", 70}, {"券商简称", 90}, {"性质", 80}};
constexpr Column kSideColumns[] = {{"代码", 50}, {"名称", 110}, {"挂盘价", 60}};
// Item data of a heading row in the side lists. Real rows hold a security index of 0 or more, so
// the two can't collide.
constexpr DWORD_PTR kHeadingRow = static_cast<DWORD_PTR>(-1);

// Passed to BuildSeatSideRows, which drops an entry on -1; without the data manager both side
// lists therefore come out empty.
int IndexOfSecurity(int market, const char* code) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindExtStock(market, code) : nullptr;
  return s ? g_pHqDataMgr->GetIndexOf(s) : -1;
}

// The buffer starts zeroed, so an index without a security gives an empty name.
std::string NameOfSecurity(int security) {
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(security) : nullptr;
  char name[64] = {};
  if (s) GetStockName(name, sizeof name, s);
  return name;
}

template <size_t N>
void AddColumns(CListCtrl* list, const Column (&cols)[N]) {
  if (!list) return;
  list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
  for (size_t i = 0; i < N; ++i)
    list->InsertColumn(static_cast<int>(i), ToTradStr(cols[i].title), LVCFMT_LEFT, cols[i].width);
}

// A row out of range is ignored, so a -1 from the Find functions leaves the selection as it is.
// SetItemState sends LVN_ITEMCHANGED before it returns: OnBrokerChanged or OnSeatChanged runs
// inside this call, which is why callers set m_bFilling around it when they want no tracking.
void SelectRow(CListCtrl* list, int row) {
  if (!list || row < 0 || row >= list->GetItemCount()) return;
  list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list->EnsureVisible(row, FALSE);
}

int SelectedRow(CListCtrl* list) { return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1; }

}  // namespace

BEGIN_MESSAGE_MAP(CHkSeatTrackDlg, CDialog)
  ON_BN_CLICKED(kSeatRadio, OnSeatMode)
  ON_BN_CLICKED(kBrokerRadio, OnBrokerMode)
  ON_BN_CLICKED(kSearch, OnSearchButton)
  ON_EN_CHANGE(kEdit, OnEditChange)
  ON_NOTIFY(LVN_ITEMCHANGED, kBrokerList, OnBrokerChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, kSeatList, OnSeatChanged)
  ON_NOTIFY(NM_DBLCLK, kSeatList, OnSeatDblClk)
  ON_NOTIFY(NM_DBLCLK, kSellList, OnSideDblClk)
  ON_NOTIFY(NM_DBLCLK, kBuyList, OnSideDblClk)
  ON_WM_TIMER()
  ON_MESSAGE(kUmAnswer, OnAnswer)
  ON_MESSAGE(kMsgOpenSeat, OnOpenSeatMsg)
  ON_MESSAGE(kMsgRowsReady, OnRowsReady)
END_MESSAGE_MAP()

CHkSeatTrackDlg::CHkSeatTrackDlg(CWnd* owner)
    : CDialog(IDD, owner), m_pWork(std::make_shared<Work>()) {}

// The slot is cleared only while it still points here, as another dialog may have taken it since.
CHkSeatTrackDlg::~CHkSeatTrackDlg() {
  if (g_pAnswerSlot[kViewKind] == this) g_pAnswerSlot[kViewKind] = nullptr;
}

unsigned CHkSeatTrackDlg::Generation(int list) const {
  std::lock_guard<std::mutex> hold(m_pWork->lock);
  return m_pWork->generation[list ? 1 : 0];
}

CListCtrl* CHkSeatTrackDlg::List(int id) { return static_cast<CListCtrl*>(GetDlgItem(id)); }

// Nothing is put between the two parts, so g_UserDir has to end with a separator.
std::string CHkSeatTrackDlg::CachePath(const char* name) const {
  return std::string(g_UserDir) + "hq_cache\\" + name;
}

// The order matters: columns and the answer slot come before the first reading and the first
// request, and m_nOpenSeat must be set before the window is created to take effect here.
BOOL CHkSeatTrackDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kSeatIcon));
  if (m_hIcon) {
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
  }
  m_BuyLabel.SubclassDlgItem(kBuyLabel, this);
  m_SellLabel.SubclassDlgItem(kSellLabel, this);
  m_BuyLabel.SetTextColor(RGB(0, 128, 0));
  m_SellLabel.SetTextColor(RGB(255, 0, 0));
  AddColumns(List(kBrokerList), kBrokerColumns);
  AddColumns(List(kSeatList), kSeatColumns);
  AddColumns(List(kSellList), kSideColumns);
  AddColumns(List(kBuyList), kSideColumns);
  // The side lists take the right of the window: buy, then sell.
  CRect client;
  GetClientRect(&client);
  // The left lists end at 5 + 265 = 270, so 280 leaves a gap of 10. With a client width of 800,
  // half is (800 - 280 - 10) / 2 = 255: buy runs from 280 to 535 and sell from 540 to 795.
  const int left = 280, half = (client.Width() - left - 10) / 2;
  const int height = client.Height() - 35;
  if (CWnd* w = GetDlgItem(kBuyLabel)) w->MoveWindow(left, 8, half, 18);
  if (CWnd* w = GetDlgItem(kSellLabel)) w->MoveWindow(left + half + 5, 8, half, 18);
  if (CWnd* w = List(kBuyList)) w->MoveWindow(left, 30, half, height);
  if (CWnd* w = List(kSellList)) w->MoveWindow(left + half + 5, 30, half, height);
  if (!g_bBrokerSeatsLoaded) LoadBrokerSeatTables();
  g_pAnswerSlot[kViewKind] = this;
  CheckRadioButton(kSeatRadio, kBrokerRadio, kBrokerRadio);
  // Called directly, because m_nMode already starts at 1 and OnBrokerMode would do nothing; this
  // call places the lists and starts the broker reading.
  SetMode(1);
  if (m_nOpenSeat > 0) OpenSeat();
  SetTimer(kTimerTrack, 12000, nullptr);
  return FALSE;   // the edit has the focus
}

// The dialog does not destroy itself. It posts its pointer to the owner, so this handler has
// returned before the release is dealt with; the pointer travels as a CDialog*, and the receiver
// must cast it back to that type.
void CHkSeatTrackDlg::OnCancel() {
  KillTimer(kTimerTrack);
  // Cleared here and not only in the destructor, so the slot doesn't point at a closing dialog
  // while the posted release waits.
  if (g_pAnswerSlot[kViewKind] == this) g_pAnswerSlot[kViewKind] = nullptr;
  CWnd* owner = GetOwner();
  if (owner && owner->GetSafeHwnd())
    owner->PostMessage(kMsgReleaseDialog, reinterpret_cast<WPARAM>(static_cast<CDialog*>(this)), 0);
}

void CHkSeatTrackDlg::SetMode(int mode) {
  m_nMode = mode == 0 ? 0 : 1;
  if (CWnd* w = GetDlgItem(kPrompt)) w->SetWindowText(ToTradStr(m_nMode == 0 ? "请输入席位编号" : "请输入券商简称"));
  // SetWindowText raises EN_CHANGE at once; the flag makes OnEditChange ignore this change.
  m_bFilling = true;
  if (CWnd* edit = GetDlgItem(kEdit)) {
    edit->SetWindowText("");
    edit->SetFocus();
  }
  m_bFilling = false;
  m_strInput.clear();
  CWnd* brokers = List(kBrokerList);
  CWnd* seats = List(kSeatList);
  if (m_nMode == 0) {
    if (brokers) brokers->ShowWindow(SW_HIDE);
    // In both modes the left column ends at the same height: 30 + 474 = 504 here, 340 + 164 = 504
    // in broker mode.
    if (seats) seats->MoveWindow(5, 30, 265, 474);
  } else {
    if (brokers) {
      brokers->MoveWindow(5, 30, 265, 306);
      brokers->ShowWindow(SW_SHOW);
    }
    if (seats) seats->MoveWindow(5, 340, 265, 164);
  }
  // Broker mode reads only the brokers; the seats follow when ShowBrokers selects the first one.
  // Seat mode reads the seats with the input just cleared, and an empty input matches every seat
  // number.
  StartReading(m_nMode == 1);
}

// Takes a new generation for the list, then reads the file on a detached thread. The worker gets
// copies of the path, input, broker and window handle and never touches the dialog, whose fields
// may change or vanish meanwhile.
void CHkSeatTrackDlg::StartReading(bool brokers) {
  unsigned generation;
  {
    std::lock_guard<std::mutex> hold(m_pWork->lock);
    generation = ++m_pWork->generation[brokers ? 0 : 1];
  }
  const HWND target = m_hWnd;
  const std::string path = CachePath(brokers ? "brkcomp.dat" : "brkseat.dat");
  const std::string input = m_strInput;
  const int broker = m_nBrokerId;
  const bool byBroker = m_nMode == 1;
  std::thread([work = m_pWork, generation, target, path, input, broker, byBroker, brokers] {
    std::vector<BrokerRow> b;
    std::vector<SeatRow> s;
    // A missing broker file leaves the list as it was; a missing seat file empties it.
    if (brokers ? !ReadBrokerRows(path, &b) : (ReadSeatRows(path, byBroker, input, broker, &s), false))
      return;
    {
      // The check and the swap share one lock, so an old reading can't overwrite a newer one. If
      // reading 3 starts while 2 still runs, 2 finds generation 3 here and leaves without posting.
      std::lock_guard<std::mutex> hold(work->lock);
      if (generation != work->generation[brokers ? 0 : 1]) return;
      if (brokers) work->brokers.swap(b);
      else work->seats.swap(s);
    }
    ::PostMessage(target, kMsgRowsReady, generation, brokers ? 0 : 1);
  }).detach();
}

// Takes over a worker's rows on the window's thread. The generation is tested again because a
// newer reading or a Search may have begun while the message was queued; such a message returns 0
// and changes nothing.
LRESULT CHkSeatTrackDlg::OnRowsReady(WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> hold(m_pWork->lock);
    if (static_cast<unsigned>(wParam) != m_pWork->generation[lParam ? 1 : 0]) return 0;
    if (lParam == 0) m_Brokers.swap(m_pWork->brokers);
    else m_Seats.swap(m_pWork->seats);
  }
  m_nShownGeneration[lParam ? 1 : 0] = static_cast<unsigned>(wParam);
  if (lParam == 0) ShowBrokers();
  else ShowSeats();
  return 1;
}

// Refills the broker list and selects its first row with the flag already off. That selection
// enters OnBrokerChanged, which stores the broker and runs Search. With no brokers, the seat list
// and m_nBrokerId stay as they were.
void CHkSeatTrackDlg::ShowBrokers() {
  CListCtrl* list = List(kBrokerList);
  if (!list) return;
  m_bFilling = true;
  list->DeleteAllItems();
  for (size_t i = 0; i < m_Brokers.size(); ++i) {
    const int item = list->InsertItem(static_cast<int>(i), ToTradStr(m_Brokers[i].shortName.c_str()));
    list->SetItemText(item, 1, ToTradStr(m_Brokers[i].fullName.c_str()));
    // OnBrokerChanged reads the id back from here, so it needs no match between list rows and
    // m_Brokers.
    list->SetItemData(item, static_cast<DWORD_PTR>(m_Brokers[i].id));
  }
  m_bFilling = false;
  // The first broker selected: its seats follow.
  if (!m_Brokers.empty()) SelectRow(list, 0);
}

// Unlike ShowBrokers, this keeps m_bFilling set through the selection, so OnSeatChanged sends no
// request.
void CHkSeatTrackDlg::ShowSeats() {
  CListCtrl* list = List(kSeatList);
  if (!list) return;
  m_bFilling = true;
  list->DeleteAllItems();
  for (size_t i = 0; i < m_Seats.size(); ++i) {
    const SeatRow& r = m_Seats[i];
    const int item = list->InsertItem(static_cast<int>(i), SeatText(r.seat).c_str());
    char name[64] = {};
    // The name is looked up by seat number, not through the row's broker field. The buffer is
    // zeroed for each row so that no earlier name can remain in it.
    GetBrkSeatInfo(r.seat, name, nullptr);
    list->SetItemText(item, 1, ToTradStr(name));
    list->SetItemText(item, 2, ToTradStr(CapitalOriginName(r.origin)));
    // The number itself, not its text: seat 37 shows as "0037" and is tracked as 37.
    list->SetItemData(item, static_cast<DWORD_PTR>(r.seat));
  }
  list->Invalidate();
  // The first seat is selected, not tracked: only the user's choice and the opening track.
  SelectRow(list, 0);
  m_bFilling = false;
}

// Reads the seats at once on the calling thread, so m_Seats is ready on return, which OpenSeat
// relies on. The rows start empty, so a missing file empties the list.
void CHkSeatTrackDlg::Search() {
  {
    // A reading still running is older than this search: its rows are dropped.
    std::lock_guard<std::mutex> hold(m_pWork->lock);
    // With a worker on generation 4, this makes both numbers 5: the worker's rows fail the test,
    // and the list counts as up to date.
    m_nShownGeneration[1] = ++m_pWork->generation[1];
  }
  std::vector<SeatRow> rows;
  ReadSeatRows(CachePath("brkseat.dat"), m_nMode == 1, m_strInput, m_nBrokerId, &rows);
  m_Seats.swap(rows);
  ShowSeats();
}

// The mode switch must come first, since SetMode clears the edit and m_strInput. The seat reading
// it starts is made stale by the Search below. Seat 37 is searched for as "0037"; when nothing is
// found, tracking stays unchanged.
void CHkSeatTrackDlg::OpenSeat() {
  if (m_nOpenSeat <= 0) return;
  if (m_nMode == 1) {
    CheckRadioButton(kSeatRadio, kBrokerRadio, kSeatRadio);
    SetMode(0);
  }
  m_bFilling = true;
  if (CWnd* edit = GetDlgItem(kEdit)) edit->SetWindowText(SeatText(m_nOpenSeat).c_str());
  m_bFilling = false;
  m_strInput = SeatText(m_nOpenSeat);
  Search();
  if (!m_Seats.empty()) Track(m_Seats.front().seat);
}

// The seat is remembered even when the host is offline, so the timer asks again later. The new
// requester id and the answer kind are set before the request goes out; with the new id, OnAnswer
// ignores answers to earlier requests.
void CHkSeatTrackDlg::Track(int seat) {
  g_nTrackedSeat = seat;
  NextRequesterId(&m_nRequesterId, kViewKind);
  g_CurRequest.answerKind = kAnswerKind;
  if (g_pHqProtocol && g_bHostOnline[kExtHost]) g_pHqProtocol->ReqDsSeatStocks(seat);
}

void CHkSeatTrackDlg::TrackSelectedSeat() {
  CListCtrl* list = List(kSeatList);
  // The row is -1 for a missing list too, so the list is not used then.
  const int row = SelectedRow(list);
  if (row >= 0) Track(static_cast<int>(list->GetItemData(row)));
}

void CHkSeatTrackDlg::OnSeatMode() {
  // A click on the mode already shown is ignored; SetMode would clear the input and read again.
  if (m_nMode != 0) SetMode(0);
}

void CHkSeatTrackDlg::OnBrokerMode() {
  if (m_nMode != 1) SetMode(1);
}

// Takes up to 63 bytes of the edit. In seat mode an empty input lists all seats; in broker mode
// the text plays no part, and the selected broker's seats are read again.
void CHkSeatTrackDlg::OnSearchButton() {
  char text[64] = {};
  if (CWnd* edit = GetDlgItem(kEdit)) edit->GetWindowText(text, sizeof text);
  m_strInput = text;
  Search();
}

void CHkSeatTrackDlg::OnEditChange() {
  if (m_bFilling) return;
  char text[64] = {};
  if (CWnd* edit = GetDlgItem(kEdit)) edit->GetWindowText(text, sizeof text);
  m_strInput = text;
  // The input is stored even when empty, but the selection then stays where it is.
  if (m_strInput.empty()) return;
  // Typing moves the selection only; the search narrows the list.
  m_bFilling = true;
  // In seat mode the flag silences OnSeatChanged, so typing tracks nothing. In broker mode
  // OnBrokerChanged doesn't look at the flag, so the broker found gets its seats listed.
  if (m_nMode == 0) SelectRow(List(kSeatList), FindSeatRow(m_Seats, m_strInput));
  else SelectRow(List(kBrokerList), FindBrokerRow(m_Brokers, m_strInput));
  m_bFilling = false;
}

void CHkSeatTrackDlg::OnBrokerChanged(NMHDR* nm, LRESULT* result) {
  *result = 0;
  const auto* lv = reinterpret_cast<const NMLISTVIEW*>(nm);
  // The notice also comes for lost selections and other item changes; only a row that is now
  // selected goes on.
  if (!(lv->uChanged & LVIF_STATE) || !(lv->uNewState & LVIS_SELECTED) || lv->iItem < 0) return;
  m_nBrokerId = static_cast<int>(List(kBrokerList)->GetItemData(lv->iItem));
  Search();
}

void CHkSeatTrackDlg::OnSeatChanged(NMHDR* nm, LRESULT* result) {
  *result = 0;
  const auto* lv = reinterpret_cast<const NMLISTVIEW*>(nm);
  // m_bFilling separates the user's choice from selections made by ShowSeats and OnEditChange.
  if (m_bFilling || !(lv->uChanged & LVIF_STATE) || !(lv->uNewState & LVIS_SELECTED)) return;
  TrackSelectedSeat();
}

void CHkSeatTrackDlg::OnSeatDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  TrackSelectedSeat();
}

// Serves both side lists; idFrom tells which one was clicked.
void CHkSeatTrackDlg::OnSideDblClk(NMHDR* nm, LRESULT* result) {
  *result = 0;
  CListCtrl* list = List(static_cast<int>(nm->idFrom));
  const int row = SelectedRow(list);
  if (row < 0) return;
  const DWORD_PTR data = list->GetItemData(row);
  // Tested before the cast to int, which would turn the mark into index -1.
  if (data == kHeadingRow) return;
  const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->GetStockByIndex(static_cast<int>(data)) : nullptr;
  if (s) ShowGpInCurView(s->Code, s->nMarket, 0, 0);
}

void CHkSeatTrackDlg::OnTimer(UINT_PTR id) {
  if (id == kTimerTrack) {
    // The seat is global, so one tracked before this dialog opened is asked for as well.
    if (g_nTrackedSeat > 0) Track(g_nTrackedSeat);
    return;
  }
  CDialog::OnTimer(id);
}

// Accepts only the answer to the latest Track. A negative count is taken as 0, which empties both
// side lists.
LRESULT CHkSeatTrackDlg::OnAnswer(WPARAM wParam, LPARAM) {
  if (wParam != 1 || g_CurAnswer[1].requesterId != m_nRequesterId || !g_pHqProtocol) return 0;
  wire::DsSeatStock entries[kSeatAnswerMax];
  const int n = g_pHqProtocol->GetDsSeatStocksAns(entries, kSeatAnswerMax);
  BuildSeatSideRows(entries, n < 0 ? 0 : n, &IndexOfSecurity, &NameOfSecurity, &m_Sell, &m_Buy);
  ShowSide(kSellList, m_Sell);
  ShowSide(kBuyList, m_Buy);
  return 1;
}

void CHkSeatTrackDlg::ShowSide(int id, const std::vector<SeatSideRow>& rows) {
  CListCtrl* list = List(id);
  if (!list) return;
  list->DeleteAllItems();
  for (size_t i = 0; i < rows.size(); ++i) {
    const SeatSideRow& r = rows[i];
    const int item = list->InsertItem(static_cast<int>(i), r.code.c_str());
    // The store's names are held as shown.
    list->SetItemText(item, 1, r.name.c_str());
    list->SetItemText(item, 2, r.price.c_str());
    // Headings carry security -1 and get the mark that OnSideDblClk skips.
    list->SetItemData(item, r.security < 0 ? kHeadingRow : static_cast<DWORD_PTR>(r.security));
  }
}

LRESULT CHkSeatTrackDlg::OnOpenSeatMsg(WPARAM wParam, LPARAM) {
  // Through LONG the low 32 bits keep their sign: 0xFFFFFFFF becomes -1, which OpenSeat ignores.
  m_nOpenSeat = static_cast<int>(static_cast<LONG>(wParam));
  OpenSeat();
  return 1;
}

namespace {
// The unique_ptr frees the dialog when Create fails; on success the caller takes ownership.
CDialog* MakeHkSeatTrack(CWnd* owner) {
  auto dlg = std::make_unique<CHkSeatTrackDlg>(owner);
  if (!dlg->Create(CHkSeatTrackDlg::IDD, owner)) return nullptr;
  return dlg.release();
}
}  // namespace

void InstallHkSeatTrack() { SetHkSeatTrackMaker(&MakeHkSeatTrack); }
