// The futures account's login through the futures plug-in: its broker lists, fetched when a
// login window starts, the 158-byte login block, the call and the text of a refusal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

class CComboBox;

constexpr int kCtpLoginBlockSize = 158;
constexpr int kCtpLoginAnswerSize = 1024;
constexpr int kCtpOptionEntrySize = 54;    // the option list: number at 0, name at 4
constexpr int kCtpBrokerEntrySize = 200;   // the broker list: name at 100
constexpr int kCtpAccountNameSize = 41;    // 40 characters and the zero

// The plug-in's two lists, each as its raw entries.
struct CtpBrokerLists {
  std::vector<BYTE> options;   // count × kCtpOptionEntrySize
  std::vector<BYTE> brokers;   // count × kCtpBrokerEntrySize
  int OptionCount() const { return (int)(options.size() / kCtpOptionEntrySize); }
  int BrokerCount() const { return (int)(brokers.size() / kCtpBrokerEntrySize); }
  int OptionNumber(int i) const;
  std::string Name(int i) const;   // the option entry's name, else the broker entry's
  int Count() const { return OptionCount() > 0 ? OptionCount() : BrokerCount(); }
};
extern CtpBrokerLists g_CtpBrokerLists;
// Asks the plug-in for the option list (request 0) and the broker list (request 3): the count
// first, then the entries. Both are emptied without the plug-in.
void LoadCtpBrokerLists();
// The branch chooser holds the futures brokers: the names, the dropped width by the longest.
void FillCtpBrokerChooser(CComboBox* c);
// The number a login gives for the chooser's row: the option entry's number, else the row.
int CtpBrokerNumberAt(int row);
// A broker row chosen without an option list: the plug-in prepares that broker (request 4).
void PrepareCtpBroker(int row);

// The account name the plug-in gives after its login; the flag the main frame reads after a
// re-login window logged the futures account in.
extern char g_szCtpAccountName[kCtpAccountNameSize];
extern int g_bCtpReLoggedIn;

// The login block, zeroed: flag at 0, the broker's number at 4, the account at 8 and the
// password at 58 (49 characters each at most), the security text at 110 (47 at most) when
// given; texts cut at whole characters.
void MakeCtpLoginBlock(BYTE out[kCtpLoginBlockSize], int32_t flag, int32_t broker, const char* account,
                       const char* password, const char* security);
// The text shown for the plug-in's answer: after "0|" when it begins so, else "登录%s失败![%s]"
// with the module's display name.
std::string CtpLoginRefusalText(const char* answer);
// Function 2 with the block: 1 logged in (the account name taken), else 0 with the refusal's
// text (also when the plug-in is not there).
int LoginCtpAccount(const BYTE block[kCtpLoginBlockSize], int flag, std::string* refusal);
