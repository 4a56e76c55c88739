#pragma once
// The five server scripts: login, query, insert, update and delete, each answering with its tagged text.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "FormFields.h"

namespace zolserver {

class Database;
class SessionTable;

// The error answer's text for an unknown or expired session; clients open a new session when they see it.
inline constexpr std::string_view SessionTimeoutMessage = "Session timeout - please log in again.";

class ScriptHandler {
 public:
  ScriptHandler(Database& database, SessionTable& sessions) : database_(database), sessions_(sessions) {}

  static bool isScript(std::string_view name);

  // The answer of the script to the parameters (names and values in UTF-8): "<ACK>..." or "<ERR>...", UTF-8.
  std::string run(std::string_view script, const std::vector<FormField>& parameters,
                  std::chrono::milliseconds sessionIdleTime);

 private:
  std::string setSession(const std::vector<FormField>& parameters, std::chrono::milliseconds sessionIdleTime);
  std::string executeQuery(const std::vector<FormField>& parameters);
  std::string insertRecord(const std::vector<FormField>& parameters);
  std::string updateRecord(const std::vector<FormField>& parameters);
  std::string deleteRecord(const std::vector<FormField>& parameters);

  Database& database_;
  SessionTable& sessions_;
};

}  // namespace zolserver
