// The keys and clicks of a user's hand on a small window of the original style, on an X display under a window
// manager: a menu bar (a submenu, a key that opens a modal dialog, the keys of an upload and a download), a text box,
// a list of one selection, a label, and a default and a cancel button. Each row shows the window afresh.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

#include "MenuBarTitles.h"
#include "WindowManagerActions.h"
#include "XKeyboard.h"
#include "XPointer.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/MenuBar.h"
#include "forms/ModalDriver.h"
#include "forms/TextBox.h"

namespace key = testing_support::keyboard;
namespace pointer = testing_support::pointer;
namespace wm = testing_support::wm;

namespace {

// A dialog that OK (the default button, Enter) and Esc close.
class MirrorDialog : public QDialog {
 public:
  // The object name is the one under which a ModalDriver step waits for this dialog. Esc needs no
  // code here, since QDialog rejects itself on that key.
  explicit MirrorDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmMirrorSetup"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    (new QVBoxLayout(this))->addWidget(ok);
  }
};

// A form whose commands only count, so that a test can tell from saved, cancelled and transfers
// which key got through to what. The pointers are public for the tests to aim at; controls created
// on the client area belong to it as their Qt parent.
class SmallForm : public forms::Form {
 public:
  SmallForm() {
    setObjectName(QStringLiteral("SmallForm"));
    setWindowTitle(QStringLiteral("Mannschaftstaktik"));
    bar = new forms::MenuBar;
    setMenuBar(bar);
    setup = bar->addMenu(QStringLiteral("&Taktik"));
    internet = setup->addMenu(QStringLiteral("&Internet"));
    // Ctrl+D and Ctrl+U are also editing keys of Qt's text boxes on X11, so these two entries and
    // the boxes compete for them.
    download = internet->addAction(QStringLiteral("Aufstellung he&runterladen"), QKeySequence(QStringLiteral("Ctrl+D")));
    upload = internet->addAction(QStringLiteral("Aufstellung &hochladen"), QKeySequence(QStringLiteral("Ctrl+U")));
    edit = bar->addMenu(QStringLiteral("&Bearbeiten"));
    QAction* mirror = edit->addAction(QStringLiteral("Aktuelle Ball-&Position spiegeln"),
                                      QKeySequence(QStringLiteral("Ctrl+M")));
    connect(mirror, &QAction::triggered, this, [this] {
      // The dialog lives on the stack, which works because execModal returns only after it has
      // closed.
      MirrorDialog dialog(this);
      forms::execModal(dialog);
    });
    // Both entries raise the same counter: a test learns that a transfer was chosen, not which
    // one.
    for (QAction* entry : {download, upload})
      connect(entry, &QAction::triggered, this, [this] { ++transfers; });
    designControls();
    resize(420, 300);
    // With a width of 420 the form's area ends near x = 460, well clear of OtherWindow at x = 600.
    // Clicks on one window thus do not land on the other.
    move(40, 40);
  }

  forms::MenuBar* bar;
  QMenu* setup;
  QMenu* internet;
  QMenu* edit;
  QAction* download;
  QAction* upload;
  forms::TextBox* name;
  forms::TextBox* description;
  forms::ListBox* list;
  forms::Label* label;
  int saved = 0;
  int cancelled = 0;
  int transfers = 0;

 private:
  void designControls() {
    QWidget& c = client();
    label = new forms::Label(&c, "Taktikname:");
    label->setGeometry(8, 8, 120, 24);
    name = new forms::TextBox(&c);
    name->setGeometry(136, 8, 200, 24);
    name->text("4-4-2 Grundordnung");
    // The second argument makes this the box of several lines, whose editor is a QPlainTextEdit.
    // The tests run both kinds through the same keys.
    description = new forms::TextBox(&c, true);
    description->setGeometry(136, 40, 200, 60);
    description->text("Ausgewogen mit zwei Spitzen");
    list = new forms::ListBox(&c);
    // Tall enough to leave free space under the three entries, which the click below the entries
    // depends on.
    list->setGeometry(136, 108, 200, 120);
    for (const char* entry : {"4-4-2 Grundordnung", "3-5-2 Offensiv", "5-4-1 Abwehr"}) list->addItem(entry);
    auto* save = new QPushButton(QStringLiteral("Speichern"), &c);
    save->setGeometry(344, 8, 72, 28);
    connect(save, &QPushButton::clicked, this, [this] { ++saved; });
    // Enter reaches the Speichern button through this registration, as Esc reaches Abbrechen
    // through cancelButton below.
    defaultButton(save);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &c);
    cancel->setGeometry(344, 40, 72, 28);
    connect(cancel, &QPushButton::clicked, this, [this] { ++cancelled; });
    cancelButton(cancel);
  }
};

