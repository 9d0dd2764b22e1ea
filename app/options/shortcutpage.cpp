// CShortCutPage: the shortcut list with the securities' names, adding through the picker and the
// text dialog, deleting, the wizard position radios and the keys written on OK.
#include "app/options/shortcutpage.h"

#include <cstdio>
#include <cstring>

#include "app/options/pagecommon.h"
#include "units/shortcutfile.h"
#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "datastore/hqdatamgr.h"
#include "records/stockrecs.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ddx.h"
#include "toolkit/inputdlg.h"
#include "toolkit/securitypickdlg.h"

namespace {

// Edits the live UserShortcuts container and shows it in a two-column list, the shortcut text
// first and then the code with the name found for it. Additions go through SetShortcut; both it
// and DeleteSelected change the container at once, rebuild the list and set m_bChanged, which
// makes OnOK write the shortcuts. The wizard options take another path: the constructor copies
// them from UserSettings, DoDataExchange moves them between fields and controls, and OnOK stores
// them.
CListCtrl* ListOf(CWnd* p) { return static_cast<CListCtrl*>(p->GetDlgItem(CShortCutPage::kList)); }

// The security of a shortcut: markets 0 and 1 by code in that market, the extended markets when
// loaded, else by code across all markets.
const StockInfo* FindShortcutStock(const UserShortcut& v) {
  // Null is an ordinary result here; FillList then shows the bare code without a name.
  if (!g_pHqDataMgr) return nullptr;
  if (v.market <= 1) return g_pHqDataMgr->FindStockByCodeInMarket(v.code, v.market);
  if (v.market <= 125) return g_pHqDataMgr->FindExtStock(v.market, v.code);
  return g_pHqDataMgr->FindStockByCode(v.code, TRUE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CShortCutPage, CPropertyPage)
  ON_BN_CLICKED(CShortCutPage::kAdd, OnAdd)
  ON_BN_CLICKED(CShortCutPage::kDelete, OnDelete)
  ON_BN_CLICKED(CShortCutPage::kPos0, OnPos)
  ON_BN_CLICKED(CShortCutPage::kPos0 + 1, OnPos)
  ON_BN_CLICKED(CShortCutPage::kPos0 + 2, OnPos)
END_MESSAGE_MAP()

CShortCutPage::CShortCutPage()
    : CPropertyPage(kShortCutPageId),
      m_nKeyGuyPos(UserSettings.KeyGuyPos),
      m_bAutoKeyBoard(UserSettings.AutoKeyBoard),
      m_bUseBigKeyGuy(UserSettings.UseBigKeyGuy) {}

void CShortCutPage::DoDataExchange(CDataExchange* pDX) {
  // The field holds the zero-based place of the chosen button in the group that starts at kPos0,
  // so the third radio gives 2.
  DDX_Radio(pDX, kPos0, m_nKeyGuyPos);
  DDX_Check(pDX, kAutoKeyBoard, m_bAutoKeyBoard);
  DDX_Check(pDX, kBigKeyGuy, m_bUseBigKeyGuy);
}

BOOL CShortCutPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  static const int kWidths[2] = {50, 140};
  SetupReportList(ListOf(this), kWidths, 2);
  // Has to follow the base call, which puts the fields into the controls; OnPos reads the radio
  // from the dialog and not from m_nKeyGuyPos.
  OnPos();
  FillList();
  return TRUE;
}

// The box can be used only with the third radio. Disabling it does not clear its tick, so the
// value is kept and still stored.
void CShortCutPage::OnPos() { EnableItem(this, kAutoKeyBoard, IsChecked(this, kPos0 + 2)); }

void CShortCutPage::FillList() {
  CListCtrl* list = ListOf(this);
  if (!list) return;
  list->DeleteAllItems();
  int row = 0;
  for (const auto& [text, v] : UserShortcuts) {
    list->InsertItem(row, ToTradStr(text.c_str()));
    char shown[128];
    if (const StockInfo* s = FindShortcutStock(v))
      std::snprintf(shown, sizeof shown, "%s (%s)", v.code, s->Name);   // names are held converted
    else
      std::snprintf(shown, sizeof shown, "%s", v.code);
    list->SetItemText(row, 1, shown);
    ++row;
  }
}

// The trimmed text is the key, so a text already in use gets the new security instead of a second
// row. A blank text returns FALSE and changes nothing.
BOOL CShortCutPage::SetShortcut(const char* gbText, int market, const char* code) {
  char text[128];
  std::snprintf(text, sizeof text, "%s", gbText);
  TrimInPlace(text);
  if (!text[0]) return FALSE;
  UserShortcut v{};
  v.market = static_cast<BYTE>(market);
  // At most 8 bytes of the code are kept, and fewer if the field is smaller.
  std::snprintf(v.code, sizeof v.code, "%.8s", code);
  UserShortcuts[text] = v;
  FillList();
  m_bChanged = TRUE;
  return TRUE;
}

void CShortCutPage::AddByPicker() {
  CSecurityPickDlg pick(this);
  if (pick.DoModal() != IDOK || !g_pHqDataMgr) return;
  const StockInfo* info = g_pHqDataMgr->GetStockByIndex(pick.GetFirstIndex());
  if (!info) return;
  CInputDlg input(this);
  input.m_strCaption = "输入的快捷字串";
  input.m_strPrompt = "请输入您的快捷字串:";
  const size_t n = std::strlen(info->Code);
  // Proposes the last two characters of the code as the shortcut: 123456 gives 56. A code of one
  // or two characters is proposed whole.
  input.m_strText = info->Code + (n > 2 ? n - 2 : 0);
  if (input.DoModal() != IDOK) return;
  SetShortcut(input.m_strText, info->nMarket, info->Code);
}

void CShortCutPage::DeleteSelected() {
  CListCtrl* list = ListOf(this);
  const int row = SelectedRow(list);
  if (row < 0) return;
  // The list holds the text converted for display while the container is keyed by the GB text, so
  // it is converted back before the lookup.
  UserShortcuts.erase(std::string(ToSimpStr(list->GetItemText(row, 0))));
  FillList();
  m_bChanged = TRUE;
}

void CShortCutPage::OnOK() {
  if (m_bChanged) SaveUserShortcuts();
  UserSettings.UseBigKeyGuy = m_bUseBigKeyGuy;
  WriteUserKey("KeyGuy", "UseBigKeyGuy", m_bUseBigKeyGuy ? "1" : "0");
  // Compared before the assignments below, which would make both sides equal. Position and
  // automatic keyboard are written as a pair when either differs, while the UseBigKeyGuy key above
  // is written on each OK.
  if (m_nKeyGuyPos != UserSettings.KeyGuyPos || m_bAutoKeyBoard != UserSettings.AutoKeyBoard) {
    UserSettings.KeyGuyPos = m_nKeyGuyPos;
    UserSettings.AutoKeyBoard = m_bAutoKeyBoard;
    WriteUserKeyInt("KeyGuy", "KeyGuyPos", m_nKeyGuyPos);
    WriteUserKey("KeyGuy", "AutoKeyBoard", m_bAutoKeyBoard ? "1" : "0");
  }
  CPropertyPage::OnOK();
}
