// libZolRecordSet.so as its clients meet it: registered with the tool, created by class identifier, called
// through its interfaces and late bound, against zolserver on loopback.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpServer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Raised.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "ZolClient.h"
#include "com/Bstr.h"
#include "com/Client.h"
#include "com/Errors.h"
#include "com/Var.h"
#include "registry/Registry.h"
#include "server/DemoDatabase.h"
#include "server/ZolServer.h"

namespace {

using namespace com;
using testing_support::raisedBy;

constexpr const char* kTeamQuery = "SELECT * FROM Team WHERE UserID='demo'";
const std::string kLibrary = ZOLRECORDSET_LIBRARY;

bool registrationTool(bool unregister) {
  const std::string command = std::string(FVREGSVR) + (unregister ? " -u -s " : " -s ") + kLibrary;
  return std::system(command.c_str()) == 0;
}

std::optional<std::string> classesValue(const std::string& path, const std::string& name = "") {
  const auto key = reg::Key::open(reg::Hive::ClassesRoot, path);
  const auto value = key ? key->query(name) : std::nullopt;
  return value ? std::optional<std::string>(value->data) : std::nullopt;
}

// A temporary registry with the component registered by the tool, a zolserver on a fresh demo database, and
// a connection of the component.
class Component : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registrationTool(false));
    zolserver::createDatabase(dir_.file("zol.sqlite"));
    server_ = std::make_unique<zolserver::ZolServer>(zolserver::ServerOptions{dir_.file("zol.sqlite"), "/zol/"});
    server_->start();
    connection = zol::clsZolConnection::Create();
  }
  std::string url() const { return server_->url(); }
  zolserver::ZolServer& server() { return *server_; }
  void login() { ASSERT_TRUE(connection.SetConnection(url(), "demo", "demo")); }

  zol::clsZolConnection connection;

 private:
  testing_support::TempDir dir_;
  testing_support::ScopedEnv registry_{reg::FolderVariable, dir_.path().string()};
  std::unique_ptr<zolserver::ZolServer> server_;
};

TEST_F(Component, RegistrationWritesClassesTypeLibraryAndVersion) {
  struct Row {
    const char* clsid;
    const char* name;
  };
  const Row classes[] = {{"{B577A8A6-61C5-4EA7-96EA-E42142252F01}", "ZolRecordSet.clsZolRecordSet"},
                         {"{2EA32C80-0F65-4E41-877F-2A6BA40AA00A}", "ZolRecordSet.clsFields"},
                         {"{8CD03433-849E-4137-803C-E8B3E7405E5B}", "ZolRecordSet.clsField"},
                         {"{66CBAAB2-5995-4961-BDB9-866729B7888C}", "ZolRecordSet.clsZolConnection"},
                         {"{75001812-9402-4082-AE44-B5CA1AE8CFCF}", "ZolRecordSet.clsTransferInfo"},
                         {"{9DC0C3F1-E7BB-4AF2-9CF4-3832A848CF46}", "ZolRecordSet.clsFieldCondition"}};
  for (const Row& c : classes) {
    SCOPED_TRACE(c.name);
    const std::string key = std::string("CLSID\\") + c.clsid;
    EXPECT_EQ(classesValue(key), c.name);
    EXPECT_EQ(classesValue(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(classesValue(key + "\\TypeLib"), "{D7A01548-E939-48B1-A44A-EFB90239E296}");
    EXPECT_EQ(classesValue(key + "\\VERSION"), "17.0");
  }
  const std::string lib = "TypeLib\\{D7A01548-E939-48B1-A44A-EFB90239E296}\\11.0";
  EXPECT_EQ(classesValue(lib), "ZolRecordSet");
  const std::string info = lib + "\\VersionInfo";
  EXPECT_EQ(classesValue(info, "FileVersion"), "0.1.0.14");
  EXPECT_EQ(classesValue(info, "ShownVersion"), "0.01.0014");
  EXPECT_EQ(classesValue(info, "Language"), "0407");
  EXPECT_EQ(classesValue(info, "ProductName"), "ZolRecordSet");
  EXPECT_EQ(classesValue(info, "OriginalFilename"), "ZolRecordSet.dll");
  EXPECT_EQ(classesValue(info, "HelpFile"), "ZolRecordSet.chm");
  EXPECT_EQ(classesValue(info, "OLESelfRegister"), "");
}

TEST_F(Component, CreatedByClassIdentifierItQueriesTheServer) {
  login();
  EXPECT_TRUE(connection.HasValidConnection());
  const auto rs = connection.ExecuteQuery(kTeamQuery);
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_FALSE(rs.Eof());
  EXPECT_EQ(rs.Fields().Item("Name").Value().toString(), "FC Beispiel");
  EXPECT_TRUE(rs.Fields().Item("TeamID").Value() == rt::Variant(7));
  EXPECT_EQ(rs.Fields().Item(rt::Variant(2)).Name(), "Name");
  EXPECT_EQ(rs.Connection().get(), connection.get());
  EXPECT_EQ(rs.Source(), std::string(kTeamQuery) + ";");
  std::vector<std::string> names;
  for (const auto& f : rs.Fields().Items()) names.push_back(f.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"TeamID", "Name", "UserID"}));
  EXPECT_FALSE(rs.MoveNext());
  EXPECT_TRUE(rs.Eof());
}

