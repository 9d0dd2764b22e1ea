// jelkhost: the trading host a user runs. It logs an account in to the broker, loads the option
// add-in from its folder, lists the add-in's features in its frame and opens them there.

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "extlibs/jelk/hosttext.h"
#include "extlibs/jelk/jelkhost.h"
#include "extlibs/jelk/quotedisplay.h"
#include "extlibs/jelk/secretinput.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/controls.h"
#include "platform/docview/frame.h"
#include "platform/docview/winapp.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"

namespace {

// Turns the command line into one option record, then runs a window application around the add-in
// host. main fills g_opt and enters AfxWinMain; CJelkHostApp::InitInstance reads the record, loads
// the add-in, logs in and builds the frame. From then on a one-second timer in CHostFrame drives
// the host and the quote display, while a double click on a list row opens a feature, a settings
// window or the quick order. The application owns the CJelkHost and both window classes borrow its
// pointer, so the host has to outlive them.
struct Options {
  std::string broker = "127.0.0.1", account, addin, userDir, quoteHost = "127.0.0.1", tlsCa;
  bool tls = false;
  int port = 7730, brokerId = 0, quotePort = 7721;
  bool listOnly = false;
  std::string open;   // a feature opened at the start
};
// Written by main before AfxWinMain and read from InitInstance on; theApp is built before main
// runs, so the options cannot reach it through its constructor.
Options g_opt;

// Whole seconds from the system clock, so the value handed to Pump can jump when the clock is set.
long long Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch()).count();
}


constexpr UINT kListId = 100;
constexpr UINT kQuoteId = 101;
constexpr int kQuoteHeight = CQuoteDisplay::kHeight;
constexpr UINT_PTR kPumpTimer = 1;
constexpr int kListWidth = 220;   // the feature list beside an open page

// The settings tree: the add-in's settings pages (kind 109) on the left, the chosen one on the
// right, and OK applying every page made before the window closes.
class CSettingsWnd : public CFrameWnd {
 public:
  explicit CSettingsWnd(CJelkHost* host) : m_host(host) {}
  static constexpr UINT kTreeId = 200, kOkId = 201;
  static constexpr int kTreeWidth = 160, kButtonHeight = 28;
  // False means the window itself could not be made, and the caller then deletes the object.
  bool Open(CWnd* owner) {
    if (!Create(nullptr, HostDisplayText("系统设置").c_str(), WS_OVERLAPPEDWINDOW, CRect(60, 60, 760, 560), owner))
      return false;
    RECT r = {0, 0, kTreeWidth, 400};
    m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_SHOWSELALWAYS, r, this, kTreeId);
    m_ok.Create(HostDisplayText("确定").c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24), this, kOkId);
    for (const std::string& name : m_host->SettingPageNames()) {
      m_names.push_back(name);
      HTREEITEM item = m_tree.InsertItem(name.c_str());
      // The item carries its index in m_names, which is why the name is pushed first: the first
      // page gets 0, the second 1.
      m_tree.SetItemData(item, m_names.size() - 1);
    }
    ShowWindow(SW_SHOW);
    return true;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && lParam && reinterpret_cast<NMHDR*>(lParam)->idFrom == kTreeId &&
        reinterpret_cast<NMHDR*>(lParam)->code == (UINT)TVN_SELCHANGED) {
      HTREEITEM item = m_tree.GetSelectedItem();
      // Without a selected item the index becomes m_names.size(), which fails the range check
      // below, so nothing is opened.
      size_t at = item ? (size_t)m_tree.GetItemData(item) : m_names.size();
      if (at < m_names.size()) Show(m_host->OpenSettingPage(m_names[at], m_hWnd));
      return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kOkId) {
      // The pages are applied before they are closed, and the window goes last because it is the
      // parent they were opened in.
      m_host->ApplySettingPages();
      m_host->CloseSettingPages();
      DestroyWindow();
      return 0;
    }
    // Size messages can arrive before the tree exists; those are left to the base class.
    if (message == WM_SIZE && m_tree.GetSafeHwnd()) {
      // A client area of 600 by 400 gives a tree of 160 by 372, the button at 512, 374 and a page
      // of 440 by 372. The std::max calls keep a tiny window from producing negative sizes.
      int w = LOWORD(lParam), h = HIWORD(lParam);
      m_tree.MoveWindow(0, 0, kTreeWidth, std::max(0, h - kButtonHeight), TRUE);
      m_ok.MoveWindow(std::max(0, w - 88), std::max(0, h - kButtonHeight + 2), 80, 24, TRUE);
      if (m_page && ::IsWindow(m_page))
        ::MoveWindow(m_page, kTreeWidth, 0, std::max(0, w - kTreeWidth), std::max(0, h - kButtonHeight), TRUE);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }

 private:
  // Swaps the page on the right. The old one is hidden, not destroyed, so OK can still apply it; a
  // null page leaves the shown one in place.
  void Show(ISettingPage* page) {
    if (!page) return;
    HWND shown = page->GetHwnd();
    if (m_page && m_page != shown && ::IsWindow(m_page)) ::ShowWindow(m_page, SW_HIDE);
    m_page = shown;
    ::ShowWindow(m_page, SW_SHOW);
    RECT r;
    GetClientRect(&r);
    // Sent to itself so that the layout in WindowProc places the new page too.
    SendMessage(WM_SIZE, 0, MAKELPARAM(r.right, r.bottom));
  }
  CJelkHost* m_host;
  CTreeCtrl m_tree;
  CButton m_ok;
  std::vector<std::string> m_names;
  // Borrowed handle of the add-in's page window; it may be gone by the next use, hence the
  // IsWindow tests.
  HWND m_page = nullptr;
};

