// CMainCalcInterface: loads the shipped formula file, compiles every formula into its record and
// program, adds and replaces records in place, answers the lookups and owns the calculation objects.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "extlibs/vandel/engine.h"
#include "extlibs/vandel/lexer.h"

using vandel::CompileError;
using vandel::FormulaDef;
using vandel::Program;

namespace {
const char kSystemFile[] = "vandel/system.fml";
}  // namespace

namespace vandel {

// Appends to out without clearing it. Binary mode keeps the bytes as they are in the file. After a
// read error the result is false, though out may already hold the first part.
bool ReadWholeFile(const std::string& path, std::string& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, got);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// A null or empty dir gives rel alone. Otherwise exactly one slash joins the two: "lib\" becomes
// "lib/", then "lib", then "lib/" plus rel.
std::string JoinPath(const char* dir, const char* rel) {
  std::string p = dir ? dir : "";
  for (auto& c : p)
    if (c == '\\') c = '/';
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (!p.empty()) p += '/';
  return p + rel;
}

// Cuts src to cap - 1 bytes, so the last byte stays zero and the result is always terminated. cap
// must be at least 1, as cap - 1 would wrap around.
void CopyText(char* dst, size_t cap, const std::string& src) {
  std::memset(dst, 0, cap);
  std::memcpy(dst, src.data(), std::min(src.size(), cap - 1));
}

// ASCII letters compared without case; GB characters compared byte for byte.
bool SameName(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a);
  const auto* q = reinterpret_cast<const unsigned char*>(b);
  size_t la = std::strlen(a), lb = std::strlen(b);
  if (la != lb) return false;
  const auto* pe = p + la;
  while (p < pe) {
    // Goes by character because a trail byte may have the value of an ASCII letter; folding its
    // case would make two different GB names equal. Both names have the same length, so a step
    // that fits a also fits b.
    int n = vandel::GbCharLen(p, pe);
    if (n == 1) {
      unsigned char x = *p, y = *q;
      if (x >= 'a' && x <= 'z') x -= 32;
      if (y >= 'a' && y <= 'z') y -= 32;
      if (x != y) return false;
    } else if (std::memcmp(p, q, n) != 0) {
      return false;
    }
    p += n;
    q += n;
  }
  return true;
}

}  // namespace vandel

using vandel::CopyText;
using vandel::JoinPath;
using vandel::ReadWholeFile;
using vandel::SameName;

// Gives the record by address and the program as a shared pointer. The caller's copy keeps a
// program alive when Replace puts another in its place. True does not mean the formula compiled:
// program is then null.
bool CMainCalcInterface::Impl::Lookup(BYTE kind, int number, tag_INDEXINFO*& rec,
                                      std::shared_ptr<const Program>& program) const {
  if (kind >= VANDEL_KINDS) return false;
  const vandel::KindTable& t = kinds[kind];
  // Pairs with the release store at the end of Add: a number below this count has its record and
  // entry complete.
  if (number < 0 || number >= t.count.load(std::memory_order_acquire)) return false;
  rec = &t.records[number];
  std::shared_lock<std::shared_mutex> lock(programMu);
  program = t.entries[number].program;
  return true;
}

int CMainCalcInterface::Impl::Find(BYTE kind, const char* name) const {
  if (kind >= VANDEL_KINDS || !name) return -1;
  // A deleted formula is found by its number only: by name it is gone.
  const vandel::KindTable& t = kinds[kind];
  // Runs from the highest number down, so the latest match wins.
  for (int i = t.count.load(std::memory_order_acquire); i-- > 0;)
    if (SameName(t.records[i].acName, name) && !(t.records[i].dwFlags & IOF_DELETED)) return i;
  return -1;
}