TEST_F(Component, WritesThroughTheInterfaces) {
  login();
  const auto rs = connection.ExecuteQuery("SELECT * FROM TeamSetup WHERE TeamID=8");
  rs.AddNew();
  rs.Fields().Item("TeamID").Value(rt::Variant(8));
  rs.Fields().Item("SetupNo").Value(rt::Variant(1));
  rs.Fields().Item("Name").Value(rt::Variant("O'Brien \\ Ärger €"));
  rs.Update();
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.EditMode(), 0);
  const auto again = connection.ExecuteQuery("SELECT * FROM TeamSetup WHERE TeamID=8");
  EXPECT_EQ(again.Fields().Item("Name").Value().toString(), "O'Brien \\ Ärger €");
  again.Delete();
  EXPECT_EQ(connection.ExecuteQuery("SELECT * FROM TeamSetup WHERE TeamID=8").RecordCount(), 0);
}

TEST_F(Component, ObjectsKeepTheirIdentity) {
  login();
  const auto rs = connection.ExecuteQuery(kTeamQuery);
  EXPECT_EQ(rs.Fields().get(), rs.Fields().get());
  EXPECT_EQ(rs.Fields().Item("name").get(), rs.Fields().Item(rt::Variant(2)).get());
  const auto field = rs.Fields().Item("Name");
  rs.MoveNext();
  EXPECT_EQ(field.Value().toString(), "");  // a live view of the column
}

TEST_F(Component, UnregisteredItCannotBeCreated) {
  ASSERT_TRUE(registrationTool(true));
  const auto raised = raisedBy([] { zol::clsZolConnection::Create(); });
  EXPECT_EQ(raised.number, rt::err::CannotCreateObject);
  EXPECT_EQ(raised.description, "ActiveX component can't create object");
  EXPECT_FALSE(classesValue("CLSID\\{66CBAAB2-5995-4961-BDB9-866729B7888C}"));
  EXPECT_FALSE(classesValue("TypeLib\\{D7A01548-E939-48B1-A44A-EFB90239E296}"));
}

TEST_F(Component, OnlyTheThreeCreatableClassesAreCreated) {
  for (const CLSID& clsid : {zol::CLSID_clsZolRecordSet, zol::CLSID_clsFields, zol::CLSID_clsField}) {
    EXPECT_EQ(raisedBy([&] { createInstance<IDispatch>(clsid); }).number, rt::err::CannotCreateObject);
  }
  const auto info = createInstance<zol::_clsTransferInfo>(zol::CLSID_clsTransferInfo);
  VARIANT_BOOL finished = VARIANT_TRUE;
  ASSERT_EQ(info->get_Finished(&finished), S_OK);
  EXPECT_FALSE(isTrue(finished));  // created empty
  const auto condition = createInstance<zol::_clsFieldCondition>(zol::CLSID_clsFieldCondition);
  EXPECT_FALSE(invoke(condition.get(), 0x60030004, DISPATCH_METHOD, std::vector{rt::Variant(1)}).toBool());
  const auto withoutValue = raisedBy([&] { invoke(condition.get(), 0x60030004, DISPATCH_METHOD); });
  EXPECT_EQ(withoutValue.number, rt::err::ObjectNotSet);  // left out: the field's own value, and there is none
}

