// The players and the ball of the current tick over the pitch drawing, in either view.
#include <algorithm>
#include <cmath>

#include "MatchViewer.h"
#include "PerspectivePitch.h"
#include "Presentation.h"
#include "runtime/Error.h"

namespace {

constexpr int kPerSquad = 11;

int sign(double v) { return (v > 0) - (v < 0); }

}  // namespace

// The platform's way: an element that does not exist yet is made on the spot.
forms::Label& MatchViewer::playerName(int index) {
  try {
    return lblPlayerName->item(index);
  } catch (const rt::Error& e) {
    if (e.number() != rt::err::ControlArrayElementMissing) throw;
    return lblPlayerName->load(index);
  }
}

int MatchViewer::shownPlayers(int squad) const {
  if (!FormRecording || !FormRecording->CurrentScene()) return 0;
  return std::min(kPerSquad, FormRecording->CurrentScene()->ActivePlayerIDs(static_cast<std::int16_t>(squad)).count());
}

// Names and tooltips of the current scene's players; a scene that puts others on the pitch renames them.
void MatchViewer::nameScenePlayers() {
  const auto& scene = FormRecording->CurrentScene();
  for (std::int16_t s = 0; s < 2; ++s) {
    const auto& ids = scene->ActivePlayerIDs(s);
    for (int k = 0; k < shownPlayers(s); ++k) {
      const std::string& id = ids.item(k + 1);
      const std::string text = FormRecording->PlayerNames(s).item(id) + " (" +
                               std::to_string(FormRecording->PlayerNumbers(s).item(id)) + ")";
      const int i = kPerSquad * s + k;
      PlrIcon[i]->setToolTip(QString::fromStdString(text));
      playerName(i).caption(text);
    }
  }
  namedScene_ = scene;
}

// After a scene change (a substitution, a sending-off) the controls follow the scene's players.
void MatchViewer::followScene() {
  if (FormRecording->CurrentScene() == namedScene_) return;
  nameScenePlayers();
  ShowViewControls();
}

void MatchViewer::InitPlayerIcons() {
  if (!FormRecording || !FormRecording->CurrentScene()) return;
  for (int i = lblPlayerName->ubound() + 1; i < kPlayerControls; ++i) lblPlayerName->load(i);
  nameScenePlayers();
  const auto& scene = FormRecording->CurrentScene();
  for (std::int16_t s = 0; s < 2; ++s)
    for (int k = 0; k < shownPlayers(s); ++k) {
      const std::string& id = scene->ActivePlayerIDs(s).item(k + 1);
      const bool keeper = FormRecording->PlayerNumbers(s).item(id) == 1;
      PlrIcon[kPerSquad * s + k]->picture(keeper ? ImgGoalieRunningRight[s] : ImgRunningRight[s]);
    }
}

// Keeps the control's size; left and top are drawing coordinates of its left and top edges.
void MatchViewer::moveTo(QWidget& control, double left, double top) {
  forms::TwipRect r = placeOf(control);
  r.left = left;
  r.top = top;
  place(control, r);
}

// After the controls have followed the scene: place(squad, k, player ID, tick) for each player with controls.
void MatchViewer::forEachShownPlayer(const char* source, const PlayerPlacement& place) {
  followScene();
  const auto& tick = FormRecording->CurrentTick();
  if (!tick) rt::raise(rt::err::ObjectNotSet, source);
  const auto& scene = FormRecording->CurrentScene();
  for (std::int16_t s = 0; s < 2; ++s)
    for (int k = 0; k < shownPlayers(s); ++k) place(s, k, scene->ActivePlayerIDs(s).item(k + 1), *tick);
}

// The icon of a player in the pseudo-3-D view: lying, or running the way he moves (towards the ball when he stands).
const QPixmap& MatchViewer::playerPicture(std::int16_t s, bool keeper, bool prone, const ClassVector& v,
                                          const ClassCoordinates& p) const {
  if (prone) return keeper ? ImgGoalieProne[s] : ImgProne[s];
  bool left;
  if (v.l() != 0) {
    left = v.x() < 0;
  } else {
    const auto ball = FormRecording->BallCoord();
    if (!ball) rt::raise(rt::err::ObjectNotSet, "MatchViewer.DrawPlayersPseudo3D");
    left = !(ball->x() > p.x());
  }
  if (keeper) return left ? ImgGoalieRunningLeft[s] : ImgGoalieRunningRight[s];
  return left ? ImgRunningLeft[s] : ImgRunningRight[s];
}

