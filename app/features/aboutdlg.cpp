// The About dialog and its credits toggle.
#include "app/features/aboutdlg.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/settings/smallfiles.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "extlibs/wunsa/wunsa.h"
#include "extlibs/umbrel/umbrel.h"
#include "info/shellopen.h"
#include "platform/ctl/ctlmsgmap.h"
#include "platform/docview/winapp.h"
#include "platform/sys/files.h"
#include "platform/sys/meminfo.h"
#include "platform/sys/profile.h"
#include "platform/sys/resource.h"
#include "trade/modulehost.h"

// Composes the About texts and runs the dialog that shows them. RunAbout either opens a configured
// page or runs CAboutDlg modally, and OnInitDialog then fills the controls once from the module
// state, the ini files, risk.txt and the system's memory and disk figures. Afterwards m_pCredits
// is the state of the dialog: null while the about controls show, set while the credits child
// replaces them. The credits button and the credits timer both switch it through OnCreditsButton,
// and OnDestroy takes down a child that is still open.
int g_bShowHiddenCredits = 0;

namespace {

constexpr const char* kKernelVersion = "5.891";
constexpr const char* kVendorName = "QelW开发组";
constexpr const char* kVendorUrl = "http://www.qelw.example/";
constexpr UINT kIdsMemory = 149, kIdsDisk = 163, kIdsDiskFailed = 164;

// The buffer starts zeroed, so an id without a string gives an empty text; a resource longer than
// 255 characters is cut.
std::string LoadRes(UINT id) {
  char buf[256] = {};
  LoadString(AfxGetResourceHandle(), id, buf, sizeof buf);
  return buf;
}

// The resource text with its conversions ("%lu", "%c", ...) replaced by the values in turn and
// "%%" by "%": a text of the resource library is never handed to printf.
std::string FillResText(const std::string& text, std::initializer_list<std::string> values) {
  std::string out;
  auto v = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Skips flags, width, precision and length up to the conversion letter. For "%-5lu" and the
    // value "2048", j stops on 'u', "2048" goes in without padding, and the loop goes on after the
    // 'u'.
    size_t j = i + 1;
    while (j < text.size() && std::strchr("-+ #0123456789.hlLqjzt", text[j])) ++j;
    // A conversion cut off by the end of the text is dropped together with its '%'.
    if (j >= text.size()) break;
    // A conversion beyond the last value leaves nothing in the output.
    if (v != values.end()) out += *v++;
    i = j;
  }
  return out;
}

}  // namespace

std::string AboutVersionLine() {
  std::string line = g_szCaption;
  const std::string yyb = std::string(g_ProgramDir) + "winyyb.cfg";
  // A missing file or key gives 0, which adds no note, as does a value other than 1 or 2.
  const UINT share = GetPrivateProfileInt("YYB", "ShareMode", 0, yyb.c_str());
  if (share == 1) line += "(无盘版-网卡个人目录)";
  else if (share == 2) line += "(无盘版-单独个人目录)";
  char v[40];
  std::snprintf(v, sizeof v, "V%s ", g_MAINVERSION);
  return line + v;
}

std::string AboutBuildText(const char* buildNo) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "行情主内核:%s Build:%s", kKernelVersion, buildNo);
  std::string text = buf;
  const ModuleEntryPointers& e = g_ModuleEntry;
  // The trading part needs new trading switched on, the host's entry point present and
  // g_QSWTVersion at zero; a zero return from the call leaves the part out too.
  if (g_bNewTrading && e.pJelk_GetVersion && !g_QSWTVersion) {
    float version = 0;
    char build[64] = {};
    if (e.pJelk_GetVersion(&version, build)) {
      // buf can be reused because text already holds its own copy. A version of 7.5 shows as
      // "7.50".
      std::snprintf(buf, sizeof buf, " 交易:%.2f Build:%s", version, build);
      text += buf;
    }
  }
  // GetModuleHandleA finds a module that is already loaded and does not load it, so opening the
  // dialog does not bring the engine in.
  if (HMODULE engine = GetModuleHandleA("Wunsa.dll")) {
    auto version = reinterpret_cast<GetThisMoudleVersionFn>(GetProcAddress(engine, "GetThisMoudleVersion"));
    // A missing export and a null version string end the same way: no engine line.
    if (const char* v = version ? version() : nullptr) {
      std::snprintf(buf, sizeof buf, "\r\nPruv内核:%s", v);
      text += buf;
    }
  }
  // Waits for the broker run module: the broker edition's line (QS_GetCustomInfo) follows here.
  return text;
}

