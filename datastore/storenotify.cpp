// The store's messages to the main window, through the window layer: posted from any thread,
// sent only on the UI thread; nothing happens while there is no main window.
#include "datastore/storenotify.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/docview/winapp.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"

void PostToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HWND h = QelMainWindowHandle()) PostMessage(h, msg, wParam, lParam);
}

LRESULT SendToMainWnd(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!QelIsUiThread()) return 0;
  HWND h = QelMainWindowHandle();
  return h ? SendMessage(h, msg, wParam, lParam) : 0;
}

namespace {
std::atomic<StoreNoticeHandler> g_noticeHandler{nullptr};
std::mutex g_noticeLock;
std::vector<std::pair<std::string, int>> g_notices;   // waiting for the UI thread
}  // namespace

void SetStoreNoticeHandler(StoreNoticeHandler handler) { g_noticeHandler = handler; }

void StoreNotice(const char* gbText, int seconds) {
  if (!gbText || !g_noticeHandler.load()) return;
  if (QelIsUiThread()) {
    ShowStoreNotices();
    if (StoreNoticeHandler show = g_noticeHandler.load()) show(gbText, seconds);
    return;
  }
  std::lock_guard<std::mutex> hold(g_noticeLock);
  g_notices.emplace_back(gbText, seconds);
}

void ShowStoreNotices() {
  if (!QelIsUiThread()) return;
  std::vector<std::pair<std::string, int>> due;
  {
    std::lock_guard<std::mutex> hold(g_noticeLock);
    due.swap(g_notices);
  }
  StoreNoticeHandler show = g_noticeHandler.load();
  if (!show) return;
  for (const auto& [text, seconds] : due) show(text.c_str(), seconds);
}
