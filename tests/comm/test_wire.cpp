// The codec of the host protocol: header and body round trips with and without compression,
// truncated, oversized and foreign frames refused, and the login proof.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "comm/wire/wirebodies.h"
#include "comm/wire/wirebuf.h"
#include "comm/wire/wirecodes.h"
#include "comm/wire/wireformat.h"
#include "comm/wire/wirelogin.h"

namespace {

using wire::Fault;

// Each value fills seven bytes and the pattern starts over after 31 values, or 217 bytes. Deflate
// thus finds both runs and repeats, and even the 80 bytes used below come out smaller.
std::vector<BYTE> Compressible(size_t n) {
  std::vector<BYTE> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = (BYTE)((i / 7) % 31);
  return b;
}

// Takes the low byte of each mt19937 output. The standard fixes that generator's sequence, so one
// seed gives the same bytes on every platform and a failure can be repeated.
std::vector<BYTE> Noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<BYTE> b(n);
  for (BYTE& x : b) x = (BYTE)rng();
  return b;
}

// Recomputes the answer header's check byte after a test edited the header.
void Recheck(std::vector<BYTE>& f) {
  // The check byte sits in the middle of the header, at index 4, so the CRC input has to be
  // gathered first: bytes 0 to 3, then 5 to 15, fifteen in all. Including the old check byte would
  // give a value the decoder rejects.
  BYTE rest[wire::kAnswerHeadSize - 1];
  for (size_t i = 0, j = 0; i < wire::kAnswerHeadSize; ++i) {
    if (i != 4) rest[j++] = f[i];
  }
  f[4] = wire::Crc8(rest, sizeof rest);
}

TEST(WireHeaders, RequestRoundTrips) {
  // The lengths run from 2, which is just the function code, to 0xFFFF. The third case sets all
  // bits in each field, so a field cut short anywhere on the way would come back smaller.
  struct Case {
    WORD id, kind;
    BYTE mode;
    size_t len;
  } cases[] = {{0, 0, 0, 2}, {1, 40, 1, 3}, {0xFFFF, 0xFFFF, 255, 0xFFFF}, {6 * 1024 + 1023, 355, 2, 282}};
  for (const Case& c : cases) {
    std::vector<BYTE> body(c.len, 0x5A), frame;
    ASSERT_TRUE(wire::BuildRequest(&frame, c.id, c.kind, c.mode, body.data(), body.size()));
    ASSERT_EQ(wire::kRequestHeadSize + c.len, frame.size());
    wire::RequestHead h;
    Fault f;
    // SplitRequest returns the number of bytes the first frame takes up, header included, which a
    // caller can drop from its receive buffer.
    EXPECT_EQ(frame.size(), wire::SplitRequest(frame.data(), frame.size(), &h, &f));
    EXPECT_EQ(c.id, h.requesterId);
    EXPECT_EQ(c.kind, h.answerKind);
    EXPECT_EQ(c.mode, h.mode);
    EXPECT_EQ(c.len, h.bodyLen);
    // One byte short of the whole frame: wait for more, no fault.
    EXPECT_EQ(0u, wire::SplitRequest(frame.data(), frame.size() - 1, &h, &f));
    // Zero alone does not mean a bad frame. The caller has to read the fault as well: None with
    // zero is an incomplete frame that may still be finished.
    EXPECT_EQ(Fault::None, f);
  }
  std::vector<BYTE> frame;
  const BYTE one[1] = {3};
  EXPECT_FALSE(wire::BuildRequest(&frame, 1, 1, 1, one, 1));   // no room for the function code
  // One byte over the limit is refused when building, so an oversized frame does not reach the
  // wire.
  std::vector<BYTE> big(wire::kMaxRequestBody + 1);
  EXPECT_FALSE(wire::BuildRequest(&frame, 1, 1, 1, big.data(), big.size()));
}

TEST(WireHeaders, RequestFaults) {
  std::vector<BYTE> frame;
  const BYTE body[2] = {3, 0};
  wire::BuildRequest(&frame, 7, 40, 1, body, 2);
  // Changing byte 0 also makes the check byte wrong, so expecting BadMagic there fixes the order:
  // magic first, then check. The second case turns the low byte of the requester id from 7 into 8,
  // and the third overwrites the check byte itself.
  struct Case {
    size_t at;
    BYTE value;
    Fault fault;
  } cases[] = {
      {0, 'G', Fault::BadMagic},   // "GET /" is not ours
      {2, 8, Fault::BadCheck},     // any header byte changed
      {9, 0, Fault::BadCheck},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> b = frame;
    b[c.at] = c.value;
    wire::RequestHead h;
    EXPECT_EQ(c.fault, wire::DecodeRequestHead(b.data(), b.size(), &h)) << c.at;
  }
  std::vector<BYTE> flagged = frame;   // flags set, check right: still refused
  flagged[1] = 1;
  // The check covers bytes 0 to 8 and is stored in byte 9. Without this step the decoder would
  // stop at BadCheck and the flags rule would not be reached.
  flagged[9] = wire::Crc8(flagged.data(), 9);
  EXPECT_EQ(Fault::BadFlags, wire::DecodeRequestHead(flagged.data(), flagged.size(), nullptr));
  std::vector<BYTE> empty = frame;     // body length below the function code
  // Bytes 7 and 8 are the body length, low byte first, so this says 1 where a function code needs
  // 2.
  empty[7] = 1;
  empty[8] = 0;
  empty[9] = wire::Crc8(empty.data(), 9);
  EXPECT_EQ(Fault::BadLength, wire::DecodeRequestHead(empty.data(), empty.size(), nullptr));
  // Nine bytes are one less than the request header's ten.
  EXPECT_EQ(Fault::Truncated, wire::DecodeRequestHead(frame.data(), 9, nullptr));
}

