// The rich edit's right button: the platform's rich edit hands it to the window (its parent gets
// WM_CONTEXTMENU, no menu of the text widget comes up); CRichEditEx's kind-0 edit menu with its
// items enabled where they can act, a chosen item done, and another kind left to the parent.
#include <QApplication>
#include <QMouseEvent>
#include <QTextEdit>

#include "controls_env.h"
#include "platform/ctl/menu.h"
#include "platform/ctl/menutest.h"
#include "platform/ctl/shell.h"
#include "platform/wnd/wndtest.h"
#include "toolkit/richeditex.h"

namespace {

void RightClick(CWnd* rich) {
  QTextEdit* edit = rich->QelWidget()->findChild<QTextEdit*>();
  ASSERT_NE(nullptr, edit);
  const QPointF p(20, 10);
  const QPoint global = edit->viewport()->mapToGlobal(p.toPoint());
  QMouseEvent down(QEvent::MouseButtonPress, p, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &down);
  QMouseEvent up(QEvent::MouseButtonRelease, p, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(edit->viewport(), &up);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, p.toPoint(), global);
  QCoreApplication::sendEvent(edit->viewport(), &menu);
}

class RichEditExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureWidgetApp();
    QelMenuTest::Reset();
    ASSERT_TRUE(parent.Make());
    parent.watch = {WM_CONTEXTMENU};
  }
  void TearDown() override {
    QelMenuTest::Reset();
    parent.DestroyWindow();
  }
  // The enabled items of the next menu, which is then answered with `choose`.
  std::vector<UINT> EnabledOnNextMenu(UINT choose) {
    auto enabled = std::make_shared<std::vector<UINT>>();
    QelMenuTest::Answer([enabled, choose](const QelMenuTrackInfo& m) {
      for (UINT id = CRichEditEx::kItemUndo; id <= CRichEditEx::kItemSelectAll; ++id)
        if (!(::GetMenuState(m.hMenu, id, MF_BYCOMMAND) & MF_GRAYED)) enabled->push_back(id);
      return choose;
    });
    last = enabled;
    return {};
  }
  CRecorder parent;
  std::shared_ptr<std::vector<UINT>> last;
};

TEST_F(RichEditExTest, ThePlatformsRichEditHandsTheRightButtonToItsWindow) {
  CRichEditCtrl plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 100), &parent, 1996));
  plain.SetWindowText("text");
  RightClick(&plain);
  QelTest::Pump();
  EXPECT_EQ(nullptr, QApplication::activePopupWidget());   // no menu of the text widget
  EXPECT_EQ(std::vector<UINT>{WM_CONTEXTMENU}, parent.Messages());
  EXPECT_TRUE(QelMenuTest::Records().empty());
}

TEST_F(RichEditExTest, KindZeroIsTheEditMenuAndAnotherKindIsTheParents) {
  CRichEditEx rich;
  ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 300, 100), &parent, 1996));
  rich.SetWindowText("abcdef");
  rich.EmptyUndoBuffer();
  rich.SetSel(1, 3);
  ASSERT_TRUE(OpenClipboard(parent.GetSafeHwnd()));
  EmptyClipboard();
  CloseClipboard();
  // Copy, with nothing to paste or undo: the selection reaches the clipboard.
  EnabledOnNextMenu(CRichEditEx::kItemCopy);
  RightClick(&rich);
  ASSERT_EQ(1u, QelMenuTest::Records().size());
  EXPECT_TRUE(parent.Messages().empty());
  EXPECT_EQ((std::vector<UINT>{CRichEditEx::kItemCut, CRichEditEx::kItemCopy, CRichEditEx::kItemDelete,
                               CRichEditEx::kItemSelectAll}),
            *last);
  ASSERT_TRUE(OpenClipboard(parent.GetSafeHwnd()));
  HANDLE h = GetClipboardData(CF_TEXT);
  ASSERT_NE(nullptr, h);
  EXPECT_STREQ("bc", static_cast<const char*>(GlobalLock(h)));
  GlobalUnlock(h);
  CloseClipboard();
  // Delete: the selection goes, and undo becomes possible.
  EnabledOnNextMenu(CRichEditEx::kItemDelete);
  RightClick(&rich);
  CString text;
  rich.GetWindowText(text);
  EXPECT_STREQ("adef", text.GetString());
  // Nothing selected: no cut, copy or delete; the clipboard's text can be pasted.
  EnabledOnNextMenu(0);
  RightClick(&rich);
  EXPECT_EQ((std::vector<UINT>{CRichEditEx::kItemUndo, CRichEditEx::kItemPaste, CRichEditEx::kItemSelectAll}),
            *last);

  // Read-only: only copy and select all can act.
  rich.SetReadOnly(TRUE);
  rich.SetSel(0, 2);
  EnabledOnNextMenu(CRichEditEx::kItemPaste);   // refused: it is disabled
  RightClick(&rich);
  EXPECT_EQ((std::vector<UINT>{CRichEditEx::kItemCopy, CRichEditEx::kItemSelectAll}), *last);
  rich.GetWindowText(text);
  EXPECT_STREQ("adef", text.GetString());
  EXPECT_FALSE(rich.Do(CRichEditEx::kItemCut));

  // Another kind: no menu of its own; the parent is asked.
  const size_t menus = QelMenuTest::Records().size();
  rich.SetMenuKind(1);
  RightClick(&rich);
  EXPECT_EQ(menus, QelMenuTest::Records().size());
  EXPECT_EQ(std::vector<UINT>{WM_CONTEXTMENU}, parent.Messages());
}

}  // namespace
