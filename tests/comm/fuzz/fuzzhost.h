// What the host's fuzz targets share: a small market written once, and requests built from
// the input (a byte choosing a function of a routed list, a byte of body length, the body).
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/wire/wireformat.h"
#include "quotehost/marketfolder.h"
#include "tests/common/testfolders.h"

// A small market of ASCII texts (the fuzz build keeps literals in UTF-8), with a file of the
// notice's kind and one of 40,000 bytes in files/; written once, removed at exit.
inline const CMarketFolder* SmallFuzzMarket() {
  static CMarketFolder* market = [] {
    std::string dir = MakeTestRoot("fuzz_market");
    if (dir.empty()) __builtin_trap();
    static std::string s_dir = dir;
    std::atexit([] { std::filesystem::remove_all(s_dir); });
    auto write = [&](const char* name, const std::string& text) {
      FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
      if (!f) __builtin_trap();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    };
    mkdir((dir + "/files").c_str(), 0700);
    write("market.ini", "[Host]\nName=fuzz\n[Flags]\nFeatures=01 02\n[Hosts]\nH1=127.0.0.1,7709,1,0\n");
    write("sz.txt", "000001,A,2,100,1.5,10,1,1\n000002,B,2,100,2.5,10,1,1\n");
    write("sh.txt", "600000,C,2,100,3.5,10,1,1\n");
    write("gbbq.txt", "0,000001,20200101,1,1,0,0,0\n1,600000,20200101,11,0,0,2,0\n");
    write("notice.txt", "notice");
    write("files/a.txt", "some file content");
    std::string big(40000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = (char)(i * 7919 % 251);
    write("files/big.bin", big);
    auto* m = new CMarketFolder;
    std::string error;
    if (!m->Load(dir, &error)) __builtin_trap();
    return m;
  }();
  return market;
}

// Requests appended to *stream from data[at..size): each a byte choosing the function (of
// `routes`), a byte giving the body's length after the function code, and that body; requester
// ids from 2 on.
inline void AppendFuzzRequests(const std::vector<WORD>& routes, const uint8_t* data, size_t size,
                               size_t at, std::vector<BYTE>* stream) {
  for (WORD id = 2; at + 2 <= size; ++id) {
    const WORD function = routes[data[at] % routes.size()];
    size_t len = data[at + 1];
    at += 2;
    if (len > size - at) len = size - at;
    std::vector<BYTE> body = {(BYTE)function, (BYTE)(function >> 8)};
    body.insert(body.end(), data + at, data + at + len);
    at += len;
    wire::BuildRequest(stream, (WORD)(id % 1023 + 1), 44, 1, body.data(), body.size());
  }
}
