// The named-function table: whole command names that start a frame command, an item of the
// frame's dispatcher, a trading-host dialog or a command of the composite view.
#include <cstring>
#include <strings.h>

#include "app/appflags.h"
#include "app/embui.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "frame/innerurl.h"
#include "frame/mainframe.h"
#include "frame/viewhelpers.h"
#include "info/openers/urlopen.h"
#include "login/accountkinds.h"
#include "trade/handover.h"
#include "trade/modulehost.h"

namespace {

// Kinds: 50 a frame command, 1 a grid class, 2 an analysis function, 51 a trading-host dialog,
// 52 a command of the composite view. The table ends with an empty name.
const NamedFunction kNamedFunctions[] = {
    {"HQ", 50, 33039}, {"ZST", 50, 33040}, {"ZST_L2", 50, 33050}, {"FXT", 50, 33041},
    {"TGRID", 50, 9270}, {"QQJS", 50, 912}, {"QQSX", 50, 913}, {"QQMFFX", 50, 914},
    {"LEARNMODE", 50, 33284}, {"MOCKMODE", 50, 33282}, {"TEvalExp", 50, 33033}, {"JY", 50, 33029},
    {"EMBWT", 50, 33002}, {"CTPJY", 50, 33001}, {"F9QSWT", 50, 33005}, {"ZX", 50, 605},
    {"ZXCENTER", 50, 904}, {"ZXCENTER2", 50, 905}, {"ZXCENTER3", 50, 906}, {"ZXCENTER4", 50, 907},
    {"ZXCENTER5", 50, 908}, {"ZBTREE", 50, 603}, {"HOMEPAGE", 50, 33045}, {"BACKVIEW", 50, 33046},
    {"NEXTVIEW", 50, 33047}, {"HOTBLOCK", 50, 33065}, {"SETZXG", 50, 9061}, {"MYPAD", 50, 645},
    {"AUTOUP", 50, 33296}, {"HIDERESTSPACE", 50, 33051}, {"HIDEWORKSPACE", 50, 33052},
    {"ID_HY_FX1", 50, 4701}, {"ID_HY_SEL1", 50, 4731}, {"INVEST", 50, 624}, {"HK", 50, 9331},
    {"QH", 50, 9347}, {"MAINQH", 50, 9360}, {"SPQH", 50, 9330}, {"GZQH", 50, 9347},
    {"QZSDS", 50, 5334}, {"SORT", 50, 581}, {"ADDCL", 50, 33280}, {"DEEPWARN", 50, 1927},
    {"WARNGP", 50, 33000}, {"TJWARNGP", 50, 33719}, {"BROADHQ", 50, 4002}, {"SYSCFG", 50, 32958},
    {"SYSHELP", 50, 57667}, {"JYOPTION", 50, 32929}, {"ID_TOOLS", 50, 4104}, {"PAD1", 50, 2051},
    {"PAD2", 50, 2052}, {"PAD3", 50, 2053}, {"PAD4", 50, 2054}, {"PAD5", 50, 2055},
    {"PAD6", 50, 2056}, {"PAD7", 50, 2057}, {"PAD8", 50, 2058}, {"PAD9", 50, 2059},
    {"PAD10", 50, 2060}, {"URGENT", 50, 33307}, {"JJREPORT", 50, 795}, {"GPGRADE", 50, 33191},
    {"QEL_CALC", 50, 33251}, {"QEL_NOTEPAD", 50, 32976}, {"QEL_THEMEDRV", 50, 9281},
    {"QEL_EVENTDRV", 50, 9282}, {"QEL_CONSENSUS", 50, 9283}, {"QEL_BKTURN", 50, 9284},
    {"QEL_FJGGJJ", 50, 9285}, {"QEL_HYDATA", 50, 9286}, {"QEL_TESSALIN", 50, 9287},
    {"QEL_POOL", 50, 9275}, {"SHOWRUVEKMAIN", 50, 629}, {"HKSEATQUERY", 50, 34392},
    {"HKQZFX", 50, 34401}, {"JYSTIME", 50, 34391}, {"REGETRIGHT", 50, 5403}, {"LOGINDS", 50, 34383},
    {"MINIPAGE", 50, 5404}, {"MODULE1", 50, 33701}, {"MODULE2", 50, 33702}, {"MODULE3", 50, 33703},
    {"MODULE4", 50, 33704}, {"MODULE5", 50, 33705}, {"MODULE6", 50, 33706}, {"MODULE7", 50, 33707},
    {"MODULE8", 50, 33708}, {"MODULE9", 50, 33709}, {"MODULE10", 50, 33710},
    {"MODULE11", 50, 33711}, {"MODULE12", 50, 33712}, {"MODULE13", 50, 33713},
    {"MODULE14", 50, 33714}, {"F10", 50, 622}, {"F9", 50, 611}, {"F11", 50, 647},
    {"ZSF11", 50, 648}, {"QXDIG", 50, 32161}, {"BRANNOKBUY", 50, 5091}, {"BRANNOKSELL", 50, 5111},
    {"CONNECT", 50, 33297}, {"HOMEPAGE_CFG", 50, 9063}, {"TLCFG", 50, 9062},
    {"SELECTADDWT", 50, 32922}, {"CCG", 50, 32866}, {"MAINZS", 50, 32867}, {"HKMGBLOCK", 50, 32878},
    {"SPECHKQZ", 50, 32880}, {"HKBLOCK", 50, 32881}, {"MGBLOCK", 50, 32882}, {"ZMBLOCK", 50, 32883},
    {"HKCALLQZ", 50, 39411}, {"HKPUTQZ", 50, 39412}, {"HKNQZ", 50, 39413}, {"HKXQZ", 50, 39414},
    {"HGT", 50, 691}, {"SGT", 50, 692}, {"XGFX", 50, 693}, {"ZJPOWER", 50, 7096},
    {"ZJFLOW", 50, 7097}, {"SORT67", 50, 584}, {"WEB_REFRESH", 50, 33313}, {"WEB_BACK", 50, 33310},
    {"WEB_FORWARD", 50, 33311}, {"MULUNIT", 50, 33235}, {"ALLQJSTAT", 50, 919},
    {"PRICEWARN", 50, 5350}, {"HISZS", 50, 33181}, {"RMREPORT", 50, 33082}, {"ZBREPORT", 50, 33083},
    {"QRREPORT", 50, 33084}, {"QJREPORT", 50, 33085}, {"PADLIST", 50, 34393},
    {"SOFTMANAGER", 50, 34394}, {"MSGBOX", 50, 34398}, {"ID_MOREINDEX", 50, 34020},
    {"ID_AUTOINDEX", 50, 34018}, {"HIDERIGHT", 50, 4021}, {"ID_INBLOCK", 50, 559},
    {"ID_RIGHT_ADDBLOCK", 50, 32792}, {"ID_RIGHT_DELETEGP", 50, 32794}, {"ID_DOWNLOAD", 50, 9279},
    {"ID_WRITETOTXTFILE", 50, 33233}, {"ID_PIRVANE", 50, 540}, {"ID_PHASESORT", 50, 33061},
    {"ID_FORMULA", 50, 33031}, {"ID_CONDITIONCHOICE", 50, 33030}, {"ID_SELGP", 50, 9002},
    {"CLOUDCALC", 50, 9259}, {"ZCANALY", 50, 9260}, {"INFOALL1", 50, 680}, {"INFOALL2", 50, 681},
    {"AJH", 50, 32864}, {"ADR", 50, 32879}, {"TZJC", 50, 32931}, {"QELJC", 50, 32930},
    {"ETF", 50, 33669}, {"SORT87", 1, 87}, {"AG", 1, 7}, {"BG", 1, 8}, {"ZXB", 1, 13},
    {"CYB", 1, 15}, {"SB", 1, 28}, {"QZ", 1, 14}, {"SZQZ", 1, 6}, {"SHQZ", 1, 5}, {"ZXG", 1, 16},
    {"BLOCKZS", 1, 615}, {"QSZS", 1, 29}, {"JYSZS", 1, 12}, {"JYSJJ", 1, 10}, {"SZAG", 1, 3},
    {"SHAG", 1, 1}, {"SZBG", 1, 4}, {"SHBG", 1, 2}, {"F3", 2, 102}, {"F4", 2, 108},
    {"REGUSER", 51, 3}, {"CHANGEMIMA", 51, 23}, {"MYUSERINFO", 51, 28}, {"REQACCREPORT", 51, 24},
    {"LEAVEWORD", 51, 6}, {"RUVEK", 51, 7}, {"FEEDBACK", 51, 8}, {"FORGETPASS", 51, 9},
    {"SNYPWD", 51, 10}, {"AUTHPASS", 51, 11}, {"OTP", 51, 21}, {"SMS", 51, 20},
    {"MACHINEBIND", 51, 25}, {"FINDMIMA", 51, 26}, {"FINDUSERNAME", 51, 27},
    {"ID_OVERLAP", 52, 33180}, {"ID_UNOVERLAP", 52, 571},
    {"", 0, 0}};

constexpr UINT kMsgRestoreWorkArea = 2128;

CWnd* Main() {
  return g_pMainFrame && g_pMainFrame->GetSafeHwnd() ? g_pMainFrame : nullptr;
}

void FrameCommand(CWnd* m, int value) {
  if (value == 605) {
    if (EmbUiSettings.OutStandZXGHY)
      OpenURL(m->GetSafeHwnd(), EmbUiSettings.WebButtonURL, EmbUiSettings.MainWebPageInsideOpen, 0, 0);
    else
      m->PostMessage(WM_COMMAND, 605, 0);
  } else if (value >= 9300 && value <= 9425) {
    GetOrOpenView("Grid");
    m->PostMessage(WM_COMMAND, static_cast<WPARAM>(value), 0);
  } else if (value == 2051) {
    // With the trading face hidden at first and trading built in, the trading host's page comes
    // into view (once logged in) instead of the area being restored.
    if ((EmbUiSettings.FirstHideWTFace || UserSettings.UserHideWTFace) && IsTradeBuiltIn()) {
      auto* frame = dynamic_cast<CMainFrame*>(m);
      if (frame && IsTradeLoggedIn()) frame->ShowAssistBarPage(2);
    } else {
      m->PostMessage(kMsgRestoreWorkArea, 1, 0);
    }
    m->PostMessage(WM_COMMAND, 2100, 0);
  } else if (value >= 2052 && value <= 2060) {
    m->PostMessage(kMsgRestoreWorkArea, 1, 0);
    m->PostMessage(WM_COMMAND, static_cast<WPARAM>(value + 49), 0);
  } else {
    m->PostMessage(WM_COMMAND, static_cast<WPARAM>(value), 0);
  }
}

// Kind 51, the trading host's tool dialogs (the main window need not exist): the account report
// (24) is refused to a quotes-only login and to a login with a non-broker account kind; the
// messages (6) need the main window and a trade login.
void RunTradeTool(CWnd* m, int value) {
  if (!g_ModuleEntry.pJelk_GetDlg) return;
  const HWND owner = m ? m->GetSafeHwnd() : nullptr;
  if (value == 24) {
    if (g_nLoginMode == 1 ||
        ((g_nLoginMode == 0 || g_nLoginMode == 3) && IsUserAccountType(GetCurAccountType()))) {
      AppMessageBox(owner, "非交易用户不能进行此操作。", MB_ICONWARNING);
      return;
    }
  } else if (value == 6) {
    if (!m) return;
    if (!IsJyLogin()) {
      AppMessageBox(owner, "交易未登录，无法取留言信息!", MB_ICONERROR);
      return;
    }
    g_pMainFrame->ShowAssistBarPage(2);
  }
  g_ModuleEntry.pJelk_GetDlg(value);
}

}  // namespace

const NamedFunction* FindNamedFunction(const char* name) {
  if (!name || !name[0]) return nullptr;
  for (const NamedFunction& f : kNamedFunctions) {
    if (!f.name[0]) break;
    if (strcasecmp(f.name, name) == 0) return &f;
  }
  return nullptr;
}

BOOL ExecNamedFunction(const char* name) {
  const NamedFunction* f = FindNamedFunction(name);
  if (!f) return FALSE;
  CWnd* m = Main();
  switch (f->kind) {
    case 50:
      if (m) FrameCommand(m, f->value);
      break;
    case 2:
      if (m) g_pMainFrame->OpenFuncByKind(2, f->value);
      break;
    case 1:
      if (m) {
        GetOrOpenView("Grid");
        g_pMainFrame->OpenFuncByKind(1, f->value);
      }
      break;
    case 51:
      RunTradeTool(m, f->value);
      break;
    case 52:
      if (m)
        if (CView* v = GetOrOpenView("Com")) v->PostMessage(WM_COMMAND, static_cast<WPARAM>(f->value), 0);
      break;
    default:
      break;
  }
  return TRUE;
}
