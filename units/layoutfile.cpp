// Layout file keys: paths, the header and step keys with their defaults and corrections, the
// security texts and their resolution, and the copy-then-rename writer.
#include "units/layoutfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/appdirs.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/win/winbase.h"
#include "units/unittypes.h"
#include "platform/sys/cstring.h"

// Reads and writes the INI file of one layout. LayoutFilePath picks the file, and the header, step
// and area readers then fetch their keys through GetProfileIntKey and GetProfileText, which supply
// a default for an absent key. Split targets, directions and ratios also pass through small
// correction functions, so that a damaged value becomes a usable one. Saving goes the other way:
// CLayoutFileWriter collects the writes in a copy beside the file, and Commit moves that copy over
// it.
std::string LayoutFilePath(int kind, int group, const char* stem, BOOL forRead) {
  // Tested before kind and group, so a temporary stem reads the same file whatever they are. A
  // write falls through to the ordinary paths below.
  if (forRead && IsTempLayoutStem(stem)) return std::string(g_UserDir) + "pad\\tmp.spo";
  const std::string s = stem ? stem : "";
  if (kind == 1) return std::string(g_ProgramDir) + "funcs\\" + s + ".sp";
  if (kind == 2) return std::string(g_UserDir) + "cloud_pad\\" + s + ".sp";
  if (kind == 0 && group == 3) return std::string(g_ProgramDir) + "Nimbarat\\calc_pad\\" + s + ".sp";
  if (kind == 0 && group == 2) return std::string(g_ProgramDir) + "JelkPlugins\\jelk_pad\\" + s + ".sp";
  return std::string(g_UserDir) + "pad\\" + s + ".sp";
}

BOOL IsTempLayoutStem(const char* stem) {
  return !stem || !stem[0] || std::strcmp(stem, "tmp") == 0;
}

int GetProfileIntKey(const char* file, const char* section, const char* key, int def) {
  return static_cast<int>(GetPrivateProfileInt(section, key, def, file));
}

std::string GetProfileText(const char* file, const char* section, const char* key,
                           const char* def, size_t maxLen) {
  // maxLen counts bytes without the terminator, hence the extra one; a longer value comes back cut
  // to maxLen.
  std::vector<char> buf(maxLen + 1, 0);
  GetPrivateProfileString(section, key, def, buf.data(), static_cast<DWORD>(maxLen + 1), file);
  return std::string(buf.data());
}

namespace {

void CopyText(char* dst, size_t size, const std::string& s) {
  // size must be at least 1: size - 1 is unsigned and would wrap at 0.
  const size_t n = s.size() < size - 1 ? s.size() : size - 1;
  std::memcpy(dst, s.data(), n);
  dst[n] = 0;
}

// Cut to a byte count without splitting a double-byte character.
std::string CutWhole(const std::string& s, size_t max) {
  size_t n = 0;
  while (n < s.size() && n < max) {
    // A lead byte that ends the string counts as one byte, so n never passes the end. With max 3
    // and two double-byte characters the second would reach 4, and the result is 2 bytes.
    const size_t step = QelIsLeadByte(static_cast<unsigned char>(s[n])) && n + 1 < s.size() ? 2 : 1;
    if (n + step > max) break;
    n += step;
  }
  return s.substr(0, n);
}

}  // namespace

void ReadLayoutHeader(const char* file, const char* stem, LayoutHeader* out) {
  const char* sec = kLayoutHeaderSection;
  *out = LayoutHeader();
  // A layout without a Name key is called by its file stem. The limit of 49 leaves room for the
  // terminator in the 50-byte field.
  CopyText(out->name, sizeof out->name, GetProfileText(file, sec, "Name", stem ? stem : "", 49));
  CopyText(out->showName, sizeof out->showName, GetProfileText(file, sec, "ShowName", "", 49));
  out->cmdNum = GetProfileIntKey(file, sec, "CmdNum", 0);
  out->showShortCut = GetProfileIntKey(file, sec, "ShowShortCut", 1);
  out->keyGuyToExtern = GetProfileIntKey(file, sec, "KeyGuyToExtern", 0);
  out->unsizeMode = GetProfileIntKey(file, sec, "UnsizeMode", 0);
  out->autoFitMode = GetProfileIntKey(file, sec, "AutoFitMode", 0);
  out->userPadFlag = GetProfileIntKey(file, sec, "UserPadFlag", 0);
  out->relType = GetProfileIntKey(file, sec, "RelType", 0);
  out->autoSize = GetProfileIntKey(file, sec, "AutoSize", 0);
  out->fixMode = GetProfileIntKey(file, sec, "FixMode", 0);
  out->unitNum = GetProfileIntKey(file, sec, "UnitNum", 3);
}

std::string StepSection(int n) {
  char s[24];
  std::snprintf(s, sizeof s, "STEP%d", n);
  return s;
}

// Keeps -2 to n - 1 and turns the rest into n - 1: for n = 3, both 3 and -3 become 2, while -2
// stays.
int CorrectSplitWhich(int value, int n) { return value >= n || value < -2 ? n - 1 : value; }

// Keeps -1, 0 and 1; other values become 1.
int CorrectHowToSplit(int value) { return value > 1 || value < -1 ? 1 : value; }

float ParseSplitRatio(const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text ? text : "", &end);
  // The range test is negated so that NaN also falls back to 50. Text after the number is ignored:
  // "30%" gives 30, while "0" and "abc" give 50.
  if (end == text || !(v >= 0.001 && v <= 100.001)) return 50.0f;
  return static_cast<float>(v);
}

