// The futures trade plug-in Ebraxon.dll: its own futures account at the broker (address in
// QHPlugins\Ebraxon.ini, [BROKER] IPAddress01 / Port01 / CAFile), logged in through a broker link;
// the margin of one contract and the account's funds (function 12) and the multi-leg order, one
// broker order a leg (function 11), through CTP_BrannokGN.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "extlibs/ebraxon/ebraxonblock.h"
#include "extlibs/jelk/brokerlink.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"

namespace {

constexpr int kAnswerWaitSeconds = 60;

std::mutex g_lock;
std::shared_ptr<CBrokerLink> g_link;   // under g_lock
std::string g_account;                 // under g_lock
std::string g_ini;                     // set by Ebraxon_Init

jobwire::Answer Failed(const char* text) {
  jobwire::Answer a;
  a.error = true;
  a.errorText = text;
  return a;
}

jobwire::Answer Call(uint16_t function, std::vector<jobwire::Field> fields) {
  std::shared_ptr<CBrokerLink> link;
  std::string account;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    link = g_link;
    account = g_account;
  }
  if (!link || !link->IsOpen()) return Failed("期货账户未登录");
  jobwire::Request r;
  r.function = function;
  r.fields.push_back({121, account, false});
  for (auto& f : fields) r.fields.push_back(std::move(f));
  return link->Await(std::move(r), kAnswerWaitSeconds, "期货交易服务器应答超时");
}

// The login block: 1 at 0, the broker's number at 4, the account at 8 and the password at 58
// (each at most 49 characters); false when it is not one.
bool TakeLoginBlock(const void* block, int len, std::string* account, std::string* password) {
  if (!block || len < ebraxon::kLoginBlockSize) return false;
  const char* p = static_cast<const char*>(block);
  int32_t kind = 0;
  std::memcpy(&kind, p, 4);
  if (kind != 1) return false;
  account->assign(p + 8, strnlen(p + 8, 49));
  password->assign(p + 58, strnlen(p + 58, 49));
  return !account->empty() && !password->empty();
}

// A refusal into the caller's answer buffer: "0|" and the text, cut whole within its length.
void WriteRefusal(void* answer, int* answerLen, const std::string& text) {
  if (!answer || !answerLen || *answerLen <= 0) return;
  const std::string t = "0|" + text;
  const size_t n = ebraxon::WholeCharsWithin(t, (size_t)*answerLen - 1);
  std::memcpy(answer, t.data(), n);
  static_cast<char*>(answer)[n] = 0;
  *answerLen = (int)n + 1;
}

int Login(const void* block, int len, void* answer, int* answerLen) {
  std::string account, password;
  if (!TakeLoginBlock(block, len, &account, &password)) {
    WriteRefusal(answer, answerLen, "登录信息不完整");
    return 0;
  }
  char host[64] = {}, ca[260] = {};
  GetPrivateProfileStringA("BROKER", "IPAddress01", "", host, sizeof host, g_ini.c_str());
  GetPrivateProfileStringA("BROKER", "CAFile", "", ca, sizeof ca, g_ini.c_str());
  const int port = (int)GetPrivateProfileIntA("BROKER", "Port01", 7730, g_ini.c_str());
  if (!host[0] || port <= 0 || port > 65535) {
    jobwire::Wipe(&password);
    WriteRefusal(answer, answerLen, "未设置期货交易服务器");
    return 0;
  }
  auto link = std::make_shared<CBrokerLink>();
  BrokerLinkOptions options;
  options.caFile = ca;
  link->SetOptions(options);
  jobwire::Answer login;
  std::string error;
  const bool opened = link->Open(host, port, account, password, &login, &error);
  jobwire::Wipe(&password);
  if (!opened) {
    WriteRefusal(answer, answerLen, error.empty() ? "期货交易服务器拒绝登录" : error);
    return 0;
  }
  // The account must be a futures account: its funds answer. A refused one leaves the link
  // logged in before it as it was.
  jobwire::Request funds;
  funds.function = jobwire::kFnFuturesFunds;
  funds.fields.push_back({121, account, false});
  jobwire::Answer a = link->Await(std::move(funds), kAnswerWaitSeconds, "期货交易服务器应答超时");
  if (a.error) {
    link->Close();
    WriteRefusal(answer, answerLen, a.errorText);
    return 0;
  }
  std::shared_ptr<CBrokerLink> old;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    old = std::move(g_link);
    g_link = std::move(link);
    g_account = account;
  }
  if (old) old->Close();
  return 1;
}

double Number(const jobwire::Answer& a, uint32_t field) { return std::atof(a.Get(0, field).c_str()); }

