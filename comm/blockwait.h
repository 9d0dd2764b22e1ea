// The waits for the sector data: WaitBlockDataReady2 while the store's base-information reload
// runs, WaitBlockDataReady while the extended markets' base files are fetched and loaded.
#pragma once

#include "platform/win/wintypes.h"

// Both pump the thread's messages with 1 ms pauses until their load has ended and return 1 then;
// 0 at once when no load runs or a wait is already under way (they do not nest).
// Meanwhile the progress pop-up "请稍等..." with "等待板块数据就绪中..." (no cancel button) is shown
// over the window.
int WaitBlockDataReady2(HWND hParent);
int WaitBlockDataReady(HWND hWnd);
// TRUE while a wait runs.
BOOL IsWaitingForBlockData();
