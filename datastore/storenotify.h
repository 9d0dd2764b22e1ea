// The store's messages to the main window and the views: base information reloaded, local
// instruments appended again, extended markets loaded, repaint after the base reload.
#pragma once

#include "platform/win/wintypes.h"

constexpr UINT kMsgBaseInfoReloaded = 2141;   // posted: the base-information reload has ended
constexpr UINT kMsgLocalStocksChanged = 4054; // posted: the local instruments were appended again
constexpr UINT kMsgExtMarketsLoaded = 4046;   // sent: the extended markets were loaded
constexpr UINT kMsgViewRepaintAll = 2132;     // posted to the active view after the base reload

// Posts to the main window when one exists; any thread may call it.
void PostToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam);
// Sends to the main window when one exists (UI thread only); 0 when there is none.
LRESULT SendToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam);

// Passing notices of the store (the base loaders' counts in debug mode), shown by the handler the
// program installs (the programmatic-trading frame's notice, when that module is loaded). On the
// UI thread a notice is shown at once; from another thread it waits until ShowStoreNotices runs
// on the UI thread (the main window does after a reload). Without a handler nothing is kept.
using StoreNoticeHandler = void (*)(const char* gbText, int seconds);
void SetStoreNoticeHandler(StoreNoticeHandler handler);
void StoreNotice(const char* gbText, int seconds);
// UI thread: shows the notices that wait, oldest first.
void ShowStoreNotices();
