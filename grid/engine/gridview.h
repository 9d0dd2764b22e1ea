// CGridView, the view "行情表" that shows one quote grid on its own: it owns one HQGRID_UNIT over
// its client area and hands it keys, mouse, timers, commands and answers.
#pragma once

#include <memory>
#include <vector>

#include "grid/engine/hqgridunit.h"
#include "platform/docview/view.h"

constexpr int kViewKindGrid = 1;

// The view's timers: id and period in milliseconds.
struct GridViewTimer {
  UINT_PTR id;
  UINT period;
};
std::vector<GridViewTimer> GetGridViewTimers();

// The list a new grid starts with, from the last list of the process (type, code in and out).
void NormaliseGridStartList(int* type, int* code);

// How the view handles a command id (the ranges are one table).
enum class GridViewCmd {
  None, ToUnit, ToUnitWithDs, Preset, HistoryCheck, PostMinus8, PostAs, Stats, StatSettings,
  IndustryMode, BlockMenuSort, Export, PageUp, PageDown
};
struct GridViewCmdRoute {
  GridViewCmd kind;
  UINT postAs;   // PostAs: the main window's command
};
GridViewCmdRoute GetGridViewCmdRoute(UINT id);

// Lets the program's current security (GetCurGpIndex) ask a CGridView for its cursor security.
void InstallGridViewHooks();

// Set when a grid view's start list, a sector above 399, stayed empty (its sector data were not
// loaded yet): once the start-up base reload is taken, the active view gets 2132 to reload.
extern BOOL g_bSectorDataMissing;

class CGridView : public CView {
  DECLARE_DYNCREATE(CGridView)
 public:
  CGridView();
  ~CGridView() override;

  int GetCurrentIndex() const;
  int CopyRows(int* out, int maxCount) const;
  // The unit's list context, null without a unit.
  const GridListContext* GetListContext();
  HQGRID_UNIT* GetUnit() const { return m_pUnit.get(); }
  // The view is the registry's active view (its timers reach the unit only then).
  BOOL IsActiveGridView() const;

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // Prints the grid's picture (print dialog, direct, or preview: QelPrintMode); FALSE when
  // nothing was printed.
  BOOL PrintGrid(int mode);
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // ---- Fields after the view part.
  int m_nKeyGuyState = 0;
  BOOL m_bCreated = FALSE;
  WORD m_nRequesterId = 0;
  std::unique_ptr<HQGRID_UNIT> m_pUnit;

 private:
  void OnStartList(WPARAM wParam);
  void Retitle();
  void RunCommand(UINT id);
  void UpdateCommand(CCmdUI* ui);
  void KeyPressAndRelease(UINT vk);
};
