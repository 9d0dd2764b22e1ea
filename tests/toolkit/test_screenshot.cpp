// A sample window holding one of each of the toolkit's controls, rendered offscreen in a dark and
// a light built-in scheme and compared, within a small tolerance, with the pictures under
// tests/fixtures/toolkit. QEL_UPDATE_GOLDEN=1 writes the pictures instead.
#include <cstdlib>
#include <memory>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "controls_env.h"
#include "tests/common/golden.h"
#include "tests/common/pictures.h"
#include "platform/ctl/commonctl.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "toolkit/colorstatic.h"
#include "toolkit/dropdownbox.h"
#include "toolkit/fontfacemap.h"
#include "toolkit/linkstatic.h"
#include "toolkit/listctrlex.h"
#include "toolkit/myswitchbar2.h"
#include "toolkit/numedit.h"
#include "toolkit/ownerlistbox.h"
#include "toolkit/ownertree.h"
#include "toolkit/piechart.h"
#include "toolkit/skinbutton.h"
#include "toolkit/skinprogress.h"
#include "toolkit/skinscrollbar.h"
#include "toolkit/switchex.h"
#include "toolkit/tabbar.h"

namespace {

// The sample's own window answers the controls' colour messages in the scheme's colours.
class CSample : public CWnd {
 public:
  // The brush handed out in answer to the colour messages. The window owns it, so it has to live
  // as long as the controls may paint.
  CBrush back;
  // Makes the brush afresh from the current scheme. The old handle is deleted first because a
  // CBrush holds one handle at a time; on the first call there is none to delete.
  void Recolour() {
    back.DeleteObject();
    back.CreateSolidBrush(GetSchemeColor(kSlotBack));
  }
  // Static, edit, button and list box colour messages share one answer; messages other than these
  // and the erase go on to CWnd.
  LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_CTLCOLORSTATIC: case WM_CTLCOLOREDIT: case WM_CTLCOLORBTN: case WM_CTLCOLORLISTBOX: {
        // For these messages wParam carries the control's device context, so the colours set here
        // apply to the text the control draws next.
        CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(w));
        dc->SetTextColor(GetSchemeColor(kSlotChartText));
        dc->SetBkColor(GetSchemeColor(kSlotBack));
        // The result of a colour message is the brush handle the control fills its background
        // with. It has the same slot's colour as the text background above, so no boxes show
        // behind the text.
        return reinterpret_cast<LRESULT>(back.GetSafeHandle());
      }
      case WM_ERASEBKGND: {
        CRect r;
        GetClientRect(&r);
        CDC::FromHandle(reinterpret_cast<HDC>(w))->FillSolidRect(&r, GetSchemeColor(kSlotBack));
        // TRUE says the background is done, so no default erase is run over it.
        return TRUE;
      }
      default: return CWnd::WindowProc(m, w, l);
    }
  }
};

// The window and its controls, built together and destroyed together. The window is declared
// first, so its object is destroyed last, after the controls that were created as its children.
struct Sample {
  CSample wnd;
  CSwitchEx tabs{kSwitchNormal}, buttons{kSwitchFlat}, strip{kSwitchDark},
      bottom{kSwitchBottom}, vertical{kSwitchVertical};
  CMySwitchBar2 pages;
  CTabBar left;
  CSkinScrollBar vbar, hbar;
  CSkinButton close{9607, "", kSkinPush, 9, 0, RGB(0, 255, 0)};
  CSkinButton text{1016, "", kSkinLatch};
  COwnerTree tree{0};
  OwnerDrawListBox list;
  CNumEdit edit{kEditFileName};
  CColorStatic label;
  CLinkStatic link;
  CDropDownBox display{1000, kDropDisplay}, editable{1001, kDropEdit}, spin{1002, kDropSpin};
  CPieChartCtrl pie;
  CListCtrlEx report;
  CSkinProgressCtrl progress;

