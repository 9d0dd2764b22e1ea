// The formula engine's dialogs run by the program's dialog host: the formula manager (dialog
// 2450), the formula editor (2460) and one formula's parameters of one period (2480).
#pragma once

#include <string>

#include "extlibs/vandel/vandel.h"
#include "formula/formulatext.h"
#include "platform/ctl/dialog.h"

class CFormulaEditDlg : public CDialog {
 public:
  enum { IDD = 2460 };
  // number -1: a new formula of the kind.
  CFormulaEditDlg(CMainCalcInterface* engine, BYTE kind, int number, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnTest();
  afx_msg void OnBodyChange();
  afx_msg void OnSetParam();
  afx_msg void OnDeleteParam();
  afx_msg void OnParamChanged(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  BYTE Kind() const { return m_kind; }
  int Number() const { return m_number; }  // the new formula's number after OK

 private:
  bool Collect(FormulaFields& out);
  void FillParams(int select);
  void Colour();
  void ShowError(const VandelCompileError& err);

  CMainCalcInterface* m_engine;
  BYTE m_kind;
  int m_number;
  FormulaFields m_orig;   // as loaded (GB)
  FormulaFields m_fields;
  std::string m_shownName, m_shownDesc, m_shownNote, m_shownBody;  // as set in the controls (950)
  bool m_colouring = false;
};

class CFormulaManagerDlg : public CDialog {
 public:
  enum { IDD = 2450 };
  CFormulaManagerDlg(CMainCalcInterface* engine, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  afx_msg void OnNew();
  afx_msg void OnEdit();
  afx_msg void OnDelete();
  afx_msg void OnImport();
  afx_msg void OnExport();
  afx_msg void OnFind();
  afx_msg void OnSelChanged(NMHDR* hdr, LRESULT* result);
  afx_msg void OnDblClk(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  bool Changed() const { return m_changed; }
  // The selected formula (kind and number); false when a kind or a group is selected.
  bool Selected(BYTE& kind, int& number) const;
  // Selects formula (kind, number) in the tree.
  bool Select(BYTE kind, int number);

 private:
  void Fill();
  BYTE SelectedKind() const;
  void Message(const char* gb, UINT icon);

  CMainCalcInterface* m_engine;
  bool m_changed = false;
};

class CFormulaParamDlg : public CDialog {
 public:
  enum { IDD = 2480 };
  CFormulaParamDlg(tag_INDEXINFO* record, int period, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSet();
  afx_msg void OnDefault();
  DECLARE_MESSAGE_MAP()

  bool Changed() const { return m_changed; }

 private:
  void Fill(int select);

  tag_INDEXINFO* m_record;
  int m_period;
  float m_values[VANDEL_MAX_PARAMS] = {};
  bool m_changed = false;
};

// Set while one of the engine's dialogs runs (the manager from the frame, a formula's editor from
// a selection dialog): the formula manager command is disabled meanwhile.
extern int g_bFormulaDlgOpen;

// The dialog host the program installs (SetDlgHost): the manager, the editor of one formula (its
// parameters only while the formula set is limited) or its parameters of one period.
BOOL FormulaDlgHost(CMainCalcInterface* engine, const VandelDlgRequest* request);
