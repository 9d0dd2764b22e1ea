// The program's user-communication object (the module Yarrin), made at start-up and freed at
// exit, and the login state it is initialised with.
#pragma once

#include "comm/yarrin/yarrin.h"

extern IUserComm* g_pUserComm;

// Makes the object and initialises it with the program folder, the login state (the rights
// letters, the account-management byte, the user type and name) and the new-trading flag.
// FALSE when it cannot be made or initialised (the start-up then quits).
BOOL CreateUserComm();
void FreeUserComm();
