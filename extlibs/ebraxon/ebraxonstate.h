// What the futures plug-in's page and login window ask of its account: the brokers to choose
// from, the login, the logged-in account and its funds, and the settings window.
#pragma once

#include <string>
#include <vector>

#include "platform/win/wintypes.h"

class CUnitLook;

namespace ebraxon {

struct BrokerChoice {
  int number = 0;
  std::string name;
};
// The brokers of Ebraxon.ini that have an address.
std::vector<BrokerChoice> BrokerChoices();

// Logs the account in at the broker of that number: true, or false with the refusal's text.
// The password is wiped.
bool LogIn(int broker, const std::string& account, std::string* password, std::string* refusal);

// The logged-in account and its name at the broker; false while not logged in.
bool LoggedInAccount(std::string* account, std::string* name);

struct Funds {
  std::string balance, margin, available, floating;
};
// The account's funds from the broker: false with the reason.
bool ReadFunds(Funds* funds, std::string* error);

// The option-trade settings window: 1 when the settings were kept.
int RunSettings();

// The page on the program's assistant bar, made once inside parent; its arrangement: 1 with a
// futures login (the account and its funds), 0 without (the road to the login), 2 when the bar
// hides.
HWND MakePage(HWND parent);
void ArrangePage(int mode);
void ForgetPage();

// The login window: the broker, the account (given pre-filled) and the password; 1 once the
// account is logged in, 0 when the user cancels.
int RunLoginWindow(HWND owner, const char* account);

// The program's look for the plug-in's windows (the page and the order panels).
CUnitLook& PageLook();

}  // namespace ebraxon
