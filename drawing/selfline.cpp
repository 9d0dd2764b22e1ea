// CSelfLineMgr: the store half (records in memory and in qelline.dat).
#include "drawing/selfline.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include <unistd.h>

#include "app/appdirs.h"
#include "app/globalstate.h"
#include "app/settings/usersettings.h"
#include "app/util/appmsgbox.h"
#include "platform/docview/winapp.h"
#include "platform/gdi/gdiobj.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"
#include "platform/win/winuser.h"
#include "platform/wnd/wnd.h"
#include "records/stockrecs.h"

CSelfLineMgr* g_pSelfLineMgr = nullptr;

namespace {

bool IsTextTool(LONG tool) { return tool == kToolText || tool == kToolFixedText; }

// Whole GB characters within n bytes: a lead byte (0x81..0xFE) takes its trail byte with it.
size_t WholeGbPrefix(const char* s, size_t n) {
  size_t i = 0;
  while (i < n && s[i]) {
    const unsigned char c = (unsigned char)s[i];
    const size_t step = c >= 0x81 && c <= 0xFE ? 2 : 1;
    // A lead byte whose trail byte lies past n or is the terminator is left out, so the cut never
    // leaves half a character.
    if (i + step > n || (step == 2 && !s[i + 1])) break;
    i += step;
  }
  return i;
}

// Reads the whole file; false when it cannot be opened.
bool ReadFile(const std::string& path, std::vector<char>* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  std::fclose(f);
  return true;
}

}  // namespace

int GetToolAnchorCount(int tool) {
  if (tool < 4106 || tool > 4150) return 0;
  switch (tool) {
    case 4118: case 4122: case 4123: case 4133: case 4134: case 4135: case 4138:
      return 1;
    case 4124: case 4125: case 4128: case 4132: case 4136: case 4140: case 4144:
      return 3;
    default:
      return 2;
  }
}

// The wave tools store more points than the user anchors: these counts equal what WaveToolTemplate
// returns for the same tools.
int GetToolPointCount(int tool) {
  switch (tool) {
    case kToolMTop: return 5;
    case kToolHeadShoulders: return 7;
    case kToolFiveWaves: return 6;
    case kToolThreeWaves: return 4;
    case kToolEightWaves: return 9;
    default: return GetToolAnchorCount(tool);
  }
}

// Extends two anchors into a full wave shape, with points spaced evenly by the anchors' x distance
// and heights derived from h. out must have room for up to 9 points. Returns the number written,
// or 0 for a tool without a template.
int WaveToolTemplate(int tool, POINT p0, POINT p1, POINT* out) {
  const int y0 = p0.y, y1 = p1.y, h = y1 - y0;
  int ys[9] = {y0, y1};
  int n = 0;
  switch (tool) {
    case kToolThreeWaves:
      n = 4;
      // Goes back three quarters of the first leg, then 5/4 of it forward: y0 = 100 and y1 = 40
      // give 85 and then 10.
      ys[2] = y1 + 3 * (y0 - y1) / 4;
      ys[3] = ys[2] + 5 * h / 4;
      break;
    case kToolMTop:
      n = 5;
      ys[2] = y0, ys[3] = y1, ys[4] = y0;
      break;
    case kToolHeadShoulders:
      n = 7;
      // The head reaches twice as far from y0 as the shoulders: y0 = 100 and y1 = 40 put it at
      // -20.
      ys[2] = y0, ys[3] = 2 * y1 - y0, ys[4] = y0, ys[5] = y1, ys[6] = y0;
      break;
    case kToolFiveWaves:
    case kToolEightWaves:
      n = tool == kToolFiveWaves ? 6 : 9;
      // Each height builds on the one before, so the order matters. With y0 = 100 and y1 = 40 the
      // points from ys[2] on are 80, -20, 0, -60, and for eight waves also 40, -20, 60.
      ys[2] = y1 + 2 * (y0 - y1) / 3;
      ys[3] = ys[2] + 5 * h / 3;
      ys[4] = ys[3] - h / 3;
      ys[5] = ys[4] + h;
      if (n == 9) {
        ys[6] = ys[5] - 5 * h / 3;
        ys[7] = ys[6] + h;
        ys[8] = ys[7] - 4 * h / 3;
      }
      break;
    default:
      return 0;
  }
  for (int k = 0; k < n; ++k) out[k] = POINT{p0.x + k * (p1.x - p0.x), ys[k]};
  return n;
}

// Points 0 and 1 have their own fields and points 2 to 8 lie in TimeN[0] to TimeN[6]. A text tool
// has only point 0; its other indices, like those out of range, read as 0.
LONG SelfLinePointTime(const SELFLINE& l, int i) {
  if (i == 0) return l.Time0;
  if (i == 1) return IsTextTool(l.ToolId) ? 0 : l.Time1;
  if (i >= 2 && i <= 8 && !IsTextTool(l.ToolId)) return l.TimeN[i - 2];
  return 0;
}

