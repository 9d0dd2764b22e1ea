// CMainCalcInterface: loads the shipped formula file, compiles every formula into its record and
// program, answers the lookups by kind, number and name, and owns the calculation objects.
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

std::string JoinPath(const char* dir, const char* rel) {
  std::string p = dir ? dir : "";
  for (auto& c : p)
    if (c == '\\') c = '/';
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (!p.empty()) p += '/';
  return p + rel;
}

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

}  // namespace

bool CMainCalcInterface::Impl::Lookup(BYTE kind, int number, tag_INDEXINFO*& rec,
                                      std::shared_ptr<const Program>& program) const {
  if (kind >= VANDEL_KINDS) return false;
  const vandel::KindTable& t = kinds[kind];
  if (number < 0 || number >= t.count.load(std::memory_order_acquire)) return false;
  rec = &t.records[number];
  std::shared_lock<std::shared_mutex> lock(programMu);
  program = t.entries[number].program;
  return true;
}

bool CMainCalcInterface::Impl::Add(const FormulaDef& def, DWORD extraFlags, std::string& why) {
  vandel::KindTable& t = kinds[def.kind];
  int number = t.count.load(std::memory_order_relaxed);
  for (int i = 0; i < number; ++i)
    if (SameName(t.records[i].acName, def.name.c_str())) {
      why = "a formula of this kind already has this name";
      return false;
    }
  if (number >= vandel::kKindCapacity) {
    why = "too many formulas of this kind";
    return false;
  }

  vandel::FormulaEntry entry;
  entry.note = def.note;
  entry.text = def.body;
  std::vector<std::string> names;
  for (const auto& p : def.params) names.push_back(p.name);
  auto program = std::make_shared<Program>();
  bool ok = vandel::Compile(def.body, names, pool, *program, entry.error);

  tag_INDEXINFO& r = t.records[number];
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
    for (float& v : p.afValue) v = p.fDefault;
  }
  r.nRefLineNum = static_cast<BYTE>(def.refLines.size());
  for (size_t k = 0; k < def.refLines.size(); ++k) r.afRefLine[k] = def.refLines[k];
  r.nPrecisionMode = static_cast<BYTE>(def.precisionMode);
  r.nDecimals = static_cast<BYTE>(def.decimals);
  r.dwFlags = def.optionFlags | extraFlags;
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
    entry.program = std::move(program);
  } else {
    r.dwFlags |= IOF_COMPILEFAIL;
  }
  t.entries.push_back(std::move(entry));
  t.count.store(number + 1, std::memory_order_release);
  return true;
}

CMainCalcInterface::CMainCalcInterface() : m_p(std::make_unique<Impl>()) {
  for (auto& t : m_p->kinds) {
    t.records = static_cast<tag_INDEXINFO*>(std::calloc(vandel::kKindCapacity, sizeof(tag_INDEXINFO)));
    t.entries.reserve(vandel::kKindCapacity);
  }
}

CMainCalcInterface::~CMainCalcInterface() {
  for (CCalcBase* c : m_p->live) delete c;
  for (auto& t : m_p->kinds) std::free(t.records);
}

BOOL CMainCalcInterface::Init(const char* programDir, const char* userDir, const char* settingsFile,
                              const char* reserved) {
  Impl& e = *m_p;
  if (e.inited) return e.initResult;
  e.inited = true;
  for (auto& t : e.kinds)
    if (!t.records) return e.initResult = FALSE;
  e.programDir = programDir ? programDir : "";
  e.userDir = userDir ? userDir : "";
  // The settings file (parameter persistence) waits for the formula manager of the second
  // engine issue; the path is kept for it.
  e.settingsFile = settingsFile ? settingsFile : "";

  std::string text;
  if (!ReadWholeFile(JoinPath(programDir, kSystemFile), text)) return e.initResult = FALSE;
  std::vector<FormulaDef> defs;
  std::vector<vandel::FileError> errors;
  vandel::ReadFormulaFile(text, defs, e.types, errors);
  int added = 0;
  for (const FormulaDef& d : defs) {
    std::string why;
    if (e.Add(d, IOF_SYSTEM, why)) ++added;
  }
  return e.initResult = added > 0 ? TRUE : FALSE;
}

void CMainCalcInterface::RegisterCallBackFunc(CalcDataCallBackFunc data, CalcCmdCallBackFunc cmd,
                                              CalcInfoCallBackFunc info) {
  m_p->dataFunc = data;
  m_p->cmdFunc = cmd;
  m_p->infoFunc = info;
}

int CMainCalcInterface::GetIndexNum(BYTE kind) const {
  return kind < VANDEL_KINDS ? m_p->kinds[kind].count.load(std::memory_order_acquire) : 0;
}

tag_INDEXINFO* CMainCalcInterface::operator[](BYTE kind) {
  return kind < VANDEL_KINDS ? m_p->kinds[kind].records : nullptr;
}

tag_INDEXINFO* CMainCalcInterface::GetIndexInfo(BYTE kind, int number) {
  if (kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return nullptr;
  return &m_p->kinds[kind].records[number];
}

tag_INDEXINFO* CMainCalcInterface::GetIndexInfo(BYTE kind, const char* name) {
  int n = GetIndexNo(kind, name);
  return n < 0 ? nullptr : &m_p->kinds[kind].records[n];
}

int CMainCalcInterface::GetIndexNo(BYTE kind, const char* name) const {
  if (kind >= VANDEL_KINDS || !name) return -1;
  const vandel::KindTable& t = m_p->kinds[kind];
  for (int i = t.count.load(std::memory_order_acquire); i-- > 0;)
    if (SameName(t.records[i].acName, name)) return i;
  return -1;
}

int CMainCalcInterface::GetTypeNum() const { return static_cast<int>(m_p->types.size()); }

const char* CMainCalcInterface::GetTypeName(int type) const {
  for (const auto& t : m_p->types)
    if (t.id == type) return t.name.c_str();
  return "";
}

const char* CMainCalcInterface::GetIndexNote(BYTE kind, int number) const {
  if (kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return "";
  return m_p->kinds[kind].entries[number].note.c_str();
}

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
  m_p->live.insert(c);
  return c;
}

void CMainCalcInterface::DelOneCalc(CCalcBase** pp) {
  if (!pp) return;
  DelOneCalc(*pp);
  *pp = nullptr;
}

void CMainCalcInterface::DelOneCalc(CCalcBase* p) {
  {
    std::lock_guard<std::mutex> lock(m_p->liveMu);
    if (!p || m_p->live.erase(p) == 0) return;
  }
  delete p;
}

BOOL CMainCalcInterface::GetCharFromPos(char* buf, int pos) const {
  std::string s;
  if (!buf || !m_p->pool.Get(pos - 1, s)) return FALSE;
  CopyText(buf, VANDEL_TEXT_BUF, s);
  return TRUE;
}

void CMainCalcInterface::StopAllCalc() { m_p->stopEpoch.fetch_add(1, std::memory_order_relaxed); }
