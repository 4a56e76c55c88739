#pragma once
// The zolserver program as a child process of a test: started on a free loopback port, ended with the object.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QProcess;

namespace zolserver {

class ServerProcess {
 public:
  // Runs "zolserver --listen 127.0.0.1:0 --db DATABASE" plus the further arguments (such as "--fault", "404")
  // and waits up to 10 s for its first line "listening on 127.0.0.1:PORT". rt::Error 429 when it does not
  // start or ends first (the description holds what it wrote to standard error).
  explicit ServerProcess(const std::string& database, const std::vector<std::string>& arguments = {});
  // Ends the process.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return port_; }
  // "127.0.0.1:PORT"
  std::string address() const;
  // The server address as a client configures it: "127.0.0.1:PORT/zol".
  std::string url() const { return address() + "/zol"; }

  // The path of the zolserver program in the build.
  static std::string program();

 private:
  std::unique_ptr<QProcess> process_;
  std::uint16_t port_ = 0;
};

}  // namespace zolserver
