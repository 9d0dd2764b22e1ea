// The add-in's support library: block heaps, the string cache, text helpers, the XML engine
// (escapes, marks and declarations, layout) and the profile layer (defaults, lists).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "addin/support/blockheap.h"
#include "addin/support/resstrings.h"
#include "addin/support/textutil.h"
#include "addin/support/xmldoc.h"
#include "addin/support/xmlprofile.h"
#include "platform/wnd/msgbox.h"

using ivrana::CBlockHeap;

namespace {

// Silences message boxes for the whole run, then tests the support library from block heaps up to
// profiles. Most XML tests are round trips: a document is built or parsed, saved to text, and the
// text is searched or parsed again. Strings in memory are in code page 936, and the page of the
// saved text is chosen per call. The string cache works on a current table held outside the test,
// so the order of its calls matters. The profile tests run a storing and a loading profile over
// one document, so the second sees what the first wrote.
struct NoBoxes {
  NoBoxes() { QelSetMessageBoxHook([](HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }); }
};
// Its constructor runs during static initialization, so the hook is in place before the first test
// and a box can't halt the run.
NoBoxes g_noBoxes;

TEST(BlockHeap, ChunksLimitsAndFirstInFirstOutReuse) {
  CBlockHeap* h = ivrana::CreateBlockHeap("T", 7, 1, 128, 16, 0, true);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetTag(), 7);
  // A set drops repeated pointers, so a size of 128 means that no block was handed out twice.
  std::set<void*> seen;
  for (int i = 0; i < 128; ++i) seen.insert(h->Alloc());
  EXPECT_EQ(seen.size(), 128u);
  EXPECT_EQ(h->GetChunkCount(), 1u);   // 128 blocks without a new chunk
  void* extra = h->Alloc();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(h->GetChunkCount(), 2u);   // the 129th adds one
  EXPECT_EQ(h->GetLiveCount(), 129u);
  ivrana::DestroyBlockHeap(h);   // releases the blocks still handed out

  // The limit of 100 blocks comes out as 128, one full chunk, so the 129th request fails rather
  // than the 101st.
  CBlockHeap* limited = ivrana::CreateBlockHeap("L", 0, 1, 128, 8, 100, true);
  EXPECT_EQ(limited->GetMaxBlocks(), 128u);
  std::vector<void*> all;
  for (int i = 0; i < 128; ++i) all.push_back(limited->Alloc());
  EXPECT_EQ(limited->Alloc(), nullptr);   // no new chunk at the limit
  void* a = all[5];
  void* b = all[9];
  limited->Free(a);
  limited->Free(b);
  // Were b queued twice, two later Alloc calls would return the same block to two owners. The free
  // count of 2 shows it was not.
  limited->Free(b);   // a second free of the same block is refused
  EXPECT_EQ(limited->GetFreeCount(), 2u);
  EXPECT_EQ(limited->Alloc(), a);   // freed blocks come back first in, first out
  EXPECT_EQ(limited->Alloc(), b);
  EXPECT_EQ(limited->Alloc(), nullptr);
  EXPECT_EQ(limited->GetLiveCount(), 128u);
  // The walk starts from the value -1, and the cursor goes back into NextLive at each step. A null
  // cursor or a false return ends it.
  void* cursor = (void*)-1;
  size_t walked = 0;
  while (cursor && limited->NextLive(&cursor)) ++walked;
  EXPECT_EQ(walked, 128u);
  ivrana::DestroyBlockHeap(limited);
  ivrana::DestroyBlockHeap(nullptr);
}

const ResStringEntry kTable[] = {{1, "one"}, {2, "two"}, {300, "a longer text of thirty bytes"}};
const ResStringEntry kOther[] = {{1, "uno"}};
// The addresses of these two objects are sure to differ, so they can act as two module handles
// without loading a module.
char g_modA, g_modB;

