/*
 * Builds the text that goes with an error number and throws the two together. raise gets the text
 * from describe and passes number, source and text on to the runtime's own raise, so a dao error
 * travels the same way as a runtime one.
 */
#include "DaoError.h"

#include "runtime/Error.h"

namespace dao {

std::string describe(std::int32_t number, const std::string& subject) {
  switch (number) {
    // The subject is the whole text here, so an empty subject gives an empty message; the ODBC
    // case below has a fixed text to fall back on.
    case err::EngineFailure: return subject;
    case err::InvalidArgument: return "Invalid argument.";
    case err::UpdateWithoutEdit: return "Update or CancelUpdate without AddNew or Edit.";
    case err::NoCurrentRecord: return "No current record.";
    case err::FileNotFound: return "Could not find file '" + subject + "'.";
    case err::ReadOnly: return "Cannot update. Database or object is read-only.";
    case err::NoTransaction:
      return "You tried to commit or rollback a transaction without first beginning a transaction.";
    case err::UnknownFieldName:
      return "The database engine does not recognize '" + subject + "' as a valid field name or expression.";
    case err::ExpressionSyntax: return "Syntax error in expression.";
    case err::OdbcCallFailed: return subject.empty() ? "ODBC--call failed." : "ODBC--call failed. " + subject;
    case err::RecordDeleted: return "Record is deleted.";
    case err::AlreadyExists: return "Database already exists.";
    case err::NotSupported: return "Operation is not supported for this type of object.";
    case err::ItemNotFound: return "Item not found in this collection.";
    case err::UnrecognizedFormat: return "Unrecognized database format '" + subject + "'.";
    case err::ObjectClosed: return "Object invalid or no longer set.";
    // A number without a case of its own takes the runtime's description, and the subject is
    // dropped.
    default: return rt::describe(number);
  }
}

void raise(std::int32_t number, const std::string& source, const std::string& subject) {
  rt::raise(number, source, describe(number, subject));
}

}  // namespace dao
