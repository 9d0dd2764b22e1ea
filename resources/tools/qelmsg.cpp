// qelmsg: sends QelW's main window a registered message or a data-copy block over the user's local
// link, as other programs do, and prints the replies it is asked for.
//   qelmsg [--socket PATH] [--wait MS] stock NUMBER       "Stock" (6xxxxxx Shenzhen, 7xxxxxx Shanghai)
//   qelmsg ... message NAME [WPARAM [LPARAM]]             any registered message
//   qelmsg ... ask NAME [WPARAM]                          lparam names this client; replies printed
//                                                         (a data-copy block as "copydata DWDATA SIZE")
//   qelmsg ... copy NUMBER TEXT                           a data-copy block of the text's bytes
//   qelmsg ... changecode CODE [MARK]                     the "Command=ChangeCode" block of the code
// Exit status: 0 sent (and, for ask, a reply came), 1 not sent or no reply, 2 usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/outsidewire.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: qelmsg [--socket PATH] [--wait MS] stock NUMBER | message NAME [W [L]] |\n"
               "              ask NAME [W] | copy NUMBER TEXT | changecode CODE [MARK]\n");
  return 2;
}

bool ToNumber(const char* text, long long* out) {
  char* end = nullptr;
  *out = std::strtoll(text, &end, 0);
  return end && end != text && *end == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string socketPath;
  int waitMs = 3000;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    if (!std::strcmp(argv[i], "--socket") && i + 1 < argc) socketPath = argv[++i];
    else if (!std::strcmp(argv[i], "--wait") && i + 1 < argc) waitMs = std::atoi(argv[++i]);
    else return Usage();
  }
  if (i >= argc) return Usage();
  const std::string command = argv[i++];
  const std::vector<std::string> args(argv + i, argv + argc);
  COutsideClient client;
  if (!client.Connect(socketPath)) {
    std::fprintf(stderr, "qelmsg: QelW does not answer on %s\n",
                 socketPath.empty() ? OutsideSocketPath(OutsideLinkFolder()).c_str() : socketPath.c_str());
    return 1;
  }
  long long w = 0, l = 0;
  bool sent = false;
  if (command == "stock" && args.size() == 1 && ToNumber(args[0].c_str(), &w)) {
    sent = client.PostMessage("Stock", w, 0);
  } else if (command == "message" && !args.empty() && args.size() <= 3) {
    if (args.size() > 1 && !ToNumber(args[1].c_str(), &w)) return Usage();
    if (args.size() > 2 && !ToNumber(args[2].c_str(), &l)) return Usage();
    sent = client.PostMessage(args[0], w, l);
  } else if (command == "ask" && !args.empty() && args.size() <= 2) {
    if (args.size() > 1 && !ToNumber(args[1].c_str(), &w)) return Usage();
    if (!client.PostMessage(args[0], w, 0, true)) return 1;
    OutsideFrame reply;
    bool any = false;
    while (client.WaitReply(&reply, waitMs)) {
      if (reply.kind == kOutsideReplyData)
        std::printf("copydata %lld %zu\n", static_cast<long long>(reply.wparam), reply.data.size());
      else
        std::printf("%s %lld %lld\n", reply.name.c_str(), static_cast<long long>(reply.wparam),
                    static_cast<long long>(reply.lparam));
      any = true;
      waitMs = 200;   // what else comes with it
    }
    return any ? 0 : 1;
  } else if (command == "copy" && args.size() == 2 && ToNumber(args[0].c_str(), &w)) {
    sent = client.SendCopyData(w, args[1].data(), args[1].size());
  } else if (command == "changecode" && !args.empty() && args.size() <= 2) {
    // Seven bytes before the command, the code after "CodeList=" (a mark before it when given),
    // padded past the 40 bytes the block must have.
    std::string block = "qelmsg Command=ChangeCode;CodeList=" + (args.size() > 1 ? args[1] : "") + args[0] + ";";
    if (block.size() < 48) block.append(48 - block.size(), ' ');
    sent = client.SendCopyData(0, block.data(), block.size());
  } else {
    return Usage();
  }
  if (!sent) {
    std::fprintf(stderr, "qelmsg: not sent\n");
    return 1;
  }
  return 0;
}
