// CZhSortPopDlg (dialog 379): the main frame's floating composite ranking, one ZHSORT_UNIT over
// its client area, two caption buttons for the 1 × 4 and 3 × 3 layouts, refreshed every 5 s.
#pragma once

#include "frame/captionbtndlg.h"
#include "units/unitbase.h"

class ZHSORT_UNIT;

constexpr UINT kZhSortPopMarketFirst = 3000, kZhSortPopMarketLast = 3200;
constexpr int kZhSortPopWidening = 320;

// The window width for a market kind: the initial width for a domestic category; for an
// extended one wider by up to 320 px, reaching from the initial left edge never past
// mainRight - 10 (and never narrower than the initial width). Placing it again keeps it inside.
int ZhSortPopWidth(int left, int initialWidth, int mainRight, BOOL extended);
// The window's top left: the remembered place, else the main window's bottom-right corner above
// the status bar; pulled left when it would reach more than 10 px past the main window's right.
CPoint ZhSortPopPlace(const CRect& main, BOOL mainVisible, BOOL bigStatusBar, const CSize& window,
                      int clientWidth, const CPoint* remembered);
// The market command of a composite-ranking menu entry (33103..33115), 0 for other ids.
UINT ZhSortPopMenuCommand(UINT id);

class CZhSortPopDlg : public CCaptionButtonDlg {
 public:
  enum { IDD = 379 };
  static constexpr int kViewKind = 9;
  static constexpr UINT_PTR kTimerRefresh = 26214;

  explicit CZhSortPopDlg(CWnd* parent = nullptr);
  ~CZhSortPopDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  ZHSORT_UNIT* RankUnit() const;
  BOOL IsWide() const { return m_bWide; }
  const CRect& InitialRect() const { return m_rcInitial; }
  WORD RequesterId() const { return m_nRequesterId; }
  // Opens the unit's selected security in the current view; FALSE when none is selected.
  BOOL OpenSelected();
  // The place kept from the last closing (none before the first).
  static BOOL GetRememberedPlace(CPoint* out);
  static void ForgetPlace();

 protected:
  void CreateCaptionButtons() override;
  void OnCaptionButton1() override;
  void OnCaptionButton2() override;

  afx_msg void OnMarket(UINT id);
  afx_msg void OnSettings();
  afx_msg void OnUpdateSettings(CCmdUI* ui);
  afx_msg LRESULT OnGetCommId(WPARAM, LPARAM);
  afx_msg LRESULT OnAnswer(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Place();
  // The owner, the main window.
  CWnd* MainWindow() const;
  void SetStyle(int style);
  CUnitBase* Unit0() const { return m_Slots.nCount > 0 ? m_Slots.pUnit[0] : nullptr; }

  short m_nUnitCount = 0;
  UnitSlotTable m_Slots;
  short m_nUnitType[kMaxUnits] = {};
  CRect m_rcClient;
  CRect m_rcInitial;
  BOOL m_bWide = FALSE;
  WORD m_nRequesterId = 0;
};

// The frame's maker of the pop-up, installed with the ranking unit's hooks.
void InstallZhSortPopup();
