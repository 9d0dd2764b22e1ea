// A local composite of one member for the tests of the lists that show the composites.
#pragma once

#include <chrono>
#include <cstdio>
#include <thread>

#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"

// Makes `mng` the program's local instruments for a scope. The store's base-info thread reads
// them: it is let finish before the pointer changes, each way.
class ScopedLocalStkMng {
 public:
  explicit ScopedLocalStkMng(CLocalStkMng* mng) : m_saved(g_pLocalStkMng) {
    WaitBaseInfo();
    g_pLocalStkMng = mng;
  }
  ~ScopedLocalStkMng() {
    WaitBaseInfo();
    g_pLocalStkMng = m_saved;
  }
  ScopedLocalStkMng(const ScopedLocalStkMng&) = delete;
  ScopedLocalStkMng& operator=(const ScopedLocalStkMng&) = delete;

 private:
  static void WaitBaseInfo() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (g_pHqDataMgr && g_pHqDataMgr->IsBaseInfoThreadRunning() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  CLocalStkMng* m_saved;
};

// Adds composite `code` named `name` (base 1000 on 2010-01-04, member 000001); 1 when added.
inline int AddTestComposite(CLocalStkMng& mng, const char* code, const char* name) {
  LocalIndexInfo x{};
  std::snprintf(x.Code, sizeof x.Code, "%s", code);
  std::snprintf(x.Name, sizeof x.Name, "%s", name);
  x.lBaseDate = 20100104;
  x.fBaseValue = 1000;
  LocalIndexMember m{};
  std::snprintf(m.Code, sizeof m.Code, "%s", "000001");
  return mng.AddIndex(x, &m, 1);
}
