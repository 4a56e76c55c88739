#pragma once
// The editor window for tests: a TeamSetup opened on a stored setup of zolserver's demo team 7 (remote mode,
// logged in as demo) or on the local demo database (local mode, with or without a connection), with the test's
// step run once the window shows; the boxes, the login dialog and the settings as EditorTest has them.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ClassSquadSetup.h"
#include "EditorFixture.h"
#include "LocalDemo.h"
#include "TeamSetup.h"
#include "dao/Database.h"
#include "frmChangePlayerNumber.h"

namespace editor_test {

// The setup written to a setup file and cut down to its first nine positions, then read back.
inline std::shared_ptr<ClassSquadSetup> nineOf(ClassSquadSetup& setup, const std::string& path) {
  setup.SaveSetupToFile(path);
  std::vector<std::string> lines;
  {
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  lines[2] = "9\r";
  lines.erase(lines.begin() + 12, lines.begin() + 14);  // the players of positions 10 and 11
  const std::regex cell("^\"\\d#\\d\"\r?$");
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!std::regex_match(lines[i], cell)) continue;
    std::string& points = lines[i + 1];
    std::size_t end = 0;
    for (int values = 0; values < 18; ++values) end = points.find(',', end) + 1;
    points = points.substr(0, end) + "\r";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
  out.close();
  auto nine = std::make_shared<ClassSquadSetup>();
  nine->LoadSetupFromFile(path);
  return nine;
}

// Runs the step from inside the window's modal loop once it shows. (The modal driver, which expects the window,
// waits for an activation, which the offscreen platform gives a window only the first time it shows.)
inline void whenShown(forms::ModalDriver& driver, TeamSetup& window, std::function<void(TeamSetup&)> step) {
  driver.when("TeamSetup", [](QWidget&) {});
  auto* poll = new QTimer(&window);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, step] {
    if (!window.isVisible()) return;
    poll->stop();
    poll->deleteLater();
    QApplication::setActiveWindow(&window);  // as the user's window is, for keys and the focus
    step(window);
  });
  poll->start();
}

class TeamSetupFixture : public EditorTest {
 public:
  // The fixture's connection is logged in as demo, the manager of team 7.
  void SetUp() override {
    EditorTest::SetUp();
    LoggedInUserName("demo");
  }
  void TearDown() override {
    EXPECT_TRUE(driver.unexpected().empty()) << driver.unexpected().front();
    EXPECT_EQ(driver.pending(), 0u) << "a step never ran";
    EditorTest::TearDown();
  }

  // A stored setup of team 7 loaded as the setup list loads it.
  std::shared_ptr<ClassSquadSetup> demoSetup(std::int32_t setupNo = 1) {
    auto setup = std::make_shared<ClassSquadSetup>();
    setup->LoadFromZolRec(db, 7, setupNo, 0);
    return setup;
  }
  // The local demo database, made on first use; team 1's standard setup from it.
  const std::shared_ptr<dao::Database>& localDatabase() {
    if (!local_) local_ = demo::createLocalDemoDatabase(files_.file("local.db"));
    return local_;
  }
  std::shared_ptr<ClassSquadSetup> localSetup() {
    auto setup = std::make_shared<ClassSquadSetup>();
    setup->LoadStandardSetupFromDB(*localDatabase(), demo::kTeamWithSetups);
    return setup;
  }

  // Opens the window in remote mode (on the fixture's connection) and runs the step once it shows; the step
  // must close the window. Returns what the caller's variable holds afterwards.
  std::shared_ptr<ClassSquadSetup> editRemote(std::shared_ptr<ClassSquadSetup> setup,
                                              std::function<void(TeamSetup&)> step) {
    whenShown(step);
    window.EditSetup(tactics::DatabaseKind(db), setup, 7, "FC Beispiel");
    return setup;
  }
  // The same in local mode, with zolDB beside the local database (or none).
  std::shared_ptr<ClassSquadSetup> editLocal(std::shared_ptr<ClassSquadSetup> setup,
                                             const zol::clsZolConnection& zolDB,
                                             std::function<void(TeamSetup&)> step) {
    whenShown(step);
    window.EditSetup(tactics::DatabaseKind(localDatabase()), setup, demo::kTeamWithSetups, "FC Vastrel 04", zolDB);
    return setup;
  }

  void whenShown(std::function<void(TeamSetup&)> step) { editor_test::whenShown(driver, window, std::move(step)); }

  // Right-clicks the row through its window, as the window system delivers the click, chooses "&Nummer ändern" in
  // the menu that opens and runs step in the dialog.
  void changeNumber(QWidget& row, std::function<void(frmChangePlayerNumber&)> step) {
    driver.when("frmChangePlayerNumber", [step](QWidget& d) { step(static_cast<frmChangePlayerNumber&>(d)); });
    QTimer::singleShot(0, [] {
      QWidget* menu = QApplication::activePopupWidget();
      ASSERT_NE(menu, nullptr);
      QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(row.window()->windowHandle(), Qt::RightButton, {}, row.mapTo(row.window(), QPoint(20, 8)));
  }
  // Chooses the entry with the mouse through the menu bar: path holds the bar's menu, then the submenus.
  static void chooseFromMenu(TeamSetup& w, const std::vector<QMenu*>& path, const forms::MenuItem& entry) {
    QMenuBar& bar = *w.menuBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(path.front()->menuAction()).center());
    for (std::size_t i = 0; i < path.size(); ++i) {
      QMenu& menu = *path[i];
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); })) << menu.title().toStdString();
      const QPoint at = menu.actionGeometry(i + 1 < path.size() ? path[i + 1]->menuAction() : entry.action()).center();
      QTest::mouseMove(&menu, at);
      QTest::mouseClick(&menu, Qt::LeftButton, {}, at);
    }
  }

  // The texts of the boxes shown so far, one per line, and then forgotten.
  std::string takeBoxes() {
    std::string out;
    for (const auto& box : boxes.shown())
      out += box.text + " [" + std::to_string(box.style) + ", " + box.title + "]\n";
    boxes.clear();
    return out;
  }

  TeamSetup window;

 private:
  testing_support::TempDir files_;
  std::shared_ptr<dao::Database> local_;
};

}  // namespace editor_test
