// CFastHostDlg: the fastest-host wait dialog 626: shows a text while the addresses of a
// ";"-separated list are probed and ends with the fastest one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "comm/hostprobe.h"
#include "platform/ctl/dialog.h"

// The entries of a ";"-separated list of "address[:port]" (port 7709 when not given); empty
// entries and entries with a bad port or a blank inside are skipped; at most kMaxListHosts.
struct FastHostEntry {
  std::string text;      // the entry as given, without blanks around it
  std::string address;
  int port = kDefaultHostPort;
};
std::vector<FastHostEntry> ParseFastHostList(const char* list);

class CFastHostDlg : public CDialog {
 public:
  enum { IDD = 626 };
  static constexpr int kIdcText = 1224;
  static constexpr UINT_PTR kTimerPoll = 1;

  // szText (GB) is shown while the probes run; bExtended: the addresses are extended hosts.
  CFastHostDlg(const char* szText, const char* szAddressList, BOOL bExtended = FALSE,
               CWnd* pParent = nullptr);
  ~CFastHostDlg() override;

  // After IDOK: the chosen entry as the list gave it ("address:port" or "address"), with its
  // address and port. IDCANCEL when no address answered or the user cancelled.
  const std::string& GetChosen() const { return m_chosen.text; }
  const std::string& GetChosenAddress() const { return m_chosen.address; }
  int GetChosenPort() const { return m_chosen.port; }

  BOOL OnInitDialog() override;
  void OnCancel() override;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  void StopProbes();

  std::string m_text;
  std::vector<FastHostEntry> m_entries;
  BOOL m_bExtended;
  std::vector<std::unique_ptr<CAddressProbe>> m_probes;
  FastHostEntry m_chosen;
};
