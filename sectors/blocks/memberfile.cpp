// Sector member files as lines of text: split, trimmed, read and replaced whole.
#include "sectors/blocks/memberfile.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "platform/sys/files.h"

bool IsPlainFilePart(const std::string& s) {
  // ".." is refused anywhere in the text, so "a..b" fails as well as a parent step.
  if (s.empty() || s == "." || s.find("..") != std::string::npos) return false;
  // Unsigned, because bytes of Chinese text above 0x7F would be negative as plain char and be
  // taken for control characters.
  for (unsigned char c : s)
    if (c < 0x20 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      return false;
  return true;
}

bool MemberFilePathOfStem(const char* stem, char* out, size_t size) {
  if (!stem || !IsPlainFilePart(stem)) return false;
  int n = std::snprintf(out, size, "%sblocknew\\%s.blk", g_UserDir, stem);
  // snprintf returns the length it needed, so n >= size means the path was cut; a cut path could
  // name another file and is refused.
  return n > 0 && (size_t)n < size;
}

std::string TrimmedLine(const std::string& s) {
  // Both ends move inwards and stop when they meet, so a line of blanks gives an empty string.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace((unsigned char)s[b])) ++b;
  while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::vector<MemberLine> SplitMemberLines(const std::string& bytes) {
  std::vector<MemberLine> lines;
  size_t p = 0;
  // "ab\r\ncd" gives {0, 2, 4} and {4, 6, 6}. The [begin, next) ranges join without gaps and cover
  // the whole text, and a final line break adds no empty line.
  while (p < bytes.size()) {
    size_t lf = bytes.find('\n', p);
    size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
    size_t end = lf == std::string::npos ? bytes.size() : lf;
    // The end > p test keeps an empty line at the start of the file from reading before the first
    // byte.
    if (end > p && bytes[end - 1] == '\r') --end;
    lines.push_back({p, end, next});
    p = next;
  }
  return lines;
}

bool ReadMemberFile(const char* path, std::string& bytes) {
  bytes.clear();
  // Binary mode keeps CR LF as stored, so line ranges are true byte offsets in the file.
  FILE* f = GbFileOpen(path, "rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return true;
}

std::vector<std::string> ReadMemberKeys(const char* path) {
  std::string bytes;
  std::vector<std::string> keys;
  if (!ReadMemberFile(path, bytes)) return keys;
  for (const MemberLine& l : SplitMemberLines(bytes)) {
    std::string k = TrimmedLine(bytes.substr(l.begin, l.end - l.begin));
    if (!k.empty()) keys.push_back(k);
  }
  return keys;
}

bool WriteMemberFile(const char* path, const std::string& bytes) {
  std::error_code ec;
  // The error_code form reports a failure without throwing. The code is not examined; the result
  // is that of the replacement alone.
  std::filesystem::create_directories(std::filesystem::path(QelOsPath(path)).parent_path(), ec);
  return GbFileReplace(path, bytes.data(), bytes.size());
}
