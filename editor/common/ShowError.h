#pragma once
// The error box of both programs: the message (or a default sentence), then the technical part with the
// number and description of the error being handled.

#include <cstdint>
#include <string>

// The number and description of the failure being handled, as the error box shows it: an rt::Error as it is,
// running out of memory as 7, any other exception as 0 with its text, and 0 with no text outside a handler.
struct CurrentError {
  std::int32_t number = 0;
  std::string description;
};
CurrentError currentError();

// The text of the box for the failure being handled.
std::string ErrorBoxText(const std::string& message);

// Shows the box (style and title as given) and returns the button pressed. Called inside a catch block it
// reports the caught failure; elsewhere the technical line reads "0: ".
int ShowError(const std::string& message, int style, const std::string& title);
