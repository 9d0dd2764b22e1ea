// The stock-selection plug-ins of "Plugin\*.dll": their information record, the SHA-256
// allow-list that decides which libraries are listed or loaded, and one run of a plug-in's
// verdicts. A library whose digest is not listed, or no longer matches, is never loaded.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "extlibs/vandel/vandel.h"
#include "platform/win/wintypes.h"

struct StockInfo;

constexpr char kPluginFolder[] = "Plugin";
constexpr int kMaxPlugins = 100;
constexpr int kMaxPluginParams = 4;
// user.ini: [PluginAllow] <file name>=<SHA-256 of the library, 64 hex digits>.
constexpr char kPluginAllowSection[] = "PluginAllow";

#pragma pack(push, 1)
struct PluginParam {
  char name[14];
  int32_t minimum;
  int32_t maximum;
  int32_t deflt;
  char reserved[4];
};
struct PluginInfo {
  char name[80];
  char designer[30];
  char target[430];
  int16_t count;                          // 0 to 4
  PluginParam params[kMaxPluginParams];
};
#pragma pack(pop)
static_assert(sizeof(PluginParam) == 30, "plug-in parameter is 30 bytes");
static_assert(sizeof(PluginInfo) == 662, "plug-in information is 662 bytes");

struct PluginEntry {
  std::string file;   // "Name.dll"
  PluginInfo info{};
};

// The SHA-256 of a file as 64 lowercase hex digits; "" when it cannot be read.
std::string FileSha256(const std::string& osPath);
// The file of the program folder's plug-in folder is listed in the allow-list (iniPath, GB)
// with the digest it has now.
bool IsPluginAllowed(const std::string& file, const char* iniPath);
// The texts ended inside their fields and the count clamped to 0..4.
void SanitisePluginInfo(PluginInfo* info);
// The allowed libraries of the plug-in folder that export GetCopyRightInfo, in name order, at
// most kMaxPlugins; each is loaded only for its information and freed again.
std::vector<PluginEntry> ScanPlugins(const char* iniPath);
// Entries 1..N the values (each clamped to its parameter's bounds), the others 0.
std::array<int32_t, kMaxPluginParams> PluginParamBlock(const PluginInfo& info, const std::vector<int>& values);

// One run of a plug-in: loaded (after its digest is checked again) with its three exports, the
// data callback registered; the verdicts asked one security at a time.
class CPluginRun {
 public:
  enum Open { kOpened = 0, kNotLoaded = 1, kBadPlugin = 2 };
  ~CPluginRun();
  int Open(const std::string& file, const char* iniPath, CalcDataCallBackFunc data);
  // Non-zero selects. Date-range mode (range) with the two dates, else all local data (2000 bars).
  int Verdict(StockInfo* s, short market, const std::array<int32_t, kMaxPluginParams>& params, int period,
              BOOL range, tag_NTime from, tag_NTime to, BOOL forwardAdjust);
  void Close();

 private:
  using Calc1 = int (*)(StockInfo*, short, int*, int, int, int, int);
  using Calc2 = int (*)(StockInfo*, short, int*, int, tag_NTime, tag_NTime, int, int);
  HMODULE m_module = nullptr;
  Calc1 m_calc1 = nullptr;
  Calc2 m_calc2 = nullptr;
};
