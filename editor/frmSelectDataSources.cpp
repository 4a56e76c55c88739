/*
 * Offers presets for a remote and a local database and opens the chosen ones. SelectDataSources
 * rebuilds the presets from the settings, fills both lists, runs the dialog modally and does the
 * opening only after the window has closed. The button handlers pass the outcome through
 * ChoiceConfirmed, InetChoice and LocalChoice, where -1 means no database. The remote login comes
 * first, and its failure also ends the attempt to open the local database.
 */
#include "frmSelectDataSources.h"

#include <QDir>

#include "APIFunctions.h"
#include "Credentials.h"
#include "RegistrySettings.h"
#include "ShowError.h"
#include "ZolErrors.h"
#include "dao/Database.h"
#include "forms/CommandButton.h"
#include "forms/Designed.h"
#include "forms/Fonts.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

namespace {

// The user name shared by both internet presets; it also serves as the key for looking up the
// password.
constexpr const char* kAccount = "dervank";
constexpr int kRetryStyle = forms::style::RetryCancel + forms::style::Critical;

// The stored text of the preset setting, or the fallback when there is none.
std::string setting(const char* name, const std::string& fallback) {
  // An empty stored text counts as missing, so a setting cannot be used to blank out a default.
  const std::string value = ReadRegValue(reg::Hive::CurrentUser, SettingsKey, name);
  return value.empty() ? fallback : value;
}

std::string inHome(const char* path) { return QDir::home().filePath(QString::fromUtf8(path)).toStdString(); }

// The login dialog's built-in server (host, then the script folder) stands for the public server by default.
std::string defaultHost() {
  // Without a slash, find gives npos and substr returns the whole address as the host.
  const std::string address = FV_DEFAULT_ZOL_PATH;
  return address.substr(0, address.find('/'));
}

std::string defaultScriptPath() {
  const std::string address = FV_DEFAULT_ZOL_PATH;
  // The slash stays with the path: "host/dir" splits into "host" and "/dir", which BuildConfigs
  // joins again by plain concatenation. A path taken from the settings therefore has to bring its
  // own leading slash.
  const std::size_t slash = address.find('/');
  return slash == std::string::npos ? std::string() : address.substr(slash);
}

forms::Label* boldLabel(QWidget& parent, const char* name, const char* caption, double left) {
  auto* label = new forms::Label(&parent, caption);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(forms::designFont("MS Sans Serif", 8.25, true));
  forms::setGeometry(*label, {left, 120, 2055, 255});
  return label;
}

forms::ListBox* presetList(QWidget& parent, const char* name, double left) {
  return forms::designed(new forms::ListBox(&parent), name, {left, 480, 2055, 2205});
}

forms::CommandButton* button(QWidget& parent, const char* name, const char* caption, forms::TwipRect place) {
  return forms::designed(new forms::CommandButton(&parent, caption), name, place);
}

// "{no database}" carrying -1, then one row per preset carrying its ID; the first row selected.
template <class Configs>
void fill(forms::ListBox& list, const Configs& configs) {
  // Clearing first lets the same list be filled again at the next opening. The IDs are later used
  // as array indexes, so a preset's ID must equal its place in its array; the extra first row
  // shifts preset 0 to list row 1.
  list.clearItems();
  list.addItem("{no database}");
  list.itemData(0, -1);
  for (const auto& config : configs) {
    list.addItem(config.Caption);
    list.itemData(list.listCount() - 1, config.ID);
  }
  list.listIndex(0);
}

// The value of the selected row; -1, as for "{no database}", when none is selected.
std::int32_t choice(const forms::ListBox& list) {
  const int selected = list.listIndex();
  return selected < 0 ? -1 : list.itemData(selected);
}

}  // namespace

