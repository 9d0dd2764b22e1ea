// CExternPage with its two small dialogs: the order-program and link lists, the browse buttons,
// the link name rule, and the keys written to user.ini and Connect.cfg on OK.
#include "app/options/externpage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "app/appdirs.h"
#include "app/options/pagecommon.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "comm/configreaders.h"
#include "platform/ctl/commdlg.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"
#include "platform/sys/process.h"
#include "platform/sys/profile.h"
#include "trade/handover.h"
#include "trade/lineorderdlg.h"

namespace {

// Lets the user edit the external order programs, the information and investment programs and the
// web links. OnInitDialog loads working copies from the ini files and the global link table, and
// the buttons change only those copies and refill the list boxes from them. OnOK is the one place
// that commits, to UserSettings, the global tables and the files, so cancelling drops the edits.
// The order-program part is skipped both on load and on save when trading is built in. The small
// dialogs hand their results back through public string members.
const char* const kOpenModes[3] = {"外部浏览器", "内部全窗口方式", "内部弹出窗口方式"};
// In these three lists the position of an entry is the value stored in the settings, so reordering
// them would change what saved settings mean.
const char* const kPlaces[2] = {"分时图左下侧空白处", "单品种画面左侧切换标签"};
const char* const kStyles[6] = {"系统缺省", "透明风格", "蓝白相间", "浅黄相间", "浅红黄对称", "黄灰相间"};
// Counted in GB bytes: a name of two Chinese characters has 4 and is still too short.
constexpr int kMinLinkNameBytes = 5;

CListBox* Box(CWnd* p, int id) { return static_cast<CListBox*>(p->GetDlgItem(id)); }

// Gives an empty string on cancel; callers take that as leaving the edit box alone.
CString BrowseExe(CWnd* parent, const char* gbFilter) {
  CFileDialog dlg(TRUE, "exe", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, ToTradStr(gbFilter), parent);
  return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
}

}  // namespace

bool HasBuiltinTradeFunction() { return IsTradeBuiltIn() != FALSE; }

// Just one blank is added whatever the length: 4 bytes become 5, but 2 become 3. Blanks do not
// pile up on repeated edits, because CLinkItemDlg trims the name before it is padded again.
std::string PadLinkName(const std::string& gbName) {
  return gbName.size() < static_cast<size_t>(kMinLinkNameBytes) ? gbName + " " : gbName;
}

// ---- CLinkItemDlg -----------------------------------------------------------------------------

CLinkItemDlg::CLinkItemDlg(CWnd* parent) : CDialog(kLinkItemDlgId, parent) {}

// The caller must fill the string members before DoModal, as they are read once here.
BOOL CLinkItemDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a caption the title of the dialog template stays.
  if (!m_strCaption.IsEmpty()) SetWindowText(ToTradStr(m_strCaption));
  SetDlgItemText(kName, ToTradStr(m_strName));
  SetDlgItemText(kUrl, ToTradStr(m_strUrl));
  // The limit holds for typing; text already in the box is not cut by it.
  if (auto* e = static_cast<CEdit*>(GetDlgItem(kName))) e->LimitText(8);
  return TRUE;
}

void CLinkItemDlg::OnOK() {
  CString name, url;
  GetDlgItemText(kName, name);
  GetDlgItemText(kUrl, url);
  // Trimming comes before the test so that a box of blanks counts as empty.
  name.Trim();
  url.Trim();
  if (name.IsEmpty() || url.IsEmpty()) {
    PageBox(this, "请填写完整!", MB_OK | MB_ICONWARNING);
    // Returning without EndDialog keeps the dialog open with the typed text, and the members stay
    // unchanged.
    return;
  }
  // The boxes hold display text, while the members are kept in GB, so the text is converted back.
  m_strName = ToSimpStr(name);
  m_strUrl = ToSimpStr(url);
  EndDialog(IDOK);
}

// ---- CProgPathDlg -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CProgPathDlg, CDialog)
  ON_BN_CLICKED(CProgPathDlg::kBrowse, OnBrowse)
  ON_BN_CLICKED(CProgPathDlg::kDownload, OnDownload)
END_MESSAGE_MAP()

CProgPathDlg::CProgPathDlg(CWnd* parent) : CDialog(kProgPathDlgId, parent), m_strCaption("程序路径") {}

