// CDeepWarnSetDlg (see deepwarnsetdlg.h).
#include "panels/deepwarnsetdlg.h"

#include <strings.h>

#include <cstdio>

#include "app/appdirs.h"
#include "app/embui.h"
#include "app/settings/globalobjects.h"
#include "app/settings/sectorlist.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "app/util/tradstr.h"
#include "panels/deepwarn.h"
#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"
#include "platform/sys/profile.h"
#include "platform/win/commctrl.h"
#include "sectors/blocks/blockcache.h"
#include "toolkit/iconlist.h"
#include "units/unitmsg.h"
#include "platform/docview/view.h"
#include "units/viewmanager.h"

namespace {

// A modal dialog edits the main-force display settings on its own copies. The constructor takes
// them from UserSettings, the controls change the copies, and OnOK checks the choices before
// storing them in UserSettings and user.ini. RunDeepWarnSettings then reloads the block cache and
// tells the active view and the monitor to rebuild. A label's position here is its kind number,
// its list row and the basis of its ini key, so the order must not change.
const char* const kKindLabels[kDeepWarnKinds] = {
    "其它类型", "拖拉机单(L2)", "委量异动(L2)", "主力大单", "加速拉升", "加速下跌", "低位反弹", "高位回落",
    "撑杆跳高", "平台跳水",     "单笔冲击",     "区间放量", "特大多开", "特大多平", "特大空开", "特大空平"};

std::string UserIni() { return std::string(g_UserDir) + "user.ini"; }

CListCtrl* KindList(CDialog* d) { return static_cast<CListCtrl*>(d->GetDlgItem(kIdcDwsKinds)); }
CComboBox* Combo(CDialog* d, UINT id) { return static_cast<CComboBox*>(d->GetDlgItem(id)); }

}  // namespace

const char* CDeepWarnSetDlg::KindLabel(int kind) {
  // The text comes back unconverted; a caller that displays it has to apply ToTradStr itself, as
  // OnInitDialog does.
  return kind >= 0 && kind < kDeepWarnKinds ? kKindLabels[kind] : "";
}

CDeepWarnSetDlg::CDeepWarnSetDlg(CWnd* parent) : CDialog(kDeepWarnSetTemplate, parent) {
  for (int k = 0; k < kDeepWarnKinds; ++k) kinds[k] = UserSettings.WarnCheck[k] ? 1 : 0;
  secondTab = UserSettings.HasZDG;
  moreBigVol = UserSettings.MoreBigVol ? 1 : 0;
}

void CDeepWarnSetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The value is the zero-based position in the radio group, so the order of the buttons defines
  // the HasZDG numbers.
  DDX_Radio(pDX, kIdcDwsFirstRadio, secondTab);
  DDX_Check(pDX, kIdcDwsMore, moreBigVol);
}

BOOL CDeepWarnSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CListCtrl* list = KindList(this)) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (MakeTwoIconList(&m_Icons, 9165, 9166)) list->SetImageList(&m_Icons, LVSIL_SMALL);
    list->InsertColumn(0, "", LVCFMT_LEFT, 100);
    // Row k must stay kind k, because ToggleKind uses the clicked row directly as an index. Image
    // 1 marks a shown kind, image 0 a hidden one.
    for (int k = 0; k < kDeepWarnKinds; ++k) list->InsertItem(k, ToTradStr(kKindLabels[k]), kinds[k] ? 1 : 0);
  }
  if (CComboBox* sectors = Combo(this, kIdcDwsSector)) {
    sectors->SetItemHeight(0, 16);
    int chosen = -1;
    for (int i = 0; i < g_nBlockNum && i < kMaxBlockNum; ++i) {
      const int at = sectors->AddString(ToTradStr(g_BlockCfg[i].Name));
      // The item carries its g_BlockCfg index, so OnOK does not depend on the order of the entries
      // in the box.
      sectors->SetItemData(at, static_cast<DWORD_PTR>(i));
      if (strcasecmp(g_BlockCfg[i].Stem, g_strZDGBlockFileName.GetString()) == 0) chosen = at;
    }
    // With no matching stem this is -1, which leaves the box without a selection.
    sectors->SetCurSel(chosen);
  }
  if (CComboBox* area = Combo(this, kIdcDwsArea)) {
    const std::string ext = g_DSOEMName[0] ? g_DSOEMName : "扩展行情";
    // The order of these three entries defines the Area values 0, 1 and 2 that PaintTo in the
    // monitor tests. A stored value above 2 falls back to the first entry.
    area->AddString(ToTradStr(("沪深和" + ext).c_str()));
    area->AddString(ToTradStr("仅沪深行情"));
    area->AddString(ToTradStr(("仅" + ext).c_str()));
    area->SetCurSel(UserSettings.Area <= 2 ? UserSettings.Area : 0);
  }
  UpdateSectorControls();
  return TRUE;
}

