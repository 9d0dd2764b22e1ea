// The base-information reload: the rows it writes (the store's own, or the reload thread's
// copies that the UI thread takes over when the thread has ended) and its steps.
#pragma once

#include <atomic>

#include "records/stockrecs.h"

// What one reload writes, per home market: security records, dynamic records and flag records.
// A reload on the reload thread works on copies, so that no reader on the UI thread ever sees a
// record half written; loaders test `cancel` between files and stop when it is set.
struct BaseInfoRows {
  StockInfo* pStock[2] = {};
  StockStatInfo* pStat[2] = {};
  StockFlagRec* pFlag[2] = {};
  int nCount[2] = {};
  const std::atomic<bool>* cancel = nullptr;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// Amount factor 1.0, report months 12.0 and the working fields zero, for every row.
void ResetBaseFields(BaseInfoRows& rows);
// The reload in its order, then message 2141 to the main window.
void ReloadBaseInfoAll(BaseInfoRows& rows);
// Run by every base-data reload after the base fields are read: the sectors install their
// server-file loaders here (they swap fresh tables in, so the thread may run them).
void SetBaseReloadSectorLoader(void (*loader)());
// Run on the UI thread once the start-up reload thread's records are the store's: the quote grid
// installs its repaint of the active view here (message 2132 when its lists found no sector data).
void SetBaseReloadViewNotifier(void (*notify)());
