// Inside the trading host: what the login needs of the initialisation, what the status and the
// exit need of the login, and the broker books the login opens.
#pragma once

#include <string>

// TRUE and the path of Connect.cfg when the module is initialised.
bool JelkInitialisedWith(std::string* connectCfg);
// Status bits of the login (JELK_STATUS_LOGGED_IN after a verified login).
int JelkLoginStatusBits();
// Forgets the login (Jelk_Exit).
void JelkForgetLogin();

// The broker of Connect.cfg's [BROKER] (IPAddress01, Port01); false when none is configured.
bool JelkBrokerOf(const std::string& cfg, std::string* address, int* port);
// Logs the account in to the broker: "" when it accepted (the link is kept for the books when
// keep is set), else the refusal text.
std::string JelkBrokerLogin(const std::string& address, int port, const std::string& account,
                            std::string password, bool keep);
void JelkCloseBroker();
// Today's orders (807), the deals (806) and the positions (820) from the broker: 1 with the
// records copied (*outLen their bytes), 0 without a broker link; -1 for any other function.
int JelkBookFunction(int function, const void* in, int inLen, void* out, int* outLen);

// The setting functions of jelkrecords.h: 1 when done (*outLen the bytes answered, 0 without an
// output), 0 when refused (not initialised, a short block, no room); -1 for any other function.
int JelkSettingFunction(int function, const void* in, int inLen, void* out, int* outLen);
// Forgets the settings (Jelk_Exit).
void JelkForgetSettings();
