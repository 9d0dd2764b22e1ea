// CCostDistSetDlg (dialog 567): the cost distribution's decay, shape and the two period lists,
// edited in a copy of the settings record and saved to cbset.dat on OK.
#pragma once

#include "panels/costdist.h"
#include "platform/ctl/dialog.h"

constexpr UINT kCostDistSetTemplate = 567;
constexpr UINT kIdcCostList = 2930, kIdcCostTab = 1109, kIdcCostDecay = 2009, kIdcCostPeriod = 2934,
               kIdcCostUniform = 1172, kIdcCostTriangle = 1175, kIdcCostAdd = 1013, kIdcCostDelete = 1091;

class CCostDistSetDlg : public CDialog {
 public:
  explicit CCostDistSetDlg(CWnd* parent = nullptr);

  float decayEdit = 1.0f;
  int periodEdit = 40;
  int shapeRadio = 1;
  CostDistSettings record{};

  // The buttons' steps, also run by the tests: add the period edit's value, delete the selected
  // item, fill the list for the tab.
  void AddPeriod();
  void DeletePeriod();
  void FillList(int tab);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  int SelectedTab();
  int16_t* Periods(int tab) { return tab == 1 ? record.nearPeriods : record.farPeriods; }
  int16_t& Count(int tab) { return tab == 1 ? record.nearCount : record.farCount; }
  void Error(const char* gbText);
};

// Runs dialog 567 over the record; IDOK with the record edited and saved.
INT_PTR RunCostDistDialog(CWnd* parent, CostDistSettings* record);
