// The engine object's state, shared with the calculation objects: the kinds' record arrays, the
// compiled programs beside them, the groups, the text pool, the stop counter and the user's files.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "extlibs/vandel/compiler.h"
#include "extlibs/vandel/formulafile.h"
#include "extlibs/vandel/program.h"
#include "extlibs/vandel/textpool.h"
#include "extlibs/vandel/vandel.h"

namespace vandel {

constexpr int kKindCapacity = 1024;  // records per kind, allocated once so addresses never move

// The option flags a formula's own header may set (the others are the engine's).
constexpr DWORD kHeaderOptions = IOF_SLOW | IOF_STATDATA | IOF_BARBYBAR | IOF_SWITCH2;

struct FormulaEntry {
  std::shared_ptr<const Program> program;  // null when the formula did not compile
  CompileError error;
  FormulaDef def;       // as loaded or last edited
  bool user = false;    // the user's own formula (user.json), not a shipped one
  bool edited = false;  // a shipped formula that the user edited (kept in user.json)
};

struct KindTable {
  tag_INDEXINFO* records = nullptr;
  std::atomic<int> count{0};
  std::vector<FormulaEntry> entries;  // reserved to kKindCapacity
};

// The lock of the parameter cells (VandelGetParamValue / VandelSetParamValue); a record edit
// rewrites its cells under it too.
std::mutex& ParamMutex();

// Small helpers of the engine's files: names compared with ASCII case folded (GB characters byte
// for byte), a text copied into a zeroed field, a folder joined with a relative name ('\\'
// becomes '/'), a whole file read.
bool SameName(const char* a, const char* b);
void CopyText(char* dst, size_t cap, const std::string& src);
std::string JoinPath(const char* dir, const char* rel);
bool ReadWholeFile(const std::string& path, std::string& out);
// Compiles def's body on its own (a scratch text pool): false with the fault in err.
bool CompileAlone(const FormulaDef& def, CompileError& err);

}  // namespace vandel

struct CMainCalcInterface::Impl {
  vandel::KindTable kinds[VANDEL_KINDS];
  vandel::TextPool pool;
  std::vector<vandel::TypeDef> types;
  std::vector<vandel::TreeDef> trees;
  mutable std::shared_mutex programMu;  // guards FormulaEntry::program replacement
  std::atomic<uint32_t> stopEpoch{0};
  std::atomic<CalcDataCallBackFunc> dataFunc{nullptr};
  CalcCmdCallBackFunc cmdFunc = nullptr;
  CalcInfoCallBackFunc infoFunc = nullptr;
  std::mutex liveMu;
  std::unordered_set<CCalcBase*> live;
  bool inited = false;
  BOOL initResult = FALSE;
  bool limited = false;
  long codeDate = 0;
  VandelDlgHostFunc dlgHost = nullptr;
  bool dlgOpen = false;
  std::string programDir, userDir, settingsFile;
  std::string userUnread;    // entries of user.json that could not be read, kept as JSON text
  std::string paramsKept;    // the parameter file's text as last read or written
  bool paramsFileSeen = false;

  // The record and program of (kind, number); false when there is no such formula.
  bool Lookup(BYTE kind, int number, tag_INDEXINFO*& rec,
              std::shared_ptr<const vandel::Program>& program) const;
  // The live formula of that name (the last one), else a deleted one; -1 when none.
  int Find(BYTE kind, const char* name) const;
  // Adds one formula; its number, or -1 (with a message) when refused: a name the kind's live
  // formulas have, a full kind, or (needCompile) a body that does not compile.
  int Add(const vandel::FormulaDef& def, DWORD extraFlags, bool needCompile, std::string& why);
  // Puts def in place of formula (kind, number): the record keeps its address; a parameter of
  // the same name keeps its per-period values. False when refused (see Add).
  bool Replace(int kind, int number, const vandel::FormulaDef& def, bool needCompile,
               std::string& why);

  // The user's files under <userDir>/vandel (nothing without a user folder).
  std::string UserPath(const char* name) const;
  void LoadUserFormulas();
  bool SaveUserFormulas();
  void LoadParams();
  void SaveParams();
};

namespace vandel {
// Makes a calculation object bound to the engine.
CCalcBase* NewCalcObject(CMainCalcInterface::Impl* engine);
}  // namespace vandel