std::string AboutEditionText() {
  // Without a feature the result is empty, so no blank line is added after the build text.
  // Otherwise the leading CR LF starts a new line and the features found follow in a fixed order.
  if (!g_SupportCloudHQ && !g_HasQELInfoMore && !g_QSQYB) return {};
  std::string text = "\r\n";
  if (g_SupportCloudHQ) text += std::string(" 支持云行情,") + g_CloudQSID;
  if (g_HasQELInfoMore) text += " 增强版资讯";
  if (g_QSQYB) text += " 全赢版交易";
  return text;
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_BN_CLICKED(kIdcCredits, OnCreditsButton)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgLink, OnLink)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog((UINT)IDD, nullptr) {}

CAboutDlg::~CAboutDlg() { delete m_pCredits; }

// An id other than kIdcBarcode uses m_barAbout. The bitmaps are members because the static control
// keeps using the handle after SetBitmap, so they must live as long as the window.
void CAboutDlg::SetPictureFrame(int id, const char* file) {
  CWnd* frame = GetDlgItem(id);
  if (!frame) return;
  CBitmap& bm = id == kIdcBarcode ? m_barcode : m_barAbout;
  const std::string path = std::string(g_ProgramDir) + file;
  if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES && bm.QelLoadFile(path.c_str())) {
    // The static accepts a bitmap only once its type is SS_BITMAP, so the style changes before
    // SetBitmap.
    frame->ModifyStyle(0x1F, SS_BITMAP);   // the static's type bits
    static_cast<CStatic*>(frame)->SetBitmap(static_cast<HBITMAP>(bm.GetSafeHandle()));
  } else {
    frame->ShowWindow(SW_HIDE);
  }
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // OnCtlColor hands out this brush for the risk text.
  m_white.CreateStockObject(WHITE_BRUSH);
  // 1-2. The picture frames.
  if (CWnd* w = GetDlgItem(kIdcFrame)) w->ShowWindow(SW_HIDE);
  SetPictureFrame(kIdcBarcode, "DllRes\\barcode.bmp");
  SetPictureFrame(kIdcBarAbout, "DllRes\\barabout.bmp");
  // 3. The vendor link; the second name line and both labels go.
  m_link.SubclassDlgItem(kIdcLink, this);
  // A click on the link comes back to this dialog as kMsgLink and ends in OnLink.
  m_link.SetLinkTarget(this, kMsgLink);
  m_link.SetUnderline(TRUE);
  m_link.SetWindowText(ToTradStr(kVendorName));
  SetDlgItemText(kIdcName2, "");
  if (CWnd* w = GetDlgItem(kIdcTradeLabel)) w->ShowWindow(SW_HIDE);
  if (CWnd* w = GetDlgItem(kIdcQuoteLabel)) w->ShowWindow(SW_HIDE);
  // 4.
  if (g_bShowHiddenCredits) SetTimer(kTimerCredits, 300000, nullptr);
  // 5-7.
  SetDlgItemText(kIdcVersion, ToTradStr(AboutVersionLine().c_str()));
  SetDlgItemText(kIdcBuild, ToTradStr((AboutBuildText(GetProgramBuildNo()) + AboutEditionText()).c_str()));
  // 8.
  char source[254] = {};
  GetPrivateProfileString("Other", "HQSourceInfo", "", source, sizeof source, g_ConnectCfg);
  SetDlgItemText(kIdcSource, source);
  // 9.
  std::ifstream risk(QelOsPath(std::string(g_ProgramDir) + "risk.txt"), std::ios::binary);
  if (risk) {
    // Takes the whole file, read in binary so its line ends arrive unchanged; the CR LF put in
    // front leaves the first line blank. Without the file the control keeps its text.
    std::ostringstream all;
    all << risk.rdbuf();
    SetDlgItemText(kIdcRisk, ToTradStr(("\r\n" + all.str()).c_str()));
  }
  // 10.
  MEMORYSTATUSEX mem{};
  // GlobalMemoryStatusEx fails unless dwLength holds the structure's size.
  mem.dwLength = sizeof mem;
  if (GlobalMemoryStatusEx(&mem)) {
    // The shift by 20 turns bytes into whole megabytes: 8589934592 becomes 8192.
    SetDlgItemText(kIdcMemory,
                   FillResText(LoadRes(kIdsMemory), {std::to_string(mem.ullAvailPhys >> 20)}).c_str());
  }
  float freeBytes = 0;
  // Drives count from 1, so 3 gives 3 + 64 = 67, the letter 'C'.
  int drive = 0;
  if (GetRunDriveFreeSpace(&freeBytes, &drive)) {
    // A folder without a drive letter (one tree) has no letter to name: the root "/" stands for it.
    const char letter = drive > 0 ? static_cast<char>(drive + 64) : '/';
    SetDlgItemText(kIdcDisk, FillResText(LoadRes(kIdsDisk),
                                         {std::string(1, letter),
                                          std::to_string(static_cast<unsigned long>(freeBytes / 1048576.0f))})
                                 .c_str());
  } else {
    SetDlgItemText(kIdcDisk, LoadRes(kIdsDiskFailed).c_str());
  }
  // 11.
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

