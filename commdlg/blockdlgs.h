// The sector dialogs over the custom sectors: the sector chooser (dialog 378) that adds one or
// many securities to a chosen sector or only returns the choice, and the list of the user sectors
// holding one security (dialog 636) that deletes it from the ticked ones.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"

// The sector name dialog the chooser's create and rename run (it stands above this layer; the
// program installs it): TRUE on OK with the trimmed texts.
using BlockNameAsker = BOOL (*)(CWnd* parent, BOOL isNew, std::string* name, std::string* stem);
void SetBlockNameAsker(BlockNameAsker asker);
// The grid's side of the chooser's edits (the main frame installs them): a renamed sector's tab
// takes the new name; once the chooser changed the list and saved it, the grid tabs reload and
// the open grid and analysis views hear of it (message 6041).
using BlockRenamedHook = void (*)(int customSector, const char* name);
using BlockListChangedHook = void (*)();
void SetBlockListHooks(BlockRenamedHook renamed, BlockListChangedHook changed);
// The installed list hook (null when none), for the other editors of the sector list.
BlockListChangedHook GetBlockListChangedHook();

// A list of securities into a sector the user chooses in the chooser (dialog 378), after asking
// whether to clear it first, then shown in the quote grid. FALSE when nothing was written.
BOOL SaveListToChosenSector(CWnd* parent, const int* list, int count);

class CAddToBlockDlg : public CDialog {
 public:
  enum { IDD = 378, kList = 1032, kNew = 1292, kDelete = 1293, kRename = 1294 };
  explicit CAddToBlockDlg(CWnd* parent = nullptr);
  // Add mode (the default): the securities to add (at most 9,900 are taken), or with none the
  // one security m_strCode / m_nMarket. Choose mode: nothing is added, m_nChosen is the row - 2
  // (-2 my-stocks, -1 condition stocks, 0 and up the custom sectors).
  void SetStocks(const int* indices, int count);
  std::vector<int> m_Stocks;
  std::string m_strCode;
  int m_nMarket = 0;
  BOOL m_bChooseOnly = FALSE;
  int m_nChosen = -3;
  // Add mode: the sector is shown in the quote grid after the securities went in.
  BOOL m_bRefreshGrid = FALSE;
  // A sector was created, renamed or deleted here.
  BOOL m_bListChanged = FALSE;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The row last used for adding (process memory).
  static int s_nLastAddRow;

 protected:
  afx_msg void OnListChanged(NMHDR*, LRESULT* result);
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnNewBlock();
  afx_msg void OnDeleteBlock();
  afx_msg void OnRenameBlock();
  int ChosenRow() const;
  void FillRows(int select);
  void UpdateButtons();
  void AddTo(int row);
  DECLARE_MESSAGE_MAP()
};

class CGpInBlocksDlg : public CDialog {
 public:
  enum { IDD = 636, kList = 1303, kDelete = 36, kAll = 1408, kNone = 43 };
  explicit CGpInBlocksDlg(CWnd* parent = nullptr);
  std::string m_strCode;   // GB
  short m_nMarket = 0;
  int m_nRows = 0;
  BOOL OnInitDialog() override;
  // Whether the first row was ticked at the last delete (process memory).
  static BOOL s_bFirstTicked;

 protected:
  afx_msg void OnDelete();
  afx_msg void OnAll();
  afx_msg void OnNone();
  void TickAll(BOOL on);
  int FindSecurity() const;
  DECLARE_MESSAGE_MAP()
};

// The chooser in add mode for one security; on OK the sector-change flags. 1 when it ended with OK.
int ShowAddToBlockDlg(int securityIndex);
// The user sectors holding the security. 1 when it ended with OK (something was deleted).
int ShowGpInBlocksDlg(int securityIndex);
