// Test child: writes its current folder and its arguments after the first, each ended by a zero
// byte, into the file named by its first argument, and exits with 7.
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* f = std::fopen(argv[1], "wb");
  if (!f) return 3;
  char cwd[4096] = {};
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  std::fwrite(cwd, 1, std::strlen(cwd) + 1, f);
  for (int i = 2; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
  std::fclose(f);
  return 7;
}