TEST(WireHeaders, AnswerRoundTripsCompressedAndNot) {
  // compressAbove is exclusive: with 512, a body of 512 bytes goes out plain and one of 513 is
  // compressed. Passing the threshold merely permits compression, as the noise case shows, since
  // the result must also be smaller. A threshold of 0 lets even 80 bytes through.
  struct Case {
    std::vector<BYTE> body;
    size_t compressAbove;
    BYTE flags;
    bool compressed;
  } cases[] = {
      {{}, 512, 0, false},
      {Compressible(512), 512, 0, false},             // at the threshold: as is
      {Compressible(513), 512, 0, true},
      {Compressible(300000), 512, wire::kFlagError, true},
      {Noise(5000, 1), 512, 0, false},                // does not shrink: sent as is
      {Compressible(80), 0, wire::kFlagHello, true},
  };
  for (const Case& c : cases) {
    wire::AnswerHead in;
    in.requesterId = 0x0805;
    in.answerKind = 1124;
    in.mode = 2;
    in.function = 1342;
    // Only the error and hello flags come from the caller. BuildAnswer adds the compressed flag
    // itself once it has decided, which is why the comparison below masks the flags.
    in.flags = c.flags;
    std::vector<BYTE> frame;
    ASSERT_TRUE(wire::BuildAnswer(&frame, in, c.body.data(), c.body.size(), c.compressAbove));
    wire::AnswerHead h;
    Fault f;
    ASSERT_EQ(frame.size(), wire::SplitAnswer(frame.data(), frame.size(), &h, &f)) << c.body.size();
    EXPECT_EQ(c.compressed, h.IsCompressed()) << c.body.size();
    EXPECT_EQ(0x0805, h.requesterId);
    EXPECT_EQ(1124, h.answerKind);
    EXPECT_EQ(2, h.mode);
    EXPECT_EQ(1342, h.function);
    EXPECT_EQ(c.flags, h.flags & (wire::kFlagError | wire::kFlagHello));
    // rawLen is the size after inflating, whether or not the body was compressed; wireLen is the
    // number of bytes that follow the header.
    EXPECT_EQ(c.body.size(), h.rawLen);
    // The fixed positions of the answer header.
    EXPECT_EQ(0x05, frame[5]);
    // 1124 is 0x0464 and goes low byte first, so byte 7 holds 0x64.
    EXPECT_EQ(1124 & 0xFF, frame[7]);
    EXPECT_EQ(2, frame[9]);
    std::vector<BYTE> raw;
    // Called for plain bodies too, where it hands the bytes over unchanged, so a receiver need not
    // branch on the compressed flag.
    EXPECT_EQ(Fault::None, wire::InflateAnswerBody(h, frame.data() + wire::kAnswerHeadSize,
                                                   h.wireLen, &raw));
    EXPECT_EQ(c.body, raw);
  }
}

// Records like the snapshots of an answer: fixed fields, prices that differ a little, noise in
// the low bytes.
std::vector<BYTE> Records(size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<BYTE> b;
  for (size_t r = 0; r < count; ++r) {
    for (size_t i = 0; i < 154; ++i) {
      // The literal is split in two because a hex escape takes every hex digit after it: written
      // as one, the digits of 600000 would become part of \x01.
      BYTE x = i < 7 ? (BYTE)"\x01" "600000"[i] : (BYTE)(i * 3);
      // In each group of four bytes the first becomes noise from 0 to 15 and the second rises by
      // one per record, while the other two stay the same in all records. This also overwrites
      // bytes 0, 1, 4 and 5 of the text set above. Repeats at a distance of 154 bytes exist but
      // are broken up.
      if (i % 4 == 0) x = (BYTE)(rng() % 16);
      if (i % 4 == 1) x = (BYTE)(r + i);
      b.push_back(x);
    }
  }
  return b;
}

