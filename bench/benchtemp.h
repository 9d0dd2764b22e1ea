// A fresh folder for a benchmark's files, under $TMPDIR (else /tmp).
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string MakeBenchTemp(const char* tag) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + tag + "_XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("no temporary folder: " + tmpl);
  return buf.data();
}
