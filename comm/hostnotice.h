// The quote host's notice as the last notice answer gave it (the status bar's first rolling row
// shows its first line); the notice answer sets it.
#pragma once

#include <string>

extern std::string g_strHostNotice;