// zlib's own uncompress reads what the host writes, with either compressor at every level (those
// outside 1..9 are held to it), from one thread and from several at once sharing the compressors.
TEST(WireHeaders, ZlibInflatesEveryCompressedAnswer) {
  // The order matters, as entries 1 and 5 are picked by index further down. Records(1, 2) is 154
  // bytes and stays plain under the threshold of 512; Records(20000, 3) is 3,080,000 bytes, not
  // far below the 4 MiB limit on the raw length.
  const std::vector<std::vector<BYTE>> bodies = {
      Compressible(513), Records(80, 1), Records(1, 2), Compressible(300000), Records(20000, 3),
      Noise(5000, 4)};
  // Reports through a string and works on locals alone, so the same lambda can run in several
  // threads at once while the assertions stay in the main thread. An empty string means success.
  auto check = [](const std::vector<BYTE>& body, int level, wire::Compressor with,
                  std::string* fault) {
    wire::AnswerHead in;
    in.function = 1342;
    std::vector<BYTE> frame;
    if (!wire::BuildAnswer(&frame, in, body.data(), body.size(), 512, level, with)) {
      *fault = "not built";
      return;
    }
    wire::AnswerHead h;
    Fault f;
    if (wire::SplitAnswer(frame.data(), frame.size(), &h, &f) != frame.size()) {
      *fault = "not one frame";
      return;
    }
    // A plain answer is a valid outcome for short or noisy bodies, but its bytes must then be
    // exactly the input.
    if (!h.IsCompressed()) {
      if (h.wireLen != body.size() ||
          std::memcmp(frame.data() + wire::kAnswerHeadSize, body.data(), body.size()) != 0)
        *fault = "plain body changed";
      return;
    }
    // One byte more than expected, so a stream that yields one byte too many still inflates and is
    // caught by the length comparison.
    std::vector<BYTE> raw(body.size() + 1);
    // uncompress reads n as the room available and overwrites it with the length produced. The
    // comparisons of n below therefore have to come after the call in the condition.
    uLongf n = raw.size();
    // Compression must have saved at least one byte; a compressed body as long as the raw one
    // counts as a fault.
    if (h.wireLen >= body.size() ||
        uncompress(raw.data(), &n, frame.data() + wire::kAnswerHeadSize, h.wireLen) != Z_OK ||
        n != body.size() || std::memcmp(raw.data(), body.data(), n) != 0)
      *fault = "zlib reads something else";
  };
  for (wire::Compressor with : {wire::Compressor::Libdeflate, wire::Compressor::Zlib}) {
    for (int level = 0; level <= 10; ++level) {
      for (size_t b = 0; b < bodies.size(); ++b) {
        std::string fault;
        check(bodies[b], level, with, &fault);
        EXPECT_EQ("", fault) << "compressor " << (int)with << ", level " << level << ", body " << b;
      }
    }
  }
  // Noise does not shrink: sent as it is; the others are compressed.
  wire::AnswerHead in, h;
  std::vector<BYTE> frame;
  wire::BuildAnswer(&frame, in, bodies[1].data(), bodies[1].size(), 512, 1);
  ASSERT_EQ(Fault::None, wire::DecodeAnswerHead(frame.data(), frame.size(), &h));
  EXPECT_TRUE(h.IsCompressed());
  frame.clear();
  wire::BuildAnswer(&frame, in, bodies[5].data(), bodies[5].size(), 512, 1);
  ASSERT_EQ(Fault::None, wire::DecodeAnswerHead(frame.data(), frame.size(), &h));
  EXPECT_FALSE(h.IsCompressed());

  // Sized before any thread starts and not resized afterwards, so the pointers to its elements
  // stay valid. Each thread writes its own element, which needs no lock.
  std::vector<std::string> faults(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < faults.size(); ++t) {
    // t is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference and outlives them, since they are joined in this test.
    threads.emplace_back([&, t] {
      // Each round has 10 to 99 records, 1,540 to 15,246 bytes, all above the threshold, with its
      // own seed. Even threads use libdeflate and odd ones zlib, so four threads contend for each,
      // and alternating between levels 6 and 1 makes them switch settings as well. A thread stops
      // at its first fault.
      for (int i = 0; i < 200 && faults[t].empty(); ++i)
        check(Records(10 + (t * 7 + (size_t)i) % 90, (unsigned)(t * 1000 + (size_t)i)),
              i % 2 ? 1 : 6, t % 2 ? wire::Compressor::Zlib : wire::Compressor::Libdeflate,
              &faults[t]);
    });
  }
  // The strings may be read only after the joins; before that a thread could still be writing one.
  for (std::thread& th : threads) th.join();
  for (size_t t = 0; t < faults.size(); ++t) EXPECT_EQ("", faults[t]) << "thread " << t;
}

