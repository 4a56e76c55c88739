#pragma once
// Salted password hashes (PBKDF2 with SHA-256), the only form in which the server keeps passwords.

#include <string>
#include <string_view>

namespace zolserver {

struct PasswordHash {
  std::string salt;  // bytes
  std::string hash;  // bytes
  int iterations = 0;
};

inline constexpr int PasswordIterations = 10000;

// A new hash of the password with a fresh random salt.
PasswordHash hashPassword(std::string_view password);
// Whether the password gives the stored hash; compares in constant time.
bool verifyPassword(std::string_view password, const PasswordHash& stored);
// Spends the time of a verification, so that an unknown user name answers as slowly as a wrong password.
void spendVerificationTime(std::string_view password);

}  // namespace zolserver
