// COnlinePopDlg (dialog 548 "在線人氣"): the quote host's name, users online now and today, and
// four rankings by the attention the host counts (current, lasting, currently and lastingly
// neglected), with an explanation tab; a ranked security opens in the active view, a ranking
// goes into a custom sector. Modeless, owned by the main frame; its answers come as 4045.
#pragma once

#include <string>

#include "comm/hqprotocol.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"
#include "toolkit/colorstatic.h"

constexpr UINT kOnlinePopTemplate = 548;
constexpr UINT kIdcPopTab = 32954, kIdcPopList = 1220, kIdcPopStatus = 1744, kIdcPopText = 1474,
               kIdcPopSave = 1, kIdcPopAnalyse = 26;
constexpr int kOnlinePopViewKind = 10;
constexpr WORD kOnlinePopAnswerKind = 140;

extern const char* const kOnlinePopExplanation;

class COnlinePopDlg : public CDialog {
 public:
  explicit COnlinePopDlg(CWnd* parent = nullptr);

  // The request: a requester id of kind 10, answer kind 140, function 4051.
  BOOL Request();
  // An answer decoded into the status and the lists; FALSE when it did not decode.
  BOOL TakeAnswer(const HostStatResult& r);
  // Tab 4 the explanation; 0 to 3 their ranking.
  void RefreshView();
  void SelectTab(int tab);
  // The status line of a decoded answer.
  static std::string StatusText(const HostStatResult& r);
  // The share text of a value in its list: value x 100 / sum (a sum below 1 counts as 1).
  static std::string ShareText(DWORD value, double sum);

  HostStatResult m_Stat;
  int m_nTab = 0;
  WORD m_wRequester = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;       // "存為板塊"
  void OnCancel() override;   // "關閉"
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Analyse();
  CColorStatic m_Status;
  CImageList m_Icons;
};
