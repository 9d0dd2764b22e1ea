// The local instrument sheet "定制品种管理": the composite (898), external (900) and delisted
// (902) pages, each listing one list of the local instrument store and editing it through its
// settings dialog; every change is saved, reloaded and registered in the store at once.
#pragma once

#include <vector>

#include "datastore/localstkmng.h"
#include "platform/ctl/propsheet.h"

class CLocalIndexMngDlg : public CPropertyPage {
 public:
  enum {
    IDD = 898, kList = 1958, kDesc = 1961, kAdd = 1962, kModify = 1959, kRemove = 1960,
    kRecalc = 1973, kShow = 1975, kAutoCalc = 2210
  };
  CLocalIndexMngDlg();
  BOOL OnInitDialog() override;
  void Refill(int select);

 protected:
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnRemove();
  afx_msg void OnRecalc();
  afx_msg void OnShow();
  afx_msg void OnListClick(NMHDR*, LRESULT* result);
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  int Selected(BOOL tell);
  void ShowDesc(int n);
  std::vector<LocalIndexInfo> m_recs;
};

class CLocalExternMngDlg : public CPropertyPage {
 public:
  enum { IDD = 900, kList = 1958, kAdd = 1976, kModify = 1977, kRemove = 1978, kReimport = 1973, kShow = 1975 };
  CLocalExternMngDlg();
  BOOL OnInitDialog() override;
  void Refill(int select);

 protected:
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnRemove();
  afx_msg void OnReimport();
  afx_msg void OnShow();
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int Selected(BOOL tell);
  std::vector<LocalExternInfo> m_recs;
};

class CLocalPtStkMngDlg : public CPropertyPage {
 public:
  enum { IDD = 902, kList = 2006, kAdd = 1997, kModify = 1998, kRemove = 1999, kShow = 1975 };
  CLocalPtStkMngDlg();
  BOOL OnInitDialog() override;
  void Refill(int select);

 protected:
  afx_msg void OnAdd();
  afx_msg void OnModify();
  afx_msg void OnRemove();
  afx_msg void OnShow();
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int Selected(BOOL tell);
  std::vector<LocalPtStkInfo> m_recs;
};

// The sheet, modal, first page 0 composite, 1 external, 2 delisted; IDOK or IDCANCEL.
INT_PTR RunLocalStkSheet(CWnd* parent, int firstPage);