namespace {

// Compiles def; fills rec (number, texts, flags, parameters at their defaults, lines).
bool BuildRecord(const FormulaDef& def, int number, DWORD extraFlags, vandel::TextPool& pool,
                 tag_INDEXINFO& r, vandel::FormulaEntry& entry) {
  std::vector<std::string> names;
  for (const auto& p : def.params) names.push_back(p.name);
  auto program = std::make_shared<Program>();
  // The names are handed over in the order of def.params, the same order in which aParam is filled
  // below. On failure the cause lands in entry.error.
  bool ok = vandel::Compile(def.body, names, pool, *program, entry.error);

  std::memset(&r, 0, sizeof r);
  r.nIndexNo = static_cast<int16_t>(number);
  r.nKind = static_cast<BYTE>(def.kind);
  CopyText(r.acName, sizeof r.acName, def.name);
  CopyText(r.acDesc, sizeof r.acDesc, def.desc);
  r.nType = static_cast<BYTE>(def.type);
  r.dwDrawFlags = def.drawFlags;
  r.nParamNum = static_cast<BYTE>(def.params.size());
  for (size_t k = 0; k < def.params.size(); ++k) {
    INDEXPARAM& p = r.aParam[k];
    CopyText(p.acName, sizeof p.acName, def.params[k].name);
    p.fMin = def.params[k].min;
    p.fMax = def.params[k].max;
    p.fStep = def.params[k].step;
    p.fDefault = def.params[k].def;
    const float def = p.fDefault;  // packed record: fields by value, no references into it
    // Every period starts at the default. Replace afterwards puts back the earlier values of
    // parameters that keep their name.
    for (int period = 0; period < VANDEL_PERIODS; ++period) p.afValue[period] = def;
  }
  r.nRefLineNum = static_cast<BYTE>(def.refLines.size());
  for (size_t k = 0; k < def.refLines.size(); ++k) r.afRefLine[k] = def.refLines[k];
  r.nPrecisionMode = static_cast<BYTE>(def.precisionMode);
  r.nDecimals = static_cast<BYTE>(def.decimals);
  r.nGroup = static_cast<BYTE>(def.group);
  r.dwFlags = def.optionFlags | extraFlags;
  // Output lines and these two flags come from the compiled program. A formula that failed keeps
  // the zero line count left by the memset.
  if (ok) {
    r.nLineNum = static_cast<BYTE>(program->outputs.size());
    for (size_t k = 0; k < program->outputs.size(); ++k) {
      const vandel::OutputLine& o = program->outputs[k];
      INDEXOUTLINE& l = r.aLine[k];
      CopyText(l.acName, sizeof l.acName, o.name);
      l.nStyle = o.style;
      l.dwColor = o.colour;
      l.nWidth = o.width;
    }
    if (program->future) r.dwFlags |= IOF_FUTURE;
    if (program->indexData) r.dwFlags |= IOF_INDEXDATA;
    entry.program = std::move(program);
  } else {
    r.dwFlags |= IOF_COMPILEFAIL;
    // A null program is what GetCompileError takes as the sign of a failed formula.
    entry.program.reset();
  }
  // The definition is kept after a failure too, so the note can still be read.
  entry.def = def;
  return ok;
}

}  // namespace

// Returns the new number, or -1 with the reason in why. Additions must not overlap: the number is
// the count read at the start, and two at once would fill the same slot.
int CMainCalcInterface::Impl::Add(const FormulaDef& def, DWORD extraFlags, bool needCompile,
                                  std::string& why) {
  // Tested before the casts to BYTE, which would turn 256 into kind 0.
  if (def.kind < 0 || def.kind >= VANDEL_KINDS) {
    why = "no such kind";
    return -1;
  }
  vandel::KindTable& t = kinds[def.kind];
  int number = t.count.load(std::memory_order_relaxed);
  // Find passes over deleted formulas, so a deleted one's name may be used again; the new formula
  // still gets a number of its own at the end.
  int same = Find(static_cast<BYTE>(def.kind), def.name.c_str());
  if (same >= 0 && !(t.records[same].dwFlags & IOF_DELETED)) {
    why = "公式名称重复";
    return -1;
  }
  // The arrays never grow, because callers hold pointers to the records and growing would move
  // them.
  if (number >= vandel::kKindCapacity) {
    why = "公式太多";
    return -1;
  }
  vandel::FormulaEntry entry;
  tag_INDEXINFO& r = t.records[number];  // not yet published: nobody reads it
  // With needCompile false a formula that fails is still added, marked IOF_COMPILEFAIL. Init loads
  // the shipped file this way, so one bad formula does not shift the numbers of those after it.
  if (!BuildRecord(def, number, extraFlags, pool, r, entry) && needCompile) {
    why = entry.error.message;
    std::memset(&r, 0, sizeof r);
    return -1;
  }
  {
    // Lookup may be reading other entries meanwhile. The capacity reserved in the constructor
    // means push_back moves none of them.
    std::unique_lock<std::shared_mutex> lock(programMu);
    t.entries.push_back(std::move(entry));
  }
  // Must come last: the new count is what lets readers reach the slot, and the release order makes
  // the record and entry visible with it.
  t.count.store(number + 1, std::memory_order_release);
  return number;
}

