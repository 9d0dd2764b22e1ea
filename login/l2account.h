// The advanced-quote (level-2) account: its stored settings (user.ini [L2] and the remembered
// password) and the account every caller uses, from the sources in their fixed order.
#pragma once

#include "platform/sys/cstring.h"

// L2Type: 0 found from the trade login, 1 typed in, 2 the traditional free quote data.
constexpr int kL2TypeAuto = 0;
constexpr int kL2TypeTyped = 1;
constexpr int kL2TypeNone = 2;
// The registry value name of the remembered advanced-quote password.
extern const char kL2PasswordValue[];

// SpecUserPassword of the interface file ("user|password", type 1), else the stored settings.
void ReadL2Settings(CString& user, CString& password, int& type);
// Writes L2Type and L2UserName to user.ini [L2] and the password to the protected store.
bool SaveL2Settings(const char* user, const char* password, int type);
// The account to use: the command line's, else the settings (type 1 with MustQelLevel2), else
// with type 0 the trade login's when the trading host reports a login and gives one.
void GetL2Account(CString& user, CString& password, int& type);
// Installs GetL2Account as the predicates' advanced-quote account lookup.
void InstallL2AccountLookup();
