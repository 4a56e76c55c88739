#include "clsZolRecordSet.h"

#include <utility>

#include "WireRequest.h"
#include "ZolErrors.h"
#include "clsTransferInfo.h"
#include "clsZolConnection.h"

namespace {

using WaitEnd = clsZolConnection::WaitEnd;

// A write whose wait ended without an answer did not happen as far as the caller can tell.
void raiseUnanswered(WaitEnd end) {
  if (end == WaitEnd::TimedOut) zol::raise(zol::err::Timeout, "Connection timeout. Please try again.");
  if (end == WaitEnd::Cancelled)
    zol::raise(zol::err::Cancelled, "The request was cancelled before the server answered; nothing was changed.");
}

}  // namespace

bool clsZolRecordSet::IsBusy() const { return mvarConnection && mvarConnection->IsBusy(); }

void clsZolRecordSet::BusyTest() const {
  if (IsBusy()) zol::raise(zol::err::Busy, "Object is still busy!");
}

void clsZolRecordSet::InitFromTransfer(std::shared_ptr<clsZolConnection> connection, const std::string& query,
                                       const clsTransferInfo& transfer) {
  mvarConnection = std::move(connection);
  mvarFields = transfer.QueryFields();
  mvarRows = transfer.DataBuffer();
  mvarTableName = transfer.TableName();
  mvarSource = zol::trimSpaces(query);
  if (mvarSource.empty() || mvarSource.back() != ';') mvarSource += ';';
  mvarRows->MoveToRow(1, mvarPosition);
}

bool clsZolRecordSet::Move(std::int32_t target, bool allowed, const char* name) {
  BusyTest();
  if (!allowed) zol::raise(zol::err::InvalidState, "Invalid record state for " + std::string(name) + " operation.");
  return mvarRows->MoveToRow(target, mvarPosition);
}

bool clsZolRecordSet::MoveFirst() { return Move(1, RecordCount() > 0, "MoveFirst"); }
bool clsZolRecordSet::MoveLast() { return Move(RecordCount(), RecordCount() > 0, "MoveLast"); }
bool clsZolRecordSet::MoveNext() { return Move(mvarPosition + 1, !Eof(), "MoveNext"); }
bool clsZolRecordSet::MovePrevious() { return Move(mvarPosition - 1, !BOF(), "MovePrevious"); }
bool clsZolRecordSet::MoveToPos(std::int32_t iAbsolutePosition) {
  return Move(iAbsolutePosition, RecordCount() > 0, "MoveToPos");
}

std::int32_t clsZolRecordSet::AbsolutePosition() const {
  BusyTest();
  return mvarPosition;
}

void clsZolRecordSet::Edit() {
  BusyTest();
  if (mvarPosition < 1 || mvarPosition > RecordCount()) {
    if (mvarAdding)
      zol::raise(zol::err::EditAfterAddNew,
                 "Edit may not be called after using AddNew. Do an Update or CancelUpdate first.");
    zol::raise(zol::err::InvalidState, "Invalid record state");
  }
  mvarEditing = true;
  mvarFields->SetEditMode(true);
}

void clsZolRecordSet::AddNew() {
  BusyTest();
  if (mvarAdding) return;
  mvarRows->MoveToRow(RecordCount() + 1, mvarPosition);
  mvarAdding = true;
  mvarEditing = true;
  mvarFields->SetEditMode(true);
}

void clsZolRecordSet::Update() {
  BusyTest();
  if (!mvarEditing)
    zol::raise(zol::err::NoEditCycle, "Calling update() without having called AddNew() or Edit() before");
  const auto self = shared_from_this();
  if (mvarAdding) {
    raiseUnanswered(mvarConnection->SendInsert(mvarFields, mvarTableName, *mvarRows));
    mvarRows->MoveToRow(RecordCount(), mvarPosition);
  } else {
    // A move or find may have left the set without a current row: its cleared values are no row to write.
    if (mvarPosition < 1 || mvarPosition > RecordCount()) zol::raise(zol::err::InvalidState, "Invalid record state");
    raiseUnanswered(mvarConnection->SendUpdate(mvarFields, mvarTableName));
    mvarFields->CommitValues();
    mvarRows->UpdateRow(mvarPosition);
  }
  EndEditCycle();
}

void clsZolRecordSet::CancelUpdate() {
  BusyTest();
  if (!mvarEditing)
    zol::raise(zol::err::NoEditCycle, "Calling CancelUpdate() without having called AddNew() or Edit() before");
  if (mvarAdding) {
    if (RecordCount() == 0) {
      mvarFields->ClearValues();
      mvarPosition = 0;
    } else {
      mvarRows->MoveToRow(1, mvarPosition);
    }
  } else {
    mvarFields->RestoreValues();
  }
  EndEditCycle();
}

void clsZolRecordSet::Delete() {
  BusyTest();
  if (mvarPosition < 1 || mvarPosition > RecordCount()) return;
  const auto self = shared_from_this();
  raiseUnanswered(mvarConnection->SendDelete(mvarFields, mvarTableName));
  const int old = mvarPosition;
  mvarRows->DeleteRow(old);
  if (RecordCount() == 0) {
    mvarFields->ClearValues();
    mvarPosition = 0;
  } else {
    mvarRows->MoveToRow(std::min(old, RecordCount()), mvarPosition);
  }
  EndEditCycle();
}

void clsZolRecordSet::EndEditCycle() {
  mvarEditing = false;
  mvarAdding = false;
  mvarFields->SetEditMode(false);
}

std::int32_t clsZolRecordSet::Find(const std::string& criteria, bool forward, std::int32_t start) {
  const int row = mvarRows->FindRow(criteria, forward, start);
  if (row > 0) {
    MoveToPos(row);
    mvarNoMatch = false;
  } else {
    mvarNoMatch = true;
  }
  return row;
}

std::int32_t clsZolRecordSet::FindFirst(const std::string& iCriteria) { return Find(iCriteria, true, 0); }
std::int32_t clsZolRecordSet::FindLast(const std::string& iCriteria) { return Find(iCriteria, false, 0); }
std::int32_t clsZolRecordSet::FindNext(const std::string& iCriteria) {
  return Find(iCriteria, true, mvarPosition + 1);
}
std::int32_t clsZolRecordSet::FindPrevious(const std::string& iCriteria) {
  // On row 1 or before it there is no row to search; a start of 0 would search all rows.
  return Find(iCriteria, false, mvarPosition <= 1 ? -1 : mvarPosition - 1);
}
