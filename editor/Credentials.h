#pragma once
// The passwords of the data-source chooser's internet presets, kept out of the settings in a file of the user's
// config folder that only the user may read. Each line holds an address, a user name and the password, each
// separated from the next by one blank (the password is the rest of the line, blanks included); empty lines and
// lines starting with "#" are skipped.

#include <string>

namespace credentials {

// "fulvanto/credentials" in the user's config folder.
std::string filePath();

// The password stored for the user at the address. 53 when the file is missing, 70 when it is no plain file of
// the user's own or others may read or write it (its content is then not read), 5 when no line names the user
// at the address. No error text holds a password.
std::string password(const std::string& address, const std::string& user);

}  // namespace credentials
