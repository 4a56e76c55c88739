// The data-source chooser in the world of DataSourcesFixture.h.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <functional>

#include "Credentials.h"
#include "DataSourcesFixture.h"
#include "ErrorOf.h"
#include "OdbcDataSource.h"
#include "Screenshot.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "forms/Twips.h"
#include "frmSelectDataSources.h"

namespace {

using testing_support::probe;
using Step = editor_test::DataSourcesTest::Step;

using editor_test::kPassword;
using editor_test::select;
const std::string kInetFailure = "Der folgende Fehler ist bei der Internet-Kommunikation aufgetreten:";
const std::string kLocalFailure = "Der folgende Fehler ist beim Öffnen der lokalen Datenbank aufgetreten:";
constexpr int kRetryStyle = forms::style::RetryCancel + forms::style::Critical;

std::string boxText(const std::string& message, std::int32_t number, const std::string& description) {
  return message + "\r\rTechnische Informationen:\r" + std::to_string(number) + ": " + description;
}

// The path of the request's first line ("/Fulvanto/Zol/SetSession.php").
std::string pathOf(const std::string& request) {
  const std::size_t start = request.find(' ') + 1;
  return request.substr(start, request.find_first_of(" ?", start) - start);
}

// A key typed in the list, which has the focus.
void press(forms::ListBox& list, Qt::Key key) {
  list.setFocus();
  QTest::keyClick(&list, key);
}

void doubleClick(forms::ListBox& list, int row) {
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

class SelectDataSources : public editor_test::DataSourcesTest {
 protected:
  // The colour at the top-left corner of the list row in the dialog's screenshot, just inside the row.
  static QColor rowColour(const QImage& shot, QWidget& dialog, forms::ListBox& list, int row) {
    const QPoint at = list.viewport()->mapTo(&dialog, list.visualItemRect(list.item(row)).topLeft());
    return probe(shot, at.x() + 3, at.y() + 1);
  }

  std::vector<std::string> requestPaths() const {
    std::vector<std::string> paths;
    for (const std::string& r : server->receivedRequests()) paths.push_back(pathOf(r));
    return paths;
  }

};

// The driver manager keeps what it read of odbc.ini for some 20 seconds, found or not: the data source that is
// unknown here is looked up in a test program of its own, which runs only this test.
TEST_F(SelectDataSources, AnUnknownDataSourceGetsTheLocalFailureBox) {
  if (testing_support::OdbcDataSource::driverPath().empty()) GTEST_SKIP() << "the SQLite ODBC driver is missing";
  if (qEnvironmentVariableIsEmpty("FV_UNKNOWN_DATA_SOURCE")) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FV_UNKNOWN_DATA_SOURCE"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SelectDataSources.AnUnknownDataSourceGetsTheLocalFailureBox")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    return;
  }
  testing_support::OdbcDataSource(dir.path(), "Anders", odbcFile);
  boxes.queueAnswer(forms::answer::Retry);
  boxes.queueAnswer(forms::answer::Cancel);
  const auto db = choose([](frmSelectDataSources& d) {
    select(*d.lstLocalConfigs, 3);
    d.btnOK->click();
  });
  EXPECT_EQ(db, nullptr);
  ASSERT_EQ(boxes.shown().size(), 2u) << "Retry tried again";
  for (const forms::MessageRequest& box : boxes.shown()) {
    EXPECT_EQ(box.text.rfind(kLocalFailure + "\r\rTechnische Informationen:\r3146: ", 0), 0u) << box.text;
    EXPECT_EQ(box.style, kRetryStyle);
    EXPECT_EQ(box.title, "Fehler");
  }
}

