// qelini: packs a plain INI file into a protected one and unpacks it again, for the files the
// program ships enciphered (qelw.daq, embui.dai, the broker host files).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "extlibs/umbrel/umbrel.h"
#include "platform/sys/files.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: qelini pack PLAIN.ini PROTECTED [-p PASSFILE]\n"
               "       qelini unpack PROTECTED PLAIN.ini [-p PASSFILE]\n"
               "The pass phrase is the first line of PASSFILE, else the environment variable\n"
               "QELINI_PASSPHRASE, else one line read from standard input.\n");
}

bool ReadLine(FILE* f, std::string* line) {
  char buf[1024];
  if (!std::fgets(buf, sizeof buf, f)) return false;
  size_t n = std::strlen(buf);
  while (n && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
  line->assign(buf, n);
  return true;
}

bool PassPhrase(const char* passFile, std::string* pass) {
  if (passFile) {
    FILE* f = std::fopen(passFile, "r");
    if (!f) return false;
    bool ok = ReadLine(f, pass);
    std::fclose(f);
    return ok;
  }
  if (const char* env = std::getenv("QELINI_PASSPHRASE")) {
    pass->assign(env);
    return true;
  }
  return ReadLine(stdin, pass);
}

bool ReadFile(const char* path, std::string* data) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data->append(chunk, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

// Paths on the command line are the operating system's; the library takes the system's GB paths.
int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    Usage();
    return 2;
  }
  const char* passFile = nullptr;
  if (argc == 6) {
    if (std::strcmp(argv[4], "-p") != 0) {
      Usage();
      return 2;
    }
    passFile = argv[5];
  }
  std::string pass;
  if (!PassPhrase(passFile, &pass) || pass.empty()) {
    std::fprintf(stderr, "qelini: no pass phrase\n");
    return 2;
  }
  if (std::strcmp(argv[1], "pack") == 0) {
    std::string plain;
    if (!ReadFile(argv[2], &plain)) {
      std::fprintf(stderr, "qelini: cannot read %s\n", argv[2]);
      return 1;
    }
    if (!WriteQelIniFile(QelSystemPath(argv[3]).c_str(), pass.c_str(), plain.data(),
                         plain.size())) {
      std::fprintf(stderr, "qelini: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (std::strcmp(argv[1], "unpack") == 0) {
    char* text = nullptr;
    size_t len = 0;
    if (!ReadQelIniText(QelSystemPath(argv[2]).c_str(), pass.c_str(), &text, &len)) {
      std::fprintf(stderr, "qelini: %s is not a protected INI file for this pass phrase\n",
                   argv[2]);
      return 1;
    }
    FILE* f = std::fopen(argv[3], "wb");
    bool ok = f && std::fwrite(text, 1, len, f) == len;
    if (f) ok = std::fclose(f) == 0 && ok;
    FreeQelIniText(text);
    if (!ok) {
      std::fprintf(stderr, "qelini: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  Usage();
  return 2;
}