TEST(WireHeaders, AnswerFaults) {
  std::vector<BYTE> body = Compressible(4000), frame;
  wire::AnswerHead in;
  in.answerKind = 41;
  // The threshold of 0 makes this a compressed frame with a raw length of 4000, which the edits
  // below rely on.
  wire::BuildAnswer(&frame, in, body.data(), body.size(), 0);
  struct Case {
    const char* name;
    std::function<void(std::vector<BYTE>&)> edit;
    Fault header;    // from DecodeAnswerHead
    Fault inflate;   // from InflateAnswerBody, when the header passed
  };
  // Edits that call Recheck get past the check byte, so the rule behind it decides. Byte 15 is the
  // top of the 24-bit raw length: 0x41 there means at least 4,259,840, above 4,194,304. Clearing
  // the flags declares the body plain while its lengths still differ. Flipping the low bit of byte
  // 13 turns 4000 into 4001, which the stream does not deliver. Bytes 20 and 21 lie in the body,
  // outside the header check, so that damage shows up only on inflating.
  const Case cases[] = {
      {"foreign magic", [](auto& f) { f[0] = 0x16; }, Fault::BadMagic, Fault::None},
      {"check byte", [](auto& f) { f[4] ^= 1; }, Fault::BadCheck, Fault::None},
      {"kind changed", [](auto& f) { f[8] ^= 0x80; }, Fault::BadCheck, Fault::None},
      {"unknown flag", [](auto& f) { f[1] |= 0x80; Recheck(f); }, Fault::BadFlags, Fault::None},
      {"error and hello", [](auto& f) { f[1] |= 3; Recheck(f); }, Fault::BadFlags, Fault::None},
      {"raw over 4 MiB", [](auto& f) { f[15] = 0x41; Recheck(f); }, Fault::BadLength, Fault::None},
      {"plain with lengths apart", [](auto& f) { f[1] = 0; Recheck(f); }, Fault::BadLength, Fault::None},
      {"compressed empty", [](auto& f) { f[13] = f[14] = f[15] = 0; Recheck(f); }, Fault::BadLength, Fault::None},
      {"raw length wrong", [](auto& f) { f[13] ^= 1; Recheck(f); }, Fault::None, Fault::Inflate},
      {"stream corrupted", [](auto& f) { f[20] ^= 0x55; f[21] ^= 0x55; }, Fault::None, Fault::Inflate},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> f = frame;
    c.edit(f);
    wire::AnswerHead h;
    EXPECT_EQ(c.header, wire::DecodeAnswerHead(f.data(), f.size(), &h)) << c.name;
    // A body is inflated only under a header that passed, because its lengths guide the inflating.
    if (c.header != Fault::None) continue;
    std::vector<BYTE> raw;
    EXPECT_EQ(c.inflate, wire::InflateAnswerBody(h, f.data() + 16, h.wireLen, &raw)) << c.name;
  }
  // A valid stream with bytes after its end is refused as well.
  wire::AnswerHead h;
  ASSERT_EQ(Fault::None, wire::DecodeAnswerHead(frame.data(), frame.size(), &h));
  std::vector<BYTE> longer(frame.begin() + 16, frame.end());
  longer.push_back(0);
  // The header's length is raised along with the data, so the two agree and the extra byte after
  // the stream is the one thing left to refuse.
  h.wireLen += 1;
  std::vector<BYTE> raw;
  EXPECT_EQ(Fault::Inflate, wire::InflateAnswerBody(h, longer.data(), longer.size(), &raw));
  // Truncated at every length below the header, and a body shorter than the header says.
  for (size_t n = 0; n < wire::kAnswerHeadSize; ++n)
    EXPECT_EQ(Fault::Truncated, wire::DecodeAnswerHead(frame.data(), n, nullptr)) << n;
  Fault f;
  EXPECT_EQ(0u, wire::SplitAnswer(frame.data(), frame.size() - 1, nullptr, &f));
  EXPECT_EQ(Fault::None, f);
  // The supplied size is compared with wireLen before inflating, so three bytes are reported as
  // Truncated and not as a broken stream.
  EXPECT_EQ(Fault::Truncated, wire::InflateAnswerBody(h, longer.data(), 3, &raw));
}

TEST(WireHeaders, EveryHeaderByteIsCovered) {
  std::vector<BYTE> frame;
  wire::AnswerHead in;
  // A null body is accepted with length 0; the frame is then the 16-byte header alone.
  wire::BuildAnswer(&frame, in, nullptr, 0);
  for (size_t i = 0; i < wire::kAnswerHeadSize; ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<BYTE> f = frame;
      f[i] ^= (BYTE)(1 << bit);
      // Flips each of the 128 header bits in turn. A CRC-8 detects every single-bit error,
      // including one in the check byte itself. Which fault comes back is left open, because a
      // flip in byte 0 is reported as bad magic.
      EXPECT_NE(Fault::None, wire::DecodeAnswerHead(f.data(), f.size(), nullptr)) << i << "/" << bit;
    }
  }
}

TEST(WireReader, StopsAtItsEnd) {
  const BYTE b[5] = {1, 2, 3, 4, 5};
  wire::Reader r(b, sizeof b);
  EXPECT_EQ(0x0201, r.U16());
  EXPECT_EQ(0u, r.U32());            // only three left: zero, and failed
  EXPECT_FALSE(r.ok());
  // Three bytes are still unread, yet this gives zero: a failure sticks. A decoder can therefore
  // read all its fields in a row and test ok() once at the end.
  EXPECT_EQ(0, r.U8());
  wire::Reader r2(b, sizeof b);
  // The cast binds tighter than the division, so the count is half the largest size_t.
  EXPECT_FALSE(r2.Need((size_t)-1 / 2, 4));   // count × size overflows: refused, not wrapped
  char text[4];
  wire::Reader r3(b, sizeof b);
  // All five bytes are consumed although the buffer keeps three and a terminator, so the next
  // field would start in the right place. That leaves nothing for the following call, which fails
  // and still sets the text to an empty string.
  EXPECT_TRUE(r3.Text(text, sizeof text, 5));
  EXPECT_STREQ("\x01\x02\x03", text);         // cut to the buffer
  EXPECT_FALSE(r3.Text(text, sizeof text, 1));
  EXPECT_STREQ("", text);
}

