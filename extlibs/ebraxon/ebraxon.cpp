// The futures trade plug-in Ebraxon.dll: its own futures account at one of its brokers (listed in
// QHPlugins\Ebraxon.ini, [BROKER] BrokerNum, then BrokerIDnn, BrokerNamenn, IPAddressnn, Portnn,
// and CAFile), logged in through a broker link;
// the margin of one contract and the account's funds (function 12) and the multi-leg order, one
// broker order a leg (function 11), through CTP_BrannokGN.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "extlibs/ebraxon/ebraxonblock.h"
#include "extlibs/ebraxon/ebraxonstate.h"
#include "extlibs/jelk/brokerlink.h"
#include "platform/ctl/dlgtemplate.h"
#include "platform/sys/codepage.h"
#include "platform/sys/module.h"
#include "platform/sys/profile.h"
#include "platform/wnd/msgbox.h"
#include "platform/wnd/winapi.h"

namespace {

constexpr int kAnswerWaitSeconds = 60;

CAccountLink g_link;   // the logged-in account, with its name at the broker
// The broker the link was opened to (read on the UI thread, as the login writes it).
std::string g_linkHost;
int g_linkPort = 0;
std::string g_ini;      // set by Ebraxon_Init

jobwire::Answer Call(uint16_t function, std::vector<jobwire::Field> fields) {
  return g_link.Call(function, std::move(fields), kAnswerWaitSeconds, "期货账户未登录", "期货交易服务器应答超时");
}

// The login block: the broker's number, the account and the password; false when either text is
// empty or the block is short.
bool TakeLoginBlock(const void* block, int len, int* broker, std::string* account, std::string* password) {
  if (!block || len < ebraxon::kLoginBlockSize) return false;
  const char* p = static_cast<const char*>(block);
  int32_t number = 0;
  std::memcpy(&number, p + ebraxon::kLoginBrokerAt, 4);
  *broker = number;
  account->assign(p + ebraxon::kLoginAccountAt, strnlen(p + ebraxon::kLoginAccountAt, ebraxon::kLoginTextMax));
  password->assign(p + ebraxon::kLoginPasswordAt, strnlen(p + ebraxon::kLoginPasswordAt, ebraxon::kLoginTextMax));
  return !account->empty() && !password->empty();
}

struct Broker {
  int number = 0;
  std::string name, host;
  int port = 0;
};

// The brokers of Ebraxon.ini: BrokerNum of them (1 when it is not set), entry nn with its
// number BrokerIDnn (nn - 1 when not set); an entry without an address is left out.
std::vector<Broker> ReadBrokers() {
  std::vector<Broker> list;
  const int count = std::clamp((int)GetPrivateProfileIntA("BROKER", "BrokerNum", 1, g_ini.c_str()), 0, 99);
  for (int i = 1; i <= count; ++i) {
    char key[32], text[260] = {};
    Broker b;
    std::snprintf(key, sizeof key, "BrokerID%02d", i);
    b.number = (int)GetPrivateProfileIntA("BROKER", key, i - 1, g_ini.c_str());
    std::snprintf(key, sizeof key, "BrokerName%02d", i);
    GetPrivateProfileStringA("BROKER", key, "", text, sizeof text, g_ini.c_str());
    b.name = text;
    if (b.name.empty()) b.name = "期货公司" + std::to_string(i);
    std::snprintf(key, sizeof key, "IPAddress%02d", i);
    GetPrivateProfileStringA("BROKER", key, "", text, sizeof text, g_ini.c_str());
    b.host = text;
    std::snprintf(key, sizeof key, "Port%02d", i);
    b.port = (int)GetPrivateProfileIntA("BROKER", key, 7730, g_ini.c_str());
    if (!b.host.empty() && b.port > 0 && b.port <= 65535) list.push_back(b);
  }
  return list;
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
  int number = 0;
  std::string account, password;
  if (!TakeLoginBlock(block, len, &number, &account, &password)) {
    jobwire::Wipe(&password);
    WriteRefusal(answer, answerLen, "登录信息不完整");
    return 0;
  }
  const std::vector<Broker> brokers = ReadBrokers();
  auto broker = std::find_if(brokers.begin(), brokers.end(), [&](const Broker& b) { return b.number == number; });
  if (broker == brokers.end()) {
    jobwire::Wipe(&password);
    WriteRefusal(answer, answerLen, brokers.empty() ? "未设置期货交易服务器" : "未找到所选的期货公司");
    return 0;
  }
  char ca[260] = {};
  GetPrivateProfileStringA("BROKER", "CAFile", "", ca, sizeof ca, g_ini.c_str());
  auto link = std::make_shared<CBrokerLink>();
  BrokerLinkOptions options;
  options.caFile = ca;
  link->SetOptions(options);
  jobwire::Answer login;
  std::string error;
  const bool opened = link->Open(broker->host, broker->port, account, password, &login, &error);
  jobwire::Wipe(&password);
  if (!opened) {
    WriteRefusal(answer, answerLen, error.empty() ? "期货交易服务器拒绝登录" : error);
    return 0;
  }
  // The account must be a futures account: its funds answer (with the account's name). A
  // refused one leaves the link logged in before it as it was.
  jobwire::Answer a = link->AwaitAccountJob(account, jobwire::kFnFuturesFunds, {}, kAnswerWaitSeconds,
                                            "期货交易服务器应答超时");
  if (a.error) {
    link->Close();
    WriteRefusal(answer, answerLen, a.errorText);
    return 0;
  }
  if (std::shared_ptr<CBrokerLink> old = g_link.Install(std::move(link), account, a.Get(0, 124))) old->Close();
  g_linkHost = broker->host;
  g_linkPort = broker->port;
  return 1;
}

// Function 0: the brokers as 54-byte entries into the answer, as many as its length holds (the
// length set to the bytes written); the count of the list.
int ListBrokers(void* answer, int* answerLen) {
  const std::vector<Broker> brokers = ReadBrokers();
  const int room = answer && answerLen && *answerLen > 0 ? *answerLen / ebraxon::kBrokerEntrySize : 0;
  const int n = std::min(room, (int)brokers.size());
  for (int i = 0; i < n; ++i) {
    char* e = static_cast<char*>(answer) + i * ebraxon::kBrokerEntrySize;
    std::memset(e, 0, ebraxon::kBrokerEntrySize);
    const int32_t number = brokers[i].number;
    std::memcpy(e, &number, 4);
    const std::string& name = brokers[i].name;
    std::memcpy(e + ebraxon::kBrokerNameAt, name.data(), ebraxon::WholeCharsWithin(name, ebraxon::kLoginTextMax));
  }
  if (answerLen) *answerLen = n * ebraxon::kBrokerEntrySize;
  return (int)brokers.size();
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

// Function 1, the option-trade settings: the first broker's name, address and port, written to
// Ebraxon.ini with OK; 1 when they were kept, 0 when cancelled or refused.
constexpr int kIdcName = 1001, kIdcHost = 1002, kIdcPort = 1003;

int Settings() {
  char text[260] = {};
  GetPrivateProfileStringA("BROKER", "BrokerName01", "", text, sizeof text, g_ini.c_str());
  std::string name = text;
  GetPrivateProfileStringA("BROKER", "IPAddress01", "", text, sizeof text, g_ini.c_str());
  std::string host = text;
  std::string port = std::to_string(GetPrivateProfileIntA("BROKER", "Port01", 7730, g_ini.c_str()));
  const std::vector<unsigned char> tpl = QelMakeDialogTemplate(
      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 186, 92, u"期權交易設置", u"宋體", 9,
      {{0, 10, 10, 50, 10, 0xFFFF, 0x82, u"期貨公司"},
       {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 64, 8, 112, 13, kIdcName, 0x81, u""},
       {0, 10, 28, 50, 10, 0xFFFF, 0x82, u"服務器地址"},
       {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 64, 26, 112, 13, kIdcHost, 0x81, u""},
       {0, 10, 46, 50, 10, 0xFFFF, 0x82, u"端口"},
       {WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, 64, 44, 112, 13, kIdcPort, 0x81, u""},
       {WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 70, 50, 15, IDOK, 0x80, u"確定"},
       {WS_TABSTOP, 126, 70, 50, 15, IDCANCEL, 0x80, u"取消"}});
  if (QelRunTextDialog(tpl, GetActiveWindow(), {{kIdcName, &name}, {kIdcHost, &host}, {kIdcPort, &port}}) != IDOK)
    return 0;
  const int number = std::atoi(port.c_str());
  const bool digits = !port.empty() && port.find_first_not_of("0123456789") == std::string::npos;
  const bool hostOk = !host.empty() && host.find_first_of(" \t\r\n") == std::string::npos;
  if (!digits || number <= 0 || number > 65535 || !hostOk) {
    MessageBoxA(GetActiveWindow(), QelGbToDisplay(hostOk ? "端口应为1到65535之间的数字" : "请输入服务器地址").c_str(), "",
                MB_OK | MB_ICONWARNING);
    return 0;
  }
  WritePrivateProfileStringA("BROKER", "BrokerName01", name.c_str(), g_ini.c_str());
  WritePrivateProfileStringA("BROKER", "IPAddress01", host.c_str(), g_ini.c_str());
  WritePrivateProfileStringA("BROKER", "Port01", std::to_string(number).c_str(), g_ini.c_str());
  return 1;
}

}  // namespace

namespace ebraxon {

std::vector<BrokerChoice> BrokerChoices() {
  std::vector<BrokerChoice> list;
  for (const Broker& b : ReadBrokers()) list.push_back({b.number, b.name});
  return list;
}

bool LogIn(int broker, const std::string& account, std::string* password, std::string* refusal) {
  unsigned char block[kLoginBlockSize] = {};
  block[0] = 1;
  const int32_t number = broker;
  std::memcpy(block + kLoginBrokerAt, &number, 4);
  std::memcpy(block + kLoginAccountAt, account.data(), WholeCharsWithin(account, kLoginTextMax));
  std::memcpy(block + kLoginPasswordAt, password->data(), WholeCharsWithin(*password, kLoginTextMax));
  jobwire::Wipe(password);
  char answer[1024] = {};
  int answerLen = sizeof answer;
  const int r = Login(block, sizeof block, answer, &answerLen);
  volatile unsigned char* wipe = block;
  for (size_t i = 0; i < sizeof block; ++i) wipe[i] = 0;
  if (r) return true;
  const std::string text(answer, strnlen(answer, sizeof answer));
  *refusal = text.rfind("0|", 0) == 0 ? text.substr(2) : text;
  return false;
}

bool LoggedInAccount(std::string* account, std::string* name) { return g_link.LoggedIn(account, name); }

bool ReadFunds(Funds* funds, std::string* error) {
  jobwire::Answer a = Call(jobwire::kFnFuturesFunds, {});
  if (a.error || a.rows.empty()) {
    *error = a.error ? a.errorText : "期货交易服务器没有返回资金信息";
    return false;
  }
  funds->balance = a.Get(0, jobwire::kFieldFutBalance);
  funds->margin = a.Get(0, jobwire::kFieldFutMargin);
  funds->available = a.Get(0, jobwire::kFieldFutAvailable);
  funds->floating = a.Get(0, jobwire::kFieldFutFloating);
  return true;
}

int RunSettings() { return Settings(); }

}  // namespace ebraxon

QEL_EXPORT int Ebraxon_Init(const char* programDir, const char*, int, const void*) {
  std::string dir = programDir ? programDir : "";
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  g_ini = dir + "QHPlugins\\Ebraxon.ini";
  return 1;
}

QEL_EXPORT void Ebraxon_Exit() {
  ebraxon::ForgetPage();
  if (std::shared_ptr<CBrokerLink> link = g_link.Take()) link->Close();
  g_linkHost.clear();
  g_linkPort = 0;
}

// Bit 0: logged in (and, after a loss, connecting again).
QEL_EXPORT int CTP_GetJyStatus(int, int, int) { return g_link.IsOpen() ? 1 : 0; }

// The broker's host and port of the open link; empty and 0 (and 0 returned) without one.
QEL_EXPORT int CTP_GetJyLink(char* host, int hostSize, int* port) {
  const bool on = g_link.IsOpen();
  if (host && hostSize > 0) std::snprintf(host, static_cast<size_t>(hostSize), "%s", on ? g_linkHost.c_str() : "");
  if (port) *port = on ? g_linkPort : 0;
  return on ? 1 : 0;
}

// The logged-in account (at most 49 characters) and its name at the broker (at most 40), each
// with its zero; empty texts while not logged in.
QEL_EXPORT void CTP_GetJyInfo(int, int, int, char* account, char* info) {
  std::string a, t;
  g_link.LoggedIn(&a, &t);
  if (account) {
    const size_t n = ebraxon::WholeCharsWithin(a, ebraxon::kInfoAccountSize - 1);
    std::memcpy(account, a.data(), n);
    account[n] = 0;
  }
  if (info) {
    const size_t n = ebraxon::WholeCharsWithin(t, ebraxon::kInfoNameSize - 1);
    std::memcpy(info, t.data(), n);
    info[n] = 0;
  }
}

// Function 0 lists the brokers, 1 shows the settings, 2 logs the futures account in; this
// plug-in has no second broker list (3 gives none, so 4 has nothing to prepare).
QEL_EXPORT int CTP_MainProcessLogin(int function, const void* block, int len, void* answer, int* answerLen, int) {
  if (function == 0) return ListBrokers(answer, answerLen);
  if (function == 1) return Settings();
  if (function == 2) return Login(block, len, answer, answerLen);
  if (function == 3) {
    if (answerLen) *answerLen = 0;
    return 0;
  }
  WriteRefusal(answer, answerLen, "功能暂不支持");
  return 0;
}

QEL_EXPORT int CTP_BrannokGN(int function, const void* request, int len, void* answer, int* answerLen, int) {
  if (function == 12) return MarginOrFunds(request, len, answer, answerLen);
  if (function == 11) return MultiLeg(request, len, answer, answerLen);
  return 0;
}
