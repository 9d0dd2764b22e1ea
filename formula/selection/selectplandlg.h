// The automatic selection plans' windows: the plan list CSelectPlanListDlg (dialog 996), one plan's
// settings CSelectPlanSetDlg (995) and the run's progress CSelectPlanRunDlg (997); RunSelectPlan
// behind them, the main frame's plan commands and the custom-sector reader's per-sector mode.
#pragma once

#include <string>
#include <vector>

#include "formula/selection/selectplan.h"
#include "platform/ctl/dialog.h"

// The strategy-pool table of the strategy edition: group and sector, in the table's order.
struct StrategyPoolEntry {
  const char* group;
  const char* sector;
};
constexpr int kStrategyPoolCount = 11;
extern const StrategyPoolEntry kStrategyPool[kStrategyPoolCount];
// The edition with the strategy-pool table (Connect.cfg [Version] TolvaneXG).
BOOL IsStrategyPoolEdition();

// Runs the plan whose target sector is sectorName, or with `all` every plan (the strategy
// edition: the plans of the pool's sectors in the pool's order), behind the progress dialog. 1
// when the run completed or the single plan is not due (unless forced), 0 when refused, cancelled
// or there is no such plan.
int RunSelectPlan(const char* sectorName, BOOL all, BOOL force);
// The local clock the plans read; tests set theirs, nullptr restores the system's.
void SetSelectPlanClock(void (*clock)(SYSTEMTIME*));
// That clock's local time.
SYSTEMTIME SelectPlanNow();
// The plan's in-memory date of its last run (yyyymmdd), 0 before the first run of this session.
LONG SelectPlanRunDate(const std::string& sector);
// Installs RunSelectPlan behind the custom-sector reader (the per-sector mode).
void InstallSelectPlanRunner();
// The period type the data check of a plan of that period asks: 0 five-minute, 7 one-minute, 4 day.
int SelectPlanDataKind(int period);

class CSelectPlanRunDlg : public CDialog {
 public:
  enum { IDD = 997, kProgress = 1110, kCount = 1111, kHits = 1112, kStatus = 1114, kTimer = 257 };
  // plans: the table positions to run, in order.
  CSelectPlanRunDlg(CWnd* parent, std::vector<int> plans, BOOL single);
  ~CSelectPlanRunDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override { m_stop = TRUE; }
  BOOL Stopping() const { return m_stop; }
  // The progress window of the run in progress, or null.
  static CSelectPlanRunDlg* Active() { return s_active; }

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  // One plan's run into its sector: 1 done, 0 stopped.
  int RunOne(int plan);

  static inline CSelectPlanRunDlg* s_active = nullptr;
  std::vector<int> m_plans;
  BOOL m_single;
  BOOL m_stop = FALSE;
  CSelectPlanRun m_run;
};

class CSelectPlanSetDlg : public CDialog {
 public:
  enum {
    IDD = 995, kFormula = 2189, kUsage = 1594, kShowFormula = 1595, kRangeText = 1370, kRange = 1605,
    kPeriod = 1106, kAdjust = 1336, kInterval = 2190, kBars = 2188, kSector = 2187, kChoose = 1596,
    kStatus = 1114,
  };
  // plan: the plan edited (a new one zeroed); self: its table position, -1 for a new plan.
  CSelectPlanSetDlg(CWnd* parent, const SelectPlanInfo& plan, int self);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const SelectPlanInfo& Plan() const { return m_plan; }
  // The chosen sector's name and the range, for the buttons' steps and the tests.
  void SetSector(const std::string& name);
  void SetRange(const std::vector<GroupRecord>& groups);

 protected:
  afx_msg void OnChangeRange();
  afx_msg void OnChooseSector();
  afx_msg void OnUsage();
  afx_msg void OnShowFormula();
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()

 private:
  void ShowRange();
  int SelectedFormula() const;

  SelectPlanInfo m_plan;
  int m_self;
  std::vector<GroupRecord> m_range;
  std::string m_sector;
  std::vector<int> m_formulas;   // the combo's rows as kind-1 formula numbers
  int m_interval = 10, m_bars = 500;
};

class CSelectPlanListDlg : public CDialog {
 public:
  enum {
    IDD = 996, kList = 1398, kAllMode = 1373, kEachMode = 1374, kAdd = 25, kChange = 4,
    kDelete = 1756, kRunOne = 1757, kRunAll = 1758,
  };
  explicit CSelectPlanListDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(IDOK); }
  void Refill();
  // The buttons' steps.
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnRunOne();
  void OnRunAll();

 protected:
  afx_msg void OnMode();
  afx_msg void OnDblClk(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int Selected() const;
};
