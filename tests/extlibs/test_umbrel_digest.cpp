// Tests of the Umbrel digests and encodings: MD5 on the RFC 1321 suite, Base64 on RFC 4648.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "extlibs/umbrel/umbrel.h"
#include "tests/common/testfolders.h"

namespace {

struct Md5Case { const char* text; const char* hex; };
const Md5Case kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace

TEST(UmbrelMd5, Rfc1321Suite) {
  for (const Md5Case& c : kRfc1321) {
    char out[33];
    std::memset(out, 'x', sizeof out);
    EXPECT_STREQ(MD5_Buffer(c.text, static_cast<int>(std::strlen(c.text)), out), c.hex) << c.text;
    EXPECT_EQ(out[32], '\0');
    char s[33];
    EXPECT_STREQ(MD5_String(c.text, s), c.hex);
  }
}

TEST(UmbrelMd5, WholeFileEqualsBuffer) {
  std::string path = MakeTestRoot("umbrel_md5") + "/file.bin";
  std::string data;
  for (int i = 0; i < 200000; ++i) data += static_cast<char>(i * 7);   // more than one read chunk
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  char fromFile[33], fromBuffer[33];
  ASSERT_TRUE(GetFileMD5Str(path.c_str(), fromFile));
  EXPECT_STREQ(fromFile, MD5_Buffer(data.data(), static_cast<int>(data.size()), fromBuffer));
  std::remove(path.c_str());
  char missing[33] = "x";
  EXPECT_FALSE(GetFileMD5Str(path.c_str(), missing));
  EXPECT_STREQ(missing, "");
}

TEST(UmbrelBase64, Rfc4648Vectors) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                        {"foo", "Zm9v"},  {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    char out[32];
    EXPECT_EQ(Base64Encode(c.in, out), static_cast<int>(std::strlen(c.out))) << c.in;
    EXPECT_STREQ(out, c.out);
  }
}

TEST(UmbrelBase64, SizedFormRefusesASmallBuffer) {
  char out[9];
  EXPECT_EQ(Base64Encode("foobar", 6, out, 9), 8);
  EXPECT_STREQ(out, "Zm9vYmFy");
  EXPECT_EQ(Base64Encode("foobar", 6, out, 8), 0);   // no room for the terminator
  EXPECT_EQ(Base64Encode(static_cast<const char*>(nullptr), out), 0);
  const unsigned char bytes[] = {0xFF, 0x00, 0xFE};
  EXPECT_EQ(Base64Encode(bytes, 3, out, 9), 4);
  EXPECT_STREQ(out, "/wD+");
}
