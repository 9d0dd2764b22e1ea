// CSysStatusDlg and its rows: read once when the dialog opens.
#include "app/features/sysstatus.h"

#include <cstdio>
#include <cstring>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/embui.h"
#include "app/predicates.h"
#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "app/util/gbfile.h"
#include "app/util/listtotext.h"
#include "app/util/tradstr.h"
#include "comm/dsconnect.h"
#include "comm/hostconnect.h"
#include "comm/hqprotocol.h"
#include "comm/loginconfig.h"
#include "records/barrecord.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localdates.h"
#include "extlibs/ostrid/ostrid.h"
#include "trade/handover.h"
#include "trade/optmodules.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/ctl/menu.h"
#include "platform/docview/winapp.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"
#include "platform/wnd/winapi.h"
#include "trade/modulehost.h"

namespace {

std::string F(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string F(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return buf;
}

std::string ClockText(long hhmmss) {
  return F("%02ld:%02ld:%02ld", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

const StockInfo* Find(const char* code, short market) {
  return g_pHqDataMgr ? g_pHqDataMgr->FindStockByCodeInMarket(code, market) : nullptr;
}

std::string RangeOf(const StockInfo* info, int base) {
  LONG first = 0;
  LONG last = info ? GetLocalFileDateRange(info, base, &first) : 0;
  return DateRangeText(first, last);
}

// The extended host's minute files are shown from the version after this one (a float, as the
// host's version is kept).
constexpr float kDsMinuteFilesAbove = 3.04f;

CHostConnect* Conn(int n) { return g_pHostConnect[n]; }

BackwardAdjustSource g_backwardAdjust = nullptr;

}  // namespace

void SetBackwardAdjustSource(BackwardAdjustSource source) { g_backwardAdjust = source; }

std::string MaskAccount(const std::string& a) {
  std::string m = a;
  for (size_t i = 0; i < 2 && i < m.size(); ++i) m[i] = '*';
  if (m.size() > 2) m[m.size() - 1] = '*';
  if (m.size() > 3) m[m.size() - 2] = '*';
  return m;
}

std::string TradeStatusText(int bits, const char* account, const char* host, int port,
                            const char* lastAccount) {
  if ((bits & 1) && (bits & 2)) return F("交易已锁定 连接%s[%d]", host, port);
  if (bits & 1) {
    if (bits & 8) return "交易已登录 线路重连";
    return F("[%s]登录 连接%s[%d]", account, host, port);
  }
  std::string last = lastAccount ? lastAccount : "";
  if (last.size() < 2) return "交易未登录";
  return "交易未登录 上次帐号[" + MaskAccount(last) + "]";
}

std::vector<std::string> FuturesStatusTexts(int bits, const char* account, const char* host, int port) {
  if (!(bits & 1)) return {"交易未登录"};
  std::vector<std::string> texts{(bits & 2) ? std::string("交易已锁定") : F("[%s]登录", account ? account : "")};
  texts.push_back(host && *host ? F("连接%s[%d]", host, port) : std::string());
  return texts;
}

std::string DateRangeText(LONG first, LONG last) {
  if (last == 0 && first == 0) return "--";
  return F("%ld-%ld", (long)first, (long)last);
}

std::vector<SysStatusRow> BuildSysStatusRows() {
  std::vector<SysStatusRow> rows;
  auto add = [&](int image, const std::string& label, const std::string& value, bool convert = true) {
    SysStatusRow r;
    r.image = image;
    r.label = label;
    r.value = value;
    r.convertValue = convert;
    rows.push_back(r);
  };
  add(0, "程序名", g_PreName);
  add(0, "程序启动时间", F("%08ld %s", g_lOpenDate, ClockText(g_lOpenTime).c_str()));
  add(0, "程序启动路径", g_ProgramDir, false);
  CRect wr(0, 0, 0, 0);
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd()) main->GetWindowRect(&wr);
  add(0, "程序窗口位置",
      F("(%d,%d,%d,%d)(大小:%d,%d)(主屏:%d,%d)", wr.left, wr.top, wr.right, wr.bottom, wr.Width(),
        wr.Height(), GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  add(0, "程序标识串", g_QSID);
  if (g_LoginCfg.bGreenChannel) add(0, "绿色通道", "绿色通道服务已开启");
  std::string cfg;
  if (g_bNoUrgent) cfg += "通告已关闭,";
  else if (g_AutoupInfoUrgent) cfg += F("通告[autoupinfo%d],", g_WhichAutoUpInfo);
  if (g_bNoAutoup) cfg += "升级已关闭,";
  if (!g_LoginCfg.bHintSwitch) cfg += "行情主站跳转不提示,";
  if (EmbUiSettings.NoCacheRight) cfg += "不缓存权限信息";
  if (!cfg.empty()) add(0, "系统配置", cfg);

  CHostConnect* hq = Conn(kQuoteHost);
  const bool hqOn = hq && hq->IsConnected();
  if (hqOn) add(1, "行情主站", hq->m_szHostName);
  add(1, "行情地址", hqOn ? F("连接%s[%d]", hq->GetAddress(), hq->GetPort()) : "没有连接主站");
  if (hqOn) {
    add(1, "行情连接时间", F("%08ld %s", hq->m_lConnectDate, ClockText(hq->m_lConnectTime).c_str()));
    if (g_bHostQuoteTime) add(1, "行情时间戳", "使用行情源时间");
  }
  if (GetPrivateProfileInt("INFOHOST", "Info", 0, g_ConnectCfg)) {
    char address[64] = {};
    int port = 0;
    long date = 0, time = 0;
    const bool infoOn = INFO_GetStatus(address, sizeof address, &port, &date, &time) != 0;
    add(0, "资讯系统", infoOn ? F("连接%s[%d]", address, port) : "没有连接主站");
    if (infoOn && date) add(0, "资讯连接时间", F("%08ld %s", date, ClockText(time).c_str()));
  }
  CHostConnect* ds = Conn(kExtHost);
  if (g_HasDS) {
    if (ds && ds->IsConnected()) {
      add(1, F("%s主站", g_DSOEMName), ds->m_szHostName);
      add(1, F("%s地址", g_DSOEMName), F("连接%s[%d]", ds->GetAddress(), ds->GetPort()));
      add(1, F("%s连接时间", g_DSOEMName),
          F("%08ld,%s%s", ds->m_lConnectDate, ClockText(ds->m_lConnectTime).c_str(),
            HasHKQuoteRight() ? " 使用实时主站" : ""));
    } else {
      add(1, g_DSOEMName, "没有连接主站");
    }
  }
  if (g_nLoginMode != 1 && g_ModuleEntry.pJelk_GetJyStatus && !g_QSWTVersion) {
    char account[64] = {};
    int number = 0;
    int bits = g_ModuleEntry.pJelk_GetJyStatus(account, &number, 0);
    if ((bits & 1) && !account[0]) GetTradeAccountId(account, sizeof account);
    char host[128] = {};
    int port = 0;
    if (g_ModuleEntry.pJelk_GetJyLink) g_ModuleEntry.pJelk_GetJyLink(host, sizeof host, &port);
    add(0, g_CTPWTVersion ? "证券交易" : "交易系统", TradeStatusText(bits, account, host, port, g_LoginCfg.szUserName));
  }
  if (g_CTPWTVersion && HasCtpJyStatus()) {
    std::string account, name, host;
    int port = 0;
    const int bits = GetCtpJyStatus();
    GetCtpJyInfo(&account, &name);
    if (!GetCtpJyLink(&host, &port)) host.clear();
    for (const std::string& text : FuturesStatusTexts(bits, account.c_str(), host.c_str(), port))
      add(0, g_QHPreName, text);
  }
  // Waits for the trading-platform engine (its proxy host) and the login's account record (user
  // level and branch).
  if (UserSettings.NetCondition == 0) add(1, "初始分析数据设置", "低速上网流量网络,有些数据可能维护不全面");
  if (g_backwardAdjust && g_backwardAdjust()) add(1, "当前复权处理", "设置成后复权,最新分析数据不动态维护");
  const StockInfo* sh = Find("000001", 1);
  add(1, "沪深市场本地日线", RangeOf(sh, hisperiod::kDay));
  add(1, "沪深市场本地5分钟线", RangeOf(sh, hisperiod::kMin5));
  if (g_bOneMinuteData) add(1, "沪深市场本地1分钟线", RangeOf(sh, hisperiod::kMin1));
  if (g_PredInputs.bFundFlowRight)
    add(1, "日线统计数据", UserSettings.HQShowZJLX ? "机构版需要下载日线统计数据"
                                                   : "按个人设置,该机构版暂不启用日线统计数据");
  if (g_HasDS) {
    const StockInfo* ext = g_HKVersion ? Find("00001", 31) : Find("IFL0", 47);
    add(1, F("%s本地日线", g_DSOEMName), RangeOf(ext, hisperiod::kDay));
    if (g_fDsHostVersion > kDsMinuteFilesAbove) {
      add(1, F("%s本地5分钟线", g_DSOEMName), RangeOf(ext, hisperiod::kMin5));
      add(1, F("%s本地1分钟线", g_DSOEMName), RangeOf(ext, hisperiod::kMin1));
    }
  }
  return rows;
}

BEGIN_MESSAGE_MAP(CSysStatusDlg, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, kIdcTab, OnTabChange)
  ON_NOTIFY(NM_RCLICK, kIdcList, OnListRClick)
  ON_COMMAND(kCmdOpenFolder, OnOpenFolder)
  ON_COMMAND(kCmdExport, OnExport)
END_MESSAGE_MAP()

CSysStatusDlg::CSysStatusDlg(CWnd* pParent) : CDialog((UINT)IDD, pParent) {}

BOOL CSysStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kIdcList));
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab));
  if (tab) {
    tab->InsertItem(0, ToTradStr("系统状态参数"));
    tab->InsertItem(1, ToTradStr("系统更新日志"));
  }
  m_rows = BuildSysStatusRows();
  if (list) {
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    const UINT icons[3] = {534, 535, 377};
    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1)) {
      for (UINT id : icons)
        if (HICON h = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) m_images.Add(h);
      if (m_images.GetImageCount() == 3) list->SetImageList(&m_images, LVSIL_SMALL);
    }
    list->InsertColumn(0, ToTradStr("栏目"), LVCFMT_LEFT, 160);
    list->InsertColumn(1, ToTradStr("状态"), LVCFMT_LEFT, 336);
    for (size_t i = 0; i < m_rows.size(); ++i) {
      const SysStatusRow& r = m_rows[i];
      int item = list->InsertItem((int)i, ToTradStr(r.label.c_str()), r.image);
      list->SetItemText(item, 1, r.convertValue ? ToTradStr(r.value.c_str()) : r.value.c_str());
    }
  }
  if (auto* log = static_cast<CRichEditCtrl*>(GetDlgItem(kIdcLog))) {
    std::string text;
    if (FILE* f = GbFileOpen((std::string(g_K0001Dir) + "qelsys.log").c_str(), "rb")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    log->SetWindowText(text.empty() ? "" : ToTradStr(text.c_str()));
    int lines = log->GetLineCount();
    log->LineScroll(lines > 20 ? lines - 20 : 0);
  }
  ShowTab(0);
  return TRUE;
}

void CSysStatusDlg::ShowTab(int t) {
  if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab))) tab->SetCurSel(t);
  if (CWnd* w = GetDlgItem(kIdcList)) w->ShowWindow(t == 0 ? SW_SHOW : SW_HIDE);
  if (CWnd* w = GetDlgItem(kIdcLog)) w->ShowWindow(t == 1 ? SW_SHOW : SW_HIDE);
}

void CSysStatusDlg::OnTabChange(NMHDR*, LRESULT* pResult) {
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kIdcTab));
  ShowTab(tab ? tab->GetCurSel() : 0);
  *pResult = 0;
}

void CSysStatusDlg::OnListRClick(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  CMenu menu;
  if (!menu.LoadMenu(455)) return;
  CMenu* sub = menu.GetSubMenu(43);
  if (!sub) return;
  CPoint pt;
  GetCursorPos(&pt);
  sub->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CSysStatusDlg::OnOpenFolder() { ShellExecuteA(m_hWnd, "open", g_ProgramDir, nullptr, nullptr, SW_SHOWNORMAL); }

void CSysStatusDlg::OnExport() {
  ExportListAsText(this, static_cast<CListCtrl*>(GetDlgItem(kIdcList)), nullptr);
}
