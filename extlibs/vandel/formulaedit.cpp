// The engine's edit side: formulas added, replaced and deleted as blocks of the formula file, the
// kinds' groups, and the formula dialogs run through the program's dialog host.
#include <cstring>

#include "extlibs/vandel/engine.h"

using vandel::FormulaDef;

namespace {

// A null err means the caller wants no details, so each edit method can pass its own pointer on
// unchecked.
void Reason(VandelCompileError* err, int line, int col, const std::string& why) {
  if (!err) return;
  err->nLine = line;
  err->nColumn = col;
  vandel::CopyText(err->acMessage, sizeof err->acMessage, why);
}

// Also reported when the engine's initialisation did not succeed, since the edit methods test both
// conditions together.
const char kLimited[] = "公式系统受限,不能修改公式";

// The block read and checked as an edit gives it: one formula, header option flags only.
bool ReadEdit(const char* block, FormulaDef& def, VandelCompileError* err) {
  std::string why;
  // The order matters: a null block is never read, and the check sees only a definition that was
  // read in full.
  if (!block || !vandel::ReadOneBlock(block, def, why) || !vandel::CheckFormulaDef(def, why)) {
    Reason(err, 0, 0, why.empty() ? "bad formula block" : why);
    return false;
  }
  // Flags outside the header set are dropped, so the text of a block cannot set those that belong
  // to the engine.
  def.optionFlags &= vandel::kHeaderOptions;
  return true;
}

// The compile error of def's body after a refused edit, or the reason.
void EditRefused(CMainCalcInterface::Impl&, const FormulaDef& def, const std::string& why,
                 VandelCompileError* err) {
  vandel::CompileError ce;
  if (!vandel::CompileAlone(def, ce)) Reason(err, ce.line, ce.col, ce.message);
  else Reason(err, 0, 0, why);
}

}  // namespace

// The parameter names are passed along so that the body can refer to them; the program built here
// is discarded.
bool vandel::CompileAlone(const FormulaDef& def, CompileError& err) {
  std::vector<std::string> names;
  for (const auto& p : def.params) names.push_back(p.name);
  Program pg;
  TextPool scratch;  // the texts of a trial are kept nowhere
  return Compile(def.body, names, scratch, pg, err);
}

// Returns the number of groups of the kind even when buf is null or too small: with 5 groups and a
// capacity of 3, three are filled and 5 is returned. A negative capacity means that buf has room
// for VANDEL_MAX_TREE entries.
int CMainCalcInterface::GetTreeInfo(VandelTreeInfo* buf, BYTE kind, int capacity) const {
  int count = 0;
  int room = capacity < 0 ? VANDEL_MAX_TREE : capacity;
  for (const vandel::TreeDef& t : m_p->trees) {
    if (t.kind != kind) continue;
    if (buf && count < room) {
      VandelTreeInfo& o = buf[count];
      std::memset(&o, 0, sizeof o);
      o.nId = static_cast<BYTE>(t.id);
      o.nParent = t.parent;
      vandel::CopyText(o.acName, sizeof o.acName, t.name);
    }
    ++count;
  }
  return count;
}

