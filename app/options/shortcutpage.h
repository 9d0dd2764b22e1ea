// CShortCutPage, the input page of the system option sheet: the user's shortcut strings for
// securities (the live map, edited in place and saved on OK) and where the keyboard wizard pops
// up and in which form.
#pragma once

#include "platform/ctl/propsheet.h"

constexpr UINT kShortCutPageId = 11011;

class CShortCutPage : public CPropertyPage {
 public:
  CShortCutPage();
  int m_nKeyGuyPos, m_bAutoKeyBoard, m_bUseBigKeyGuy;
  BOOL m_bChanged = FALSE;

  // Sets a shortcut (trimmed; an empty text adds nothing); FALSE when nothing was added.
  BOOL SetShortcut(const char* gbText, int market, const char* code);
  void AddByPicker();
  void DeleteSelected();
  void FillList();

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  enum { kList = 1026, kAdd = 25, kDelete = 1756, kPos0 = 2051, kAutoKeyBoard = 2055,
         kBigKeyGuy = 2054 };

 protected:
  afx_msg void OnAdd() { AddByPicker(); }
  afx_msg void OnDelete() { DeleteSelected(); }
  afx_msg void OnPos();
  DECLARE_MESSAGE_MAP()
};