TEST_F(SelectDataSources, ListsThePresetsFromTheSettingsBelowNoDatabase) {
  choose([&](frmSelectDataSources& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Datenbank-Verbindungen");
    EXPECT_TRUE(d.isModal());
    const std::string host = server->address();
    const std::vector<std::pair<std::string, std::int32_t>> inet{{"{no database}", -1}, {host, 0}, {"//" + host, 1}};
    const std::vector<std::pair<std::string, std::int32_t>> local{{"{no database}", -1},
                                                                  {"SQLite: " + projectFile, 0},
                                                                  {"SQLite: " + localFile, 1},
                                                                  {"MySQL (ODBC): //" + host + "/Fulvanto", 2}};
    for (const auto& [list, rows] : {std::pair{d.lstInetConfigs, inet}, {d.lstLocalConfigs, local}}) {
      SCOPED_TRACE(list->objectName().toStdString());
      ASSERT_EQ(list->listCount(), static_cast<int>(rows.size()));
      for (int i = 0; i < list->listCount(); ++i)
        EXPECT_EQ(std::pair(list->list(i), list->itemData(i)), rows[static_cast<std::size_t>(i)]);
      EXPECT_EQ(list->listIndex(), 0);
    }
    EXPECT_EQ(d.lblInet->caption(), "Internet:");
    EXPECT_EQ(d.lblLocal->caption(), "lokal:");
    EXPECT_TRUE(d.lblInet->font().bold());
    EXPECT_EQ(d.btnOK->caption(), "OK");
    EXPECT_EQ(d.btnCancel->caption(), "Cancel");
    EXPECT_EQ(d.size(), QSize(287, 213)) << "the inner area as designed, 4305 x 3195 twips; the frame goes around it";
    for (auto [control, place] : {std::pair<QWidget*, forms::TwipRect>{d.lstInetConfigs, {0, 480, 2055, 2205}},
                                  {d.lstLocalConfigs, {2160, 480, 2055, 2205}},
                                  {d.lblInet, {0, 120, 2055, 255}},
                                  {d.btnCancel, {2160, 2760, 975, 375}},
                                  {d.btnOK, {3240, 2760, 855, 375}}}) {
      const forms::TwipRect at = forms::geometry(*control);
      EXPECT_EQ(std::tuple(at.left, at.top, at.width, at.height),
                std::tuple(place.left, place.top, place.width, place.height))
          << control->objectName().toStdString();
    }

    select(*d.lstLocalConfigs, 3);
    const QImage shot = testing_support::screenshot(d, "select_data_sources");
    const QColor highlight = d.palette().color(QPalette::Highlight);
    EXPECT_TRUE(testing_support::near(rowColour(shot, d, *d.lstInetConfigs, 0), highlight, 40))
        << "{no database} chosen on the left";
    EXPECT_FALSE(testing_support::near(rowColour(shot, d, *d.lstInetConfigs, 1), highlight, 40));
    EXPECT_TRUE(testing_support::near(rowColour(shot, d, *d.lstLocalConfigs, 3), highlight, 40))
        << "the data source chosen on the right";
    EXPECT_FALSE(testing_support::near(rowColour(shot, d, *d.lstLocalConfigs, 0), highlight, 40));
    d.btnCancel->click();
  });
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SelectDataSources, PresetsWithoutSettingsTakeTheBuiltInServerAndFilesInTheHomeFolder) {
  TearDown();
  choose([&](frmSelectDataSources& d) {
    EXPECT_EQ(d.lstInetConfigs->list(1), "127.0.0.1:8080");
    EXPECT_EQ(d.lstInetConfigs->list(2), "//localhost");
    EXPECT_EQ(d.lstLocalConfigs->list(1), "SQLite: " + QDir::home().filePath("Fulvanto/ASP/App_Data/Fulvanto.db").toStdString());
    EXPECT_EQ(d.lstLocalConfigs->list(2), "SQLite: " + QDir::home().filePath("Fulvanto/Fulvanto.db").toStdString());
    EXPECT_EQ(d.lstLocalConfigs->list(3), "MySQL (ODBC): //localhost/Fulvanto");
    d.btnCancel->click();
  });
}