// The size returned includes the closing zero, and the text is copied whole or not at all: a text
// of 120 bytes returns 121 and needs a buffer of at least 121. Calling with a null buf gives the
// size to allocate; 0 means no such formula.
int CMainCalcInterface::GetFormulaText(BYTE kind, int number, char* buf, int size) const {
  if (kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return 0;
  std::string text = vandel::WriteFormulaBlock(m_p->kinds[kind].entries[number].def);
  int need = static_cast<int>(text.size()) + 1;
  if (buf && size >= need) std::memcpy(buf, text.c_str(), need);
  return need;
}

int CMainCalcInterface::AddFormula(const char* block, VandelCompileError* err) {
  Impl& e = *m_p;
  if (e.limited || !e.initResult) {
    Reason(err, 0, 0, kLimited);
    return -1;
  }
  FormulaDef def;
  if (!ReadEdit(block, def, err)) return -1;
  std::string why;
  int n = e.Add(def, 0, true, why);
  if (n < 0) {
    EditRefused(e, def, why, err);
    return -1;
  }
  // Marked before the save, so that the entry already counts as the user's own when the file is
  // written.
  e.kinds[def.kind].entries[n].user = true;
  e.SaveUserFormulas();
  return n;
}

BOOL CMainCalcInterface::ModifyFormula(BYTE kind, int number, const char* block,
                                       VandelCompileError* err) {
  Impl& e = *m_p;
  if (e.limited || !e.initResult) {
    Reason(err, 0, 0, kLimited);
    return FALSE;
  }
  // The kind is tested first because it indexes the tables used by the tests after it.
  if (kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind) ||
      (e.kinds[kind].records[number].dwFlags & IOF_DELETED)) {
    Reason(err, 0, 0, "no such formula");
    return FALSE;
  }
  FormulaDef def;
  if (!ReadEdit(block, def, err)) return FALSE;
  std::string why;
  if (!e.Replace(kind, number, def, true, why)) {
    EditRefused(e, def, why, err);
    return FALSE;
  }
  vandel::FormulaEntry& entry = e.kinds[kind].entries[number];
  // A shipped formula needs this mark to be kept in the user's file; the user's own formulas
  // already carry theirs.
  if (e.kinds[kind].records[number].dwFlags & IOF_SYSTEM) entry.edited = true;
  e.SaveUserFormulas();
  return TRUE;
}

// Tests the block and its body only. A name already in use or a full kind is not noticed here, so
// a block that passes can still be refused by AddFormula.
BOOL CMainCalcInterface::CheckFormula(const char* block, VandelCompileError* err) const {
  FormulaDef def;
  if (!ReadEdit(block, def, err)) return FALSE;
  vandel::CompileError ce;
  if (!vandel::CompileAlone(def, ce)) {
    Reason(err, ce.line, ce.col, ce.message);
    return FALSE;
  }
  return TRUE;
}

// Deletion only sets a flag: the record stays in place, so the numbers of the other formulas do
// not shift. Shipped formulas and those already deleted are refused.
BOOL CMainCalcInterface::DeleteFormula(BYTE kind, int number) {
  Impl& e = *m_p;
  if (e.limited || kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return FALSE;
  tag_INDEXINFO& r = e.kinds[kind].records[number];
  if (r.dwFlags & (IOF_SYSTEM | IOF_DELETED)) return FALSE;
  {
    // The inner block releases the lock before the file is written.
    std::lock_guard<std::mutex> cells(vandel::ParamMutex());
    r.dwFlags |= IOF_DELETED;
  }
  e.SaveUserFormulas();
  return TRUE;
}

void CMainCalcInterface::SetDlgHost(VandelDlgHostFunc host) { m_p->dlgHost = host; }

namespace {

// Allows one dialog at a time: a request made while the host is still showing one returns FALSE.
// Parameters are saved only when the host reports a change.
BOOL RunDlg(CMainCalcInterface* self, CMainCalcInterface::Impl& e, const VandelDlgRequest& req) {
  if (!e.dlgHost || e.dlgOpen) return FALSE;
  // The manager form concerns no single formula and comes with number -1, so it skips the range
  // test.
  if (req.nForm != VANDEL_DLG_MANAGER &&
      (req.nKind >= VANDEL_KINDS || req.nNumber < 0 || req.nNumber >= self->GetIndexNum(req.nKind)))
    return FALSE;
  e.dlgOpen = true;
  BOOL changed = e.dlgHost(self, &req);
  e.dlgOpen = false;
  if (!changed) return FALSE;
  e.SaveParams();
  return TRUE;
}

}  // namespace

BOOL CMainCalcInterface::PopupDlg(HWND frame) {
  return RunDlg(this, *m_p, {VANDEL_DLG_MANAGER, frame, 0, -1, -1});
}

BOOL CMainCalcInterface::PopupDlg(HWND parent, BYTE kind, int number) {
  return RunDlg(this, *m_p, {VANDEL_DLG_FORMULA, parent, kind, number, -1});
}

BOOL CMainCalcInterface::PopupDlg(BYTE kind, int number, int period, HWND owner) {
  // RunDlg does not look at the period, so it is checked here.
  if (period < 0 || period >= VANDEL_PERIODS) return FALSE;
  return RunDlg(this, *m_p, {VANDEL_DLG_PARAM, owner, kind, number, period});
}