BOOL CProgPathDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(ToTradStr(m_strCaption));
  SetDlgItemText(kPrompt, ToTradStr(m_strPrompt));
  SetDlgItemText(kPath, m_strPath);
  if (m_bHideExplain) SetDlgItemText(kExplain, "");
  char url[300] = {};
  GetPrivateProfileString("EXTERN", "JySoftURL", "", url, sizeof url, g_ConnectCfg);
  // Only a web address: the setting never names a program to run.
  m_strDownloadUrl = strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0 ? url : "";
  // The button needs both the caller's switch and an accepted web address.
  if (CWnd* button = GetDlgItem(kDownload))
    button->ShowWindow(m_bDownload && !m_strDownloadUrl.IsEmpty() ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CProgPathDlg::OnDownload() {
  // Repeats the condition for showing the button, so an empty address is never opened.
  if (m_bDownload && !m_strDownloadUrl.IsEmpty())
    ShellExecute(m_hWnd, "open", m_strDownloadUrl, nullptr, nullptr, SW_SHOWNORMAL);
}

void CProgPathDlg::OnBrowse() {
  CString path = BrowseExe(this, "执行程序(*.exe)|*.exe||");
  // Only the box changes here; m_strPath takes the new path in OnOK, so a cancel keeps the old
  // one.
  if (!path.IsEmpty()) SetDlgItemText(kPath, path);
}

void CProgPathDlg::OnOK() {
  GetDlgItemText(kPath, m_strPath);
  EndDialog(IDOK);
}

// ---- CExternPage ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CExternPage, CPropertyPage)
  ON_BN_CLICKED(CExternPage::kInfoCheck, OnChecks)
  ON_BN_CLICKED(CExternPage::kInvestCheck, OnChecks)
  ON_BN_CLICKED(CExternPage::kWtBrowse, OnWtBrowse)
  ON_BN_CLICKED(CExternPage::kInfoBrowse, OnInfoBrowse)
  ON_BN_CLICKED(CExternPage::kInvestBrowse, OnInvestBrowse)
  ON_BN_CLICKED(CExternPage::kProgAdd, OnProgAdd)
  ON_BN_CLICKED(CExternPage::kProgEdit, OnProgEdit)
  ON_BN_CLICKED(CExternPage::kProgDel, OnProgDel)
  ON_BN_CLICKED(CExternPage::kLinkAdd, OnLinkAdd)
  ON_BN_CLICKED(CExternPage::kLinkEdit, OnLinkEdit)
  ON_BN_CLICKED(CExternPage::kLinkDel, OnLinkDel)
  ON_BN_CLICKED(CExternPage::kLinkUp, OnLinkUp)
  ON_BN_CLICKED(CExternPage::kLinkDown, OnLinkDown)
  ON_CBN_SELCHANGE(CExternPage::kPlace, OnPlaceChange)
END_MESSAGE_MAP()

CExternPage::CExternPage()
    : CPropertyPage(kExternPageId),
      m_bExternInfo(UserSettings.EXTERNINFO),
      m_bExternInvest(UserSettings.ExternInvest),
      m_bShowSwitchV(UserSettings.ShowSwitchV),
      m_bCusPageHKUS(UserSettings.CusPageHKUS) {}

// Covers the paths and check boxes only. The two lists live in vectors, and the combo boxes are
// read directly in OnOK.
void CExternPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kWtPath, m_strWtPath);
  DDX_Text(pDX, kInfoPath, m_strInfoPath);
  DDX_Text(pDX, kInvestPath, m_strInvestPath);
  DDX_Check(pDX, kInfoCheck, m_bExternInfo);
  DDX_Check(pDX, kInvestCheck, m_bExternInvest);
  DDX_Check(pDX, kSwitchV, m_bShowSwitchV);
  DDX_Check(pDX, kHKUS, m_bCusPageHKUS);
}

