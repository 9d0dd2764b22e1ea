// CDataWindowDlg, the K-line chart's floating data window (dialog 452): the figures of the bar
// under the cursor from the chart's bar-information record, coloured against the reference.
#pragma once

#include "kline/fxtbarinfo.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

constexpr UINT kDataWindowTemplate = 452;
constexpr UINT kDataWindowRefresh = 5134;   // wparam 0 refresh from the record, 1 clear
constexpr UINT kDataWindowEscape = 5136;    // to the owner: lparam the unit's position + 1

class CDataWindowDlg : public CDialog {
 public:
  // owner: the unit's view, told of Escape; info: the unit's record (kept, not owned).
  CDataWindowDlg(CWnd* owner, const FxtBarInfo* info, int position);
  BOOL CreateWindowed(CWnd* parent) { return Create(kDataWindowTemplate, parent); }
  // The texts the refresh shows (GB captions converted), by control id.
  void Refresh();
  void Clear();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  // Escape leaves the window open and tells the owner.
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF ColourOf(int id) const;

  CWnd* m_pOwner;
  const FxtBarInfo* m_pInfo;
  int m_nPosition;
  CBrush m_Back;
  COLORREF m_Colour[6] = {};   // open, high, low, close, volume, change
};
