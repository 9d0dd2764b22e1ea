// CBlowfish against the published ECB and variable-key vectors (blocks stored as little-endian
// words), its length rules and round trips; DesEncrypt against the FIPS/NBS vectors, padding, key
// overlay and its return codes.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/util/des.h"
#include "platform/sys/blowfish.h"

namespace {

// Checks the two ciphers against known answers written as hex strings. The helpers turn hex into
// bytes and back, and BlowfishVector and Des wrap one cipher call each, so that a test can compare
// strings. Blowfish blocks pass through SwapWords before and after the call, while DES blocks go
// in as they are. The later tests of each cipher call it directly to pin down lengths, padding,
// key handling and return values, where success is 1 for Blowfish and 0 for DesEncrypt.
std::vector<BYTE> Hex(const char* hex) {
  std::vector<BYTE> out;
  // Stops at the terminator, and a single digit left at the end is ignored. The second test is
  // reached only if the first character is not the terminator, so nothing is read past it.
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
    out.push_back(static_cast<BYTE>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
  return out;
}

// High digit first and in capitals, because the result is compared as text with the tables.
std::string ToHex(const BYTE* p, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

// The vectors write each block as two big-endian words; the program keeps each word
// little-endian, so the bytes of every word are reversed on the way in and out.
void SwapWords(std::vector<BYTE>& block) {
  // 01 23 45 67 becomes 67 45 23 01. Applying it twice restores the block, which is why the same
  // function serves both ways. Fewer than four bytes at the end are left alone.
  for (size_t i = 0; i + 4 <= block.size(); i += 4) {
    std::swap(block[i], block[i + 3]);
    std::swap(block[i + 1], block[i + 2]);
  }
}

// All three are hex strings of 16 digits, that is 8 bytes or one block.
struct Vector { const char* key; const char* plain; const char* cipher; };

// Each row is used in both directions, so a wrong entry would show up when enciphering and when
// deciphering.
const Vector kBlowfishEcb[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// Key F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677 cut to 1..24 bytes, plain FEDCBA9876543210.
const char* const kBlowfishKeyLengths[] = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
    "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
    "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
    "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

// The key goes in as it is; only the data block is swapped. When decrypting, plainHex holds the
// cipher text and the result is the plain text. Every call makes its own object, so no key
// schedule carries over between rows.
std::string BlowfishVector(const std::vector<BYTE>& key, const char* plainHex, bool decrypt) {
  CBlowfish bf(key.data(), static_cast<WORD>(key.size()));
  std::vector<BYTE> block = Hex(plainHex);
  SwapWords(block);
  EXPECT_EQ(decrypt ? bf.Decrypt(block.data(), 8) : bf.Encrypt(block.data(), 8), 1);
  SwapWords(block);
  return ToHex(block.data(), 8);
}

// Both lengths are passed explicitly. A length of 0 would have DesEncrypt measure a string, and
// these binary keys and blocks may contain zero bytes. outLen goes in as the room in out and comes
// back as the bytes written.
std::string Des(const char* keyHex, const char* plainHex) {
  std::vector<BYTE> key = Hex(keyHex), plain = Hex(plainHex);
  BYTE out[64] = {};
  int outLen = sizeof out;
  EXPECT_EQ(DesEncrypt(reinterpret_cast<const char*>(key.data()), 8,
                       reinterpret_cast<const char*>(plain.data()),
                       static_cast<int>(plain.size()), out, &outLen),
            0);
  return ToHex(out, outLen);
}

}  // namespace

TEST(Blowfish, PublishedEcbVectors) {
  // Enciphering and deciphering are both compared with the table, since a round trip alone would
  // also pass for a cipher that is wrong in a consistent way.
  for (const Vector& v : kBlowfishEcb) {
    std::vector<BYTE> key = Hex(v.key);
    EXPECT_EQ(BlowfishVector(key, v.plain, false), v.cipher) << v.key << " " << v.plain;
    EXPECT_EQ(BlowfishVector(key, v.cipher, true), v.plain) << v.key << " " << v.cipher;
  }
}

TEST(Blowfish, PublishedVariableKeyLengthVectors) {
  std::vector<BYTE> full = Hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  // Cuts the key to its first n bytes; the answer for length n stands at index n - 1, and the 24
  // bytes match the 24 entries.
  for (size_t n = 1; n <= full.size(); ++n) {
    std::vector<BYTE> key(full.begin(), full.begin() + n);
    EXPECT_EQ(BlowfishVector(key, "FEDCBA9876543210", false), kBlowfishKeyLengths[n - 1])
        << "key length " << n;
  }
}

TEST(Blowfish, BlocksAreLittleEndianWordPairs) {
  // The first vector as the program's bytes: each word of plain and cipher byte-reversed.
  CBlowfish bf;
  // The key bytes are not reversed, in contrast to the block.
  bf.SetKey(Hex("FEDCBA9876543210").data(), 8);
  // Written out by hand without SwapWords, so this test holds even if that helper changes:
  // 01234567 89ABCDEF becomes 67452301 EFCDAB89, and the answer 0ACEAB0F C6A0A28D becomes 0FABCE0A
  // 8DA2A0C6.
  std::vector<BYTE> block = Hex("67452301EFCDAB89");
  ASSERT_EQ(bf.Encrypt(block.data(), 8), 1);
  EXPECT_EQ(ToHex(block.data(), 8), "0FABCE0A8DA2A0C6");
}

TEST(Blowfish, LengthRules) {
  CBlowfish bf(reinterpret_cast<const BYTE*>("secret"), 6);
  BYTE data[16];
  for (int i = 0; i < 16; ++i) data[i] = static_cast<BYTE>(i);
  BYTE copy[16];
  std::memcpy(copy, data, 16);
  // 12 and 7 are not multiples of the 8-byte block. The call must fail before it touches anything:
  // with 12 bytes, not even the first whole block may be enciphered.
  EXPECT_EQ(bf.Encrypt(data, 12), 0);
  EXPECT_EQ(std::memcmp(data, copy, 16), 0);
  EXPECT_EQ(bf.Decrypt(data, 7), 0);
  EXPECT_EQ(std::memcmp(data, copy, 16), 0);
  // A length of zero counts as success and changes nothing.
  EXPECT_EQ(bf.Encrypt(data, 0), 1);
  EXPECT_EQ(bf.Decrypt(data, 0), 1);
  EXPECT_EQ(std::memcmp(data, copy, 16), 0);
  // ECB: equal blocks give equal cipher blocks.
  BYTE twice[16] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(bf.Encrypt(twice, 16), 1);
  EXPECT_EQ(std::memcmp(twice, twice + 8, 8), 0);
}

TEST(Blowfish, RoundTripsAndKeyedConstructorEqualsSetKey) {
  // The fixed seed gives the same keys and data on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  // 56 bytes is the longest key Blowfish defines; 1 and 5 make the key repeat unevenly over its
  // subkeys.
  for (int keyLen : {1, 5, 16, 56}) {
    std::vector<BYTE> key(keyLen);
    for (auto& b : key) b = static_cast<BYTE>(rng());
    CBlowfish keyed(key.data(), static_cast<WORD>(keyLen));
    CBlowfish plain;
    plain.SetKey(key.data(), keyLen);
    for (size_t len : {8u, 24u, 1024u}) {
      std::vector<BYTE> data(len), a, b;
      for (auto& x : data) x = static_cast<BYTE>(rng());
      // data is kept as the reference while the two copies are enciphered in place by two
      // differently keyed objects.
      a = b = data;
      ASSERT_EQ(keyed.Encrypt(a.data(), static_cast<DWORD>(len)), 1);
      ASSERT_EQ(plain.Encrypt(b.data(), static_cast<DWORD>(len)), 1);
      EXPECT_EQ(a, b);
      // Without this check a cipher that did nothing would pass the round trip.
      EXPECT_NE(a, data);
      // The other object deciphers, so the two must agree on the key and not merely each with
      // itself.
      ASSERT_EQ(plain.Decrypt(a.data(), static_cast<DWORD>(len)), 1);
      EXPECT_EQ(a, data) << "key length " << keyLen << ", data length " << len;
    }
  }
  // SetKey replaces the whole state: a second key gives what a fresh object gives.
  CBlowfish reused(reinterpret_cast<const BYTE*>("first"), 5);
  // Anything left of "first" in the tables would make this object differ from the fresh one.
  reused.SetKey(reinterpret_cast<const BYTE*>("second"), 6);
  CBlowfish fresh(reinterpret_cast<const BYTE*>("second"), 6);
  BYTE x[8] = {9, 8, 7, 6, 5, 4, 3, 2}, y[8];
  std::memcpy(y, x, 8);
  reused.Encrypt(x, 8);
  fresh.Encrypt(y, 8);
  EXPECT_EQ(std::memcmp(x, y, 8), 0);
}

TEST(Des, PublishedVectors) {
  EXPECT_EQ(Des("133457799BBCDFF1", "0123456789ABCDEF"), "85E813540F0AB405");
  EXPECT_EQ(Des("0123456789ABCDEF", "4EF5002BC94295D4"), "3FA40E8A984D4815");
  // The vectors also cover results full of zero bytes, which is why Des returns hex of a counted
  // length and not a C string.
  EXPECT_EQ(Des("0E329232EA6D0D73", "8787878787878787"), "0000000000000000");
  // Weak keys encipher too.
  EXPECT_EQ(Des("0101010101010101", "0000000000000000"), "8CA64DE9C1B123A7");
  EXPECT_EQ(Des("0101010101010101", "953AB7D9731D8487"), "8000000000000000");
  EXPECT_EQ(Des("FEFEFEFEFEFEFEFE", "FFFFFFFFFFFFFFFF"), "7359B2163E4EDC58");
}

TEST(Des, PaddingAndKeyOverlay) {
  BYTE out[32];
  int outLen = 0;
  // Lengths of 0 mean that both strings are measured: nine characters need two blocks, hence 16
  // bytes. The outLen of 0 passed in does not limit the output.
  ASSERT_EQ(DesEncrypt("abcdefgh", 0, "ABCDEFGHI", 0, out, &outLen), 0);
  EXPECT_EQ(outLen, 16);
  BYTE first[8], last[8];
  int n = 8;
  // A text of exactly one block gets no extra padding block, so the result is 8 bytes and not 16.
  ASSERT_EQ(DesEncrypt("abcdefgh", 8, "ABCDEFGH", 8, first, &n), 0);
  EXPECT_EQ(n, 8);
  ASSERT_EQ(DesEncrypt("abcdefgh", 8, "I", 0, last, nullptr), 0);
  // Each block is enciphered on its own: the two halves equal the separate results for "ABCDEFGH"
  // and "I".
  EXPECT_EQ(std::memcmp(out, first, 8), 0);
  EXPECT_EQ(std::memcmp(out + 8, last, 8), 0);
  // The last block is zero-padded: "I" and "I\0\0" with an explicit length agree.
  BYTE padded[8];
  ASSERT_EQ(DesEncrypt("abcdefgh", 8, "I\0\0", 3, padded, nullptr), 0);
  EXPECT_EQ(std::memcmp(padded, last, 8), 0);

  // Only the first 8 key bytes count; a short key is padded with zeros.
  BYTE longKey[8], shortKey[8], zeroPadded[8];
  // Eleven key characters give the same block as their first eight.
  ASSERT_EQ(DesEncrypt("abcdefghXYZ", 0, "ABCDEFGH", 0, longKey, nullptr), 0);
  EXPECT_EQ(std::memcmp(longKey, first, 8), 0);
  ASSERT_EQ(DesEncrypt("abc", 0, "ABCDEFGH", 0, shortKey, nullptr), 0);
  ASSERT_EQ(DesEncrypt("abc\0\0\0\0\0", 8, "ABCDEFGH", 0, zeroPadded, nullptr), 0);
  EXPECT_EQ(std::memcmp(shortKey, zeroPadded, 8), 0);
  // Makes sure the key matters at all; otherwise the two comparisons above would prove little.
  EXPECT_NE(std::memcmp(shortKey, first, 8), 0);
}

TEST(Des, ReturnCodes) {
  BYTE out[32];
  int len = 0;
  // Negative lengths, for the key, the data or the output room, give -1.
  EXPECT_EQ(DesEncrypt("k", -1, "data", 0, out, &len), -1);
  EXPECT_EQ(DesEncrypt("k", 0, "data", -1, out, &len), -1);
  len = -1;
  EXPECT_EQ(DesEncrypt("k", 0, "data", 0, out, &len), -1);

  len = 0;
  // The length is given as well, so the refusal is due to the null pointer and not to a missing
  // length.
  EXPECT_EQ(DesEncrypt(nullptr, 1, "data", 0, out, &len), -3);
  EXPECT_EQ(DesEncrypt("k", 0, nullptr, 4, out, &len), -3);
  EXPECT_EQ(DesEncrypt("k", 0, "data", 0, nullptr, &len), -3);
  // An empty string measured with length 0 is treated like a missing argument, for the key and for
  // the data.
  EXPECT_EQ(DesEncrypt("", 0, "data", 0, out, &len), -3);
  EXPECT_EQ(DesEncrypt("k", 0, "", 0, out, &len), -3);

  // Nine characters need 16 bytes. Room for 8 or 15 is refused with -2, and the caller's length is
  // left as it was; exactly 16 is enough.
  len = 8;
  EXPECT_EQ(DesEncrypt("k", 0, "123456789", 0, out, &len), -2);
  EXPECT_EQ(len, 8);
  len = 15;
  EXPECT_EQ(DesEncrypt("k", 0, "123456789", 0, out, &len), -2);
  len = 16;
  EXPECT_EQ(DesEncrypt("k", 0, "123456789", 0, out, &len), 0);
  EXPECT_EQ(len, 16);
  // More room than needed is cut back to the 16 bytes really written.
  len = 32;
  EXPECT_EQ(DesEncrypt("k", 0, "123456789", 0, out, &len), 0);
  EXPECT_EQ(len, 16);
  // Zero means that the room is not checked, so out must be large enough by itself. Passing no
  // length pointer is accepted too.
  len = 0;
  EXPECT_EQ(DesEncrypt("k", 0, "12345678", 0, out, &len), 0);
  EXPECT_EQ(len, 8);
  EXPECT_EQ(DesEncrypt("k", 0, "12345678", 0, out, nullptr), 0);
}
