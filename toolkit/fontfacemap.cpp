// The font face map: entries "face=family" of fontmap.ini [FontMap], matched against the faces of
// the font roles (ASCII without case, Chinese faces through their code page 950 or 936 form).
#include "toolkit/fontfacemap.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "app/appdirs.h"
#include "platform/sys/codepage.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

namespace {

// Replaces font face names with configured families, using one process-wide table guarded by a
// mutex. LoadFontFaceMap and SetFontFaceMapping take UTF-8 pairs and store them through SetLocked
// as a trimmed, lower-cased UTF-8 key and a code page 950 family. MapFontFace goes the other way:
// it turns the face's bytes into UTF-8 key forms, searches the table and returns the stored
// family, or the face unchanged.
struct FaceMap {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> entries;   // lower-cased face -> family 950
};

FaceMap& Map() {
  // The object is never deleted, so a lookup made while statics are destroyed at exit still finds
  // a live mutex.
  static FaceMap* map = new FaceMap;
  return *map;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// The caller holds m.mutex, which is not recursive, so it must not be locked again here. The old
// entry goes first, which keeps keys unique: a later duplicate wins, and an empty family just
// removes.
void SetLocked(FaceMap& m, const std::string& face, const std::string& family) {
  std::string key = Lower(Trim(face));
  if (key.empty()) return;
  std::string fam = Trim(family);
  for (auto it = m.entries.begin(); it != m.entries.end(); ++it) {
    if (it->first == key) {
      m.entries.erase(it);
      break;
    }
  }
  if (!fam.empty()) m.entries.emplace_back(key, QelFromUtf8(fam, CP_BIG5));
}

}  // namespace

BOOL LoadFontFaceMap(const char* path) {
  FaceMap& m = Map();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.entries.clear();
  char programFile[MAX_PATH * 2];
  if (!path) {
    std::snprintf(programFile, sizeof programFile, "%sfontmap.ini", g_ProgramDir);
    path = programFile;
  }
  if (!QelFileExists(path)) return FALSE;
  std::vector<char> buf(32768);
  DWORD n = GetPrivateProfileSection("FontMap", buf.data(), DWORD(buf.size()), path);
  for (DWORD i = 0; i < n;) {
    std::string entry(&buf[i]);
    // Entries are NUL-terminated one after another, so "a=b" moves i on by 4.
    i += DWORD(entry.size()) + 1;
    size_t eq = entry.find('=');
    if (eq != std::string::npos) SetLocked(m, entry.substr(0, eq), entry.substr(eq + 1));
  }
  return TRUE;
}

void SetFontFaceMapping(const char* faceUtf8, const char* familyUtf8) {
  if (!faceUtf8) return;
  FaceMap& m = Map();
  std::lock_guard<std::mutex> lock(m.mutex);
  SetLocked(m, faceUtf8, familyUtf8 ? familyUtf8 : "");
}

void ClearFontFaceMap() {
  FaceMap& m = Map();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.entries.clear();
}

std::string MapFontFace(const char* face) {
  std::string f = face ? face : "";
  FaceMap& m = Map();
  std::lock_guard<std::mutex> lock(m.mutex);
  if (m.entries.empty() || f.empty()) return f;
  std::vector<std::string> forms;
  if (IsAscii(f)) {
    forms.push_back(Lower(f));
  } else {
    // Without knowing the code page both readings are tried, 950 first.
    forms.push_back(Lower(QelToUtf8(f, CP_BIG5)));
    forms.push_back(Lower(QelToUtf8(f, CP_GB)));
  }
  for (const auto& form : forms)
    for (const auto& [key, family] : m.entries)
      if (key == form) return family;
  return f;
}
