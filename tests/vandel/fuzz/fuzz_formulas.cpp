// libFuzzer target: formula texts as the engine reads them from the formula file, the user's files
// or an import: the input as the body of one formula and as formula file text after it, every
// formula that loads computed on bars with a gap and a huge value, over all bars and bar by bar.
// Nothing may crash, overflow the stack, read outside its buffers or leak.
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "extlibs/vandel/vandel.h"

namespace {

constexpr int kBars = 160;

std::string g_dir;  // program folder holding vandel/system.fml

std::vector<CalcBarRecord> MakeBars() {
  std::vector<CalcBarRecord> bars(kBars);
  double close = 10;
  for (int i = 0; i < kBars; ++i) {
    CalcBarRecord& b = bars[i];
    close *= 1 + 0.03 * ((i * 7919) % 13 - 6) / 6.0;
    b.time = tag_NTime{2023, static_cast<BYTE>(1 + i / 28 % 12), static_cast<BYTE>(1 + i % 28), 9, 30, 0};
    b.fOpen = static_cast<float>(close * 0.99);
    b.fHigh = static_cast<float>(close * 1.02);
    b.fLow = static_cast<float>(close * 0.97);
    b.fClose = static_cast<float>(close);
    b.fVolume = i % 17 == 0 ? 0.0f : static_cast<float>(1000 + i * 37);
    b.fAmount = b.fVolume * b.fClose;
    b.dwExtra = static_cast<DWORD>(i * 2654435761u);
    if (i >= 40 && i < 45) b.fOpen = b.fHigh = b.fLow = b.fClose = b.fVolume = b.fAmount = VandelInvalid();
  }
  bars[90].fClose = FLT_MAX;
  bars[91].fHigh = -FLT_MAX;
  return bars;
}

// The host's data: share capital, a snapshot and a security record; no index bars.
int Data(char* code, short setcode, short type, void* buf, short count, tag_NTime, tag_NTime, BYTE,
         DWORD_PTR reserved) {
  if (!buf) return 0;
  if (type == VANDEL_DATA_SNAPSHOT) {
    CalcHqRecord q{};
    q.fPrevClose = 10;
    q.fNow = 10.5f;
    q.fHigh = 11;
    q.fLow = 0;
    std::memcpy(buf, &q, sizeof q);
    return 1;
  }
  if (type == VANDEL_DATA_STOCK) {
    CalcStockRecord r{};
    r.fTotal = 1e9f;
    r.lListDate = 19990101;
    std::memcpy(buf, &r, sizeof r);
    return 1;
  }
  if (type == VANDEL_DATA_CAPITAL && reserved) {
    float* out = static_cast<float*>(buf);
    for (int i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = 1e6f;
    return count;
  }
  return 0;
}

bool WriteFile(const std::string& text) {
  FILE* f = std::fopen((g_dir + "/vandel/system.fml").c_str(), "wb");
  if (!f) return false;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return true;
}

// Loads the formula file text and computes every formula that loaded.
void Run(const std::string& fileText, const std::vector<CalcBarRecord>& bars) {
  if (!WriteFile(fileText)) return;
  CMainCalcInterface engine;
  if (!engine.Init(g_dir.c_str(), "", "", "")) return;
  engine.RegisterCallBackFunc(&Data, nullptr, nullptr);
  CCalcBase* calc = engine.NewOneCalc(1, 0);
  calc->SetData("600000", 1, 4, bars.data(), kBars, 0, 0);
  std::vector<unsigned char> extra(8 * kBars);
  char text[VANDEL_TEXT_BUF];
  for (BYTE kind = 0; kind < VANDEL_KINDS; ++kind)
    for (int i = 0; i < engine.GetIndexNum(kind); ++i) {
      VandelCompileError err;
      engine.GetCompileError(kind, i, &err);
      const tag_INDEXINFO* r = engine.GetIndexInfo(kind, i);
      float* outs[VANDEL_MAX_OUTPUTS] = {};
      const int lines = r->nLineNum;
      for (int k = 0; k < lines && k < VANDEL_MAX_OUTPUTS; ++k) outs[k] = calc->AllocBuf(kBars);
      for (int mode = 0; mode < 2; ++mode)
        if (calc->Calc(kind, i, outs, mode, mode ? extra.data() : nullptr, nullptr) == kBars)
          for (int k = 0; k < lines; ++k) {
            float v = outs[k][3 * kBars];  // a drawing's text position, or any value
            if (v > 0 && v < 1e6f) engine.GetCharFromPos(text, static_cast<int>(v + 1.0f));
          }
      for (float* b : outs) calc->FreeBuf(b);
    }
  engine.DelOneCalc(&calc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz_formulas_XXXXXX";
  if (!mkdtemp(templ.data())) std::abort();
  g_dir = templ;
  std::filesystem::create_directory(g_dir + "/vandel");
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<CalcBarRecord> bars = MakeBars();
  const std::string input(reinterpret_cast<const char*>(data), size);
  // One engine (it is costly to make): the input as a body, then as the rest of the file.
  Run("#FORMULA F\n#KIND 0\n#PARAM N 1 100 5\n#PARAM M 0 1000000 3\n" + input + "\n#END\n" + input,
      bars);
  return 0;
}