float SelfLinePointPrice(const SELFLINE& l, int i) {
  if (i == 0) return l.Price0;
  if (i == 1) return IsTextTool(l.ToolId) ? 0.f : l.Price1;
  if (i >= 2 && i <= 8 && !IsTextTool(l.ToolId)) return l.PriceN[i - 2];
  return 0.f;
}

// Uses the same index mapping as the two getters; writes they would read back as 0 are ignored.
void SetSelfLinePointValue(SELFLINE* l, int i, LONG time, float price) {
  if (i == 0) {
    l->Time0 = time, l->Price0 = price;
  } else if (IsTextTool(l->ToolId)) {
    return;
  } else if (i == 1) {
    l->Time1 = time, l->Price1 = price;
  } else if (i >= 2 && i <= 8) {
    l->TimeN[i - 2] = time, l->PriceN[i - 2] = price;
  }
}

// The whole field is zeroed first, so no bytes of a longer earlier text remain. Null leaves the
// text empty.
void SetSelfLineText(SELFLINE* l, const char* gb) {
  std::memset(l->Text, 0, sizeof l->Text);
  if (!gb) return;
  const size_t n = WholeGbPrefix(gb, kSelfLineTextMax);
  std::memcpy(l->Text, gb, n);
}

POINT FixedTextPoint(SELFLINE* l, const RECT& r) {
  l->Time0 = std::clamp<LONG>(l->Time0, 100, 9900);
  l->Price0 = std::clamp(l->Price0, 100.f, 9900.f);
  return POINT{r.left + (int)((long long)(r.right - r.left) * l->Time0 / 10000),
               r.top + (int)((r.bottom - r.top) * l->Price0 * 0.0001)};
}

void SetFixedTextPoint(SELFLINE* l, const RECT& r, int x, int y) {
  // A minimum of 1 keeps an empty rectangle from causing a division by zero.
  const int w = std::max<int>(1, r.right - r.left), h = std::max<int>(1, r.bottom - r.top);
  l->Time0 = std::clamp<LONG>((x - r.left) * 10000 / w, 100, 9900);
  l->Price0 = (float)std::clamp<LONG>((y - r.top) * 10000 / h, 100, 9900);
}

// With DefaultLine at 1 only StyleSet is cleared and the other style fields keep what the caller
// put there.
void ApplyDrawingDefaults(SELFLINE* l) {
  if (IsTextTool(l->ToolId)) return;
  if (UserSettings.DefaultLine == 1) {
    l->StyleSet = 0;
    return;
  }
  l->StyleSet = 1;
  l->PenStyle = UserSettings.LineStyle;
  l->Width = UserSettings.LineWidth;
  l->Color = (COLORREF)UserSettings.LineColor;
  l->HExtendMode = (BYTE)UserSettings.HEXTEND;
  l->VExtendMode = (BYTE)UserSettings.VEXTEND;
}

CSelfLineMgr::CSelfLineMgr() {
  m_pLabelFont = new CFont;
  m_pLabelFont->CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           ANTIALIASED_QUALITY, 0, "Arial");
}

CSelfLineMgr::~CSelfLineMgr() {
  if (m_pLabelFont) m_pLabelFont->DeleteObject();
  delete m_pLabelFont;
}

void CSelfLineMgr::SetFolder(const char* folder) {
  m_strFolder = folder ? folder : "";
  // -1 means the stored value is unknown, so the next Save checks the user.ini of the new folder.
  m_nShowAllWritten = -1;
}

// The name is appended as it is, so the folder must end with its separator.
std::string CSelfLineMgr::Path(const char* name) const {
  return (m_strFolder.empty() ? std::string(g_UserDir) : m_strFolder) + name;
}