// Decodes every proper prefix of a body: each is refused, none reads past its end.
template <typename T, typename Decode>
void ExpectPrefixesRefused(const std::vector<BYTE>& body, Decode decode) {
  for (size_t n = 0; n < body.size(); ++n) {
    // The prefix is copied into a vector of its own, so a read beyond n leaves the allocation and
    // a memory checker can see it, instead of landing in the rest of the body.
    std::vector<BYTE> cut(body.begin(), body.begin() + (ptrdiff_t)n);
    T out;
    // Length 0 is passed with a null pointer, so a decoder must test the length before touching
    // the data.
    EXPECT_EQ(Fault::BadBody, decode(cut.empty() ? nullptr : cut.data(), n, &out)) << n;
  }
  // Decoders must use up the body exactly; one spare byte is as wrong as a missing one.
  std::vector<BYTE> longer = body;
  longer.push_back(0);
  T out;
  EXPECT_EQ(Fault::BadBody, decode(longer.data(), longer.size(), &out));
}

TEST(WireBodies, GreetingErrorAndServerDate) {
  wire::HelloBody hello;
  hello.hostKind = 1;
  hello.iterations = 20000;
  std::snprintf(hello.realm, sizeof hello.realm, "qelw-demo");
  for (size_t i = 0; i < wire::kNonceSize; ++i) hello.nonce[i] = (BYTE)(0xF0 + i);
  std::vector<BYTE> b;
  wire::EncodeHello(hello, &b);
  wire::HelloBody h2;
  ASSERT_EQ(Fault::None, wire::DecodeHello(b.data(), b.size(), &h2));
  EXPECT_EQ(1, h2.hostKind);
  EXPECT_EQ(20000u, h2.iterations);
  EXPECT_STREQ("qelw-demo", h2.realm);
  EXPECT_EQ(0, std::memcmp(hello.nonce, h2.nonce, wire::kNonceSize));
  ExpectPrefixesRefused<wire::HelloBody>(b, wire::DecodeHello);
  // One below and one above the accepted range. The client's decoder has to enforce it, as the
  // client would run that many rounds of key derivation.
  for (DWORD iterations : {wire::kMinLoginIterations - 1, wire::kMaxLoginIterations + 1}) {
    wire::HelloBody bad = hello;
    bad.iterations = iterations;   // a host must not make the client spin or go weak
    std::vector<BYTE> bb;
    wire::EncodeHello(bad, &bb);
    EXPECT_EQ(Fault::BadBody, wire::DecodeHello(bb.data(), bb.size(), &h2));
  }

  // The vector is reused from body to body and emptied first, so nothing of the previous one can
  // end up in the comparison.
  b.clear();
  wire::EncodeError(wire::kErrNotLoggedIn, "请先登录主站", &b);
  wire::ErrorBody e;
  ASSERT_EQ(Fault::None, wire::DecodeError(b.data(), b.size(), &e));
  EXPECT_EQ(wire::kErrNotLoggedIn, e.code);
  EXPECT_STREQ("请先登录主站", e.text);
  ExpectPrefixesRefused<wire::ErrorBody>(b, wire::DecodeError);
  b.clear();
  std::string longText(300, 'x');
  wire::EncodeError(wire::kErrBusy, longText.c_str(), &b);   // cut to 120
  ASSERT_EQ(Fault::None, wire::DecodeError(b.data(), b.size(), &e));
  // The text length travels as a single byte, so 300 could not be represented; the encoder cuts
  // the text rather than failing.
  EXPECT_EQ(wire::kMaxErrorText, std::strlen(e.text));

  b.clear();
  wire::EncodeServerDateRequest(&b);
  // The request is nothing but its function code, 3, low byte first, which is also the shortest
  // body a request may have.
  EXPECT_EQ((std::vector<BYTE>{3, 0}), b);
  b.clear();
  wire::ServerDateBody d{20240517, 93000, 77};
  wire::EncodeServerDateAnswer(d, &b);
  // Three fields of four bytes each, with no function code in front: in an answer that is part of
  // the header.
  EXPECT_EQ(12u, b.size());
  wire::ServerDateBody d2;
  ASSERT_EQ(Fault::None, wire::DecodeServerDateAnswer(b.data(), b.size(), &d2));
  EXPECT_EQ(20240517, d2.date);
  EXPECT_EQ(93000, d2.time);
  EXPECT_EQ(77u, d2.noticeStamp);
  ExpectPrefixesRefused<wire::ServerDateBody>(b, wire::DecodeServerDateAnswer);
}

