#include "StatusBar.h"

#include <QEvent>
#include <QHBoxLayout>

#include "runtime/Error.h"

namespace forms {

StatusBar::StatusBar(QWidget* parent, int panels) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  for (int i = 0; i < std::max(1, panels); ++i) {
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
    panels_.push_back(label);
    layout->addWidget(label, i + 1 == std::max(1, panels) ? 1 : 0);
  }
  setAutoFillBackground(true);
  if (parent) parent->installEventFilter(this);
  align();
}

QLabel& StatusBar::panel(int index) const {
  if (index < 1 || index > panelCount()) rt::raise(rt::err::SubscriptOutOfRange, "StatusBar");
  return *panels_[index - 1];
}

std::string StatusBar::panelText(int index) const { return panel(index).text().toStdString(); }

void StatusBar::panelText(int index, const std::string& text) { panel(index).setText(QString::fromStdString(text)); }

bool StatusBar::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) align();
  return false;
}

void StatusBar::align() {
  if (!parentWidget()) return;
  const int h = sizeHint().height();
  setGeometry(0, parentWidget()->height() - h, parentWidget()->width(), h);
}

}  // namespace forms
