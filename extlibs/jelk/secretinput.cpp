// Reading a secret from the terminal without echo, or a line of standard input.
#include "extlibs/jelk/secretinput.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

std::string ReadSecretLine(const char* prompt) {
  bool tty = ::isatty(0);
  termios old{};
  if (tty) {
    std::fprintf(stderr, "%s", prompt);
    tcgetattr(0, &old);
    termios quiet = old;
    quiet.c_lflag &= ~(tcflag_t)ECHO;
    tcsetattr(0, TCSANOW, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  if (tty) {
    tcsetattr(0, TCSANOW, &old);
    std::fprintf(stderr, "\n");
  }
  return line;
}
