#include "frmLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "EditorIcons.h"
#include "RegistrySettings.h"
#include "ShowError.h"
#include "ZolErrors.h"
#include "basAppMain.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "forms/MessageBox.h"
#include "forms/Designed.h"
#include "forms/Twips.h"
#include "runtime/Error.h"
#include "runtime/Event.h"

namespace {

// A text field that tells when it gets and loses the focus; losing it leaves its whole text selected, so
// that coming back finds it so.
class LoginField : public QLineEdit {
 public:
  LoginField(QWidget* parent, const char* name) : QLineEdit(parent) { setObjectName(QString::fromLatin1(name)); }

  rt::Event<> GotFocus;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    GotFocus();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    selectAll();
  }
};

QLabel* label(QWidget* parent, const char* name, const char* caption, const forms::TwipRect& place) {
  return forms::designed(new QLabel(QString::fromUtf8(caption), parent), name, place);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const forms::TwipRect& place) {
  return forms::designed(new QPushButton(QString::fromUtf8(caption), parent), name, place);
}

zol::clsZolConnection chooseConnection(const std::optional<tactics::DatabaseKind>& iDB) {
  if (!iDB) return zol::clsZolConnection::Create();
  const auto* given = std::get_if<zol::clsZolConnection>(&*iDB);
  if (!given) rt::raise(2009, "frmLogin.Login()", "Database type not (yet) supported!");
  return *given ? *given : zol::clsZolConnection::Create();
}

}  // namespace

std::string frmLogin::Login(std::optional<tactics::DatabaseKind>& iDB, const std::string& iDefaultUser,
                            std::string* oPW) {
  try {
    frmLogin dialog(chooseConnection(iDB));
    dialog.txtUserID->setText(QString::fromStdString(iDefaultUser));
    dialog.txtPassword->clear();
    if (!dialog.txtUserID->text().isEmpty()) {
      dialog.txtUserID->selectAll();
      dialog.focusFlag_ = true;
    }
    forms::execModal(dialog);
    if (oPW) *oPW = dialog.password_;
    if (!dialog.result_.empty()) {
      iDB = dialog.connection_;
      LoggedInUserName(dialog.result_);
    }
    return dialog.result_;
  } catch (...) {
    ShowError("", forms::style::Critical, "Fehler");
    return {};
  }
}

frmLogin::frmLogin(zol::clsZolConnection connection)
    : OwnerCentred(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      connection_(std::move(connection)) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Fulvanto"));
  setWindowIcon(EditorIcon());
  setFont(forms::designFont("MS Sans Serif", 8.25));
  setFixedSize(forms::toPixels(2430), forms::toPixels(1320));
  designControls();
  Load();
}

void frmLogin::designControls() {
  Label1 = label(this, "Label1", "Benutzer:", {120, 150, 855, 255});
  auto* user = new LoginField(this, "txtUserID");
  forms::setGeometry(*user, {960, 120, 1335, 285});
  Label2 = label(this, "Label2", "Passwort:", {120, 510, 855, 255});
  auto* password = new LoginField(this, "txtPassword");
  forms::setGeometry(*password, {960, 480, 1335, 285});
  password->setEchoMode(QLineEdit::Password);
  password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  btnCancel = button(this, "btnCancel", "Ab&brechen", {120, 840, 975, 375});
  btnLogin = button(this, "btnLogin", "&Anmelden", {1320, 840, 975, 375});
  btnLogin->setDefault(true);
  btnCancel->setAutoDefault(false);
  txtUserID = user;
  txtPassword = password;
  setTabOrder(txtUserID, txtPassword);
  setTabOrder(txtPassword, btnCancel);
  setTabOrder(btnCancel, btnLogin);
  user->GotFocus.connect([this] { txtUserID_GotFocus(); });
  connect(btnCancel, &QPushButton::clicked, this, &frmLogin::reject);
  connect(btnLogin, &QPushButton::clicked, this, [this] { btnLogin_Click(); });
}

void frmLogin::Load() {
  address_ = GetZolConnectionPath(true);
  if (address_.empty()) address_ = FV_DEFAULT_ZOL_PATH;
  dbName_ = GetDBName(true);
  if (dbName_.empty()) dbName_ = "Fulvanto";
  btnLogin->setToolTip(QString::fromStdString("Verbindung nach: " + dbName_ + "@" + address_));
}

void frmLogin::btnLogin_Click() {
  if (connection_.IsBusy()) return;
  const std::string user = txtUserID->text().toStdString();
  const std::string password = txtPassword->text().toStdString();
  try {
    const bool opened = openSession(user, password);
    if (cancelPending_) {
      QDialog::reject();
      return;
    }
    if (!opened) return;
    SetLastUserName(user);
    result_ = user;
    password_ = password;
    accept();
  } catch (const rt::Error& e) {
    if (cancelPending_) {
      QDialog::reject();
    } else if (e.number() == zol::err::ServerError) {
      forms::msgBox(
          "Die Anmeldedaten sind ungültig.\nBitte melden Sie sich mit den selben Daten an, mit denen Sie sich auch "
          "auf der Fulvanto-Website anmelden.",
          forms::style::Exclamation, "Anmeldung fehlgeschlagen");
    } else {
      ShowError("", forms::style::Critical, "Fehler");
    }
  } catch (...) {
    ShowError("", forms::style::Critical, "Fehler");
  }
}

bool frmLogin::openSession(const std::string& user, const std::string& password) {
  std::int32_t endNumber = 0;
  std::string endDescription;
  const rt::ScopedConnection watch =
      connection_.Events().StopDataTransfer.connect([&](bool, std::int32_t number, const std::string& description) {
        endNumber = number;
        endDescription = description;
      });
  if (connection_.SetConnection(address_, user, password, dbName_)) return true;
  if (endNumber != 0 && !cancelPending_) rt::raise(endNumber, zol::Source, endDescription);
  return false;
}

// Ab&brechen, Esc and the close box. While a login waits, its call is cancelled; the dialog ends when the call
// has returned, so that no late answer logs in.
void frmLogin::reject() {
  result_.clear();
  if (connection_.IsBusy()) {
    cancelPending_ = true;
    connection_.Cancel();
    return;
  }
  QDialog::reject();
}

void frmLogin::txtUserID_GotFocus() {
  if (!focusFlag_) return;
  focusFlag_ = false;
  txtPassword->setFocus();
}