class CHostFrame : public CFrameWnd {
 public:
  // Both members take the parameter: m_quote is declared first and so is built before m_host has a
  // value.
  explicit CHostFrame(CJelkHost* host) : m_quote(host), m_host(host) {}
  CQuoteDisplay m_quote;   // the quote display above the features
  CListBox m_list;
  std::string m_title;
  // Entry i names the feature on list row i; the double click looks its feature up here, so list
  // and vector must be filled in step.
  std::vector<std::string> m_names;
  HWND m_page = nullptr;   // the feature page shown beside the list

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kPumpTimer) {
      m_host->Pump(Now());
      m_quote.Refresh();
      // The broker link tells when it lost its connection and made it again.
      std::string notice = m_host->TakeLinkNotice();
      if (!notice.empty()) {
        std::fprintf(stderr, "jelkhost: %s\n", QelToUtf8(notice, CP_GB).c_str());
        // Built from m_title each time, so a new notice replaces the last one instead of being
        // added to it, and stays until another comes.
        SetWindowText((m_title + "  " + HostDisplayText(notice.c_str())).c_str());
      }
      return 0;
    }
    if (message == WM_SIZE && m_list.GetSafeHwnd()) {
      // With a page open in a client area 1000 wide, the list takes 220 and the page the remaining
      // 780; without one the list has the full width.
      RECT r;
      GetClientRect(&r);
      m_quote.MoveWindow(0, 0, r.right, kQuoteHeight, TRUE);
      int height = std::max(0, (int)r.bottom - kQuoteHeight);
      bool page = m_page && ::IsWindow(m_page);
      m_list.MoveWindow(0, kQuoteHeight, page ? kListWidth : r.right, height, TRUE);
      if (page) ::MoveWindow(m_page, kListWidth, kQuoteHeight, std::max(0, (int)r.right - kListWidth), height, TRUE);
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kListId && HIWORD(wParam) == LBN_DBLCLK) {
      int sel = m_list.GetCurSel();
      // The quick order from the list: the flash order of the quote display's security.
      if (sel >= 0 && (size_t)sel < m_names.size() && m_names[(size_t)sel] == "BrannokJy.M-1_FN7") {
        m_host->RunQuickOrder("0000");
        return 0;
      }
      // GetCurSel gives a negative value when no row is selected.
      if (sel < 0 || (size_t)sel >= m_names.size()) return 0;
      // A settings page opens in the settings tree.
      std::vector<std::string> settings = m_host->SettingPageNames();
      if (std::find(settings.begin(), settings.end(), m_names[(size_t)sel]) != settings.end()) {
        auto* tree = new CSettingsWnd(m_host);
        // Deleted here just when the window could not be made; after a successful Open this
        // handler keeps no pointer to it.
        if (!tree->Open(this)) delete tree;
        return 0;
      }
      void* opened = m_host->OpenFeatureIn(m_names[(size_t)sel], m_hWnd);
      if (!opened) {
        m_host->MessageBox("该功能尚不可用", "提示", MB_ICONINFORMATION, m_hWnd, 0);
        return 0;
      }
      // A page opens beside the list, in place of the one shown before.
      if (IFeature* page = m_host->GetActiveFeature(); page && page == opened) {
        // Reached when the thing opened is the host's active feature. Anything else that was
        // opened leaves the page beside the list as it is.
        HWND shown = page->GetHwnd();
        if (m_page && m_page != shown && ::IsWindow(m_page)) ::ShowWindow(m_page, SW_HIDE);
        m_page = shown;
        ::ShowWindow(m_page, SW_SHOW);
        RECT r;
        GetClientRect(&r);
        SendMessage(WM_SIZE, 0, MAKELPARAM(r.right, r.bottom));
      }
      return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }

 private:
  CJelkHost* m_host;
};

