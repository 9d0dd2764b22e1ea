// The information search dialogs and their histories.
#include "info/dialogs/searchdlgs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include "app/util/gbtext.h"
#include "app/util/tradstr.h"
#include "datastore/datacache.h"
#include "platform/ctl/controls.h"
#include "platform/sys/codepage.h"

namespace {

// Keeps the text-search history and runs the dialogs that turn a typed code list or a recent
// search into a result string. The history lives in memory between Load and Save, and Add changes
// only the memory copy, so a new text is lost unless Save follows. Each dialog leaves its result
// in a member before it closes with IDOK, and the caller reads it afterwards.
constexpr char kTxtFindSection[] = "TXTFIND";
constexpr char kTxtFindCount[] = "CACHENUM";
constexpr char kTxtFindPrefix[] = "CACHETXT";
constexpr size_t kMaxReportCodes = 50;
constexpr size_t kMaxRecentSearches = 50;

}  // namespace

void CTxtFindHistory::Load(const char* userIni) {
  char list[kMaxEntries][kIniListEntrySize] = {};
  const int n = ReadIniList(list, kTxtFindPrefix, kTxtFindSection, kMaxEntries, kTxtFindCount,
                            userIni);
  m_entries.clear();
  // Empty slots are passed over, so the entries kept are contiguous even when the file has gaps.
  for (int i = 0; i < n; ++i)
    if (list[i][0]) m_entries.emplace_back(list[i]);
}

BOOL CTxtFindHistory::Save(const char* userIni) const {
  char list[kMaxEntries][kIniListEntrySize] = {};
  const int n = static_cast<int>(std::min<size_t>(m_entries.size(), kMaxEntries));
  for (int i = 0; i < n; ++i) CopyText(list[i], m_entries[i].c_str());
  return WriteIniList(list, kTxtFindPrefix, kTxtFindSection, n, kTxtFindCount, userIni);
}

void CTxtFindHistory::Add(const std::string& text) {
  std::string t = TrimBlanks(text);
  // A control character such as a line break would end the value early in the ini file, so each
  // becomes a blank.
  for (char& c : t)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  t.resize(WholeCharBytes(t.c_str(), kIniListEntrySize - 1));
  if (TrimBlanks(t).empty()) return;
  // The comparison uses the cleaned and shortened text, the form in which entries are held;
  // otherwise a long text entered twice would be kept twice.
  m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), t), m_entries.end());
  m_entries.insert(m_entries.begin(), t);
  if (m_entries.size() > static_cast<size_t>(kMaxEntries)) m_entries.resize(kMaxEntries);
}

// Collects characters into a token and judges it at each separator: "600000, 12345;600000 000001"
// gives "600000,000001", as the five-digit token and the repeat are dropped.
std::string ParseReportCodes(const std::string& text) {
  std::vector<std::string> codes;
  std::string token;
  auto flush = [&] {
    const bool six = token.size() == 6 &&
                     std::all_of(token.begin(), token.end(),
                                 [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (six && codes.size() < kMaxReportCodes &&
        std::find(codes.begin(), codes.end(), token) == codes.end())
      codes.push_back(token);
    token.clear();
  };
  for (char c : text) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n') flush();
    else token += c;
  }
  // The last code has no separator after it, so it needs this extra call.
  flush();
  std::string out;
  for (const std::string& c : codes) out += (out.empty() ? "" : ",") + c;
  return out;
}

void CReportSearchDlg::OnOK() {
  CString text;
  GetDlgItemText(kCodes, text);
  m_codes = ParseReportCodes(static_cast<const char*>(text));
  EndDialog(IDOK);
}

std::vector<RecentSearch> ReadRecentSearches(const char* file) {
  std::vector<RecentSearch> out;
  std::ifstream f(QelPathToOs(file ? file : ""), std::ios::binary);
  std::string line;
  while (out.size() < kMaxRecentSearches && std::getline(f, line)) {
    // Only the first "|" divides the line, so "a|b|c" has the text "a" and the value "b|c".
    const size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    RecentSearch r{TrimBlanks(line.substr(0, bar)), TrimBlanks(line.substr(bar + 1))};
    if (r.value.empty()) continue;
    // A search without a text is listed under its value, so no row is blank.
    if (r.text.empty()) r.text = r.value;
    out.push_back(std::move(r));
  }
  return out;
}

BEGIN_MESSAGE_MAP(CRecentSearchDlg, CDialog)
  ON_LBN_DBLCLK(CRecentSearchDlg::kList, OnDblClk)
END_MESSAGE_MAP()

CRecentSearchDlg::CRecentSearchDlg(const char* userFolder, CWnd* parent) : CDialog(IDD, parent) {
  m_entries = ReadRecentSearches((std::string(userFolder ? userFolder : "") + kFileName).c_str());
}

BOOL CRecentSearchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  if (list) {
    // Only the shown text is converted. Rows must stay in the order of m_entries, because OnOK
    // uses the row number as its index.
    for (const RecentSearch& r : m_entries) list->AddString(ToTradStr(r.text.c_str()));
    if (!m_entries.empty()) list->SetCurSel(0);
  }
  return TRUE;
}

void CRecentSearchDlg::OnDblClk() { OnOK(); }

void CRecentSearchDlg::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(kList));
  const int sel = list ? list->GetCurSel() : LB_ERR;
  // With no row selected, as in an empty list, the dialog ends as cancelled and m_value stays
  // empty.
  if (sel < 0 || sel >= static_cast<int>(m_entries.size())) {
    EndDialog(IDCANCEL);
    return;
  }
  m_value = m_entries[static_cast<size_t>(sel)].value;
  EndDialog(IDOK);
}
