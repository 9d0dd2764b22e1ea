// CBlockPage (248), the first page of the custom-sector sheet: the sectors (my-stocks, condition
// stocks, the custom sectors) and the members of the shown one, edited in memory and saved when
// the shown sector changes or, by the owner, after OK; and CTextImportDlg (782), a text to find
// codes in.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/ctl/propsheet.h"

class CTextImportDlg : public CDialog {
 public:
  enum { IDD = 782, kText = 1474, kFromFile = 288 };
  static constexpr int kMaxText = 1048576;
  explicit CTextImportDlg(CWnd* parent = nullptr);
  std::string m_text;   // after OK

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CBlockPage : public CPropertyPage {
 public:
  enum {
    IDD = 248, kLabel = 1034, kMembers = 1028, kSectors = 1029, kCache = 2205, kToHead = 2206,
    kNew = 257, kDelete = 258, kRename = 259, kUp = 1594, kDown = 1595, kFirst = 1596, kLast = 1597,
    kMigrate = 9060, kAdd = 1011, kRemove = 1010, kClear = 1012, kMemberUp = 1592, kMemberDown = 1593,
    kSort = 9061, kFromText = 911, kImport = 910, kExport = 909,
  };
  CBlockPage();

  int m_bBlockCache = 1, m_bBlockToHead = 0;
  int m_nCurRow = -1;
  std::vector<int> m_members;   // security indices, at most kMaxBlockGp
  bool m_bMembersChanged = false, m_bListChanged = false;

  // Row 0 my-stocks, 1 condition stocks, i + 2 custom sector i.
  int RowCount() const;
  std::string RowName(int row) const;
  // The shown row changes (the old row's edits saved first).
  void SelectRow(int row);
  // "自選股遷移": the information library's software manager on its migration page.
  void MigrateZxg();
  // Adds a security (store index) as the options say: FALSE when present or full.
  BOOL AddMember(int index);
  // Moves the current sector one place (-1 up, +1 down) with wrap-around, or to an end (-2 first,
  // +2 last).
  void MoveSector(int how);
  // Exchanges the first chosen member with its neighbour (wrapping); FALSE with none chosen.
  BOOL MoveMember(int delta);
  // Sorts by code (1) or name (2).
  void SortMembers(int by);
  // The export file: the path with ".EBK" appended unless it ends so (any case).
  static std::string ExportPath(const std::string& chosen);
  // Saves the members into the row's sector file; FALSE (with the message) when it cannot.
  BOOL SaveMembers(int row);
  void LoadMembers(int row);
  // Appends the codes found in the text; the count appended.
  int ImportText(const std::string& gbText);
  // Import of a member file: merged (keep) or copied over the sector file.
  BOOL ImportFile(const std::string& gbPath, bool keep);
  BOOL ExportTo(const std::string& gbPath);

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void FillSectors(int select);
  void FillMembers();
  void ShowLabel();
  void UpdateButtons();
  std::vector<int> ChosenMembers() const;
  void OpenWizard(char first);
  void OnNewSector();
  void OnDeleteSector();
  void OnRenameSector();
  bool NeedRow();
  bool m_bBusy = false;
};
