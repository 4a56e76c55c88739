#pragma once
// The about box: product name, version, program file name, title and comments of the running program.

#include <QDialog>

#include "AppInfo.h"
#include "forms/OwnerCentred.h"

class QPushButton;
namespace forms {
class Label;
}

class frmAppInfo : public forms::OwnerCentred<QDialog> {
 public:
  // Centred on owner; show it with forms::execModal.
  frmAppInfo(const AppInfo& info, QWidget* owner);

  forms::Label* lblApplicationName;
  forms::Label* lblApplicationTitle;
  forms::Label* lblVersion;
  forms::Label* lblExeName;
  forms::Label* lblComments;
  QPushButton* btnClose;

 private:
  void Load(const AppInfo& info);
};
