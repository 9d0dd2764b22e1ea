// CString: GB double-byte characters survive case mapping, searching and trimming; edits at the
// edges of the string; printf formatting of long texts; the writable buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sys/cstring.h"

namespace {

// A GBK character whose trail byte is 'a', one whose trail is '\', and one whose trail is 'A'.
const char kTrailA[] = "\x81\x61";
const char kTrailBackslash[] = "\x81\x5C";
const char kTrailUpperA[] = "\x81\x41";

TEST(CString, CaseMappingLeavesDoubleByteCharactersAlone) {
  CString s = CString("ab") + kTrailA + "cd" + "行情";
  s.MakeUpper();
  EXPECT_EQ(std::string("AB\x81\x61" "CD") + "行情", s.Str());
  CString t = CString(kTrailUpperA) + "XY";
  t.MakeLower();
  EXPECT_EQ(std::string("\x81\x41xy"), t.Str());
  // Compared without case only where a byte is an ASCII letter of its own.
  EXPECT_NE(0, CString(kTrailA).CompareNoCase(kTrailUpperA));
  EXPECT_EQ(0, CString("Connect.CFG").CompareNoCase("connect.cfg"));
  EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
  EXPECT_GT(CString("b").Compare("a"), 0);
  EXPECT_GT(CString("\xB0\xA1").Compare("a"), 0);   // bytes compare unsigned
}

TEST(CString, SearchesMatchOnCharacterBoundariesOnly) {
  CString path = CString("D:\\") + kTrailBackslash + "\\x.cfg";
  EXPECT_EQ(5, path.ReverseFind('\\'));   // not the trail byte at offset 4
  EXPECT_EQ(2, path.Find('\\'));
  EXPECT_EQ(5, path.Find('\\', 3));
  CString s = CString(kTrailA) + "a";
  EXPECT_EQ(2, s.Find('a'));
  EXPECT_EQ(2, s.Find("a"));
  EXPECT_EQ(-1, s.Find("zz"));
  EXPECT_EQ(0, s.Find(""));
  EXPECT_EQ(-1, s.Find("a", 9));
  EXPECT_EQ(2, s.FindOneOf("xa"));
  EXPECT_EQ(1, s.Replace('a', 'b'));
  EXPECT_EQ(std::string("\x81\x61" "b"), s.Str());
  CString r = CString(kTrailA) + "aXa";
  EXPECT_EQ(1, r.Remove('X'));
  EXPECT_EQ(2, r.Remove('a'));
  EXPECT_EQ(std::string(kTrailA), r.Str());
  EXPECT_EQ(2, CString("行情").FindOneOf("x情"));
}

TEST(CString, ReplaceInsertDeleteAndPieces) {
  CString s("a--b--c");
  EXPECT_EQ(2, s.Replace("--", "+++"));
  EXPECT_EQ("a+++b+++c", s);
  EXPECT_EQ(0, s.Replace("", "x"));
  EXPECT_EQ(2, s.Replace("+++", ""));
  EXPECT_EQ("abc", s);
  EXPECT_EQ(4, s.Insert(1, 'X'));
  EXPECT_EQ(6, s.Insert(99, "yz"));
  EXPECT_EQ("aXbcyz", s);
  EXPECT_EQ(3, s.Delete(1, 3));
  EXPECT_EQ("ayz", s);
  EXPECT_EQ(3, s.Delete(5, 1));
  EXPECT_EQ("", s.Left(-1));
  EXPECT_EQ("ayz", s.Left(10));
  EXPECT_EQ("yz", s.Right(2));
  EXPECT_EQ("ayz", s.Right(10));
  EXPECT_EQ("yz", s.Mid(1));
  EXPECT_EQ("y", s.Mid(1, 1));
  EXPECT_EQ("", s.Mid(3));
  EXPECT_EQ("ay", s.Mid(-2, 2));
  EXPECT_EQ('z', s[2]);
  EXPECT_EQ('z', s[size_t{2}]);
  EXPECT_EQ(0, s.GetAt(7));
  s.SetAt(0, 'A');
  EXPECT_EQ("Ayz", s);
  EXPECT_EQ("abc", CString("abc-def").SpanExcluding("-"));
  EXPECT_EQ("123", CString("123abc").SpanIncluding("0123456789"));
  EXPECT_EQ("情行", CString("行情").MakeReverse());
  EXPECT_EQ("xxx", CString('x', 3));
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(CString, Trimming) {
  EXPECT_EQ("a b", CString(" \t a b \r\n").Trim());
  EXPECT_EQ("a b \r\n", CString(" \t a b \r\n").TrimLeft());
  EXPECT_EQ("xxabc", CString("xxabcxx").TrimRight('x'));
  EXPECT_EQ("abc", CString("-=abc=-").Trim("=-"));
  // A set holding a double-byte character trims it whole and nothing of its neighbours.
  EXPECT_EQ("a", CString("行a行行").Trim("行"));
  CString gb = CString(kTrailA) + " ";
  EXPECT_EQ(std::string(kTrailA), gb.Trim().Str());
  EXPECT_EQ(std::string(kTrailA), CString(kTrailA).TrimRight("a").Str());
}

TEST(CString, FormatLongTextsAndItsOwnBuffer) {
  std::string big(10000, 'q');
  CString s;
  s.Format("%s|%d|%05.1f|%s", big.c_str(), -12, 3.14159, "行情");
  EXPECT_EQ(big + "|-12|003.1|" + "行情", s.Str());
  s.AppendFormat("<%x>", 255);
  EXPECT_EQ(big.size() + 11 + 4 + 4, static_cast<size_t>(s.GetLength()));
  // An argument pointing into the string itself.
  CString self("abc");
  self.Format("%s%s", self.GetString(), self.GetString());
  EXPECT_EQ("abcabc", self);
  CString empty;
  empty.Format("%s", "");
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(CString, GetBufferAndReleaseBuffer) {
  CString s("old");
  char* p = s.GetBuffer(100);
  EXPECT_STREQ("old", p);
  std::strcpy(p, "a new value");
  s.ReleaseBuffer();
  EXPECT_EQ("a new value", s);
  EXPECT_EQ(11, s.GetLength());
  p = s.GetBuffer(0);
  p[0] = 'A';
  s.ReleaseBuffer(5);
  EXPECT_EQ("A new", s);
  p = s.GetBufferSetLength(3);
  EXPECT_EQ(3, s.GetLength());
  s.ReleaseBuffer(99);   // beyond the buffer: the length stays
  EXPECT_EQ("A n", s);
  s.GetBuffer(10)[0] = 0;
  s.ReleaseBuffer();
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, OperatorsAndComparisons) {
  CString a("ab");
  CString b = a + 'c' + "d" + CString("e");
  EXPECT_EQ("abcde", b);
  EXPECT_EQ("xab", 'x' + a);
  EXPECT_EQ("yab", "y" + a);
  a += "c";
  a += 'd';
  EXPECT_TRUE(a == "abcd");
  EXPECT_TRUE("abcd" == a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > "abc");
  EXPECT_TRUE(a <= CString("abcd"));
  EXPECT_TRUE(a >= "abcd");
  EXPECT_STREQ("abcd", static_cast<LPCTSTR>(a));
  a.Empty();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_STREQ("", static_cast<LPCTSTR>(a));
}

}  // namespace
