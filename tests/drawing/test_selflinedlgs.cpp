// The line dialogs: the text dialog's title, size clamp and trimmed text; the properties dialog's
// adjusted values both ways, its refusals (the background colour, an empty text) and the title
// without bars; the colour buttons of both showing the colour chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/settings/usersettings.h"
#include "app/util/tradstr.h"
#include "controls_env.h"
#include "drawing/selflinedlgs.h"
#include "platform/ctl/ctltest.h"
#include "platform/sys/module.h"
#include "platform/sys/resource.h"
#include "platform/wnd/wndtest.h"
#include "toolkit/drawtoolkit.h"

namespace {

// Reinterprets the UTF-8 bytes without converting any characters. It is used for message box
// texts, while dialog captions are compared through Disp.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Opens the line dialogs from the library's templates. The user settings are global and pressing
// OK in the text dialog changes them, so SetUp gives each test the same starting values.
class LineDialogs : public ControlTest {
 protected:
  static void SetUpTestSuite() { s_lib = LoadLibraryA((std::string(QEL_PROGRAM_DIR) + "/Quorvel.dll").c_str()); }
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_NE(s_lib, nullptr);
    m_previous = AfxGetResourceHandle();
    AfxSetResourceHandle(s_lib);
    UserSettings.TxtFontSize = 8;
    // The text dialog's colour button starts with this yellow; the colour button test counts its
    // pixels.
    UserSettings.LineColor = RGB(255, 255, 0);
    UserSettings.DefaultLine = 0;
  }
  void TearDown() override {
    AfxSetResourceHandle(m_previous);
    ControlTest::TearDown();
  }
  // The control can be read only while the dialog is open, so the tests call this and Caption
  // inside the handler and keep the returned copy.
  static std::string Text(CWnd* w, int id) {
    CString s;
    w->GetDlgItemText(id, s);
    return s.GetString();
  }
  static std::string Caption(CWnd* w) {
    CString s;
    w->GetWindowText(s);
    return s.GetString();
  }
  static HMODULE s_lib;
  HINSTANCE m_previous = nullptr;
};
HMODULE LineDialogs::s_lib = nullptr;

TEST_F(LineDialogs, TextDialogTitleSizeAndText) {
  struct Case {
    bool fixed;
    const char* size;
    int want;
  } cases[] = {{true, "0", 1}, {false, "77", 50}, {false, "abc", 1}, {false, "12", 12}};
  // Sizes are held within 1 to 50: "0" becomes 1 and "77" becomes 50. Text that isn't a number
  // also ends at 1, and 12 passes unchanged.
  for (const Case& k : cases) {
    std::string caption;
    QelCtlTest::Scope scope;
    scope.AnswerDialog(kSelfLineTextDlgId, [&](CWnd* d) {
      caption = Caption(d);
      // The blanks on both sides must be gone by the time the text reaches the line, where "note"
      // is expected.
      d->SetDlgItemText(CSelfLineTextDlg::kTextId, "  note  ");
      d->SetDlgItemText(CSelfLineTextDlg::kSizeId, k.size);
      QelCtlTest::Press(d, IDOK);
    });
    CSelfLineTextDlg dlg(&parent);
    // Must be set before DoModal, because it decides the title that the handler reads.
    dlg.m_bFixed = k.fixed;
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(Disp(k.fixed ? u8"添加定點文字" : u8"添加文字"), caption);
    // OK stores the limited size as the user's setting too, not just in the line.
    EXPECT_EQ(k.want, UserSettings.TxtFontSize) << k.size;
    SELFLINE l{};
    l.ToolId = kToolText;
    ASSERT_TRUE(ApplySelfLineText(dlg, &l));
    EXPECT_STREQ("note", l.Text);
    EXPECT_EQ(k.want, +l.FontSize);
    EXPECT_EQ(1, +l.TextStyleSet);
  }
  // This dialog is never opened, so it holds no text and there is nothing to put into the line;
  // the result is false.
  CSelfLineTextDlg empty(&parent);
  SELFLINE l{};
  EXPECT_FALSE(ApplySelfLineText(empty, &l));
}

TEST_F(LineDialogs, AdjustedValuesShowAndStoreThroughTheRatio) {
  SELFLINE l{};
  l.ToolId = kToolSegment;
  l.Decimals = 2;
  // With adjustment on, values are shown times the ratio of chart close to raw close and divided
  // by it when stored.
  l.AutoAdjust = 1;
  l.StyleSet = 1;
  l.Color = RGB(0, 255, 0);
  l.Price0 = 10.0f;
  l.Price1 = 11.0f;
  BarRecord chart[9] = {}, raw[9] = {};
  // The ratio is 20 / 10 = 2 at every bar, so it doesn't matter which bars the line's points refer
  // to.
  for (int i = 0; i < 9; ++i) chart[i].fClose = 20.0f, raw[i].fClose = 10.0f;
  std::string shown, caption;
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kSelfLinePropDlgId, [&](CWnd* d) {
    // Read before the field is overwritten below: the stored 10.00 must be shown as 20.00.
    shown = Text(d, CSelfLinePropDlg::kValue0Id);
    caption = Caption(d);
    d->SetDlgItemText(CSelfLinePropDlg::kValue0Id, "30");
    QelCtlTest::Press(d, IDOK);
  });
  CSelfLinePropDlg dlg(&parent);
  dlg.SetLine(l, chart, raw);
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ("20.00", shown);
  EXPECT_NE(std::string::npos, caption.find(Disp(u8"分析圖定位值")));
  SELFLINE out{};
  dlg.GetLine(&out);
  // The typed 30 is a chart value, so 30 / 2 = 15 is stored.
  EXPECT_FLOAT_EQ(15.0f, +out.Price0);
  EXPECT_FLOAT_EQ(11.0f, +out.Price1);   // 22.00 shown and stored back as it was
  // The colour wasn't touched in the dialog and must come back unchanged.
  EXPECT_EQ(RGB(0, 255, 0), +out.Color);
}

