#pragma once
// The state and outcome of one request to the server, and the parse of what its answer carries.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "clsDataBuffer.h"
#include "clsFields.h"

// The kinds of request.
enum TransferType : std::int32_t {
  trfNothing = 0,
  trfSetSession = 1,
  trfExecuteQuery = 2,
  trfInsertRecord = 3,
  trfUpdateRecord = 4,
  trfDeleteRecord = 5,
};

class clsTransferInfo {
 public:
  bool ErrorOccurred() const { return mvarErrorOccurred; }
  const std::string& TransferError() const { return mvarTransferError; }
  std::int32_t TransferErrNo() const { return mvarTransferErrNo; }
  bool Finished() const { return mvarFinished; }

  // Library-internal.
  void InitTransfer(TransferType kind, std::shared_ptr<clsFields> fields, std::string tableName);
  void SetFinished(bool errorOccurred, std::string text, std::int32_t number);
  // Columns, single table and rows of a query answer's payload; nothing is kept when it fails.
  void ParseQueryResult(std::string_view payload);
  // Appends the rows of an insert answer's payload to `rows`.
  void ParseInsertResult(std::string_view payload, clsDataBuffer& rows);
  TransferType Kind() const { return mvarTransferType; }
  const std::string& TableName() const { return mvarTableName; }
  const std::shared_ptr<clsFields>& QueryFields() const { return mvarQueryFields; }
  const std::shared_ptr<clsDataBuffer>& DataBuffer() const { return mvarDataBuffer; }

 private:
  TransferType mvarTransferType = trfNothing;
  std::string mvarTableName;
  std::shared_ptr<clsFields> mvarQueryFields;
  std::shared_ptr<clsDataBuffer> mvarDataBuffer = std::make_shared<clsDataBuffer>();
  bool mvarFinished = false;
  bool mvarErrorOccurred = false;
  std::string mvarTransferError;
  std::int32_t mvarTransferErrNo = 0;
};
