// CTGridView, the page "期权Ｔ型报价": one T-quote board with its indicator panel, the window
// messages turned into board calls, the requester id, the followed security and the commands
// that open a contract or put it into a sector.
#pragma once

#include <memory>

#include "platform/docview/view.h"
#include "platform/win/wintypes.h"

class TGREPORT_UNIT;

constexpr UINT kMsgShowOptionBoard = 6066;   // wparam a security index, lparam 1: it is the underlying
constexpr int kViewKindTGrid = 21;
constexpr const char* kTGridViewTitle = "期权Ｔ型报价";

class CTGridView : public CView {
  DECLARE_DYNCREATE(CTGridView)

 public:
  CTGridView();
  ~CTGridView() override;

  TGREPORT_UNIT* GetUnit() const { return m_pUnit.get(); }
  WORD GetRequesterId() const { return m_nRequesterId; }
  // Message 6066: the board of the security (lparam 1) or of its underlying.
  void ShowSecurityBoard(int index, LPARAM mode);
  // Opens the security under the cursor with the contracts of its side as the list.
  void OpenCurrent();

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // A typed character, while no double-byte pair is pending, goes to the keyboard wizard.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  BOOL IsActiveTGridView() const;

  BOOL m_bClosing = FALSE;
  BOOL m_bCreated = FALSE;
  WORD m_nRequesterId = 0;
  int m_nKeyGuyPending = 0;   // the wizard holds the first byte of a double-byte character
  std::unique_ptr<TGREPORT_UNIT> m_pUnit;
};

// Makes the program's current-security query answer for the T-quote views too.
void InstallTGridViewHooks();