BOOL CExternPage::OnInitDialog() {
  char buf[MAX_PATH];
  // A missing key yields the five-star default, which then appears in the box as the path.
  GetPrivateProfileString("Other", "INFOPATH", "*****", buf, sizeof buf, UserIniPath());
  m_strInfoPath = buf;
  GetPrivateProfileString("Other", "INVESTPATH", "*****", buf, sizeof buf, UserIniPath());
  m_strInvestPath = buf;
  if (!HasBuiltinTradeFunction()) {
    GetPrivateProfileString("EXTERN", "WTPATH", "*****", buf, sizeof buf, g_ConnectCfg);
    m_strWtPath = buf;
    m_programs.clear();
    // Keys count from 1 and reading stops at the first empty name: with WTNAME1 and WTNAME2 set
    // and WTNAME3 empty, a WTNAME4 is not read. OnOK therefore has to write the entries without
    // gaps.
    for (int i = 1; i <= kMaxWtPrograms; ++i) {
      char key[16], name[64], path[MAX_PATH];
      std::snprintf(key, sizeof key, "WTNAME%d", i);
      GetPrivateProfileString("EXTERN", key, "", name, sizeof name, g_ConnectCfg);
      if (!name[0]) break;
      std::snprintf(key, sizeof key, "WTPATH%d", i);
      GetPrivateProfileString("EXTERN", key, "", path, sizeof path, g_ConnectCfg);
      m_programs.emplace_back(name, path);
    }
  }
  m_links.clear();
  // The links come from the table in memory, not from the file; OnOK keeps both in step.
  for (int i = 0; i < g_nWebLinks; ++i) m_links.emplace_back(g_WebLinks[i].name, g_WebLinks[i].url);
  // The base call transfers the members to the controls through DoDataExchange, so the paths must
  // be loaded before it. Filling lists and hiding items needs the controls and comes after it.
  CPropertyPage::OnInitDialog();
  if (HasBuiltinTradeFunction()) {
    for (int id : {static_cast<int>(kWtLabel), static_cast<int>(kWtPath), static_cast<int>(kWtBrowse),
                   static_cast<int>(kProgLabel), static_cast<int>(kPrograms), static_cast<int>(kProgAdd),
                   static_cast<int>(kProgEdit), static_cast<int>(kProgDel)})
      ShowItem(this, id, false);
  } else {
    FillPrograms(0);
  }
  FillLinks(0);
  // Clamping guarantees a valid position for a bad stored value: an open mode of 7 selects entry
  // 2.
  FillComboGb(this, kOpenMode, kOpenModes, 3, std::clamp(UserSettings.InsideOpenPage, 0, 2));
  FillComboGb(this, kPlace, kPlaces, 2, std::clamp(UserSettings.CusWebPageShowInVBar, 0, 1));
  FillComboGb(this, kStyle, kStyles, 6, std::clamp(UserSettings.CusWebPagShowColor, 0, 5));
  // Selecting an entry from code sends no change notification, so the handlers are called by hand
  // to set the initial enabled states.
  OnPlaceChange();
  OnChecks();
  // 1079 only while the single-security screen has left switch tabs: the links shown there.
  ShowItem(this, kSwitchV, UserSettings.CusWebPageShowInVBar && !m_links.empty());
  return TRUE;
}

void CExternPage::OnChecks() {
  // The controls are asked directly, because the members still hold the values of the last data
  // exchange.
  const bool info = IsChecked(this, kInfoCheck), invest = IsChecked(this, kInvestCheck);
  EnableItem(this, kInfoPath, info);
  EnableItem(this, kInfoBrowse, info);
  EnableItem(this, kInvestPath, invest);
  EnableItem(this, kInvestBrowse, invest);
}

void CExternPage::OnBrowse(UINT id) {
  const char* filter = id == kWtBrowse ? "委托下单程序(*.exe)|*.exe||"
                       : id == kInfoBrowse ? "资讯程序(*.exe)|*.exe||"
                                           : "理财程序(*.exe)|*.exe||";
  const int edit = id == kWtBrowse ? kWtPath : id == kInfoBrowse ? kInfoPath : kInvestPath;
  // An unknown id has by now been given the investment filter and edit box by the fall-through
  // above, so it is turned away before a dialog opens.
  if (id != kWtBrowse && id != kInfoBrowse && id != kInvestBrowse) return;
  CString path = BrowseExe(this, filter);
  if (!path.IsEmpty()) SetDlgItemText(edit, path);
}

void CExternPage::FillPrograms(int select) {
  CListBox* box = Box(this, kPrograms);
  if (!box) return;
  box->ResetContent();
  for (const Pair& p : m_programs) box->AddString(ToTradStr(p.first.c_str()));
  // A position past the end falls back to the last entry: after deleting index 2 of 3 entries, 1
  // is selected. An empty list gives -1, which means no selection.
  box->SetCurSel(select < static_cast<int>(m_programs.size()) ? select : static_cast<int>(m_programs.size()) - 1);
}

void CExternPage::FillLinks(int select) {
  CListBox* box = Box(this, kLinks);
  if (!box) return;
  box->ResetContent();
  for (size_t i = 0; i < m_links.size(); ++i) {
    char text[128];
    // The shown number starts at 1 and is part of the list text only. A name too long for the
    // buffer is cut in the display, not in m_links.
    std::snprintf(text, sizeof text, "%d: %s", static_cast<int>(i) + 1, m_links[i].first.c_str());
    box->AddString(ToTradStr(text));
  }
  box->SetCurSel(select < static_cast<int>(m_links.size()) ? select : static_cast<int>(m_links.size()) - 1);
}

