// The engine object's state, shared with the calculation objects: the kinds' record arrays, the
// compiled programs beside them, the text pool and the stop counter.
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

struct FormulaEntry {
  std::shared_ptr<const Program> program;  // null when the formula did not compile
  CompileError error;
  std::string note;
  std::string text;
};

struct KindTable {
  tag_INDEXINFO* records = nullptr;
  std::atomic<int> count{0};
  std::vector<FormulaEntry> entries;  // reserved to kKindCapacity
};

}  // namespace vandel

struct CMainCalcInterface::Impl {
  vandel::KindTable kinds[VANDEL_KINDS];
  vandel::TextPool pool;
  std::vector<vandel::TypeDef> types;
  mutable std::shared_mutex programMu;  // guards FormulaEntry::program replacement
  std::atomic<uint32_t> stopEpoch{0};
  CalcDataCallBackFunc dataFunc = nullptr;
  CalcCmdCallBackFunc cmdFunc = nullptr;
  CalcInfoCallBackFunc infoFunc = nullptr;
  std::mutex liveMu;
  std::unordered_set<CCalcBase*> live;
  bool inited = false;
  BOOL initResult = FALSE;
  std::string programDir, userDir, settingsFile;

  // The record and program of (kind, number); false when there is no such formula.
  bool Lookup(BYTE kind, int number, tag_INDEXINFO*& rec,
              std::shared_ptr<const vandel::Program>& program) const;
  // Adds one formula read from a file; false (with a message) when refused.
  bool Add(const vandel::FormulaDef& def, DWORD extraFlags, std::string& why);
};

namespace vandel {
// Makes a calculation object bound to the engine.
CCalcBase* NewCalcObject(CMainCalcInterface::Impl* engine);
}  // namespace vandel
