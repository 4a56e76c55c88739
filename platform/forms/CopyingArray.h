#pragma once
// A control array whose further elements are made as hidden copies of element 0: place and size (in twips),
// colours, font, caption, alignment, tooltip, tag and enabled state. Handlers come through wire, which connects an
// element's events for its index: it runs for element 0 at once and for every element made later.

#include <QWidget>
#include <functional>
#include <memory>

#include "ControlArray.h"
#include "Tag.h"
#include "Twips.h"

namespace forms {

template <class T>
std::unique_ptr<T> copyOfControl(const T& from) {
  auto to = std::make_unique<T>(from.parentWidget());
  to->hide();
  to->setAttribute(Qt::WA_TranslucentBackground, from.testAttribute(Qt::WA_TranslucentBackground));
  to->setAttribute(Qt::WA_NoSystemBackground, from.testAttribute(Qt::WA_NoSystemBackground));
  to->setAutoFillBackground(from.autoFillBackground());
  to->setPalette(from.palette());
  to->setFont(from.font());
  to->setToolTip(from.toolTip());
  to->setEnabled(from.isEnabled());
  if constexpr (requires { to->setText(from.text()); }) to->setText(from.text());
  if constexpr (requires { to->setAlignment(from.alignment()); }) to->setAlignment(from.alignment());
  if constexpr (requires { to->autoSize(from.autoSize()); }) to->autoSize(from.autoSize());
  if constexpr (requires { to->BackColor(from.BackColor()); }) to->BackColor(from.BackColor());
  if constexpr (requires { to->ForeColor(from.ForeColor()); }) to->ForeColor(from.ForeColor());
  tag(*to, tag(from));
  setGeometry(*to, geometry(from));
  return to;
}

template <class T>
std::unique_ptr<ControlArray<T>> copyingArray(std::unique_ptr<T> first, std::function<void(T&, int)> wire = {}) {
  // The factory needs the array it belongs to; the array lives on the heap, so its address holds.
  auto self = std::make_shared<ControlArray<T>*>(nullptr);
  auto array = std::make_unique<ControlArray<T>>(std::move(first), [self, wire](int index) {
    auto made = copyOfControl((*self)->item(0));
    if (wire) wire(*made, index);
    return made;
  });
  *self = array.get();
  if (wire) wire(array->item(0), 0);
  return array;
}

}  // namespace forms
