// The two dialogs of the layout editing: CSavePadDlg (dialog 630 "保存版面"), which names a layout
// (name, title, file stem and keyboard number) and sets its header options before it is written, and CUnitTabDlg (dialog 1032 "單元疊加設置"),
// the tab title of a stacked unit and its cell's switch bar.
#pragma once

#include "platform/ctl/dialog.h"
#include "platform/sys/cstring.h"

class CColorStatic;
class CNumEdit;

constexpr UINT kSavePadDlgId = 630;
constexpr UINT kUnitTabDlgId = 1032;

class CSavePadDlg : public CDialog {
 public:
  enum {
    kNameId = 1801, kShowNameId = 1802, kStemId = 1803, kShortcutId = 1804, kCountId = 1799,
    kNoticeId = 1798, kKeyGuyId = 2051, kUnsizeId = 2052, kGroupId = 2179, kAutoFitId = 2180,
    kRelTypeId = 1400,
  };
  static constexpr int kTextMax = 49;      // bytes of a name, title or stem
  static constexpr int kStemFromName = 19; // pinyin initials taken from a typed name
  explicit CSavePadDlg(CWnd* parent = nullptr);
  ~CSavePadDlg() override;

  // GB texts; set by the caller, read back after OK.
  CString m_strName, m_strShowName, m_strStem;
  CString m_strShortcut;     // "." and three digits; OnInitDialog proposes one
  CString m_strTitle = "保存版面";
  int m_nKeyGuyToExtern = 0, m_nUnsizeMode = 0, m_nAutoFitMode = 0, m_nRelType = 0, m_nGroup = 0;
  int m_nUnitCount = -1;     // shown when 0 or more
  int m_nCmdNum = -1;        // result: the layout's keyboard number
  int m_nEditIndex = -1;     // the list index of the layout edited, -1 for a new one

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The checks of OnOK on the values, in its order: the notice text (GB) of the first failure,
  // null when they pass (m_nCmdNum then holds the number). A failed shortcut is emptied.
  const char* CheckValues();
  // The shortcut alone: exactly ".", three digits, 1 to 99, not another user layout's number.
  const char* CheckShortcut();

 protected:
  afx_msg void OnChangeName();
  DECLARE_MESSAGE_MAP()

 private:
  void ReadControls();
  void WriteControls();
  void ShowNotice(const char* gb);

  CColorStatic* m_pNotice = nullptr;
  CNumEdit* m_pStem = nullptr;
  BOOL m_bFilling = FALSE;
};

class CUnitTabDlg : public CDialog {
 public:
  enum { kTitleId = 1036, kBottomId = 1373, kTopId = 1374, kStandardId = 1375, kFlatId = 1376, kOneId = 1895 };
  static constexpr int kTitleMax = 38;   // bytes of a unit's tab title
  explicit CUnitTabDlg(CWnd* parent = nullptr);

  CString m_strTitle;        // GB
  int m_nSwitchBarPos = 0;   // 1 above the unit
  int m_nSwitchBarStyle = 0; // 1 flat
  int m_bOneCanShow = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
};
