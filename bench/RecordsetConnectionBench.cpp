// The connection against zolserver on loopback: CPU used while the server delays its answer, and a query of a
// 10,000-row position table against a bare QTcpSocket reading the same answer to its close. The server runs as
// a process of its own, as a web server would, so that its memory does not share this process's allocator.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpSocket>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>
#include <string>

#include "TempDir.h"
#include "WireRequest.h"
#include "clsZolConnection.h"
#include "clsZolRecordSet.h"
#include "runtime/Convert.h"
#include "server/DemoDatabase.h"
#include "server/ServerProcess.h"

namespace {

constexpr int kRows = 10000;
// Must select exactly the rows that addPositionRows adds, whose TeamID starts at 1000, because
// LargeAnswer_ExecuteQuery compares the count with kRows.
constexpr const char* kLargeQuery = "SELECT * FROM SetupOffPosition WHERE TeamID>=1000";

// 10,000 position rows of full-precision coordinates, added to the demo database.
void addPositionRows(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  std::string sql = "INSERT INTO SetupOffPosition VALUES (?, ?, ?";
  // With the three keys this makes 74 parameters: 3 keys, 70 coordinates and the PlayerID.
  for (int k = 0; k < 71; ++k) sql += ", ?";
  sql += ")";
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> coordinate(0.0, 1.0);
  // One transaction around all the inserts; without it SQLite would commit each row by itself,
  // which is far slower.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int r = 0; r < kRows; ++r) {
    // The keys run through 11 positions, then 10 setups, then the teams, so no triple repeats. The
    // last row, 9999, gets 1090, 9 and 1.
    sqlite3_bind_int(insert, 1, 1000 + r / 110);
    sqlite3_bind_int(insert, 2, r / 11 % 10);
    sqlite3_bind_int(insert, 3, r % 11 + 1);
    // SQLite numbers parameters from 1, so the coordinates take 4 to 73 and the PlayerID takes 74.
    for (int k = 0; k < 70; ++k) sqlite3_bind_double(insert, 4 + k, coordinate(random));
    sqlite3_bind_int(insert, 74, 50000 + r);
    sqlite3_step(insert);
    // A stepped statement must be reset before it can be bound and run again.
    sqlite3_reset(insert);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // The statement goes first, as sqlite3_close refuses to close a database that still has one
  // open.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

// A temporary database, a server process working on it and a connection logged on to that server.
// The database is filled before the process starts. Members are destroyed in reverse order, so the
// connection goes first, then the process, and the folder with the database last.
struct Server {
  explicit Server(const std::vector<std::string>& arguments = {}) {
    zolserver::createDatabase(dir.file("zol.sqlite"));
    addPositionRows(dir.file("zol.sqlite"));
    server = std::make_unique<zolserver::ServerProcess>(dir.file("zol.sqlite"), arguments);
    connection = clsZolConnection::Create();
    connection->SetConnection(server->url(), "demo", "demo");
  }
  testing_support::TempDir dir;
  std::unique_ptr<zolserver::ServerProcess> server;
  std::shared_ptr<clsZolConnection> connection;
};

// Started by the first call and then shared by the large-answer benchmarks, so the database is
// filled once for both.
Server& server() {
  static Server s;
  return s;
}

// A server that holds every query's answer back for 2 seconds.
Server& delayingServer() {
  // A process of its own, so the pause does not touch the queries sent to server().
  static Server s({"--fault", "delay:pause=2000:script=ExecuteQuery.php"});
  return s;
}

// Everything the server sends for one request, read by a bare socket until the server closes.
std::size_t bareExchange(std::uint16_t port, const std::string& request) {
  QTcpSocket socket;
  QEventLoop loop;
  std::size_t received = 0;
  // The request can be written only once the connection stands, so the signal starts it while the
  // event loop below runs.
  QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request.data(), qint64(request.size())); });
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += std::size_t(socket.readAll().size()); });
  // The server's close marks the end of the answer; no length is read from its header.
  QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
  socket.connectToHost("127.0.0.1", port);
  loop.exec();
  // Adds what is still buffered after the last readyRead.
  return received + std::size_t(socket.readAll().size());
}

// Logs on over a bare socket, in the same way as bareExchange but keeping the text, and returns
// the session found between the ACK tags.
std::string bareSession(std::uint16_t port) {
  QTcpSocket socket;
  QEventLoop loop;
  std::string answer;
  const std::string login = zol::sessionRequest(zol::parseServerAddress(server().server->url()), "", "demo", "demo");
  QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(login.data(), qint64(login.size())); });
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll().toStdString(); });
  QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
  socket.connectToHost("127.0.0.1", port);
  loop.exec();
  // 5 is the length of "<ACK>", so "<ACK>abc</ACK>" yields "abc".
  const auto start = answer.find("<ACK>") + 5;
  return answer.substr(start, answer.find("</ACK>") - start);
}

// CPU time of the calling thread alone. Time spent blocked does not count, so a wait that polls
// shows up and one that sleeps hardly does.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Relates the CPU time used by this thread to the wall time while ExecuteQuery waits for the
// delayed answer.
void DelayedAnswer_ExecuteQuery(benchmark::State& state) {
  Server& s = delayingServer();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpu0 = threadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    if (!s.connection->ExecuteQuery("SELECT * FROM Team")) state.SkipWithError("no answer");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += threadCpuSeconds() - cpu0;
  }
  // Summed over all iterations: 0.06 s of CPU in 6 s of waiting give 0.01.
  state.counters["cpu_share_of_one_core"] = cpu / wall;
}

void LargeAnswer_QTcpSocket_reference(benchmark::State& state) {
  Server& s = server();
  const auto to = zol::parseServerAddress(s.server->url());
  // Session and request are prepared once, outside the loop, so the logon is not timed. Each
  // iteration then opens a new connection for the same request.
  const std::string request = zol::queryRequest(to, bareSession(s.server->port()), URLEncode(kLargeQuery));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = bareExchange(s.server->port(), request);
  state.counters["answer_MB"] = double(bytes) / 1e6;
}

void LargeAnswer_ExecuteQuery(benchmark::State& state) {
  Server& s = server();
  for (auto _ : state) {
    const auto rs = s.connection->ExecuteQuery(kLargeQuery);
    // A missing answer and a short one both count as errors, so a fast but incomplete read cannot
    // pass as a result.
    if (!rs || rs->RecordCount() != kRows) state.SkipWithError("rows lost");
  }
}

}  // namespace

// Each iteration waits about 2 seconds, so the count is fixed at three.
BENCHMARK(DelayedAnswer_ExecuteQuery)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// Wall time decides here, since much of the work is done by the server process and would not
// appear in this process's CPU time.
BENCHMARK(LargeAnswer_QTcpSocket_reference)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(LargeAnswer_ExecuteQuery)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

int main(int argc, char** argv) {
  // Sockets and event loops need the application object, so it is created before any benchmark
  // runs, which is why BENCHMARK_MAIN is not used.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
