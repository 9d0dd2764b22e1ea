// A secret typed by the user at a terminal (not echoed), or one line of standard input.
#pragma once

#include <string>

std::string ReadSecretLine(const char* prompt);
