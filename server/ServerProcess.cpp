/*
 * Starts the server program as a child and reads its standard output until the first whole line
 * arrives. That line must begin with the greeting; what follows it is the port the child listens
 * on, which address() then reports. A child that stays silent or says something else is killed,
 * and the error carries what it wrote to standard error.
 */
#include "ServerProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace zolserver {
namespace {

constexpr std::string_view Greeting = "listening on 127.0.0.1:";

}  // namespace

std::string ServerProcess::program() { return ZOLSERVER_PROGRAM; }

ServerProcess::ServerProcess(const std::string& database, const std::vector<std::string>& arguments)
    : process_(std::make_unique<QProcess>()) {
  QStringList list{"--listen", "127.0.0.1:0", "--db", QString::fromStdString(database)};
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  process_->start(QString::fromStdString(program()), list);
  const auto fail = [this](const std::string& why) {
    process_->kill();
    // Waits for the end first, so that the standard error read next is complete.
    process_->waitForFinished();
    const std::string errors = process_->readAllStandardError().toStdString();
    rt::raise(rt::err::CannotCreateObject, "ServerProcess", "zolserver " + why + (errors.empty() ? "" : ": " + errors));
  };
  QDeadlineTimer deadline(10000);
  // A partial line keeps the loop waiting, within the same 10 s. A child that ends makes the wait
  // fail early.
  while (!process_->canReadLine())
    if (deadline.hasExpired() || !process_->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
      fail("did not start");
  const std::string line = process_->readLine().trimmed().toStdString();
  if (!line.starts_with(Greeting)) fail("said \"" + line + "\"");
  port_ = static_cast<std::uint16_t>(rt::parseInt32(line.substr(Greeting.size())));
}

ServerProcess::~ServerProcess() {
  process_->terminate();
  if (!process_->waitForFinished(5000)) {
    process_->kill();
    process_->waitForFinished();
  }
}

std::string ServerProcess::address() const { return "127.0.0.1:" + std::to_string(port_); }

}  // namespace zolserver