// Controls outside this list, such as memory, disk and source, keep their state while the credits
// are open.
void CAboutDlg::ShowAboutControls(BOOL show) {
  for (int id : {kIdcIcon, kIdcRights, kIdcLink, kIdcName2, kIdcBuild, kIdcRisk, kIdcVersion})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CAboutDlg::OnCreditsButton() {
  if (m_pCredits) {
    // The window goes before its object, so CCreditsDlg::OnDestroy can still stop the timer and
    // free its drawing objects.
    m_pCredits->DestroyWindow();
    delete m_pCredits;
    m_pCredits = nullptr;
    SetDlgItemText(kIdcCredits, ToTradStr("协作团队"));
    ShowAboutControls(TRUE);
    return;
  }
  m_pCredits = new CCreditsDlg(this);
  if (!m_pCredits->Create(CCreditsDlg::IDD, this)) {
    // After a failed Create the pointer is null again and the about controls are still visible, so
    // the next click simply tries once more.
    delete m_pCredits;
    m_pCredits = nullptr;
    return;
  }
  ::SetWindowPos(m_pCredits->m_hWnd, nullptr, 8, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_pCredits->ShowWindow(SW_SHOW);
  SetDlgItemText(kIdcCredits, ToTradStr("版权信息"));
  ShowAboutControls(FALSE);
}

void CAboutDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerCredits) return CDialog::OnTimer(id);
  // Windows timers repeat; killing this one makes the switch after 300000 ms happen once.
  KillTimer(kTimerCredits);
  OnCreditsButton();
}

// The background colour covers the area behind the letters and the returned brush the rest of the
// control, so both must be white. m_white keeps ownership of the brush.
HBRUSH CAboutDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (wnd && wnd->GetDlgCtrlID() == kIdcRisk) {
    dc->SetBkColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(m_white.GetSafeHandle());
  }
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

LRESULT CAboutDlg::OnLink(WPARAM, LPARAM) {
  ShellOpenURL(m_hWnd, "open", kVendorUrl, SW_SHOWNORMAL);
  return 0;
}

void CAboutDlg::OnDestroy() {
  // Clearing the pointer here leaves the destructor nothing to delete a second time.
  if (m_pCredits) {
    m_pCredits->DestroyWindow();
    delete m_pCredits;
    m_pCredits = nullptr;
  }
  CDialog::OnDestroy();
}

void RunAbout() {
  char url[251];
  GetPrivateProfileString("Other", "AboutURL", "", url, sizeof url, g_ConnectCfg);
  // An empty or missing AboutURL leads to the dialog.
  if (url[0]) {
    ShellOpenURL(nullptr, "open", url, SW_SHOWNORMAL);
    return;
  }
  CAboutDlg dlg;
  dlg.DoModal();
}
