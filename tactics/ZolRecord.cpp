/*
 * Sends a query and turns an empty result handle into a raised error, chosen by what the
 * connection's StopDataTransfer event reported in the meantime.
 */
#include "ZolRecord.h"

#include "ZolErrors.h"
#include "runtime/Error.h"

namespace tactics {

zol::clsZolRecordSet executeQuery(const zol::clsZolConnection& db, const std::string& sql) {
  // Only the end of the request tells a timeout from a cancel.
  std::int32_t endNumber = 0;
  std::string endDescription;
  // Declared after the two locals its handler writes to, so it is destroyed before they are.
  const rt::ScopedConnection watch =
      db.Events().StopDataTransfer.connect([&](bool, std::int32_t number, const std::string& description) {
        endNumber = number;
        endDescription = description;
      });
  zol::clsZolRecordSet rs = db.ExecuteQuery(sql);
  if (rs) return rs;
  if (endNumber != 0) rt::raise(endNumber, zol::Source, endDescription);
  rt::raise(zol::err::Cancelled, zol::Source, "The query was cancelled before the server answered.");
}

}  // namespace tactics
