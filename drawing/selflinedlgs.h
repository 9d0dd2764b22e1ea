// The line dialogs: the text of a new text note (CSelfLineTextDlg, dialog 469) and the properties
// of one line (CSelfLinePropDlg, dialog 880), and the drawing settings they remember.
#pragma once

#include <string>

#include "drawing/selfline.h"
#include "platform/ctl/dialog.h"
#include "records/barrecord.h"

constexpr UINT kSelfLineTextDlgId = 469;
constexpr UINT kSelfLinePropDlgId = 880;

// New lines follow the chart's price adjustment (the properties dialog's check box; kept for the
// program's run, not saved).
extern int g_nSelfLineAutoAdjust;

class CSelfLineTextDlg : public CDialog {
 public:
  explicit CSelfLineTextDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnColor();
  // The colour button shows the colour.
  afx_msg void OnDrawItem(int id, DRAWITEMSTRUCT* item);
  std::string m_strText;   // GB, trimmed
  COLORREF m_Color;
  int m_bFixed = 1;
  enum { kTextId = 1383, kColorId = 1592, kSizeId = 1848, kSpinId = 1849 };
  DECLARE_MESSAGE_MAP()
};

// The dialog's answer into a new line: FALSE (nothing stored) for an empty text.
BOOL ApplySelfLineText(const CSelfLineTextDlg& dlg, SELFLINE* line);

class CSelfLinePropDlg : public CDialog {
 public:
  explicit CSelfLinePropDlg(CWnd* parent = nullptr);
  // The record copied; the bars, one a point in point order, or null.
  void SetLine(const SELFLINE& line, const BarRecord* chartBars, const BarRecord* rawBars);
  void GetLine(SELFLINE* out) const { *out = m_Line; }
  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillFields();
  void EnableControls();
  void OnColor();
  afx_msg void OnDrawItem(int id, DRAWITEMSTRUCT* item);
  void OnAutoAdjust();
  void OnUseDefault() { EnableControls(); }
  // The shown value of point i, and the value stored for a typed one.
  double ShownValue(int i) const;
  double StoredValue(int i, double typed) const;

  SELFLINE m_Line = {};
  int m_nPoints = 0;
  bool m_bBars = false;
  BarRecord m_Chart[9] = {}, m_Raw[9] = {};
  int m_bUseDefault = 0;
  COLORREF m_Color = 0;
  int m_nPenStyle = 0, m_nWidth = 0;
  enum {
    kStyleId = 2015, kWidthId = 2016, kTypeId = 2017, kStockId = 2018, kWindowId = 2019,
    kPeriodId = 2020, kColorId = 2021, kDefaultId = 2022, kTextId = 2023, kValue0Id = 2024,
    kTime0Id = 2033, kHExtendId = 2042, kVExtendId = 2043, kAdjustId = 2074, kSizeId = 1848,
    kSpinId = 1849
  };
  DECLARE_MESSAGE_MAP()
};

// A drawing command's ui as a chart with the tool armed shows it: 4196 always enabled and checked
// while the lines are hidden, the others enabled only while shown and checked for the armed tool.
// 0 for other commands.
int UpdateDrawingCommand(CCmdUI* ui, int currentTool);

// The type name of a tool (GB) and the points its dialog shows; "无法识别" and 0 for others.
const char* SelfLineTypeName(int tool, int* points);
