// CDanmuPanel, the comment strip under a chart of the composite view (dialog 1057): the comment
// edit, "发射弹幕" with the shown security's comment count, and the settings and off buttons;
// CDanmuSetDlg, the comment settings (Connect.cfg [Trans]).
#pragma once

#include <string>

#include "panels/danmusend.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdiobj.h"
#include "toolkit/flatcolorbutton.h"
#include "toolkit/numedit.h"

constexpr UINT kDanmuPanelTemplate = 1057;
constexpr UINT kDanmuSetTemplate = 11052;
constexpr UINT kIdcDanmuSend = 1554, kIdcDanmuEdit = 1555, kIdcDanmuSet = 1556, kIdcDanmuOff = 1557;
constexpr UINT kDanmuTimer = 291;

class CDanmuPanel : public CDialog {
 public:
  explicit CDanmuPanel(CWnd* parent);
  ~CDanmuPanel() override;
  // Made as a child of the view (hidden until the view places it).
  BOOL CreateStrip(CWnd* view);

  // Edit and buttons in the scheme's colours; repaint when asked.
  void ApplyColors(BOOL repaint);
  // The prompt in the edit again (after a layout or a scheme change).
  void UpdatePrompt();
  // Timer 291: the send button's count of the active view's security.
  void RefreshCount();
  // Button 1554 and Enter.
  void Send();

  CNumEdit m_Edit{kEditAny};
  CFlatColorButton m_SendButton, m_SetButton, m_OffButton;
  int m_nShown = 0;   // the comment count on the send button

  // What the send needs of the program; the tests replace it.
  virtual BulletSendContext SendContext();
  // The active view's security (-1 none) and the view the comment goes to at once.
  virtual int ActiveSecurity();
  virtual CWnd* ActiveView();

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Layout(int width);
  void Paint();
  CFont m_Font;
};

class CDanmuSetDlg : public CDialog {
 public:
  explicit CDanmuSetDlg(CWnd* parent = nullptr);
  int speed = 0, colour = 0, onlyZst = 0, breedType = 0, instant = 0, contentType = 0;

  // The value labels: "自动" or "速度:%d"; "自动", "青色", "黄色" or "前景色".
  static std::string SpeedText(int speed);
  static std::string ColourText(int colour);
  void RefreshLabels();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The composite view's hooks for the strip and the settings dialog.
void InstallBulletPanel();
