// CWarnManager, the hub of the condition alerts and the market radar: the monitored set, the
// snapshot hooks the main frame calls, the hit handler of message 2177 and the calculation thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "formula/alerts/calcworker.h"
#include "formula/alerts/condnotify.h"
#include "formula/alerts/formulawarn.h"
#include "formula/alerts/monitorset.h"
#include "formula/alerts/radar.h"
#include "formula/alerts/warnrecords.h"
#include "platform/win/wintypes.h"
#include "records/stockrecs.h"
#include "units/unitmsg.h"

constexpr UINT kMsgCondHit = 2177;     // wparam the security index, lparam the kind
constexpr UINT kMsgWarnUpdate = kUmWarnUpdate;  // to a list dialog or a radar unit: new hits
constexpr UINT kCmdConnectExtHost = 34383;

class CMainCalcInterface;
class CWarnGPDlg;

class CWarnManager {
 public:
  using PostFn = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

  CWarnManager();
  virtual ~CWarnManager();
  CWarnManager(const CWarnManager&) = delete;
  CWarnManager& operator=(const CWarnManager&) = delete;

  // The main frame's creation: the owner takes every hit; the engine (null: no formula alerts)
  // gives the calculation object. Starts the calculation thread. Returns 1.
  int StartWarnThread(HWND owner, CMainCalcInterface* engine);
  // The frame's close: the thread finishes the evaluation in progress and ends; no hook runs after.
  void StopWarnThread();

  void PushCalcGp(int index) { m_worker.Push(index); }
  int PopCalcGp() { return m_worker.Stack().Pop(); }
  void ClearCalcGp() { m_worker.Stack().Clear(); }
  int CalcCount() const { return m_worker.Stack().Count(); }
  // After the data store was rebuilt: both hit lists and the stack emptied.
  void ResetHits();

  // The switches of user.ini ([Other] WarnSwitch, TjWarnSwitch) as the manager reads them.
  bool RadarRunning() const;
  bool CondRunning() const;
  void SetRadarSwitch(bool on);
  void SetCondSwitch(bool on);
  // Radar units alive in the process (each RADAR_UNIT counts itself in and out).
  static inline int s_nRadarUnits = 0;

  // The monitored set, rebuilt whole.
  void BuildWarnGPList();
  const MonitorSet& GetMonitorSet() const { return m_set; }

  // Hooks of the main frame for every security of an answer to its monitored-set snapshots,
  // after the snapshot is in the store (UI thread).
  void OnRadarQuote(const StockInfo* s);
  void OnCondQuote(const StockInfo* s);
  // Message 2177.
  void OnCondHit(int index, int kind);
  // Enabled alert formulas without a condition item get the hint.
  void CheckCondWarnReady();
  void UpdateListDlgs();
  // The hit list dialogs (mode 0 radar, 1 condition alerts), one each, owned by the manager and
  // created modeless over the owner window on demand.
  CWarnGPDlg* ShowListDlg(int mode);
  CWarnGPDlg* ListDlg(int mode) const { return m_pListDlg[mode == 0 ? 0 : 1]; }
  // The main frame destroys a list dialog after its close notice and tells the manager.
  void ForgetListDlg(CWarnGPDlg* dlg);
  // The text of a hit kind (GB), formula kinds by the formula's description or name.
  std::string KindName(int kind) const;
  // The main frame's polling position in the monitored set (the lists' progress marks).
  int m_nPollPosition = 0;

  // Test seams: the poster of owner messages, the clock of the condition sound (ms), the beep and
  // the wave player (a GB file path).
  PostFn m_post;
  std::function<uint64_t()> m_tickMs;
  std::function<void()> m_beep;
  std::function<void(const char* path)> m_wave;
  int m_nSoundsPlayed = 0;
  // The formula alerts of one security (the calculation thread, under the evaluation lock).
  void CalcFormulaWarn(int index);
  std::mutex& EvalLock() { return m_worker.EvalLock(); }

 private:
  void Post(UINT msg, WPARAM w, LPARAM l);
  // The wave file of a settings field (not NUL-terminated when full), when one is set.
  void PlayWave(const char* field, size_t size);
  void CheckPair(int pair);
  void SendHitMail(const CondHitInput& in, const char* kindName);

  void TellListDlg(int mode, WPARAM result);

  HWND m_owner = nullptr;
  CWarnGPDlg* m_pListDlg[2] = {};
  CMainCalcInterface* m_engine = nullptr;
  CCalcBase* m_pCalc = nullptr;
  WarnCalcWorker m_worker;
  std::atomic<bool> m_condOn{false};
  std::atomic<bool> m_running{false};
  MonitorSet m_set;
  RadarEngine m_radar;
  WarnSoundGate m_condSound;
  bool m_mailFailShown = false;
  // Snapshots copied on the UI thread for the calculation thread, by security.
  std::mutex m_quoteLock;
  std::unordered_map<int, CurrQuote> m_pendingQuotes;
  FormulaWarnState m_formulaState;   // calculation thread only
};
