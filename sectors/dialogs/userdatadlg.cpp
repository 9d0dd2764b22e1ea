/*
 * Sends the my-stocks file and the mark file to the server (mode 0) or fetches them (mode 1).
 * OnInitDialog fills m_items from the local files or from the server's list, and row i of the list
 * stands for m_items[i]. A tick enables OK, which runs Upload or Download over the ticked rows in
 * order. Both connect when the first row needs it, use that one connection for the rest and give
 * it back through Release; the listing in OnInitDialog has a connection of its own.
 */
#include "sectors/dialogs/userdatadlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/appdirs.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "comm/wire/wireuser.h"
#include "comm/yarrin/yarrin.h"
#include "datastore/hqdatamgr.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/wnd/windc.h"
#include "platform/sys/files.h"
#include "platform/win/commctrl.h"
#include "platform/wnd/winapi.h"
#include "sectors/blocks/blockcache.h"
#include "sectors/blocks/customblocks.h"

namespace {

constexpr char kZxgItem[] = "自选股";
constexpr char kMarkItem[] = "标记数据";
constexpr char kMarkFile[] = "mark.dat";

CListCtrl* ListOf(CWnd* d) { return static_cast<CListCtrl*>(d->GetDlgItem(CUserDataDlg::kList)); }

// Joined without a separator, so g_UserDir has to end in one.
std::string UserFile(const std::string& file) { return std::string(g_UserDir) + file; }

}  // namespace

BEGIN_MESSAGE_MAP(CUserDataDlg, CDialog)
  ON_WM_PAINT()
  ON_NOTIFY(LVN_ITEMCHANGED, CUserDataDlg::kList, OnItemChanged)
END_MESSAGE_MAP()

CUserDataDlg::CUserDataDlg(int mode, CWnd* parent) : CDialog(IDD, parent), m_mode(mode ? 1 : 0) {}

// Reads entries of the form name$$file$$size, each closed by "$#$". From "N$$mark.dat$$2048$#$"
// come a = 1 and b = 11, so the name is "N", the file "mark.dat" and the size 2048. A last entry
// without its closing mark is dropped, a null text gives an empty list, and kMaxItems counts only
// the entries that are kept.
std::vector<UserDataItem> CUserDataDlg::ParseServerList(const char* text) {
  std::vector<UserDataItem> items;
  const std::string all = text ? text : "";
  const std::string zxg = GetZxgFileName();
  size_t at = 0;
  while (at < all.size() && items.size() < static_cast<size_t>(kMaxItems)) {
    size_t end = all.find("$#$", at);
    if (end == std::string::npos) break;
    const std::string entry = all.substr(at, end - at);
    at = end + 3;
    const size_t a = entry.find("$$");
    // If the first "$$" is missing, b becomes npos as well, so the one test below covers both
    // separators.
    const size_t b = a == std::string::npos ? a : entry.find("$$", a + 2);
    if (b == std::string::npos) continue;
    UserDataItem item;
    item.name = entry.substr(0, a).substr(0, 49);
    item.file = entry.substr(a + 2, b - a - 2);
    item.size = std::atol(entry.c_str() + b + 2);
    // The file name later becomes a local path that Download writes to, so only the two known
    // files are let through.
    if (item.file != zxg && item.file != kMarkFile) continue;
    if (!wire::ValidUserFileName(item.file.c_str())) continue;
    items.push_back(item);
  }
  return items;
}

BOOL CUserDataDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(ToTradStr(m_mode == 0 ? "上传个性化数据" : "下载个性化数据"));
  SetDlgItemText(IDOK, ToTradStr(m_mode == 0 ? "上传" : "下载"));
  if (auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) progress->SetRange(0, 99);
  CListCtrl* list = ListOf(this);
  if (list) {
    list->SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list->InsertColumn(0, ToTradStr("数据项"), LVCFMT_CENTER, 120);
    list->InsertColumn(1, ToTradStr("文件大小(KB)"), LVCFMT_CENTER, 90);
    list->InsertColumn(2, ToTradStr("状态"), LVCFMT_CENTER, 70);
  }
  if (m_mode == 0) {
    SetStatus("准备上传,请选择需要上传的数据项");
    for (const auto& [name, file] : {std::pair<const char*, std::string>{kZxgItem, GetZxgFileName()},
                                     std::pair<const char*, std::string>{kMarkItem, kMarkFile}}) {
      // A missing or empty file is still listed, with size 0; Upload refuses it when it is ticked.
      const LONGLONG size = QelGetFileSize(UserFile(file).c_str());
      m_items.push_back({name, file, size > 0 ? static_cast<long>(size) : 0});
    }
  } else {
    SetStatus("准备下载");
    // If Connect fails it has already told the user why. The list then stays empty, and UpdateOk
    // leaves OK disabled.
    if (IUserComm* module = Connect()) {
      std::vector<char> text(6000, 0);
      const int n = module->ListUserFiles(text.data(), text.size());
      if (n < 0) {
        SetStatus(module->GetLastErrorText());
      } else {
        m_items = ParseServerList(text.data());
        SetStatus("就绪,请选择需要下载的数据项");
      }
      Release(module);
    }
  }
  if (list) {
    for (size_t i = 0; i < m_items.size(); ++i) {
      const int row = list->InsertItem(static_cast<int>(i), ToTradStr(m_items[i].name.c_str()));
      char kb[32];
      // 1536 bytes are shown as "1.50".
      std::snprintf(kb, sizeof kb, "%.2f", m_items[i].size / 1024.0);
      list->SetItemText(row, 1, kb);
      list->SetItemText(row, 2, "");
    }
  }
  UpdateOk();
  return TRUE;
}

void CUserDataDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CFont bold, normal;
  bold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  normal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&bold);
  dc.TextOut(8, 6, ToTradStr(m_mode == 0 ? "上传数据" : "下载数据"));
  dc.SelectObject(&normal);
  dc.TextOut(20, 24, ToTradStr(m_mode == 0 ? "上传用户个性化数据文件" : "下载用户个性化数据文件"));
  // The old font goes back in before the two local fonts are destroyed, as a font must not be
  // deleted while a device context has it selected.
  dc.SelectObject(old);
  CRect list;
  if (CWnd* w = GetDlgItem(kList)) {
    w->GetWindowRect(&list);
    // GetWindowRect gives screen coordinates, while the line is drawn in client coordinates, 6
    // pixels above the list.
    ScreenToClient(&list);
    dc.FillSolidRect(0, list.top - 6, client.Width(), 1, RGB(160, 160, 160));
  }
}

void CUserDataDlg::OnItemChanged(NMHDR*, LRESULT* result) {
  // Ticking a box changes the item's state and so arrives here too. UpdateOk looks through the
  // rows again each time, so there is no count to keep in step.
  UpdateOk();
  *result = 0;
}

void CUserDataDlg::UpdateOk() {
  CListCtrl* list = ListOf(this);
  bool any = false;
  for (int i = 0; list && i < list->GetItemCount(); ++i) any = any || list->GetCheck(i);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(any);
}

void CUserDataDlg::SetStatus(const char* gb) { SetDlgItemText(kStatus, ToTradStr(gb)); }

void CUserDataDlg::SetItemState(int row, const char* gb) {
  if (CListCtrl* list = ListOf(this)) list->SetItemText(row, 2, ToTradStr(gb));
}

void CUserDataDlg::SetProgress(int pos) {
  if (auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(kProgress))) progress->SetPos(pos);
}

// Returns a connected module that the caller must pass to Release, or null after the reason has
// been shown. On failure the module is deleted here, and its error text is read before that.
IUserComm* CUserDataDlg::Connect() {
  IUserComm* module = GenUserCommModule();
  if (!module) {
    AppMessageBox(m_hWnd, "模块执行失败!", MB_ICONERROR);
    return nullptr;
  }
  SetStatus("连接服务器...");
  UserCommLoginState state;
  if (!module->Init(g_ProgramDir, &state, 0) || !module->ConnectHost()) {
    SetStatus(module->GetLastErrorText());
    DelUserCommModule(module);
    return nullptr;
  }
  return module;
}

// Needs a module from Connect, not null; the connection is closed before the module is deleted.
void CUserDataDlg::Release(IUserComm* module) {
  module->Disconnect();
  DelUserCommModule(module);
}

void CUserDataDlg::OnOK() {
  if (m_mode == 0)
    Upload();
  else
    Download();
}

