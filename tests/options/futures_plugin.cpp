// A futures trading plug-in for the margin tests: started, logged in, and answering the margin
// query (function 12) of contract code "10000005" with 1234.5 at answer offset 40; any other
// contract fails.
#include <cstring>

#include "platform/sys/module.h"

QEL_EXPORT int Ebraxon_Init(const char*, const char*, int, const void*) { return 1; }
QEL_EXPORT void Ebraxon_Exit() {}
QEL_EXPORT int CTP_GetJyStatus(int, int, int) { return 1; }
QEL_EXPORT int CTP_BrannokGN(int function, const void* request, int length, void* answer,
                             int* answerLength, int) {
  if (function != 12 || !request || length < 4 || !answer || !answerLength || *answerLength < 48)
    return 0;
  const char* code = static_cast<const char*>(request) + 3;
  if (std::strcmp(code, "10000005") != 0) return 0;
  const double margin = 1234.5;
  std::memcpy(static_cast<char*>(answer) + 40, &margin, sizeof margin);
  return 1;
}
