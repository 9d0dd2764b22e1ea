// CQQTradeStatDlg (1023): the day's trading in one option product, drawn: totals, calls against
// puts with the max-pain point, seven tabs and their chart by strike or by month; recomputed by
// timer 256 every 30 seconds. CQQStatSetDlg (1007): how implied volatilities are averaged,
// kept in QQConfig.ini [QQTJ].
#pragma once

#include <memory>
#include <vector>

#include "options/dialogs/qqtradestat.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"

class CDropDownBox;
class IQelImg;

class CQQStatSetDlg : public CDialog {
 public:
  enum { IDD = 1007 };
  explicit CQQStatSetDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  TradeStatSettings m_set;

 private:
  void EnableWeighting();
};

// QQConfig.ini [QQTJ] "yhbdl_radio1" and "yhbdl_radio3" (defaults 1 and 1).
TradeStatSettings ReadTradeStatSettings();
BOOL SaveTradeStatSettings(const TradeStatSettings& s);

// The chart slot whose centre (plot left + 30 + i × w) lies within half a slot width of the
// mouse; -1 when none.
int ReadOutSlot(int mouseX, int plotLeft, int w, int slots);

class CQQTradeStatDlg : public CDialog {
 public:
  enum { IDD = 1023 };
  static constexpr UINT kIdProduct = 2116, kIdMonth = 2112;
  static constexpr UINT_PTR kTimer = 256;
  static constexpr UINT kTimerMs = 30000;

  explicit CQQTradeStatDlg(CWnd* parent = nullptr);
  ~CQQTradeStatDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The colours and fonts of the scheme, then a repaint.
  void ApplyScheme();
  void ChooseProduct(int pos);
  void ChooseMonth(int item);
  void ChooseTab(int tab);
  // Refresh: the extended quotes when due, the statistics, the timer again.
  void Refresh();
  void Recompute();

  int m_product = 0;
  int m_monthChoice = 1;
  int m_tab = 0;
  TradeStatSettings m_set;
  TradeStat m_stat;
  CPoint m_mouse{-1, -1};
  BOOL m_helpHover = FALSE, m_setHover = FALSE;

  static const CRect kHelpLink, kSetLink;
  static CRect TabRect(int k) { return CRect(10 + 86 * k, 280, 96 + 86 * k, 305); }
  CRect Plot() const;

 private:
  void FillMonthBox();
  void Paint();
  void DrawTable(CDC* dc);
  void DrawChart(CDC* dc);
  void OnClick(CPoint pt);

  std::unique_ptr<CDropDownBox> m_productBox, m_monthBox;
  CFont m_font;
  CRect m_client;
  IQelImg* m_picture = nullptr;
};