// Works from secondTab, not from the buttons, so the member must be up to date. Value 3 is the
// user-defined sector, the one choice that needs the picker; the hint shows only if there is no
// sector to pick.
void CDeepWarnSetDlg::UpdateSectorControls() {
  if (CWnd* picker = GetDlgItem(kIdcDwsSector)) picker->EnableWindow(secondTab == 3);
  if (CWnd* hint = GetDlgItem(kIdcDwsHint)) hint->ShowWindow(secondTab == 3 && g_nBlockNum <= 0 ? SW_SHOW : SW_HIDE);
}

void CDeepWarnSetDlg::ToggleKind(int row) {
  // A click beside the rows arrives with row -1 and is ignored.
  if (row < 0 || row >= kDeepWarnKinds) return;
  kinds[row] = kinds[row] ? 0 : 1;
  if (CListCtrl* list = KindList(this)) list->SetItem(row, 0, LVIF_IMAGE, nullptr, kinds[row] ? 1 : 0, 0, 0, 0);
}

BOOL CDeepWarnSetDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= 1373 && id <= 1378) {
    // Brings the newly clicked button into secondTab before the sector controls are adjusted to
    // it.
    UpdateData(TRUE);
    UpdateSectorControls();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDeepWarnSetDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* h = reinterpret_cast<const NMHDR*>(lParam);
  // Control and code are checked first, because only then may lParam be read as an NMITEMACTIVATE.
  if (h && h->idFrom == kIdcDwsKinds && h->code == static_cast<UINT>(NM_CLICK)) {
    ToggleKind(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CDeepWarnSetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CComboBox* sectors = Combo(this, kIdcDwsSector);
  if (secondTab == 3) {
    const int sel = sectors ? sectors->GetCurSel() : -1;
    // No selection gives -1 and fails the range check below, so the dialog stays open after the
    // message.
    const int entry = sel >= 0 ? static_cast<int>(sectors->GetItemData(sel)) : -1;
    if (entry < 0 || entry >= g_nBlockNum) {
      AppMessageBox(GetSafeHwnd(), "请选择正确的用户自定义板块", MB_ICONWARNING);
      return;
    }
    g_strZDGBlockFileName = g_BlockCfg[entry].Stem;
  }
  CComboBox* area = Combo(this, kIdcDwsArea);
  const int sel = area ? area->GetCurSel() : -1;
  // Without an area choice the dialog stays open and nothing is written to user.ini.
  if (sel < 0) return;
  UserSettings.Area = static_cast<BYTE>(sel);
  UserSettings.HasZDG = static_cast<BYTE>(secondTab);
  UserSettings.MoreBigVol = moreBigVol ? 1 : 0;   // written by the configuration writer
  const std::string ini = UserIni();
  char v[16];
  std::snprintf(v, sizeof v, "%d", secondTab);
  WritePrivateProfileString("BigVol", "HasZDG", v, ini.c_str());
  std::snprintf(v, sizeof v, "%d", sel);
  WritePrivateProfileString("BigVol", "Area", v, ini.c_str());
  WritePrivateProfileString("BigVol", "ZDGBlockFileName", g_strZDGBlockFileName.GetString(), ini.c_str());
  for (int k = 0; k < kDeepWarnKinds; ++k) {
    UserSettings.WarnCheck[k] = kinds[k];
    // Key numbers are one above the kind: kind 3 is stored as WarnCheck4.
    char key[16];
    std::snprintf(key, sizeof key, "WarnCheck%d", k + 1);
    WritePrivateProfileString("BigVol", key, kinds[k] ? "1" : "0", ini.c_str());
  }
  EndDialog(IDOK);
}

INT_PTR RunDeepWarnSettings(CWnd* parent) {
  CDeepWarnSetDlg dlg(parent);
  const INT_PTR r = dlg.DoModal();
  // The reload and the messages follow whether the dialog was confirmed or cancelled. The cache
  // comes first, so the rebuilds triggered by the posts already use it.
  LoadBlockCache();
  if (CWnd* view = g_ViewManager.m_pActiveView; view && view->GetSafeHwnd())
    view->PostMessage(kMsgMainForceEvents, 0, 0);
  if (g_pMainForceWizard && g_pMainForceWizard->GetSafeHwnd())
    g_pMainForceWizard->PostMessage(kMsgMainForceEvents, 0, 0);
  return r;
}