TEST_F(LineDialogs, BackgroundColourAndEmptyTextAreRefused) {
  SELFLINE l{};
  l.ToolId = kToolSegment;
  l.StyleSet = 1;
  // Scheme colour 0 is the background, on which a line in the same colour couldn't be seen.
  l.Color = g_DrawToolkit.GetSchemeColor(0);
  {
    QelCtlTest::Scope scope;
    // OK is refused, so this press leaves the dialog open. The handler does nothing more, and
    // DoModal then returns IDCANCEL.
    scope.AnswerDialog(kSelfLinePropDlgId, [&](CWnd* d) { QelCtlTest::Press(d, IDOK); });
    CSelfLinePropDlg dlg(&parent);
    dlg.SetLine(l, nullptr, nullptr);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());   // still open after OK: ended by the test layer
    const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::string::npos, box->text.find(U8(u8"背景色")));
  }
  SELFLINE t{};
  t.ToolId = kToolText;
  t.TextStyleSet = 1;
  t.TextColor = RGB(255, 0, 0);
  SetSelfLineText(&t, "x");
  std::string caption;
  QelCtlTest::Scope scope;
  scope.AnswerDialog(kSelfLinePropDlgId, [&](CWnd* d) {
    caption = Caption(d);
    // Blanks alone count as an empty text, so the refusal must come after trimming.
    d->SetDlgItemText(CSelfLinePropDlg::kTextId, "   ");
    QelCtlTest::Press(d, IDOK);
  });
  CSelfLinePropDlg dlg(&parent);
  // No bars are passed, so there is no ratio and the title must name unadjusted values.
  dlg.SetLine(t, nullptr, nullptr);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  const QelCtlTest::Shown* box = scope.Last(QelCtlTest::Kind::MessageBox);
  ASSERT_NE(nullptr, box);
  EXPECT_NE(std::string::npos, box->text.find(U8(u8"不想顯示文本")));
  EXPECT_NE(std::string::npos, caption.find(Disp(u8"未復權值")));
}

// The pixels of the dialog's colour button in the colour.
int ColourPixels(CWnd* dialog, int id, COLORREF color) {
  CWnd* button = dialog->GetDlgItem(id);
  // -1 tells a missing button apart from one that shows no pixel in the colour, which gives 0.
  if (!button) return -1;
  const QImage img = QelTest::RenderWindow(button->GetSafeHwnd());
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // The Qt pixel is rebuilt as a COLORREF before comparing, since the two store red and blue
      // in opposite order. The comparison adds 1 or 0.
      n += RGB(qRed(p), qGreen(p), qBlue(p)) == color;
    }
  return n;
}

TEST_F(LineDialogs, ColourButtonsShowTheColour) {
  const COLORREF chosen = RGB(0, 0, 255);
  struct Seen {
    // Starting at -1 makes the checks fail if the handler never runs; 0 would pass as the expected
    // count for the disabled button.
    int before = -1, after = -1, disabled = -1;
  };
  // The dialog run by `run`: its colour button before and after a colour is chosen, and (with a
  // defaults box) after the box disables it.
  auto check = [&](UINT dialogId, int colorId, COLORREF start, int defaultId,
                   const std::function<void()>& run) {
    Seen seen;
    QelCtlTest::Scope scope;
    // The answer must be in place before the colour button is pressed, as that press opens the
    // colour dialog.
    scope.AnswerColor(chosen);
    scope.AnswerDialog(dialogId, [&](CWnd* d) {
      seen.before = ColourPixels(d, colorId, start);
      QelCtlTest::Press(d, colorId);
      seen.after = ColourPixels(d, colorId, chosen);
      // A defaultId of 0 stands for a dialog without a defaults box; disabled then stays -1 and
      // isn't checked.
      if (defaultId) {
        QelCtlTest::Press(d, defaultId);
        seen.disabled = ColourPixels(d, colorId, chosen);
      }
      QelCtlTest::Press(d, IDCANCEL);
    });
    run();
    return seen;
  };
  COLORREF textColor = 0;
  const Seen text = check(kSelfLineTextDlgId, CSelfLineTextDlg::kColorId, RGB(255, 255, 0), 0, [&] {
    CSelfLineTextDlg dlg(&parent);
    dlg.DoModal();
    // The dialog lives only inside this lambda, so its colour is copied out. The choice is kept in
    // m_Color even though the dialog is cancelled.
    textColor = dlg.m_Color;
  });
  // Most of the button is the swatch (its label and frame take the rest).
  EXPECT_GT(text.before, 200);
  EXPECT_GT(text.after, 200);
  EXPECT_EQ(chosen, textColor);
  SELFLINE l{};
  l.ToolId = kToolSegment;
  l.StyleSet = 1;
  l.Color = RGB(0, 160, 0);
  // The system's colours and styles: the button is disabled and shows no colour.
  const Seen prop = check(kSelfLinePropDlgId, CSelfLinePropDlg::kColorId, RGB(0, 160, 0),
                          CSelfLinePropDlg::kDefaultId, [&] {
                            CSelfLinePropDlg dlg(&parent);
                            dlg.SetLine(l, nullptr, nullptr);
                            dlg.DoModal();
                          });
  EXPECT_GT(prop.before, 200);
  EXPECT_GT(prop.after, 200);
  // The button must exist and show no pixel of the chosen blue: a missing button would give -1 and
  // fail here.
  EXPECT_EQ(0, prop.disabled);
}

}  // namespace
