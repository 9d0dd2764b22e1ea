// COther2Page: the candidate and frequent lists, the limit and duplicate checks, the data-count
// radios, and the keys written on OK.
#include "app/options/other2page.h"

#include <cstdio>
#include <cstring>

#include "app/options/pagecommon.h"
#include "app/util/tradstr.h"
#include "extlibs/vandel/vandel.h"
#include "formula/formulaglue.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/ddx.h"

namespace {

struct SpecialChart {
  const char* name;
  const char* desc;
};
// The K-line chart's special chart types, marked 1 to 8 in the candidate list.
const SpecialChart kSpecialCharts[8] = {
    {"EQUVOL", "等量图"}, {"EQUK", "等量Ｋ线"},   {"CAN", "压缩图"},   {"OX", "圈叉图"},
    {"OXHL", "高低圈叉图"}, {"TPO", "四度空间"}, {"TBL", "新三价线"}, {"TOW", "宝塔线"}};

CListCtrl* ListOf(CWnd* page, int id) { return static_cast<CListCtrl*>(page->GetDlgItem(id)); }

}  // namespace

BEGIN_MESSAGE_MAP(COther2Page, CPropertyPage)
  ON_BN_CLICKED(COther2Page::kAdd, OnAdd)
  ON_BN_CLICKED(COther2Page::kRemove, OnRemove)
  ON_BN_CLICKED(COther2Page::kUp, OnUp)
  ON_BN_CLICKED(COther2Page::kDown, OnDown)
  ON_NOTIFY(NM_DBLCLK, COther2Page::kCandList, OnCandDblClk)
  ON_NOTIFY(NM_DBLCLK, COther2Page::kOftenList, OnOftenDblClk)
END_MESSAGE_MAP()

COther2Page::COther2Page() : CPropertyPage(kOther2PageId) {
  m_nCount = UserSettings.nOftenUseZb;
  if (m_nCount < 0) m_nCount = 0;
  if (m_nCount > kMaxOftenUseZb) m_nCount = kMaxOftenUseZb;
  std::memcpy(m_names, UserSettings.OftenUseZb, sizeof m_names);
  m_nNetCondition = UserSettings.NetCondition;
}

void COther2Page::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, kNet140, m_nNetCondition); }

BOOL COther2Page::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  static const int kCandWidths[2] = {125, 135}, kOftenWidths[1] = {125};
  CListCtrl* cand = ListOf(this, kCandList);
  SetupReportList(cand, kCandWidths, 2);
  SetupReportList(ListOf(this, kOftenList), kOftenWidths, 1);
  int row = 0;
  if (g_pCalcInterface) {
    tag_INDEXINFO* infos = (*g_pCalcInterface)[0];
    const int n = g_pCalcInterface->GetIndexNum(0);
    for (int i = 0; infos && i < n; ++i, ++row) {
      cand->InsertItem(row, infos[i].acName);
      cand->SetItemText(row, 1, ToTradStr(infos[i].acDesc));
      cand->SetItemData(row, static_cast<DWORD_PTR>(i) << 8);   // engine record i, mark 0
    }
  }
  for (int k = 0; k < 8; ++k, ++row) {
    cand->InsertItem(row, kSpecialCharts[k].name);
    cand->SetItemText(row, 1, ToTradStr(kSpecialCharts[k].desc));
    cand->SetItemData(row, static_cast<DWORD_PTR>(k + 1));
  }
  SelectRow(cand, row - 1);
  FillOften(m_nCount - 1);
  return TRUE;
}

void COther2Page::FillOften(int select) {
  CListCtrl* list = ListOf(this, kOftenList);
  if (!list) return;
  list->DeleteAllItems();
  for (int i = 0; i < m_nCount; ++i) list->InsertItem(i, m_names[i]);
  SelectRow(list, select);
}

void COther2Page::AddSelected() {
  CListCtrl* cand = ListOf(this, kCandList);
  const int row = SelectedRow(cand);
  if (row < 0) return;
  const DWORD_PTR data = cand->GetItemData(row);
  const int mark = static_cast<int>(data & 0xFF);
  char name[kZbNameSize] = {};
  if (mark == 0) {
    tag_INDEXINFO* infos = g_pCalcInterface ? (*g_pCalcInterface)[0] : nullptr;
    if (!infos) return;
    std::snprintf(name, sizeof name, "%s", infos[data >> 8].acName);
  } else {
    std::snprintf(name, sizeof name, "%s", kSpecialCharts[mark - 1].name);
  }
  if (m_nCount >= kMaxOftenUseZb) {
    PageBox(this, "常用指标数已经达到上限50个,请从右边列表中先删除掉一部分再添加!",
            MB_OK | MB_ICONERROR);
    return;
  }
  for (int i = 0; i < m_nCount; ++i)
    if (std::strcmp(m_names[i], name) == 0) {
      PageBox(this, "此指标在常用指标中已经存在!", MB_OK | MB_ICONERROR);
      return;
    }
  std::memcpy(m_names[m_nCount], name, sizeof name);
  ++m_nCount;
  FillOften(m_nCount - 1);
  m_bChanged = TRUE;
}

void COther2Page::RemoveSelected() {
  const int row = SelectedRow(ListOf(this, kOftenList));
  if (row < 0 || row >= m_nCount) return;
  if (m_nCount <= 1) {
    PageBox(this, "常用指标至少要保留一个!", MB_OK | MB_ICONERROR);
    return;
  }
  std::memmove(m_names[row], m_names[row + 1], sizeof m_names[0] * (m_nCount - row - 1));
  --m_nCount;
  std::memset(m_names[m_nCount], 0, sizeof m_names[0]);
  FillOften(row < m_nCount ? row : m_nCount - 1);
  m_bChanged = TRUE;
}

void COther2Page::MoveSelected(int delta) {
  const int row = SelectedRow(ListOf(this, kOftenList));
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= m_nCount) return;
  char tmp[kZbNameSize];
  std::memcpy(tmp, m_names[row], sizeof tmp);
  std::memcpy(m_names[row], m_names[to], sizeof tmp);
  std::memcpy(m_names[to], tmp, sizeof tmp);
  FillOften(to);
  m_bChanged = TRUE;
}

void COther2Page::OnCandDblClk(NMHDR*, LRESULT* result) {
  AddSelected();
  *result = 0;
}

void COther2Page::OnOftenDblClk(NMHDR*, LRESULT* result) {
  RemoveSelected();
  *result = 0;
}

void COther2Page::OnOK() {
  if (m_nNetCondition >= 0 && m_nNetCondition != UserSettings.NetCondition) {
    UserSettings.NetCondition = m_nNetCondition;
    PageBox(this, "初始分析数据个数的设置需要重新进入系统才能生效!", MB_OK | MB_ICONINFORMATION);
  }
  UserSettings.nOftenUseZb = m_nCount;
  std::memcpy(UserSettings.OftenUseZb, m_names, sizeof m_names);
  WriteUserKeyInt("Other", "nOftenUseZb", m_nCount);
  for (int i = 0; i < m_nCount; ++i) {
    char key[24];
    std::snprintf(key, sizeof key, "OftenUseZb%02d", i);
    WriteUserKey("Other", key, m_names[i]);
  }
  CPropertyPage::OnOK();
}