frmSelectDataSources::frmSelectDataSources(QWidget* owner) : forms::Form(owner) {
  setObjectName(QStringLiteral("frmSelectDataSources"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Datenbank-Verbindungen"));
  setFont(forms::designFont("MS Sans Serif", 8.25));
  QWidget& c = client();
  lblInet = boldLabel(c, "lblInet", "Internet:", 0);
  lstInetConfigs = presetList(c, "lstInetConfigs", 0);
  lblLocal = boldLabel(c, "lblLocal", "lokal:", 2160);
  lstLocalConfigs = presetList(c, "lstLocalConfigs", 2160);
  btnCancel = button(c, "btnCancel", "Cancel", {2160, 2760, 975, 375});
  btnOK = button(c, "btnOK", "OK", {3240, 2760, 855, 375});
  defaultButton(btnOK);
  cancelButton(btnCancel);
  forms::setFixedClientSize(*this, 4305, 3195);
  btnOK->Click.connect([this] { btnOK_Click(); });
  lstInetConfigs->DblClick.connect([this] { btnOK_Click(); });
  btnCancel->Click.connect([this] { btnCancel_Click(); });
}

std::shared_ptr<dao::Database> frmSelectDataSources::SelectDataSources(zol::clsZolConnection& ioZolDB) {
  // Set before the form loads, because formLoad raises an error without it.
  CalledViaSelectDataSources = true;
  BuildConfigs();
  FillInetList();
  FillLocalList();
  // Cancel and the close box leave this false, so a confirmation from an earlier opening must not
  // linger.
  ChoiceConfirmed = false;
  showModal();
  if (!ChoiceConfirmed) return nullptr;
  // The login is skipped when no internet preset was chosen. ioZolDB is already replaced when the
  // local database is opened, so a null result can still come with a new remote connection.
  if (InetChoice > -1 && !ConnectInternet(ioZolDB)) return nullptr;
  return LocalChoice > -1 ? OpenLocal() : nullptr;
}

void frmSelectDataSources::BuildConfigs() {
  // The settings are read at each opening, so a changed value takes effect the next time the
  // dialog is shown.
  const std::string host = setting("InternetHost", defaultHost());
  const std::string machine = setting("DeveloperMachine", "localhost");
  InetConfigs[0] = {0, host, host + setting("InternetScriptPath", defaultScriptPath()),
                    setting("InternetDBName", "Fulvanto"), kAccount};
  // Here only the machine name can be configured; the script folder and the database name are
  // fixed.
  InetConfigs[1] = {1, "//" + machine, machine + "/Fulvanto/Zol", "Fulvanto", kAccount};
  const std::string projectFile = setting("ProjectDatabaseFile", inHome("Fulvanto/ASP/App_Data/Fulvanto.db"));
  const std::string localFile = setting("LocalDatabaseFile", inHome("Fulvanto/Fulvanto.db"));
  // For a file preset DBName holds the file path and Connect stays empty; for the ODBC preset it
  // holds the database name and Connect the data source. OpenLocal tells them apart by IsODBC.
  LocalConfigs[0] = {0, "SQLite: " + projectFile, false, projectFile, ""};
  LocalConfigs[1] = {1, "SQLite: " + localFile, false, localFile, ""};
  LocalConfigs[2] = {2, "MySQL (ODBC): //" + machine + "/Fulvanto", true, "Fulvanto", "DSN=Fulvanto;"};
}

void frmSelectDataSources::FillInetList() { fill(*lstInetConfigs, InetConfigs); }

void frmSelectDataSources::FillLocalList() { fill(*lstLocalConfigs, LocalConfigs); }

bool frmSelectDataSources::ConnectInternet(zol::clsZolConnection& ioZolDB) {
  // The caller has ruled out -1, which would turn into a huge index in the cast.
  const InetConfig& preset = InetConfigs.at(static_cast<std::size_t>(InetChoice));
  try {
    // Read once before the loop, so a retry logs in with the same password. An exception here goes
    // to the outer handler, which reports it without offering a retry.
    const std::string password = credentials::password(preset.URLPath, preset.UserName);
    const zol::clsZolConnection connection = zol::clsZolConnection::Create();
    for (;;) {
      try {
        // A login that was cancelled or timed out still hands the connection back.
        connection.SetConnection(preset.URLPath, preset.UserName, password, preset.DBName);
        break;
      } catch (const rt::Error& e) {
        // Only communication errors are worth repeating; any other error is rethrown to the outer
        // handler and ends the attempt.
        if (e.number() != zol::err::HttpError) throw;
        if (ShowError("Der folgende Fehler ist bei der Internet-Kommunikation aufgetreten:", kRetryStyle,
                      "Fehler") != forms::answer::Retry)
          return false;
      }
    }
    // Assigned only after SetConnection has returned, so a failed or abandoned login leaves the
    // caller's connection as it was.
    ioZolDB = connection;
    return true;
  } catch (...) {
    ShowError("", forms::style::Critical, "Fehler");
    return false;
  }
}

std::shared_ptr<dao::Database> frmSelectDataSources::OpenLocal() {
  const LocalConfig& preset = LocalConfigs.at(static_cast<std::size_t>(LocalChoice));
  // Unlike the internet login, every kind of failure may be retried here. The loop ends with an
  // opened database, or with null once the user declines.
  for (;;) {
    try {
      return preset.IsODBC ? dao::Database::openOdbc(preset.DBName, preset.Connect)
                           : dao::Database::openFile(preset.DBName);
    } catch (...) {
      if (ShowError("Der folgende Fehler ist beim Öffnen der lokalen Datenbank aufgetreten:", kRetryStyle,
                    "Fehler") != forms::answer::Retry)
        return nullptr;
    }
  }
}

void frmSelectDataSources::formLoad() {
  // Stops the form from being loaded directly, when the lists would be empty and nobody would read
  // the choice.
  if (!CalledViaSelectDataSources)
    rt::raise(rt::ObjectErrorBase + 2009, "frmSelectDataSource", "Form mustbe called via the SelectDataSources() method!");
}

// Each opening has to set the flag anew. The choice members stay untouched, because
// SelectDataSources reads them after the unload.
void frmSelectDataSources::formUnload() { CalledViaSelectDataSources = false; }

// Also a double click in the internet list.
void frmSelectDataSources::btnOK_Click() {
  // The choices are copied out of the lists before the window is unloaded.
  ChoiceConfirmed = true;
  InetChoice = choice(*lstInetConfigs);
  LocalChoice = choice(*lstLocalConfigs);
  unload();
}

// ChoiceConfirmed is still false here, which is how SelectDataSources recognises the cancel.
void frmSelectDataSources::btnCancel_Click() { unload(); }