class CJelkHostApp : public CWinApp {
 public:
  // The order matters: the host gets its quote address and link options before it loads or logs
  // in, and the add-in is loaded before the password is asked for, so a bad add-in file ends the
  // start without a prompt.
  BOOL InitInstance() override {
    m_host = std::make_unique<CJelkHost>(g_opt.userDir, g_opt.brokerId);
    m_host->SetQuoteHost(g_opt.quoteHost, g_opt.quotePort);
    BrokerLinkOptions link;
    link.caFile = g_opt.tlsCa;
    link.tls = g_opt.tls;
    m_host->SetLinkOptions(link);
    std::string error;
    if (!m_host->LoadAddin(g_opt.addin, &error)) {
      std::fprintf(stderr, "jelkhost: cannot load %s: %s\n", g_opt.addin.c_str(), error.c_str());
      return FALSE;
    }
    IAddin* addin = m_host->Addin();
    IFeatureEntry* entries[256];
    int n = addin->GetFeatures(entries, 256);
    // Listing needs the loaded add-in but no account, so it ends here, before the login and the
    // frame.
    if (g_opt.listOnly) {
      std::printf("%s %s %s %s\n", addin->GetName(), QelToUtf8(addin->GetDescription(), CP_GB).c_str(),
                  addin->GetBuildDate(), addin->GetBuildTime());
      for (int i = 0; i < n; ++i)
        std::printf("%d %s %d %d %s\n", i + 1, entries[i]->GetName(), entries[i]->GetKind(),
                    entries[i]->GetMode(), QelToUtf8(entries[i]->GetTitle(), CP_GB).c_str());
      return FALSE;
    }
    std::string password = ReadSecretLine("password: ");
    // The password is moved into the call and must not be read afterwards.
    if (!m_host->Login(g_opt.broker, g_opt.port, g_opt.account, std::move(password), &error)) {
      std::fprintf(stderr, "jelkhost: login refused: %s\n", QelToUtf8(error, CP_GB).c_str());
      return FALSE;
    }
    auto* frame = new CHostFrame(m_host.get());
    std::string title = HostDisplayText("交易主机 - ") + g_opt.account;
    if (!frame->Create(nullptr, title.c_str())) return FALSE;
    frame->m_title = title;
    m_pMainWnd = frame;
    m_host->SetMainWnd(frame->GetSafeHwnd());
    RECT q = {0, 0, 400, kQuoteHeight};
    frame->m_quote.Create(frame, q, kQuoteId);
    RECT r = {0, kQuoteHeight, 400, 600};
    // Without LBS_SORT the rows stay in the order added, as the match with m_names requires.
    frame->m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, r, frame, kListId);
    for (int i = 0; i < n; ++i) {
      // Skipping groups makes row numbers differ from entry numbers: with a feature, a group and a
      // feature, the last is entry 2 but row 1.
      if (entries[i]->GetKind() == 106 && entries[i]->GetMode() == -1) continue;   // groups
      frame->m_names.push_back(entries[i]->GetName());
      std::string item = entries[i]->GetName();
      item += "  ";
      item += HostDisplayText(entries[i]->GetTitle());
      frame->m_list.AddString(item.c_str());
    }
    RECT client;
    frame->GetClientRect(&client);
    // The frame's earlier size messages came before the list existed and laid nothing out, so one
    // is sent by hand.
    frame->SendMessage(WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));   // children fill it
    frame->SetTimer(kPumpTimer, 1000);
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // A feature opened at the start, as by a double click on its row.
    auto at = std::find(frame->m_names.begin(), frame->m_names.end(), g_opt.open);
    if (!g_opt.open.empty() && at != frame->m_names.end()) {
      // The row is selected first because the handler reads the selection, not the message, to
      // learn which feature is meant. A name that is not in the list is passed over.
      frame->m_list.SetCurSel((int)(at - frame->m_names.begin()));
      frame->SendMessage(WM_COMMAND, MAKEWPARAM(kListId, LBN_DBLCLK), (LPARAM)frame->m_list.GetSafeHwnd());
    }
    return TRUE;
  }
  int ExitInstance() override {
    // Destroyed here rather than with the global theApp, which would happen after main has
    // returned.
    m_host.reset();   // saves the add-in's settings and the profiles
    return CWinApp::ExitInstance();
  }

 private:
  std::unique_ptr<CJelkHost> m_host;
};

