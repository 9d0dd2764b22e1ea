// The information search dialogs and histories: the F10 text-search history of user.ini
// [TXTFIND], the research-report search (a list of security codes) and the recent information
// searches of recentsearch.dat.
#pragma once

#include <string>
#include <vector>

#include "platform/ctl/dialog.h"

// The F10 text-search history: at most 20 texts of at most 29 bytes, newest first.
class CTxtFindHistory {
 public:
  static constexpr int kMaxEntries = 20;
  // Reads [TXTFIND] CACHENUM and CACHETXT<n> of the file.
  void Load(const char* userIni);
  BOOL Save(const char* userIni) const;
  // Puts the text first (an equal one moves up); a text longer than an entry is cut at a whole
  // character. Blank texts are not kept.
  void Add(const std::string& text);
  const std::vector<std::string>& Entries() const { return m_entries; }

 private:
  std::vector<std::string> m_entries;
};

// The codes of a list typed by the user: six digits each, separated by commas, blanks or
// semicolons; others are dropped, repeats kept once, at most 50. Joined with ",".
std::string ParseReportCodes(const std::string& text);

class CReportSearchDlg : public CDialog {
 public:
  enum { IDD = 11050, kCodes = 1001 };
  explicit CReportSearchDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  // After IDOK: the codes joined with ",", empty when none was valid.
  const std::string& GetCodeList() const { return m_codes; }
  void OnOK() override;

 private:
  std::string m_codes;
};

// One recent search: the text shown and the value run again.
struct RecentSearch {
  std::string text;
  std::string value;
};
// recentsearch.dat of the folder: one search a line, "text|value" (GB); lines without a value
// are skipped. At most 50, in the file's order.
std::vector<RecentSearch> ReadRecentSearches(const char* file);

class CRecentSearchDlg : public CDialog {
 public:
  enum { IDD = 11051, kList = 1001 };
  static constexpr char kFileName[] = "recentsearch.dat";
  // userFolder with its trailing separator.
  explicit CRecentSearchDlg(const char* userFolder, CWnd* parent = nullptr);
  // After IDOK: the chosen entry's value.
  const std::string& GetValue() const { return m_value; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnDblClk();
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<RecentSearch> m_entries;
  std::string m_value;
};