// Builds the new record aside and copies it over the old one only once all checks have passed, so
// a refusal leaves the formula as it was. The old record is also needed until then for its
// parameter values.
bool CMainCalcInterface::Impl::Replace(int kind, int number, const FormulaDef& def,
                                       bool needCompile, std::string& why) {
  if (kind < 0 || kind >= VANDEL_KINDS || def.kind != kind) {
    why = "the kind cannot change";
    return false;
  }
  vandel::KindTable& t = kinds[kind];
  if (number < 0 || number >= t.count.load(std::memory_order_acquire)) {
    why = "no such formula";
    return false;
  }
  int same = Find(static_cast<BYTE>(kind), def.name.c_str());
  // A match with the formula itself is fine: it may keep its own name.
  if (same >= 0 && same != number && !(t.records[same].dwFlags & IOF_DELETED)) {
    why = "公式名称重复";
    return false;
  }
  tag_INDEXINFO& old = t.records[number];
  auto fresh = std::make_unique<tag_INDEXINFO>();
  vandel::FormulaEntry entry;
  // Only the system mark is carried over. All other flags come from def and the new compilation,
  // so IOF_DELETED goes unless def sets it.
  DWORD kept = old.dwFlags & IOF_SYSTEM;
  if (!BuildRecord(def, number, kept, pool, *fresh, entry) && needCompile) {
    why = entry.error.message;
    return false;
  }
  // Per-period values of the parameters that keep their name.
  for (int k = 0; k < fresh->nParamNum; ++k)
    for (int j = 0; j < old.nParamNum; ++j)
      if (SameName(fresh->aParam[k].acName, old.aParam[j].acName)) {
        // Matched by name, not by place: when (N, M) becomes (M, K), M moves from slot 1 to slot 0
        // with its values, and K keeps its default.
        for (int p = 0; p < VANDEL_PERIODS; ++p)
          fresh->aParam[k].afValue[p] = VandelGetParamValue(&old, j, p);
        break;
      }
  {
    // Overwritten in place, so record pointers held by callers stay valid but show the new
    // contents. The block ends before programMu is taken, so the two locks are not held together
    // here.
    std::lock_guard<std::mutex> cells(vandel::ParamMutex());
    std::memcpy(&old, fresh.get(), sizeof old);
  }
  vandel::FormulaEntry& e = t.entries[number];
  std::unique_lock<std::shared_mutex> lock(programMu);
  // Program and error change under one lock, so GetCompileError sees a matching pair. A
  // calculation that already holds the former program can finish with it.
  e.program = std::move(entry.program);
  e.error = entry.error;
  e.def = std::move(entry.def);
  return true;
}

CMainCalcInterface::CMainCalcInterface() : m_p(std::make_unique<Impl>()) {
  for (auto& t : m_p->kinds) {
    // calloc leaves unused records all zero. A failed allocation is not reported here; Init checks
    // for it.
    t.records = static_cast<tag_INDEXINFO*>(std::calloc(vandel::kKindCapacity, sizeof(tag_INDEXINFO)));
    t.entries.reserve(vandel::kKindCapacity);
  }
}

CMainCalcInterface::~CMainCalcInterface() {
  // Comes first, while the records still exist.
  m_p->SaveParams();
  // Deleted directly, since DelOneCalc would erase from the set during this walk over it.
  for (CCalcBase* c : m_p->live) delete c;
  for (auto& t : m_p->kinds) std::free(t.records);
}

void CMainCalcInterface::SetSysLimited(int reserved1, int limited, long codeDate, int reserved2,
                                       void* reserved3, void* reserved4) {
  m_p->limited = limited != 0;
  m_p->codeDate = codeDate;
}

BOOL CMainCalcInterface::IsSysLimited() const { return m_p->limited ? TRUE : FALSE; }

BOOL CMainCalcInterface::Init(const char* programDir, const char* userDir, const char* settingsFile,
                              const char* reserved) {
  Impl& e = *m_p;
  // Only the first call does any work. Later ones return its result whatever their arguments, and
  // a failure is just as lasting.
  if (e.inited) return e.initResult;
  e.inited = true;
  for (auto& t : e.kinds)
    if (!t.records) return e.initResult = FALSE;
  e.programDir = programDir ? programDir : "";
  e.userDir = userDir ? userDir : "";
  // The settings file is the program's (it reads its [Public] section); the engine keeps the
  // user's formulas and parameter values in files of its own under the user folder.
  e.settingsFile = settingsFile ? settingsFile : "";

  std::string text;
  // Without the shipped formula file there is no engine to run, so this fails the whole call.
  if (!ReadWholeFile(JoinPath(programDir, kSystemFile), text)) return e.initResult = FALSE;
  std::vector<FormulaDef> defs;
  std::vector<vandel::FileError> errors;
  vandel::ReadFormulaFile(text, defs, e.types, e.trees, errors);
  int added = 0;
  for (const FormulaDef& d : defs) {
    std::string why;
    // Single formulas may be refused, for instance for a repeated name; only a file that yields
    // none at all makes Init fail.
    if (e.Add(d, IOF_SYSTEM, false, why) >= 0) ++added;
  }
  if (added == 0) return e.initResult = FALSE;
  e.initResult = TRUE;
  // User formulas come after the shipped ones, which therefore have the lower numbers. Parameter
  // values come last, when the formulas they belong to are in place. Neither step changes the
  // value returned.
  e.LoadUserFormulas();
  e.LoadParams();
  return TRUE;
}

