// The engine's files under the user folder (user.json: the user's formulas and edits of shipped
// ones; params.json: parameter values that differ from the defaults) and the .tni formula file.
// The files are UTF-8 JSON; the records and the formula texts in memory are GB.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <json/json.h>

#include "extlibs/vandel/engine.h"
#include "platform/sys/codepage.h"

using vandel::FormulaDef;

namespace {

// Both paths are relative to the user folder. UserPath turns them into full paths, or into an
// empty one when there is no user folder.
const char kUserFile[] = "vandel/user.json";
const char kParamFile[] = "vandel/params.json";
const char kTniFormat[] = "vandel-tni";
constexpr int kFileVersion = 1;
// 1 << 20 is 1,048,576 bytes. ImportFormula refuses a larger file, but one of exactly this size
// still passes.
constexpr size_t kMaxTniBytes = 1 << 20;

std::string ToUtf8(const std::string& gb) { return QelToUtf8(gb, CP_GB); }
std::string FromUtf8(const std::string& u) { return QelFromUtf8(u, CP_GB); }

// Compact and stable: the .tni check is taken over this text.
std::string Compact(const Json::Value& v) {
  // An empty indentation puts everything on one line, and JsonCpp keeps object members sorted by
  // key, so the order in which members were set has no effect. Changing these settings changes the
  // check value and makes .tni files already written fail it.
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  b["emitUTF8"] = true;
  return Json::writeString(b, v);
}

std::string Styled(const Json::Value& v) {
  Json::StreamWriterBuilder b;
  b["indentation"] = " ";
  b["emitUTF8"] = true;
  return Json::writeString(b, v) + "\n";
}

bool Parse(const std::string& text, Json::Value& root) {
  Json::CharReaderBuilder b;
  // Comments in a file are not kept in the value. Otherwise the writer would put them back out,
  // and they would enter the text the check is taken over.
  b["collectComments"] = false;
  b["failIfExtra"] = true;
  // A key given twice is an error here, so no value silently wins over another. Text after the
  // root value is refused as well.
  b["rejectDupKeys"] = true;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errs;
  return r->parse(text.data(), text.data() + text.size(), &root, &errs);
}

// FNV-1a over the text.
uint32_t Check(const std::string& text) {
  // The multiplication wraps modulo 2^32 by design. Bytes are taken as unsigned char, so UTF-8
  // bytes above 0x7F enter as 128 to 255 and not as negative numbers.
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

std::string Hex(uint32_t v) {
  // Padded to eight lower-case digits, so 0x1a gives "0000001a". The import compares the strings
  // exactly, so padding and case matter.
  char b[12];
  std::snprintf(b, sizeof b, "%08x", v);
  return b;
}

// Writes through a temporary file in the same folder, so that a failed write leaves the old file.
bool WriteFileSafely(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write. Its own result counts
  // too, since buffered data may only reach the disk here.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

// JsonToDef requires each key written here, so the two must change together. A key missing on
// either side makes the definition unreadable or loses a field.
Json::Value DefToJson(const FormulaDef& d) {
  Json::Value o(Json::objectValue);
  o["kind"] = d.kind;
  o["name"] = ToUtf8(d.name);
  o["desc"] = ToUtf8(d.desc);
  o["type"] = d.type;
  o["group"] = d.group;
  // Stored as unsigned, so a flag word with its top bit set stays positive and passes the isUInt
  // test on reading.
  o["draw"] = static_cast<Json::UInt>(d.drawFlags);
  o["option"] = static_cast<Json::UInt>(d.optionFlags);
  Json::Value params(Json::arrayValue);
  for (const auto& p : d.params) {
    Json::Value q(Json::objectValue);
    q["name"] = ToUtf8(p.name);
    q["min"] = p.min;
    q["max"] = p.max;
    q["default"] = p.def;
    q["step"] = p.step;
    params.append(q);
  }
  o["params"] = params;
  Json::Value refs(Json::arrayValue);
  for (float r : d.refLines) refs.append(r);
  o["reflines"] = refs;
  o["precision"] = d.precisionMode;
  o["decimals"] = d.decimals;
  o["note"] = ToUtf8(d.note);
  o["body"] = ToUtf8(d.body);
  return o;
}

// The object test is the caller's job: o must be a JSON object. A missing key reads as null and
// fails like a wrong type. Both limits are inclusive: with 0 and VANDEL_KINDS - 1, kind 3 passes
// and 4 is refused. On failure out keeps its value.
bool Int(const Json::Value& o, const char* key, int lo, int hi, int& out) {
  const Json::Value& v = o[key];
  if (!v.isInt() || v.asInt() < lo || v.asInt() > hi) return false;
  out = v.asInt();
  return true;
}

bool Text(const Json::Value& o, const char* key, std::string& out) {
  const Json::Value& v = o[key];
  if (!v.isString()) return false;
  out = FromUtf8(v.asString());
  return true;
}

bool Float(const Json::Value& o, const char* key, float& out) {
  const Json::Value& v = o[key];
  if (!v.isNumeric()) return false;
  out = static_cast<float>(v.asDouble());
  // The value is stored before this test, so a caller must drop out when the result is false. A
  // number such as 1e39 is finite as a double but not as a float, and is refused here.
  return std::isfinite(out);
}

// A definition from a stored or imported object, checked as the file reader checks a block.
bool JsonToDef(const Json::Value& o, FormulaDef& d, std::string& why) {
  // Set first so that each early return below already has its reason; CheckFormulaDef gets the
  // same string at the end. Success is told by the return value, not by an empty why, and d may be
  // partly filled after a failure.
  why = "bad formula object";
  if (!o.isObject()) return false;
  int draw = 0, option = 0;
  if (!Int(o, "kind", 0, VANDEL_KINDS - 1, d.kind) || !Text(o, "name", d.name) ||
      !Text(o, "desc", d.desc) || !Int(o, "type", 0, 255, d.type) ||
      !Int(o, "group", 0, 255, d.group) || !o["draw"].isUInt() || !o["option"].isUInt() ||
      !Int(o, "precision", 0, 255, d.precisionMode) || !Int(o, "decimals", 0, 255, d.decimals) ||
      !Text(o, "note", d.note) || !Text(o, "body", d.body))
    return false;
  draw = static_cast<int>(o["draw"].asUInt());
  option = static_cast<int>(o["option"].asUInt());
  d.drawFlags = static_cast<DWORD>(draw);
  // Only the bits in kHeaderOptions are taken from the file. Others are dropped without refusing
  // the definition.
  d.optionFlags = static_cast<DWORD>(option) & vandel::kHeaderOptions;
  const Json::Value& params = o["params"];
  const Json::Value& refs = o["reflines"];
  if (!params.isArray() || !refs.isArray()) return false;
  d.params.clear();
  for (const auto& q : params) {
    vandel::ParamDef p;
    if (!q.isObject() || !Text(q, "name", p.name) || !Float(q, "min", p.min) ||
        !Float(q, "max", p.max) || !Float(q, "default", p.def) || !Float(q, "step", p.step))
      return false;
    d.params.push_back(p);
  }
  d.refLines.clear();
  for (const auto& r : refs) {
    if (!r.isNumeric()) return false;
    d.refLines.push_back(static_cast<float>(r.asDouble()));
  }
  return vandel::CheckFormulaDef(d, why);
}

}  // namespace

std::string CMainCalcInterface::Impl::UserPath(const char* name) const {
  return userDir.empty() ? std::string() : vandel::JoinPath(userDir.c_str(), name);
}

void CMainCalcInterface::Impl::LoadUserFormulas() {
  std::string text;
  std::string path = UserPath(kUserFile);
  // No user folder or no readable file is a normal start without user formulas, not an error.
  if (path.empty() || !vandel::ReadWholeFile(path, text)) return;
  Json::Value root;
  if (!Parse(text, root) || !root.isObject() || !root["formulas"].isArray()) {
    // Kept as it is: the next write of the user's formulas goes beside it, never over it.
    std::rename(path.c_str(), (path + ".bad").c_str());
    return;
  }
  // Collects entries that cannot be read or placed in the tables. SaveUserFormulas writes them
  // back, so one bad entry is not lost when the file is next rewritten.
  Json::Value unread(Json::arrayValue);
  for (const auto& o : root["formulas"]) {
    FormulaDef d;
    std::string why;
    if (!JsonToDef(o, d, why)) {
      unread.append(o);
      continue;
    }
    BYTE kind = static_cast<BYTE>(d.kind);
    int same = Find(kind, d.name.c_str());
    vandel::KindTable& t = kinds[kind];
    // A name that belongs to a shipped formula is an edit of it and goes into the same record,
    // keeping its number. Everything else goes to Add as a user formula.
    if (same >= 0 && (t.records[same].dwFlags & IOF_SYSTEM)) {
      // The edited and user marks decide what SaveUserFormulas writes. Without them a formula
      // loaded here would be gone from the file after the next save.
      if (Replace(d.kind, same, d, false, why)) t.entries[same].edited = true;
      else unread.append(o);
    } else {
      int n = Add(d, 0, false, why);
      if (n >= 0) t.entries[n].user = true;
      else unread.append(o);
    }
  }
  userUnread = unread.empty() ? std::string() : Compact(unread);
}

bool CMainCalcInterface::Impl::SaveUserFormulas() {
  std::string path = UserPath(kUserFile);
  // With nothing to write to, the call counts as a success. The initResult test keeps tables that
  // were never loaded from replacing the stored formulas.
  if (path.empty() || !initResult) return true;
  Json::Value list(Json::arrayValue);
  for (auto& t : kinds) {
    int n = t.count.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
      const vandel::FormulaEntry& e = t.entries[i];
      // A deleted formula keeps its place in the table so that the numbers after it stay valid.
      // Leaving it out here is what removes it from the file.
      if (t.records[i].dwFlags & IOF_DELETED) continue;
      if (e.user || e.edited) list.append(DefToJson(e.def));
    }
  }
  // The entries set aside at loading follow the readable ones, and the next load tries them again.
  Json::Value unread;
  if (!userUnread.empty() && Parse(userUnread, unread))
    for (const auto& o : unread) list.append(o);
  Json::Value root(Json::objectValue);
  root["version"] = kFileVersion;
  root["formulas"] = list;
  return WriteFileSafely(path, Styled(root));
}

namespace {

// params.json: per formula (kind, name), the parameters by name and the periods whose value is not
// the default.
Json::Value BuildParams(vandel::KindTable* kinds) {
  // Records are walked by kind and number, so equal values give equal text. SaveParams relies on
  // this when it compares the result with paramsKept.
  Json::Value list(Json::arrayValue);
  for (int kind = 0; kind < VANDEL_KINDS; ++kind) {
    vandel::KindTable& t = kinds[kind];
    int n = t.count.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
      const tag_INDEXINFO& r = t.records[i];
      if (r.dwFlags & IOF_DELETED) continue;
      Json::Value params(Json::objectValue);
      for (int k = 0; k < r.nParamNum; ++k) {
        Json::Value cols(Json::objectValue);
        for (int p = 0; p < VANDEL_PERIODS; ++p) {
          float v = VandelGetParamValue(&r, k, p);
          // Only differences are stored, keyed by the period's column number. With a default of 5
          // and column 4 set to 10, the parameter gets the single member "4" with value 10.
          if (std::isfinite(v) && v != r.aParam[k].fDefault) cols[std::to_string(p)] = v;
        }
        if (!cols.empty()) params[ToUtf8(std::string(r.aParam[k].acName))] = cols;
      }
      if (params.empty()) continue;
      Json::Value o(Json::objectValue);
      o["kind"] = kind;
      o["name"] = ToUtf8(std::string(r.acName));
      o["params"] = params;
      list.append(o);
    }
  }
  Json::Value root(Json::objectValue);
  root["version"] = kFileVersion;
  root["formulas"] = list;
  return root;
}

}  // namespace

