// The local link other programs reach a main window by: its frames, the private folder of its
// socket, the messages and blocks it delivers, the replies that go back to the asking client alone.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/outsidewire.h"
#include "platform/wnd/outsidelink.h"
#include "platform/wnd/winapi.h"
#include "platform/wnd/wnd.h"
#include "platform/wnd/wndtest.h"
#include "tests/common/testfolders.h"

namespace {

std::vector<uint8_t> Bytes(const OutsideFrame& f) { return EncodeOutsideFrame(f); }

OutsideFrame Message(const char* name, int64_t w, int64_t l) {
  OutsideFrame f;
  f.kind = kOutsideMessage;
  f.name = name;
  f.wparam = w;
  f.lparam = l;
  return f;
}

TEST(OutsideWire, FramesGoThroughAndAnythingElseIsBad) {
  OutsideFrame block;
  block.kind = kOutsideCopyData;
  block.wparam = 7;
  block.data = {'a', 0, 'b'};
  // A folder-named message: the program folder's path (blanks, GB bytes) before its own name.
  const std::string folderName = "/home/a b/" + std::string(260, '\xB9') + "_CLOSECLIENT";
  for (const OutsideFrame& f : {Message("Stock", 7600000, -1), block, Message(folderName.c_str(), 0, 0)}) {
    const std::vector<uint8_t> b = Bytes(f);
    ASSERT_EQ(b.size(), kOutsideHeaderSize + f.name.size() + f.data.size());
    OutsideFrame got;
    size_t used = 0;
    ASSERT_EQ(DecodeOutsideFrame(b.data(), b.size(), &got, &used), OutsideDecode::kFrame);
    EXPECT_EQ(used, b.size());
    EXPECT_EQ(got.name, f.name);
    EXPECT_EQ(got.wparam, f.wparam);
    EXPECT_EQ(got.lparam, f.lparam);
    EXPECT_EQ(got.data, f.data);
    for (size_t cut = 0; cut < b.size(); ++cut)
      EXPECT_EQ(DecodeOutsideFrame(b.data(), cut, &got, &used), OutsideDecode::kNeedMore) << cut;
  }
  // Two frames in one read: the first, then the second.
  std::vector<uint8_t> two = Bytes(Message("A", 1, 0));
  const std::vector<uint8_t> second = Bytes(Message("B", 2, 0));
  two.insert(two.end(), second.begin(), second.end());
  OutsideFrame got;
  size_t used = 0;
  ASSERT_EQ(DecodeOutsideFrame(two.data(), two.size(), &got, &used), OutsideDecode::kFrame);
  ASSERT_EQ(DecodeOutsideFrame(two.data() + used, two.size() - used, &got, &used), OutsideDecode::kFrame);
  EXPECT_EQ(got.name, "B");

  struct Bad {
    const char* why;
    size_t at;
    uint8_t value;
  } bad[] = {{"magic", 0, 'X'}, {"kind", 4, 9}, {"flags", 6, 2}, {"reserved", 26, 1},
             {"name too long", 25, 2}, {"a control character in the name", 32, 0x1F},
             {"a NUL in the name", 33, 0}, {"DEL in the name", 34, 0x7F}};
  for (const Bad& c : bad) {
    std::vector<uint8_t> b = Bytes(Message("Stock", 1, 2));
    b[c.at] = c.value;
    EXPECT_EQ(DecodeOutsideFrame(b.data(), b.size(), &got, &used), OutsideDecode::kBad) << c.why;
  }
  std::vector<uint8_t> big = Bytes(block);
  big[28] = 0x01;
  big[29] = 0x10;   // 4097 bytes
  EXPECT_EQ(DecodeOutsideFrame(big.data(), big.size(), &got, &used), OutsideDecode::kBad);
  EXPECT_EQ(DecodeOutsideFrame(reinterpret_cast<const uint8_t*>("XY"), 2, &got, &used), OutsideDecode::kBad)
      << "a wrong magic is bad before the header is whole";
  EXPECT_TRUE(EncodeOutsideFrame(Message("", 0, 0)).empty());
  block.data.resize(kOutsideMaxBlock + 1);
  EXPECT_TRUE(EncodeOutsideFrame(block).empty());
}

TEST(OutsideWire, TheSocketFolderIsTheUsersAlone) {
  const std::string root = MakeTestRoot("outsidefolder");
  ASSERT_FALSE(root.empty());
  const std::string made = root + "/made";
  ASSERT_TRUE(EnsurePrivateFolder(made));
  struct stat st;
  ASSERT_EQ(stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string loose = root + "/loose";
  ASSERT_EQ(mkdir(loose.c_str(), 0777), 0);
  ASSERT_EQ(chmod(loose.c_str(), 0777), 0);
  EXPECT_TRUE(EnsurePrivateFolder(loose));
  ASSERT_EQ(stat(loose.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "tightened";
  const std::string link = root + "/link";
  ASSERT_EQ(symlink(made.c_str(), link.c_str()), 0);
  std::string why;
  EXPECT_FALSE(EnsurePrivateFolder(link, &why));
  EXPECT_FALSE(why.empty());
  const std::string file = root + "/file";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(EnsurePrivateFolder(file));
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  EXPECT_EQ(OutsideLinkFolder(), root + "/qelw");
}

// A window that records the registered messages and the data-copy blocks it gets, and answers
// "Query_Account" to the window in lparam as the main window does.
class CTarget : public CWnd {
 public:
  struct Got {
    UINT msg;
    WPARAM w;
    LPARAM l;
    std::string data;
  };
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    if (m == WM_COPYDATA) {
      const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(l);
      got.push_back({m, cds->dwData, 0, std::string(static_cast<const char*>(cds->lpData), cds->cbData)});
      return TRUE;
    }
    if (m >= 0xC000) {
      got.push_back({m, w, l, {}});
      if (m == RegisterWindowMessage("Query_Account") && l)
        ::PostMessage(reinterpret_cast<HWND>(l), RegisterWindowMessage("Return_Account"), 123456, 0);
      // "Stock" answers the asker with a data-copy block, one over the limit first (not sent).
      if (m == RegisterWindowMessage("Stock") && w == 7600001 && l) {
        const std::string big(kOutsideMaxBlock + 1, 'x');
        COPYDATASTRUCT cds{9, static_cast<DWORD>(big.size()), const_cast<char*>(big.data())};
        bigTaken = ::SendMessage(reinterpret_cast<HWND>(l), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        char block[] = "quote\0block";
        cds = {1, sizeof block, block};
        ::SendMessage(reinterpret_cast<HWND>(l), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
      }
      return 0;
    }
    return CWnd::WindowProc(m, w, l);
  }
  std::vector<Got> got;
  LRESULT bigTaken = -1;
};

class OutsideLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = MakeTestRoot("outsidelink") + "/run";
    ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(link.Start(target.m_hWnd, folder));
    stock = RegisterWindowMessage("Stock");
    RegisterWindowMessage("Query_Account");
    RegisterWindowMessage("Return_Account");
  }
  void TearDown() override {
    link.Stop();
    target.DestroyWindow();
  }
  // Pumps until done (generously).
  void PumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      QelTest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::string folder;
  CTarget target;
  COutsideLink link;
  UINT stock = 0;
};

TEST_F(OutsideLinkTest, MessagesAndBlocksReachTheWindowRepliesOnlyTheAsker) {
  EXPECT_TRUE(link.IsListening());
  EXPECT_EQ(link.SocketPath(), folder + "/frame.sock");
  COutsideClient a, b;
  ASSERT_TRUE(a.Connect(link.SocketPath()));
  ASSERT_TRUE(b.Connect(link.SocketPath()));
  ASSERT_TRUE(a.PostMessage("Stock", 7600000, 5));
  ASSERT_TRUE(a.PostMessage("stock", 6000001, 0)) << "names are case-blind";
  ASSERT_TRUE(a.PostMessage("NeverRegisteredHere", 1, 1));
  const char change[] = "1234567Command=ChangeCode;CodeList=600000;              ";
  ASSERT_TRUE(b.SendCopyData(0, change, sizeof change - 1));
  PumpUntil([&] { return target.got.size() >= 3; });
  ASSERT_EQ(target.got.size(), 3u);
  EXPECT_EQ(target.got[0].msg, stock);
  EXPECT_EQ(target.got[0].w, 7600000u);
  EXPECT_EQ(target.got[0].l, 5);
  EXPECT_EQ(target.got[1].w, 6000001u);
  EXPECT_EQ(target.got[2].msg, static_cast<UINT>(WM_COPYDATA));
  EXPECT_EQ(target.got[2].data, std::string(change));
  EXPECT_EQ(link.RefusedCount(), 1) << "the unknown name";

  // The asker's lparam is its own window: the answer comes back to it and not to the other.
  ASSERT_TRUE(b.PostMessage("Query_Account", 1, 999, true));
  OutsideFrame reply;
  bool got = false;
  for (int i = 0; i < 400 && !got; ++i) {
    QelTest::Pump();
    got = b.WaitReply(&reply, 5);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(reply.name, "Return_Account");
  EXPECT_EQ(reply.wparam, 123456);
  EXPECT_NE(target.got.back().l, 999) << "lparam replaced by the client's window";
  QelTest::Pump();
  EXPECT_FALSE(a.WaitReply(&reply, 50));
  EXPECT_EQ(link.ClientCount(), 2);

  // A data-copy block sent to the asker's window comes back to it whole (kind 4).
  ASSERT_TRUE(b.PostMessage("Stock", 7600001, 0, true));
  got = false;
  for (int i = 0; i < 400 && !got; ++i) {
    QelTest::Pump();
    got = b.WaitReply(&reply, 5);
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(reply.kind, kOutsideReplyData);
  EXPECT_EQ(reply.wparam, 1);
  const char block[] = "quote\0block";
  EXPECT_EQ(std::string(reply.data.begin(), reply.data.end()), std::string(block, sizeof block));
  EXPECT_EQ(target.bigTaken, FALSE) << "a block over the limit is not cut";
  EXPECT_FALSE(b.WaitReply(&reply, 50));
  EXPECT_FALSE(a.WaitReply(&reply, 50));
}

TEST_F(OutsideLinkTest, ABadFrameEndsThatClientAndASecondRunCannotTakeTheSocket) {
  COutsideClient good;
  ASSERT_TRUE(good.Connect(link.SocketPath()));
  PumpUntil([&] { return link.ClientCount() == 1; });
  // A raw client writing a reply frame of either kind (clients may not) or garbage is dropped;
  // the good one goes on.
  OutsideFrame reply = Message("Return_Account", 1, 1);
  reply.kind = kOutsideReply;
  const std::vector<uint8_t> replyBytes = EncodeOutsideFrame(reply);
  OutsideFrame replyData;
  replyData.kind = kOutsideReplyData;
  replyData.data = {'x'};
  const std::vector<uint8_t> replyDataBytes = EncodeOutsideFrame(replyData);
  const std::vector<uint8_t> garbage = {'G', 'E', 'T', ' ', '/', '\r', '\n'};
  int refused = link.RefusedCount();
  for (const std::vector<uint8_t>& bytes : {replyBytes, replyDataBytes, garbage}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, link.SocketPath().c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    PumpUntil([&] { return link.RefusedCount() > refused; });
    EXPECT_EQ(link.RefusedCount(), refused + 1);
    refused = link.RefusedCount();
    PumpUntil([&] { return link.ClientCount() == 1; });
    close(fd);
  }
  EXPECT_TRUE(target.got.empty());
  EXPECT_EQ(link.ClientCount(), 1) << "the closed client is gone";
  ASSERT_TRUE(good.PostMessage("Stock", 2, 0));
  PumpUntil([&] { return target.got.size() == 1; });
  EXPECT_EQ(target.got.size(), 1u);

  // A second link on the same folder is refused while the first answers; once it is stopped the
  // stale socket is taken over.
  COutsideLink second;
  std::string why;
  EXPECT_FALSE(second.Start(target.m_hWnd, folder, &why));
  EXPECT_FALSE(why.empty());
  link.Stop();
  EXPECT_TRUE(second.Start(target.m_hWnd, folder));
  second.Stop();
}

}  // namespace