  // Creates the controls one by one and fills them. The ASSERT_ macros return only from this
  // method, so the caller has to ask HasFatalFailure before it uses the window.
  void Build() {
    // Returns the converted text as a string of its own, so the pointer from c_str() stays valid
    // until the call it is passed to has returned.
    const auto T = [](const char* gb) { return std::string(ToTradStr(gb)); };
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "sample", WS_POPUP | WS_VISIBLE, 0, 0,
                             640, 302, nullptr, nullptr));
    // Done before any control exists: until then the brush has no handle, and a colour message
    // would be answered with null.
    wnd.Recolour();
    const DWORD child = WS_CHILD | WS_VISIBLE;
    ASSERT_TRUE(left.Create(WS_VISIBLE, CRect(0, 0, 80, 300), &wnd, 111));
    left.SetMarks(80, 32);
    // The last argument marks this tab, which gives it the 80 by 32 size set just above.
    left.AddTab(T("设置版面").c_str(), nullptr, WM_COMMAND, 19400, CLR_NONE, TRUE);
    left.AddTab(T("沪深股市").c_str(), T("行情").c_str(), 2241, 11);
    left.AddTab(T("香港股市").c_str(), nullptr, 2241, 12);
    left.AddTab(T("美股行情").c_str(), nullptr, 2241, 17, GetSchemeColor(kSlotVolume));
    left.SetCurTab(1);

    ASSERT_TRUE(vertical.Create(kSwitchExClass, "", child, CRect(82, 0, 99, 300), &wnd, 168));
    // Position -1 appends, so the items stand in the order of the list.
    for (const char* t : {"分时走势", "技术分析", "基本资料"})
      vertical.InsertItemEx(-1, T(t).c_str(), T(t).c_str(), WM_COMMAND, 23321);
    vertical.SetCurSel(1);

    ASSERT_TRUE(tabs.Create(kSwitchExClass, "", child, CRect(102, 0, 420, 22), &wnd, 9985));
    // The closing TRUE makes this a drop-down item. It takes position 0 and moves the plain items
    // after it to 1 to 4.
    tabs.InsertItem(-1, T("分类").c_str(), WM_COMMAND, 455, 3, TRUE);
    for (const char* t : {"A股", "B股", "基金", "自选"}) tabs.InsertItem(-1, T(t).c_str(), WM_COMMAND, 32851);
    // Position 4 is the last item, counting the drop-down as 0.
    tabs.SetItemColor(4, RGB(0xC0, 0, 0));
    tabs.SetCurSel(1);

    ASSERT_TRUE(strip.Create(kSwitchExClass, "", child, CRect(102, 24, 420, 46), &wnd, 213));
    // Eight items follow and the limit is 6, so positions 6 and 7 go behind the more-button.
    strip.SetMoreButton(6, T("更多").c_str());
    for (const char* t : {"分时", "1分钟", "5分钟", "15分钟", "30分钟", "日线", "周线", "月线"})
      strip.InsertItem(-1, T(t).c_str(), WM_COMMAND, 4200);
    // Position 5 is the last item still shown in the strip itself, so the selection is in sight.
    strip.SetCurSel(5);

    ASSERT_TRUE(buttons.Create(kSwitchExClass, "", child, CRect(422, 24, 636, 46), &wnd, 218));
    for (const char* t : {"F10", "标记", "+自选"}) buttons.InsertItem(-1, T(t).c_str(), WM_COMMAND, 649);
    buttons.InsertItem(-1, T("叠加").c_str(), WM_COMMAND, 455, 47, TRUE);

    ASSERT_TRUE(bottom.Create(kSwitchExClass, "", child, CRect(102, 280, 420, 298), &wnd, 195));
    for (const char* t : {"队列", "分布", "龙虎", "风向", "直播"})
      bottom.InsertItem(-1, T(t).c_str(), WM_COMMAND, 23291);
    bottom.SetCurSel(2);

    ASSERT_TRUE(pages.CreateStrip(&wnd));
    // CreateStrip takes no rectangle, so the strip gets its place and size here.
    pages.SetWindowPos(422, 0, 214, 22, 0);
    for (const char* t : {"功能", "品种", "指标", "资讯"}) pages.AddTab(T(t).c_str());
    pages.SelectTab(0);

    ASSERT_TRUE(tree.Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                            CRect(102, 50, 250, 160), &wnd, 1600));
    HTREEITEM root = tree.InsertItem(T("沪深市场").c_str());
    for (const char* t : {"上证A股", "深证A股", "创业板"}) tree.InsertItem(T(t).c_str(), root);
    tree.InsertItem(T("香港市场").c_str());
    // Expanded only after the children are in, as a tree item without children has nothing to
    // expand.
    tree.Expand(root, TVE_EXPAND);
    // Selects the first child, which also shows how a selected row is drawn inside an open branch.
    tree.SelectItem(tree.GetChildItem(root));
    // Starts at x = 250, where the tree ends, and has the same top and bottom, so the two look
    // like one control.
    ASSERT_TRUE(vbar.Create(kSkinScrollBarClass, "", child, CRect(250, 50, 265, 160), &wnd, 192));
    vbar.SetOwner(0, &wnd, kMsgScrollPos, 0);
    vbar.SetRange(0, 20);
    vbar.SetPos(6);
    // Takes both the tree and its scroll bar, so it comes after both are created.
    TreeColours(&tree, &vbar);

    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(270, 50, 420, 160), &wnd, 1700));
    for (int i = 0; i < 6; ++i) {
      char row[32];
      std::snprintf(row, sizeof row, "%s %d", ToTradStr("条件"), i);
      // AddString returns the position the row was given, so the number is tied to its own row
      // wherever the list puts it.
      list.SetItemData(list.AddString(row), static_cast<DWORD_PTR>(i));
    }
    list.SetCurSel(2);

    ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER,
                              CRect(422, 50, 636, 160), &wnd, 1856));
    // The columns come before the rows, since the second text of a row needs a column 1 to stand
    // in.
    report.InsertColumn(0, T("代码").c_str(), LVCFMT_LEFT, 70);
    report.InsertColumn(1, T("名称").c_str(), LVCFMT_LEFT, 120);
    const char* rows[][2] = {{"600000", "浦发银行"}, {"000001", "平安银行"}, {"600519", "贵州茅台"}};
    for (int i = 0; i < 3; ++i) {
      // InsertItem fills column 0 only; the name goes in by a separate call for column 1.
      report.InsertItem(i, rows[i][0]);
      report.SetItemText(i, 1, T(rows[i][1]).c_str());
    }
    report.SetSort(0, TRUE);

    ASSERT_TRUE(hbar.Create(nullptr, "", child, CRect(102, 262, 420, 278), &wnd, 191));
    hbar.SetOwner(1, &wnd, 2129, 0);
    hbar.SetRange(0, 10);
    hbar.SetPos(3);
    hbar.SetColors(g_DrawToolkit.GetGrayLineColor(), 1, GetSchemeColor(kSlotBack),
                   GetSchemeColor(kSlotAxis));

    ASSERT_TRUE(pie.Create("", child, CRect(102, 164, 300, 258), &wnd, 572));
    pie.SetFont(g_DrawToolkit.GetFont(0));
    pie.SetTitle(T("龙虎统计:").c_str());
    // The three values add up to 360, so in proportion the slices span 150, 120 and 90 degrees.
    pie.AddSlice(GetSchemeColor(kSlotUp), 150, T("买入").c_str());
    pie.AddSlice(GetSchemeColor(kSlotDown), 120, T("卖出").c_str());
    pie.AddSlice(GetSchemeColor(kSlotVolume), 90, T("其他").c_str());
    pie.SetHighlight(0);

    ASSERT_TRUE(display.Create(WS_VISIBLE, CRect(304, 166, 420, 188), &wnd));
    display.AddItem(T("全部").c_str());
    display.SelectItem(0);
    ASSERT_TRUE(editable.Create(WS_VISIBLE, CRect(304, 192, 420, 214), &wnd));
    editable.AddItem("HSI");
    editable.SetEditText("HSI");
    ASSERT_TRUE(spin.Create(WS_VISIBLE, CRect(304, 218, 420, 240), &wnd));
    spin.SetEditOption(kEditDecimal);
    spin.SetEditText("12.50");
    // The font is sent to the window, so this loop runs after all three boxes are created.
    for (CDropDownBox* b : {&display, &editable, &spin}) b->SetFont(g_DrawToolkit.GetFont(0));

    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                            CRect(422, 166, 636, 188), &wnd, 1803));
    edit.SetColors(GetSchemeColor(kSlotChartText), GetSchemeColor(kSlotBack));
    // The edit is given no text, so the prompt has an empty field to appear in.
    edit.SetPrompt(T("请输入文件名").c_str());

    ASSERT_TRUE(label.Create(T("涨跌:").c_str(), child, CRect(422, 194, 530, 212), &wnd, 10));
    label.SetTextColor(GetSchemeColor(kSlotUp));
    label.SetBkColor(CLR_NONE);
    ASSERT_TRUE(link.Create("www.qelw.example", child, CRect(530, 194, 636, 212), &wnd, 1241));
    link.SetColors(g_DrawToolkit.GetAccentColorA(), GetSchemeColor(kSlotUp));
    link.SetLinkTarget(&wnd, 6467);

    ASSERT_TRUE(close.Create(WS_VISIBLE, CRect(620, 220, 636, 236), &wnd, 9607));
    // Three of the nine bitmap places are filled, by resource name. The names are looked up in the
    // current resource module, which the test sets before it calls Build.
    close.LoadBitmaps(nullptr, nullptr, "IDB_CONTROLBAR_CLOSEBT_N", nullptr, nullptr,
                      "IDB_CONTROLBAR_CLOSEBT_D", nullptr, nullptr, "IDB_CONTROLBAR_CLOSEBT_O");
    ASSERT_TRUE(text.Create(WS_VISIBLE, CRect(422, 218, 490, 240), &wnd, 1016));
    text.SetText(T("确定").c_str());
    text.SetTextColors(GetSchemeColor(kSlotChartText), GetSchemeColor(kSlotUp),
                       GetSchemeColor(kSlotUp));
    text.SetFrameColors(GetSchemeColor(kSlotAxis), GetSchemeColor(kSlotAxis));

    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(422, 246, 636, 260), &wnd, 1900));
    progress.SetRange32(0, 100);
    // With the range 0 to 100, position 60 stands for 60 per cent of the bar.
    progress.SetPos(60);
  }
};

