// The host probes of the fastest-host search and the host speed test: the speed table, one probe
// thread per host (status request 21, 9301 for the extended lists), closing a probe's socket and
// FindFastestHost over a host list.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <thread>

#include "comm/hostlist.h"
#include "platform/win/wintypes.h"

constexpr DWORD kProbeTimeout = 1000;   // a probe gives up after this long
constexpr int kProbeUnmeasured = INT_MAX;
constexpr DWORD kFastestPumpMs = 100;

#pragma pack(push, 1)
// One host's entry of the speed table, by its index in the list under test. The probe threads
// write it; read it once the probe of that host has ended (HostProbeRunning).
struct HostSpeedEntry {
  int32_t probed;     // set by the speed test for every host whose probe it started
  int32_t load;       // clients the host serves now; -1 before a probe
  int32_t capacity;   // clients the host serves at most
  int32_t delay;      // ms from the connect to the status answer; kProbeUnmeasured before a
                      // probe and after a failure
};
#pragma pack(pop)
static_assert(sizeof(HostSpeedEntry) == 16, "speed-table entries are 16 bytes");

extern HostSpeedEntry g_HostSpeed[kMaxListHosts];
// Set while a speed-test thread runs (the speed test keeps a second one from starting).
extern int32_t g_bSpeedTestRunning;

// TRUE for the lists whose hosts are extended-market hosts (probed with 9301).
BOOL IsExtendedHostList(int nKind);
// Resets a host's entry for a new probe: load -1, capacity 0, delay kProbeUnmeasured.
void ResetHostSpeed(int nIndex);
// A consistent copy of a host's entry.
HostSpeedEntry GetHostSpeed(int nIndex);
// TRUE for a measured entry whose capacity is 1..500000 and load 0..500000; the others count as
// failed hosts (as the speed test ranks them).
BOOL IsHostSpeedUsable(const HostSpeedEntry& e);

// The probe of host nIndex of list nKind (a HostListKind), run on a thread of its own: a direct
// connection (with g_ProxySettings), the host's greeting (of the list's host kind), the status
// request and its answer. On an answer of the expected length it stores load, capacity and the
// delay in the host's entry and returns 1; otherwise the delay stays kProbeUnmeasured and it
// returns 0, at the latest after kProbeTimeout. The trade-centre lists are not probed (0).
int ProbeHostSpeed(int nKind, int nIndex);
// Closes the probe socket of host nIndex when it is open; its probe then ends at once with 0.
void CloseProbeSocket(int nIndex);

// Starts the probe of a host on a thread; FALSE when the index is outside the table or a probe
// of that index still runs.
BOOL StartHostProbe(int nKind, int nIndex);
BOOL HostProbeRunning(int nIndex);
// The end of a host's probe: closes its socket, waits up to waitMs for its thread and lets one
// that still runs end by itself (it then touches nothing but its own slot).
void FinishHostProbe(int nIndex, DWORD waitMs);

// The fastest host of list nKind: probes every host of the list, pumping messages (pump, else
// the window layer's) every kFastestPumpMs until every probe has ended, and returns the index of
// the usable host (IsHostSpeedUsable) with the least delay (the first of equal ones), or -1 when
// none answered usably (-2 for an empty list or a kind out of range, -3 while a search or speed
// test runs).
int FindFastestHost(int nKind, void (*pump)() = nullptr);

// One probe of an address outside the lists (the fastest-host wait dialog), on a thread of its
// own, as ProbeHostSpeed does it; the destructor cancels it and waits for its thread.
class CAddressProbe {
 public:
  CAddressProbe(const char* address, int port, BOOL bExtended);
  ~CAddressProbe();
  CAddressProbe(const CAddressProbe&) = delete;
  CAddressProbe& operator=(const CAddressProbe&) = delete;
  BOOL Done() const;
  void Cancel();
  // Once Done: load, capacity and delay (kProbeUnmeasured when it failed).
  HostSpeedEntry Result() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> m_shared;
  std::thread m_thread;
};
