#pragma once
// Tests against zolserver: the component registered in the test program's temporary registry, a
// server on a fresh demo database in-process, and a connection of the component logged in as demo/demo.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "ZolClient.h"
#include "ZolScripts.h"
#include "com/Api.h"
#include "runtime/Random.h"
#include "server/DemoDatabase.h"
#include "server/ZolServer.h"

namespace testing_support {

// Public throughout: the rows of parameterised tests use it too.
class ZolFixture : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    void* library = ::dlopen(ZOLRECORDSET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    const auto registerServer = reinterpret_cast<com::DllRegisterServerFn>(::dlsym(library, "DllRegisterServer"));
    ASSERT_EQ(registerServer(), com::S_OK);
    ::dlclose(library);
  }

  void SetUp() override {
    zolserver::createDatabase(dir_.file("zol.sqlite"));
    server_ = std::make_unique<zolserver::ZolServer>(zolserver::ServerOptions{dir_.file("zol.sqlite"), "/zol/"});
    server_->start();
    db = zol::clsZolConnection::Create();
    ASSERT_TRUE(db.SetConnection(server_->url(), "demo", "demo"));
    ends_ = db.Events().StopDataTransfer.connect([this](bool, std::int32_t, const std::string&) {
      ++requestsEnded_;
      if (afterRequest_) afterRequest_(requestsEnded_);
    });
    server_->clearReceivedRequests();
  }

  void TearDown() override { rt::Random::instance().setSource({}); }

  zolserver::ZolServer& server() { return *server_; }
  std::string url() const { return server_->url(); }

  // The requests the server received since the last clear, and their scripts.
  std::size_t requests() const { return server_->receivedRequests().size(); }
  std::vector<std::string> scripts() const { return scriptsOf(server_->receivedRequests()); }
  std::size_t count(const std::vector<std::string>& all, const std::string& script) const {
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), script));
  }

  // Runs after every request of `db` has ended, with the number of requests ended so far in this test.
  void afterRequest(std::function<void(int)> step) {
    requestsEnded_ = 0;
    afterRequest_ = std::move(step);
  }
  // The server answers the next request (only) with an error.
  void failNextRequest() {
    zolserver::Fault f;
    f.kind = zolserver::Fault::Kind::ErrorAnswer;
    f.text = "Lost connection to MySQL server during query";
    f.requests = 1;
    server_->setFault(f);
  }

  // The server holds its answer to the next request (only) until server().release(); the requests received so far
  // are forgotten, so that receivedRequests() tells when that request has arrived.
  void holdNextAnswer() {
    zolserver::Fault f;
    f.kind = zolserver::Fault::Kind::Delay;
    f.pause = zolserver::Fault::Held;
    f.requests = 1;
    server_->setFault(f);
    server_->clearReceivedRequests();
  }

  // A query the test itself sends (on a connection of its own, so that the counts above stay the model's).
  zol::clsZolRecordSet query(const std::string& sql) {
    if (!own_) {
      own_ = zol::clsZolConnection::Create();
      EXPECT_TRUE(own_.SetConnection(server_->url(), "demo", "demo"));
    }
    const auto rs = own_.ExecuteQuery(sql);
    EXPECT_TRUE(rs) << sql;
    return rs;
  }
  // One column of the first row, as text.
  std::string value(const std::string& sql, const char* column) {
    const auto rs = query(sql);
    return rs.Eof() ? "<no row>" : rs.Fields().Item(column).Value().toString();
  }
  // Sets one column of the rows of a query through the record set's edit cycle.
  void setColumn(const std::string& sql, const char* column, const rt::Variant& newValue) {
    const auto rs = query(sql);
    ASSERT_FALSE(rs.Eof()) << sql;
    do {
      rs.Edit();
      rs.Fields().Item(column).Value(newValue);
      rs.Update();
    } while (rs.MoveNext());
  }
  void deleteRows(const std::string& sql) {
    const auto rs = query(sql);
    while (!rs.Eof()) rs.Delete();
  }

  // The generator draws these numbers in turn (then 0), counting the draws.
  void drawFrom(std::vector<double> numbers) {
    draws = 0;
    rt::Random::instance().setSource([this, numbers = std::move(numbers)] {
      const std::size_t k = static_cast<std::size_t>(draws++);
      return k < numbers.size() ? numbers[k] : 0.0;
    });
  }

  zol::clsZolConnection db;
  int draws = 0;

 private:
  TempDir dir_;
  std::unique_ptr<zolserver::ZolServer> server_;
  rt::ScopedConnection ends_;
  int requestsEnded_ = 0;
  std::function<void(int)> afterRequest_;
  zol::clsZolConnection own_;
};

}  // namespace testing_support
