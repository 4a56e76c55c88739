#pragma once
// Draws the markings of a football pitch into a picture box, the length from the top edge to the bottom edge,
// scaled to fill the box: 70 x 90 m, or the size of the arena when one is set.

namespace forms {
class DrawingSurface;
}  // namespace forms
class ClassSoccerField;

class ClassFieldPresentation {
 public:
  // Neither is owned: the window that holds them outlives the drawing.
  forms::DrawingSurface* PicBox() const { return picBox_; }
  void PicBox(forms::DrawingSurface* iPicBox) { picBox_ = iPicBox; }
  ClassSoccerField* SoccerField() const { return soccerField_; }
  void SoccerField(ClassSoccerField* iSoccerField) { soccerField_ = iSoccerField; }

  // Clears the picture box and draws every marking; 2009 without a picture box, 11 for an arena without size.
  void DrawFieldLines();

 private:
  forms::DrawingSurface* picBox_ = nullptr;
  ClassSoccerField* soccerField_ = nullptr;
};
