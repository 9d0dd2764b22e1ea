// CStrategyRunWnd: the modeless run window of one strategy slot (dialog 11043) with the
// strategy's run state, the securities its pushed quotes came for, and the slots' opener.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"
#include "trade/strategystore.h"

struct StockInfo;

constexpr UINT kMsgStrategyQuote = 4045;   // wparam: the security index of a pushed quote
constexpr int kStrategyRunListMax = 50;

class CStrategyRunWnd : public CDialog {
 public:
  enum { IDD = 11043, kName = 1001, kState = 1002, kList = 1003, kStart = 1004, kStop = 1005 };
  CStrategyRunWnd(CWnd* frame, const char* name, int slot);
  BOOL CreateRunWnd(BOOL show);
  const std::string& Name() const { return m_name; }
  int Slot() const { return m_nSlot; }
  // Running: it has a run mode and was started.
  BOOL IsRunning() const { return m_nRunMode != 0 && m_bStarted; }
  // Takes another strategy by name (its state as the store has it).
  void ReInit(const char* name);
  BOOL Start(int runMode);
  void Stop();
  CStrategyRunList& RunList() { return m_runList; }
  // The security and period an indicator's window trades (-1 and 0 for a strategy's own).
  void SetSecurity(int gpIndex, int period) { m_nGpIndex = gpIndex; m_nPeriod = period; }
  int GpIndex() const { return m_nGpIndex; }
  int Period() const { return m_nPeriod; }
  // The second security a window shows beside its own (-1: none, as the windows open).
  void SetSecondSecurity(int gpIndex) { m_nSecondGpIndex = gpIndex; }
  int SecondGpIndex() const { return m_nSecondGpIndex; }

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;

 protected:
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg LRESULT OnQuote(WPARAM index, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowState();
  CWnd* m_pFrame;
  std::string m_name;
  int m_nSlot;
  int m_nRunMode = 0;
  BOOL m_bStarted = FALSE;
  int m_nGpIndex = -1;
  int m_nPeriod = 0;
  int m_nSecondGpIndex = -1;
  CStrategyRunList m_runList;   // the codes of the securities whose quotes were pushed
};

// The run window of slot 0..7, or null.
CStrategyRunWnd* GetStrategyRunWnd(int slot);
// The slots' opener (SetStrategySlotOpener): the slot's window of that name brought forward,
// another strategy's window replaced, a new one made; shown when flag is nonzero.
BOOL OpenStrategyRunWnd(int slot, const char* name, int flag);
// The indicator-trading opener: the run window of the indicator (its slot found by the name, else
// the first free one), shown, trading the security of the store's index in the period. TRUE when
// accepted; FALSE without a live main window, for an unknown security, an empty name or no slot.
BOOL OpenIndicatorRunWnd(CWnd* mainWnd, int gpIndex, int period, const char* indicator);
// Closes every run window (the frame's close).
void DestroyAllStrategyRunWnds();
// The securities of the run windows that exist and are shown, their own and their second ones:
// the extended ones to ext, the domestic ones other than local instruments to home.
void CollectRunWndSecurities(std::vector<const StockInfo*>* home, std::vector<const StockInfo*>* ext);
