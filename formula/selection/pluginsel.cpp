#include "formula/selection/pluginsel.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "trade/modulebind.h"

namespace {

namespace fs = std::filesystem;

using GetCopyRightInfoFn = void (*)(PluginInfo*);
using RegisterDataFn = void (*)(CalcDataCallBackFunc);

bool IsPluginName(const std::string& name) {
  return name.size() > 4 && modulehost::IsBareModuleName(name.c_str()) &&
         strcasecmp(name.c_str() + name.size() - 4, ".dll") == 0;
}

fs::path PluginDir() { return fs::path(QelOsPath(modulehost::ProgramDir())) / kPluginFolder; }

// The file as it lies in the plug-in folder (a link leading out of it is not one).
bool PluginFile(const std::string& file, fs::path* out) {
  if (!IsPluginName(file)) return false;
  std::error_code ec;
  const fs::path folder = fs::canonical(PluginDir(), ec);
  if (ec) return false;
  const fs::path target = fs::canonical(folder / file, ec);
  if (ec || target.parent_path() != folder || !fs::is_regular_file(target, ec)) return false;
  *out = target;
  return true;
}

}  // namespace

std::string FileSha256(const std::string& osPath) {
  char hex[65];
  return GetFileSHA256Str(QelSystemPath(osPath).c_str(), hex) ? std::string(hex) : std::string();
}

bool IsPluginAllowed(const std::string& file, const char* iniPath) {
  fs::path path;
  if (!iniPath || !PluginFile(file, &path)) return false;
  char listed[80] = {};
  GetPrivateProfileStringA(kPluginAllowSection, file.c_str(), "", listed, sizeof listed, iniPath);
  std::string want = listed;
  std::transform(want.begin(), want.end(), want.begin(), [](unsigned char c) { return (char)std::tolower(c); });
  return want.size() == 64 && want == FileSha256(path.string());
}

void SanitisePluginInfo(PluginInfo* info) {
  info->name[sizeof info->name - 1] = 0;
  info->designer[sizeof info->designer - 1] = 0;
  info->target[sizeof info->target - 1] = 0;
  const int16_t count = info->count;
  info->count = static_cast<int16_t>(std::clamp<int>(count, 0, kMaxPluginParams));
  for (PluginParam& p : info->params) p.name[sizeof p.name - 1] = 0;
}

std::vector<PluginEntry> ScanPlugins(const char* iniPath) {
  std::vector<PluginEntry> out;
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(PluginDir(), ec)) {
    const std::string name = e.path().filename().string();
    if (IsPluginName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (static_cast<int>(out.size()) >= kMaxPlugins) break;
    if (!IsPluginAllowed(name, iniPath)) continue;
    HMODULE m = modulehost::OpenModuleIn(kPluginFolder, name.c_str());
    if (!m) continue;
    GetCopyRightInfoFn info = nullptr;
    if (modulehost::Bind(m, "GetCopyRightInfo", info, false) && info) {
      PluginEntry entry;
      entry.file = name;
      std::memset(&entry.info, 0, sizeof entry.info);
      info(&entry.info);
      SanitisePluginInfo(&entry.info);
      out.push_back(entry);
    }
    FreeLibrary(m);
  }
  return out;
}

std::array<int32_t, kMaxPluginParams> PluginParamBlock(const PluginInfo& info, const std::vector<int>& values) {
  std::array<int32_t, kMaxPluginParams> block{};
  const int count = std::clamp<int>(info.count, 0, kMaxPluginParams);
  for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i) {
    const int32_t lo = info.params[i].minimum, hi = info.params[i].maximum;
    block[i] = lo <= hi ? std::clamp<int32_t>(values[i], lo, hi) : values[i];
  }
  return block;
}

CPluginRun::~CPluginRun() { Close(); }

int CPluginRun::Open(const std::string& file, const char* iniPath, CalcDataCallBackFunc data) {
  Close();
  if (!IsPluginAllowed(file, iniPath)) return kNotLoaded;
  m_module = modulehost::OpenModuleIn(kPluginFolder, file.c_str());
  if (!m_module) return kNotLoaded;
  RegisterDataFn registerData = nullptr;
  modulehost::Bind(m_module, "RegisterDataInterface", registerData, false);
  modulehost::Bind(m_module, "InputInfoThenCalc1", m_calc1, false);
  modulehost::Bind(m_module, "InputInfoThenCalc2", m_calc2, false);
  if (!registerData || !m_calc1 || !m_calc2) {
    Close();
    return kBadPlugin;
  }
  registerData(data);
  return kOpened;
}

int CPluginRun::Verdict(StockInfo* s, short market, const std::array<int32_t, kMaxPluginParams>& params, int period,
                        BOOL range, tag_NTime from, tag_NTime to, BOOL forwardAdjust) {
  if (!m_module || !s) return 0;
  std::array<int32_t, kMaxPluginParams> block = params;   // the plug-in may write into its copy
  return range ? m_calc2(s, market, block.data(), period, from, to, forwardAdjust ? 1 : 0, 0)
               : m_calc1(s, market, block.data(), period, 2000, forwardAdjust ? 1 : 0, 0);
}

void CPluginRun::Close() {
  if (m_module) FreeLibrary(m_module);
  m_module = nullptr;
  m_calc1 = nullptr;
  m_calc2 = nullptr;
}
