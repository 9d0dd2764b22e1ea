// bigdata.cfg and bigdata.qx: the cloud-data function list and its broker filter.
#include "app/bigdatacfg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/util/gbtext.h"
#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/blowfish.h"
#include "platform/sys/files.h"
#include "platform/sys/profile.h"

BigDataSettings g_BigData = {"云数据", 0, 40, {}, {}, {}, FALSE};

namespace {

constexpr const char kDefaultQxKey[] = "QelWBigDataList17";   // 17 characters, as the producer's
constexpr double kCoreVersion = 5.891;

std::string ReadText(const char* sec, const char* key, const char* def, size_t maxChars, const char* path) {
  std::string buf(maxChars + 1 + 4096, '\0');
  GetPrivateProfileString(sec, key, def, buf.data(), static_cast<DWORD>(buf.size()), path);
  buf.resize(std::strlen(buf.c_str()));
  buf.resize(WholeCharBytes(buf.c_str(), maxChars));
  return buf;
}

int ReadInt(const char* sec, const char* key, int def, const char* path) {
  return static_cast<int>(GetPrivateProfileInt(sec, key, def, path));
}

// The first eight names of a comma-separated list, each cut to 31 characters.
std::vector<std::string> TopList(const std::string& list) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= list.size() && out.size() < static_cast<size_t>(kBigDataTopMax)) {
    size_t comma = list.find(',', at);
    std::string item = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!item.empty()) out.push_back(item.substr(0, WholeCharBytes(item.c_str(), 31)));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out;
}

template <size_t N>
void Put(char (&dst)[N], const std::string& src) {
  CopyText(dst, src.c_str());
}

}  // namespace

std::string BigDataQxKey() {
  char key[64] = {};
  GetPrivateProfileString("Other", "BigDataQxKey", kDefaultQxKey, key, sizeof key, g_ConnectCfg);
  return key[0] ? key : kDefaultQxKey;
}

std::vector<BigDataFilter> ParseBigDataFilters(const BYTE* data, size_t size) {
  std::vector<BigDataFilter> out;
  for (size_t at = 0; at + kBigDataQxRecord <= size; at += kBigDataQxRecord) {
    BYTE rec[kBigDataQxRecord];
    std::memcpy(rec, data + at, sizeof rec);
    rec[31] = 0;
    rec[535] = 0;
    BigDataFilter f;
    f.funcId = reinterpret_cast<const char*>(rec);
    int16_t active = 0;
    std::memcpy(&active, rec + 32, sizeof active);
    f.activeCount = active;
    f.mode = rec[34];
    f.brokers = reinterpret_cast<const char*>(rec + 35);
    out.push_back(f);
  }
  return out;
}

bool BrokerListHas(const std::string& list, const char* broker) {
  const std::string pattern = std::string(broker) + ",";
  for (size_t at = list.find(pattern); at != std::string::npos; at = list.find(pattern, at + 1))
    if (at == 0 || list[at - 1] == ',') return true;
  return false;
}

BOOL BigDataFuncEnabled(const BigDataFunc& f, const std::vector<BigDataFilter>& filters,
                        const char* broker, double core) {
  if (!(core + 0.0001 > static_cast<double>(f.needCoreVer))) return FALSE;
  for (const BigDataFilter& r : filters) {
    if (r.activeCount < 1 || r.funcId != f.id) continue;
    const bool listed = BrokerListHas(r.brokers, broker);
    if (r.mode == 1) return listed ? FALSE : TRUE;
    if (r.mode == 0) return listed ? TRUE : FALSE;
    return TRUE;
  }
  return TRUE;
}

void LoadBigDataCfg() {
  const std::string cfg = std::string(g_UserDir) + "bigdata.cfg";
  if (GetFileAttributesA(cfg.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  const char* path = cfg.c_str();

  std::vector<BigDataFilter> filters;
  std::ifstream qx(QelOsPath(std::string(g_UserDir) + "bigdata.qx"), std::ios::binary);
  if (qx) {
    std::vector<BYTE> bytes((std::istreambuf_iterator<char>(qx)), {});
    bytes.resize(bytes.size() / kBigDataQxRecord * kBigDataQxRecord);
    const std::string key = BigDataQxKey();
    CBlowfish fish(reinterpret_cast<const BYTE*>(key.data()), static_cast<WORD>(key.size()));
    if (fish.Decrypt(bytes.data(), static_cast<DWORD>(bytes.size())))
      filters = ParseBigDataFilters(bytes.data(), bytes.size());
  }

  BigDataSettings& b = g_BigData;
  b.changed = FALSE;
  Put(b.name, ReadText("BIGDATA", "Name", "云数据", 31, path));
  b.needTopShow = ReadInt("BIGDATA", "NeedTopShow", 0, path);
  b.topShowLen = ReadInt("BIGDATA", "TopShowLen", 40, path);
  b.topShowInHQ = TopList(ReadText("BIGDATA", "TopShowInHQ", "", 2047, path));
  b.topShowInZST = TopList(ReadText("BIGDATA", "TopShowInZST", "", 2047, path));

  int count = ReadInt("GN", "GNNum", 0, path);
  if (count < 0) count = 0;
  if (count > kBigDataMaxFuncs) count = kBigDataMaxFuncs;
  b.funcs.assign(static_cast<size_t>(count), BigDataFunc{});
  const char* broker = g_QSID;
  for (int i = 0; i < count; ++i) {
    BigDataFunc& f = b.funcs[static_cast<size_t>(i)];
    char key[32];
    auto k = [&key, i](const char* stem) {
      std::snprintf(key, sizeof key, "%s%d", stem, i + 1);
      return key;
    };
    Put(f.name, ReadText("GN", k("Name"), "", 11, path));
    Put(f.id, ReadText("GN", k("ID"), "", 31, path));
    f.icon = ReadInt("GN", k("Icon"), 1, path);
    if (f.icon < 1 || f.icon > 20) f.icon = 1;
    f.outStand = ReadInt("GN", k("OutStand"), 0, path);
    f.needCoreVer = static_cast<float>(std::atof(ReadText("GN", k("NeedCoreVer"), "", 20, path).c_str()));
    Put(f.url, ReadText("GN", k("Url"), "", 255, path));
    f.enabled = BigDataFuncEnabled(f, filters, broker, kCoreVersion);
  }

  char md5[33] = {};
  if (GetFileMD5Str(path, md5)) {
    const std::string userIni = std::string(g_UserDir) + "user.ini";
    char seen[64] = {};
    GetPrivateProfileString("Other", "BigDataCfgMD5", "", seen, sizeof seen, userIni.c_str());
    if (std::strcmp(seen, md5) != 0) {
      b.changed = TRUE;
      WritePrivateProfileString("Other", "BigDataCfgMD5", md5, userIni.c_str());
    }
  }
}
