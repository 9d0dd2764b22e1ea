// The life of the global data objects around the store (creation, category load, exit), the
// start-up option fixes and the clean-up of caches and temporary pages.
#include <atomic>
#include <cstdio>
#include <mutex>

#include "app/appdirs.h"
#include "app/appflags.h"
#include "app/editions.h"
#include "app/settings/smallfiles.h"
#include "app/usagestat.h"
#include "datastore/basedata/baseloaders.h"
#include "datastore/basedata/blockcfg.h"
#include "datastore/datacache.h"
#include "datastore/exdaypkg.h"
#include "datastore/hisstat.h"
#include "datastore/hqdatamgr.h"
#include "datastore/localstkmng.h"
#include "datastore/tickcache.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"

namespace {

// "<folder><sub>" into out.
void Join(char* out, size_t size, const char* folder, const char* sub) {
  // Nothing is put between the two parts, so the folder must already end in a backslash; a result
  // longer than the buffer is cut and still terminated.
  std::snprintf(out, size, "%s%s", folder, sub);
}

// The three hooks are atomic so that they can be installed on one thread and called on another.
// Callers load the pointer once into a local, so the null test and the call see the same value.
std::atomic<BlockCacheLoader> g_blockCacheLoader{nullptr};
std::atomic<ComViewSecurityReset> g_comViewReset{nullptr};
std::atomic<GridPresetsBuilder> g_gridPresetsBuilder{nullptr};
// Guards g_gridSelection. The getter and setter copy the whole structure under this lock, so
// callers hold no reference into the shared vector.
std::mutex g_gridSelectionLock;
GridSelectionMemory g_gridSelection;

}  // namespace

void ClearLocalCaches() {
  char path[MAX_PATH * 2];
  Join(path, sizeof path, g_UserDir, "zst_cache\\");
  DeleteDirInfo(path);
  ClearTickCacheIndex();
  Join(path, sizeof path, g_UserDir, "cache\\");
  DeleteDirInfo(path);
  Join(path, sizeof path, g_VipdocDir, "sz\\eday\\");
  DeleteMatchFile(path, "*.cah");
  Join(path, sizeof path, g_VipdocDir, "sh\\eday\\");
  DeleteMatchFile(path, "*.cah");
}

void DeleteCodeTablesOnClose() {
  if (!g_bBaseDataStale || g_Version_SpecInfo[0]) return;
  static const char* const kFiles[] = {"szm.tnf", "shm.tnf", "base.dbf",
                                       "base.map", "gbbq", "gbbq.map"};
  for (const char* name : kFiles) {
    char path[MAX_PATH * 2];
    std::snprintf(path, sizeof path, "%shq_cache\\%s", g_UserDir, name);
    DeleteFileA(path);
  }
}

void DeleteTempHtmlPages() {
  char folder[MAX_PATH * 2];
  Join(folder, sizeof folder, g_ProgramDir, "QHPlugins\\qh_jspage\\common\\");
  DeleteMatchFile(folder, "*~_~.html");
  Join(folder, sizeof folder, g_ProgramDir, "JelkPlugins\\jelk_jspage\\jycx\\");
  DeleteMatchFile(folder, "*~_~.html");
}

// Also works as a restart: existing objects are deleted before new ones are made. On the first run
// the pointers are null, which is why Release is guarded while delete needs no test.
void CreateDataObjects() {
  ClearLocalCaches();
  FreeIntradayCache();
  if (g_pLocalStkMng) g_pLocalStkMng->Release();
  delete g_pLocalStkMng;
  g_pLocalStkMng = new CLocalStkMng;
  g_pLocalStkMng->LoadAll(TRUE);
  delete g_pExdayPkg;
  // Creating the object opens no file; the packages are opened by the first call that runs
  // CExdayPkg::Open.
  g_pExdayPkg = new CExdayPkg;
  delete g_pBlockCfgData;
  // Categories and rules are read into it later, by LoadCategoryData.
  g_pBlockCfgData = new CBlockCfgData;
  // The strategy signals live above the store: the program re-creates them right after this.
}

void DeleteDataObjects() {
  if (g_pLocalStkMng) g_pLocalStkMng->Release();
  delete g_pLocalStkMng;
  // The pointers are nulled so that later null tests, such as those in LoadCategoryData, find no
  // object, and a second call here does nothing.
  g_pLocalStkMng = nullptr;
  delete g_pBlockCfgData;
  g_pBlockCfgData = nullptr;
  delete g_pExdayPkg;   // closes its package files
  g_pExdayPkg = nullptr;
}

void LoadCategoryData() {
  if (g_pBlockCfgData) {
    g_pBlockCfgData->LoadCategoryFiles();
    g_pBlockCfgData->LoadRules();
    if (g_HasDS) g_pBlockCfgData->LoadHkUsBlocks();
  }
  if (ComViewSecurityReset reset = g_comViewReset.load()) reset();
  SetHisStatRecalc();
  // The grid's remembered selection cleared; the grid presets rebuilt (the grid installs the
  // builder).
  ResetGridSelectionMemory();
  if (GridPresetsBuilder build = g_gridPresetsBuilder.load()) build();
  char dsCode[MAX_PATH * 2];
  Join(dsCode, sizeof dsCode, g_UserDir, "hq_cache\\ds_code.dat");
  // One of the two branches runs. With g_HasDS set, ds_code.dat present and GetExtCount() at 0,
  // the extended markets are loaded; once that count is above 0, the same call only reloads the
  // sector caches.
  if (g_HasDS && g_pHqDataMgr && g_pHqDataMgr->GetExtCount() == 0 && QelFileExists(dsCode)) {
    g_pHqDataMgr->LoadExtMarkets(FALSE);
  } else {
    ReloadBlockCaches();
  }
}

void SetBlockCacheLoader(BlockCacheLoader loader) { g_blockCacheLoader = loader; }

void SetComViewSecurityReset(ComViewSecurityReset reset) { g_comViewReset = reset; }

void SetGridPresetsBuilder(GridPresetsBuilder build) { g_gridPresetsBuilder = build; }

GridSelectionMemory GetGridSelectionMemory() {
  std::lock_guard<std::mutex> lock(g_gridSelectionLock);
  return g_gridSelection;
}

void SetGridSelectionMemory(const GridSelectionMemory& memory) {
  std::lock_guard<std::mutex> lock(g_gridSelectionLock);
  g_gridSelection = memory;
}

void ResetGridSelectionMemory() { SetGridSelectionMemory(GridSelectionMemory()); }

void ReloadBlockCaches() {
  if (BlockCacheLoader loader = g_blockCacheLoader.load()) loader();
}

void ApplyStartupOptionFixes() {
  g_UsageStat.Init();
  // The load is skipped only when debug mode is off, g_TolvaneXG is set and the login mode is not
  // 0.
  if (g_DebugMode || !g_TolvaneXG || g_nLoginMode == 0) {
    LoadFastXgInfo();
  }
  // Only ever switches the flag off; in other editions it keeps the value it had.
  if (g_bTradEdition) g_HasXMLFunc = 0;
}
