// Repeated profile reads of a user.ini-sized file, a read through a path in another case, and a
// write (parse, splice, temporary file, rename).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchtemp.h"
#include "platform/sys/profile.h"

namespace {

// A temporary folder with a file of 20 sections of 50 keys, removed again at the end. Values tell
// their place: Key3 of Section7 holds "Value 703". Binary mode writes the CR LF line ends exactly
// as given.
struct IniFile {
  IniFile() {
    dir = MakeBenchTemp("qelbench");
    path = dir + "/User.ini";
    std::ofstream out(path, std::ios::binary);
    for (int s = 0; s < 20; ++s) {
      out << "[Section" << s << "]\r\n";
      for (int k = 0; k < 50; ++k) out << "Key" << k << "=Value " << s * 100 + k << "\r\n";
      out << "\r\n";
    }
  }
  ~IniFile() { std::filesystem::remove_all(dir); }
  std::string dir, path;
};

void BM_ReadString(benchmark::State& state) {
  IniFile ini;
  char buf[64];
  int i = 0;
  for (auto _ : state) {
    // Cycles through the section's 50 keys, so that near and far lines are both read. Section and
    // key are in another case than in the file.
    std::string key = "key" + std::to_string(i++ % 50);
    benchmark::DoNotOptimize(GetPrivateProfileString("SECTION7", key.c_str(), "", buf, sizeof buf, ini.path.c_str()));
  }
}
BENCHMARK(BM_ReadString);

void BM_ReadIntOtherCasePath(benchmark::State& state) {
  IniFile ini;
  // Differs from the real path in its separator and in the case of the file name.
  std::string other = ini.dir + "\\user.INI";
  for (auto _ : state)
    benchmark::DoNotOptimize(GetPrivateProfileInt("Section19", "Key49", 0, other.c_str()));
}
BENCHMARK(BM_ReadIntOtherCasePath);

void BM_WriteString(benchmark::State& state) {
  IniFile ini;
  int i = 0;
  // The number grows with each pass, so no write repeats the value already stored.
  for (auto _ : state)
    WritePrivateProfileString("Section3", "Key10", std::to_string(i++).c_str(), ini.path.c_str());
}
BENCHMARK(BM_WriteString);

}  // namespace

BENCHMARK_MAIN();
