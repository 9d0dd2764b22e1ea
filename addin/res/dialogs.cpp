// The add-in's dialog templates: one table of items per dialog, built into the classic layout.
#include "addin/res/dialogs.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/codepage.h"
#include "platform/win/commctrl.h"

namespace {

// Turns compact tables of dialog items into the in-memory DLGTEMPLATE that Win32 reads. A caller
// passes an id to AddinDialogTemplate, which looks in its cache, finds the matching layout on a
// miss and has Build write it out word by word through Writer. The finished words stay in the
// cache, and callers get a pointer into them. The reader of a template has no field names to go
// by, only order and alignment, so the sequence of writes in Build has to be kept exactly.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// Frame of the windows that open on their own, 0x80C80080 in all. It has no WS_VISIBLE, unlike
// kChild, so a window created modelessly from such a layout stays hidden until it is shown. The
// embedded pages use WS_CHILD with DS_CONTROL instead, which lets Tab move into their controls
// from the window around them.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// One control of a dialog. The tables below fill it by position: a member inserted in the middle
// would shift the values after it, while one added at the end is zero where a table leaves it out.
struct Item {
  // ComboBox also goes as an atom. Other names, such as RichEdit20A or SysListView32, are written
  // out and must be registered window classes by the time the dialog is created, or its creation
  // fails. Only the pointer is kept, so the string has to outlive the table; string literals do.
  const char* cls;   // window class; Button, Edit and Static go as their atoms
  // Converted when the template is built, not here. The wait text of kDlgNotice contains %d, which
  // Build does not fill in; that control starts hidden, and its number has to be formatted in at
  // run time.
  const char* text;  // GBK
  // Written to the template as it stands. kChild makes a control visible from the start; bare
  // WS_CHILD creates it hidden but still reachable by its id. That lets two controls share a
  // place: in kDlgExerciseSettings the edit 4019 and the hidden combo 4280 both sit at 46, 4. Code
  // that shows one of such a pair has to hide the other.
  DWORD style;
  // Dialog units, not pixels: x and cx count quarters of the dialog font's average character
  // width, y and cy eighths of its height. With base units of 6 by 12 pixels, the 44 by 14 button
  // of kDlgQuickOrder becomes 66 by 21. For a ComboBox, cy covers the dropped list as well, hence
  // values such as 60 or 100 for a one-line control.
  short x, y, cx, cy;
  // Meaningful within one dialog only. 4065 is the value of the available funds in kDlgAssets but
  // the label beside that value in kDlgUnderlyingOpen, so a lookup must go through the right
  // window. Labels that share 65535 can't be told apart by id, as a lookup finds the first of
  // them. A plain -1 would not compile in the braces, because it narrows to an unsigned type.
  WORD id;
};

struct DialogLayout {
  // The key AddinDialogTemplate searches by. It has to be unique in kLayouts: the search runs to
  // the end, so the last of two equal ids would win.
  UINT id;
  DWORD style;
  // Size in dialog units, without a position, for which Build writes 0, 0. Items are not checked
  // against it: one placed outside is created all the same but clipped by the window.
  short cx, cy;
  const char* caption;
  // Order matters: controls are created in this order and Tab walks them in it, skipping those
  // that are hidden, disabled or without WS_TABSTOP. WS_GROUP counts by order too. In kDlgAssets
  // it starts a group at 4249, and the radio buttons 4250 to 4252 that follow belong to it, so an
  // item inserted among them without WS_GROUP would join that group.
  std::vector<Item> items;
};

// The transfer form both bank transfer pages share.
std::vector<Item> TransferForm() {
  // Rows lie 18 units apart, and the form ends at x 170, inside the 200 units of kDlgTransfer. The
  // two password rows, 6080 with 6068 and 6081 with 6086, start hidden but keep their space. The
  // balance edit 6070 is disabled, so the user can read it but not type in it. Each call returns a
  // fresh vector, so the two dialogs that use it can't alter each other's items.
  return {{"Static", "转账方式:", kChild, 4, 6, 40, 10, 6089},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 4, 100, 60, 4200},
      {"Static", "选择银行:", kChild, 4, 24, 40, 10, 6084},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 22, 100, 80, 6066},
      {"Static", "选择币种:", kChild, 4, 42, 40, 10, 4155},
      {"ComboBox", "", kChild | WS_VSCROLL | CBS_DROPDOWNLIST, 46, 40, 100, 60, 6073},
      {"Static", "银行余额:", kChild, 4, 60, 40, 10, 6085},
      {"Edit", "", kChild | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 46, 58, 70, 14, 6070},
      {"Static", "元", kChild, 118, 60, 10, 10, 6072},
      {"Button", "刷新余额", kChild | WS_TABSTOP, 130, 58, 40, 14, 6087},
      {"Static", "转账金额:", kChild, 4, 78, 40, 10, 4068},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 46, 76, 70, 14, 6069},
      {"Static", "元", kChild, 118, 78, 10, 10, 6071},
      {"Static", "资金密码:", WS_CHILD, 4, 96, 40, 10, 6080},
      {"Edit", "", WS_CHILD | WS_BORDER | ES_PASSWORD, 46, 94, 70, 14, 6068},
      {"Static", "银行密码:", WS_CHILD, 4, 114, 40, 10, 6081},
      {"Edit", "", WS_CHILD | WS_BORDER | ES_PASSWORD, 46, 112, 70, 14, 6086},
      {"Button", "转  账", kChild | WS_TABSTOP, 46, 132, 50, 14, 6074},
      {"Button", "刷新银行", kChild | WS_TABSTOP, 100, 132, 50, 14, 6076}};
}

// Appends the extra items behind the given ones, which keeps the first part's tab order and puts
// the new controls after it. The vector comes in by value: the temporary from TransferForm is not
// copied, and a named vector would be copied and stay unchanged. For kDlgTransferJournal, 19 form
// items and 8 more give 27.
std::vector<Item> With(std::vector<Item> items, std::initializer_list<Item> more) {
  items.insert(items.end(), more);
  return items;
}

