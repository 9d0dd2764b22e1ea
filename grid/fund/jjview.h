// CJJView, the view "基金分析" ("Jj"): the fund analysis platform over the whole client area, its
// lists by the tabs and Tab, automatic paging (command 115, '-') and printing of what it shows.
#pragma once

#include <memory>

#include "grid/fund/fundplatform.h"
#include "platform/docview/view.h"

class CJJView : public CView {
  DECLARE_DYNCREATE(CJJView)
 public:
  CJJView();
  ~CJJView() override;

  CFundPlatformUnit* Platform() const { return platform.get(); }
  // The current row's fund or held security as a security index, -1 when none.
  int GetCurrentSecurity() const;
  // Prints what the view shows in a print mode (QelPrintMode); FALSE when nothing was printed.
  BOOL PrintPage(int mode);
  // The colour scheme changed (and before printing): the unit's look and a repaint.
  void OnSchemeChanged();

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  int keyPending = 0;
  int autoPage = 0;
  int destroying = 0;
  std::unique_ptr<CFundPlatformUnit> platform;

 private:
  void ToggleAutoPage();
};
