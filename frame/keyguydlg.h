// The keyboard wizard window CKeyGuyDlg and its entry points: typed characters of the views
// (KeyGuyOnChar with the input-method burst of timer 100), the security picker of dialogs
// (OpenKeyGuyDlg) and the execution of a chosen row (ExecKeyGuyResult).
#pragma once

#include <string>
#include <vector>

#include "frame/keyguylist.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

constexpr UINT kKeyGuyDlgId = 170;
constexpr UINT kIdcKeyGuyEdit = 1024;
constexpr UINT kIdcKeyGuyList = 1026;
constexpr UINT_PTR kKeyGuyTimer = 100;
constexpr int kKeyGuyRowHeight = 19;

class CKeyGuyDlg : public CDialog {
 public:
  explicit CKeyGuyDlg(CWnd* parent = nullptr);
  ~CKeyGuyDlg() override;

  std::string m_strText;        // GB
  int m_bFullMode = 1;
  int m_bIndicatorOnly = 0;
  BYTE m_nMarketKind = kKgAllMarkets;
  int m_bKeepOpenEmpty = 0;
  int m_bShown = 0;
  short m_nResultKind = -1;
  char m_szResultCode[20] = {};
  int m_nX = 0, m_nY = 0;              // explicit top left, used when m_nX is nonzero
  int m_nAnchorX = 0, m_nAnchorY = 0;  // the lower right corner goes one pixel inside

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // The rows shown now (for the window's drawing and its tests).
  const std::vector<KeyGuyShownRow>& ShownRows() const { return m_rows; }
  int BigWizard() const { return m_bBig; }
  // Runs the search of the edit line's current text.
  void OnEditChange();

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* item);
  afx_msg void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* item);
  afx_msg void OnListDblClk();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowList(bool shown);
  CRect CloseBox() const;

  int m_bBig = 1;
  UINT m_nBitmap = 702;
  CSize m_size{285, 340};
  CBitmap m_bitmap;
  CFont m_font;
  std::string m_strLast;
  bool m_bSearched = false;
  bool m_bClosing = false;
  std::vector<KeyGuyShownRow> m_rows;
};

// A character of a view (WM_CHAR): 1 when the wizard opened and carried out its choice.
int KeyGuyOnChar(const MSG* msg, HWND view, int* handled, int skipViewHandling);
// Timer 100 of the main window: the input method's text is complete.
void OnKeyGuyTimer();
// The security picker: a static copy of the chosen code (empty for OK on an empty list), null
// when cancelled; *market is set for security rows.
const char* OpenKeyGuyDlg(int x, int y, int anchorX, int anchorY, int marketKind, int hasChar,
                          char firstChar, short* market);
// Command 31704: the wizard with an empty text at the active view.
void OpenKeyGuyAtActiveView();
// Carries out a row kind and code; 0.
int ExecKeyGuyResult(int kind, const char* code, int skipViewHandling);
// The extended-market link for the Hong Kong and US sectors (the grid installs its EnsureDsLink):
// 1 when usable. Without it those sectors are not shown.
using DsLinkEnsurer = int (*)(int* usable);
void SetKeyGuyDsLinkEnsurer(DsLinkEnsurer ensure);

// The pending input-method text (its view, and up to 19 bytes).
struct KeyGuyPending {
  HWND view = nullptr;
  int pending = 0;
  char text[20] = {};
};
KeyGuyPending& KeyGuyPendingText();
// Whether the assistant bar fills the frame (the wizard does not open then).
using KeyGuyBarMaximizedHook = int (*)();
void SetKeyGuyBarMaximizedHook(KeyGuyBarMaximizedHook hook);
