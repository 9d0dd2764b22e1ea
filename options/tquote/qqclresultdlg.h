// CQQClResultDlg: the one-line panel (dialog 999) above the screening results of a my-strategies
// unit: what the last screening looked for, read from g_QQClChose at every paint; the target
// price box with its arrows, "刷新" (take the price, revalue), "筛选" (command 926 to the main
// window) and "加入" (CurQQCl into the user's strategies).
#pragma once

#include <memory>
#include <string>

#include "options/screening/qqclchose.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

class CDropDownBox;
class CSkinButton;
class QQDIYCL_UNIT;

constexpr UINT kIdQQClRefresh = 1001, kIdQQClScreen = 1002, kIdQQClAdd = 1003, kIdQQClTargetBox = 1010;
constexpr UINT kCmdQQClFilter = 926;

// The target ranges of the active groups at the underlying price S (GB): "[%.2f,%.2f]" each,
// "或" between the rise and the fall range.
std::string QQClSummaryRanges(const QQClChoseRecord& c, float S);
// The condition text after the mode (GB).
std::string QQClSummaryCondition(const QQClChoseRecord& c);
// The right edge of the summary line in a panel cx wide: a few pixels before "刷新".
int QQClSummaryRight(int cx);

class CQQClResultDlg : public CDialog {
 public:
  enum { IDD = 999 };

  CQQClResultDlg(CWnd* parent, QQDIYCL_UNIT* owner);
  ~CQQClResultDlg() override;

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void ApplySkin();
  void ShowTargetPrice();
  void OnButtonClick(UINT id);
  void OnRefresh();
  void OnSpin(UINT id, int arrow);
  void DrawSummary(CDC* dc, const CRect& rect);

  CSkinButton* Button(UINT id) const;
  CDropDownBox* TargetBox() const { return m_box.get(); }
  BOOL BoxShown() const { return m_boxShown; }
  int BoxLeft() const { return m_boxLeft; }

 private:
  void CreateParts();
  void Layout(int cx);
  void Paint();

  QQDIYCL_UNIT* m_owner;
  std::unique_ptr<CSkinButton> m_buttons[3];
  std::unique_ptr<CDropDownBox> m_box;
  CFont m_font;
  CBrush m_back;   // behind the buttons
  BOOL m_dark = TRUE;
  int m_decimals = 2;
  int m_boxLeft = 0;
  BOOL m_boxShown = TRUE;
};
