// Reads the input as a request to zolserver: the HTTP request, its forms and the SQL texts in them.
#include <cstdint>
#include <string_view>

#include "server/FormFields.h"
#include "server/HttpRequest.h"
#include "server/MySqlDialect.h"
#include "server/Refusal.h"

namespace {

void translate(std::string_view sql) {
  try {
    const zolserver::TranslatedSql translated = zolserver::translateMySql(sql);
    if (translated.text.size() > 2 * sql.size() + 2) __builtin_trap();  // a literal at most doubles its quotes
  } catch (const zolserver::Refusal&) {
  }
}

void readForm(std::string_view text) {
  const auto fields = zolserver::decodeForm(text);
  if (!fields) return;
  for (const zolserver::FormField& field : *fields) {
    if (field.value.size() > text.size()) __builtin_trap();
    translate(field.value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zolserver::ParsedRequest parsed = zolserver::parseHttpRequest(bytes);
  if (parsed.status == zolserver::RequestStatus::Complete) {
    if (parsed.request.body.size() > size) __builtin_trap();
    readForm(parsed.request.query);
    readForm(parsed.request.body);
  }
  translate(bytes);
  return 0;
}