// The user's formulas must be in the tables before this runs, because an entry whose formula Find
// does not know is skipped.
void CMainCalcInterface::Impl::LoadParams() {
  std::string text;
  std::string path = UserPath(kParamFile);
  if (path.empty() || !vandel::ReadWholeFile(path, text)) return;
  // Noted as soon as the file has been read. SaveParams then writes even an empty list, so values
  // set back to their defaults also leave the file.
  paramsFileSeen = true;
  Json::Value root;
  if (!Parse(text, root) || !root.isObject() || !root["formulas"].isArray()) return;
  for (const auto& o : root["formulas"]) {
    int kind = 0;
    std::string name;
    if (!o.isObject() || !Int(o, "kind", 0, VANDEL_KINDS - 1, kind) || !Text(o, "name", name) ||
        !o["params"].isObject())
      continue;
    int no = Find(static_cast<BYTE>(kind), name.c_str());
    if (no < 0) continue;
    tag_INDEXINFO* r = &kinds[kind].records[no];
    const Json::Value& params = o["params"];
    for (const auto& key : params.getMemberNames()) {
      std::string pname = FromUtf8(key);
      for (int k = 0; k < r->nParamNum; ++k) {
        // Parameters are matched by name and not by position, so values still find their parameter
        // when a formula's parameters change order.
        if (!vandel::SameName(r->aParam[k].acName, pname.c_str())) continue;
        const Json::Value& cols = params[key];
        if (!cols.isObject()) break;
        for (const auto& pk : cols.getMemberNames()) {
          char* end = nullptr;
          long p = std::strtol(pk.c_str(), &end, 10);
          // The key must be a whole number from 0 to 24. "7x" stops strtol at the x and "25" is
          // past the last column, so both are skipped while the other columns still load.
          if (pk.empty() || *end || p < 0 || p >= VANDEL_PERIODS || !cols[pk].isNumeric()) continue;
          float v = static_cast<float>(cols[pk].asDouble());
          if (std::isfinite(v)) VandelSetParamValue(r, k, static_cast<int>(p), v);
        }
        break;
      }
    }
  }
  // Taken from the tables and not from the file's text, so different spacing in the file does not
  // by itself cause a rewrite.
  paramsKept = Styled(BuildParams(kinds));
}

