// CQzView, the view "港股权证分析" ("HkQz"): one warrant grid with its analysis panel over the
// whole client area, its timers and answers, and the grid's context-menu commands.
#pragma once

#include <memory>

#include "grid/hk/hkqzfxunit.h"
#include "platform/docview/view.h"

constexpr UINT kMsgAnalyseWarrants = 6067;
constexpr int kQzViewKind = 22;

class CQzView : public CView {
  DECLARE_DYNCREATE(CQzView)
 public:
  CQzView();
  ~CQzView() override;

  HKQZFX_UNIT* Grid() const { return grid.get(); }
  int GetCurrentSecurity() const;
  // The current warrant in the analysis view, the displayed list to page through; FALSE when
  // the grid has none.
  BOOL OpenCurrent();

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // A colour scheme change: a repaint and the grid's look.
  void OnSchemeChanged();

  int keyPending = 0;
  int destroying = 0;
  int created = 0;
  WORD requesterSeq = 0;
  std::unique_ptr<HKQZFX_UNIT> grid;
};
