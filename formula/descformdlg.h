// CDescFormDlg, the parameter form (template 500) that dialogs lay into themselves to edit a
// formula's parameters in place, and CIndexHelpDlg (dialog 489), a formula's usage text.
#pragma once

#include <string>

#include "formula/descformtext.h"
#include "platform/ctl/dialog.h"
#include "platform/gdi/gdi.h"

constexpr UINT kMsgParamsChanged = 1139;    // to the host window: a parameter changed
constexpr UINT kMsgRestoreParams = 1140;    // the saved values back into the form's copy

class CDescFormDlg : public CDialog {
 public:
  enum { IDD = 500 };
  CDescFormDlg();

  // Creates the form as a child of the host over rect (host client coordinates).
  BOOL CreateIn(CWnd* host, const RECT& rect, CWnd* notify);
  // The same over the host's placeholder control, less 2 pixels a side, as its child 0x5800.
  BOOL CreateOver(CWnd* host, UINT placeholderId, CWnd* notify);
  void SetIndex(int kind, int number, int period, BOOL reset, BOOL useGiven, const float* given);
  void HideParams();
  // Reads, clamps and stores every edit; the 16 current values into out.
  void GetParamValues(float* out);
  int ParamCount() const { return m_info ? m_info->nParamNum : 0; }
  const float* Current() const { return m_current; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  afx_msg void OnPaint();
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg LRESULT OnRestoreParams(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Measure();
  void Place();
  void StoreValue(int k, float v, bool rewrite);
  void Notify();
  CFont* TextFont();
  void ScrollTo(int pos);

  tag_INDEXINFO* m_info = nullptr;
  int m_nPeriod = 4;
  float m_current[kDescFormParams] = {};
  float m_saved[kDescFormParams] = {};
  int m_charW = 6, m_charH = 12, m_editW = 40;
  bool m_measured = false;
  bool m_updating = false;
  DescFormLayout m_layout;
  CWnd* m_pNotify = nullptr;
  CFont m_font;   // 12-pixel 細明體
  int m_nScrollRange = 0;
  static int s_nScroll;
};

class CIndexHelpDlg : public CDialog {
 public:
  enum { IDD = 489 };
  explicit CIndexHelpDlg(CWnd* parent = nullptr);
  // kind 6: the special drawing indicators by exact name; other kinds: the engine's formula.
  void SetIndex(int kind, const char* name);
  void SetIndexByNumber(int kind, int number, BOOL special);
  const std::string& Caption() const { return m_caption; }
  const std::string& Text() const { return m_text; }
  BOOL OnInitDialog() override;

 private:
  std::string m_caption, m_text;   // GB
};
