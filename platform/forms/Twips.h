#pragma once
// Places and sizes in twips (15 to the pixel): kept as set and turned into pixels only when a widget is placed,
// so that what the code reads back is what it wrote, as long as the widget was not moved or resized otherwise.
// For a window, left and top are those of its frame and width and height include the frame.

class QWidget;

namespace forms {

inline constexpr double TwipsPerPixel = 15.0;

// 380 for a value that is not finite, 6 when the pixels do not fit an int.
int toPixels(double twips);
double toTwips(int pixels);

struct TwipRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

double left(const QWidget& w);
double top(const QWidget& w);
double width(const QWidget& w);
double height(const QWidget& w);
TwipRect geometry(const QWidget& w);

// 380 for a value that is not finite or a negative width or height; the widget is unchanged then.
void setLeft(QWidget& w, double twips);
void setTop(QWidget& w, double twips);
void setWidth(QWidget& w, double twips);
void setHeight(QWidget& w, double twips);
void setGeometry(QWidget& w, const TwipRect& r);
// Places a window again by the twips last set, once its frame is known (the frame appears when it is shown).
void refitWindow(QWidget& window);

}  // namespace forms
