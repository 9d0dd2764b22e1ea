// Property sheets: CPropertySheet (pages in tab order, OK / Cancel / Apply, modal and modeless)
// and CPropertyPage (a child dialog from a template with OnSetActive, OnKillActive, OnOK,
// OnApply, OnCancel, OnReset, OnQueryCancel).
#pragma once

#include <vector>

#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"

#define ID_APPLY_NOW 0x3021
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025

#define PSH_DEFAULT 0x00000000u
#define PSH_PROPTITLE 0x00000001u
#define PSH_USEHICON 0x00000002u
#define PSH_USEICONID 0x00000004u
#define PSH_PROPSHEETPAGE 0x00000008u
#define PSH_WIZARD 0x00000020u
#define PSH_USEPSTARTPAGE 0x00000040u
#define PSH_NOAPPLYNOW 0x00000080u
#define PSH_USECALLBACK 0x00000100u
#define PSH_HASHELP 0x00000200u
#define PSH_MODELESS 0x00000400u
#define PSH_NOCONTEXTHELP 0x02000000u

#define PSP_DEFAULT 0x00000000u
#define PSP_DLGINDIRECT 0x00000001u
#define PSP_USEHICON 0x00000002u
#define PSP_USEICONID 0x00000004u
#define PSP_USETITLE 0x00000008u
#define PSP_HASHELP 0x00000020u

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_REMOVEPAGE (WM_USER + 102)
#define PSM_ADDPAGE (WM_USER + 103)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_SETTITLEA (WM_USER + 111)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)

// The parts of the platform's sheet and page records that programs set before DoModal.
struct PROPSHEETHEADER {
  DWORD dwSize = sizeof(PROPSHEETHEADER);
  DWORD dwFlags = PSH_DEFAULT;
  HWND hwndParent = nullptr;
  HINSTANCE hInstance = nullptr;
  LPCSTR pszCaption = nullptr;
  UINT nPages = 0;
  UINT nStartPage = 0;
};
struct PROPSHEETPAGE {
  DWORD dwSize = sizeof(PROPSHEETPAGE);
  DWORD dwFlags = PSP_DEFAULT;
  HINSTANCE hInstance = nullptr;
  LPCSTR pszTemplate = nullptr;
  LPCDLGTEMPLATE pResource = nullptr;  // with PSP_DLGINDIRECT
  LPCSTR pszTitle = nullptr;           // with PSP_USETITLE (code page 950)
  LPARAM lParam = 0;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);
  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);

  void CancelToClose();
  void SetModified(BOOL bChanged = TRUE);
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

  // Activation: FALSE from OnSetActive keeps the page from being shown; FALSE from OnKillActive
  // (the default does UpdateData(TRUE) with its checks) keeps the page current.
  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  // OK and Apply: OnApply (FALSE keeps the sheet open on this page) calls OnOK.
  virtual void OnOK();
  virtual BOOL OnApply();
  virtual void OnCancel();
  virtual void OnReset();
  virtual BOOL OnQueryCancel();

  BOOL PreTranslateMessage(MSG* pMsg) override;

  PROPSHEETPAGE m_psp;
  CPropertySheet* QelSheet() const { return m_pSheet; }
  BOOL QelIsModified() const { return m_bModified; }
  // The tab's caption: the caption string, the title given, or the template's caption.
  CString QelCaption() const;

protected:
  friend class CPropertySheet;
  CPropertySheet* m_pSheet = nullptr;
  BOOL m_bFirstSetActive = TRUE;
  BOOL m_bModified = FALSE;
  UINT m_nIDCaption = 0;
  CString m_strCaption;
};

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)
public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;
  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  // Pages are shown in the order they are added.
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const;
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage);
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  // Text in code page 950; PSH_PROPTITLE gives "Properties for <text>" as the platform's.
  void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
  // The tab control of the pages (null before the sheet is made).
  CTabCtrl* GetTabControl() const;

  // IDOK or IDCANCEL; -1 when the sheet cannot be made.
  virtual INT_PTR DoModal();
  virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
  void EndDialog(int nEndID);
  // PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW, PSBTN_HELP as the buttons do.
  BOOL PressButton(int nButton);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  PROPSHEETHEADER m_psh;
  CWnd* m_pParentWnd = nullptr;

protected:
  virtual BOOL OnInitDialog();

private:
  friend class CPropertyPage;
  BOOL Build(CWnd* parent, bool modal, DWORD style, DWORD exStyle);
  BOOL Activate(int nPage, bool validate);
  BOOL ShowPage(int nPage);
  bool EnsurePage(int nPage);
  void Layout();
  BOOL DoOK(bool close);
  void DoCancel();
  void UpdateApply();
  void AddTab(CPropertyPage* page);
  void ShowTab(int nPage);

  std::vector<CPropertyPage*> m_pages;
  int m_nCurrent = -1;
  CString m_strCaption;
  bool m_bCancelToClose = false;
  RECT m_rcPage{};
  HWND m_hTabs = nullptr;
  mutable CTabCtrl m_tabs;
};