TEST_F(Component, LateBoundCalls) {
  IDispatch* c = connection.get();
  struct Row {
    const char* name;
    DISPID id;
  };
  for (const Row& r : {Row{"ExecuteQuery", 0x60030005}, Row{"setconnection", 0x60030007}, Row{"Cancel", 0x60030008},
                       Row{"HasValidConnection", 0x68030002}, Row{"CloseConnection", 0x6003000D}}) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(dispidOf(c, r.name), r.id);
  }
  // Three arguments: the database name is the default.
  EXPECT_TRUE(call(c, "SetConnection", {rt::Variant(url()), rt::Variant("demo"), rt::Variant("demo")}).toBool());
  EXPECT_NE(server().receivedRequests().back().find("\r\n\r\ndb_name=localhost&user=demo&pass=demo"),
            std::string::npos);

  const rt::Variant records = call(c, "ExecuteQuery", {rt::Variant(kTeamQuery)});
  IDispatch* rs = objectOf(records).query<IDispatch>().get();
  EXPECT_FALSE(get(rs, "EOF").toBool());
  const rt::Variant fields = get(rs, "Fields");
  IDispatch* f = objectOf(fields).query<IDispatch>().get();
  // Item and Value are the default members; the enumerator stands at -4.
  const rt::Variant field = invoke(f, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::vector{rt::Variant("Name")});
  IDispatch* nameField = objectOf(field).query<IDispatch>().get();
  EXPECT_EQ(invoke(nameField, DISPID_VALUE, DISPATCH_PROPERTYGET).toString(), "FC Beispiel");
  EXPECT_EQ(dispidOf(nameField, "Value"), DISPID_VALUE);
  const std::vector<rt::Variant> items = enumerate(f);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(get(objectOf(items[2]).query<IDispatch>().get(), "Name").toString(), "UserID");

  const auto outsideEdit = raisedBy([&] { put(nameField, "Value", rt::Variant("x")); });
  EXPECT_EQ(outsideEdit.number, rt::ObjectErrorBase + 2005);
  EXPECT_EQ(outsideEdit.source, "clsField");
  EXPECT_EQ(raisedBy([&] { call(c, "ExecuteQuery"); }).number, rt::err::WrongArgumentCount);
  EXPECT_EQ(raisedBy([&] { call(c, "Cancel", {rt::Variant(1)}); }).number, rt::err::WrongArgumentCount);
}

