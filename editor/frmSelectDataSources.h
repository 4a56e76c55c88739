#pragma once
// The data-source chooser: one remote database and one local database, each picked from a list of presets
// taken from the settings, opened and handed back.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ZolClient.h"
#include "forms/Form.h"

namespace dao {
class Database;
}  // namespace dao
namespace forms {
class CommandButton;
class Label;
class ListBox;
}  // namespace forms

class frmSelectDataSources : public forms::Form {
 public:
  explicit frmSelectDataSources(QWidget* owner = nullptr);

  // Shows the dialog modally and opens what was chosen: the local database (none when no local preset was
  // chosen, the dialog was cancelled or the opening failed). ioZolDB receives the new connection only when an
  // internet preset was chosen and its login did not fail. The only way to open the dialog.
  std::shared_ptr<dao::Database> SelectDataSources(zol::clsZolConnection& ioZolDB);

  forms::Label* lblInet;
  forms::ListBox* lstInetConfigs;
  forms::Label* lblLocal;
  forms::ListBox* lstLocalConfigs;
  forms::CommandButton* btnCancel;
  forms::CommandButton* btnOK;

 protected:
  void formLoad() override;
  void formUnload() override;

 private:
  // The password is no part of a preset: it is read from the credentials file when the login is made.
  struct InetConfig {
    std::int32_t ID = 0;
    std::string Caption;
    std::string URLPath;
    std::string DBName;
    std::string UserName;
  };
  struct LocalConfig {
    std::int32_t ID = 0;
    std::string Caption;
    bool IsODBC = false;
    std::string DBName;
    std::string Connect;
  };

  void BuildConfigs();
  void FillInetList();
  void FillLocalList();
  // False when the login failed or was given up; the failure is reported.
  bool ConnectInternet(zol::clsZolConnection& ioZolDB);
  std::shared_ptr<dao::Database> OpenLocal();
  void btnOK_Click();
  void btnCancel_Click();

  std::array<InetConfig, 2> InetConfigs;
  std::array<LocalConfig, 3> LocalConfigs;
  bool CalledViaSelectDataSources = false;
  bool ChoiceConfirmed = false;
  std::int32_t InetChoice = -1;
  std::int32_t LocalChoice = -1;
};
