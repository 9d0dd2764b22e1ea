// The settings dialogs of the user's own instruments: a composite index (899), an external
// instrument (901) and a delisted instrument (903), each over a copy of its 320-byte record and
// the number of the record changed (-1 for a new one). Their checks are kept apart from the
// windows so they can be tested.
#pragma once

#include <string>
#include <vector>

#include "datastore/localstkmng.h"
#include "platform/ctl/dialog.h"

// What the composite dialog's controls hold when OK is pressed (GB texts).
struct LocalIndexDraft {
  std::string codeTail, name;
  long baseDate = 0;          // yyyymmdd
  double baseValue = 1000;    // as typed
  int newStockDays = 0;
  int members = 0;
};
// The first refusal text, or null. `today` is yyyymmdd; `skip` the record changed.
const char* CheckLocalIndexDraft(const LocalIndexDraft& d, long today, int skip);
// The same for an external (prefix "397") and a delisted instrument ("394", with its original
// code).
const char* CheckLocalExternDraft(const std::string& codeTail, const std::string& name, int skip);
const char* CheckLocalPtStkDraft(const std::string& codeTail, const std::string& name,
                                 const std::string& orgCode, int skip);
// A stored base value as the dialog shows it: rounded to 3 decimals.
double ShownBaseValue(float stored);
// The names of the weighting types, the date formats, the separators, the volume scales and the
// column kinds, in number order (GB).
const std::vector<const char*>& LocalWeightNames();
const std::vector<const char*>& LocalDateFormatNames();
const std::vector<const char*>& LocalSeparatorNames();
const std::vector<const char*>& LocalVolScaleNames();
const std::vector<const char*>& LocalColumnNames();
// One entry of "hq_cache\pttab.dat" ("market,code,name"): false for a line that is skipped.
struct PtTabEntry {
  int market;
  std::string code, name;
};
bool ParsePtTabLine(const char* line, PtTabEntry* out);
std::vector<PtTabEntry> LoadPtTab(const char* path);

class CLocalIndexSetDlg : public CDialog {
 public:
  enum {
    IDD = 899, kCode = 1967, kName = 1966, kDate = 1968, kModeStart = 1373, kModeLatest = 1374,
    kBase = 1965, kWeight = 1969, kNewDays = 1972, kAuthor = 1964, kDesc = 1971, kMembers = 1963,
    kAdd = 1955, kDelete = 1956, kClear = 1954, kSort = 1957, kStatus = 1970
  };
  explicit CLocalIndexSetDlg(CWnd* parent = nullptr);
  LocalIndexInfo m_Info{};
  int m_nIndex = -1;
  std::vector<LocalIndexMember> m_Members;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void FillMembers();

 protected:
  afx_msg void OnAddMembers();
  afx_msg void OnDeleteMember();
  afx_msg void OnClearMembers();
  afx_msg void OnSortMembers();
  DECLARE_MESSAGE_MAP()
};

class CLocalExternSetDlg : public CDialog {
 public:
  enum {
    IDD = 901, kPath = 1980, kBrowse = 1979, kCode = 1967, kName = 1966, kDateFormat = 1981,
    kVolScale = 1986, kSeparator = 1984, kSkip = 1985, kStatus = 1970
  };
  // The column-kind combos of columns 1 to 10.
  static constexpr int kColumnIds[10] = {1982, 1983, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410};
  explicit CLocalExternSetDlg(CWnd* parent = nullptr);
  LocalExternInfo m_Info{};
  int m_nIndex = -1;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnBrowse();
  DECLARE_MESSAGE_MAP()
};

class CLocalPtStkSetDlg : public CDialog {
 public:
  enum {
    IDD = 903, kCode = 2001, kName = 2002, kShenzhen = 2000, kShanghai = 2003, kOrgCode = 2004,
    kRefList = 2005, kStatus = 2008
  };
  explicit CLocalPtStkSetDlg(CWnd* parent = nullptr);
  LocalPtStkInfo m_Info{};
  int m_nIndex = -1;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnRefDblClk();
  DECLARE_MESSAGE_MAP()
};
