// The account's risk notices ("Option.QQFXTXCX") as numbered text in a rich edit.
#pragma once

#include <string>

#include "addin/core/pagebase.h"
#include "platform/ctl/commonctl.h"

class CDlgFXTXCX : public CFeatureDlg {
 public:
  CDlgFXTXCX();

  int m_setUp = 0;

  BOOL OnInitDialog() override;
  LRESULT OnAnswer(WPARAM handle, LPARAM tag);
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostReady(WPARAM, LPARAM);
  void QueryNotices();
  // The notices of an answer numbered from 1, rows without a text skipped ("" when none).
  static std::string NumberedNotices(IJelkJob* answer);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void SetText(const std::string& gb);
  DECLARE_MESSAGE_MAP()
};

CFeatureObject* CreateDlgFXTXCX();
