// The band under the K-line chart's windows: the mode switch, the indicator tab strip of common
// indicators or templates, the "+", "-" and zoom-or-back buttons; and the indicator templates
// the template tabs name.
#pragma once

#include <vector>

#include "kline/fxtchart.h"
#include "toolkit/switchex.h"

constexpr UINT kFxtTabStripId = 216, kFxtModeSwitchId = 217;
constexpr UINT kFxtPlusId = 254, kFxtMinusId = 255, kFxtBackId = 256;
// Commands of the band.
constexpr UINT kFxtCmdTabMode = 1159, kFxtCmdMore = 1175, kFxtCmdFewer = 1176, kFxtCmdZoomBack = 1177;
constexpr UINT kFxtCmdAllCommon = 33274, kFxtCmdSaveTemplate = 34104, kFxtCmdManageTemplates = 34107;
constexpr UINT kFxtCmdTemplateFirst = 34110, kFxtCmdCommonFirst = 34160;
constexpr int kFxtBandHeight = 18;

// The indicator templates (356-byte records, the name first), as the template manager keeps them.
extern std::vector<FxtLayoutRecord> g_FxtTemplates;

class CFxtBand {
 public:
  // The five bars as hidden children of parent; the mode switch and buttons send their commands
  // to notify as unit messages of slot unitNo (1174), the tabs as menu commands. FALSE when a
  // window could not be made.
  BOOL Create(CWnd* parent, CWnd* notify, int unitNo, BOOL independent, int tabMode);
  BOOL IsCreated() const { return m_Tabs.m_hWnd != nullptr; }
  void ShowAll(BOOL show);

  CSwitchEx m_Tabs{kSwitchBottom};
  CSwitchEx m_Mode{kSwitchBottom};
  CSwitchEx m_Plus{kSwitchFlat}, m_Minus{kSwitchFlat}, m_Back{kSwitchFlat};
};
