// The main-force monitor: the list view of the events (drawn also inside the big-order panel),
// its hit test and keys, and CDeepWarnDlg, the free-floating "主力監控精靈" window (dialog 11008).
#pragma once

#include <vector>

#include "panels/deepwarn.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/geometry.h"

class CDC;

constexpr UINT kDeepWarnTemplate = 11008;
constexpr UINT kCmdDeepWarnSettings = 1926, kCmdDeepWarnOverview = 32163;
// Tab codes of the hit test beside row indices.
enum DeepWarnHit {
  kHitAll = -10, kHitSecond = -11, kHitMine = -12, kHitCurrent = -13, kHitSettings = -14,
  kHitFloat = -15, kHitOverview = -16,
};

struct DeepWarnListState {
  int selected = -1;
  int page = 0, first = 0, shown = 0;    // set by each paint
  int last = -1;                         // the lowest row to show; -1 the newest
};

// The row height of a window width: 22 above 350, 15 up to 290, else 18.
int DeepWarnRowHeight(int width);
void DrawDeepWarnList(CDC* dc, const CRect& rect, int tab, const DeepWarnEvent* copy, int count,
                      DeepWarnListState* state, int rowHeight, bool hideFloat, bool hideCurrent, bool noTabs);
int HitTestDeepWarnList(CPoint point, const CRect& rect, int count, const DeepWarnListState& state,
                        int rowHeight, bool hideCurrent, bool noTabs);
// Up, Page Up, Down, Page Down on a list; TRUE for those keys (consumed, moved or not).
BOOL DeepWarnListKey(DeepWarnListState* state, int count, UINT vk);
// A key-down of a code character (a digit, the numeric-pad 0 taken as '0', a letter, 0x2E,
// 0x3F, 0x61 to 0x7A) re-addressed to the active view's window, so that the keyboard wizard
// starts there; FALSE, the message unchanged, for other keys or without an active view.
BOOL ReaddressCodeKey(MSG* msg);
// The first `bytes` bytes of a display text, not splitting a double-byte character.
std::string CutDisplayText(const char* text, int bytes);

// The tab the next monitor or big-order panel starts on, and the monitor's last size.
extern int g_nDeepWarnTab;
extern CSize g_DeepWarnSize;

class CDeepWarnDlg : public CDialog {
 public:
  explicit CDeepWarnDlg(CWnd* parent);
  ~CDeepWarnDlg() override;
  // Creates the modeless window.
  BOOL Open();

  // Rebuilds both copies (message 2176's work).
  void Rebuild();
  // The list a point of the client falls in (1 lower), and the hit within it.
  int HitAt(CPoint p, int* list);
  void Click(CPoint p, bool twice);
  BOOL Key(UINT vk);
  // The client's picture.
  void PaintTo(CDC* dc, const CRect& client);

  std::vector<DeepWarnEvent> upper, lower;
  DeepWarnListState upperState, lowerState;
  int lastList = 0;                      // the list of the last click, 1 lower
  int splitY = 0;
  int rowHeight = 15;
  int tab = 0;
  int builtFor = -1;                     // the security the "当前" copy was built for

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg LRESULT OnEventsChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool TwoLists() const;
  CWnd* m_pParent = nullptr;
};
