// The internal commands of pages, links and chat: the ribbon pool's pages, the link words, the
// F11 tree, answers of the cooperating host, the pop-up page, outside programs and chat texts.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/appmsgbox.h"
#include "comm/configreaders.h"
#include "datastore/classify/stockclass.h"
#include "datastore/hqdatamgr.h"
#include "frame/innercmds.h"
#include "frame/innerurl.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "trade/optmodules.h"
#include "info/data/infoitems.h"
#include "info/openers/urlmacro.h"
#include "info/openers/urlopen.h"
#include "info/shellopen.h"
#include "platform/sys/files.h"
#include "info/views/f10view.h"
#include "info/views/pendingpages.h"
#include "info/views/webview.h"
#include "login/userrights.h"
#include "platform/sys/files.h"
#include "units/padlist.h"

namespace {

// Turns command strings into actions on views, the main frame, the messaging module or a program.
// Handlers take the whole string c and the offset n at which the argument starts; some test c
// again to tell apart several words that share one handler. Data for a page that may not be open
// yet goes into PendingPages() first, and only then is the view opened or the frame told. A
// command without a usable target is mostly dropped silently.
constexpr UINT kMsgRestoreWorkArea = 2128;

// Null until the main window really exists, so callers test the result before they use it.
CWnd* Main() {
  return g_pMainFrame && g_pMainFrame->GetSafeHwnd() ? g_pMainFrame : nullptr;
}

// The title of a ribbon page after its marker "qelmyietitle" (the character after it skipped);
// the URL keeps the marker.
std::string RibbonTitle(const std::string& url) {
  const size_t at = url.find("qelmyietitle");
  // The marker has 12 characters, and one more is skipped: in "a?qelmyietitle=News" it stands at
  // 2, so the title starts at 15, "News". The size test keeps substr from throwing when the marker
  // ends the URL.
  return at == std::string::npos || at + 13 > url.size() ? std::string() : url.substr(at + 13);
}

// An outside program only from the program's own folder (no ".." out of it): its full path
// there, empty when it lies elsewhere or is no file. A relative name is the program folder's, not
// one of the working folder or the search path.
std::string ProgramInsideFolder(const std::string& program) {
  namespace fs = std::filesystem;
  // The error-code forms are used so that a bad path gives an empty result, which stops the start,
  // instead of an exception.
  std::error_code ec;
  // Both paths are made canonical before they are compared; otherwise ".." or a symbolic link
  // could make an outside path look like an inside one.
  const fs::path base = fs::weakly_canonical(QelOsPath(g_ProgramDir), ec);
  if (ec) return std::string();
  fs::path p = QelOsPath(program.c_str());
  if (p.is_relative()) p = base / p;
  const fs::path full = fs::weakly_canonical(p, ec);
  if (ec) return std::string();
  // The first component decides: "tools/a.exe" is inside, a leading ".." is outside, and an empty
  // result means the paths cannot be related. The folder itself gives "." and fails as no regular
  // file.
  const auto rel = full.lexically_relative(base);
  if (rel.empty() || *rel.begin() == ".." || !fs::is_regular_file(full, ec)) return std::string();
  return QelSystemPath(full.string());
}

}  // namespace