// The parameter is the number of the built-in colour set to draw in.
class ScreenshotTest : public ::testing::TestWithParam<int> {};

TEST_P(ScreenshotTest, OneOfEachControlLooksAsItsPicture) {
  EnsureWidgetApp();
  const int set = GetParam();
  // Comes before the sample is built, because Build reads the scheme's colours once and passes
  // them to the controls as plain values.
  UseTestDrawingSettings(set);
  HMODULE lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str());
  ASSERT_NE(lib, nullptr);
  HINSTANCE previous = AfxGetResourceHandle();
  // From here on bitmaps and other resources are taken from the library; the former module is put
  // back after the picture is drawn.
  AfxSetResourceHandle(lib);

  auto sample = std::make_unique<Sample>();
  sample->Build();
  // A failed ASSERT_ in Build ends only Build; without this check the test would go on to render a
  // half-built window.
  if (HasFatalFailure()) return;
  // The picture is a copy, so the window can be destroyed before the comparison.
  const QImage shot = QelTest::RenderWindow(sample->wnd.m_hWnd);
  sample->wnd.DestroyWindow();
  AfxSetResourceHandle(previous);

  // One golden picture for each scheme, chosen by the set number.
  const std::string name = set == 0 ? "controls_light.png" : "controls_dark.png";
  EXPECT_TRUE(MatchesGolden(shot, "toolkit/" + name, 0.005, 40));
}

// Built-in set 0 is the light scheme, 1 a dark one.
INSTANTIATE_TEST_SUITE_P(Schemes, ScreenshotTest, ::testing::Values(1, 0));

}  // namespace