TEST(ResStrings, CachesPerModuleAndStopsAtAFullArena) {
  HINSTANCE a = reinterpret_cast<HINSTANCE>(&g_modA);
  HINSTANCE b = reinterpret_cast<HINSTANCE>(&g_modB);
  RegisterBuiltinStrings(a, kTable, 3);
  RegisterBuiltinStrings(b, kOther, 1);
  CResStringTable t;
  // This also makes t the current table, the one GetResString uses when it is given only an id.
  // The size of 100 is raised to 2048, and a null name becomes "noname".
  InitResStrings(&t, a, nullptr, 100);   // below the least arena
  EXPECT_EQ(t.ArenaSize(), 2048u);
  EXPECT_STREQ(t.Name(), "noname");
  const char* one = GetResString(1);
  EXPECT_STREQ(one, "one");
  EXPECT_EQ(GetResString(&t, 1 + 0x10000), one);   // low 16 bits, the same cached pointer
  EXPECT_STREQ(GetResString(999), "");
  // A reset must drop the cached texts, or id 1 would still give "one". Resetting with null goes
  // back to the module given at initialization.
  ResetResStrings(&t, b);
  EXPECT_STREQ(GetResString(1), "uno");
  ResetResStrings(&t, nullptr);
  EXPECT_STREQ(GetResString(1), "one");

  // Fill the arena to within 2 bytes of its end: cached ids still work, new ones are empty.
  InitResStrings(&t, a, "x", 2048);
  const char* cached = GetResString(1);
  size_t used = t.Used();
  GetResString(1);
  EXPECT_EQ(t.Used(), used);   // a cached id takes no arena
  // Unknown ids cache "" and take one byte each, until fewer than 2 bytes remain.
  for (UINT id = 1000; id < 5000 && t.ArenaSize() - t.Used() >= 2; ++id) GetResString(id);
  // Makes sure the loop ended because the arena was full. Its 4000 ids at one byte each are more
  // than the 2048 bytes available.
  ASSERT_LT(t.ArenaSize() - t.Used(), 2u);
  // Id 2 is registered but was not yet cached, and "two" no longer fits, so the result is empty
  // rather than null.
  EXPECT_STREQ(GetResString(2), "");
  EXPECT_EQ(GetResString(1), cached);
  // t is a local variable, so it must stop being the current table before the test returns.
  InitResStrings(nullptr, nullptr, nullptr, 0);
  EXPECT_STREQ(GetResString(1), "");
}

TEST(TextHelpers, BoundedFormatFieldsAndWildcards) {
  char buf[8];
  // The result counts the characters kept, not those wanted: a buffer of 8 holds 7 and the
  // terminator.
  EXPECT_EQ(FormatBounded(buf, 8, "%s", "01234567890123456789"), 7);
  EXPECT_STREQ(buf, "0123456");
  EXPECT_EQ(FormatBounded(buf, 0, "x"), 0);
  char field[16];
  GetDelimitedField("a,bb,ccc,", field, sizeof field, 2, ',');
  EXPECT_STREQ(field, "bb");
  // Fields are counted from 1, and a number past the last field gives an empty text.
  GetDelimitedField("a,bb,ccc,", field, sizeof field, 5, ',');
  EXPECT_STREQ(field, "");
  GetDelimitedField("a,bbbbbb,", field, 4, 2, ',');
  EXPECT_STREQ(field, "bbb");
  char t[] = "  a\tb  ";
  TrimSpaces(t);
  EXPECT_STREQ(t, "a\tb");
  // Matching is case-sensitive and must cover the whole text, so "ab" does not match "abc". A "?"
  // takes exactly one character. In "abcabd" the star must try again after the first "ab" is
  // followed by "c". A null pattern matches like "*".
  struct { const char* text; const char* pattern; int match; } cases[] = {
      {"Option.CCCX", "Opti*", 1}, {"Option.CCCX", "opti*", 0}, {"ab", "a?c", 0},
      {"abc", "a?c", 1}, {"aXbXc", "a*c", 1}, {"abcabd", "*abd", 1}, {"x", nullptr, 1},
      {"x", "*", 1}, {"", "*x", 0}, {"abc", "ab", 0}};
  for (auto& c : cases) EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.match) << c.text << " " << (c.pattern ? c.pattern : "null");
  char big5[16], back[16];
  EXPECT_GT(GbkToBig5("个股", -1, big5, sizeof big5), 0);
  Big5ToGbk(big5, -1, back, sizeof back);
  EXPECT_STREQ(back, "个股");
}

// Serializes twice: the first call, without a buffer, only gives the size, and the second fills
// the string. The size counts no terminator, or the comparison with a whole document further down
// would fail. The default target, 65001, is UTF-8.
std::string Saved(CXmlFileDoc& doc, unsigned target = 65001) {
  size_t n = 0;
  EXPECT_TRUE(doc.Serialize(nullptr, 0, &n, 936, target));
  std::string s(n, 0);
  EXPECT_TRUE(doc.Serialize(s.data(), s.size(), &n, 936, target));
  return s;
}

