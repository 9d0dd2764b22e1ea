// The add-in's dialog templates: one table of items per dialog, built into the classic layout.
#include "addin/res/dialogs.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/sys/codepage.h"
#include "platform/win/commctrl.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

struct Item {
  const char* cls;   // window class; Button, Edit and Static go as their atoms
  const char* text;  // GBK
  DWORD style;
  short x, y, cx, cy;
  WORD id;
};

struct DialogLayout {
  UINT id;
  DWORD style;
  short cx, cy;
  const char* caption;
  std::vector<Item> items;
};

const DialogLayout kLayouts[] = {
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

class Writer {
 public:
  void Word(WORD w) { m_words.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const char* gb) {
    for (char16_t c : QelToUtf16(QelGbToDisplay(gb ? gb : ""), CP_BIG5)) Word((WORD)c);
    Word(0);
  }
  void AlignDword() {
    if (m_words.size() % 2) Word(0);
  }
  std::vector<WORD> Take() { return std::move(m_words); }

 private:
  std::vector<WORD> m_words;
};

WORD AtomOf(const char* cls) {
  if (std::strcmp(cls, "Button") == 0) return 0x80;
  if (std::strcmp(cls, "Edit") == 0) return 0x81;
  if (std::strcmp(cls, "Static") == 0) return 0x82;
  if (std::strcmp(cls, "ComboBox") == 0) return 0x85;
  return 0;
}

std::vector<WORD> Build(const DialogLayout& s) {
  Writer w;
  w.Dword(s.style | DS_SETFONT);
  w.Dword(0);
  w.Word((WORD)s.items.size());
  w.Word(0);
  w.Word(0);
  w.Word((WORD)s.cx);
  w.Word((WORD)s.cy);
  w.Word(0);   // no menu
  w.Word(0);   // the dialog class
  w.Text(s.caption);
  w.Word(9);
  w.Text("宋体");
  for (const Item& it : s.items) {
    w.AlignDword();
    w.Dword(it.style);
    w.Dword(0);
    w.Word((WORD)it.x);
    w.Word((WORD)it.y);
    w.Word((WORD)it.cx);
    w.Word((WORD)it.cy);
    w.Word(it.id);
    if (WORD atom = AtomOf(it.cls)) {
      w.Word(0xFFFF);
      w.Word(atom);
    } else {
      w.Text(it.cls);
    }
    w.Text(it.text);
    w.Word(0);   // no creation data
  }
  return w.Take();
}

}  // namespace

LPCDLGTEMPLATE AddinDialogTemplate(UINT id) {
  static std::map<UINT, std::vector<WORD>> built;   // filled on the window thread only
  auto it = built.find(id);
  if (it == built.end()) {
    const DialogLayout* layout = nullptr;
    for (const DialogLayout& s : kLayouts)
      if (s.id == id) layout = &s;
    if (!layout) return nullptr;
    it = built.emplace(id, Build(*layout)).first;
  }
  return reinterpret_cast<LPCDLGTEMPLATE>(it->second.data());
}
