#pragma once
// A control array whose further elements are made as hidden copies of element 0: place and size (in twips), font,
// caption, alignment, tooltip, tag and its own enabled setting as element 0 has them (not the disabled state a
// window switched off for a moment lends it), and the colours it was designed with (not a highlight it shows at the
// time). Handlers come through wire, which connects an element's events for its index:
// it runs for element 0 at once and for every element made later.

#include <QPalette>
#include <QWidget>
#include <functional>
#include <memory>

#include "ControlArray.h"
#include "Tag.h"
#include "Twips.h"

namespace forms {

// Paints a control in the colours that design shows now: palette and background fill, and a picture box's drawing
// colours.
template <class T>
std::function<void(T&)> colouring(const T& design) {
  const QPalette palette = design.palette();
  const bool fill = design.autoFillBackground();
  if constexpr (requires { design.BackColor(); design.ForeColor(); }) {
    return [=, back = design.BackColor(), fore = design.ForeColor()](T& to) {
      to.setAutoFillBackground(fill);
      to.setPalette(palette);
      to.BackColor(back);
      to.ForeColor(fore);
    };
  } else {
    return [=](T& to) {
      to.setAutoFillBackground(fill);
      to.setPalette(palette);
    };
  }
}

template <class T>
std::unique_ptr<T> copyOfControl(const T& from, const std::function<void(T&)>& colour) {
  auto to = std::make_unique<T>(from.parentWidget());
  to->hide();
  to->setAttribute(Qt::WA_TranslucentBackground, from.testAttribute(Qt::WA_TranslucentBackground));
  to->setAttribute(Qt::WA_NoSystemBackground, from.testAttribute(Qt::WA_NoSystemBackground));
  colour(*to);
  to->setFont(from.font());
  to->setToolTip(from.toolTip());
  to->setEnabled(!from.testAttribute(Qt::WA_ForceDisabled));
  if constexpr (requires { to->setText(from.text()); }) to->setText(from.text());
  if constexpr (requires { to->setAlignment(from.alignment()); }) to->setAlignment(from.alignment());
  if constexpr (requires { to->autoSize(from.autoSize()); }) to->autoSize(from.autoSize());
  tag(*to, tag(from));
  setGeometry(*to, geometry(from));
  return to;
}

template <class T>
std::unique_ptr<ControlArray<T>> copyingArray(std::unique_ptr<T> first, std::function<void(T&, int)> wire = {}) {
  // The factory needs the array it belongs to; the array lives on the heap, so its address holds.
  auto self = std::make_shared<ControlArray<T>*>(nullptr);
  auto colour = colouring(*first);
  auto array = std::make_unique<ControlArray<T>>(std::move(first), [self, wire, colour](int index) {
    auto made = copyOfControl((*self)->item(0), colour);
    if (wire) wire(*made, index);
    return made;
  });
  *self = array.get();
  if (wire) wire(array->item(0), 0);
  return array;
}

}  // namespace forms
