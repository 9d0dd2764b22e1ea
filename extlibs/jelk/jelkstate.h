// Inside the trading host: what the login needs of the initialisation and what the status and
// the exit need of the login.
#pragma once

#include <string>

// TRUE and the path of Connect.cfg when the module is initialised.
bool JelkInitialisedWith(std::string* connectCfg);
// Status bits of the login (JELK_STATUS_LOGGED_IN after a verified login).
int JelkLoginStatusBits();
// Forgets the login (Jelk_Exit).
void JelkForgetLogin();