// A file of unsuitable size is skipped and the next row is tried, but a failed connection or
// transfer ends the whole run. Rows finished before that keep their state.
void CUserDataDlg::Upload() {
  CListCtrl* list = ListOf(this);
  if (!list) return;
  IUserComm* module = nullptr;
  for (int row = 0; row < list->GetItemCount() && row < static_cast<int>(m_items.size()); ++row) {
    if (!list->GetCheck(row)) continue;
    const UserDataItem& item = m_items[row];
    SetItemState(row, "上传中..");
    // Sizes are taken again: the file may have changed since the dialog opened.
    const LONGLONG now = QelGetFileSize(UserFile(item.file).c_str());
    const long size = now > 0 ? static_cast<long>(now) : 0;
    if (size < 1 || size > static_cast<long>(wire::kMaxUserFileSize)) {
      char text[128];
      std::snprintf(text, sizeof text, "[%s]文件大小不合法，不能上传!", item.name.c_str());
      AppMessageBox(m_hWnd, text, MB_ICONWARNING);
      SetStatus(text);
      SetItemState(row, "不能上传");
      continue;
    }
    // Connecting waits until a row has passed the size check, so no connection is made when there
    // is nothing to send.
    if (!module && !(module = Connect())) {
      SetItemState(row, "上传失败");
      return;
    }
    int sent = module->PutFileFirst(item.file.c_str(), UserFile(item.file).c_str(), item.name.c_str());
    // sent is both the byte count so far and the offset of the next piece. The size taken above
    // ends the loop.
    while (sent >= 1 && sent < size) {
      char text[160];
      std::snprintf(text, sizeof text, "%s (%d/%ld)", item.name.c_str(), sent, size);
      SetStatus(text);
      // Taking 100 off keeps the value within the bar's range of 0 to 99: 10000 of 25000 bytes
      // give 39. The product is formed in long long, as it could overflow an int for large files.
      SetProgress(static_cast<int>((static_cast<long long>(sent) * 100 - 100) / size));
      const int piece = module->PutFileNext(item.file.c_str(), item.name.c_str(), static_cast<DWORD>(sent));
      if (piece < 1) {
        // The failed result replaces the count, so the test after the loop catches a failure of
        // the first piece and of a later one alike.
        sent = piece;
        break;
      }
      sent += piece;
    }
    if (sent < 1) {
      SetStatus(module->GetLastErrorText());
      SetItemState(row, "上传失败");
      SetProgress(0);
      Release(module);
      return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "[%s]上传完成", item.name.c_str());
    SetStatus(text);
    SetItemState(row, "上传完成");
    SetProgress(0);
  }
  if (module) Release(module);
}

// Works like Upload, but asks first, with Cancel as the default button, because local files are
// overwritten. The first failure ends the run, and files fetched before it stay.
void CUserDataDlg::Download() {
  CListCtrl* list = ListOf(this);
  if (!list) return;
  if (AppMessageBox(m_hWnd, "从服务器下载这些数据后，将会覆盖本地的自选股和标识数据，\r\n\r\n确定从服务器端下载吗?",
                    MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
    return;
  IUserComm* module = nullptr;
  for (int row = 0; row < list->GetItemCount() && row < static_cast<int>(m_items.size()); ++row) {
    if (!list->GetCheck(row)) continue;
    const UserDataItem& item = m_items[row];
    SetItemState(row, "下载中..");
    if (!module && !(module = Connect())) {
      SetItemState(row, "下载失败");
      return;
    }
    const std::string local = UserFile(item.file);
    DWORD got = 0, total = 0;
    int piece;
    // The total is known only after the first part has arrived, so the loop tests at its end. With
    // a total of 2500 and parts of 1000 bytes, got goes 1000, 2000, 2500.
    do {
      piece = module->GetFilePart(item.file.c_str(), local.c_str(), got, &total);
      // Leaves before got is changed. A result of 0 counts as a failure as well, so an empty file
      // on the server ends in the failure branch below.
      if (piece < 1) break;
      got += static_cast<DWORD>(piece);
      char text[160];
      std::snprintf(text, sizeof text, "%s(%lu/%lu)", item.name.c_str(), static_cast<unsigned long>(got),
                    static_cast<unsigned long>(total));
      SetStatus(text);
    } while (got < total);
    if (piece < 1) {
      SetStatus("下载失败");
      SetItemState(row, "下载失败");
      SetProgress(0);
      Release(module);
      return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "[%s]下载完成", item.name.c_str());
    SetStatus(text);
    SetItemState(row, "下载完成");
    // The new file alone doesn't change what the program holds in memory, so the matching data is
    // loaded again as soon as its file is complete, before the next row. The choice goes by the
    // item's name, not its file.
    if (strcasecmp(item.name.c_str(), kZxgItem) == 0) {
      LoadBlockCache();
      g_bBlockChanged[0] = 1;
    } else if (strcasecmp(item.name.c_str(), kMarkItem) == 0 && g_pHqDataMgr) {
      g_pHqDataMgr->LoadStockMarks();
      g_pHqDataMgr->LoadExtStockMarks();
    }
  }
  // Still null when no row was ticked.
  if (module) Release(module);
}
