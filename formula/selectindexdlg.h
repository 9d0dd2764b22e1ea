// CSelectIndexDlg (dialog 490): the indicator, expert system or colour K-line for a chart window,
// chosen from the engine's formulas by group, with its parameters set in the parameter form.
#pragma once

#include <string>
#include <vector>

#include "formula/descformdlg.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"

// The special drawing indicators the chooser lists last (name, description); the K-line's table,
// installed by the program.
struct SpecialIndexName {
  const char* name;
  const char* desc;
};
void SetSpecialIndexNames(const SpecialIndexName* table, int count);
// The installed table and its count (null and 0 while none is).
const SpecialIndexName* GetSpecialIndexNames(int* count);

// Item data of a leaf: high word the group code (1 expert system, 2 colour K-line, 3 indicator,
// 4 special drawing indicator), low word the formula number or the special table's position.
constexpr DWORD kChoiceExpert = 1, kChoiceColorK = 2, kChoiceIndicator = 3, kChoiceSpecial = 4;
inline DWORD ChoiceData(DWORD group, int number) { return (group << 16) | (static_cast<DWORD>(number) & 0xFFFF); }

struct IndexChoiceGroup {
  std::string name;   // GB
  bool expanded = false;
  std::vector<std::pair<std::string, DWORD>> leaves;   // GB text, item data
};
// The tree of the kind (0, 2, 3) and mode (0 any, 1 main-chart, 2 tradable) over the engine and
// the often-used indicator names.
std::vector<IndexChoiceGroup> BuildIndexChoiceTree(CMainCalcInterface* engine, int kind, int mode,
                                                   const std::vector<std::string>& oftenUsed);

class CSelectIndexDlg : public CDialog {
 public:
  enum { IDD = 490 };
  explicit CSelectIndexDlg(CWnd* parent = nullptr);

  void SetInitInfo(int kind, int period, int mode);
  // After IDOK: the chosen formula (or special table position) and whether it is special.
  int ChosenNumber() const { return m_nChosen; }
  BOOL IsSpecial() const { return m_bSpecial; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelChanged(NMHDR* hdr, LRESULT* result);
  afx_msg void OnDblClk(NMHDR* hdr, LRESULT* result);
  afx_msg void OnNotes();
  DECLARE_MESSAGE_MAP()

  CTreeCtrl* Tree() { return static_cast<CTreeCtrl*>(GetDlgItem(kIdTree)); }
  static constexpr UINT kIdTree = 1632, kIdFrame = 1399, kIdHint = 4830, kIdNotes = 1607;

 private:
  DWORD SelectedData();

  int m_nKind = 0;
  int m_nPeriod = 4;
  int m_nMode = 0;
  int m_nChosen = -1;
  BOOL m_bSpecial = FALSE;
  CDescFormDlg m_form;
};