// Another program's window, beside the form.
class OtherWindow : public QWidget {
 public:
  OtherWindow() {
    setWindowTitle(QStringLiteral("Anderes Fenster"));
    setGeometry(600, 40, 240, 160);
  }
};

// A QPlainTextEdit is a scroll area and gets its mouse events on the viewport, so the pointer has
// to aim there. The editor of a single line takes clicks itself.
QWidget& mouseArea(forms::TextBox& box) {
  if (auto* several = dynamic_cast<QPlainTextEdit*>(&box.editor())) return *several->viewport();
  return box.editor();
}

// Being active is not enough: the window manager may still be placing the window. The second wait
// lasts until Qt and the X server agree on the geometry, so that positions worked out from the
// widget match the screen.
bool shownAndActive(QWidget& w) {
  return QTest::qWaitForWindowActive(&w) && QTest::qWaitFor([&] { return w.geometry() == wm::innerOnServer(w); });
}

class FormKeys : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no key is sent on a platform without an
    // X server.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
  }

  // The caller owns the form, and its window goes when the pointer does, which gives each row a
  // fresh one. The check is an EXPECT because an ASSERT cannot be used in a function that returns
  // a value.
  static std::unique_ptr<SmallForm> shown() {
    auto form = std::make_unique<SmallForm>();
    form->showModeless();
    EXPECT_TRUE(shownAndActive(*form));
    return form;
  }
};

// The keys given to the box by a click, the cursor at the end of its text.
void clickInto(forms::TextBox& box) {
  // The click in the middle leaves the cursor somewhere inside the text. End then gives a fixed
  // place, on which the rows that append or delete a character rely.
  pointer::click(mouseArea(box), mouseArea(box).rect().center());
  key::press({XK_End});
}

// One way to make the menu bar take the keys and let go of them again. When hand returns, no menu
// may be open and no button may have been pressed.
struct Trigger {
  const char* name;
  std::function<void(SmallForm&)> hand;
};

// A key sent after the menu bar has let go, with the check that it reached its proper target.
struct Key {
  const char* name;
  std::function<void()> hand;
  std::function<void(const SmallForm&)> expect;
};

// The menu key (Ctrl+M) typed, and the dialog it opens closed with a key once it is active.
void mirrorThenCloseWith(unsigned keysym, SmallForm& f) {
  forms::ModalDriver driver;
  // Registered before the chord, because the dialog runs its own event loop and the closing key
  // has to be sent from inside it.
  driver.when("frmMirrorSetup", [keysym](QWidget&) { key::press({keysym}); });
  key::chord({XK_Control_L, XK_m});
  EXPECT_TRUE(QTest::qWaitFor([&] { return driver.pending() == 0; })) << "the dialog opened";
  EXPECT_TRUE(driver.unexpected().empty());
  // X delivers keys to the active window, so the caller's next key would miss the form if it were
  // sent before the form is active again.
  EXPECT_TRUE(QTest::qWaitForWindowActive(&f)) << "the form is active again";
}

