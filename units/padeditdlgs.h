// The two dialogs of the layout editing: CSavePadDlg (dialog 630 "保存版面"), which names a layout
// (name, title and file stem) before it is written, and CUnitTabDlg (dialog 1032 "單元疊加設置"),
// the tab title of a stacked unit and its cell's switch bar.
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/sys/cstring.h"

constexpr UINT kSavePadDlgId = 630;
constexpr UINT kUnitTabDlgId = 1032;

class CSavePadDlg : public CDialog {
 public:
  enum { kNameId = 1801, kShowNameId = 1802, kStemId = 1803, kCountId = 1799, kNoticeId = 1798 };
  explicit CSavePadDlg(CWnd* parent = nullptr);

  // GB texts; set by the caller, read back after OK.
  CString m_strName, m_strShowName, m_strStem;
  int m_nKeyGuyToExtern = 0, m_nUnsizeMode = 0, m_nAutoFitMode = 0, m_nRelType = 0, m_nGroup = 0;
  int m_nUnitCount = -1;     // shown when 0 or more
  int m_nCmdNum = -1;        // result: the layout's keyboard number
  int m_nEditIndex = -1;     // the list index of the layout edited, -1 for a new one

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The check of OnOK on the values: the notice text (GB) of the first failure, null when they
  // pass. Name and stem must not be empty, the stem a plain file name, and neither may equal
  // another user layout's.
  const char* CheckValues() const;
};

class CUnitTabDlg : public CDialog {
 public:
  enum { kTitleId = 1001, kTopId = 1002, kFlatId = 1003, kOneId = 1004 };
  explicit CUnitTabDlg(CWnd* parent = nullptr);

  CString m_strTitle;        // GB
  int m_nSwitchBarPos = 0;   // 1 above the unit
  int m_nSwitchBarStyle = 0; // 1 flat
  int m_bOneCanShow = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
};
