// Inside the trading host: what the login needs of the initialisation, what the status and the
// exit need of the login, and the broker books the login opens.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "extlibs/jelk/jobwire.h"

// A text field of a record: at most size bytes, ended by its zero when there is one.
inline std::string JelkFieldText(const char* p, size_t size) {
  size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return std::string(p, n);
}

// TRUE and the path of Connect.cfg when the module is initialised.
bool JelkInitialisedWith(std::string* connectCfg);
// TRUE and the user folder given at initialisation when the module is initialised.
bool JelkUserDir(std::string* userDir);
// Status bits of the login (JELK_STATUS_LOGGED_IN after a verified login).
int JelkLoginStatusBits();
// Forgets the login (Jelk_Exit).
void JelkForgetLogin();

// The broker of Connect.cfg's [BROKER] (IPAddress01, Port01); false when none is configured.
bool JelkBrokerOf(const std::string& cfg, std::string* address, int* port);
// Logs the account in to the broker: "" when it accepted (the link is kept for the books when
// keep is set), else the refusal text.
// A refusal of a locked account with a bound phone fills the phone's ticket and masked number.
std::string JelkBrokerLogin(const std::string& address, int port, const std::string& account,
                            std::string password, bool keep, std::string* phoneTicket = nullptr,
                            std::string* maskedPhone = nullptr);
void JelkCloseBroker();
// The account logged in at the broker, "" without a link.
std::string JelkBrokerAccount();
// One job of the logged-in account at the broker (field 121 added); an error answer without a
// link.
jobwire::Answer JelkBrokerCall(uint16_t function, std::vector<jobwire::Field> fields);
// Today's orders (807), the deals (806), the positions (820), the lookup (808), the order check
// (904), the option order (401), the pre-set orders (811, kept by the host) and the my-stocks synchronisation (260, 270) with the broker: 1 with the records copied (*outLen their
// bytes), 0 without a broker link; 401 answers 0 also when the broker refused, with its answer
// written (*outLen its bytes); -1 for any other function.
int JelkBookFunction(int function, const void* in, int inLen, void* out, int* outLen);

// The pre-set orders of the logged-in account (jelkpresets.cpp). Add: numbered, stamped and
// kept; false with the reason (no account, full, not written). Take: the first one of the
// security, side, price (within 0.00009) and quantity removed; true when one was.
// JelkPresetOrders: function 811, 1 with the records of the key's security (all with code "")
// copied, 0 without an account.
struct JelkPresetOrder;
struct JelkSecurityKey;
bool JelkAddPresetOrder(JelkPresetOrder order, std::string* error);
bool JelkTakePresetOrder(int market, const std::string& code, bool sell, double price, int quantity);
int JelkPresetOrders(const JelkSecurityKey* key, void* out, int* outLen);

// The setting functions of jelkrecords.h: 1 when done (*outLen the bytes answered, 0 without an
// output), 0 when refused (not initialised, a short block, no room); -1 for any other function.
int JelkSettingFunction(int function, const void* in, int inLen, void* out, int* outLen);
// Forgets the settings (Jelk_Exit).
void JelkForgetSettings();

// The frame and login functions of jelkrecords.h (15, 33, 37, 200): 1 when done, 0 when refused
// (not initialised, a malformed block; *outLen set on every path); -1 for any other function.
int JelkFrameFunction(int function, const void* in, int inLen, void* out, int* outLen);
// Forgets the handed-over sub-accounts (Jelk_Exit).
void JelkForgetFrame();

// Destroys the trading page and forgets the notice window (Jelk_Exit).
void JelkForgetPage();
// The account's orders changed at the broker (an order or a cancel it took): the page's list is
// read again and the program's notice window told (Jelk_SetFeedBackMsg).
void JelkOrdersChanged();
