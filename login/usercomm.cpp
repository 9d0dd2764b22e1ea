// The user-communication object of the program.
#include "login/usercomm.h"

#include "app/appdirs.h"
#include "app/editions.h"
#include "app/embui.h"
#include "login/loginstate.h"
#include "login/userrights.h"
#include "login/verifycache.h"

// Keeps one initialised communication object: creating frees an earlier one first, and a failed
// Init frees the new one, so after either function returns the pointer is null or ready for use.
IUserComm* g_pUserComm = nullptr;

BOOL CreateUserComm() {
  FreeUserComm();
  g_pUserComm = GenUserCommModule();
  if (!g_pUserComm) return FALSE;
  // Carries addresses of the program's own globals, while the structure itself ends with this
  // call.
  UserCommLoginState state;
  state.rightLetters = g_szRightLetters;
  state.rightLettersSize = sizeof g_szRightLetters;
  state.accountMngRight = &g_byAccountMngRight;
  state.userType = &g_CheckUser.nUserType;
  state.userName = g_szLoginUser;
  state.userNameSize = sizeof g_szLoginUser;
  if (!g_pUserComm->Init(g_ProgramDir, &state, g_bNewTrading)) {
    FreeUserComm();
    return FALSE;
  }
  return TRUE;
}

void FreeUserComm() {
  if (!g_pUserComm) return;
  g_pUserComm->Close();
  DelUserCommModule(g_pUserComm);
  g_pUserComm = nullptr;
}