// Grows with 200 records to spare: a request for 1000 reserves 1200, and the next growth comes at
// 1201. Running out of memory returns 0 and leaves the lines as they were. Growth moves the
// records, so pointers from GetLines become invalid.
int CSelfLineMgr::Reserve(int n) {
  if (n <= 0) return 0;
  if (m_nCapacity >= (size_t)n) return 1;
  try {
    m_Lines.reserve((size_t)n + 200);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_nCapacity = (size_t)n + 200;
  return 1;
}

void CSelfLineMgr::ForceTerminators(SELFLINE* l) { ForceSelfLineTerminators(l); }

// Records are copied from files as raw bytes, so their strings may lack an end. FindAlertLine
// compares Code with strcmp and relies on this.
void ForceSelfLineTerminators(SELFLINE* l) {
  l->Code[22] = 0;
  l->WindowName[13] = 0;
  if (IsTextTool(l->ToolId)) {
    // The text keeps 200 bytes; the size its drawing reads is held to 1..50.
    std::memset(l->Text + kSelfLineTextMax, 0, sizeof l->Text - kSelfLineTextMax);
    if (l->FontSize < 1) l->FontSize = 1;
    if (l->FontSize > 50) l->FontSize = 50;
  }
}

// Positions are stored in ascending order, which lets FindAlertLine return the nearest match after
// a given index. Must run after any change that moves records.
void CSelfLineMgr::RebuildAlertIndex() {
  m_AlertIndex.clear();
  for (int i = 0; i < GetCount(); ++i)
    if (m_Lines[i].ToolId == kToolAlert) m_AlertIndex.push_back(i);
}

void CSelfLineMgr::Load() {
  // Set even when no file is found, since Save writes the lines only after a Load.
  m_nLoaded = 1;
  m_nShowAllWritten = -1;
  m_Lines.clear();
  m_AlertIndex.clear();
  std::vector<char> bytes;
  if (ReadFile(QelOsPath(Path("qelline.dat")), &bytes) && !bytes.empty()) {
    // The division drops an incomplete record at the end of the file.
    const size_t records = bytes.size() / kSelfLineSize;
    if (records > 0 && Reserve((int)std::min<size_t>(records, kMaxSelfLines))) {
      const size_t n = std::min<size_t>(records, kMaxSelfLines);
      m_Lines.resize(n);
      std::memcpy(m_Lines.data(), bytes.data(), n * kSelfLineSize);
    }
    for (auto& l : m_Lines) ForceTerminators(&l);
    RebuildAlertIndex();
    PurgeStale();
  } else {
    // ReadFile appends to its vector, so it has to start empty.
    bytes.clear();
    if (ReadFile(QelOsPath(Path("line.dat")), &bytes)) {
      const size_t records = std::min<size_t>(bytes.size() / kLegacyLineSize, kMaxSelfLines);
      if (records > 0 && Reserve((int)records)) {
        // Starts from zeroed records, as the older layout does not supply every field.
        m_Lines.assign(records, SELFLINE{});
        for (size_t i = 0; i < records; ++i) {
          const char* r = bytes.data() + i * kLegacyLineSize;
          SELFLINE& l = m_Lines[i];
          l.Market = (BYTE)r[0];
          std::memcpy(l.Code, r + 1, 6);
          l.Decimals = (BYTE)r[8];
          std::memcpy(l.WindowName, r + 9, 9);
          // From byte 19 on, the old record matches the present one from offset 99, so the rest is
          // copied as one block.
          std::memcpy(reinterpret_cast<char*>(&l) + 99, r + 19, kLegacyLineSize - 19);
          ForceTerminators(&l);
        }
      }
      RebuildAlertIndex();
      PurgeStale();
      // Only noted here: Save removes line.dat once the new file is in place, so a failed save can
      // import it again.
      m_nLegacyImported = 1;
    }
  }
  if (UserSettings.bDrawToolBarShow)
    m_nShowAll = GetPrivateProfileInt("Other", "bShowAllSelfLine", 1, Path("user.ini").c_str()) ? 1 : 0;
}

int CSelfLineMgr::Save() {
  // The setting is written when it differs from what the file holds (a profile write is synced).
  const std::string ini = Path("user.ini");
  // The default of -1 differs from both 0 and 1, so a missing key is written too.
  if (m_nShowAllWritten != m_nShowAll &&
      (int)GetPrivateProfileInt("Other", "bShowAllSelfLine", -1, ini.c_str()) != m_nShowAll)
    WritePrivateProfileString("Other", "bShowAllSelfLine", m_nShowAll ? "1" : "0", ini.c_str());
  m_nShowAllWritten = m_nShowAll;
  // Without a Load the list in memory does not reflect the file, so writing it would replace the
  // stored lines.
  if (!m_nLoaded) return 1;
  // Drops the lines MarkDeleted has marked and renumbers the rest, so positions held from before a
  // save may no longer fit.
  Compact();
  // Through a temporary file renamed over the old one: a failed write keeps the old lines.
  const std::string path = QelOsPath(Path("qelline.dat")), temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f != nullptr;
  if (ok && !m_Lines.empty())
    ok = std::fwrite(m_Lines.data(), kSelfLineSize, m_Lines.size(), f) == m_Lines.size();
  // Closing comes before the rename, and a flush error here keeps the old file.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    if (f) ::unlink(temp.c_str());
    return 0;
  }
  if (m_nLegacyImported) {
    ::unlink(QelOsPath(Path("line.dat")).c_str());
    m_nLegacyImported = 0;
  }
  return 1;
}

int CSelfLineMgr::ShowMessage(const char* gb, UINT style) {
  CWnd* main = AfxGetMainWnd();
  return AppMessageBox(main ? main->GetSafeHwnd() : nullptr, gb, style);
}

