// The line browser (dialog 808): every user line of every security listed from a copy of the
// store; delete, edit through the properties dialog, delete all, linked switching, the .eld
// export and import and the two text exports. Only OK hands the copy back to the store.
#pragma once

#include <string>
#include <vector>

#include "drawing/selfline.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"

struct StockInfo;

constexpr UINT kSelfLineBrowseDlgId = 808;
constexpr UINT kCmdSelfLineBrowse = 33668;
// Bytes of a record compared for duplicates on import: everything before LineId.
constexpr int kSelfLineKeyBytes = 113;

// The current-only and linked-switching check boxes, kept while the program runs.
extern int g_nSelfLineBrowseCurrentOnly;
extern int g_nSelfLineBrowseLinked;

// What the browser asks of the frame: the active view's security (-1 none), showing a line's
// security (in the active composite view for an intraday line, else opened with the line's
// period) and opening an exported file with the desktop. The frame installs them.
struct SelfLineBrowseHooks {
  int (*currentStock)() = nullptr;
  void (*showLine)(const SELFLINE& line, const StockInfo* stock) = nullptr;
  BOOL (*openFile)(HWND owner, const char* quotedPath) = nullptr;
};
void SetSelfLineBrowseHooks(const SelfLineBrowseHooks& hooks);

// The records of an .eld file (count x 378 bytes, a remainder ignored), each checked as the
// store's reader checks its own file; false when it cannot be read.
bool ReadEldFile(const char* path, std::vector<SELFLINE>* out);
// Appends to `copy` the records of `add` whose first 113 bytes equal those of no record already
// there (the ones appended before included), LineId set to the new index, until the copy holds
// the store's limit of 600,000; the count appended.
int AppendNewSelfLines(std::vector<SELFLINE>* copy, const std::vector<SELFLINE>& add);
// The security of a line: markets 0 and 1 by the six-digit code, others by the extended lookup.
const StockInfo* FindSelfLineStock(const SELFLINE& line);
// The texts of the list's columns for a record.
std::string SelfLineStockText(const SELFLINE& line);
std::string SelfLineWindowText(const SELFLINE& line);
std::string SelfLinePeriodText(const SELFLINE& line);
std::string SelfLinePointsText(const SELFLINE& line);

class CSelfLineBrowseDlg : public CDialog {
 public:
  explicit CSelfLineBrowseDlg(CWnd* parent = nullptr, CSelfLineMgr* store = nullptr);
  ~CSelfLineBrowseDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillList();
  void OnDeleteSelected();
  void OnEditSelected();
  void OnDeleteAll();
  void OnCheckBoxes();
  void OnExportMenu();
  void OnExportEld();
  void OnExportText() { ExportList(false); }
  void OnExportExcel() { ExportList(true); }
  void OnImportEld();
  void ShowLineSecurity();
  // The list written as tab-separated text, one row a line, the titles first; FALSE when the
  // file cannot be written.
  BOOL ListToText(const char* path);
  afx_msg LRESULT OnFillMessage(WPARAM, LPARAM);
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnListClick(NMHDR*, LRESULT* result);

  // The file dialogs, the line dialog and the message box; the tests replace them.
  virtual BOOL AskPath(BOOL open, const char* gbFilter, const char* defExt, const char* name,
                       std::string* path);
  virtual BOOL EditLine(SELFLINE* line);
  virtual int Message(const char* gbText, UINT style);

  std::vector<SELFLINE> m_Copy;
  CSelfLineMgr* m_pStore = nullptr;
  int m_bCurrentOnly = 0;
  int m_bLinked = 0;
  int m_nProgressShown = 0;   // the last fill showed the progress window
  enum {
    kListId = 1943, kCurrentOnlyId = 1895, kLinkedId = 1896, kDeleteId = 1942, kEditId = 2014,
    kDeleteAllId = 2044, kExportId = 1593, kImportId = 1594, kExportEldCmd = 1595,
    kExportTextCmd = 34070, kExportExcelCmd = 34071, kMsgFill = 6418
  };

 private:
  CListCtrl* List();
  int SelectedRecord();
  void SelectRow(int row);
  void ExportList(bool excel);
  DECLARE_MESSAGE_MAP()
};