void CMainCalcInterface::RegisterCallBackFunc(CalcDataCallBackFunc data, CalcCmdCallBackFunc cmd,
                                              CalcInfoCallBackFunc info) {
  // Release order lets a thread that loads the pointer with acquire also see what was written
  // before the registration.
  m_p->dataFunc.store(data, std::memory_order_release);
  m_p->cmdFunc = cmd;
  m_p->infoFunc = info;
}

// Counts deleted and uncompiled formulas too, since numbers are positions in the array.
int CMainCalcInterface::GetIndexNum(BYTE kind) const {
  return kind < VANDEL_KINDS ? m_p->kinds[kind].count.load(std::memory_order_acquire) : 0;
}

// Gives the first record of the kind's array. Indexes are valid below GetIndexNum(kind); the
// records beyond are not published.
tag_INDEXINFO* CMainCalcInterface::operator[](BYTE kind) {
  return kind < VANDEL_KINDS ? m_p->kinds[kind].records : nullptr;
}

tag_INDEXINFO* CMainCalcInterface::GetIndexInfo(BYTE kind, int number) {
  if (kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return nullptr;
  return &m_p->kinds[kind].records[number];
}

tag_INDEXINFO* CMainCalcInterface::GetIndexInfo(BYTE kind, const char* name) {
  int n = GetIndexNo(kind, name);
  // kind needs no test of its own here: Find returns -1 for one out of range.
  return n < 0 ? nullptr : &m_p->kinds[kind].records[n];
}

int CMainCalcInterface::GetIndexNo(BYTE kind, const char* name) const { return m_p->Find(kind, name); }

int CMainCalcInterface::GetTypeNum() const { return static_cast<int>(m_p->types.size()); }

// type is matched against the stored id, not used as an index. An unknown one gives an empty text,
// not null.
const char* CMainCalcInterface::GetTypeName(int type) const {
  for (const auto& t : m_p->types)
    if (t.id == type) return t.name.c_str();
  return "";
}

const char* CMainCalcInterface::GetIndexNote(BYTE kind, int number) const {
  if (kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return "";
  // Points into the stored definition, which Replace overwrites; copy the text if it must outlast
  // that.
  return m_p->kinds[kind].entries[number].def.note.c_str();
}

// TRUE means that there is an error to show. FALSE covers bad arguments as well as a formula that
// compiled, and leaves err untouched.
BOOL CMainCalcInterface::GetCompileError(BYTE kind, int number, VandelCompileError* err) const {
  if (!err || kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return FALSE;
  const vandel::FormulaEntry& e = m_p->kinds[kind].entries[number];
  std::shared_lock<std::shared_mutex> lock(m_p->programMu);
  if (e.program) return FALSE;
  err->nLine = e.error.line;
  err->nColumn = e.error.col;
  CopyText(err->acMessage, sizeof err->acMessage, e.error.message);
  return TRUE;
}

CCalcBase* CMainCalcInterface::NewOneCalc(int type, int reserved) {
  CCalcBase* c = vandel::NewCalcObject(m_p.get());
  if (!c) return nullptr;
  std::lock_guard<std::mutex> lock(m_p->liveMu);
  // The set records which objects the engine owns: DelOneCalc deletes only those in it, and the
  // destructor deletes what is left.
  m_p->live.insert(c);
  return c;
}

void CMainCalcInterface::DelOneCalc(CCalcBase** pp) {
  if (!pp) return;
  // The caller's pointer is cleared afterwards even if the object was not in the set.
  DelOneCalc(*pp);
  *pp = nullptr;
}

void CMainCalcInterface::DelOneCalc(CCalcBase* p) {
  {
    std::lock_guard<std::mutex> lock(m_p->liveMu);
    // Whoever erases the entry does the delete, so of two calls for the same object only one gets
    // past this line. The delete itself runs after the lock is released.
    if (!p || m_p->live.erase(p) == 0) return;
  }
  delete p;
}

BOOL CMainCalcInterface::GetCharFromPos(char* buf, int pos) const {
  std::string s;
  // Positions start at 1, so 1 reads pool entry 0, and 0 is refused. buf must have room for
  // VANDEL_TEXT_BUF bytes.
  if (!buf || pos < 1 || !m_p->pool.Get(pos - 1, s)) return FALSE;
  CopyText(buf, VANDEL_TEXT_BUF, s);
  return TRUE;
}

void CMainCalcInterface::StopAllCalc() {
  // Does not wait for running calculations; they notice when they next compare the counter with
  // their starting value. A run begun at 7 stops on seeing 8, while one begun afterwards starts
  // from 8 and goes on.
  m_p->stopEpoch.fetch_add(1, std::memory_order_relaxed);
  m_p->SaveParams();
}