void CMainCalcInterface::Impl::SaveParams() {
  std::string path = UserPath(kParamFile);
  if (path.empty() || !initResult) return;
  Json::Value root = BuildParams(kinds);
  std::string text = Styled(root);
  if (text == paramsKept) return;
  if (!paramsFileSeen && root["formulas"].empty()) {
    paramsKept = text;  // nothing differs and there is no file: nothing to keep
    return;
  }
  if (WriteFileSafely(path, text)) {
    // Updated only after a successful write, so a failed one is tried again at the next call.
    paramsKept = text;
    paramsFileSeen = true;
  }
}

BOOL CMainCalcInterface::AutoImportExport(int direction, const char* reserved, const char* path,
                                          BYTE& kind, int& number) {
  Impl& e = *m_p;
  if (!path || !*path || e.limited || !e.initResult) return FALSE;
  if (direction == 1) {
    // The kind is tested first because it indexes the tables in the tests that follow.
    if (kind >= VANDEL_KINDS || number < 0 || number >= GetIndexNum(kind)) return FALSE;
    if (e.kinds[kind].records[number].dwFlags & IOF_DELETED) return FALSE;
    // The definition carries each parameter's limits, default and step, but not the values set per
    // period, so those are not exported.
    Json::Value formula = DefToJson(e.kinds[kind].entries[number].def);
    Json::Value root(Json::objectValue);
    root["format"] = kTniFormat;
    root["version"] = kFileVersion;
    root["formula"] = formula;
    // The check covers the compact form of the formula while the file holds the indented one. The
    // import rebuilds the compact form from the parsed value, so spacing does not count.
    root["check"] = Hex(Check(Compact(formula)));
    FILE* f = std::fopen(path, "wb");
    if (!f) return FALSE;
    std::string text = Styled(root);
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    return ok ? TRUE : FALSE;
  }
  if (direction != 0) return FALSE;
  return ImportFormula(path, kind, number, nullptr);
}