// Setting a picture repaints the control: the icon a player already shows is left as it is.
void MatchViewer::showPicture(forms::Picture& icon, const QPixmap& picture) {
  if (icon.picture().cacheKey() != picture.cacheKey()) icon.picture(picture);
}

void MatchViewer::DrawPlayersPseudo3D() {
  if (!FormRecording || !FormRecording->CurrentScene()) return;
  const double L = FormRecording->FieldLength();
  if (!(L > 0)) return;
  const forms::ScaleFrame f = frame();
  const int sx = sign(f.width());
  const int sy = sign(f.height());
  const double rise = std::sin(ViewAngle);
  forEachShownPlayer("MatchViewer.DrawPlayersPseudo3D",
                     [&](std::int16_t s, int k, const std::string& id, const ClassReplayTick& tick) {
                       const ClassCoordinates p = tick.PlayerCoord(s).item(id);
                       const ClassVector v = tick.PlayerVector(s).item(id);
                       const bool prone = tick.PlayerProne(s).item(id);
                       const int i = kPerSquad * s + k;
                       const double X = PerspectiveX(p.x(), p.y(), L);
                       const double ground = rise * p.y();
                       forms::Picture& icon = *PlrIcon[i];
                       moveTo(icon, X - sx * widthOf(icon) / 2, ground - sy * 0.7 * heightOf(icon));
                       forms::Label& name = playerName(i);
                       moveTo(name, X - sx * widthOf(name) / 2, ground);
                       showPicture(icon, playerPicture(s, k == 0, prone, v, p));
                     });
}

void MatchViewer::DrawPlayersStrategic() {
  if (!FormRecording || !FormRecording->CurrentScene()) return;
  const forms::ScaleFrame f = frame();
  const int sx = sign(f.width());
  const int sy = sign(f.height());
  const double w = widthOf(*shpPlayer[0]);
  const double h = heightOf(*shpPlayer[0]);
  forEachShownPlayer("MatchViewer.DrawPlayersStrategic",
                     [&](std::int16_t s, int k, const std::string& id, const ClassReplayTick& tick) {
                       const ClassCoordinates p = tick.PlayerCoord(s).item(id);
                       const int i = kPerSquad * s + k;
                       moveTo(*shpPlayer[i], p.y() - sx * w / 2, p.x() - sy * h / 2);
                       forms::Label& name = playerName(i);
                       moveTo(name, p.y() - sx * widthOf(name) / 2, p.x() + sy * h / 2);
                       shpPlayer[i]->borderColor(tick.PlayerProne(s).item(id) ? Qt::white : Qt::black);
                     });
}

void MatchViewer::DrawBall() {
  if (!FormRecording) return;
  const auto b = FormRecording->BallCoord();
  if (!b) return;
  const forms::ScaleFrame f = frame();
  const int sx = sign(f.width());
  const int sy = sign(f.height());
  // Centres the control on the drawing point (x, y).
  const auto centre = [&](QWidget& c, double x, double y) {
    moveTo(c, x - sx * widthOf(c) / 2, y - sy * heightOf(c) / 2);
  };
  const double height = b->Z() > 0 ? b->Z() : 0;
  if (!Pseudo3DView) {
    centre(*BallIcon, b->y(), b->x());
    centre(*shpBallShadow, b->y(), b->x() - 1.41 * height);
    return;
  }
  const double L = FormRecording->FieldLength();
  if (!(L > 0)) return;
  const double X = PerspectiveX(b->x(), b->y(), L);
  const double ground = std::sin(ViewAngle) * b->y();
  moveTo(*BallShadowIcon, X - sx * widthOf(*BallShadowIcon) / 2, ground);
  centre(*BallIcon, X, ground + std::cos(ViewAngle) * height);
  if (b->x() >= 0 && b->x() <= L) return;
  PerspectivePitch(FormRecording->FieldWidth(), L, ViewAngle).DrawGoalFrame(surface_->drawing(), b->y());
  surface_->update();
}