TEST(XmlDoc, EscapedValuesReadBackUnchanged) {
  // Tabs and line breaks are written as numeric references because XML readers turn raw ones in an
  // attribute into spaces. A single quote needs no escape inside double quotes.
  struct { const char* value; const char* written; } cases[] = {
      {"a\"b", "a&#34;b"}, {"a<b", "a&#60;b"}, {"a&b", "a&#38;b"}, {"a\rb", "a&#13;b"},
      {"a\nb", "a&#10;b"}, {"a>b", "a&#62;b"}, {"it's", "it's"}, {"\t", "&#9;"}};
  for (auto& c : cases) {
    CXmlFileDoc doc("R", 936);
    XMLNODE s = doc.AddChild(doc.GetRoot(), "S", kXmlElem, 0);
    doc.SetAttribute(s, "A", c.value);
    std::string text = Saved(doc);
    EXPECT_NE(text.find(std::string("A=\"") + c.written + "\""), std::string::npos) << text;
    CXmlFileDoc back("R", 936);
    ASSERT_TRUE(back.Parse(text.data(), text.size(), 936)) << text;
    XMLNODE s2 = back.FindChild(back.GetRoot(), "S");
    ASSERT_NE(s2, nullptr);
    EXPECT_STREQ(back.GetAttribute(s2, "A"), c.value);
  }
}

TEST(XmlDoc, MarksDeclarationsAndFailuresLeaveAFreshRoot) {
  // A UTF-8 mark is accepted only together with a declaration that names UTF-8; a GBK declaration
  // or none at all fails. A UTF-16 declaration in 8-bit text fails as well, as do unclosed
  // elements, a DOCTYPE and an open comment.
  struct { std::string text; int ok; } cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"GBK\"?><a/>", 0},
      {"\xEF\xBB\xBF<a/>", 0},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"1\"/>", 1},
      {std::string("\xFF\xFE", 2), 0},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", 0},
      {"<a><b></a>", 0},
      {"<a>text", 0},
      {"<!DOCTYPE a><a/>", 0},
      {"<!-- open", 0},
      {"<a><![CDATA[x<y]]></a>", 1},
      {"<a/>", 1}};
  for (auto& c : cases) {
    CXmlFileDoc doc("ProfileOfGGQQ", 936);
    EXPECT_EQ(doc.Parse(c.text.data(), c.text.size(), 936), c.ok) << c.text;
    if (!c.ok) {
      // After a failed parse the nodes read so far are gone and a single empty root with the
      // constructor's name is back, so the document can still be filled.
      XMLNODE root = doc.GetRoot();
      ASSERT_NE(root, nullptr) << c.text;
      EXPECT_STREQ(doc.GetNodeName(root), "ProfileOfGGQQ");
      EXPECT_EQ(doc.GetFirstChild(root), nullptr);
      EXPECT_EQ(doc.GetNextSibling(root), nullptr);
    }
  }
  CXmlFileDoc empty("R", 936);
  // Empty input counts as success, but unlike a failure it leaves no root behind.
  EXPECT_TRUE(empty.Parse("", 0, 936));
  EXPECT_EQ(empty.GetFirstChild(nullptr), nullptr);   // no node at all
  CXmlFileDoc declOnly("R", 936);
  const char decl[] = "<?xml version=\"1.0\"?>";
  EXPECT_TRUE(declOnly.Parse(decl, sizeof decl - 1, 936));
  XMLNODE pi = declOnly.GetFirstChild(nullptr);
  ASSERT_NE(pi, nullptr);
  EXPECT_EQ(declOnly.GetNodeType(pi), kXmlPI);
  EXPECT_EQ(declOnly.GetRoot(), nullptr);
}

TEST(XmlDoc, ReferencesEntitiesAndSecondTopLevelElement) {
  // The value of a ends before its hexadecimal reference, while the decimal one in d becomes "A".
  // Entity names ignore case, so &AMP; gives "&", and the unknown &nbsp; is dropped. The second
  // top-level element passes its name and its child m to the existing root, which keeps the
  // attributes of r.
  const char text[] = "<r a=\"x&#x41;y\" b=\"1&AMP;2\" c=\"p&nbsp;q\" d=\"&#65;\"><k/></r><s><m/></s>";
  CXmlFileDoc doc("R", 936);
  ASSERT_TRUE(doc.Parse(text, sizeof text - 1, 936));
  XMLNODE root = doc.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(doc.GetNodeName(root), "s");   // the later element renamed the root
  EXPECT_STREQ(doc.GetAttribute(root, "a"), "x");
  EXPECT_STREQ(doc.GetAttribute(root, "b"), "1&2");
  EXPECT_STREQ(doc.GetAttribute(root, "c"), "pq");
  EXPECT_STREQ(doc.GetAttribute(root, "d"), "A");
  EXPECT_NE(doc.FindChild(root, "m"), nullptr);
  EXPECT_EQ(doc.GetNextSibling(root), nullptr);   // still one root
}

