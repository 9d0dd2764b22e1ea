// The template and binding files: fixed records back to back, cleaned at load and written whole
// through a temporary file.
#include "kline/fxttemplates.h"


#include <cstring>
#include <vector>

#include "app/appdirs.h"
#include "app/util/gbfile.h"
#include "app/util/gbtext.h"
#include "formula/formulaglue.h"
#include "kline/fxtband.h"
#include "kline/fxtindicator.h"
#include "platform/sys/files.h"

namespace {

// Loads two tables of fixed-size records from the user folder, drops or repairs the records the
// chart could not use, and writes the cleaned result back at once. Templates must be loaded first:
// the binding loader looks up each template name with FindIndexTemplate and would drop every
// binding against an empty table. Loaders, savers and finders share g_FxtTemplates and
// g_TemplateBindings, which the loaders clear before reading. In memory a template's period is one
// less than in its file, so the loader subtracts one and the saver adds it back.
std::string UserFile(const char* name) { return std::string(g_UserDir) + name; }

// Reads the whole file when its length is a positive multiple of `record`.
bool ReadRecords(const std::string& path, size_t record, std::vector<BYTE>* out) {
  FILE* f = GbFileOpen(path.c_str(), "rb");
  if (!f) return false;
  const long len = GbFileLength(f);
  // A partial record at the end rejects the whole file: with 100-byte records, 300 bytes pass and
  // 250 fail. An empty file fails as well.
  bool ok = len >= 1 && static_cast<size_t>(len) % record == 0;
  if (ok) {
    out->resize(static_cast<size_t>(len));
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  return ok;
}

// A name the chart can show: a technical indicator of the engine or a special chart.
bool KnownIndicator(const char* name) {
  // The engine has to exist before templates are loaded: without it only the special charts are
  // known, and LoadIndexTemplates would replace the technical names by MA or MACD.
  if (g_pCalcInterface && g_pCalcInterface->GetIndexInfo(0, name)) return true;
  return FindFxtSpecialChart(name) >= 0;
}

void SetName(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  // The last byte stays zero whatever the text's length; a longer text is cut to size - 1
  // characters.
  std::strncpy(field, text, size - 1);
}

}  // namespace

int TrimBlanksInPlace(char* text) {
  if (!text) return 0;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t len = std::strlen(text), start = 0;
  while (start < len && blank(text[start])) ++start;
  while (len > start && blank(text[len - 1])) --len;
  // Source and target overlap, hence memmove. For "  MA " start is 2 and len 4, so two characters
  // move to the front and 2 is returned.
  std::memmove(text, text + start, len - start);
  text[len - start] = 0;
  return static_cast<int>(len - start);
}

int LoadIndexTemplates() {
  g_FxtTemplates.clear();
  const std::string path = UserFile("PriPack.dat");
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    CopyFileA(UserFile("PriPack_def.dat").c_str(), path.c_str(), FALSE);
  std::vector<BYTE> bytes;
  // Returning here skips the save below, so a file that could not be read is not overwritten by
  // the empty table.
  if (!ReadRecords(path, sizeof(FxtLayoutRecord), &bytes)) return 0;
  const size_t n = std::min<size_t>(bytes.size() / sizeof(FxtLayoutRecord), kMaxIndexTemplates);
  for (size_t i = 0; i < n; ++i) {
    FxtLayoutRecord r;
    std::memcpy(&r, bytes.data() + i * sizeof r, sizeof r);
    r.head[sizeof r.head - 1] = 0;
    // The lookup runs against the records accepted so far, so of two names differing only in
    // letter case the first one in the file stays.
    if (TrimBlanksInPlace(r.head) == 0 || FindIndexTemplate(r.head) >= 0) continue;
    if (r.windows < 0 || r.windows > kFxtLayoutWindows) continue;
    for (int w = 0; w < r.windows; ++w) {
      char* name = r.names[w];
      name[sizeof r.names[w] - 1] = 0;
      // Only window 0 may keep an empty name; in the later windows an empty name goes through the
      // lookup below like any other.
      if (w == 0 && !name[0]) continue;
      if (!KnownIndicator(name)) SetName(name, sizeof r.names[w], w == 0 ? "MA" : "MACD");
    }
    r.period = static_cast<SHORT>(r.period - 1);
    g_FxtTemplates.push_back(r);
  }
  SaveIndexTemplates();
  return static_cast<int>(g_FxtTemplates.size());
}

int LoadTemplateBindings() {
  TemplateBindingList& t = g_TemplateBindings;
  t = TemplateBindingList{};
  std::vector<BYTE> bytes;
  if (!ReadRecords(UserFile("PriBand.dat"), sizeof(TemplateBinding), &bytes)) return 0;
  const size_t n = std::min<size_t>(bytes.size() / sizeof(TemplateBinding), kMaxTemplateBindings);
  for (size_t i = 0; i < n; ++i) {
    TemplateBinding b;
    std::memcpy(&b, bytes.data() + i * sizeof b, sizeof b);
    b.code[sizeof b.code - 1] = 0;
    b.templateName[sizeof b.templateName - 1] = 0;
    if (TrimBlanksInPlace(b.code) == 0 || TrimBlanksInPlace(b.templateName) == 0) continue;
    if (FindIndexTemplate(b.templateName) < 0) continue;
    t.entry[t.count++] = b;
  }
  SaveTemplateBindings();
  return t.count;
}

BOOL SaveIndexTemplates() {
  std::vector<FxtLayoutRecord> out(g_FxtTemplates.begin(),
                                   g_FxtTemplates.begin() + std::min<size_t>(g_FxtTemplates.size(), kMaxIndexTemplates));
  // Raises the period in the copies only; doing it in g_FxtTemplates would shift the periods in
  // memory at every save.
  for (FxtLayoutRecord& r : out) r.period = static_cast<SHORT>(r.period + 1);
  const std::string path = UserFile("PriPack.dat");
  return GbFileReplace(path.c_str(), out.data(), out.size() * sizeof(FxtLayoutRecord)) ? TRUE : FALSE;
}

BOOL SaveTemplateBindings() {
  const TemplateBindingList& t = g_TemplateBindings;
  const int n = std::clamp(t.count, 0, kMaxTemplateBindings);
  const std::string path = UserFile("PriBand.dat");
  return GbFileReplace(path.c_str(), t.entry, static_cast<size_t>(n) * sizeof(TemplateBinding)) ? TRUE : FALSE;
}

int FindIndexTemplate(const char* name) {
  if (!name || !name[0]) return -1;
  for (size_t i = 0; i < g_FxtTemplates.size(); ++i) {
    // One byte longer than the field, so a name that fills it without a terminator still ends in
    // zero.
    char own[sizeof g_FxtTemplates[i].head + 1] = {};
    std::memcpy(own, g_FxtTemplates[i].head, sizeof g_FxtTemplates[i].head);
    if (GbCaseCompare(own, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

const TemplateBinding* FindTemplateBinding(short market, const char* code) {
  if (!code) return nullptr;
  const TemplateBindingList& t = g_TemplateBindings;
  for (int i = 0; i < std::clamp(t.count, 0, kMaxTemplateBindings); ++i) {
    const TemplateBinding& b = t.entry[i];
    char own[sizeof b.code + 1] = {};
    std::memcpy(own, b.code, sizeof b.code);
    if (b.nMarket == market && std::strcmp(own, code) == 0) return &b;
  }
  return nullptr;
}

int FindBoundTemplate(short market, const char* code) {
  const TemplateBinding* b = FindTemplateBinding(market, code);
  if (!b) return -1;
  char name[sizeof b->templateName + 1] = {};
  std::memcpy(name, b->templateName, sizeof b->templateName);
  // Looked up by name at each call, since a binding stores no index; a name no longer in the table
  // gives -1.
  return FindIndexTemplate(name);
}
