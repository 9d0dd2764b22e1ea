// The trading host loaded against the broker simulator of SimHosts: what the trading, frame and
// chart tests share. Needs QEL_PROGRAM_DIR (the built program folder) and the trading library.
#pragma once

#include <fstream>
#include <string>

#include "tests/addin_sim/simhosts.h"
#include "trade/modulehost.h"
#include "trade/tcdll.h"

// Starts the hosts under name, writes their Connect.cfg (its path into cfg) and loads and
// initialises the trading host against the simulator; false when the host does not load.
inline bool StartSimTradingHost(SimHosts& hosts, const char* name, std::string* cfg) {
  hosts.Start(name);
  *cfg = (hosts.root / "Connect.cfg").string();
  std::ofstream(*cfg) << "[BROKER]\nIPAddress01=127.0.0.1\nPort01=" << hosts.BrokerPort() << "\n";
  const std::string prog = std::string(QEL_PROGRAM_DIR) + "/";
  const std::string user = (hosts.root / "user").string() + "/";
  SetModuleHostDirs(QEL_PROGRAM_DIR, user.c_str());
  return LoadTcDll() && InitTcDll("qel", prog.c_str(), user.c_str(), cfg->c_str(), "Quorvel.dll");
}
