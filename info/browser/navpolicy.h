// What web content may load and run: internal command addresses ("http://treeid/..."), the
// schemes and hosts pages load from, and the hosts whose pages may run internal commands.
#pragma once

#include <string>
#include <vector>

enum class NavVerdict {
  kLoad,          // load the address in the browser
  kInnerCommand,  // an internal command the program runs (not loaded)
  kRefused,       // neither loaded nor run
};

struct NavPolicy {
  // The quote host the program is connected to (its address), empty when none: its pages load
  // over plain http, as do 127.0.0.1 and localhost.
  std::string quoteHost;
  // Hosts whose pages may run internal commands (lower case, exact host names).
  std::vector<std::string> commandHosts;
};

// The policy in force (read by every browser); the frame fills it.
NavPolicy& BrowserNavPolicy();
// Reads [Other] WebCmdHosts (hosts separated by commas or blanks) into commandHosts.
void LoadCommandHosts(const char* iniFile);

// "http://treeid/" or "http://www.treeid/" in any case; *rest gets what follows the host.
bool IsInnerCommandUrl(const std::string& url, std::string* rest = nullptr);
// The lower-case host of an address ("" when it has none), and its scheme (lower case).
std::string UrlHost(const std::string& url);
std::string UrlScheme(const std::string& url);

// The address a browser loads: a local path (GB, either slash) becomes a file address in the
// system's encoding; addresses with a scheme stay as they are.
std::string BrowserUrl(const std::string& urlOrPath);

// A page of the program's own: a local file the program loaded, or the program's resources.
bool IsProgramPage(const std::string& url);

// The verdict on an address. byProgram: the program asked for it (Navigate); else the page did
// (a link, a script, a redirect) while showing fromUrl.
NavVerdict DecideNavigation(const std::string& url, const std::string& fromUrl, bool byProgram,
                            const NavPolicy& policy);
// TRUE when a page at fromUrl may call the program's internal commands through the bridge.
bool MayRunCommands(const std::string& fromUrl, const NavPolicy& policy);
