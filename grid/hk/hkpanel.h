// CHkWarrantPanel (dialog 990): the strip at the top of the warrant grid: the underlying box
// (recent underlyings of HkqzAnalysis.dat, then the two Hang Seng indices; typing opens the
// keyboard wizard) and the underlying's figures with the ratio of calls to puts.
#pragma once

#include <memory>
#include <vector>

#include "grid/hk/hkqzhistory.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

class CDropDownBox;
class HKQZFX_UNIT;

// The security an entry names, -1 when none.
int ResolveHistoryEntry(const UnderlyingHistoryEntry& e);
// The index of the Hang Seng Index ("HSI") and of the China Enterprises index ("HZ5014").
int HangSengIndex();
int HangSengChinaIndex();

class CHkWarrantPanel : public CDialog {
 public:
  enum { IDD = 990, kBoxId = 1000 };

  CHkWarrantPanel(CWnd* parent, HKQZFX_UNIT* grid);
  ~CHkWarrantPanel() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void SetUnderlying(int index);
  void SetCounts(int kind, const int counts[2]);
  void RepaintStrip();
  void ApplyLook();
  // A security of the grid's view becomes the underlying and the front of the history.
  void SelectFromGrid(int index);
  // Item i of the box chosen (as message 4032 does).
  void ChooseItem(int item);

  int Underlying() const { return m_nUnderlying; }
  const std::vector<UnderlyingHistoryEntry>& History() const { return m_History; }
  CDropDownBox* Box() const { return m_pBox.get(); }
  int FirstCount() const { return m_nFirst; }
  int SecondCount() const { return m_nSecond; }
  // The path of HkqzAnalysis.dat in the user folder.
  static std::string HistoryPath();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnBoxButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBoxChosen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBoxChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBoxFocus(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void FillBox();
  void PutFront(int index);
  void PaintStrip(CDC* dc);
  // The edit's text set by the panel, not typed: no wizard.
  void SetBoxText(const char* text);

  HKQZFX_UNIT* m_pGrid;
  int m_nUnderlying = -1;
  std::unique_ptr<CDropDownBox> m_pBox;
  CFont m_Font;
  CRect m_rcClient;
  CRect m_rcStrip;
  std::vector<UnderlyingHistoryEntry> m_History;
  int m_nKind = 0;
  int m_nFirst = 0, m_nSecond = 0;
  BOOL m_bSettingText = FALSE;
};
