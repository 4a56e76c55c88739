#pragma once
// A zolserver on a fresh demo database in-process, a connection to it, and a log of the connection's events
// and of the socket error boxes it showed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Raised.h"
#include "TempDir.h"
#include "ZolScripts.h"
#include "clsZolConnection.h"
#include "clsZolRecordSet.h"
#include "server/DemoDatabase.h"
#include "server/ZolServer.h"

namespace testing_support {

using Entries = std::vector<std::string>;
using Kind = zolserver::Fault::Kind;

// The events of one connection as text: "state 6", "start", "progress" (once for a run of them), "stop 0 0 ".
class EventLog {
 public:
  explicit EventLog(clsZolConnection& c) {
    c.StateChange.connect([this](std::int16_t s) { add("state " + std::to_string(s)); });
    c.StartDataTransfer.connect([this] { add("start"); });
    c.Progress.connect([this] {
      ++progress;
      if (entries.empty() || entries.back() != "progress") add("progress");
    });
    c.StopDataTransfer.connect([this](bool cancelled, std::int32_t number, const std::string& description) {
      add("stop " + std::to_string(cancelled) + " " + std::to_string(number) + " " + description);
    });
  }
  void add(std::string e) { entries.push_back(std::move(e)); }
  void clear() {
    entries.clear();
    progress = 0;
  }
  std::vector<std::string> entries;
  int progress = 0;
};

class ZolServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zolserver::createDatabase(dir_.file("zol.sqlite"));
    server_ = std::make_unique<zolserver::ZolServer>(zolserver::ServerOptions{dir_.file("zol.sqlite"), "/zol/"});
    server_->start();
    connection = clsZolConnection::Create();
    log = std::make_unique<EventLog>(*connection);
    clsZolConnection::SetMessageBoxHandler(
        [this](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
  }
  void TearDown() override { clsZolConnection::SetMessageBoxHandler(nullptr); }

  zolserver::ZolServer& server() { return *server_; }
  std::string url() const { return server_->url(); }
  void login(const std::string& user = "demo", const std::string& password = "demo") {
    ASSERT_TRUE(connection->SetConnection(url(), user, password));
    log->clear();
    server_->clearReceivedRequests();
  }
  std::shared_ptr<clsZolRecordSet> query(const std::string& sql) { return connection->ExecuteQuery(sql); }
  void setFault(zolserver::Fault::Kind kind, int requests = 0, const std::string& script = {}) {
    zolserver::Fault f;
    f.kind = kind;
    f.requests = requests;
    f.script = script;
    server_->setFault(f);
  }
  // The scripts of the requests the server received since the last clear.
  std::vector<std::string> scripts() const { return testing_support::scriptsOf(server_->receivedRequests()); }
  // Only the row writes among them.
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (auto& s : scripts())
      if (s != "ExecuteQuery.php" && s != "SetSession.php") out.push_back(s);
    return out;
  }
  static rt::Variant value(const std::shared_ptr<clsZolRecordSet>& rs, const char* column) {
    return rs->Fields()->Item(rt::Variant(column))->Value();
  }

  std::shared_ptr<clsZolConnection> connection;
  std::unique_ptr<EventLog> log;
  std::vector<std::string> boxes;

 private:
  TempDir dir_;
  std::unique_ptr<zolserver::ZolServer> server_;
};

}  // namespace testing_support
