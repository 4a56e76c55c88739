#include "ShowError.h"

#include <exception>
#include <new>

#include "forms/MessageBox.h"
#include "runtime/Error.h"

CurrentError currentError() {
  const std::exception_ptr failure = std::current_exception();
  if (!failure) return {};
  try {
    std::rethrow_exception(failure);
  } catch (const rt::Error& e) {
    return {e.number(), e.description()};
  } catch (const std::bad_alloc&) {
    return {rt::err::OutOfMemory, rt::describe(rt::err::OutOfMemory)};
  } catch (const std::exception& e) {
    return {0, e.what()};
  } catch (...) {
    return {};
  }
}

std::string ErrorBoxText(const std::string& message) {
  const CurrentError error = currentError();
  return (message.empty() ? std::string("Es ist ein Fehler aufgetreten.") : message) +
         "\r\rTechnische Informationen:\r" + std::to_string(error.number) + ": " + error.description;
}

int ShowError(const std::string& message, int style, const std::string& title) {
  return forms::msgBox(ErrorBoxText(message), style, title);
}