void ReadLayoutStepKeys(const char* file, int n, LayoutStepKeys* out) {
  const std::string sec = StepSection(n);
  const char* s = sec.c_str();
  *out = LayoutStepKeys();
  out->splitWhich = CorrectSplitWhich(GetProfileIntKey(file, s, "SplitWhich", n - 1), n);
  // Reads one byte more than is kept. With only 38 bytes read, a lead byte in the last place would
  // look like a single character and stay as half of one; the 39th byte lets CutWhole see the pair
  // and drop it.
  CopyText(out->unitStr, sizeof out->unitStr, CutWhole(GetProfileText(file, s, "UnitStr", "", 39), 38));
  out->isCurrent = GetProfileIntKey(file, s, "IsCurrent", 0);
  const std::string type = GetProfileText(file, s, "UnitType", "", 63);
  out->type = type.empty() ? -1 : LookupUnitType(type.c_str());
  const std::string style = GetProfileText(file, s, "UnitStyle", "", 63);
  // The default style depends on the type, so the type is read first: type 2 without a style gets
  // 199, and a type below 1 gets -1.
  out->style = style.empty() ? (out->type >= 1 ? out->type * 100 - 1 : -1)
                             : LookupUnitStyle(style.c_str(), out->type);
  out->howToSplit = CorrectHowToSplit(GetProfileIntKey(file, s, "HowToSplit", 1));
  // Read as text because the integer reader would lose the fraction.
  out->splitRatio = ParseSplitRatio(GetProfileText(file, s, "SplitRatio", "50.0", 63).c_str());
  out->showGpNo = GetProfileIntKey(file, s, "ShowGpNo", 1);
  out->isLocked = GetProfileIntKey(file, s, "IsLocked", 0);
}

void ReadLayoutAreaKeys(const char* file, int n, LayoutAreaKeys* out) {
  const std::string sec = StepSection(n);
  const char* s = sec.c_str();
  *out = LayoutAreaKeys();
  // The text is probed first to tell an absent key from a zero: absent leaves -1, which
  // ApplyLayoutAreaKeys skips, while "0" is applied.
  if (!GetProfileText(file, s, "Fixed_Width", "", 31).empty())
    out->fixedWidth = GetProfileIntKey(file, s, "Fixed_Width", 0);
  if (!GetProfileText(file, s, "Fixed_Height", "", 31).empty())
    out->fixedHeight = GetProfileIntKey(file, s, "Fixed_Height", 0);
  out->oneCanShowSwitch = GetProfileIntKey(file, s, "OneCanShowSwitch", 0);
  out->switchBarPos = GetProfileIntKey(file, s, "SwitchBarPos", 0);
  out->switchBarStyle = GetProfileIntKey(file, s, "SwitchBarStyle", 0);
}

BOOL ParseLayoutSecurity(const char* text, int* market, char code[23]) {
  // Cleared before the search, so a FALSE result leaves an empty code and an untouched market.
  code[0] = 0;
  const char* us = text ? std::strchr(text, '_') : nullptr;
  if (!us) return FALSE;
  *market = std::atoi(text);
  // Everything after the first underscore is the code: "1_600801" gives market 1 and "600801". The
  // limit of 22 leaves the last of the 23 bytes for the terminator.
  size_t n = std::strlen(us + 1);
  if (n > 22) n = 22;
  std::memcpy(code, us + 1, n);
  code[n] = 0;
  return TRUE;
}

std::string DefaultGroupSecurityText(int i) {
  char s[24];
  // Group 1 gives "1_600800" and group 20 gives "1_600819".
  std::snprintf(s, sizeof s, "1_6008%02d", i - 1);
  return s;
}

CLayoutFileWriter::CLayoutFileWriter(std::string file) : m_file(std::move(file)) {
  // The copy lies in the same folder as the file, so Commit's move is a rename within one volume.
  m_temp = m_file + ".new";
  DeleteFileA(m_temp.c_str());
  if (QelFileExists(m_file.c_str())) {
    // If the copy cannot be made, m_open stays FALSE: later writes do nothing and Commit returns
    // FALSE.
    m_open = CopyFileA(m_file.c_str(), m_temp.c_str(), FALSE);
  } else {
    // A new file: an empty copy that the first write fills.
    FILE* f = std::fopen(QelOsPath(m_temp.c_str()).c_str(), "wb");
    m_open = f != nullptr;
    if (f) std::fclose(f);
  }
}

CLayoutFileWriter::~CLayoutFileWriter() {
  // m_open is still set here when no Commit succeeded, and the copy is then discarded.
  if (m_open) DeleteFileA(m_temp.c_str());
}

void CLayoutFileWriter::Write(const char* section, const char* key, const char* value) {
  // One failed write is remembered and makes Commit refuse, so a partly written copy never
  // replaces the file.
  if (m_open && !WritePrivateProfileString(section, key, value, m_temp.c_str())) m_failed = TRUE;
}

void CLayoutFileWriter::WriteInt(const char* section, const char* key, int value) {
  char s[16];
  std::snprintf(s, sizeof s, "%d", value);
  Write(section, key, s);
}

BOOL CLayoutFileWriter::Commit() {
  if (!m_open || m_failed) return FALSE;
  const BOOL ok = MoveFileExA(m_temp.c_str(), m_file.c_str(), MOVEFILE_REPLACE_EXISTING);
  // Clearing m_open marks the copy as gone: the destructor leaves it alone, and later writes and
  // commits are refused. After a failed move it stays set, so Commit can be tried again.
  if (ok) m_open = FALSE;
  return ok;
}