const Trigger kTriggers[] = {
    {"Alt, the menu key, Esc in the dialog",
     [](SmallForm& f) {
       key::press({XK_Alt_L});
       // Shows that the bar really held the keys. Without this check a trigger that did nothing
       // would pass as one that let go properly.
       EXPECT_TRUE(testing_support::holdsTheKeysOn(*f.bar, *f.setup));
       mirrorThenCloseWith(XK_Escape, f);
     }},
    {"a menu opened by the mouse, Esc, the menu key, Enter in the dialog",
     [](SmallForm& f) {
       testing_support::clickTitle(*f.bar, *f.edit);
       EXPECT_TRUE(f.edit->isVisible());
       // Esc closes the open menu but leaves the bar holding the keys on its title. The menu key
       // is then typed in exactly that state.
       key::press({XK_Escape});
       EXPECT_TRUE(testing_support::holdsTheKeysOn(*f.bar, *f.edit));
       mirrorThenCloseWith(XK_Return, f);
     }},
    {"F10, Esc",
     [](SmallForm& f) {
       key::press({XK_F10});
       EXPECT_TRUE(testing_support::holdsTheKeysOn(*f.bar, *f.setup));
       key::press({XK_Escape});
     }},
    {"F10, Right, Enter open the next menu; Esc, Esc",
     [](SmallForm& f) {
       key::press({XK_F10});
       // F10 starts on the first title, Taktik, and Right moves on to Bearbeiten without opening
       // it; only Enter does that.
       key::press({XK_Right});
       EXPECT_TRUE(testing_support::holdsTheKeysOn(*f.bar, *f.edit));
       key::press({XK_Return});
       EXPECT_TRUE(f.edit->isVisible()) << "Bearbeiten is open";
       // Two steps back: the first Esc closes the menu, the second takes the keys from the bar. A
       // single one would leave the bar holding them, as in the mouse trigger above.
       key::press({XK_Escape});
       key::press({XK_Escape});
     }},
    {"Alt, another window active, a click back on a label",
     [](SmallForm& f) {
       key::press({XK_Alt_L});
       EXPECT_TRUE(testing_support::holdsTheKeysOn(*f.bar, *f.setup));
       // The bar still holds the keys when the form loses activation, so here no Esc lets go of
       // them. The window is local and stays until the form is active again.
       OtherWindow other;
       other.show();
       // An ASSERT inside this function leaves only the function. The row goes on afterwards,
       // already marked as failed.
       ASSERT_TRUE(shownAndActive(other));
       pointer::click(other, other.rect().center());
       // The click goes to a label and not to the text box, so the box has to get the keys back
       // without being clicked itself.
       pointer::click(*f.label, f.label->rect().center());
       EXPECT_TRUE(QTest::qWaitForWindowActive(&f)) << "the form is active again";
     }},
};

}  // namespace

TEST_F(FormKeys, WhenTheMenuBarHasLetGoTheKeysReachTheControlAndTheButtons) {
  const Key keys[] = {
      {"Enter presses the default button", [] { key::press({XK_Return}); },
       [](const SmallForm& f) { EXPECT_EQ(f.saved, 1); }},
      {"Esc presses the cancel button", [] { key::press({XK_Escape}); },
       [](const SmallForm& f) { EXPECT_EQ(f.cancelled, 1); }},
      {"a letter lands in the text box", [] { key::type("q"); },
       [](const SmallForm& f) { EXPECT_EQ(f.name->text(), "4-4-2 Grundordnungq"); }},
  };
  // Five triggers with three keys each make 15 rows. Each starts with the cursor at the end of the
  // name box, where the letter row expects its "q".
  for (const Trigger& trigger : kTriggers) {
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string(trigger.name) + ": " + k.name);
      auto form = shown();
      clickInto(*form->name);
      trigger.hand(*form);
      // Checked before the key is sent: an Enter or Esc of the trigger that leaked to a button
      // would otherwise be counted as the key's own effect.
      EXPECT_EQ(form->saved + form->cancelled, 0) << "the trigger pressed no button";
      // An open popup would take the next key in place of the form.
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu is open";
      k.hand();
      k.expect(*form);
    }
  }
}

