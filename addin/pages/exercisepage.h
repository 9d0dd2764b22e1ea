// What the exercise-settings and agreement pages share: the refresh on opening and on the host's
// notice (only for the active page), the pending flag of changed accounts, the cached answers,
// the message box, the form's own writes, and the answer of an operation (1330).
#pragma once

#include <string>

#include "addin/core/hostctrl.h"
#include "addin/core/pagebase.h"

class CExercisePage : public CFeatureDlg {
 public:
  explicit CExercisePage(UINT templateId) : CFeatureDlg(templateId) {}

  // The page from its template of the add-in's own dialogs.

  int m_pending = 0;

  virtual void RefreshPage() = 0;
  LRESULT OnRefresh(WPARAM, LPARAM);
  LRESULT OnHostReady(WPARAM, LPARAM);
  LRESULT OnAccountsChanged(WPARAM, LPARAM);

 protected:
  IJelkJob* Cached(const std::string& key);
  // Sends a job tagged with its function to the page (waiting when asked); job and client released.
  void Send(IJelkJob* job, IJelkClient* client, int function, bool wait);
  // The contract list's answer kept in the host cache (an error dropped).
  void KeepContractList(IJelkJob* job);
  int Box(const char* text, UINT style);
  // A text written by the page itself (its change handlers ignore it), then repainted.
  void WriteText(int id, const std::string& gb);
  // An answer shown in a host list: an error as such, else its rows.
  static void ShowInList(CHostCtrl& list, IJelkJob* job);
  // The answer of an operation (1330): the error or the message shown, else the submitted text.
  // TRUE for the last (the page empties its form).
  bool ShowOperationAnswer(IJelkJob* job);

  int m_writing = 0;
  DECLARE_MESSAGE_MAP()
};
