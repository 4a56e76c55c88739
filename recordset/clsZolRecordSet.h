#pragma once
// The rows of one query held in memory, with a current position, the fields of the current row, navigation,
// finding among the held rows, and an edit cycle whose Update and Delete write one row to the server.

#include <cstdint>
#include <memory>
#include <string>

#include "clsDataBuffer.h"
#include "clsFields.h"

class clsTransferInfo;
class clsZolConnection;

class clsZolRecordSet : public std::enable_shared_from_this<clsZolRecordSet> {
 public:
  std::int32_t RecordCount() const { return mvarRows->RowCount(); }
  const std::shared_ptr<clsZolConnection>& Connection() const { return mvarConnection; }
  bool BOF() const { return mvarPosition == 0; }
  // EOF (a macro name in C++): no rows, or the position is past the last one.
  bool Eof() const { return RecordCount() == 0 || mvarPosition > RecordCount(); }
  bool IsBusy() const;
  const std::shared_ptr<clsFields>& Fields() const { return mvarFields; }
  const std::string& Source() const { return mvarSource; }
  bool NoMatch() const { return mvarNoMatch; }

  bool MoveFirst();
  bool MoveLast();
  bool MoveNext();
  bool MovePrevious();
  bool MoveToPos(std::int32_t iAbsolutePosition);
  std::int32_t AbsolutePosition() const;

  void Edit();
  void AddNew();
  void Delete();
  void Update();
  void CancelUpdate();
  // 0 none, 1 Edit, 2 AddNew.
  std::int32_t EditMode() const { return mvarEditing ? (mvarAdding ? 2 : 1) : 0; }

  // Each returns the row found (and moves to it) or 0 (setting NoMatch).
  std::int32_t FindFirst(const std::string& iCriteria);
  std::int32_t FindLast(const std::string& iCriteria);
  std::int32_t FindNext(const std::string& iCriteria);
  std::int32_t FindPrevious(const std::string& iCriteria);

  // Library-internal: takes the fields, rows and table of a finished query and shows the first row.
  void InitFromTransfer(std::shared_ptr<clsZolConnection> connection, const std::string& query,
                        const clsTransferInfo& transfer);

 private:
  void BusyTest() const;
  bool Move(std::int32_t target, bool allowed, const char* name);
  std::int32_t Find(const std::string& criteria, bool forward, std::int32_t start);
  void EndEditCycle();

  std::shared_ptr<clsZolConnection> mvarConnection;
  std::shared_ptr<clsFields> mvarFields = std::make_shared<clsFields>();
  std::shared_ptr<clsDataBuffer> mvarRows = std::make_shared<clsDataBuffer>();
  std::string mvarSource;
  std::string mvarTableName;
  int mvarPosition = 0;
  bool mvarEditing = false;
  bool mvarAdding = false;
  bool mvarNoMatch = false;
};
