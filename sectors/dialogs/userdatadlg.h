// CUserDataDlg (dialog 800): the manual upload (mode 0) or download (mode 1) of the personal
// data files, my-stocks and the marks, through the user-communication module's file service.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"

class IUserComm;

struct UserDataItem {
  std::string name;   // display name (GB, at most 49 bytes)
  std::string file;   // relative to the user folder (at most 99 bytes)
  long size = 0;      // bytes
};

class CUserDataDlg : public CDialog {
 public:
  enum { IDD = 800, kList = 2222, kStatus = 1936, kProgress = 1406, kMaxItems = 20 };
  CUserDataDlg(int mode, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  const std::vector<UserDataItem>& Items() const { return m_items; }
  // The items of a server list ("name$$file$$size$#$" entries): at most kMaxItems; only the
  // current my-stocks file and "mark.dat" are taken (a download writes nothing else).
  static std::vector<UserDataItem> ParseServerList(const char* text);

 protected:
  afx_msg void OnPaint();
  afx_msg void OnItemChanged(NMHDR*, LRESULT* result);
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  // A connected object, or null with the status set (the failure text).
  IUserComm* Connect();
  void Release(IUserComm* module);
  void SetStatus(const char* gb);
  void SetItemState(int row, const char* gb);
  void SetProgress(int pos);
  void UpdateOk();
  void Upload();
  void Download();
  int m_mode;
  std::vector<UserDataItem> m_items;
};
