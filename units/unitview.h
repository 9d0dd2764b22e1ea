// CUnitView, the base of the two analysis views: up to 80 unit slots, the active unit, the routing
// of window, program and answer messages to the units, the view's requester id, its timers and
// keys; and CComDoc, the one plain document both views show.
#pragma once

#include <vector>

#include "platform/docview/document.h"
#include "platform/docview/view.h"
#include "units/unitbase.h"

class CComDoc : public CDocument {
  DECLARE_DYNCREATE(CComDoc)
 public:
  CComDoc();
};

// View kinds of the requester ids of the two analysis views.
constexpr int kViewKindComView = 2;
constexpr int kViewKindComView2 = 8;

// The view timers the base sets at its first showing: id and period in milliseconds.
struct UnitViewTimer {
  UINT_PTR id;
  UINT period;
};
// The table for the current settings (refresh time by NetCondition, AutoPageTime).
std::vector<UnitViewTimer> GetUnitViewTimers();

// Slot test flags of IsSlotUsable: 21 asks for a unit that is not removed and has a kind.
constexpr int kSlotLiveWithKind = 21;

class CUnitView : public CView {
  DECLARE_DYNAMIC(CUnitView)
 public:
  explicit CUnitView(BOOL bCustomLayout);
  ~CUnitView() override;

  // The index of the view's current security; the base has none.
  virtual int GetCurrentSecurity();
  // The slot passes every test of the mask; the derived views decide.
  virtual BOOL IsSlotUsable(int slot, int flags);

  void DeleteAllUnits();
  int GetActiveKlinePeriod();
  int IsLayoutLockedView();
  void RelayoutUnitButtons();
  // Prints the screen's picture, landscape (print dialog, direct, or preview: QelPrintMode);
  // on a dark background only when the user confirms. FALSE when nothing was printed.
  BOOL PrintScreen(int mode);
  // A fresh requester id: both send queues emptied, the next id of the view's kind.
  void AllocCommId();
  WORD GetCommId() const { return m_wCommId; }

  // Message 4045 of the main frame: the answer of connection wParam to the unit that asked.
  LRESULT OnAnswer(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetCommId(WPARAM wParam, LPARAM lParam);

  // A slot holds a unit that has not been taken out of the layout.
  BOOL IsLiveSlot(int slot) const;
  BOOL IsKlineKind(int slot) const;
  BOOL IsIntradayKind(int slot) const;
  CUnitBase* GetUnit(int slot) const;
  int GetUnitCount() const { return m_Slots.nCount; }
  int GetActiveUnit() const { return m_nActiveUnit; }
  // Forwards one of the program messages of the table below to the units; TRUE when the message
  // is one of them (5097 then answered through *pResult).
  BOOL ForwardToUnits(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  afx_msg void OnMultiDay(UINT id);
  afx_msg void OnLineCommand(UINT id);

  // ---- The view commands (unitviewcmds.cpp).
  // The active unit when it is a live K-line (kind 1 or 14) or intraday (kind 0) unit, else -1.
  int ActiveKlineSlot() const;
  int ActiveIntradaySlot() const;
  BOOL ActiveIsKind(int kind) const;
  // The unit message to the live active unit (0 without one).
  LRESULT ToActive(UINT message, WPARAM wParam, LPARAM lParam);
  // The message sent to every open analysis view of the registry.
  static void BroadcastToAnalysisViews(UINT message);
  afx_msg void OnKlineDrawStyle(UINT id);
  afx_msg void OnUpdateKlineDrawStyle(CCmdUI* ui);
  afx_msg void OnKlineCommand(UINT id);
  afx_msg void OnUpdateKlineCommand(CCmdUI* ui);
  afx_msg void OnWindowCount(UINT id);
  afx_msg void OnAxisScale(UINT id);
  afx_msg void OnLogAxis(UINT id);
  afx_msg void OnUpdateAxis(CCmdUI* ui);
  afx_msg void OnSubIndicator(UINT id);
  afx_msg void OnDrawingTool(UINT id);
  // The drawing commands as the active chart has them (disabled without one).
  afx_msg void OnUpdateDrawingTool(CCmdUI* ui);
  afx_msg void OnAutoOverlay(UINT id);
  afx_msg void OnUpdateAutoOverlay(CCmdUI* ui);
  afx_msg void OnTickZstDays(UINT id);
  afx_msg void OnZstTradeCommand(UINT id);
  afx_msg void OnApplyTemplate(UINT id);
  afx_msg void OnCommonIndicator(UINT id);
  afx_msg void OnZstEntry(UINT id);
  afx_msg void OnRelatedQuotesCommand(UINT id);
  afx_msg void OnSandboxTool();
  afx_msg void OnTrainingMode();
  afx_msg void OnPeriodCommand(UINT id);
  afx_msg void OnUpdatePeriodCommand(CCmdUI* ui);
  afx_msg void OnAdjustCommand(UINT id);
  afx_msg void OnUpdateAdjust(CCmdUI* ui);
  afx_msg void OnLockDate(UINT id);
  afx_msg void OnUpdateLockDate(CCmdUI* ui);
  afx_msg void OnTemplateBinding(UINT id);
  afx_msg void OnZstAxisKind(UINT id);
  afx_msg void OnFlipAxis(UINT id);
  afx_msg void OnAverageWithMainIndicator();
  afx_msg void OnUpdateDisplaySetting(CCmdUI* ui);
  afx_msg void OnSecurityCommand(UINT id);
  afx_msg void OnMarkCommand(UINT id);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInitialUpdate() override;

  // ---- Fields.
  int m_nAdjustMode = 0;                // 0 none, 1 forward, 2 backward, 3 fixed point
  UnitSlotTable m_Slots;                // the count and the unit pointers
  short m_nUnitType[kMaxUnits] = {};
  short m_nUnitStyle[kMaxUnits] = {};
  CRect m_rcUnit[kMaxUnits];
  short m_bRemoved[kMaxUnits] = {};
  int m_nGroup[kMaxUnits] = {};         // per-slot data of the derived views
  BYTE m_byMarkA[kMaxUnits] = {};
  BYTE m_byMarkB[kMaxUnits] = {};
  CRect m_rcLayout;
  short m_nViewKind = kViewKindComView;
  WORD m_wCommId = 0;
  int m_bAutoPage = 0;
  int m_bDestroying = 0;
  int m_bInitialised = 0;
  int m_bCustomLayout = 0;
  int m_nActiveUnit = 0;                // -1: none

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnPrintCommand(UINT id);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnPostedUnitMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnUnitMsg5136(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The live K-line units, or only the active one when it is one.
  void ToActiveKlineOrAll(UINT message, WPARAM wParam, LPARAM lParam, UINT sendAs);
  BOOL HandleKey(const MSG* msg);
};
