// Kolvar, the trade-aid library: the broker's trading definition read from its trading XML
// (eTrade.xml): account kinds, branches, login security methods and the login-window switches.
#pragma once

#include "platform/win/wintypes.h"

constexpr int kWtMaxAccountKinds = 100;
constexpr int kWtMaxBranches = 500;
constexpr int kWtSecureMethods = 11;

// One account kind of the login windows' chooser.
struct WtAccountKind {
  short nCode = -1;        // account-kind code; negative codes are never shown
  char szName[32] = {};    // 31 characters
  int nBranchNo = 0;       // branch number (class) of the entry
};

// One broker branch.
struct WtBranch {
  char szId[6] = {};       // 5 characters
  char szName[35] = {};
  BYTE bNoFill = 0;        // the account completion is not done for this branch
  char szPrefix[30] = {};  // account prefix of the completion (empty: the branch id)
  int nBranchNo = 0;       // branch number (class)
};

// The trading definition. The account-kind list comes first; the rest is read by the login
// windows. Security methods in the order: SSL, authentication password, digital certificate,
// OTP, UKEY, matrix card, mobile OTP, SMS password, second UKEY, terminal feature, new OTP.
struct WtDefInfo {
  short nKindCount = 0;
  WtAccountKind Kinds[kWtMaxAccountKinds];
  int nKindSel = 0;                    // selected index (kept by the settings)
  char szBroker[64] = {};              // the broker name
  short nBranchCount = 0;
  WtBranch Branches[kWtMaxBranches];
  int nBranchSel = 0;                  // selected branch index
  BYTE bSecureEnable[kWtSecureMethods] = {};
  char szSecureName[kWtSecureMethods][40] = {};
  BYTE bEdition20 = 0;                 // made for broker edition 20
  BYTE bShowBranchName = 0;            // saved accounts show the branch name instead of the kind
  BYTE bDigitPassword = 0;             // passwords are digits only
  BYTE bTwoColumn = 0;                 // the branch chooser stands before the kind chooser
  BYTE bForceProtect = 0;              // account protection is forced
  BYTE bExtraPassword = 0;             // the third secret field is shown
  int nAccountFillLen = 0;             // kinds 8 and 9: a short account is filled to this length
  int nAccountExactLen = 0;            // kinds 8 and 9: the length a login requires
  int nAccountLimit = 0;               // kinds 8 and 9: character limit of the account box
  char szAuthPrompt[100] = {};         // prompt text of the authentication password
  BYTE byYzmStyle = 0;                 // style of the verification-code picture
  BYTE bExtraSecure = 0;               // raised by the account-kind builder
};

// Fills def from the XML file (GB path): the broker name into brokerName (at most 63 characters)
// and into def->szBroker. A definition made for the other edition kind is read as it stands (the
// caller compares bEdition20). Returns 1 when the file was read, 0 when it is missing or not
// well-formed (def then holds no kinds and no branches).
int GetWtDefInfoFromETradeXML(char* brokerName, const char* xmlPath, WtDefInfo* def,
                              int edition20, int reserved);