TEST(XmlDoc, LayoutOfSavedDocuments) {
  CXmlFileDoc doc("R", 936);
  XMLNODE s = doc.AddChild(doc.GetRoot(), "S", kXmlElem, 0);
  doc.SetAttribute(s, "A", "1");
  EXPECT_EQ(Saved(doc),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\r\n\t<S A=\"1\"/>\r\n</R>\r\n");
  // Code page 1200 is little-endian UTF-16, and its output starts with a byte order mark. The
  // UTF-8 text compared above has none.
  EXPECT_EQ(Saved(doc, 1200).substr(0, 2), "\xFF\xFE");

  // An element holding only text stays on one line. Once text and elements are mixed, each piece
  // gets its own indented line, so saving adds white space around "one" and "two".
  const char text[] = "<a><t>hi</t><e/><m>one<x/>two</m></a>";
  CXmlFileDoc mixed("a", 936);
  ASSERT_TRUE(mixed.Parse(text, sizeof text - 1, 936));
  std::string out = Saved(mixed);
  EXPECT_NE(out.find("\t<t>hi</t>\r\n"), std::string::npos);
  EXPECT_NE(out.find("\t<e/>\r\n"), std::string::npos);
  EXPECT_NE(out.find("\t<m>\r\n\t\tone\r\n\t\t<x/>\r\n\t\ttwo\r\n\t</m>\r\n"), std::string::npos) << out;
}

TEST(XmlDoc, Utf7FilesLoadAndSave) {
  // 行情 is U+884C U+60C5: "+iExgxQ-" in UTF-7.
  const char text[] = "<?xml version=\"1.0\" encoding=\"UTF-7\"?><R><S A=\"+iExgxQ-\" B=\"1+-1\"/></R>";
  CXmlFileDoc doc("R", 936);
  ASSERT_TRUE(doc.Parse(text, sizeof text - 1, 936));
  XMLNODE s = doc.GetFirstChild(doc.GetRoot());
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(doc.GetAttribute(s, "A"), "行情");
  EXPECT_STREQ(doc.GetAttribute(s, "B"), "1+1");
  const std::string out = Saved(doc, 65000);
  EXPECT_EQ(out.find("<?xml version=\"1.0\" encoding=\"UTF-7\"?>"), 0u) << out;
  // The two characters are 32 bits and take six base64 digits. The closing "-" is left out because
  // the quote that follows already ends the run. A literal "+" has to be written as "+-".
  EXPECT_NE(out.find("<S A=\"+iExgxQ\" B=\"1+-1\"/>"), std::string::npos) << out;
  CXmlFileDoc again("R", 936);
  ASSERT_TRUE(again.Parse(out.data(), out.size(), 936));
  EXPECT_STREQ(again.GetAttribute(again.GetFirstChild(again.GetRoot()), "A"), "行情");
}

TEST(XmlDoc, ShortTextsUseSmallBlocks) {
  CXmlDoc doc("R");
  XMLNODE a = doc.AddChild(doc.GetRoot(), "123456789012345", kXmlElem, 0);   // 15 bytes
  XMLNODE b = doc.AddChild(doc.GetRoot(), "1234567890123456", kXmlElem, 0);  // 16 bytes
  EXPECT_EQ(static_cast<XmlNode*>(a)->name.m_small, 1);
  EXPECT_EQ(static_cast<XmlNode*>(b)->name.m_small, 0);
  // Both elements hang under the root, so their handles are dead from here on.
  doc.RemoveNode(doc.GetRoot());
  ASSERT_NE(doc.GetRoot(), nullptr);   // removing the last node brings a fresh root
  EXPECT_EQ(doc.GetFirstChild(doc.GetRoot()), nullptr);
  // Unlike removing the last node, XMLNODE_ALL leaves the document with no root at all.
  doc.RemoveNode(XMLNODE_ALL);
  EXPECT_EQ(doc.GetFirstChild(nullptr), nullptr);
}