// The layouts as bytes written out by hand from the protocol's tables (little-endian; the check
// bytes are CRC-8 with polynomial 0x07 worked out separately), so that encoder and decoder cannot
// agree on a wrong layout.
TEST(WireBytes, HeadersAndSmallBodiesAsWritten) {
  // Request: magic, flags, requester 0x1234, kind 40, mode 1, body length 2, check; the body is
  // the server-date function code.
  const std::vector<BYTE> request = {0xA7, 0x00, 0x34, 0x12, 0x28, 0x00, 0x01, 0x02, 0x00, 0xA6,
                                     0x03, 0x00};
  std::vector<BYTE> frame, body;
  wire::EncodeServerDateRequest(&body);
  ASSERT_TRUE(wire::BuildRequest(&frame, 0x1234, 40, 1, body.data(), body.size()));
  EXPECT_EQ(request, frame);
  wire::RequestHead rh;
  Fault f;
  ASSERT_EQ(request.size(), wire::SplitRequest(request.data(), request.size(), &rh, &f));
  EXPECT_EQ(0x1234, rh.requesterId);
  EXPECT_EQ(40, rh.answerKind);
  EXPECT_EQ(1, rh.mode);
  EXPECT_EQ(2, rh.bodyLen);

  // Answer to it: magic, flags, function 3, check, requester, kind, mode, 24-bit lengths 12 and
  // 12; the body is date 20240105, time 93000 and notice stamp 7.
  const std::vector<BYTE> answer = {0xB7, 0x00, 0x03, 0x00, 0x39, 0x34, 0x12, 0x28, 0x00, 0x01,
                                    0x0C, 0x00, 0x00, 0x0C, 0x00, 0x00,
                                    0xE9, 0xD6, 0x34, 0x01, 0x48, 0x6B, 0x01, 0x00,
                                    0x07, 0x00, 0x00, 0x00};
  body.clear();
  // The date 20240105 is 0x0134D6E9 and the time 93000 is 0x00016B48, which give E9 D6 34 01 and
  // 48 6B 01 00 in the bytes above.
  wire::EncodeServerDateAnswer(wire::ServerDateBody{20240105, 93000, 7}, &body);
  wire::AnswerHead ah;
  ah.requesterId = 0x1234;
  ah.answerKind = 40;
  ah.mode = 1;
  ah.function = 3;
  frame.clear();
  // With the default threshold a body of 12 bytes stays plain, hence flags 0 and two equal
  // lengths.
  ASSERT_TRUE(wire::BuildAnswer(&frame, ah, body.data(), body.size()));
  EXPECT_EQ(answer, frame);
  wire::AnswerHead got;
  ASSERT_EQ(answer.size(), wire::SplitAnswer(answer.data(), answer.size(), &got, &f));
  EXPECT_EQ(3, got.function);
  EXPECT_EQ(12u, got.rawLen);
  wire::ServerDateBody d;
  ASSERT_EQ(Fault::None, wire::DecodeServerDateAnswer(answer.data() + 16, 12, &d));
  EXPECT_EQ(20240105, d.date);
  EXPECT_EQ(93000, d.time);
  EXPECT_EQ(7u, d.noticeStamp);

  // Error body: code 3, text length 3, the text.
  body.clear();
  wire::EncodeError(3, "abc", &body);
  EXPECT_EQ((std::vector<BYTE>{0x03, 0x00, 0x03, 'a', 'b', 'c'}), body);

  // Greeting body: revision 1, host kind 1, the 16-byte challenge, 4096 iterations, realm "qel".
  std::vector<BYTE> hello = {0x01, 0x00, 0x01, 0x00};
  for (BYTE i = 0; i < 16; ++i) hello.push_back(i);
  // 4096 is 0x1000, so its bytes are 00 10 00 00. The realm follows as a length byte and its
  // characters, without a terminator.
  hello.insert(hello.end(), {0x00, 0x10, 0x00, 0x00, 0x03, 'q', 'e', 'l'});
  wire::HelloBody hb;
  ASSERT_EQ(Fault::None, wire::DecodeHello(hello.data(), hello.size(), &hb));
  EXPECT_EQ(1, hb.hostKind);
  EXPECT_EQ(4096u, hb.iterations);
  EXPECT_STREQ("qel", hb.realm);
  EXPECT_EQ(15, hb.nonce[15]);
  body.clear();
  // Encoding the decoded greeting must give back all 28 bytes, including the revision, which none
  // of the checks above looks at.
  wire::EncodeHello(hb, &body);
  EXPECT_EQ(hello, body);
}

