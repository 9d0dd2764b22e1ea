// The handlers of the internal command families (view, layout and security commands; page,
// information and chat commands), called by the executor with the command and its word's length.
#pragma once

#include <string>

#include "platform/win/wintypes.h"

using InnerCmdHandler = void (*)(const char* command, size_t wordLength);

// The trade account kind the trading pages are asked for ("jy/" 0, "jylogin/" its digit).
extern int g_nJyRequestedKind;

// A terminal command text carried out by the trading host (the terminal absent): an order opens
// the host's ticket; trading not logged in opens the trading login. TRUE when the host did it.
BOOL HostTerminalCommand(const char* command, BOOL showError);
// The broker terminal's command text of a "VORBJY_" sub-command.
std::string TerminalCommandText(const char* subCommand);
// The binding step and the quote-grid switch of "jy/" and "jylogin/" in a broker edition; TRUE
// when the command ends there.
BOOL TradeEditionSteps(int edition, int kind);

// The broker-run module's trigger entry, while that module is loaded.
struct QsRunEntries {
  int (*pQS_Trigger)(int code, int value) = nullptr;
};
extern QsRunEntries g_QsRun;
// "addinwt_on", "addinwt_off", "lockwt_on", "lockwt_off": TRUE when the trigger took the command
// (only while it is loaded and QSRun is on).
BOOL BrokerRunSwitch(const char* command);

namespace innercmd {

// Views, layouts, securities and the main window.
void ExpandBigData(const char* c, size_t n);
void HideControl(const char* c, size_t n);
void Ignore(const char* c, size_t n);
// "msgbox_<n>": the information library's message box n (infocmds.cpp).
void InfoMsgBox(const char* c, size_t n);
void AddToZxg(const char* c, size_t n);
void DataBrowser(const char* c, size_t n);
void Cwzb(const char* c, size_t n);
void ReenterOrQuit(const char* c, size_t n);
void Topic(const char* c, size_t n);
void Deep(const char* c, size_t n);
void Script(const char* c, size_t n);
void Indicator(const char* c, size_t n);
void Selection(const char* c, size_t n);
void BreedIndicator(const char* c, size_t n);
void Layout(const char* c, size_t n);
void GnPlugin(const char* c, size_t n);
void PluginByName(const char* c, size_t n);
void OpenStrategy(const char* c, size_t n);
// "stoppool_", "pausepool_", "runpool_", "openpool_" name: the stock-pool module's pool.
void Pool(const char* c, size_t n);
void Security(const char* c, size_t n);
void RefreshAllHq(const char* c, size_t n);
void CloseMyView(const char* c, size_t n);
// The caption bar's top page: navigated again, or shown and hidden (captionbar.cpp).
void RefreshTopPage(const char* c, size_t n);
void HideTopPage(const char* c, size_t n);
void FirstShowPage(const char* c, size_t n);
void RefreshHomePage(const char* c, size_t n);

// Pages, links, information and chat.
void ScriptView(const char* c, size_t n);
void ScriptTab(const char* c, size_t n);
void SpecialJsView(const char* c, size_t n);
void RibbonJsView(const char* c, size_t n);
void RibbonEntry(const char* c, size_t n);
void Link(const char* c, size_t n);
// "unithttp": the layout web unit's pending page, shown by the cloud layout "WEBPAD" (reopened).
void UnitHttp(const char* c, size_t n);
void F11Tree(const char* c, size_t n);
void TpAnswer(const char* c, size_t n);
void PopupPage(const char* c, size_t n);
void RunProgram(const char* c, size_t n);
void Chat(const char* c, size_t n);
// Information items: "info_", "infocontent_", "topinfo_", "rollinfo_", "gpmeta_", "info2_".
void InfoItem(const char* c, size_t n);

// Trading: "jy/" and "jylogin/" (the kind they ask for in g_nJyRequestedKind), "VORBJY_" (the
// broker terminal's command text), "hqjy", "thirdlogin_" and "flatjy" (tradecmds.cpp).
void Trade(const char* c, size_t n);
void TerminalCommand(const char* c, size_t n);
void QuoteAndTrade(const char* c, size_t n);
void ThirdLogin(const char* c, size_t n);
void FlatTrade(const char* c, size_t n);

// A link as the link opener takes it: an internal URL runs its command; any other opens by mode
// (OpenURL).
void OpenLink(const char* url, int mode);
// A field of a text at a one-character separator (1 upward), at most size - 1 bytes.
std::string Field(const char* text, char separator, int n);

}  // namespace innercmd
