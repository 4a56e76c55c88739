#pragma once
// The login dialog: asks for the user name and password of the game's web site and opens a session on the
// remote database with them. A parentless top-level window with a taskbar entry of its own, made anew for
// every Login.

#include <QDialog>
#include <optional>
#include <string>

#include "DatabaseKind.h"
#include "forms/OwnerCentred.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public forms::OwnerCentred<QDialog> {
 public:
  // The user name the login succeeded with (also recorded as the logged-in user's); "" when the user
  // cancelled or the dialog failed, which the error box then reported. On success iDB holds the logged-in
  // connection and oPW the password. An empty iDB (none, or an empty connection) gets a new connection of the
  // component; a connection is logged in anew; any other database is refused (2009).
  static std::string Login(std::optional<tactics::DatabaseKind>& iDB, const std::string& iDefaultUser = {},
                           std::string* oPW = nullptr);

  QLabel* Label1;
  QLineEdit* txtUserID;
  QLabel* Label2;
  QLineEdit* txtPassword;
  QPushButton* btnCancel;
  QPushButton* btnLogin;

  void reject() override;

 private:
  explicit frmLogin(zol::clsZolConnection connection);
  void designControls();
  void Load();
  void btnLogin_Click();
  // Opens the session; false after a cancel. A timeout raises the component's timeout error.
  bool openSession(const std::string& user, const std::string& password);
  void txtUserID_GotFocus();

  zol::clsZolConnection connection_;
  std::string address_;
  std::string dbName_;
  std::string result_;
  std::string password_;
  // Set when the dialog opens with a user name: the cursor goes on to the password field once.
  bool focusFlag_ = false;
  // The user cancelled while a login waited: the dialog ends as cancelled once the login call has returned.
  bool cancelPending_ = false;
};