TEST_F(SelectDataSources, OpensWhatWasChosenAndStoresTheConnectionOnlyForAnInternetPreset) {
  if (testing_support::OdbcDataSource::driverPath().empty()) GTEST_SKIP() << "the SQLite ODBC driver is missing";
  struct Row {
    const char* name;
    Step step;
    std::string database;  // the file opened, "ODBC" for the data source, "" for none
    std::vector<std::string> logins;  // the requests' paths
  };
  const std::string root = "/SetSession.php";
  const std::string developer = "/Fulvanto/Zol/SetSession.php";
  const Row rows[] = {
      {"both on {no database}, OK", [](frmSelectDataSources& d) { d.btnOK->click(); }, "", {}},
      {"Cancel with both chosen",
       [](frmSelectDataSources& d) {
         select(*d.lstInetConfigs, 1);
         select(*d.lstLocalConfigs, 1);
         QTest::mouseClick(d.btnCancel, Qt::LeftButton);
       },
       "", {}},
      {"Esc with both chosen",
       [](frmSelectDataSources& d) {
         select(*d.lstInetConfigs, 2);
         select(*d.lstLocalConfigs, 3);
         press(*d.lstLocalConfigs, Qt::Key_Escape);
       },
       "", {}},
      {"the close box with both chosen",
       [](frmSelectDataSources& d) {
         select(*d.lstInetConfigs, 1);
         select(*d.lstLocalConfigs, 1);
         d.close();
       },
       "", {}},
      {"internet only: the public server, Enter",
       [](frmSelectDataSources& d) {
         select(*d.lstInetConfigs, 1);
         press(*d.lstInetConfigs, Qt::Key_Return);
       },
       "", {root}},
      {"internet only: a double click on the developer machine",
       [](frmSelectDataSources& d) { doubleClick(*d.lstInetConfigs, 2); }, "", {developer}},
      {"a double click on {no database} of the internet list",
       [](frmSelectDataSources& d) {
         select(*d.lstLocalConfigs, 1);
         doubleClick(*d.lstInetConfigs, 0);
       },
       "project", {}},
      {"local only: the project file",
       [](frmSelectDataSources& d) {
         select(*d.lstLocalConfigs, 1);
         QTest::mouseClick(d.btnOK, Qt::LeftButton);
       },
       "project", {}},
      {"local only: the data source",
       [](frmSelectDataSources& d) {
         select(*d.lstLocalConfigs, 3);
         d.btnOK->click();
       },
       "ODBC", {}},
      {"a double click on a local row does nothing",
       [](frmSelectDataSources& d) {
         doubleClick(*d.lstLocalConfigs, 1);
         EXPECT_TRUE(d.isVisible()) << "the dialog stays";
         EXPECT_EQ(d.lstLocalConfigs->listIndex(), 1);
         d.btnOK->click();
       },
       "project", {}},
      {"both",
       [](frmSelectDataSources& d) {
         select(*d.lstInetConfigs, 2);
         select(*d.lstLocalConfigs, 3);
         d.btnOK->click();
       },
       "ODBC", {developer}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    connection = before;
    server->clearReceivedRequests();
    const std::shared_ptr<dao::Database> db = choose(r.step);
    if (r.database.empty()) {
      EXPECT_EQ(db, nullptr);
    } else {
      ASSERT_NE(db, nullptr);
      EXPECT_EQ(db->isOdbc(), r.database == "ODBC");
      auto team = db->OpenRecordset("SELECT Name FROM Team WHERE TeamID = 1");
      EXPECT_EQ(team->Fields("Name").Value().toString(), "FC Vastrel 04") << "the demo database is open";
    }
    EXPECT_EQ(requestPaths(), r.logins);
    EXPECT_EQ(connectionStored(), !r.logins.empty());
    if (connectionStored()) {
      EXPECT_TRUE(connection.HasValidConnection());
      EXPECT_NE(server->receivedRequests().front().find("user=dervank"), std::string::npos);
    }
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(SelectDataSources, AnHttpErrorOffersRetryWhichTriesTheSameLoginAgain) {
  zolserver::Fault fault;
  fault.kind = zolserver::Fault::Kind::FatalError;
  fault.requests = 2;
  server->setFault(fault);
  boxes.queueAnswer(forms::answer::Retry);
  boxes.queueAnswer(forms::answer::Retry);
  const auto db = choose([](frmSelectDataSources& d) {
    select(*d.lstInetConfigs, 1);
    select(*d.lstLocalConfigs, 1);
    d.btnOK->click();
  });
  ASSERT_EQ(boxes.shown().size(), 2u);
  for (const forms::MessageRequest& box : boxes.shown()) {
    EXPECT_EQ(box.style, kRetryStyle);
    EXPECT_EQ(box.title, "Fehler");
    EXPECT_EQ(box.text.rfind(kInetFailure + "\r\rTechnische Informationen:\r-2147219412: HTTP Error occurred: ", 0), 0u)
        << box.text;
  }
  EXPECT_EQ(requestPaths(), std::vector<std::string>(3, "/SetSession.php"));
  EXPECT_TRUE(connectionStored());
  EXPECT_TRUE(connection.HasValidConnection()) << "the third attempt logged in";
  EXPECT_NE(db, nullptr) << "then the local database was opened";
}

TEST_F(SelectDataSources, AFailedLoginReturnsNoneAndStoresNoConnection) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
    int answer;
    std::string box;  // the start of the one box's text
    int style;
  };
  const Row rows[] = {
      {"an HTTP error, then Cancel",
       [this] {
         zolserver::Fault fault;
         fault.kind = zolserver::Fault::Kind::FatalError;
         server->setFault(fault);
       },
       forms::answer::Cancel, kInetFailure + "\r\rTechnische Informationen:\r-2147219412: HTTP Error occurred: ",
       kRetryStyle},
      {"scripts not found: no retry",
       [this] {
         presetSetting("InternetScriptPath", "/nowhere/");
         writeCredentials(server->address() + "/nowhere/ dervank " + kPassword + "\n", 0600);
       },
       forms::answer::Ok,
       boxText("Es ist ein Fehler aufgetreten.", -2147219413, "The required files"), forms::style::Critical},
      {"a refused login: no retry",
       [this] {
         writeCredentials(server->address() + "/ dervank falsch\n", 0600);
       },
       forms::answer::Ok,
       boxText("Es ist ein Fehler aufgetreten.", -2147219496, "Login failed: wrong user name or password."),
       forms::style::Critical},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server->clearFault();
    presetSetting("InternetScriptPath", "/");
    writeCredentials(standardCredentials(), 0600);
    r.arrange();
    boxes.clear();
    boxes.queueAnswer(r.answer);
    const auto db = choose([](frmSelectDataSources& d) {
      select(*d.lstInetConfigs, 1);
      select(*d.lstLocalConfigs, 1);
      d.btnOK->click();
    });
    EXPECT_EQ(db, nullptr) << "no local database opened either";
    EXPECT_FALSE(connectionStored());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text.rfind(r.box, 0), 0u) << boxes.shown()[0].text;
    EXPECT_EQ(boxes.shown()[0].style, r.style);
    EXPECT_EQ(boxes.shown()[0].title, "Fehler");
    EXPECT_EQ(boxes.shown()[0].text.find("falsch"), std::string::npos) << "no password shown";
  }
}