TEST_F(Component, ErrorsCrossUnchanged) {
  const auto noSession = raisedBy([&] { connection.ExecuteQuery(kTeamQuery); });
  EXPECT_EQ(noSession.number, rt::ObjectErrorBase + 2010);
  EXPECT_EQ(noSession.source, "ZolRecordSet");
  EXPECT_EQ(noSession.description, "The connection must be set first via the SetConnection() method!");
  const auto refused = raisedBy([&] { connection.SetConnection(url(), "demo", "wrong"); });
  EXPECT_EQ(refused.number, rt::ObjectErrorBase + 2008);
  EXPECT_EQ(refused.source, "ZolRecordSet");
  login();
  const auto rs = connection.ExecuteQuery(kTeamQuery);
  struct Row {
    const char* name;
    std::function<void()> call;
    std::int32_t number;
    const char* source;
    const char* description;
  };
  const Row rows[] = {
      {"unclosed quote", [&] { rs.FindFirst("Name='x"); }, 2009, "ParseCriteria", "Parse error: Quote was not closed!"},
      {"unknown operator", [&] { rs.FindFirst("Name==x"); }, 2009, "clsFieldCondition.Init()",
       "Unsupported operator: =="},
      {"unknown column", [&] { rs.FindFirst("Nope=1"); }, rt::ObjectErrorBase + 2030, "clsFields.Item()",
       "No such field: Nope"},
      {"no value", [&] { rs.FindFirst("TeamID=  "); }, 2009, "ParseCriteria", "Parse error: Value missing after TeamID=!"},
      {"no number", [&] { rs.FindFirst("TeamID=abc"); }, rt::err::TypeMismatch, "", "Type mismatch"},
      {"field index", [&] { rs.Fields().Item(rt::Variant(0)); }, rt::ObjectErrorBase + 2030, "clsFields.Item()",
       "Invalid field index: 0"},
      {"outside an edit", [&] { rs.Fields().Item("Name").Value(rt::Variant("x")); }, rt::ObjectErrorBase + 2005,
       "clsField", "Value cannot be changed if record is not in EditMode"},
      {"no edit cycle", [&] { rs.Update(); }, rt::ObjectErrorBase + 2006, "ZolRecordSet",
       "Calling update() without having called AddNew() or Edit() before"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto e = raisedBy(r.call);
    EXPECT_EQ(e.number, r.number);
    EXPECT_EQ(e.source, r.source);
    EXPECT_EQ(e.description, r.description);
  }
  const auto lateBound = raisedBy([&] { call(rs.get(), "FindFirst", {rt::Variant("Name='x")}); });
  EXPECT_EQ(lateBound.number, 2009);
  EXPECT_EQ(lateBound.source, "ParseCriteria");
  EXPECT_EQ(lateBound.description, "Parse error: Quote was not closed!");
}

TEST_F(Component, EventsReachTheSink) {
  login();
  std::vector<std::string> log;
  auto& events = connection.Events();
  events.StateChange.connect([&](std::int16_t s) { log.push_back("state " + std::to_string(s)); });
  events.StartDataTransfer.connect([&] { log.push_back("start"); });
  events.Progress.connect([&] {
    if (log.back() != "progress") log.push_back("progress");
  });
  events.StopDataTransfer.connect([&](bool cancelled, std::int32_t number, const std::string& text) {
    log.push_back("stop " + std::to_string(cancelled) + " " + std::to_string(number) + " " + text);
  });
  ASSERT_TRUE(connection.ExecuteQuery(kTeamQuery));
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log.front(), "state 6");
  EXPECT_EQ(log.back(), "stop 0 0 ");
  EXPECT_NE(std::find(log.begin(), log.end(), "progress"), log.end());

  // A handler's failure stays with the sink: the request and the later handlers go on.
  log.clear();
  events.StartDataTransfer.connect([] { rt::raise(2009, "handler", "refused by the client"); });
  events.StartDataTransfer.connect([&] { log.push_back("after"); });
  EXPECT_TRUE(connection.ExecuteQuery(kTeamQuery));
  EXPECT_EQ(std::count(log.begin(), log.end(), "after"), 0);  // a handler's exception ends that event's run
  EXPECT_EQ(log.back(), "stop 0 0 ");
  EXPECT_FALSE(connection.IsBusy());
}

TEST_F(Component, CancelAndBusyThroughTheInterfaces) {
  login();
  zolserver::Fault endless;
  endless.kind = zolserver::Fault::Kind::Endless;
  server().setFault(endless);
  bool busySeen = false;
  connection.Events().Progress.connect([&] {
    busySeen = connection.IsBusy();
    EXPECT_EQ(raisedBy([&] { connection.ExecuteQuery(kTeamQuery); }).number, rt::ObjectErrorBase + 2009);
    connection.Cancel();
  });
  EXPECT_FALSE(connection.ExecuteQuery(kTeamQuery));  // Nothing after Cancel
  EXPECT_TRUE(busySeen);
  EXPECT_FALSE(connection.IsBusy());
}

TEST_F(Component, TheTimeoutSettingShortensTheWaitForAnAnswer) {
  // Long enough for the login's password hashing on a loaded machine, short enough for the silence.
  const testing_support::ScopedEnv shortWait{"FV_ZOL_TIMEOUT_MS", "1000"};
  const auto timed = zol::clsZolConnection::Create();
  ASSERT_TRUE(timed.SetConnection(url(), "demo", "demo"));
  std::vector<std::int32_t> ends;
  timed.Events().StopDataTransfer.connect([&](bool, std::int32_t number, const std::string&) { ends.push_back(number); });
  zolserver::Fault silence;
  silence.kind = zolserver::Fault::Kind::Silence;
  server().setFault(silence);
  EXPECT_FALSE(timed.ExecuteQuery(kTeamQuery));
  EXPECT_EQ(ends, (std::vector<std::int32_t>{rt::ObjectErrorBase + 2093}));
  server().clearFault();
  EXPECT_TRUE(timed.ExecuteQuery(kTeamQuery));
  for (const char* ignored : {"0", "-5", "1.5", "many"}) {
    SCOPED_TRACE(ignored);
    const testing_support::ScopedEnv setting{"FV_ZOL_TIMEOUT_MS", ignored};
    const auto c = zol::clsZolConnection::Create();
    ASSERT_TRUE(c.SetConnection(url(), "demo", "demo"));
    zolserver::Fault delay;
    delay.kind = zolserver::Fault::Kind::Delay;
    delay.pause = std::chrono::milliseconds(150);
    server().setFault(delay);
    EXPECT_TRUE(c.ExecuteQuery(kTeamQuery)) << "the 30 seconds hold";
    server().clearFault();
  }
}