// Built during static initialisation, since the vectors need heap memory; a lookup made before
// that has run would read an unbuilt table. Lookups go by id, so the order of the dialogs is free.
// Spin controls here carry no UDS_SETBUDDYINT, so an arrow click does not change the edit beside
// them by itself and the window has to answer UDN_DELTAPOS. In kDlgQuickOrder the buttons have ids
// 1 and 2, the standard OK and cancel commands; the password dialogs use 4289 for the confirming
// button, which the standard OK handling does not catch.
const DialogLayout kLayouts[] = {
    {kDlgCoverLock, WS_CHILD | DS_CONTROL, 500, 200, "",
     {{"Static", "资产账户:", WS_CHILD, 2, 4, 37, 11, 4073},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 2, 89, 60, 4074},
      {"Static", "证券代码:", kChild, 2, 4, 37, 11, 4044},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 2, 89, 14, 4001},
      {"Static", "证券名称:", kChild, 2, 20, 37, 11, 4263},
      {"Static", "", kChild | SS_SUNKEN, 43, 18, 89, 14, 4012},
      {"Static", "可解锁数:", kChild, 2, 36, 37, 11, 4076},
      {"Static", "", kChild | SS_SUNKEN, 43, 34, 67, 14, 4013},
      {"Button", "全部", kChild | WS_TABSTOP, 111, 34, 21, 14, 4009},
      {"Static", "解锁数量:", kChild, 2, 52, 37, 11, 4075},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 50, 78, 14, 4002},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 121, 50, 11, 14, 4077},
      {"Static", "股", kChild, 134, 52, 9, 8, 4054},
      {"Button", "确定", kChild | WS_TABSTOP, 94, 70, 38, 14, 4010}}},
    {kDlgCoverLockMode, WS_CHILD | DS_CONTROL, 500, 200, "",
     {{"Static", "锁定解锁:", kChild, 2, 4, 37, 11, 4187},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 2, 89, 60, 4126},
      {"Static", "证券代码:", kChild, 2, 20, 37, 11, 4044},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 18, 89, 14, 4001},
      {"Static", "证券名称:", kChild, 2, 36, 37, 11, 4263},
      {"Static", "", kChild | SS_SUNKEN, 43, 34, 89, 14, 4012},
      {"Static", "可解锁数:", kChild, 2, 52, 37, 11, 4188},
      {"Static", "", kChild | SS_SUNKEN, 43, 50, 67, 14, 4191},
      {"Button", "全部", kChild | WS_TABSTOP, 111, 50, 21, 14, 4009},
      {"Static", "解锁数量:", kChild, 2, 68, 37, 11, 4075},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 66, 78, 14, 4002},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 121, 66, 11, 14, 4077},
      {"Static", "股", kChild, 134, 68, 9, 8, 4054},
      {"Button", "解锁", kChild | WS_TABSTOP, 94, 86, 38, 14, 4104}}},
    {kDlgAccountTransfer, WS_CHILD | DS_CONTROL, 300, 120, "",
     {{"Static", "划拨方向:", kChild | SS_RIGHT, 4, 6, 40, 8, 65535},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 4, 100, 60, 4085},
      {"Static", "币种:", kChild | SS_RIGHT, 4, 22, 40, 8, 65535},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 20, 100, 60, 4080},
      {"Static", "可取资金:", kChild | SS_RIGHT, 4, 38, 40, 8, 4285},
      {"Static", "", kChild | SS_SUNKEN, 46, 36, 88, 12, 4245},
      {"Static", "元", kChild, 136, 38, 10, 8, 65535},
      {"Static", "划拨金额:", kChild | SS_RIGHT, 4, 54, 40, 8, 65535},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 46, 52, 100, 12, 4086},
      {"Button", "划转", kChild | WS_TABSTOP, 96, 70, 50, 14, 4087}}},
    {kDlgRiskNotices, WS_CHILD | DS_CONTROL, 400, 200, "",
     {{"RichEdit20A", "", kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0, 0, 400, 200, 4287}}},
    {kDlgAssets, WS_CHILD | DS_CONTROL, 560, 220, "",
     {{"Static", "资金信息", kChild, 4, 4, 60, 10, 4255},
      {"Static", "当前余额:", kChild | SS_RIGHT, 4, 20, 52, 8, 65535},
      {"Static", "", kChild | SS_SUNKEN, 58, 18, 60, 12, 4238},
      {"Static", "占用资金:", kChild | SS_RIGHT, 122, 20, 52, 8, 4258},
      {"Static", "", kChild | SS_SUNKEN, 176, 18, 60, 12, 4239},
      {"Static", "可用资金:", kChild | SS_RIGHT, 240, 20, 52, 8, 65535},
      {"Static", "", kChild | SS_SUNKEN, 294, 18, 60, 12, 4065},
      {"Static", "可取资金:", kChild | SS_RIGHT, 358, 20, 52, 8, 65535},
      {"Static", "", kChild | SS_SUNKEN, 412, 18, 60, 12, 4245},
      {"Static", "参考市值:", kChild | SS_RIGHT, 4, 36, 52, 8, 65535},
      {"Static", "", kChild | SS_SUNKEN, 58, 34, 60, 12, 4240},
      {"Static", "参考盈亏:", kChild | SS_RIGHT, 122, 36, 52, 8, 65535},
      {"Static", "", kChild | SS_SUNKEN, 176, 34, 60, 12, 4241},
      {"Static", "总资产:", kChild | SS_RIGHT, 240, 36, 52, 8, 65535},
      {"Static", "", kChild | SS_SUNKEN, 294, 34, 60, 12, 4243},
      {"Static", "风险信息", kChild, 4, 52, 60, 10, 4256},
      {"Static", "履约担保比例:", kChild | SS_RIGHT, 4, 68, 52, 8, 4254},
      {"Static", "", kChild | SS_SUNKEN, 58, 66, 60, 12, 4247},
      {"Static", "需追加保证金:", kChild | SS_RIGHT, 122, 68, 52, 8, 4253},
      {"Static", "", kChild | SS_SUNKEN, 176, 66, 60, 12, 4248},
      {"Static", "持仓信息", kChild, 4, 84, 60, 10, 4257},
      {"Button", "显示全部", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON | WS_GROUP, 4, 98, 60, 10, 4249},
      {"Button", "显示权利仓", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 68, 98, 60, 10, 4250},
      {"Button", "显示义务仓", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 132, 98, 60, 10, 4251},
      {"Button", "显示备兑仓", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 196, 98, 60, 10, 4252},
      {"ListBox", "", WS_CHILD, 4, 112, 20, 20, 4138}}},
    {kDlgExerciseSettings, WS_CHILD | DS_CONTROL, 560, 220, "",
     {{"Static", "合约编码:", kChild, 4, 6, 40, 8, 4040},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 46, 4, 100, 12, 4019},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, 46, 4, 100, 120, 4280},
      {"Static", "协议编号:", kChild, 4, 22, 40, 8, 4221},
      {"Edit", "", kChild | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 46, 20, 100, 12, 4132},
      {"Static", "策略类别:", kChild, 4, 38, 40, 8, 4223},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 36, 100, 100, 4126},
      {"Static", "策略取值:", kChild, 4, 54, 40, 8, 4216},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 46, 52, 100, 12, 4219},
      {"Static", "协议数量:", kChild, 4, 70, 40, 8, 4217},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 46, 68, 100, 12, 4131},
      {"Static", "到期日期:", WS_CHILD, 4, 86, 40, 8, 4218},
      {"SysDateTimePick32", "", WS_CHILD | WS_DISABLED, 46, 84, 100, 12, 4264},
      {"Button", "重置", kChild | WS_TABSTOP, 4, 102, 32, 14, 4010},
      {"Button", "添加", kChild | WS_TABSTOP, 40, 102, 32, 14, 4103},
      {"Button", "删除", kChild | WS_TABSTOP, 76, 102, 32, 14, 4104},
      {"Button", "修改", kChild | WS_TABSTOP, 112, 102, 32, 14, 4105},
      {"Static", "协议类别:", WS_CHILD, 4, 126, 40, 8, 4227},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 124, 100, 60, 4129},
      {"Static", "标的代码:", WS_CHILD, 4, 142, 40, 8, 4044},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 140, 100, 100, 4008},
      {"Static", "标的名称:", WS_CHILD, 4, 158, 40, 8, 4012},
      {"Static", "", WS_CHILD | SS_SUNKEN, 46, 156, 100, 12, 4263},
      {"Static", "行权类型:", WS_CHILD, 4, 174, 40, 8, 4222},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 172, 100, 60, 4127},
      {"Static", "协议类型:", WS_CHILD, 4, 190, 40, 8, 4226},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 46, 188, 100, 60, 4128},
      {"ListBox", "", WS_CHILD, 152, 2, 20, 20, 4138}}},
    {kDlgUnderlyingOpen, WS_CHILD | DS_CONTROL, 531, 282, "",
     {{"Static", "证券代码:", kChild, 11, 4, 36, 8, 4044},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 48, 3, 40, 12, 4001},
      {"Static", "", kChild, 90, 3, 83, 12, 4012},
      {"Static", "到期月份:", kChild, 11, 18, 36, 8, 4045},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 48, 16, 126, 80, 4002},
      {"Static", "行权价格:", kChild, 11, 32, 36, 8, 4046},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, 48, 30, 126, 80, 4003},
      {"Static", "期权类型:", kChild, 11, 46, 36, 8, 4047},
      {"Button", "认购", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 48, 45, 32, 10, 4004},
      {"Button", "认沽", kChild | BS_AUTORADIOBUTTON, 90, 45, 32, 10, 4005},
      {"Static", "交易代码::", kChild, 11, 59, 36, 8, 4192},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 48, 56, 126, 79, 4091},
      {"Static", "合约编码:", kChild, 11, 72, 36, 8, 4049},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 48, 70, 40, 12, 4019},
      {"Static", "", kChild, 90, 70, 84, 12, 4014},
      {"Static", "单位保证金:", kChild, 3, 85, 44, 8, 4070},
      {"Static", "", kChild | SS_SUNKEN, 48, 83, 126, 12, 4061},
      {"Static", "元/张", kChild, 175, 85, 21, 8, 4064},
      {"Static", "报价方式:", kChild, 11, 98, 36, 8, 4050},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 48, 96, 126, 81, 4006},
      {"Static", "可用资金:", kChild, 11, 111, 36, 8, 4065},
      {"Static", "", kChild | SS_SUNKEN, 48, 110, 126, 12, 4068},
      {"Static", "元", kChild, 174, 113, 9, 8, 4063},
      {"Static", "委托价格:", kChild, 11, 124, 36, 8, 4057},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 48, 123, 114, 12, 4007},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 162, 123, 11, 12, 4077},
      {"Static", "元", kChild, 174, 126, 9, 8, 4062},
      {"Static", "最大可开:", kChild, 11, 138, 36, 8, 4069},
      {"Static", "", kChild | SS_SUNKEN, 48, 136, 98, 12, 4017},
      {"Button", "全部", kChild | WS_TABSTOP, 149, 136, 23, 12, 4009},
      {"Static", "张", kChild, 174, 139, 9, 8, 4056},
      {"Static", "委托数量:", kChild, 11, 151, 36, 8, 4059},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 48, 149, 114, 12, 4015},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 162, 149, 11, 12, 4078},
      {"Static", "张", kChild, 174, 152, 9, 8, 4060},
      {"Button", "重置", kChild | WS_TABSTOP, 11, 163, 33, 14, 4010},
      {"Button", "买入开仓", kChild | WS_TABSTOP, 135, 163, 37, 14, 4011},
      {"Static", "", kChild, 11, 164, 162, 17, 4279},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, 198, 164, 40, 92, 4126},
      {"Static", "委托金额:", WS_CHILD, 11, 189, 36, 8, 4177},
      {"Edit", "", WS_CHILD | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 48, 187, 124, 12, 4008},
      {"Static", "元", WS_CHILD, 174, 189, 9, 8, 4066},
      {"Static", "", WS_CHILD, 201, 187, 36, 12, 4040},
      {"Static", "", WS_CHILD | SS_SUNKEN, 47, 198, 126, 12, 4013},
      {"Static", "合约单位:", WS_CHILD, 11, 218, 36, 8, 4067},
      {"Static", "", WS_CHILD | SS_SUNKEN, 48, 216, 126, 12, 4018},
      {"Static", "股/张", WS_CHILD, 174, 217, 21, 8, 4071},
      {"Static", "保证金类型:", WS_CHILD, 3, 233, 44, 8, 4038},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 48, 231, 126, 64, 4016},
      {"Static", "股东代码:", WS_CHILD, 10, 253, 36, 8, 4043},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 47, 250, 126, 86, 4000},
      {"Button", "", WS_CHILD | BS_GROUPBOX, 202, 2, 101, 125, 4035}}},
    {kDlgCoveredOpen, WS_CHILD | DS_CONTROL, 706, 226, "",
     {{"Static", "股东代码:", WS_CHILD, 2, 4, 37, 11, 4043},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 2, 89, 86, 4000},
      {"Static", "证券代码:", kChild, 2, 4, 37, 11, 4044},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 2, 45, 14, 4001},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, 43, 2, 45, 86, 4126},
      {"Static", "", kChild, 91, 5, 60, 8, 4012},
      {"Static", "到期月份:", kChild, 2, 20, 37, 11, 4045},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 18, 89, 86, 4002},
      {"Static", "行权价格:", kChild, 2, 36, 37, 11, 4046},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 34, 89, 86, 4003},
      {"Static", "期权类型:", kChild, 2, 52, 37, 11, 4047},
      {"Button", "认购", kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 43, 50, 35, 12, 4004},
      {"Button", "自动锁定备兑券", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 80, 50, 70, 12, 4127},
      {"Static", "交易代码::", kChild, 2, 68, 37, 11, 4048},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 66, 89, 86, 4091},
      {"Static", "", WS_CHILD | SS_SUNKEN, 43, 66, 89, 14, 4013},
      {"Static", "合约编码:", kChild, 2, 84, 37, 11, 4049},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 82, 38, 14, 4019},
      {"Static", "", kChild, 84, 85, 72, 8, 4014},
      {"Static", "报价方式:", kChild, 2, 100, 37, 11, 4050},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 98, 89, 100, 4006},
      {"Static", "委托价格:", kChild, 2, 116, 37, 11, 4057},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 114, 67, 14, 4007},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 111, 114, 11, 14, 4077},
      {"Static", "元", kChild, 124, 116, 9, 8, 4055},
      {"Static", "可开仓量:", kChild, 2, 132, 37, 11, 4058},
      {"Static", "", kChild | SS_SUNKEN, 43, 130, 45, 14, 4041},
      {"Button", "全部", kChild | WS_TABSTOP, 89, 130, 21, 14, 4009},
      {"Static", "张", kChild, 124, 132, 9, 8, 4056},
      {"Static", "委托数量:", kChild, 2, 148, 37, 11, 4059},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 146, 67, 14, 4015},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 111, 146, 11, 14, 4078},
      {"Static", "张", kChild, 124, 148, 9, 8, 4060},
      {"Static", "委托金额:", WS_CHILD, 2, 164, 37, 11, 4177},
      {"Edit", "", WS_CHILD | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, 43, 162, 78, 14, 4008},
      {"Static", "元", WS_CHILD, 124, 164, 9, 8, 4061},
      {"Static", "合约单位:", WS_CHILD, 2, 180, 37, 11, 4067},
      {"Static", "", WS_CHILD | SS_SUNKEN, 43, 178, 78, 14, 4018},
      {"Static", "股/张", WS_CHILD, 124, 180, 20, 8, 4062},
      {"Button", "重置", kChild | WS_TABSTOP, 2, 184, 33, 14, 4010},
      {"Button", "备兑开仓", kChild | WS_TABSTOP, 94, 184, 37, 14, 4011},
      {"Static", "", WS_CHILD, 2, 200, 130, 14, 4279},
      {"Button", "", WS_CHILD | BS_GROUPBOX, 159, 0, 101, 150, 4035}}},
    {kDlgChosenClose, WS_CHILD | DS_CONTROL, 706, 226, "",
     {{"Static", "股东代码:", WS_CHILD, 2, 4, 37, 11, 4043},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 2, 89, 86, 4000},
      {"Static", "交易代码::", kChild, 2, 4, 37, 11, 4192},
      {"Static", "", kChild | SS_SUNKEN, 43, 2, 89, 14, 4013},
      {"Static", "合约编码:", kChild, 2, 20, 37, 11, 4049},
      {"Static", "", kChild | SS_SUNKEN, 43, 18, 38, 14, 4040},
      {"Static", "", kChild, 84, 21, 72, 8, 4014},
      {"Static", "单位保证金:", kChild, 2, 36, 40, 11, 4070},
      {"Static", "", kChild | SS_SUNKEN, 43, 34, 67, 14, 4061},
      {"Static", "元/张", kChild, 113, 36, 20, 8, 4062},
      {"Static", "报价方式:", kChild, 2, 52, 37, 11, 4050},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 50, 89, 100, 4006},
      {"Static", "委托价格:", kChild, 2, 68, 37, 11, 4057},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 66, 67, 14, 4007},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 111, 66, 11, 14, 4077},
      {"Static", "元", kChild, 124, 68, 9, 8, 4063},
      {"Static", "最大可平:", kChild, 2, 84, 37, 11, 4066},
      {"Static", "", kChild | SS_SUNKEN, 43, 82, 45, 14, 4016},
      {"Button", "全部", kChild | WS_TABSTOP, 89, 82, 21, 14, 4009},
      {"Static", "张", kChild, 124, 84, 9, 8, 4056},
      {"Static", "委托数量:", kChild, 2, 100, 37, 11, 4059},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 98, 67, 14, 4015},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 111, 98, 11, 14, 4078},
      {"Static", "张", kChild, 124, 100, 9, 8, 4060},
      {"Static", "委托金额:", kChild, 2, 116, 37, 11, 4177},
      {"Edit", "", kChild | WS_BORDER | ES_AUTOHSCROLL, 43, 114, 78, 14, 4008},
      {"Static", "元", kChild, 124, 116, 9, 8, 4067},
      {"Static", "可用资金:", WS_CHILD, 2, 132, 37, 11, 4065},
      {"Static", "", WS_CHILD | SS_SUNKEN, 43, 130, 78, 14, 4017},
      {"Static", "元", WS_CHILD, 124, 132, 9, 8, 4064},
      {"Static", "合约单位:", WS_CHILD, 2, 132, 37, 11, 4068},
      {"Static", "", WS_CHILD | SS_SUNKEN, 43, 130, 78, 14, 4018},
      {"Static", "股/张", WS_CHILD, 124, 132, 20, 8, 4069},
      {"Button", "重置", kChild | WS_TABSTOP, 2, 134, 33, 14, 4010},
      {"Button", "买入平仓", kChild | WS_TABSTOP, 94, 134, 37, 14, 4036},
      {"Button", "", WS_CHILD | BS_GROUPBOX, 159, 0, 101, 150, 4035}}},
    {kDlgQuickOrder, kPopup, 164, 112, "快速下单",
     {{"Static", "", kChild | SS_CENTER, 8, 6, 148, 10, 4174},
      {"Static", "委托方向:", kChild | SS_RIGHT, 8, 24, 40, 8, 4176},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 52, 22, 100, 80, 4126},
      {"Static", "合约编码:", kChild | SS_RIGHT, 8, 40, 40, 8, 4040},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 52, 38, 100, 12, 4166},
      {"Static", "委托价格:", kChild | SS_RIGHT, 8, 56, 40, 8, 4057},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 52, 54, 100, 12, 4007},
      {"Static", "委托数量:", kChild | SS_RIGHT, 8, 72, 40, 8, 4059},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 52, 70, 100, 12, 4015},
      {"Button", "下 单", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 92, 44, 14, 1},
      {"Button", "取 消", kChild | WS_TABSTOP | BS_PUSHBUTTON, 90, 92, 44, 14, 2}}},
    {kDlgTransferPwd, kPopup, 160, 76, "确认密码",
     {{"Static", "资金密码:", kChild | SS_RIGHT, 8, 12, 40, 8, 6080},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 52, 10, 96, 12, 6068},
      {"Static", "银行密码:", kChild | SS_RIGHT, 8, 32, 40, 8, 6081},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 52, 30, 96, 12, 6086},
      {"Button", "确定", kChild | WS_TABSTOP | BS_PUSHBUTTON, 40, 54, 44, 14, 4289},
      {"Button", "取消", kChild | WS_TABSTOP | BS_PUSHBUTTON, 96, 54, 44, 14, 2}}},
    {kDlgNormalPwd, kPopup, 160, 76, "普通账户密码",
     {{"Static", "", kChild | SS_LEFT, 8, 8, 144, 10, 4308},
      {"Static", "资金密码:", kChild | SS_RIGHT, 8, 30, 40, 8, 6080},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 52, 28, 96, 12, 6068},
      {"Button", "确定", kChild | WS_TABSTOP | BS_PUSHBUTTON, 40, 54, 44, 14, 4289},
      {"Button", "退出", kChild | WS_TABSTOP | BS_PUSHBUTTON, 96, 54, 44, 14, 2}}},
    {kDlgNotice, kPopup, 358, 213, "Dialog",
     {{"Button", "确 定", kChild | WS_TABSTOP | BS_PUSHBUTTON, 258, 198, 47, 14, 3999},
      {"Button", "取 消", kChild | WS_TABSTOP | BS_PUSHBUTTON, 311, 198, 47, 14, 4103},
      {"RichEdit20A", "",
       kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
       0, 0, 357, 193, 4307},
      {"Static", "还需等待%d秒", WS_CHILD | SS_LEFT, 3, 201, 70, 8, 3998},
      {"Button", " 本人已认真阅读并确认上述内容", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE,
       77, 201, 184, 10, 4313}}},
    {kDlgCancelOrder, WS_CHILD | DS_CONTROL, 400, 200, "",
     {{"Button", "撤单", kChild | WS_TABSTOP, 230, 2, 40, 14, 4034},
      {"Button", "全选", kChild | WS_TABSTOP, 272, 2, 40, 14, 4035},
      {"Button", "全不选", kChild | WS_TABSTOP, 314, 2, 40, 14, 4036},
      {"Button", "刷新", kChild | WS_TABSTOP, 356, 2, 40, 14, 4037}}},
    {kDlgCloseOrder, WS_CHILD | DS_CONTROL, 706, 226, "",
     {{"Static", "合约编码:", kChild, 2, 2, 37, 11, 4040},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 1, 38, 14, 4019},
      {"Static", "", kChild, 84, 4, 72, 8, 4207},
      {"Static", "交易代码:", kChild, 2, 17, 37, 11, 4045},
      {"Static", "", kChild | SS_SUNKEN, 43, 16, 88, 14, 4192},
      {"Static", "报价方式:", kChild, 2, 31, 37, 11, 4050},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 31, 89, 100, 4006},
      {"Static", "委托价格:", kChild, 2, 46, 37, 11, 4057},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 45, 77, 14, 4007},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 121, 45, 11, 14, 4161},
      {"Static", "元", kChild, 135, 48, 9, 8, 4231},
      {"Static", "最大可平:", kChild, 2, 62, 37, 11, 4016},
      {"Static", "", kChild | SS_SUNKEN, 43, 61, 67, 14, 4066},
      {"Button", "全部", kChild | WS_TABSTOP, 111, 61, 21, 14, 4009},
      {"Static", "张", kChild, 135, 64, 9, 8, 4232},
      {"Static", "委托数量:", kChild, 2, 76, 37, 11, 4059},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 75, 77, 14, 4015},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 121, 75, 11, 14, 4160},
      {"Static", "张", kChild, 135, 78, 9, 8, 4230},
      {"Button", "重置", kChild | WS_TABSTOP, 2, 92, 33, 14, 4010},
      {"Button", "买入平仓", kChild | WS_TABSTOP, 94, 92, 37, 14, 4036},
      {"Button", "", WS_CHILD | BS_GROUPBOX, 159, 0, 101, 125, 4035},
      {"Button", "", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 272, 4, 10, 10, 4127},
      {"Static", "仅显示义务仓", kChild | SS_NOTIFY, 284, 5, 80, 8, 4233},
      {"ListBox", "", WS_CHILD | WS_BORDER, 272, 18, 222, 81, 4138},
      {"Static", "股东代码:", WS_CHILD, 2, 213, 36, 8, 4043},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 211, 89, 86, 4000}}},
    {kDlgExercise, WS_CHILD | DS_CONTROL, 706, 226, "",
     {{"Static", "交易代码:", kChild, 2, 4, 37, 11, 4192},
      {"Static", "", kChild | SS_SUNKEN, 43, 2, 89, 14, 4013},
      {"Static", "合约编码:", kChild, 2, 20, 37, 11, 4049},
      {"Static", "", kChild | SS_SUNKEN, 43, 18, 38, 14, 4040},
      {"Static", "", kChild, 84, 21, 72, 8, 4014},
      {"Static", "合约类型:", kChild, 2, 36, 37, 11, 4047},
      {"ComboBox", "", kChild | WS_DISABLED | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 34, 89, 60, 4001},
      {"Static", "行权价格:", kChild, 2, 52, 37, 11, 4206},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 50, 89, 60, 4003},
      {"Static", "可用数量:", kChild, 2, 68, 37, 11, 4070},
      {"Static", "", kChild | SS_SUNKEN, 43, 66, 67, 14, 4015},
      {"Button", "全部", kChild | WS_TABSTOP, 111, 66, 21, 14, 4009},
      {"Static", "张", kChild, 135, 69, 9, 8, 4056},
      {"Static", "行权数量:", kChild, 2, 84, 37, 11, 4071},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 82, 77, 14, 4017},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 121, 82, 11, 14, 4077},
      {"Static", "张", kChild, 135, 85, 9, 8, 4060},
      {"Button", "行权", kChild | WS_TABSTOP, 94, 100, 37, 14, 4018},
      {"Static", "预估虚实度:", WS_CHILD, 2, 120, 40, 11, 4204},
      {"Static", "", WS_CHILD, 43, 120, 89, 11, 4205},
      {"Button", "", WS_CHILD | BS_GROUPBOX, 159, 0, 101, 125, 4035},
      {"Static", "资产账户:", WS_CHILD, 2, 213, 36, 8, 0xFFFF},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 43, 211, 89, 86, 4000}}},
    {kDlgQuery, WS_CHILD | DS_CONTROL, 560, 200, "",
     {{"Static", "", kChild, 380, 4, 50, 12, 4023},
      {"Button", "刷新", kChild | WS_TABSTOP, 432, 2, 40, 14, 4037},
      {"Button", "输出", kChild | WS_TABSTOP, 474, 2, 40, 14, 4089},
      {"Static", "起始日期:", WS_CHILD, 4, 6, 36, 10, 6062},
      {"SysDateTimePick32", "", WS_CHILD | WS_TABSTOP, 42, 3, 60, 14, 6059},
      {"Static", "终止日期:", WS_CHILD, 108, 6, 36, 10, 6064},
      {"SysDateTimePick32", "", WS_CHILD | WS_TABSTOP, 146, 3, 60, 14, 6058},
      {"Static", "证券代码:", WS_CHILD, 4, 6, 36, 10, 4044},
      {"Edit", "", WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 42, 3, 50, 14, 4001},
      {"Static", "委托状态:", WS_CHILD, 4, 6, 36, 10, 4203},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 42, 3, 50, 60, 4126},
      {"Static", "资金余额:", WS_CHILD, 4, 24, 36, 10, 4267},
      {"Static", "", WS_CHILD, 42, 24, 60, 10, 4268},
      {"Static", "可用资金:", WS_CHILD, 104, 24, 36, 10, 4017},
      {"Static", "", WS_CHILD, 142, 24, 60, 10, 4065},
      {"Static", "最新市值:", WS_CHILD, 204, 24, 36, 10, 4273},
      {"Static", "", WS_CHILD, 242, 24, 60, 10, 4274},
      {"Static", "总资产:", WS_CHILD, 304, 24, 36, 10, 4275},
      {"Static", "", WS_CHILD, 342, 24, 60, 10, 4243},
      {"Static", "占用保证金:", WS_CHILD, 4, 36, 40, 10, 4269},
      {"Static", "", WS_CHILD, 46, 36, 56, 10, 4270},
      {"Static", "盈亏浮动:", WS_CHILD, 104, 36, 36, 10, 4271},
      {"Static", "", WS_CHILD, 142, 36, 60, 10, 4272},
      {"Static", "平仓盈亏:", WS_CHILD, 204, 36, 36, 10, 4276},
      {"Static", "", WS_CHILD, 242, 36, 60, 10, 4277},
      {"Static", "风险率:", WS_CHILD, 304, 36, 36, 10, 4278},
      {"Static", "", WS_CHILD, 342, 36, 60, 10, 4244},
      {"Static", "", WS_CHILD, 4, 120, 550, 76, 4283},
      {"Static", "选择银行:", WS_CHILD, 4, 60, 36, 10, 6063},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 42, 57, 70, 80, 4127},
      {"Static", "流水号:", WS_CHILD, 116, 60, 28, 10, 4204},
      {"Edit", "", WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 146, 57, 70, 14, 4284},
      {"Button", "获取最新流水号", WS_CHILD | WS_TABSTOP, 220, 57, 60, 14, 4103},
      {"Static", "", WS_CHILD, 4, 80, 10, 10, 4255}}},
    {kDlgTransfer, WS_CHILD | DS_CONTROL, 200, 160, "", TransferForm()},
    {kDlgTransferJournal, WS_CHILD | DS_CONTROL, 600, 200, "",
     With(TransferForm(),
          {{"Static", "起始日期:", kChild, 200, 6, 36, 10, 6062},
      {"SysDateTimePick32", "", kChild | WS_TABSTOP, 238, 3, 60, 14, 6059},
      {"Static", "选择银行:", kChild, 302, 6, 36, 10, 6063},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 340, 3, 70, 80, 4127},
      {"Static", "流水号:", kChild, 414, 6, 28, 10, 4204},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 444, 3, 60, 14, 4284},
      {"Button", "获取最新流水号", kChild | WS_TABSTOP, 506, 3, 56, 14, 4103},
      {"Button", "查询", kChild | WS_TABSTOP, 564, 3, 30, 14, 4104}})},
    {kDlgOpenOrder, WS_CHILD | DS_CONTROL, 706, 226, "",
     {{"Static", "合约编码:", kChild, 2, 2, 37, 11, 4040},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 1, 38, 14, 4019},
      {"Static", "", kChild, 84, 4, 72, 8, 4207},
      {"Static", "交易代码:", kChild, 2, 17, 37, 11, 4045},
      {"Static", "", kChild | SS_SUNKEN, 43, 16, 88, 14, 4066},
      {"Static", "报价方式:", kChild, 2, 31, 37, 11, 4050},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 31, 89, 100, 4006},
      {"Static", "合约单位:", kChild, 2, 46, 37, 11, 4048},
      {"Static", "", kChild | SS_SUNKEN, 43, 45, 88, 14, 4018},
      {"Static", "股", kChild, 135, 49, 9, 8, 4234},
      {"Static", "可用资金:", kChild, 2, 62, 37, 11, 4321},
      {"Static", "", kChild | SS_SUNKEN, 43, 61, 88, 14, 4065},
      {"Static", "元", kChild, 135, 65, 9, 8, 4232},
      {"Static", "委托价格:", kChild, 2, 76, 37, 11, 4057},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 75, 77, 14, 4007},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 121, 75, 11, 14, 4161},
      {"Static", "元", kChild, 135, 78, 9, 8, 4231},
      {"Static", "最大可开:", kChild, 2, 92, 37, 11, 4017},
      {"Static", "", kChild | SS_SUNKEN, 43, 91, 67, 14, 4069},
      {"Button", "全部", kChild | WS_TABSTOP, 111, 91, 21, 14, 4009},
      {"Static", "张", kChild, 135, 94, 9, 8, 4229},
      {"Static", "委托数量:", kChild, 2, 106, 37, 11, 4059},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 43, 106, 77, 14, 4015},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 121, 106, 11, 14, 4160},
      {"Static", "张", kChild, 135, 111, 9, 8, 4230},
      {"Button", "重置", kChild | WS_TABSTOP, 2, 121, 33, 14, 4010},
      {"Button", "买入开仓", kChild | WS_TABSTOP, 94, 121, 37, 14, 4011},
      {"Static", "", kChild, 4, 137, 139, 70, 4279},
      {"Button", "", WS_CHILD | BS_GROUPBOX, 159, 0, 101, 125, 4035},
      {"Static", "证券代码:", kChild, 271, 6, 37, 11, 4044},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 310, 5, 52, 113, 4013},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 310, 5, 52, 113, 4008},
      {"Static", "", kChild, 366, 8, 73, 8, 4012},
      {"Static", "到期日期:", kChild, 450, 6, 37, 11, 4218},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 489, 5, 62, 108, 4004},
      {"Static", "行权价格:", kChild, 271, 22, 37, 11, 4046},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 310, 21, 52, 113, 4003},
      {"Static", "元", kChild, 365, 23, 9, 8, 0xFFFF},
      {"Static", "期权类型:", kChild, 450, 22, 37, 11, 4047},
      {"Button", "认购", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 489, 23, 32, 10, 4128},
      {"Button", "认沽", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 521, 23, 32, 10, 4127},
      {"Button", "认购", WS_CHILD | WS_GROUP | BS_AUTORADIOBUTTON, 545, 74, 32, 10, 4236},
      {"Button", "认沽", WS_CHILD | BS_AUTORADIOBUTTON, 583, 74, 32, 10, 4237},
      {"Static", "交易代码:", kChild, 271, 37, 37, 11, 4192},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 310, 36, 120, 124, 4005},
      {"Button", "查询", kChild | WS_TABSTOP, 450, 35, 46, 14, 4104},
      {"ListBox", "", WS_CHILD | WS_BORDER, 272, 53, 222, 81, 4138},
      {"Static", "股东代码:", WS_CHILD, 2, 213, 36, 8, 4043},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 43, 211, 89, 86, 4000}}},
    {kDlgOptionOrder, WS_CHILD | DS_CONTROL, 397, 224, "",
     {{"Static", "股东代码:", WS_CHILD, 3, 176, 36, 8, 4043},
      {"ComboBox", "", WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 41, 173, 97, 86, 4000},
      {"Static", "合约编码:", kChild, 3, 6, 37, 8, 4040},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL,
       41, 4, 73, 151, 4126},
      {"Static", "合约名称:", kChild, 3, 20, 37, 8, 4014},
      {"Static", "", kChild | SS_SUNKEN, 41, 19, 73, 12, 4207},
      {"Button", "重置", kChild | WS_TABSTOP, 115, 18, 25, 13, 4194},
      {"Static", "开平类型:", kChild, 3, 35, 37, 8, 4281},
      {"Button", "开仓", kChild | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 41, 34, 32, 10, 4140},
      {"Button", "平仓", kChild | BS_AUTORADIOBUTTON, 73, 34, 32, 10, 4141},
      {"Button", "备兑", kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX, 41, 45, 47, 10, 4127},
      {"Static", "价格方式:", kChild, 3, 59, 37, 8, 4282},
      {"ComboBox", "", kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 41, 57, 97, 121, 4128},
      {"Static", "委托价格:", kChild, 3, 74, 37, 8, 4057},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 41, 72, 85, 14, 4007},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 127, 72, 11, 14, 4161},
      {"Static", "委托数量:", kChild, 3, 90, 37, 8, 4059},
      {"Edit", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 41, 88, 55, 14, 4015},
      {"msctls_updown32", "", kChild | UDS_ARROWKEYS, 96, 87, 11, 14, 4160},
      {"Button", "", kChild | WS_TABSTOP | BS_OWNERDRAW, 3, 103, 52, 38, 4162},
      {"Button", "", kChild | WS_TABSTOP | BS_OWNERDRAW, 86, 103, 52, 38, 4104},
      {"SysListView32", "", WS_CHILD | WS_BORDER | LVS_REPORT, 273, 4, 123, 59, 4138},
      {"SysListView32", "", WS_CHILD | WS_BORDER | LVS_REPORT, 273, 65, 123, 59, 4139},
      {"Static", "", WS_CHILD, 116, 1, 20, 20, 4182},
      {"Button", "平今", WS_CHILD | WS_TABSTOP, 58, 106, 25, 14, 4195},
      {"Button", "全平", WS_CHILD | WS_TABSTOP, 58, 125, 25, 14, 4134},
      {"Static", "", WS_CHILD | SS_RIGHT, 89, 46, 48, 8, 4197},
      {"Button", "", kChild | BS_CENTER, 255, 4, 17, 59, 4103},
      {"Button", "", kChild | BS_CENTER | BS_MULTILINE, 255, 65, 17, 59, 4105},
      {"Button", "查可用", WS_CHILD | WS_TABSTOP, 109, 87, 29, 14, 4208},
      {"Button", "", WS_CHILD | BS_GROUPBOX | BS_FLAT, 151, 1, 101, 124, 4035},
      {"Static", "", WS_CHILD, 151, 127, 100, 40, 4070},
      {"Button", "", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 110, 34, 10, 8, 4214},
      {"Static", "自动", WS_CHILD | SS_NOTIFY, 121, 34, 17, 8, 4259},
      {"SysTabControl32", "", WS_CHILD | TCS_BUTTONS, 257, 128, 121, 14, 4276},
      {"Static", "", WS_CHILD, 4, 105, 134, 17, 4279}}},
};