void PutDouble(void* answer, int offset, double v) { std::memcpy(static_cast<char*>(answer) + offset, &v, 8); }

// Function 12: the margin of one contract (byte 0 = 1) at 40, or the funds and the floating
// profit and loss at 0 and 8.
int MarginOrFunds(const void* request, int len, void* answer, int* answerLen) {
  if (!request || len < ebraxon::kRequestSize || !answer || !answerLen || *answerLen < 48) return 0;
  const char* p = static_cast<const char*>(request);
  if (p[0] == 1) {
    int16_t market = 0;
    std::memcpy(&market, p + 1, 2);
    const std::string code(p + 3, strnlen(p + 3, (size_t)ebraxon::kRequestSize - 3));
    if (code.empty() || market < 0) return 0;
    jobwire::Answer a = Call(jobwire::kFnFuturesMargin, {{140, code, false},
                                                         {jobwire::kFieldFutMarket, std::to_string(market), false}});
    if (a.error || a.rows.empty()) return 0;
    PutDouble(answer, 40, Number(a, jobwire::kFieldFutMargin));
    return 1;
  }
  jobwire::Answer a = Call(jobwire::kFnFuturesFunds, {});
  if (a.error || a.rows.empty()) return 0;
  PutDouble(answer, 0, Number(a, jobwire::kFieldFutAvailable));
  PutDouble(answer, 8, Number(a, jobwire::kFieldFutFloating));
  return 1;
}

// Function 11: each leg of the block placed in order; a refused leg stops the rest.
int MultiLeg(const void* request, int len, void* answer, int* answerLen) {
  if (!answer || !answerLen || *answerLen < ebraxon::kAnswerSize) return 0;
  std::vector<ebraxon::Leg> legs;
  std::string bad;
  if (!ebraxon::ReadOrderBlock(request, len, &legs, &bad)) {
    ebraxon::WriteOrderAnswer(answer, answerLen, false, "", "委托无效：" + bad);
    return 0;
  }
  std::vector<ebraxon::LegResult> results;
  for (const ebraxon::Leg& l : legs) {
    char price[32];
    std::snprintf(price, sizeof price, "%.4f", (double)l.price);
    jobwire::Answer a = Call(jobwire::kFnFuturesOrder, {{140, l.code, false},
                                                        {jobwire::kFieldFutMarket, std::to_string(l.market), false},
                                                        {jobwire::kFieldFutSide, std::to_string(l.side), false},
                                                        {jobwire::kFieldFutClose, std::to_string(l.close), false},
                                                        {jobwire::kFieldFutPriceType, std::to_string(l.priceType), false},
                                                        {jobwire::kFieldFutPrice, price, false},
                                                        {jobwire::kFieldFutQty, std::to_string(l.quantity), false}});
    results.push_back({l.code, !a.error, a.error ? a.errorText : a.Get(0, jobwire::kFieldFutOrderNo)});
    if (a.error) break;
  }
  const bool all = results.size() == legs.size() && results.back().accepted;
  ebraxon::WriteOrderAnswer(answer, answerLen, all, results.front().accepted ? results.front().text : "",
                            ebraxon::OrderAnswerText(results, legs.size()));
  return all ? 1 : 0;
}

}  // namespace

QEL_EXPORT int Ebraxon_Init(const char* programDir, const char*, int, const void*) {
  std::string dir = programDir ? programDir : "";
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  g_ini = dir + "QHPlugins\\Ebraxon.ini";
  return 1;
}

QEL_EXPORT void Ebraxon_Exit() {
  std::shared_ptr<CBrokerLink> link;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    link = std::move(g_link);
    g_account.clear();
  }
  if (link) link->Close();
}

// Bit 0: logged in (and, after a loss, connecting again).
QEL_EXPORT int CTP_GetJyStatus(int, int, int) {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_link && g_link->IsOpen() ? 1 : 0;
}

// Function 2 logs the futures account in; the lists and the settings page (0, 1, 3, 4) are not
// served by this plug-in.
QEL_EXPORT int CTP_MainProcessLogin(int function, const void* block, int len, void* answer, int* answerLen, int) {
  if (function == 2) return Login(block, len, answer, answerLen);
  WriteRefusal(answer, answerLen, "功能暂不支持");
  return 0;
}

QEL_EXPORT int CTP_BrannokGN(int function, const void* request, int len, void* answer, int* answerLen, int) {
  if (function == 12) return MarginOrFunds(request, len, answer, answerLen);
  if (function == 11) return MultiLeg(request, len, answer, answerLen);
  return 0;
}
