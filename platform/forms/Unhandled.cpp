#include "Unhandled.h"

#include <string>

#include "MessageBox.h"
#include "runtime/Error.h"

namespace forms {

void reportUnhandled(std::exception_ptr failure) noexcept {
  std::string number = "0";
  std::string description;
  try {
    std::rethrow_exception(failure);
  } catch (const rt::Error& e) {
    number = std::to_string(e.number());
    description = e.description();
  } catch (const std::exception& e) {
    description = e.what();
  } catch (...) {
  }
  try {
    msgBox("Laufzeitfehler '" + number + "':\r\r" + description, style::Critical);
  } catch (...) {
  }
}

}  // namespace forms
