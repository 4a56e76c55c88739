/*
 * Derives a key from a password and a salt, either to store it or to compare it with a stored one.
 * New hashes, checks and the deliberate waste of time share the same derivation, so they cost the
 * same for the same iteration count.
 */
#include "PasswordHash.h"

#include <QByteArray>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace zolserver {
namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

QByteArray derive(std::string_view password, std::string_view salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(
      QCryptographicHash::Sha256, QByteArray(password.data(), static_cast<qsizetype>(password.size())),
      QByteArray(salt.data(), static_cast<qsizetype>(salt.size())), iterations, HashBytes);
}

bool equalInConstantTime(const QByteArray& a, std::string_view b) {
  if (static_cast<std::size_t>(a.size()) != b.size()) return false;
  // Differences are collected over all bytes instead of stopping at the first, so the time does
  // not show how many leading bytes agree.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < b.size(); ++i)
    difference |= static_cast<unsigned char>(a[static_cast<qsizetype>(i)] ^ b[i]);
  return difference == 0;
}

}  // namespace

PasswordHash hashPassword(std::string_view password) {
  PasswordHash result;
  result.salt.resize(SaltBytes);
  for (char& c : result.salt) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  result.iterations = PasswordIterations;
  const QByteArray hash = derive(password, result.salt, result.iterations);
  result.hash.assign(hash.constData(), static_cast<std::size_t>(hash.size()));
  return result;
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
  // A default-constructed PasswordHash therefore matches no password.
  if (stored.iterations < 1 || stored.salt.empty() || stored.hash.empty()) return false;
  // The stored iteration count is used, so older hashes still verify after PasswordIterations
  // changes.
  return equalInConstantTime(derive(password, stored.salt, stored.iterations), stored.hash);
}

void spendVerificationTime(std::string_view password) {
  derive(password, std::string(SaltBytes, '\0'), PasswordIterations);
}

}  // namespace zolserver
