/*
 * Records how one request ended and splits its answer into columns, table name and rows.
 */
#include "clsTransferInfo.h"

#include <utility>

#include "WireAnswer.h"

void clsTransferInfo::InitTransfer(TransferType kind, std::shared_ptr<clsFields> fields, std::string tableName) {
  mvarTransferType = kind;
  mvarQueryFields = std::move(fields);
  mvarTableName = std::move(tableName);
}

void clsTransferInfo::SetFinished(bool errorOccurred, std::string text, std::int32_t number) {
  mvarErrorOccurred = errorOccurred;
  mvarTransferError = std::move(text);
  mvarTransferErrNo = number;
  mvarFinished = true;
}

void clsTransferInfo::ParseQueryResult(std::string_view payload) {
  const std::string_view content = GetTagContent(payload, "QUERYRESULT");
  QueryStructure structure = ParseQueryStructure(GetTagContent(content, "QUERYSTRUCTURE"));
  // The columns must be parsed first, since the rows are converted by them. The buffer shares the
  // fields with this object, so they are moved into the member only after this call.
  mvarDataBuffer->LoadData(content, structure.fields);
  mvarQueryFields = std::move(structure.fields);
  mvarTableName = std::move(structure.table);
}

void clsTransferInfo::ParseInsertResult(std::string_view payload, clsDataBuffer& rows) {
  rows.AppendRows(GetTagContent(payload, "INSERTRESULT"));
}