TEST(WireBodies, LoginRequestsAndAnswers) {
  // One struct serves three functions, and the function picks the layout: 282 bytes for
  // kFuncLogin, 114 for the other two. The edition and the flags are compared for kFuncLogin
  // alone.
  for (WORD function : {wire::kFuncLogin, wire::kFuncCheckUser, wire::kFuncLoginAlt}) {
    wire::LoginRequest q;
    q.function = function;
    std::snprintf(q.edition, sizeof q.edition, "QS01");
    std::snprintf(q.user, sizeof q.user, "张三");
    q.flags = wire::kLoginFlagNotByTrade;
    for (size_t i = 0; i < wire::kNonceSize; ++i) q.clientNonce[i] = (BYTE)i;
    // The proof counts down from 255 while the nonce counts up from 0, so one read in place of the
    // other would not match.
    for (size_t i = 0; i < wire::kLoginKeySize; ++i) q.proof[i] = (BYTE)(255 - i);
    std::vector<BYTE> b;
    ASSERT_TRUE(wire::EncodeLoginRequest(q, &b));
    EXPECT_EQ(function == wire::kFuncLogin ? 282u : 114u, b.size());
    wire::LoginRequest q2;
    ASSERT_EQ(Fault::None, wire::DecodeLoginRequest(b.data(), b.size(), &q2));
    EXPECT_EQ(function, q2.function);
    EXPECT_STREQ("张三", q2.user);
    EXPECT_EQ(0, std::memcmp(q.proof, q2.proof, sizeof q.proof));
    if (function == wire::kFuncLogin) {
      EXPECT_STREQ("QS01", q2.edition);
      EXPECT_EQ(wire::kLoginFlagNotByTrade, q2.flags);
    }
    ExpectPrefixesRefused<wire::LoginRequest>(b, wire::DecodeLoginRequest);
  }
  wire::LoginRequest other;
  // 13 is none of the three login functions, so there is no layout for it and the encoder refuses.
  other.function = 13;
  std::vector<BYTE> none;
  EXPECT_FALSE(wire::EncodeLoginRequest(other, &none));

  wire::LoginAnswer a;
  a.result = 1;
  std::snprintf(a.message, sizeof a.message, "登录成功");
  a.serverDate = 20240102;
  a.hostSeconds = 34200;
  a.codeTableStale = 1;
  a.rights = wire::kRightTopic | wire::kRightHkConnect;
  a.options = wire::kOptionShortLowerBar;
  a.futuresAccount = 1;
  a.marginAccount = 1;
  // The first two entries keep their defaults and the last is filled in, so a wrong entry size in
  // either direction would displace the address and port checked below.
  a.hosts.resize(3);
  std::snprintf(a.hosts[2].address, sizeof a.hosts[2].address, "10.0.0.2");
  a.hosts[2].port = 7709;
  std::vector<BYTE> b;
  ASSERT_TRUE(wire::EncodeLoginAnswer(a, &b));
  // The fixed part adds up to 100 bytes. The first six terms make 61, which is where the five
  // single bytes start; after them come 32 bytes and the two-byte host count at offset 98.
  EXPECT_EQ(1 + 50 + 1 + 4 + 4 + 1 + 5 + 32 + 2 + 3 * wire::kHostEntrySize, b.size());
  EXPECT_EQ(0x12, b[61]);   // the rights byte, then the option byte and the three account bytes
  EXPECT_EQ(0x08, b[62]);
  EXPECT_EQ(1, b[63]);
  EXPECT_EQ(0, b[64]);
  EXPECT_EQ(1, b[65]);
  wire::LoginAnswer a2;
  ASSERT_EQ(Fault::None, wire::DecodeLoginAnswer(b.data(), b.size(), &a2));
  EXPECT_EQ(1, a2.result);
  EXPECT_STREQ("登录成功", a2.message);
  EXPECT_EQ(20240102, a2.serverDate);
  EXPECT_EQ(34200, a2.hostSeconds);
  EXPECT_EQ(0x12, a2.rights);
  EXPECT_EQ(0x08, a2.options);
  EXPECT_EQ(1, a2.futuresAccount);
  EXPECT_EQ(0, a2.optionAccount);
  EXPECT_EQ(1, a2.marginAccount);
  ASSERT_EQ(3u, a2.hosts.size());
  EXPECT_STREQ("10.0.0.2", a2.hosts[2].address);
  EXPECT_EQ(7709, a2.hosts[2].port);
  ExpectPrefixesRefused<wire::LoginAnswer>(b, wire::DecodeLoginAnswer);
  // A count that the body does not hold, and one above the limit.
  std::vector<BYTE> lying = b;
  // This index is 98, the low byte of the host count. It now claims four entries while three
  // follow.
  lying[b.size() - 3 * wire::kHostEntrySize - 2] = 4;
  EXPECT_EQ(Fault::BadBody, wire::DecodeLoginAnswer(lying.data(), lying.size(), &a2));
  // An account byte is a flag: any other value is a broken answer.
  for (size_t at : {63u, 64u, 65u}) {
    // Starts from a fresh copy each time, so exactly one account byte is wrong per round.
    std::vector<BYTE> odd = b;
    odd[at] = 2;
    EXPECT_EQ(Fault::BadBody, wire::DecodeLoginAnswer(odd.data(), odd.size(), &a2)) << at;
  }
  a.hosts.resize(wire::kMaxHostEntries + 1);
  EXPECT_FALSE(wire::EncodeLoginAnswer(a, &b));

  wire::CheckUserAnswer c;
  c.result = 0;
  std::vector<BYTE> cb;
  wire::EncodeCheckUserAnswer(c, &cb);
  wire::CheckUserAnswer c2;
  ASSERT_EQ(Fault::None, wire::DecodeCheckUserAnswer(cb.data(), cb.size(), &c2));
  EXPECT_EQ(0, c2.result);
  ExpectPrefixesRefused<wire::CheckUserAnswer>(cb, wire::DecodeCheckUserAnswer);
}

// Prepares one valid login for both tests: keys derived from a password, two nonces and the proof
// made from them. SetUp runs anew for each test, so changes do not carry over, and if the
// derivation fails, its ASSERT keeps the test body from running.
class LoginProof : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wire::DeriveLoginKeys("qelw", "Alice", "s3cret", wire::kMinLoginIterations, &keys));
    // The two nonces have no byte value in common (1 to 16 against 100 to 115), so mixing them up
    // would change the proof.
    for (size_t i = 0; i < wire::kNonceSize; ++i) {
      serverNonce[i] = (BYTE)(i + 1);
      clientNonce[i] = (BYTE)(100 + i);
    }
    wire::MakeLoginProof(keys, wire::kFuncLoginAlt, "qelw", "Alice", serverNonce, clientNonce,
                         proof);
  }
  wire::LoginKeys keys;
  BYTE serverNonce[wire::kNonceSize], clientNonce[wire::kNonceSize];
  BYTE proof[wire::kLoginKeySize];
};

