#pragma once
// The editor window's pictures, drawn by code: the image buttons' symbols and the position numbers.

#include <QPixmap>
#include <QSize>

QPixmap CopyPicture();
QPixmap PastePicture();
QPixmap DropDownPicture();
QPixmap ExtFuncPicture();
QPixmap RestorePicture();
// A position number in white with a dark shadow on the pitch green, the number's middle in the picture's.
QPixmap PositionNumberPicture(int number, QSize pixels);
// A position icon: a blue disc with a white outline and the number in white, on the pitch green.
QPixmap NumberIconPicture(int number, QSize pixels);
