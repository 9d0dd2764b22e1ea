// Dialogs from templates: CDialog (modal with its own loop, modeless), the dialog manager (Tab and
// arrow keys, Enter and Escape, the default button, mnemonics) and the platform's dialog calls
// on HWND handles.
#pragma once

#include "platform/ctl/controls.h"
#include "platform/ctl/ddx.h"
#include "platform/ctl/dlgtemplate.h"
#include "platform/wnd/wnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
public:
  CDialog();
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless.
  virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                              void* lpDialogInit = nullptr);
  // Modal: runs until EndDialog; returns its result, or -1 when the dialog cannot be made.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                         void* lpDialogInit = nullptr);
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);
  virtual void OnOK();
  virtual void OnCancel();

  // Data exchange: UpdateData is CWnd's.
  void DoDataExchange(CDataExchange* pDX) override;

  void MapDialogRect(LPRECT lpRect) const;
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

  // The dialog-item calls (CheckDlgButton, GetDlgItemInt, ...) and MessageBox are CWnd's.

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  LPCSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  HGLOBAL m_hDialogTemplate = nullptr;
  void* m_lpDialogInit = nullptr;
  CWnd* m_pParentWnd = nullptr;
  HWND m_hWndTop = nullptr;

  // The template this dialog is made from (its id when it has one); for the test answers.
  UINT QelTemplateId() const;

protected:
  afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
  afx_msg LRESULT HandleSetFont(WPARAM, LPARAM);
  // Colour, owner-draw and item messages go back to the control that sent them (reflection)
  // before the default processing (drawing and measuring through CWnd's handlers).
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
  afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
  DECLARE_MESSAGE_MAP()

  // The template to build from: the resource, or the one given in memory.
  LPCDLGTEMPLATE QelTemplate(DWORD* size) const;
  // Creates the window from a template record (the property sheet builds its pages this way).
  BOOL QelCreateFromTemplate(const QelDlgTemplateInfo& t, CWnd* pParentWnd, bool modal);

private:
  friend class CPropertySheet;
  BOOL CreateFromTemplate(LPCDLGTEMPLATE t, DWORD size, CWnd* pParentWnd, bool modal);
};

// ---- The platform's dialog calls. Texts are code page 950; templates come from the module given.
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATE hDialogTemplate,
                                HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam);
inline HWND CreateDialogParam(HINSTANCE i, LPCSTR n, HWND p, DLGPROC f, LPARAM l) { return CreateDialogParamA(i, n, p, f, l); }
inline INT_PTR DialogBoxParam(HINSTANCE i, LPCSTR n, HWND p, DLGPROC f, LPARAM l) { return DialogBoxParamA(i, n, p, f, l); }
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
// The default processing of a dialog window.
LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
// Handles the dialog keys of a message for hDlg or its descendants: Tab, Shift+Tab and the arrow
// keys move the focus (arrows within a group, checking auto radio buttons), Enter presses the
// focused or default push button (IDOK without one), Escape sends IDCANCEL, Alt+letter and plain
// letters go to the control whose text marks them with "&". TRUE when it took the message;
// other messages are left to be dispatched as usual (so keys still give characters).
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
// TRUE while UpdateData of the window runs (its controls' notifications are held back).
BOOL QelInDataExchange(HWND hWnd);
// The base units of the default dialog face: LOWORD horizontal, HIWORD vertical.
LONG GetDialogBaseUnits();