CJelkHostApp theApp;

void Usage() {
  std::fprintf(stderr,
               "jelkhost --account ACCOUNT [--broker ADDR] [--port N] [--broker-id N]\n"
               "         [--user-dir DIR] [--addin FILE] [--quote-host ADDR] [--quote-port N]\n"
               "         [--tls-ca FILE] [--tls] [--open FEATURE]   (FEATURE opened at the start)\n"
               "         (the password is read from the terminal or from standard input; a broker\n"
               "         off the loopback is spoken to in TLS, its certificate checked against the\n"
               "         system's authorities or those of --tls-ca; --tls on the loopback too)\n"
               "jelkhost --list [--addin FILE]             (the add-in's identity and features)\n");
}

}  // namespace

int main(int argc, char** argv) {
  g_opt.addin = QelExecutableDir() + "Pelvar.dll";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i past the value it takes. At the end of the line it gives an empty string, which atoi
    // turns into 0 for the numeric options.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (a == "--account") g_opt.account = next();
    else if (a == "--broker") g_opt.broker = next();
    else if (a == "--port") g_opt.port = std::atoi(next().c_str());
    else if (a == "--broker-id") g_opt.brokerId = std::atoi(next().c_str());
    else if (a == "--user-dir") g_opt.userDir = next();
    else if (a == "--addin") g_opt.addin = next();
    else if (a == "--quote-host") g_opt.quoteHost = next();
    else if (a == "--quote-port") g_opt.quotePort = std::atoi(next().c_str());
    else if (a == "--tls-ca") g_opt.tlsCa = next();
    else if (a == "--tls") g_opt.tls = true;
    else if (a == "--list") g_opt.listOnly = true;
    else if (a == "--open") g_opt.open = next();
    else { Usage(); return 2; }
  }
  if (g_opt.userDir.empty()) {
    const char* home = std::getenv("HOME");
    // With HOME set to /home/u this gives /home/u/.jelkhost/; without HOME the directory lies
    // under the current one.
    g_opt.userDir = std::string(home ? home : ".") + "/.jelkhost/";
  }
  std::error_code ec;
  // The overload with an error code does not throw, so the start goes on when the directory cannot
  // be made.
  std::filesystem::create_directories(g_opt.userDir, ec);
  if (!g_opt.listOnly && g_opt.account.empty()) { Usage(); return 2; }
  // An add-in page may hold a web view: its GL contexts are shared before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The options are already in g_opt, so just the program name is passed on, with the closing null
  // that an argument array has.
  char* args[] = {argv[0], nullptr};
  return AfxWinMain(1, args);
}
