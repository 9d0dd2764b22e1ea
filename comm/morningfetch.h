// StartupFetchThread2: the morning refresh over the cooperating host. The statistics of every
// Shenzhen and Shanghai security are fetched in batches of 80 over a connection of its own and
// handed to the UI thread, which stores them.
#pragma once

#include <vector>

#include "platform/win/wintypes.h"

constexpr int kMorningBatch = 80;
// Sent (the thread waits) to the frame for each answer: wparam a MorningAnswer*, lparam 0; the
// frame answers it with OnMorningRefreshData.
constexpr UINT kMsgMorningData = 4166;   // WM_USER + 3142

struct MorningAnswer {
  WORD function = 0;
  std::vector<BYTE> body;
};

// UI thread: takes the keys of every Shenzhen and Shanghai security of the store and starts the
// thread with the frame as argument, unless it runs (its slot is held). TRUE when started.
BOOL StartStartupFetchThread2(HWND hFrame);
// The thread routine: the cooperating list's current host (DSHOST_COO), a login with the keys of
// the program's login, then 1398 for the keys 80 at a time; ends early when g_bWorkerStop is set
// or the host fails; clears its slot at the end. The batches answered.
DWORD StartupFetchThread2(LPVOID hFrame);
BOOL IsStartupFetch2Running();
BOOL WaitStartupFetch2(DWORD dwMs);
// The frame's answer to kMsgMorningData: the statistics blocks into the store; the securities
// stored, -1 for a body that is not a statistics answer.
int OnMorningRefreshData(WPARAM wParam);