namespace innercmd {

// Fields count from 1: for "a_b_c" and '_', field 2 is "b". A missing field, an empty one and a
// null text all give an empty string, so callers cannot tell them apart.
std::string Field(const char* text, char separator, int n) {
  std::string s = text ? text : "";
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t at = s.find(separator, start);
    if (at == std::string::npos) return {};
    start = at + 1;
  }
  const size_t end = s.find(separator, start);
  return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void OpenLink(const char* url, int mode) {
  if (!url || !url[0]) return;
  // Inner commands are tried first; only a text that none of them takes goes to OpenURL.
  if (DispatchInnerUrl(url)) return;
  OpenURL(Main() ? Main()->GetSafeHwnd() : nullptr, url, mode, 0, 0);
}

void Link(const char* c, size_t n) {
  if (strncasecmp(c, "localurl", 8) == 0) return OpenLink(c + n, 1);
  if (strncasecmp(c, "dlglocalurl", 11) == 0) return OpenLink(c + n, 2);
  if (strncasecmp(c, "inhttp", 6) == 0) return OpenLink(c + 2, 1);
  if (strncasecmp(c, "dlghttp", 7) == 0) return OpenLink(c + 3, 2);
  OpenLink(c, 0);   // "http": the whole command
}

void UnitHttp(const char* c, size_t) {
  PendingPages().layoutUrl = c + 4;   // the text after "unit"
  const int from = PadSysCount, to = PadSysCount + PadCloudCount;
  // Searches the cloud layouts only, and the size test guards against counts larger than the list.
  // The URL is stored before the search, so the layout can pick it up once it is shown.
  for (int i = from; i < to && i < static_cast<int>(PadList.size()); ++i)
    if (strcasecmp(PadList[static_cast<size_t>(i)].stem, "WEBPAD") == 0) {
      if (Main()) g_pMainFrame->SendToLayoutView(i, 1);
      return;
    }
}

// The script view of the Chrome switch: "Chrome" when it is on, else "OtherJs".
static const char* ScriptViewType() { return g_UseChromeCore ? "Chrome" : "OtherJs"; }

void ScriptView(const char* c, size_t n) {
  const bool chromeWord = strncasecmp(c, "chromeview", 10) == 0;
  // A word that does not fit the switch is issued again under the other word with the same
  // argument. That word does fit, so the command is not swapped a second time.
  if (chromeWord != (g_UseChromeCore != 0)) {
    ExecInnerUrlCmd((std::string(chromeWord ? "jsview" : "chromeview") + (c + n)).c_str());
    return;
  }
  std::string url = c + n;
  // The mark "inner" is removed before the text is used as a URL; it also keeps pane 999 from
  // being hidden below.
  const bool inner = url.compare(0, 5, "inner") == 0;
  if (inner) url.erase(0, 5);
  ReplaceURLMacro(url, nullptr);
  // The view already open is kept apart from one opened now, because only the former has its pane
  // hidden.
  CView* found = FindViewByName(ScriptViewType());
  auto* v = dynamic_cast<CQelWebView*>(found ? found : OpenViewByName(ScriptViewType()));
  if (!v) return;
  if (found && !inner) v->HidePane(999);
  std::string title;
  const size_t at = url.find("##qelmyietitle");
  if (at != std::string::npos) {
    title = at + 15 < url.size() ? url.substr(at + 15) : std::string();
    url.erase(at);
  }
  v->SetTitle(title.c_str(), url.c_str());
  // Posted after SetTitle has been given the title and the address, because the message loads the
  // stored URL and carries none itself.
  v->PostMessage(kMsgLoadStoredUrl, 0, 0);
}

void ScriptTab(const char* c, size_t n) {
  CView* v = GetOrOpenView(ScriptViewType());
  if (auto* web = dynamic_cast<CQelWebView*>(v)) web->ShowTabPage(std::atoi(c + n), TRUE);
}

void SpecialJsView(const char* c, size_t n) {
  std::string url = c + n;
  ReplaceURLMacro(url, nullptr);
  SpecialPool().Show(url, RibbonTitle(url));
}

void RibbonJsView(const char* c, size_t n) {
  std::string url = c + n;
  // Macros are replaced before the title is read, so a macro inside the title is filled in as
  // well.
  ReplaceURLMacro(url, nullptr);
  RibbonPool().Show(url, RibbonTitle(url));
}

void RibbonEntry(const char* c, size_t n) {
  CRibbonPool::Entry* e = RibbonPool().Find(std::atoi(c + n));
  if (!e || !e->view) return;
  if (strncasecmp(c, "openribbonjs_", 13) == 0) {
    if (RibbonPool().activate) RibbonPool().activate(e->view);
  } else if (CFrameWnd* f = e->view->GetParentFrame()) {
    // Any word but the opening one closes the page. The close is posted, so the frame is not
    // destroyed while this handler still uses the entry.
    f->PostMessage(WM_CLOSE, 0, 0);
  }
}

void F11Tree(const char* c, size_t n) {
  if (!HasRight105()) return;
  const std::string text = c + n;
  auto* open = dynamic_cast<CF11View*>(FindViewByName("F11Txt"));
  PendingPageParams& p = PendingPages();
  const size_t slash = text.find('/');
  // Without a slash, or with one at the very start, the whole text is the page; otherwise
  // "page/key" is split and the key must name a known security. In both forms an open view is
  // moved directly, and a closed one finds its data in the pending parameters.
  if (slash == std::string::npos || slash == 0) {
    if (open) {
      open->NavigateTo(text.c_str(), FALSE);
      return;
    }
    p.f11OtherPage = text;
  } else {
    // A page and the security's key.
    const std::string page = text.substr(0, slash);
    const StockInfo* s = g_pHqDataMgr ? g_pHqDataMgr->FindStockBySetCode(text.c_str() + slash + 1) : nullptr;
    if (!s) return;
    // The code may fill its array without a terminator, so its length is bounded by the array
    // size.
    p.f11Code.assign(s->Code, strnlen(s->Code, sizeof s->Code));
    p.f11Market = s->nMarket;
    if (open) {
      open->NavigateTo(page.c_str(), TRUE);
      return;
    }
    (IsIndexStock(s) ? p.f11IndexPage : p.f11OtherPage) = page;
  }
  // The message follows once the pending fields are set and the view exists, since it carries no
  // data of its own.
  if (CView* v = OpenViewByName("F11Txt")) v->SendMessage(kMsgShowPendingGp, 0, 0);
}

void TpAnswer(const char* c, size_t n) {
  CWnd* m = Main();
  if (!m) return;
  const char* p = c + n;
  const char* us = std::strchr(p, '_');
  // "12_34" posts 12 and 34, and "12" posts 12 and 0. An underscore at the start gives 0 for both.
  const long b = us && us != p ? std::atol(us + 1) : 0;
  m->PostMessage(2126, static_cast<WPARAM>(std::atol(p)), b);
}

void PopupPage(const char* c, size_t n) {
  PendingPageParams& p = PendingPages();
  p.popupTitle = std::string(g_szCaption) + "信息";
  p.popupUrl = c + n;
  p.popupWidth = p.popupHeight = 0;
  // Sent, not posted, so the frame handles the request before this returns; the title, address and
  // size must be complete by then.
  if (CWnd* m = Main()) m->SendMessage(kMsgPopupView, 1, 0);
}

void RunProgram(const char* c, size_t n) {
  std::string text = c + n;
  ReplaceURLMacro(text, nullptr);   // the date macros only: no security goes to a program
  const size_t at = text.find("param:");
  const bool withArgs = at != std::string::npos && at + n >= 6;
  // "calc.exeparam:-q" gives the program "calc.exe" and the arguments "-q". Without the marker the
  // whole text is the program.
  const std::string program = withArgs ? text.substr(0, at) : text;
  const std::string args = withArgs ? text.substr(at + 6) : std::string();
  // Only a program of the program's own folders, its arguments handed over as they are.
  const std::string full = ProgramInsideFolder(program);
  if (full.empty()) return;
  RunExternProgram(full.c_str(), nullptr, args.c_str(), 0);
}

void InfoItem(const char* c, size_t n) {
  if (strncasecmp(c, "info2_", 6) == 0) {
    if (CWnd* m = Main()) {
      // Only queued here, so the next call is made without waiting for it to be handled.
      m->PostMessage(kMsgRestoreWorkArea, 0, 0);
      OpenInfoColumn2(std::atoi(c + n));
    }
  } else if (strncasecmp(c, "infocontent_", 12) == 0) {
    ShowInfoContent(c + n);
  } else if (strncasecmp(c, "topinfo_", 8) == 0) {
    // This call and the one for "gpmeta_" pass the whole command with its word, while their
    // neighbours pass the argument only.
    ShowTopInfo(c);
  } else if (strncasecmp(c, "rollinfo_", 9) == 0) {
    ShowRollInfo(c + n);
  } else if (strncasecmp(c, "gpmeta_", 7) == 0) {
    ShowGpMetaInfo(c);
  } else {
    OpenInfoColumn(Main() ? Main()->GetSafeHwnd() : nullptr, c);
  }
}

void Chat(const char* c, size_t n) {
  const char* sub = c + n;
  struct Sub {
    const char* word;
    bool checked;
  };
  // The order matters: the position selects the module entry and its signature below, so a new or
  // moved row needs the branches changed with it. The flag says whether the length limit applies.
  static const Sub kSubs[] = {{"OpenChatWnd/", true}, {"SendMsg/", true}, {"SendSMS/", false},
                              {"ExecURL/", false}};
  for (const Sub& s : kSubs) {
    const size_t k = std::strlen(s.word);
    if (strncasecmp(sub, s.word, k) != 0) continue;
    const char* text = sub + k;
    if (s.checked && std::strlen(text) > kMaxChatText) {
      if (CWnd* m = Main()) AppMessageBox(m->GetSafeHwnd(), "内容太长", MB_ICONERROR);
      return;
    }
    // The length 12 stands for "OpenChatWnd/" here, as the other three words have 8 characters.
    // Another word of 12 would fall into this branch too.
    if (k == 12 && Field(text, '_', 1).empty()) {   // OpenChatWnd/ without a partner
      ExecInnerUrlCmd("SHOWRUVEKMAIN");
      return;
    }
    // The messaging module's entries, when it provides them.
    using Two = int (*)(const char*, const char*);
    const size_t which = static_cast<size_t>(&s - kSubs);
    if (which <= 1) {
      auto fn = reinterpret_cast<Two>(OptModuleEntry(kOptIm, which == 0 ? "URuvek_OpenChatWnd" : "URuvek_SendMsg"));
      // Each field is cut to 1023 bytes. The strings are temporaries that live until the call
      // returns, so the pointers are good for that time only.
      if (fn) fn(Field(text, '_', 1).substr(0, 1023).c_str(), Field(text, '_', 2).substr(0, 1023).c_str());
    } else if (which == 2) {
      if (auto fn = reinterpret_cast<int (*)(const char*)>(OptModuleEntry(kOptIm, "URuvek_SendSMS"))) fn(text);
    } else if (auto fn = reinterpret_cast<int (*)(const char*, int)>(OptModuleEntry(kOptIm, "URuvek_ExecURL"))) {
      fn(text, 0);
    }
    return;
  }
}

}  // namespace innercmd