void CExternPage::OnProgAdd() {
  // Tested before the dialog opens, so nobody fills in an entry that cannot be added. The message
  // spells out 10 itself and does not follow kMaxWtPrograms.
  if (m_programs.size() >= static_cast<size_t>(kMaxWtPrograms)) {
    PageBox(this, "最多只能加入10个委托程序!", MB_OK | MB_ICONWARNING);
    return;
  }
  CExternItemDlg dlg(this);
  dlg.m_strCaption = "添加新委托";
  if (dlg.DoModal() != IDOK) return;
  m_programs.emplace_back((LPCSTR)dlg.m_strDesc, (LPCSTR)dlg.m_strPath);
  FillPrograms(static_cast<int>(m_programs.size()) - 1);
}

void CExternPage::OnProgEdit() {
  const int sel = ListBoxSel(this, kPrograms);
  if (sel < 0 || sel >= static_cast<int>(m_programs.size())) return;
  CExternItemDlg dlg(this);
  dlg.m_strCaption = "修改委托";
  dlg.m_strDesc = m_programs[sel].first.c_str();
  dlg.m_strPath = m_programs[sel].second.c_str();
  if (dlg.DoModal() != IDOK) return;
  // The dialog worked on copies, so the entry is replaced only after OK.
  m_programs[sel] = {(LPCSTR)dlg.m_strDesc, (LPCSTR)dlg.m_strPath};
  FillPrograms(sel);
}

void CExternPage::DeleteProgram(int index) {
  if (index < 0 || index >= static_cast<int>(m_programs.size())) return;
  m_programs.erase(m_programs.begin() + index);
  // After the erase the same index refers to the following entry, so the selection moves on to it.
  FillPrograms(index);
}