// Qt's boxes on X11 delete with Ctrl+U, Ctrl+D, Ctrl+K and Ctrl+Backspace, two of them the keys of menu entries that
// cannot be chosen now; the boxes keep the keys that delete in the original's boxes too.
TEST_F(FormKeys, TheBoxesDeleteOnlyWithTheOriginalsKeys) {
  struct Entries {
    const char* name;
    std::function<void(SmallForm&)> make;
  };
  // Two ways to make the entries unavailable: hiding the whole submenu, or disabling both actions.
  // In either case the menu does not claim Ctrl+U and Ctrl+D, and the keys can get as far as the
  // box.
  const Entries states[] = {
      {"entries hidden", [](SmallForm& f) { f.internet->menuAction()->setVisible(false); }},
      {"entries disabled", [](SmallForm& f) { for (QAction* a : {f.upload, f.download}) a->setEnabled(false); }},
  };
  const auto unchanged = [](const std::string& t) { return t; };
  // The keys in before only place the cursor and are left out when empty. left works out the text
  // expected afterwards from the text before.
  struct Row {
    const char* name;
    std::initializer_list<unsigned> before;
    std::initializer_list<unsigned> keys;
    std::function<std::string(const std::string&)> left;
  };
  const Row rows[] = {
      {"Ctrl+U", {}, {XK_Control_L, XK_u}, unchanged},
      {"Ctrl+D at the start", {XK_Home}, {XK_Control_L, XK_d}, unchanged},
      {"Ctrl+K at the start", {XK_Home}, {XK_Control_L, XK_k}, unchanged},
      {"Ctrl+Backspace", {}, {XK_Control_L, XK_BackSpace}, unchanged},
      {"Backspace", {}, {XK_BackSpace}, [](const std::string& t) { return t.substr(0, t.size() - 1); }},
      {"Del at the start", {XK_Home}, {XK_Delete}, [](const std::string& t) { return t.substr(1); }},
  };
  for (const Entries& state : states) {
    auto form = shown();
    state.make(*form);
    for (forms::TextBox* box : {form->name, form->description}) {
      const std::string text = box->text();
      for (const Row& row : rows) {
        SCOPED_TRACE(std::string(state.name) + ", " + (box->multiLine() ? "several lines" : "one line") + ": " +
                     row.name);
        clickInto(*box);
        if (row.before.size()) key::press(row.before);
        key::press(row.keys);
        EXPECT_EQ(box->text(), row.left(text));
        // One form serves all rows of a state, so the text is put back after each row, and a wrong
        // deletion does not spoil the rows that follow.
        box->text(text);
      }
    }
    EXPECT_EQ(form->transfers, 0) << "no entry chosen";
  }
}

// The user moves a list's one selection, but cannot take it away.
TEST_F(FormKeys, TheSelectedEntryOfAListStaysSelected) {
  // visualItemRect works in viewport coordinates, which is why the clicks below are aimed at the
  // viewport and not at the list.
  const auto entryCentre = [](const forms::ListBox& list, int index) {
    return list.visualItemRect(list.item(index)).center();
  };
  struct Row {
    const char* name;
    std::function<void(forms::ListBox&)> hand;
  };
  const Row rows[] = {
      {"Ctrl+click on it",
       [&](forms::ListBox& list) {
         // Ctrl stays down for the whole click. In Qt's ordinary single selection such a click on
         // the selected entry would clear it.
         key::holding(XK_Control_L, [&] { pointer::click(*list.viewport(), entryCentre(list, 1)); });
       }},
      {"Ctrl+Space", [](forms::ListBox&) { key::press({XK_Control_L, XK_space}); }},
      {"a click below the entries",
       [](forms::ListBox& list) {
         const QRect last = list.visualItemRect(list.item(list.count() - 1));
         // If the entries filled the list, the click would land outside it and the row would prove
         // nothing.
         ASSERT_LT(last.bottom() + 8, list.viewport()->height()) << "room below the entries";
         pointer::click(*list.viewport(), {last.center().x(), last.bottom() + 8});
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto form = shown();
    int clicks = 0;
    // Connected before the first click, so the count includes the choice itself. It must still be
    // 1 at the end: the attempt to take the selection away may not raise Click again.
    form->list->Click.connect([&] { ++clicks; });
    pointer::click(*form->list->viewport(), entryCentre(*form->list, 1));
    ASSERT_EQ(form->list->listIndex(), 1) << "chosen by the click";
    QTest::qWait(QApplication::doubleClickInterval());  // what follows is no double click
    row.hand(*form->list);
    EXPECT_EQ(form->list->listIndex(), 1);
    EXPECT_EQ(clicks, 1) << "the choice only";
  }
}