TEST_F(SelectDataSources, PasswordsComeOnlyFromACredentialsFileNobodyElseCanRead) {
  const std::string file = credentials::filePath();
  struct Row {
    const char* name;
    std::function<void()> arrange;
    std::int32_t number;
    std::string description;
  };
  const std::string refused = "The credentials file " + file + " is not used, as others may read or change it. "
                              "Make it a file of your own that only you can read and write (chmod 600).";
  const std::string lines = server->address() + "/ dervank " + kPassword + "\n";
  const Row rows[] = {
      {"readable by others", [&] { writeCredentials(lines, 0644); }, 70, refused},
      {"readable by the group", [&] { writeCredentials(lines, 0640); }, 70, refused},
      {"writable by others", [&] { writeCredentials(lines, 0602); }, 70, refused},
      {"missing", [&] { std::filesystem::remove(file); }, 53,
       "The credentials file " + file + " does not exist. Store the password there, on a line of the address, the "
       "user name and the password, readable only by you (chmod 600)."},
      {"no line for the preset",
       [&] { writeCredentials("127.0.0.1:1/ dervank " + std::string(kPassword) + "\n", 0600); }, 5,
       "The credentials file " + file + " holds no password for dervank at " + server->address() + "/."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.arrange();
    boxes.clear();
    server->clearReceivedRequests();
    const auto db = choose([](frmSelectDataSources& d) {
      select(*d.lstInetConfigs, 1);
      select(*d.lstLocalConfigs, 1);
      d.btnOK->click();
    });
    EXPECT_EQ(db, nullptr);
    EXPECT_FALSE(connectionStored());
    EXPECT_TRUE(server->receivedRequests().empty()) << "nothing sent";
    EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{
                                 {boxText("Es ist ein Fehler aufgetreten.", r.number, r.description),
                                  forms::style::Critical, "Fehler"}}));
  }
}

