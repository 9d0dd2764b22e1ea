// My-stocks synchronisation: one upload or download of the my-stocks file through the edition's
// remote channel (the trading host's 260/270, or the data engine's cloud add-in), and the copy or
// merge between the independent list blocknew\ZXG.blk and the per-account my-stocks file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "extlibs/jelk/jelkrecords.h"
#include "platform/win/wintypes.h"

class CWnd;

// Sync types.
constexpr int kZxgUpload = 0, kZxgDownload = 1, kZxgFirstSync = 2;
// Commands of the synchronisation (handled by the main frame).
constexpr UINT kCmdZxgSyncSet = 34395, kCmdZxgUpload = 34396, kCmdZxgDownload = 34397;
constexpr UINT kCmdDiyUpload = 34399, kCmdDiyDownload = 34400;
constexpr UINT kCmdZxgToTrade = 34381, kCmdTradeToZxg = 34382;
// The completion message of the asynchronous downloads of the grid and the trade login.
constexpr UINT kMsgZxgSyncDone = 5144;
constexpr size_t kZxgCloudRequestSize = 600, kZxgCloudAnswerSize = 288;

// The 552-byte request of the trading host.
JelkZxgRequest MakeZxgTradeRequest(int type, BOOL showMsg, BOOL sync, HWND notifyWnd, UINT notifyMsg,
                                   const std::string& path, short accountType, const std::string& identity);
// The 600-byte request of the cloud add-in.
std::vector<BYTE> MakeZxgCloudRequest(int type, BOOL showMsg, const std::string& path, short accountType,
                                      const std::string& identity, int loginField);

// 0 when refused (the identity; shown with showMsg), 1 otherwise, also when nothing was sent.
int SyncZxgCloud(CWnd* parent, int type, BOOL showMsg, BOOL sync, UINT notifyMsg);
// 1 when the per-account my-stocks may be synchronised with the independent list; a refusal is
// shown only with a parent.
int CanSyncTradeZxg(CWnd* parent);
// direction 1: the per-account file into blocknew\ZXG.blk; 0: the other way; overwrite 1
// replaces the target, 0 merges.
void SyncTradeZxg(int direction, CWnd* parent, BOOL overwrite);

// The merge of two key lists: target, then each entry of source whose security (by the
// resolver's index, else by the key text) is not in it, at most kMaxBlockGp entries. Keys of
// resolved securities are written in their member-file form; those that do not resolve are kept.
using ZxgResolver = std::function<bool(const std::string& key, int* index, std::string* canonical)>;
std::vector<std::string> MergeZxgKeys(const std::vector<std::string>& target,
                                      const std::vector<std::string>& source, const ZxgResolver& resolve);
// The trimmed non-empty lines of a member file ("" path or a missing file: none).
std::vector<std::string> ReadZxgKeys(const std::string& path);

// What runs after a download that the remote side accepted: the marks and the sector caches
// reloaded, the sector-changed flag set and 4054 posted to the main window. The program installs
// the host command that does it; until then the sector caches alone are reloaded.
void SetZxgReloadHook(void (*hook)());

// The commands 34396, 34397, 34381 and 34382 for the main frame (34395 opens CSyncSetDlg).
void RunZxgUpDown(CWnd* parent, BOOL upload);
void RunTradeZxgSync(CWnd* parent, int direction);
