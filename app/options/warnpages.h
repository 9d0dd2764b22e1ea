// The alert settings pages over the shared WarnSettings block: COtherWarnPage (358, radar options)
// and CWarnInfoPage (586, the radar's domain and own list) of the sheet "市场雷达设置" (33093),
// COtherWarn2Page (663, the condition-alert outputs) of the sheet "条件预警设置" (33720), and the
// two sheets with what the owner does after them.
#pragma once

#include <vector>

#include "formula/alerts/warnrecords.h"
#include "platform/ctl/imagelist.h"
#include "platform/ctl/propsheet.h"
#include "platform/win/wintypes.h"

class CWarnManager;
class CListCtrl;

// The lowest values the radar page's edits are raised to when they lose the focus (percent and
// 万元, as shown).
constexpr float kMinRiseRatioPct = 0.01f;
constexpr float kMinSingleRatioPct = 0.1f;
constexpr float kMinBigVolPct = 0.001f;
constexpr float kMinHugeAmountWan = 10.0f;
// Wave paths take at most 78 characters, the log path 79 (the fields hold a terminating zero).
constexpr int kMaxWavePathLen = 78;
constexpr int kMaxLogPathLen = 79;
// The radar's own list takes at most this many entries from the page.
constexpr int kMaxRadarListAdd = 9899;

// The radar option page's defaults ("系統缺省設置") into the settings: the sound and the wave
// path stay.
void SetRadarPageDefaults(WarnSettings& ws);
// The index in g_BlockCfg of the sector whose stem equals `stem` without case, -1 for none or an
// empty stem.
int FindBlockByStem(const char* stem);

class COtherWarnPage : public CPropertyPage {
 public:
  enum {
    IDD = 358, kNewHigh = 1272, kNewLow = 1273, kBigBuy = 1275, kBigSell = 1276, kLowOpenRise = 1277,
    kHighOpenFall = 1278, kRiseOn = 1310, kRiseRatio = 1279, kFallOn = 1311, kFallRatio = 1280,
    kSingleOn = 1312, kSingleRatio = 1281, kHugeOn = 1314, kHugeAmount = 1283, kBigVolOn = 1315,
    kBigVolShare = 1284, kUpSealed = 1274, kUpOpened = 1285, kDownSealed = 1282, kDownOpened = 1287,
    kAvgCross = 1316, kFast = 1317, kContOn = 1804, kContMinutes = 1297, kContHits = 1298,
    kSoundNone = 1373, kSoundBeep = 1374, kSoundWave = 1375, kWavePath = 1806, kPopup = 1286,
    kOnce = 2221, kBrowse = 1603, kTest = 1604, kDefaults = 1598,
  };
  COtherWarnPage();

  // The page's fields from the settings, and back (FALSE, nothing stored, for a wave path too
  // long).
  void Load(const WarnSettings& ws);
  BOOL Store(WarnSettings& ws);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateStates();
  void RaiseToMinimum(int id);
  void Browse();
  void TestSound();
};

class COtherWarn2Page : public CPropertyPage {
 public:
  enum {
    IDD = 663, kSoundNone = 1373, kSoundBeep = 1374, kSoundWave = 1375, kWavePath = 1806, kPopup = 1286,
    kToBlock = 1287, kBlock = 2049, kClearFirst = 1289, kMail = 1288, kLogOn = 1290, kLogPath = 1807,
    kDeleteLog = 1291, kRepeatBreak = 2229, kBrowse = 1603, kTest = 1604, kMailSettings = 1605,
    kLogBrowse = 1606, kNoBlockHint = 1726,
  };
  COtherWarn2Page();
  // Set by the owner before the sheet opens: only then are 1288 and 1605 shown.
  int m_bMailSwitch = 0;

  void Load(const WarnSettings& ws);
  // FALSE (with the message shown) when the page refuses; nothing of the page is stored then.
  BOOL Store(WarnSettings& ws);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateStates();
  void MailSettings();
};

class CWarnInfoPage : public CPropertyPage {
 public:
  enum {
    IDD = 586, kDomainFirst = 1846, kDomainLast = 1850, kList = 1303, kBlock = 2049, kAdd = 25,
    kDelete = 1756, kClear = 33060, kHelp = 1474,
  };
  CWarnInfoPage();

  std::vector<RadarGpItem> m_items;   // the working copy of the radar's own list
  int m_nDomain = 0;

  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Appends the securities (store indices) not yet in the working copy, then refills the list;
  // FALSE with the limit's message when the copy already holds more than 9899 entries.
  BOOL AddSecurities(const std::vector<int>& indices);
  void DeleteSelected();
  void FillGpList();

 private:
  void UpdateStates(int domain);
  int CheckedDomain() const;
};

// Command 33093: the radar sheet; on OK with the radar off, no radar unit open and the host
// connected it offers to switch the radar on. In every case the sector caches are reloaded and
// the monitored set rebuilt (the owner restarts its alert refresh count).
INT_PTR RunRadarSettingsSheet(CWnd* parent, CWarnManager& warn, bool hostConnected);
// Command 33720: the condition-alert sheet; on OK it offers to switch the alerts on (host
// connected) and saves the alert files; in every case the monitored set is rebuilt.
INT_PTR RunCondWarnSettingsSheet(CWnd* parent, CWarnManager& warn, bool hostConnected);

// A percent of a condition into its stored hundredths: the whole part of percent × 100 + 0.503;
// FALSE (nothing written) when that does not fit the field.
BOOL WarnPercentToField(float percent, WORD* field);

// CAbsWarnPage (dialog 357): the condition-alert manager's live tables, one a mode: 0 the alert
// securities with their price and volume conditions, 1 the alert formulas, 2 the arbitrage pairs.
class CAbsWarnPage : public CPropertyPage {
 public:
  enum { IDD = 357, kList = 1271, kAdd = 1597, kChange = 1614, kRemove = 1621, kClear = 1626, kStatus = 1114 };
  static constexpr int kManyWarnGp = 400;
  CAbsWarnPage(CWarnManager& warn, int mode);

  int Mode() const { return m_nMode; }
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Mode 0: the picked securities (store indices) not yet listed go to the front; returns how
  // many were added.
  int AddSecurities(const std::vector<int>& indices);
  void Add();
  void Change();
  void Remove();
  void Clear();
  void FillList();

 private:
  CListCtrl* List() const;
  int SelectedRow() const;
  void FillSecurityRow(int row, int item);
  void ChangeSecurity(int item);

  CWarnManager& m_warn;
  int m_nMode;
  CImageList m_images;
  CString m_title;
};
