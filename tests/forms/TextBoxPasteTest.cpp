// Pasting into text boxes from whatever the clipboard or the selection holds, nothing included: with Ctrl+V, the
// box's own context menu and a middle click. On a real X display (as ctest also runs these) "nothing" is a clipboard
// that no program holds; on the offscreen platform it is no data at all. The offscreen platform has no selection,
// so the middle click is tried on X only.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "forms/Form.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"

namespace {

enum class Held { Nothing, NoFormats, OtherData, Text };

void hold(QClipboard::Mode mode, Held held) {
  QClipboard& clipboard = *QGuiApplication::clipboard();
  if (held == Held::Nothing) return clipboard.clear(mode);
  auto* data = new QMimeData;
  if (held == Held::OtherData) data->setData(QStringLiteral("application/x-fulvanto-test"), "\x01\x02");
  if (held == Held::Text) data->setText(QStringLiteral(" neu"));
  clipboard.setMimeData(data, mode);
}

// Where a box takes the mouse: a box of several lines takes it in its viewport.
QWidget& mouseArea(forms::TextBox& box) {
  if (auto* several = dynamic_cast<QPlainTextEdit*>(&box.editor())) return *several->viewport();
  return box.editor();
}

QPoint inWindow(QWidget& w) { return w.mapTo(w.window(), w.rect().center()); }

// The entry that names the paste keys, in whatever language the menu speaks.
QAction* pasteEntry(QMenu& menu) {
  const QString keys = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* a : menu.actions())
    if (a->text().endsWith(keys)) return a;
  return nullptr;
}

// Right-clicks the box as the window system delivers it and chooses the context menu's paste entry, which is
// disabled when there is nothing to paste: then the menu is closed.
void pasteFromContextMenu(forms::TextBox& box, QClipboard::Mode) {
  QTimer::singleShot(0, [] {
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr) << "no context menu";
    QAction* entry = pasteEntry(*static_cast<QMenu*>(menu));
    if (!entry) {
      QTest::keyClick(menu, Qt::Key_Escape);
      FAIL() << "no paste entry";
    }
    if (!entry->isEnabled()) return QTest::keyClick(menu, Qt::Key_Escape);
    const QPoint at = static_cast<QMenu*>(menu)->actionGeometry(entry).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
  });
  QWidget& area = mouseArea(box);
  QTest::mouseClick(area.window()->windowHandle(), Qt::RightButton, {}, inWindow(area));
  EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000)) << "the menu stays open";
}

void pasteWithKeys(forms::TextBox& box, QClipboard::Mode) { QTest::keyClick(&box.editor(), Qt::Key_V, Qt::ControlModifier); }

void pasteWithMiddleButton(forms::TextBox& box, QClipboard::Mode) {
  QWidget& area = mouseArea(box);
  QTest::mouseClick(area.window()->windowHandle(), Qt::MiddleButton, {}, inWindow(area));
}

class Window : public forms::Form {
 public:
  Window() {
    name = new forms::TextBox(&client());
    forms::setGeometry(*name, {120, 120, 3015, 285});
    description = new forms::TextBox(&client(), true);
    forms::setGeometry(*description, {120, 480, 3015, 1245});
    forms::setGeometry(*this, {0, 0, 3600, 2400});
  }
  forms::TextBox* name;
  forms::TextBox* description;
};

}  // namespace

TEST(TextBoxPaste, NothingToPasteLeavesTheTextAndTextStillPastes) {
  using Paste = void (*)(forms::TextBox&, QClipboard::Mode);
  struct Way {
    const char* name;
    QClipboard::Mode mode;
    Paste paste;
  };
  std::vector<Way> ways = {{"Ctrl+V", QClipboard::Clipboard, pasteWithKeys},
                           {"the context menu", QClipboard::Clipboard, pasteFromContextMenu}};
  if (QGuiApplication::clipboard()->supportsSelection())
    ways.push_back({"a middle click", QClipboard::Selection, pasteWithMiddleButton});
  struct Row {
    const char* name;
    Held held;
    const char* expected;
  };
  const Row rows[] = {
      {"nothing held", Held::Nothing, "Taktik"},
      {"data without a format", Held::NoFormats, "Taktik"},
      {"data that is no text", Held::OtherData, "Taktik"},
      {"text", Held::Text, "Taktik neu"},
  };
  Window w;
  w.showModeless();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.activateWindow();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (forms::TextBox* box : {w.name, w.description}) {
    SCOPED_TRACE(box->multiLine() ? "several lines" : "one line");
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        box->text("Taktik");
        box->setFocus();
        QTest::keyClick(&box->editor(), Qt::Key_End, box->multiLine() ? Qt::ControlModifier : Qt::NoModifier);
        hold(way.mode, r.held);
        way.paste(*box, way.mode);
        EXPECT_EQ(box->text(), r.expected);
      }
    }
  }
  QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
  if (QGuiApplication::clipboard()->supportsSelection()) QGuiApplication::clipboard()->clear(QClipboard::Selection);
}
