// CTabSetPage, the quote-grid tab page of the system option sheet: the candidate tree of tabs
// and groups, the user's tab list edited in place, saved on OK and reloaded from gridtab.dat on
// Cancel.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "grid/engine/gridtabs.h"
#include "platform/ctl/propsheet.h"

constexpr UINT kTabSetPageId = 640;

class CTabSetPage : public CPropertyPage {
 public:
  CTabSetPage();
  std::vector<GridTabItem> m_candidates;
  int m_bDSInTabSet;
  BOOL m_bChanged = FALSE;

  // Adds a tab before the selected row (appended when none); FALSE for a tab already listed.
  BOOL InsertTab(const GridTabItem& tab);
  void AddSelectedTreeItem();
  void RemoveSelected();
  void MoveSelected(int delta);
  void RestoreDefault();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  enum { kTree = 1632, kList = 1755, kAdd = 1610, kRemove = 1613, kUp = 1611, kDown = 1612,
         kDefault = 286, kDSCheck = 2045 };

 protected:
  afx_msg void OnAdd() { AddSelectedTreeItem(); }
  afx_msg void OnRemove() { RemoveSelected(); }
  afx_msg void OnUp() { MoveSelected(-1); }
  afx_msg void OnDown() { MoveSelected(1); }
  afx_msg void OnDefault() { RestoreDefault(); }
  afx_msg void OnDSCheck() { m_bChanged = TRUE; }
  afx_msg void OnTreeDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList(int select);
  void FillTree();
  // A member of a group node: shown (display text), its tab's command id, its GB name.
  void AddMember(HTREEITEM node, const char* shown, int commandId, const char* gbName);
  std::map<int, std::string> m_memberNames;   // command id -> GB name of the tab it makes
};