TEST_F(Component, WithoutAnApplicationObjectItRefusesAtOnce) {
  const testing_support::ScopedEnv shortWait{"FV_ZOL_TIMEOUT_MS", "200"};
  QProcess client;
  client.start(WITHOUT_APPLICATION, {QString::fromStdString(url())});
  ASSERT_TRUE(client.waitForStarted(5000));
  const bool ended = client.waitForFinished(10000);
  if (!ended) client.kill();
  client.waitForFinished();
  ASSERT_TRUE(ended) << "SetConnection did not return";
  EXPECT_TRUE(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0)
      << client.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(client.readAllStandardOutput()).split('\n');
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0].toStdString(), std::to_string(rt::ObjectErrorBase + 2096));
  EXPECT_EQ(lines[1].toStdString(), "ZolRecordSet");
  EXPECT_EQ(lines[2].toStdString(),
            "The connection needs a running application object (QCoreApplication or QApplication) to wait for the "
            "server.");
  EXPECT_TRUE(server().receivedRequests().empty());
}

TEST_F(Component, LastReferenceDroppedInAHandler) {
  login();
  auto held = std::make_unique<zol::clsZolConnection>(connection);
  connection = {};
  held->Events().Progress.connect([&] { held.reset(); });
  const zol::clsZolConnection keep = *held;  // the call needs a handle of its own for its duration
  const auto rs = keep.ExecuteQuery(kTeamQuery);
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs.Fields().Item("Name").Value().toString(), "FC Beispiel");
  EXPECT_FALSE(held);
}

TEST_F(Component, SocketErrorsShowTheHostsBox) {
  std::vector<std::string> boxes;
  zol::SetMessageBoxHandler([&](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
  std::uint16_t port = 0;
  {
    QTcpServer unused;
    unused.listen(QHostAddress::LocalHost, 0);
    port = unused.serverPort();
  }
  const auto raised = raisedBy([&] { connection.SetConnection("127.0.0.1:" + std::to_string(port), "a", "b"); });
  zol::SetMessageBoxHandler(nullptr);
  EXPECT_EQ(raised.number, 10061);
  EXPECT_EQ(raised.source, "ZolRecordSet");
  EXPECT_EQ(raised.description, "Connection is forcefully rejected");
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       "Fehler: 10061: Connection is forcefully rejected\nSCode: -2146818227\nSource: Winsock1"}));
}

TEST_F(Component, UnloadCountAnswersNoWhileObjectsOrLocksAreOutstanding) {
  void* library = ::dlopen(kLibrary.c_str(), RTLD_NOW);
  ASSERT_TRUE(library);
  const auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(::dlsym(library, "DllCanUnloadNow"));
  connection = {};
  EXPECT_EQ(canUnload(), S_OK);
  {
    const auto other = zol::clsZolConnection::Create();
    EXPECT_EQ(canUnload(), S_FALSE);
  }
  EXPECT_EQ(canUnload(), S_OK);
  Ptr<IClassFactory> factory;
  ASSERT_EQ(fvcom_get_class_object(&zol::CLSID_clsZolConnection, &IClassFactory::iid, factory.outVoid()), S_OK);
  factory->LockServer(1);
  factory.reset();
  EXPECT_EQ(canUnload(), S_FALSE);
  ASSERT_EQ(fvcom_get_class_object(&zol::CLSID_clsZolConnection, &IClassFactory::iid, factory.outVoid()), S_OK);
  factory->LockServer(0);
  factory.reset();
  EXPECT_EQ(canUnload(), S_OK);
  ::dlclose(library);
}

}  // namespace
