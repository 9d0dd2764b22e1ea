// CSelBlockDlg (dialog 459): the range of a selection, an alert or a report as chosen categories
// and sectors of every kind, or in single mode one category or sector. The chosen items and the
// entries of each kind are kept apart from the window (CBlockRange) so they can be tested.
#pragma once

#include <string>
#include <vector>

#include "datastore/classify/categorylist.h"
#include "platform/ctl/dialog.h"
#include "toolkit/colorstatic.h"

// One chosen category or sector: kind, index within the kind and its name (GroupRecord's bytes).
using BlockRangeItem = GroupRecord;
constexpr int kMaxRangeItems = 1000;

// The entries of a kind, in list order: (index, GB name).
struct BlockRangeEntry {
  int index;
  std::string name;
};
std::vector<BlockRangeEntry> GetBlockRangeEntries(int kind);
// The left list's kinds in order (the special editions put the extended kinds first; extended
// kinds only while their data are there and `withExt` is set).
std::vector<int> GetBlockRangeKinds(BOOL withExt);
// The left list's label of a kind.
std::string GetBlockRangeKindName(int kind);

class CBlockRange {
 public:
  std::vector<BlockRangeItem> items;
  // The item's position, -1 when not chosen.
  int Find(int kind, int index) const;
  // Removes a chosen entry, appends one not chosen (not beyond kMaxRangeItems); TRUE when changed.
  BOOL Toggle(int kind, int index, const std::string& name);
  // Every name followed by a blank.
  std::string Label() const;
};

class CSelBlockDlg : public CDialog {
 public:
  enum { IDD = 459, kLabel = 2191, kKinds = 2192, kEntries = 1371, kClear = 2181 };
  explicit CSelBlockDlg(CWnd* parent = nullptr);
  // Copied in before DoModal, read after IDOK.
  CBlockRange m_Range;
  BOOL m_bSingle = FALSE;
  BOOL m_bWithExt = TRUE;

  BOOL OnInitDialog() override;
  void OnOK() override;
  int CurrentKind() const { return m_curRow >= 0 && m_curRow < (int)m_kinds.size() ? m_kinds[(size_t)m_curRow] : -1; }
  // Toggles entry row r of the right list (multi mode).
  void ToggleRow(int r);

 protected:
  afx_msg void OnKindChanged(NMHDR*, LRESULT* result);
  afx_msg void OnEntryClick(NMHDR*, LRESULT* result);
  afx_msg void OnEntryDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnEntryKey(NMHDR* hdr, LRESULT* result);
  afx_msg void OnClearAll();
  DECLARE_MESSAGE_MAP()

 private:
  void FillEntries();
  void ShowLabel();
  CColorStatic m_label;
  std::vector<int> m_kinds;
  std::vector<BlockRangeEntry> m_entries;
  int m_curRow = -1;
};
