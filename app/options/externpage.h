// CExternPage, the external-programs page of the system option sheet: the external order
// programs (Connect.cfg [EXTERN]), the external information and investment programs, and the
// security web links with their open mode, place and style; and the link dialog CLinkItemDlg and
// the program-path dialog CProgPathDlg.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ctl/dialog.h"
#include "platform/ctl/propsheet.h"

constexpr UINT kExternPageId = 574;
constexpr UINT kLinkItemDlgId = 738;
constexpr UINT kProgPathDlgId = 424;

// Whether the program's own trading function is on (the order-program controls are then hidden
// and Connect.cfg is not written).
bool HasBuiltinTradeFunction();

// A link's name shorter than 5 bytes gets one blank appended.
std::string PadLinkName(const std::string& gbName);

class CLinkItemDlg : public CDialog {
 public:
  explicit CLinkItemDlg(CWnd* parent = nullptr);
  CString m_strCaption, m_strName, m_strUrl;   // GB
  BOOL OnInitDialog() override;
  void OnOK() override;
  enum { kName = 1397, kUrl = 1398 };
};

class CProgPathDlg : public CDialog {
 public:
  explicit CProgPathDlg(CWnd* parent = nullptr);
  CString m_strPath, m_strCaption, m_strPrompt;   // GB
  BOOL m_bDownload = FALSE, m_bHideExplain = FALSE;
  // The broker's trading-software download page (Connect.cfg [EXTERN] JySoftURL, none by
  // default): with the download switch, button 2034 shows and opens it.
  CString m_strDownloadUrl;
  BOOL OnInitDialog() override;
  void OnOK() override;
  enum { kPath = 1324, kPrompt = 1343, kExplain = 1729, kBrowse = 1603, kDownload = 2034 };

 protected:
  afx_msg void OnBrowse();
  afx_msg void OnDownload();
  DECLARE_MESSAGE_MAP()
};

class CExternPage : public CPropertyPage {
 public:
  CExternPage();
  using Pair = std::pair<std::string, std::string>;   // (name, path) or (name, URL), GB
  std::vector<Pair> m_programs, m_links;
  CString m_strWtPath, m_strInfoPath, m_strInvestPath;
  int m_bExternInfo, m_bExternInvest, m_bShowSwitchV, m_bCusPageHKUS;

  void AddLink(const std::string& name, const std::string& url);
  void DeleteProgram(int index);
  void DeleteLink(int index);
  void MoveLink(int delta);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  enum {
    kWtPath = 1324, kWtBrowse = 1605, kPrograms = 1884, kProgAdd = 1592, kProgEdit = 1882,
    kProgDel = 1883, kInfoCheck = 1752, kInfoPath = 1750, kInfoBrowse = 1616, kInvestCheck = 1751,
    kInvestPath = 1749, kInvestBrowse = 1604, kLinks = 1889, kLinkAdd = 1593, kLinkEdit = 1887,
    kLinkDel = 1888, kLinkUp = 6009, kLinkDown = 6010, kOpenMode = 1895, kPlace = 1897,
    kStyle = 1891, kSwitchV = 1079, kHKUS = 1080, kWtLabel = 1325, kProgLabel = 1326
  };

 protected:
  afx_msg void OnChecks();
  void OnBrowse(UINT id);
  afx_msg void OnWtBrowse() { OnBrowse(kWtBrowse); }
  afx_msg void OnInfoBrowse() { OnBrowse(kInfoBrowse); }
  afx_msg void OnInvestBrowse() { OnBrowse(kInvestBrowse); }
  afx_msg void OnProgAdd();
  afx_msg void OnProgEdit();
  afx_msg void OnProgDel();
  afx_msg void OnLinkAdd();
  afx_msg void OnLinkEdit();
  afx_msg void OnLinkDel();
  afx_msg void OnLinkUp() { MoveLink(-1); }
  afx_msg void OnLinkDown() { MoveLink(1); }
  afx_msg void OnPlaceChange();
  DECLARE_MESSAGE_MAP()

 private:
  void FillPrograms(int select);
  void FillLinks(int select);
};
