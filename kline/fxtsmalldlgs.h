// The K-line chart's small dialogs: the fixed-date price adjustment (689), the list of the
// technical-analysis time points (11048) and the choice of the marks the charts show (11035).
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

constexpr UINT kFixedAdjustTemplate = 689, kTimePointTemplate = 11048, kTokenShowTemplate = 11035;
constexpr int kTokenKinds = 20;

// The fixed adjustment's date (yyyymmdd) and direction (0 forward, 1 backward), for the run.
extern LONG g_lFixedAdjustDate;
extern int g_nFixedAdjustDir;

class CFixedAdjustDlg : public CDialog {
 public:
  explicit CFixedAdjustDlg(CWnd* parent = nullptr);
  // The date picked (yyyymmdd) and the direction (-1 until set).
  LONG m_lDate = 0;
  int m_nDirection = -1;
  // OK's check: a date before 1980-01-01 or after today is refused (the message shown).
  BOOL Accept(LONG date, int direction);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  virtual void ShowMessage(const char* gbText);
};

// One row of the time-point list: the period's name and the point's time (display texts).
struct TimePointRow {
  std::string period, time;
};
std::vector<TimePointRow> TimePointRows();

class CTimePointDlg : public CDialog {
 public:
  explicit CTimePointDlg(CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  // "清空": asks, then empties the list and closes.
  void OnOK() override;
  virtual int Confirm(const char* gbText);

 private:
  CImageList m_Images;
};

// Dialog 11035: a copy of the 20 [TokenShow] flags edited row by row, stored on OK.
class CTokenShowDlg : public CDialog {
 public:
  explicit CTokenShowDlg(CWnd* parent = nullptr);
  BYTE m_Flags[kTokenKinds];
  // Rows listed: 17, or 20 with the strategy signals.
  int RowCount() const;
  void Toggle(int row);
  void SetAll(BYTE on);
  void SetDefaults();
  // The flags into the settings and user.ini [TokenShow].
  void Store() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  void ShowRow(int row);
  CImageList m_Images;
};
