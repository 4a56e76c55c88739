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
    texts_.emplace_back();
    layout->addWidget(label, i + 1 == std::max(1, panels) ? 1 : 0);
  }
  setAutoFillBackground(true);
  if (parent) parent->installEventFilter(this);
  align();
}

std::size_t StatusBar::at(int index) const {
  if (index < 1 || index > panelCount()) rt::raise(rt::err::SubscriptOutOfRange, "StatusBar");
  return static_cast<std::size_t>(index - 1);
}

QLabel& StatusBar::panel(int index) const { return *panels_[at(index)]; }

std::string StatusBar::panelText(int index) const { return texts_[at(index)]; }

void StatusBar::panelText(int index, const std::string& text) {
  QLabel& label = panel(index);
  texts_[at(index)] = text;
  const std::size_t lineEnd = text.find_first_of("\r\n");
  label.setText(QString::fromStdString(text.substr(0, lineEnd)));
  label.setToolTip(lineEnd == std::string::npos ? QString() : QString::fromStdString(text));
}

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
