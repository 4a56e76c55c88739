#include "frmAppInfo.h"

#include <QPushButton>

#include "forms/Fonts.h"
#include "forms/Label.h"
#include "forms/Twips.h"

namespace {

forms::Label* label(QWidget* parent, const char* name, const std::string& caption, forms::TwipRect place) {
  auto* l = new forms::Label(parent, caption);
  l->setObjectName(QString::fromLatin1(name));
  l->setFont(forms::designFont("MS Sans Serif", 8.25));
  forms::setGeometry(*l, place);
  return l;
}

}  // namespace

frmAppInfo::frmAppInfo(const AppInfo& info, QWidget* owner)
    : OwnerCentred(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAppInfo"));
  setWindowTitle(QStringLiteral("Info"));
  setFont(forms::designFont("MS Sans Serif", 8.25));
  setFixedSize(forms::toPixels(4680), forms::toPixels(2760));
  lblApplicationName = label(this, "lblApplicationName", "ApplicationName", {120, 120, 4335, 315});
  lblApplicationName->setFont(forms::designFont("MS Sans Serif", 9.75, true));
  label(this, "Label3", "Title:", {120, 600, 975, 255});
  lblApplicationTitle = label(this, "lblApplicationTitle", "lblApplicationTitle", {1080, 600, 3495, 255});
  label(this, "Label2", "Version:", {120, 840, 975, 255});
  lblVersion = label(this, "lblVersion", "x.y.z", {1080, 840, 975, 255});
  label(this, "Label1", "Exe-Name:", {120, 1080, 975, 255});
  lblExeName = label(this, "lblExeName", "lblExeName", {1080, 1080, 3495, 255});
  label(this, "Label4", "Comments:", {120, 1320, 975, 255});
  lblComments = label(this, "lblComments", "lblComments", {1080, 1320, 3525, 795});
  lblComments->setWordWrap(true);
  btnClose = new QPushButton(QStringLiteral("Schließen"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  forms::setGeometry(*btnClose, {1440, 2280, 1575, 375});
  btnClose->setDefault(true);  // Enter; Esc closes every dialog
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  Load(info);
}

void frmAppInfo::Load(const AppInfo& info) {
  lblApplicationName->caption(info.productName);
  lblVersion->caption(std::to_string(info.major) + "." + std::to_string(info.minor) + "." +
                      std::to_string(info.revision));
  lblExeName->caption(info.exeName);
  lblApplicationTitle->caption(info.title);
  lblComments->caption(info.comments);
}
