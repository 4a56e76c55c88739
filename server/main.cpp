// zolserver: the stand-in for the game's web server, on a loopback address unless told otherwise.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "Database.h"
#include "DemoDatabase.h"
#include "Fault.h"
#include "PasswordHash.h"
#include "ServerControl.h"
#include "ServerCore.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {

using namespace zolserver;

// Where to listen, already checked; port 0 lets the system pick a free one.
struct ListenAddress {
  QHostAddress host;
  quint16 port = 0;
};

// "127.0.0.1:8080", "[::1]:0", "localhost:80".
ListenAddress parseListen(const std::string& text) {
  // The last colon separates the port, as an IPv6 address has colons of its own: "[::1]:0" splits
  // at 5 into "[::1]" and "0", and the host then loses its brackets.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) rt::raise(rt::err::InvalidArgument, "zolserver", "--listen needs HOST:PORT");
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // QHostAddress parses addresses and looks up no names, so this one name is translated by hand.
  if (host == "localhost") host = "127.0.0.1";
  ListenAddress address;
  if (!address.host.setAddress(QString::fromStdString(host)))
    rt::raise(rt::err::InvalidArgument, "zolserver", "No IP address: " + host);
  const std::int32_t port = rt::parseInt32(text.substr(colon + 1));
  // Checked before the cast to 16 bits, which would turn 65536 into 0 and so into a free port of
  // the system's choice.
  if (port < 0 || port > 65535) rt::raise(rt::err::InvalidArgument, "zolserver", "No port: " + text.substr(colon + 1));
  address.port = static_cast<quint16>(port);
  return address;
}

std::string addressText(const QHostAddress& host, quint16 port) {
  const std::string ip = host.toString().toStdString();
  // An IPv6 address gets brackets, or its colons would run into the one before the port.
  return (host.protocol() == QAbstractSocket::IPv6Protocol ? "[" + ip + "]" : ip) + ":" + std::to_string(port);
}

// The password comes from the first line of standard input, so that it shows in no process list.
int setPassword(const std::string& database, const std::string& user) {
  std::string password;
  std::getline(std::cin, password);
  // Input with Windows line ends leaves a carriage return, which would otherwise become part of
  // the hashed password.
  if (!password.empty() && password.back() == '\r') password.pop_back();
  Database db(database);
  db.setPasswordHash(user, hashPassword(password));
  return 0;
}

// Chooses the mode from the options: store a password and end, create database files and end, or
// serve until the event loop stops. Bad values raise rt::Error, which main() reports.
int run(QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Stand-in for the game's web server: SetSession.php, ExecuteQuery.php, "
      "InsertRecord.php, UpdateRecord.php and DeleteRecord.php over SQLite.");
  parser.addHelpOption();
  const QCommandLineOption listen("listen", "Serve on HOST:PORT (an IP address; port 0 picks one).", "HOST:PORT",
                                  "127.0.0.1:8080");
  const QCommandLineOption db("db", "The database file to serve (on 127.0.0.1:8080 without --listen).", "FILE");
  const QCommandLineOption initDemo("init-demo", "Create FILE anew with the demo data (and serve it with --listen).",
                                    "FILE");
  const QCommandLineOption initSchema("init-schema", "Create FILE anew with the empty tables.", "FILE");
  const QCommandLineOption password("set-password", "Store the password read from standard input for USER in --db.",
                                    "USER");
  const QCommandLineOption prefix("prefix", "The scripts' folder (\"/\" always works too).", "PATH", "/zol/");
  const QCommandLineOption idle("session-idle", "Sessions expire after SECONDS without use.", "SECONDS", "1800");
  const QCommandLineOption fault("fault",
                                 "Misbehave for tests: split, header-first, delay, silence, trickle, endless, "
                                 "404, 500, garbage, session-timeout, keep-alive, close, error (see Fault.h).",
                                 "MODE");
  parser.addOptions({listen, db, initDemo, initSchema, password, prefix, idle, fault});
  // Ends the program itself after --help or an unknown option.
  parser.process(app);

  const std::string dbFile = parser.value(db).toStdString();
  // Comes first and returns, so --init-demo, --init-schema and --listen have no effect beside it.
  if (parser.isSet(password)) {
    if (dbFile.empty()) rt::raise(rt::err::InvalidArgument, "zolserver", "--set-password needs --db FILE");
    return setPassword(dbFile, parser.value(password).toStdString());
  }
  if (parser.isSet(initSchema)) createDatabase(parser.value(initSchema).toStdString(), DatabaseContent::Schema);
  if (parser.isSet(initDemo)) createDatabase(parser.value(initDemo).toStdString(), DatabaseContent::Demo);
  // isSet() ignores default values, so the default address does not count as a wish to serve. With
  // --init-demo alone the file is created and the program ends; with --db alone it serves on the
  // default address.
  if (!parser.isSet(listen) && dbFile.empty()) {
    if (parser.isSet(initSchema) || parser.isSet(initDemo)) return 0;
    // Ends the program with exit code 2 and does not return.
    parser.showHelp(2);
  }

  ServerOptions options;
  // --db wins over the demo file. A file from --init-schema is not served by itself: it has to be
  // named with --db as well.
  options.database = !dbFile.empty() ? dbFile : parser.value(initDemo).toStdString();
  if (options.database.empty()) rt::raise(rt::err::InvalidArgument, "zolserver", "--listen needs --db FILE");
  options.prefix = parser.value(prefix).toStdString();
  auto control = std::make_shared<ServerControl>();
  control->setSessionIdleTime(std::chrono::seconds(rt::parseInt32(parser.value(idle).toStdString())));
  if (parser.isSet(fault)) control->setFault(Fault::parse(parser.value(fault).toStdString()));

  const ListenAddress address = parseListen(parser.value(listen).toStdString());
  // Lives on this stack frame, and so until exec() returns; it runs on the main thread, without a
  // ZolServer.
  ServerCore core(options, control);
  core.listen(address.host, address.port);
  // Printed only once the server listens, so a parent process may connect as soon as it reads the
  // line. The port is asked from the core, since 0 may have been given. ServerProcess parses this
  // exact wording, and std::endl flushes it, as output to a pipe would otherwise stay in the
  // buffer.
  std::cout << "listening on " << addressText(core.address(), core.port()) << std::endl;
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("zolserver");
  try {
    // The application object above must exist before this, as the command line parser and the
    // event loop use it.
    return run(app);
  } catch (const rt::Error& error) {
    std::cerr << "zolserver: " << error.description() << "\n";
    return 1;
  }
}
