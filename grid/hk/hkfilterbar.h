// CHkWarrantFilterBar (dialog 991): the strip above the warrant grid with the two kind tabs
// and the five filter boxes (kind, issuer, moneyness, street ratio, days to expiry).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

class CDC;
class CDropDownBox;
class CSwitchEx;
class HKQZFX_UNIT;

class CHkWarrantFilterBar : public CDialog {
 public:
  enum { IDD = 991, kTabsId = 9985, kFirstBox = 1000, kBoxes = 5 };
  static constexpr UINT kCmdWarrants = 19800, kCmdBullBear = 19801;

  CHkWarrantFilterBar(CWnd* parent, HKQZFX_UNIT* grid);
  ~CHkWarrantFilterBar() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  void FillIssuers(const std::vector<std::string>& issuers);
  void ResetFilters();
  void ApplyLook();
  void Apply();
  // The kind tab (as its command does).
  void SelectKind(int kind);
  // An item chosen in a box (as message 4032 does).
  void ChooseFilter(int box, int item);
  // A click on the caption (as the left button does).
  void ClickCaption();

  int Kind() const { return m_nKind; }
  int Filter(int box) const { return box >= 0 && box < kBoxes ? m_Filters[box] : 0; }
  BOOL AllShown() const { return m_bAllShown; }
  const char* CaptionText() const;
  CDropDownBox* Box(int box) const { return box >= 0 && box < kBoxes ? m_Boxes[box].get() : nullptr; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnKindTab(UINT id);
  afx_msg LRESULT OnBoxButton(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBoxChosen(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void FillKindBox();
  void UpdateAllShown();

  HKQZFX_UNIT* m_pGrid;
  CFont m_Font;
  std::unique_ptr<CSwitchEx> m_pTabs;
  int m_nKind = 0;
  std::unique_ptr<CDropDownBox> m_Boxes[kBoxes];
  BOOL m_bAllShown = TRUE;
  int m_Filters[kBoxes] = {};
  CRect m_rcCaption{210, 5, 280, 25};
};

// The bar's and the panel's font: height 13 in the face and weight of font role 5.
void CreateHkStripFont(CFont* font);
// The strips' paint in one picture: the grid background, the axis line along the bottom, the
// font selected, then the body.
void PaintHkStrip(CWnd* strip, CFont* font, const std::function<void(CDC* mem)>& body);
