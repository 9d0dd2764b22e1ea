// CRelatedGpDlg (dialog 724 "關聯品種"): the securities related to the quote panel's security;
// "查看" (or a double click) shows the selected one in the active view and the dialog stays.
#pragma once

#include "datastore/basedata/basedatarecs.h"
#include "records/stockrecs.h"
#include "platform/ctl/commonctl.h"
#include "platform/ctl/dialog.h"
#include "platform/ctl/imagelist.h"

constexpr UINT kRelatedGpTemplate = 724;
constexpr UINT kIdcRelatedList = 1398;
constexpr int kRelatedGpMax = 100;

class CRelatedGpDlg : public CDialog {
 public:
  explicit CRelatedGpDlg(CWnd* parent = nullptr);

  const StockInfo* m_pStock = nullptr;
  RelationRecord m_Related[kRelatedGpMax] = {};
  int m_nRelated = 0;

  // The security of entry i to show: a five-character code is a Hong Kong one (market 71
  // without the Hong Kong real-time right, else 31, else 48); others by their market. -1 none.
  static int ResolveEntry(const RelationRecord& entry, bool hkRealTimeRight);
  // "查看": the selected row's security in the active view; FALSE when nothing was shown.
  BOOL ViewSelected();
  // Shows a security (the frame's show operation); the tests replace it.
  virtual void ShowSecurity(int index);
  // The store's related entries of the security; the tests replace it.
  virtual int FindRelated(RelationRecord* out, int capacity);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  CImageList m_Icons;
};