TEST(XmlProfile, DefaultsAndListsWhenStoring) {
  // The defaults repeat the layout of the stored document below a section of their own: D/S/K here
  // answers for S/K there.
  CXmlDoc defaults("ROOT");
  XMLNODE sec = defaults.AddChild(defaults.GetRoot(), "D", kXmlElem, 0);
  XMLNODE s2 = defaults.AddChild(sec, "S", kXmlElem, 0);
  defaults.SetAttribute(s2, "K", "9");

  // The stored value equals the default of 9. Flags 0 write it as "9", the text flag writes
  // "[default]", and the remove flag deletes the attribute. The old "5" is there so that each
  // outcome is visible.
  for (int flags : {0, kProfileDefaultText, kProfileDefaultRemove}) {
    CXmlDoc doc("ROOT");
    XMLNODE s = doc.AddChild(doc.GetRoot(), "S", kXmlElem, 0);
    doc.SetAttribute(s, "K", "5");
    CXmlProfile store(&doc, false, flags);
    store.SetDefaults(&defaults, "D");
    int v = 9;
    store.GetRoot().GetChild("S").ExchangeInt("K", &v, 0);
    const char* written = doc.GetAttribute(s, "K");
    if (flags == 0) { EXPECT_STREQ(written, "9"); }
    if (flags == kProfileDefaultText) { EXPECT_STREQ(written, "[default]"); }
    if (flags == kProfileDefaultRemove) { EXPECT_EQ(written, nullptr); }
    CXmlProfile load(&doc, true, flags);
    load.SetDefaults(&defaults, "D");
    int back = -1;
    // The fallback argument is 3, so reading 9 after the attribute was removed shows that the
    // defaults document comes before it.
    load.GetRoot().GetChild("S").ReadInt("K", &back, 3);
    EXPECT_EQ(back, 9);
  }
  // With flags 0 "[default]" is an ordinary text.
  CXmlDoc doc("ROOT");
  doc.SetAttribute(doc.AddChild(doc.GetRoot(), "S", kXmlElem, 0), "K", "[default]");
  CXmlProfile plain(&doc, true, 0);
  char buf[32];
  EXPECT_EQ(plain.GetRoot().GetChild("S").ReadString("K", buf, sizeof buf, "d"), 1);
  EXPECT_STREQ(buf, "[default]");
  int notNumber = -1;
  doc.SetAttribute(doc.FindChild(doc.GetRoot(), "S"), "N", "abc");
  // The attribute exists, so the call returns 1 and the text without digits gives 0. The fallback
  // of 7 is not used.
  EXPECT_EQ(plain.GetRoot().GetChild("S").ReadInt("N", &notNumber, 7), 1);
  EXPECT_EQ(notNumber, 0);
  // Loading a missing section creates nothing.
  CXmlSection missing = plain.GetRoot().GetChild("None");
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(doc.FindChild(doc.GetRoot(), "None"), nullptr);

  // A list of three replaces the old items; a comment between items is not counted.
  CXmlFileDoc list("ROOT", 936);
  const char text[] = "<ROOT><L><ITEM v=\"old\"/><!--ITEM--><ITEM v=\"old2\"/><Other/></L></ROOT>";
  ASSERT_TRUE(list.Parse(text, sizeof text - 1, 936));
  CXmlProfile loadList(&list, true, 0);
  EXPECT_EQ(loadList.GetRoot().GetChild("L").GetChildren("ITEM", -1).GetCount(), 2);
  CXmlProfile storeList(&list, false, 0);
  // When storing, a count of 3 removes the old items and appends new ones at the end of the
  // section, which is why Other comes before them in the saved text.
  CXmlSectionEnum items = storeList.GetRoot().GetChild("L").GetChildren("ITEM", 3);
  EXPECT_EQ(items.GetCount(), 3);
  int i = 0;
  // GetNext returns the section for c and moves c on, so the loop header has no step of its own.
  for (XMLNODE c = items.GetFirst(); c;) items.GetNext(&c).WriteInt("v", i++);
  std::string out;
  size_t n = 0;
  list.Serialize(nullptr, 0, &n, 936, 65001);
  out.resize(n);
  list.Serialize(out.data(), n, &n, 936, 65001);
  EXPECT_NE(out.find("\t\t<Other/>\r\n\t\t<ITEM v=\"0\"/>\r\n\t\t<ITEM v=\"1\"/>\r\n\t\t<ITEM v=\"2\"/>\r\n"),
            std::string::npos) << out;
  EXPECT_EQ(out.find("old"), std::string::npos);

  // Over a document without a root element every read gives the default and nothing is stored.
  CXmlFileDoc rootless("ROOT", 936);
  rootless.Parse("", 0, 936);
  CXmlProfile none(&rootless, false, 0);
  // The section has no element behind it, so the write must be dropped without creating a root.
  none.GetRoot().GetChild("S").WriteInt("K", 1);
  EXPECT_EQ(rootless.GetFirstChild(nullptr), nullptr);
}

}  // namespace