// All tests and a trial compile come before the tables are touched, so a file refused by them
// changes nothing. kind and number are set only on success.
BOOL CMainCalcInterface::ImportFormula(const char* path, BYTE& kind, int& number,
                                       VandelCompileError* err) {
  Impl& e = *m_p;
  auto refuse = [err](const char* why) {
    if (err) {
      // Line and column 0 mark a refusal that has no place in the formula text.
      err->nLine = err->nColumn = 0;
      vandel::CopyText(err->acMessage, sizeof err->acMessage, why);
    }
    return FALSE;
  };
  if (e.limited || !e.initResult) return refuse("公式系统受限,不能修改公式");
  if (!path || !*path) return refuse("没有公式文件");
  std::error_code ec;
  // The size is tested before reading, so a huge file is never loaded. The length is tested again
  // afterwards because the file may have grown in between.
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return refuse("不能读取公式文件");
  if (size > kMaxTniBytes) return refuse("公式文件过大");
  std::string text;
  if (!vandel::ReadWholeFile(path, text) || text.size() > kMaxTniBytes)
    return refuse("不能读取公式文件");
  Json::Value root;
  if (!Parse(text, root) || !root.isObject() || root["format"] != kTniFormat ||
      root["version"] != kFileVersion || !root["check"].isString() || !root["formula"].isObject())
    return refuse("不是公式文件");
  const Json::Value& formula = root["formula"];
  // A changed value in the formula gives another compact text, so the comparison fails before any
  // field is used.
  if (root["check"].asString() != Hex(Check(Compact(formula)))) return refuse("公式文件校验失败");
  FormulaDef d;
  std::string why;
  if (!JsonToDef(formula, d, why)) return refuse(why.c_str());
  vandel::CompileError ce;
  if (!vandel::CompileAlone(d, ce)) {  // refused with its line and column
    // refuse sets line and column to 0, so the compiler's position has to be filled in after it.
    refuse(ce.message.c_str());
    if (err) {
      err->nLine = ce.line;
      err->nColumn = ce.col;
    }
    return FALSE;
  }
  BYTE k = static_cast<BYTE>(d.kind);
  int same = e.Find(k, d.name.c_str());
  int n = -1;
  // Only a live formula of the same name is replaced, and it keeps its number. A deleted one is
  // not brought back; the import then goes through Add.
  if (same >= 0 && !(e.kinds[k].records[same].dwFlags & IOF_DELETED)) {
    if (!e.Replace(d.kind, same, d, true, why)) return refuse(why.c_str());
    vandel::FormulaEntry& entry = e.kinds[k].entries[same];
    if (e.kinds[k].records[same].dwFlags & IOF_SYSTEM) entry.edited = true;
    n = same;
  } else {
    n = e.Add(d, 0, true, why);
    if (n < 0) return refuse(why.c_str());
    e.kinds[k].entries[n].user = true;
  }
  // Must follow the marking above, since the save picks formulas by their user and edited marks.
  e.SaveUserFormulas();
  kind = k;
  number = n;
  return TRUE;
}