void CSelfLineMgr::PostAdded(int tool) {
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(kMsgSelfLineAdded, tool, 0);
}

int CSelfLineMgr::AddLine(const SELFLINE* line) {
  if (!line) return 0;
  if (GetCount() >= kMaxSelfLines) {
    ShowMessage("不能再画新的线了,已经有60万根线了,清理一下!", MB_ICONWARNING);
    return 0;
  }
  if (!Reserve(GetCount() + 1)) {
    ShowMessage("添加画线时内存不足!", MB_ICONWARNING);
    return 0;
  }
  m_Lines.push_back(*line);
  SELFLINE& l = m_Lines.back();
  const int index = GetCount() - 1;
  // Any value of 0 or more marks the line as live for Compact.
  l.LineId = index;
  // PurgeStale compares these dates with the current one to drop old intraday lines, reading
  // TextDate for kToolText and CreateDate for the line tools.
  if (IsTextTool(l.ToolId)) l.TextDate = g_lCurrDate;
  else l.CreateDate = g_lCurrDate;
  if (l.ToolId == kToolAlert) m_AlertIndex.push_back(index);
  if (AfxGetMainWnd()) Save();
  PostAdded(l.ToolId);
  return 1;
}

BYTE CSelfLineMgr::IsLocked(int i) const { return i >= 0 && i < GetCount() ? m_Lines[i].Locked : 0; }

int CSelfLineMgr::ToggleLock(int i) {
  if (i < 0 || i >= GetCount()) return 0;
  m_Lines[i].Locked = m_Lines[i].Locked ? 0 : 1;
  return 1;
}

// A negative index marks every unlocked line; locked ones are skipped either way. The records stay
// in place and in the count until Compact runs.
void CSelfLineMgr::MarkDeleted(int i) {
  if (i < 0) {
    for (auto& l : m_Lines)
      if (!l.Locked) l.LineId = -1;
  } else if (i < GetCount() && !m_Lines[i].Locked) {
    m_Lines[i].LineId = -1;
  }
}

// Closes the gaps in place and keeps the order: with ids 0, -1, 2 the third record moves to slot 1
// and gets LineId 1.
void CSelfLineMgr::Compact() {
  size_t kept = 0;
  for (size_t i = 0; i < m_Lines.size(); ++i) {
    if (m_Lines[i].LineId < 0) continue;
    if (kept != i) m_Lines[kept] = m_Lines[i];
    m_Lines[kept].LineId = (LONG)kept;
    ++kept;
  }
  m_Lines.resize(kept);
  RebuildAlertIndex();
}

// Lines of periods 0 to 24 stay regardless of date. Intraday lines stay for the current date only,
// except fixed text, which has no date limit. Any other period is dropped, and a lock does not
// protect a line here.
void CSelfLineMgr::PurgeStale() {
  const LONG today = g_lCurrDate;
  for (auto& l : m_Lines) {
    bool keep;
    if (l.Period >= 0 && l.Period <= 24) keep = true;
    else if (l.Period == kPeriodIntraday)
      keep = l.ToolId == kToolFixedText ||
             (l.ToolId == kToolText ? l.TextDate == today : l.CreateDate == today);
    else keep = false;
    // The 0 is a placeholder for keeping the line; Compact then assigns the real position.
    l.LineId = keep ? 0 : -1;
  }
  Compact();
}

// Hands out the manager's own storage, which the caller must not free and which adding or
// replacing lines can move. The count includes lines marked as deleted.
int CSelfLineMgr::GetLines(SELFLINE** out) {
  if (out) *out = m_Lines.empty() ? nullptr : m_Lines.data();
  return GetCount();
}

// A null list or a count of 0 or less clears everything and returns 1. Too many lines or too
// little memory returns 0 with the old lines intact. Nothing is written to disk here.
int CSelfLineMgr::ReplaceAll(const SELFLINE* lines, int count) {
  if (count > 0 && lines) {
    if (count > kMaxSelfLines || !Reserve(count)) return 0;
    m_Lines.assign(lines, lines + count);
    for (auto& l : m_Lines) ForceTerminators(&l);
    RebuildAlertIndex();
    return 1;
  }
  m_Lines.clear();
  m_AlertIndex.clear();
  return 1;
}

// Pass -1 to start and then the last result to go on to the next match; -1 comes back at the end.
// The upper bound test skips index entries beyond the present list.
int CSelfLineMgr::FindAlertLine(const StockInfo* stock, int after) const {
  if (!stock) return -1;
  for (int i : m_AlertIndex) {
    if (i <= after || i >= GetCount()) continue;
    const SELFLINE& l = m_Lines[i];
    if (l.Market == stock->nMarket && std::strcmp(l.Code, stock->Code) == 0) return i;
  }
  return -1;
}