TEST_F(SelectDataSources, ALocalFailureOffersRetryAndCreatesNoFile) {
  if (testing_support::OdbcDataSource::driverPath().empty()) GTEST_SKIP() << "the SQLite ODBC driver is missing";
  const auto repairFile = [this] {
    std::filesystem::remove(localFile);
    demo::createLocalDemoDatabase(localFile);
  };
  struct Row {
    const char* name;
    int localRow;
    std::function<void()> spoil;
    std::function<void()> repair;
    std::string error;  // the number as the box shows it
  };
  const Row rows[] = {
      {"a missing file", 2, [this] { std::filesystem::remove(localFile); }, repairFile, "3024: "},
      {"no database", 2, [this] { testing_support::writeBytes(localFile, "keine Datenbank, nur Text\n"); },
       repairFile, "3343: "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (int answer : {forms::answer::Cancel, forms::answer::Retry}) {
      SCOPED_TRACE(answer == forms::answer::Retry ? "Retry" : "Cancel");
      r.spoil();
      boxes.clear();
      connection = before;
      boxes.queueAnswer(answer);
      // Put right while the box is shown: Retry then opens it.
      boxes.whileShown([&](const forms::MessageRequest&) {
        if (answer == forms::answer::Retry) r.repair();
      });
      const auto db = choose([&](frmSelectDataSources& d) {
        select(*d.lstInetConfigs, 1);
        select(*d.lstLocalConfigs, r.localRow);
        d.btnOK->click();
      });
      ASSERT_EQ(boxes.shown().size(), 1u);
      const forms::MessageRequest& box = boxes.shown()[0];
      EXPECT_EQ(box.text.rfind(kLocalFailure + "\r\rTechnische Informationen:\r" + r.error, 0), 0u) << box.text;
      EXPECT_EQ(box.style, kRetryStyle);
      EXPECT_EQ(box.title, "Fehler");
      EXPECT_TRUE(connectionStored()) << "the connection made before stays";
      EXPECT_EQ(db != nullptr, answer == forms::answer::Retry);
    }
  }
  boxes.whileShown({});
  std::filesystem::remove(localFile);
  boxes.queueAnswer(forms::answer::Cancel);
  choose([](frmSelectDataSources& d) {
    select(*d.lstLocalConfigs, 2);
    d.btnOK->click();
  });
  EXPECT_FALSE(std::filesystem::exists(localFile)) << "a missing file is not created";
}

TEST_F(SelectDataSources, OpensOnlyThroughItsMethod) {
  struct Row {
    const char* name;
    std::function<void()> open;
  };
  const Row rows[] = {
      {"load", [&] { dialog.load(); }},
      {"a modal show", [&] { dialog.showModal(); }},
      {"a modeless show", [&] { dialog.showModeless(); }},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      const rt::Error e = testing_support::errorFrom(r.open);
      EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x800407D9));
      EXPECT_EQ(e.source(), "frmSelectDataSource");
      EXPECT_EQ(e.description(), "Form mustbe called via the SelectDataSources() method!");
      EXPECT_FALSE(dialog.isVisible());
    }
    // After a run through the method the guard holds again.
    choose([](frmSelectDataSources& d) { d.btnCancel->click(); });
  }
}

}  // namespace
