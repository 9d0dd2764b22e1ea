// The fastest-host wait dialog: one address probe each, polled every 100 ms; the least delay wins
// (the first of equal ones).
#include "commdlg/fasthostdlg.h"

#include <cstdlib>
#include <cstring>

#include "app/util/tradstr.h"

std::vector<FastHostEntry> ParseFastHostList(const char* list) {
  std::vector<FastHostEntry> out;
  std::string all = list ? list : "";
  size_t at = 0;
  while (at <= all.size() && (int)out.size() < kMaxListHosts) {
    size_t end = all.find(';', at);
    if (end == std::string::npos) end = all.size();
    std::string item = all.substr(at, end - at);
    at = end + 1;
    size_t b = item.find_first_not_of(" \t"), e = item.find_last_not_of(" \t");
    if (b == std::string::npos) continue;
    item = item.substr(b, e - b + 1);
    if (item.find_first_of(" \t") != std::string::npos) continue;
    FastHostEntry f;
    f.text = item;
    size_t colon = item.rfind(':');
    f.address = item.substr(0, colon);
    if (colon != std::string::npos) {
      const char* p = item.c_str() + colon + 1;
      char* stop = nullptr;
      long port = std::strtol(p, &stop, 10);
      if (!*p || *stop || port < 1 || port > 65535) continue;
      f.port = (int)port;
    }
    if (f.address.empty() || f.address.size() >= sizeof(HostInfo::Address)) continue;
    out.push_back(std::move(f));
  }
  return out;
}

BEGIN_MESSAGE_MAP(CFastHostDlg, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CFastHostDlg::CFastHostDlg(const char* szText, const char* szAddressList, BOOL bExtended,
                           CWnd* pParent)
    : CDialog((UINT)IDD, pParent),
      m_text(szText ? szText : ""),
      m_entries(ParseFastHostList(szAddressList)),
      m_bExtended(bExtended) {}

CFastHostDlg::~CFastHostDlg() { StopProbes(); }

BOOL CFastHostDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kIdcText, ToTradStr(m_text.c_str()));
  m_chosen = FastHostEntry{};
  for (const FastHostEntry& e : m_entries)
    m_probes.push_back(std::make_unique<CAddressProbe>(e.address.c_str(), e.port, m_bExtended));
  SetTimer(kTimerPoll, kFastestPumpMs, nullptr);
  return TRUE;
}

void CFastHostDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerPoll) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  for (const auto& p : m_probes) {
    if (!p->Done()) return;
  }
  KillTimer(kTimerPoll);
  int best = -1, bestDelay = kProbeUnmeasured;
  for (size_t i = 0; i < m_probes.size(); ++i) {
    HostSpeedEntry e = m_probes[i]->Result();
    if (IsHostSpeedUsable(e) && e.delay < bestDelay) {
      bestDelay = e.delay;
      best = (int)i;
    }
  }
  StopProbes();
  if (best < 0) {
    EndDialog(IDCANCEL);
    return;
  }
  m_chosen = m_entries[(size_t)best];
  EndDialog(IDOK);
}

void CFastHostDlg::OnCancel() {
  KillTimer(kTimerPoll);
  StopProbes();
  m_chosen = FastHostEntry{};
  CDialog::OnCancel();
}

void CFastHostDlg::StopProbes() {
  for (auto& p : m_probes) p->Cancel();
  m_probes.clear();   // each joins its thread, which ends at once once cancelled
}