void CExternPage::OnProgDel() {
  const int sel = ListBoxSel(this, kPrograms);
  if (sel < 0) return;
  // The question is asked here and not in DeleteProgram, which deletes without confirming.
  if (PageBox(this, "您确定删除此外挂委托吗?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) DeleteProgram(sel);
}

// Pads the name but does not test the number of links; OnLinkAdd does that before it calls here.
void CExternPage::AddLink(const std::string& name, const std::string& url) {
  m_links.emplace_back(PadLinkName(name), url);
  FillLinks(static_cast<int>(m_links.size()) - 1);
}

void CExternPage::OnLinkAdd() {
  if (m_links.size() >= static_cast<size_t>(kMaxWebLinks)) {
    PageBox(this, "超过了能加入的网页链接数!", MB_OK | MB_ICONWARNING);
    return;
  }
  CLinkItemDlg dlg(this);
  dlg.m_strCaption = "添加相关网站链接";
  if (dlg.DoModal() == IDOK) AddLink((LPCSTR)dlg.m_strName, (LPCSTR)dlg.m_strUrl);
}

void CExternPage::OnLinkEdit() {
  const int sel = ListBoxSel(this, kLinks);
  if (sel < 0 || sel >= static_cast<int>(m_links.size())) return;
  CLinkItemDlg dlg(this);
  dlg.m_strCaption = "修改相关网站链接";
  dlg.m_strName = m_links[sel].first.c_str();
  dlg.m_strUrl = m_links[sel].second.c_str();
  if (dlg.DoModal() != IDOK) return;
  // The dialog returned a trimmed name, so the padding has to be applied again.
  m_links[sel] = {PadLinkName((LPCSTR)dlg.m_strName), (LPCSTR)dlg.m_strUrl};
  FillLinks(sel);
}

void CExternPage::DeleteLink(int index) {
  if (index < 0 || index >= static_cast<int>(m_links.size())) return;
  m_links.erase(m_links.begin() + index);
  FillLinks(index);
}

void CExternPage::OnLinkDel() {
  const int sel = ListBoxSel(this, kLinks);
  if (sel < 0) return;
  if (PageBox(this, "您确定删除此相关网站链接?", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) DeleteLink(sel);
}

void CExternPage::MoveLink(int delta) {
  const int sel = ListBoxSel(this, kLinks), to = sel + delta;
  // Moving the first link up gives -1 and is ignored, as is moving the last one down. sel needs
  // its own test: with no selection, -1 + 1 would give the valid target 0.
  if (sel < 0 || to < 0 || to >= static_cast<int>(m_links.size())) return;
  std::swap(m_links[sel], m_links[to]);
  // The selection follows the moved link, so repeated clicks carry it further.
  FillLinks(to);
}

// The style applies to place 0 only. This touches nothing but the style box; whether kSwitchV
// shows is decided once in OnInitDialog.
void CExternPage::OnPlaceChange() { EnableItem(this, kStyle, ComboSel(this, kPlace) == 0); }

void CExternPage::OnOK() {
  const int style = ComboSel(this, kStyle), mode = ComboSel(this, kOpenMode), place = ComboSel(this, kPlace);
  // All three selections are needed before anything is stored. If one is missing, neither the
  // settings nor the files change and the base OnOK is not reached.
  if (style < 0 || mode < 0 || place < 0) return;
  UserSettingsRec& s = UserSettings;
  s.CusWebPagShowColor = style;
  s.InsideOpenPage = mode;
  s.CusWebPageShowInVBar = place;
  s.EXTERNINFO = m_bExternInfo;
  s.ExternInvest = m_bExternInvest;
  s.ShowSwitchV = m_bShowSwitchV;
  s.CusPageHKUS = m_bCusPageHKUS;
  WriteUserKeyInt("Other", "InsideOpenPage", mode);
  WriteUserKeyInt("Other", "CusWebPagShowColor", style);
  WriteUserKey("Other", "CusWebPageShowInVBar", place ? "1" : "0");
  WriteUserKey("Other", "EXTERNINFO", m_bExternInfo ? "1" : "0");
  WriteUserKey("Other", "INFOPATH", m_strInfoPath);
  WriteUserKey("Other", "ExternInvest", m_bExternInvest ? "1" : "0");
  WriteUserKey("Other", "INVESTPATH", m_strInvestPath);
  // The program members were not loaded when trading is built in, so writing them would blank the
  // keys in Connect.cfg.
  if (!HasBuiltinTradeFunction()) {
    WriteConnectKey("EXTERN", "WTPATH", m_strWtPath);
    // The loop runs to the limit even for a short list, to clear old entries: with 3 programs and
    // a limit of 10, numbers 4 to 10 are written empty, and the next load stops at WTNAME4.
    const int n = std::max(kMaxWtPrograms, static_cast<int>(m_programs.size()));
    for (int i = 1; i <= n; ++i) {
      const bool has = i <= static_cast<int>(m_programs.size());
      char key[16];
      std::snprintf(key, sizeof key, "WTNAME%d", i);
      WriteConnectKey("EXTERN", key, has ? m_programs[i - 1].first.c_str() : "");
      std::snprintf(key, sizeof key, "WTPATH%d", i);
      WriteConnectKey("EXTERN", key, has ? m_programs[i - 1].second.c_str() : "");
    }
    // The global table is refreshed as well, so the running program has the new list without
    // reading the file again. The count is capped at kMaxWtPrograms to bound the index into the
    // table.
    g_nWtPrograms = static_cast<int>(std::min(m_programs.size(), static_cast<size_t>(kMaxWtPrograms)));
    for (int i = 0; i < g_nWtPrograms; ++i) {
      // Names and paths longer than their fields are cut, and the result is always terminated.
      std::snprintf(g_WtPrograms[i].name, sizeof g_WtPrograms[i].name, "%s", m_programs[i].first.c_str());
      std::snprintf(g_WtPrograms[i].path, sizeof g_WtPrograms[i].path, "%s", m_programs[i].second.c_str());
    }
    std::snprintf(g_szWtPath, sizeof g_szWtPath, "%s", (LPCSTR)m_strWtPath);
  }
  // The next opening of the page loads its links from this table.
  g_nWebLinks = static_cast<int>(std::min(m_links.size(), static_cast<size_t>(kMaxWebLinks)));
  for (int i = 0; i < g_nWebLinks; ++i) {
    std::snprintf(g_WebLinks[i].url, sizeof g_WebLinks[i].url, "%s", m_links[i].second.c_str());
    std::snprintf(g_WebLinks[i].name, sizeof g_WebLinks[i].name, "%s", m_links[i].first.c_str());
  }
  // As with the programs, unused keys are cleared up to the limit, but link keys count from 0: the
  // first link goes to WebPageName0 and WebPageURL0.
  const int n = std::max(kMaxWebLinks, static_cast<int>(m_links.size()));
  for (int i = 0; i < n; ++i) {
    const bool has = i < static_cast<int>(m_links.size());
    char key[24];
    std::snprintf(key, sizeof key, "WebPageName%d", i);
    WriteUserKey("EXTERN", key, has ? m_links[i].first.c_str() : "");
    std::snprintf(key, sizeof key, "WebPageURL%d", i);
    WriteUserKey("EXTERN", key, has ? m_links[i].second.c_str() : "");
  }
  CPropertyPage::OnOK();
}
