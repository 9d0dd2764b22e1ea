// CSmsVerifyDlg, dialog 994: unlocks a locked account with a code sent by SMS to its bound phone.
// Sending and checking go to the data engine's fetch-data handles, which answer with message
// 2127; the creator sets the phone and the prompt and reads the typed code after IDOK.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "toolkit/colorstatic.h"

class IFetchData;

// The time of the last answered send; -1 once its countdown has run out.
extern std::time_t g_SmsSendStamp;

class CSmsVerifyDlg : public CDialog {
 public:
  enum { IDD = 994 };
  static constexpr int kIdcPrompt = 2182, kIdcCheckStatus = 2183, kIdcSend = 2184, kIdcCode = 2185;
  static constexpr int kIdcSendStatus = 2186, kIdcSecondStatus = 2187;
  static constexpr UINT kMsgAnswer = 2127;   // WM_USER + 1103, lparam the handle
  static constexpr UINT_PTR kTimerCountdown = 257;
  static constexpr int kMaxAnswer = 1023;

  explicit CSmsVerifyDlg(CWnd* pParent = nullptr);
  ~CSmsVerifyDlg() override;

  std::string m_strPrompt;        // GB, shown in 2182
  std::string m_strMobile;        // the bound phone id
  std::string m_strSecond;        // GB, shown in 2187 after a good send
  std::string m_strCode;          // the typed code (read after IDOK)
  int m_nResendPeriod = 60;       // seconds of the countdown after a send
  int m_nCountdown = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Sends a code to the phone (button 2184).
  void RequestSmsCode();
  // The requests sent and not answered yet.
  size_t PendingCount() const;

 protected:
  afx_msg void OnSendClicked();
  afx_msg LRESULT OnAnswer(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct Pending {
    char name[51] = {};            // the request name, zero-filled
    IFetchData* handle = nullptr;
  };
  void CallSmsService(const char* name, const char* category, const std::string& params);
  void ShowCountdown();
  void SetStatus(CColorStatic& s, const char* text, COLORREF color);

  CColorStatic m_sendStatus;      // 2186
  CColorStatic m_secondStatus;    // 2187
  CColorStatic m_checkStatus;     // 2183
  CColorStatic m_prompt;          // 2182
  std::vector<Pending> m_pending;
};
