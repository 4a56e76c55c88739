/*
 * Runs one server script and turns its outcome into the answer text. A client logs in first; the
 * other scripts need the session that the login opened. The script methods report a refusal by
 * throwing, and run turns every std::exception into an error answer. Parameters are looked up by
 * exact name, and a missing one ends the script before the database is called with it.
 */
#include "ScriptHandler.h"

#include "Database.h"
#include "Refusal.h"
#include "SessionTable.h"
#include "TaggedAnswer.h"

namespace zolserver {
namespace {

constexpr std::string_view SetSessionScript = "SetSession.php";
constexpr std::string_view ExecuteQueryScript = "ExecuteQuery.php";
constexpr std::string_view InsertRecordScript = "InsertRecord.php";
constexpr std::string_view UpdateRecordScript = "UpdateRecord.php";
constexpr std::string_view DeleteRecordScript = "DeleteRecord.php";

// Parameters of a write that are no column.
constexpr std::string_view SessionParameter = "zol_sess";
constexpr std::string_view TableParameter = "table";
constexpr std::string_view ConditionParameter = "SQL_WHERE_CONDITION";

// Only a missing parameter is refused; an empty value passes. The reference points into the
// parameters and lives as long as they do.
const std::string& required(const std::vector<FormField>& parameters, std::string_view name) {
  const std::string* value = findField(parameters, name);
  if (!value) throw Refusal("Missing parameter '" + std::string(name) + "'.");
  return *value;
}

// For an insert with "zol_sess", "table" and "Name" only "Name" is left. Order and repeated names
// are kept.
std::vector<FormField> columnValues(const std::vector<FormField>& parameters) {
  std::vector<FormField> values;
  for (const FormField& field : parameters)
    if (field.name != SessionParameter && field.name != TableParameter && field.name != ConditionParameter)
      values.push_back(field);
  return values;
}

}  // namespace

bool ScriptHandler::isScript(std::string_view name) {
  return name == SetSessionScript || name == ExecuteQueryScript || name == InsertRecordScript ||
         name == UpdateRecordScript || name == DeleteRecordScript;
}

std::string ScriptHandler::run(std::string_view script, const std::vector<FormField>& parameters,
                               std::chrono::milliseconds sessionIdleTime) {
  try {
    // The login comes before the session check because its caller has no session yet.
    if (script == SetSessionScript) return setSession(parameters, sessionIdleTime);
    const std::string* session = findField(parameters, SessionParameter);
    // A missing session parameter gets the same answer as an unknown session, so the client logs
    // in again in both cases.
    if (!session || !sessions_.use(*session, sessionIdleTime)) return errAnswer(SessionTimeoutMessage);
    if (script == ExecuteQueryScript) return executeQuery(parameters);
    if (script == InsertRecordScript) return insertRecord(parameters);
    if (script == UpdateRecordScript) return updateRecord(parameters);
    // Reached for any name not compared above, so the caller must check with isScript first, and a
    // script added there needs its own line here before this one.
    return deleteRecord(parameters);
  } catch (const Refusal& refusal) {
    // Refusal derives from std::exception, so it must be caught first; otherwise its text would
    // get the "Server error: " prefix.
    return errAnswer(refusal.what());
  } catch (const std::exception& failure) {
    return errAnswer(std::string("Server error: ") + failure.what());
  }
}

std::string ScriptHandler::setSession(const std::vector<FormField>& parameters,
                                      std::chrono::milliseconds sessionIdleTime) {
  const std::string& user = required(parameters, "user");
  const std::string& password = required(parameters, "pass");
  const auto stored = database_.passwordHash(user);
  if (!stored) spendVerificationTime(password);
  // Both failures share one message, so the answer does not tell whether the user name exists.
  if (!stored || !verifyPassword(password, *stored)) return errAnswer("Login failed: wrong user name or password.");
  return ackAnswer(sessions_.open(sessionIdleTime));
}

std::string ScriptHandler::executeQuery(const std::vector<FormField>& parameters) {
  // If the query throws, the "OK" part is dropped with the expression and the client sees only the
  // error answer.
  return ackAnswer("OK") + queryResultPayload(database_.query(required(parameters, "query")));
}

std::string ScriptHandler::insertRecord(const std::vector<FormField>& parameters) {
  const ResultRow row = database_.insert(required(parameters, TableParameter), columnValues(parameters));
  // The row returned by the database goes back to the client as the only row of the payload.
  return ackAnswer("OK") + insertResultPayload({row});
}

std::string ScriptHandler::updateRecord(const std::vector<FormField>& parameters) {
  // The arguments are evaluated before the call, so a missing condition stops the update instead
  // of widening it to the whole table.
  database_.update(required(parameters, TableParameter), columnValues(parameters),
                   required(parameters, ConditionParameter));
  return ackAnswer("OK");
}

std::string ScriptHandler::deleteRecord(const std::vector<FormField>& parameters) {
  database_.remove(required(parameters, TableParameter), required(parameters, ConditionParameter));
  return ackAnswer("OK");
}

}  // namespace zolserver
