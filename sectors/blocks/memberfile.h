// Reading and writing a sector member file as lines: the trimmed keys, the byte ranges of the
// lines, and the check that a stem or user name can stand as one file-name part.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// No separator, drive colon, parent step, wildcard or control character; not empty.
bool IsPlainFilePart(const std::string& s);
// <user folder>blocknew\<stem>.blk; false when the stem is no plain file-name part.
bool MemberFilePathOfStem(const char* stem, char* out, size_t size);
// The non-empty trimmed lines; a missing file has none.
std::vector<std::string> ReadMemberKeys(const char* path);
// The whole file; false when it cannot be opened.
bool ReadMemberFile(const char* path, std::string& bytes);
// Replaces the file whole (a temporary renamed over it).
bool WriteMemberFile(const char* path, const std::string& bytes);
std::string TrimmedLine(const std::string& s);

// One line: [begin, end) its text without CR LF, [begin, next) with its break.
struct MemberLine {
  size_t begin, end, next;
};
std::vector<MemberLine> SplitMemberLines(const std::string& bytes);