TEST_F(LoginProof, OnlyThePasswordsProofPasses) {
  // The host needs just storedKey for this, neither the password nor clientKey.
  EXPECT_TRUE(wire::CheckLoginProof(keys.storedKey, wire::kFuncLoginAlt, "qelw", "alice",
                                    serverNonce, clientNonce, proof));   // names without case
  // The proof is neither the password nor a key the host keeps.
  EXPECT_EQ(nullptr, memmem(proof, sizeof proof, "s3cret", 6));
  EXPECT_NE(0, std::memcmp(proof, keys.storedKey, sizeof proof));
  EXPECT_NE(0, std::memcmp(proof, keys.clientKey, sizeof proof));

  wire::LoginKeys wrong;
  // Differs from the right password only in the case of its last letter: passwords are
  // case-sensitive, unlike user names.
  ASSERT_TRUE(wire::DeriveLoginKeys("qelw", "Alice", "s3creT", wire::kMinLoginIterations, &wrong));
  BYTE bad[wire::kLoginKeySize];
  wire::MakeLoginProof(wrong, wire::kFuncLoginAlt, "qelw", "Alice", serverNonce, clientNonce, bad);
  EXPECT_FALSE(wire::CheckLoginProof(keys.storedKey, wire::kFuncLoginAlt, "qelw", "Alice",
                                     serverNonce, clientNonce, bad));
  // Replayed on another challenge, for another function, user or realm: refused.
  BYTE otherNonce[wire::kNonceSize] = {9};
  // Each of these calls differs from the accepted one in a single argument, so that argument alone
  // must cause the refusal. It shows that the proof is bound to all of them.
  EXPECT_FALSE(wire::CheckLoginProof(keys.storedKey, wire::kFuncLoginAlt, "qelw", "Alice",
                                     otherNonce, clientNonce, proof));
  EXPECT_FALSE(wire::CheckLoginProof(keys.storedKey, wire::kFuncLogin, "qelw", "Alice",
                                     serverNonce, clientNonce, proof));
  EXPECT_FALSE(wire::CheckLoginProof(keys.storedKey, wire::kFuncLoginAlt, "qelw", "Bob",
                                     serverNonce, clientNonce, proof));
  EXPECT_FALSE(wire::CheckLoginProof(keys.storedKey, wire::kFuncLoginAlt, "other", "Alice",
                                     serverNonce, clientNonce, proof));
}

TEST_F(LoginProof, HostSignatureAndKeyDerivation) {
  BYTE sig[wire::kLoginKeySize];
  // The opposite direction: the host signs the same values with serverKey, and a client holding
  // that key can tell that the host knows the account.
  wire::MakeServerSignature(keys.serverKey, wire::kFuncLoginAlt, "qelw", "Alice", serverNonce,
                            clientNonce, sig);
  EXPECT_TRUE(wire::CheckServerSignature(keys.serverKey, wire::kFuncLoginAlt, "qelw", "Alice",
                                         serverNonce, clientNonce, sig));
  sig[0] ^= 1;
  EXPECT_FALSE(wire::CheckServerSignature(keys.serverKey, wire::kFuncLoginAlt, "qelw", "Alice",
                                          serverNonce, clientNonce, sig));
  // The same password gives other keys for another user or realm (the salt).
  wire::LoginKeys bob, elsewhere, again;
  ASSERT_TRUE(wire::DeriveLoginKeys("qelw", "Bob", "s3cret", wire::kMinLoginIterations, &bob));
  ASSERT_TRUE(wire::DeriveLoginKeys("x", "Alice", "s3cret", wire::kMinLoginIterations, &elsewhere));
  // Upper case yields the same keys, so the name is brought to one case before it enters the salt.
  // Otherwise a user typing the name differently would fail with the right password.
  ASSERT_TRUE(wire::DeriveLoginKeys("qelw", "ALICE", "s3cret", wire::kMinLoginIterations, &again));
  EXPECT_NE(0, std::memcmp(bob.storedKey, keys.storedKey, wire::kLoginKeySize));
  EXPECT_NE(0, std::memcmp(elsewhere.storedKey, keys.storedKey, wire::kLoginKeySize));
  EXPECT_EQ(0, std::memcmp(again.storedKey, keys.storedKey, wire::kLoginKeySize));
  // This comes after the last comparison with again, because the call may overwrite it. The
  // derivation enforces the same minimum that DecodeHello applies to a greeting.
  EXPECT_FALSE(wire::DeriveLoginKeys("qelw", "Alice", "x", wire::kMinLoginIterations - 1, &again));
  EXPECT_FALSE(wire::DeriveLoginKeys("qelw", "", "x", wire::kMinLoginIterations, &again));
}

}  // namespace
