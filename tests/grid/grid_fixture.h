// Fixture of the grid tests: a store of a few securities with snapshots set by the test, the
// grid's column tables at their defaults, an engine and, for painting, an owner window that
// answers the requester question and renders offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/engine/hqgrid.h"
#include "records/stockrecs.h"
#include "sectors/dialogs/dataupdatedlg.h"
#include "tests/datastore/datastore_fixture.h"

#include "platform/wnd/wnd.h"

// The owner unit's side of the engine, recording what the engine asks of it.
class TestGridOwner : public IHqGridOwner {
 public:
  BOOL IsViewActive() const override { return active; }
  BOOL IsInComposite() const override { return FALSE; }
  void StartRefreshTimers() override { ++timerStarts; }
  BOOL active = TRUE;
  int timerStarts = 0;
};

// The user settings at their defaults (the folder holds no user.ini) with the grid's looks and
// rules fixed, the column tables and lists at their defaults; NetCondition 1, so that timed
// refreshes ask at any hour.
void UseGridTestSettings();

// Pumps the UI thread's messages until pred holds; false after ms.
bool PumpUntil(const std::function<bool()>& pred, int ms = 30000);

// The drawing toolkit on a built-in scheme (0 light, 1 dark) and fixed font roles, so that
// pictures depend on nothing of the machine's settings.
void InitGridDrawing(int schemeSet);

// An owner window: its message 4050 takes the next requester id of view kind 1, 4045 and 2334
// go to the hooks, and WM_PAINT to the paint hook.
class CGridOwnerWnd : public CWnd {
 public:
  WORD requester = 0;
  int connectResult = -1;
  std::function<void(int conn)> onAnswer;
  std::function<void(CDC* dc)> onPaint;
  BOOL Make(int w, int h);
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override;
};

// The application's main window while it lives (an application is made if none is): it keeps
// every data-update request (command 33659) it is sent; the old main window and an empty request
// come back at its end.
class CWinApp;
class CUpdateRequestMain : public CWnd {
 public:
  CUpdateRequestMain();
  ~CUpdateRequestMain() override;
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override;
  std::vector<DataUpdateRequest> asked;

 private:
  CWinApp* m_app = nullptr;
  CWnd* m_old = nullptr;
};

class GridTest : public DataStoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a store of the Shenzhen and Shanghai rows.
  void Load(const std::vector<StockInfo>& sz, const std::vector<StockInfo>& sh);
  // The snapshot of a security of the store (market, code).
  void SetQuote(int market, const char* code, const CurrQuote& q);
  static CurrQuote Quote(float prev, float last, float open = 0, float high = 0, float low = 0);
  int IndexOf(int market, const char* code) const;
  // The engine on a list of the given security indices, sorted by a column (0 unsorted).
  void UseRows(const std::vector<int>& rows);
  void SortBy(int columnId, BOOL desc);
  std::vector<int> Rows() const;
  // An owner window of the size, whose message 4050 takes the next requester id.
  void MakeOwnerWindow(int w, int h);
  static void InitDrawing(int schemeSet) { InitGridDrawing(schemeSet); }
  // The engine laid out on (0, 0, w, h) over the list, painted in full into a new picture.
  QImage PaintPicture(int w, int h);


  std::unique_ptr<CHqGrid> m_grid;
  TestGridOwner m_owner;
  // What the owner window does with message 4045 (wparam the connection).
  std::function<void(int conn)> m_onAnswer;
  // The owner window's requester id and last connect result.
  WORD Requester() const { return m_owned ? m_owned->requester : 0; }
  int ConnectResult() const { return m_owned ? m_owned->connectResult : -1; }
  std::unique_ptr<CWnd> m_wnd;
  CGridOwnerWnd* m_owned = nullptr;
};
