#pragma once
// A progress bar without text whose position is a number within its range, as the platform's control keeps it.

#include <QProgressBar>

namespace forms {

class ProgressBar : public QProgressBar {
 public:
  explicit ProgressBar(QWidget* parent);

  double position() const { return position_; }
  // 380 for a value outside the range (or not a number); the bar is unchanged then.
  void position(double value);

 private:
  double position_ = 0;
};

}  // namespace forms