// Collects the template as 16-bit words, the unit the classic layout is made of. It only appends,
// so a caller writes fields in exactly the order the reader expects, and the number of words so
// far gives the offset: n words are 2n bytes.
class Writer {
 public:
  void Word(WORD w) { m_words.push_back(w); }
  void Dword(DWORD d) {
    // Low word first, the little-endian order of a DWORD in memory. kChild, 0x50000000, is stored
    // as 0x0000 and then 0x5000; swapped, the dialog would read a different style.
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  // Writes a zero-terminated UTF-16 string; a null pointer is treated as an empty one. The length
  // is not stored, so the zero is what tells the reader where the next field begins.
  void Text(const char* gb) {
    // Two steps: GBK to the display encoding, then that to UTF-16. The second step reads its input
    // as Big5, so it depends on what the first one produces; passing the GBK text straight in
    // would give wrong characters. Each UTF-16 unit takes one word, so a character outside the
    // basic plane would take two.
    for (char16_t c : QelToUtf16(QelGbToDisplay(gb ? gb : ""), CP_BIG5)) Word((WORD)c);
    Word(0);
  }
  // Needed before each item, as an item has to start at a multiple of four bytes. The dialog's own
  // header needs no call, because it begins at offset 0.
  void AlignDword() {
    // An odd count means the position is 2 bytes past such a boundary. After 15 words, 30 bytes,
    // one zero word brings it to 32; after 16 nothing is added. The count is measured from the
    // start of the vector, and it holds for addresses because the vector's heap block is itself
    // aligned to at least 4 bytes.
    if (m_words.size() % 2) Word(0);
  }
  // Moves the words out, after which the writer's content can't be relied on, so this has to be
  // the last call on it.
  std::vector<WORD> Take() { return std::move(m_words); }

 private:
  std::vector<WORD> m_words;
};

// Maps a class name to the predefined atom that stands for it in a template, or gives 0 to have
// the name written instead. 0 is free for that, as no class has it as its atom.
WORD AtomOf(const char* cls) {
  if (std::strcmp(cls, "Button") == 0) return 0x80;
  if (std::strcmp(cls, "Edit") == 0) return 0x81;
  if (std::strcmp(cls, "Static") == 0) return 0x82;
  if (std::strcmp(cls, "ComboBox") == 0) return 0x85;
  // ListBox lands here too: it is written by name and found as the same system class, at the cost
  // of a few more words. The common controls and RichEdit20A have no predefined atom and depend on
  // this path.
  return 0;
}

// Writes the header, then caption and font, then the items one after another. Class names and
// texts vary in length, so the reader can only step through from front to back; one word too many
// or too few makes what follows unreadable.
std::vector<WORD> Build(const DialogLayout& s) {
  Writer w;
  // The flag announces the font size and face after the caption. Without it the reader would take
  // those words for the beginning of the first item. A kPopup dialog ends up with 0x80C800C0.
  w.Dword(s.style | DS_SETFONT);
  w.Dword(0);
  // The reader creates exactly this many items and looks no further, so the number has to agree
  // with the loop below; both come from the same vector. For kDlgTransferJournal it is 27.
  w.Word((WORD)s.items.size());
  w.Word(0);
  w.Word(0);
  w.Word((WORD)s.cx);
  w.Word((WORD)s.cy);
  // A single zero word is the whole menu field, and the same holds for the class field below;
  // 0xFFFF in its place would announce an ordinal or atom, other values the start of a name. With
  // these two, 11 words lie before the caption.
  w.Word(0);   // no menu
  w.Word(0);   // the dialog class
  w.Text(s.caption);
  // Font size in points. Because positions and sizes are in dialog units, a change here rescales
  // the layouts built by this function and not just their text.
  w.Word(9);
  // The face name takes the same conversion as the captions, so the font is looked up by the
  // converted name. A missing font leads to a substitute, whose measures then set the size of the
  // dialog units.
  w.Text("宋体");
  for (const Item& it : s.items) {
    // Padding belongs to the gap before an item and not to the item itself, so it is written here
    // and none follows the last item. The first item needs the call too, as caption and font name
    // can end at an odd word.
    w.AlignDword();
    w.Dword(it.style);
    w.Dword(0);
    w.Word((WORD)it.x);
    w.Word((WORD)it.y);
    w.Word((WORD)it.cx);
    w.Word((WORD)it.cy);
    w.Word(it.id);
    // A nonzero atom selects the short form. Static becomes the two words 0xFFFF and 0x82, against
    // seven for the name with its terminator.
    if (WORD atom = AtomOf(it.cls)) {
      // Marks the next word as an atom. A class name does not begin with 0xFFFF, so the reader
      // tells the two forms apart by this word.
      w.Word(0xFFFF);
      w.Word(atom);
    } else {
      w.Text(it.cls);
    }
    // Text follows class in the template. For a Button whose text comes out as two characters the
    // item has 9 fixed words, 2 for the atom, 3 for the text and 1 for the creation data, 15 in
    // all, so AlignDword adds one before the next item.
    w.Text(it.text);
    // The zero is a byte count, and the item ends with it; left out, the reader would take the
    // padding or the next item's style as that count.
    w.Word(0);   // no creation data
  }
  return w.Take();
}

}  // namespace

// Returns the template for a dialog id, building it on first use and giving the same pointer on
// later calls. The memory belongs to the cache: a caller must not free it or write to it, and it
// stays valid while the module is loaded. An id outside kLayouts gives nullptr, which the caller
// has to check before creating a window.
LPCDLGTEMPLATE AddinDialogTemplate(UINT id) {
  // A map keeps its nodes in place when others are added, and no entry is erased or rebuilt, so
  // pointers handed out earlier survive later calls. There is no lock around it.
  static std::map<UINT, std::vector<WORD>> built;   // filled on the window thread only
  auto it = built.find(id);
  if (it == built.end()) {
    const DialogLayout* layout = nullptr;
    for (const DialogLayout& s : kLayouts)
      if (s.id == id) layout = &s;
    // Leaves before the emplace, so an unknown id adds no entry; an empty vector in the cache
    // would later be returned as if it were a template.
    if (!layout) return nullptr;
    it = built.emplace(id, Build(*layout)).first;
  }
  // The first word is the start of the template's style field. The structure describes only the
  // fixed header; caption, font and items lie behind it in the same block and are reached by
  // position.
  return reinterpret_cast<LPCDLGTEMPLATE>(it->second.data());
}
