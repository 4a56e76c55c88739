/*
 * Plays a football match in small time steps and records it tick by tick. run() alternates between
 * step(), which moves players and ball according to phase_, and recordTick(), which adds the
 * result to the open scene. Phases go from Lineup to Restart to Play and back to Restart, after a
 * goal by way of BallInNet and Celebration. Players go by their index in bodies_, with -1 for
 * nobody. Simulation and commentary draw from one dice_, so adding, dropping or reordering a draw
 * changes the rest of the match.
 */
#include "MatchSimulator.h"

#include <algorithm>
#include <cmath>

#include "Rosters.h"
#include "runtime/Convert.h"

namespace matchgen {
namespace {

// Metres and seconds throughout; x runs along the field from 0 to 105, y across it from 0 to 68.
constexpr double kLength = 105;
constexpr double kWidth = 68;
constexpr double kGoalHalfWidth = 3.66;
constexpr double kGoalHeight = 2.44;
constexpr double kNetDepth = 1.8;
constexpr double kGravity = 9.81;
constexpr double kRolling = 2.5;  // deceleration of a rolling ball, m/s²
constexpr double kAccel = 5.0;
constexpr double kJog = 4.2;
constexpr double kSprint = 7.0;
constexpr double kDribble = 5.5;
constexpr int kSimulationRate = 20;  // steps per second at least, whatever the tick rate

double clampTo(double v, double low, double high) { return std::max(low, std::min(high, v)); }

}  // namespace

MatchSimulator::MatchSimulator(const Options& options, ClassMatchRecording& recording, ClassMatchLog& log,
                               const SimMatch& match)
    : options_(options),
      rec_(recording),
      match_(match),
      dice_(options.seed),
      commentator_(log, dice_, options.ticksPerSecond) {
  // Rounds up, so the steps reach at least 20 a second: 3 ticks a second give (20 + 2) / 3 = 7
  // steps a tick and 21 a second, 25 ticks give 1.
  substeps_ = std::max(1, (kSimulationRate + options.ticksPerSecond - 1) / options.ticksPerSecond);
  dt_ = 1.0 / (options.ticksPerSecond * substeps_);
  halfTicks_ = options.minutes * 60 * options.ticksPerSecond / 2;
  createPlayers();
}

void MatchSimulator::createPlayers() {
  // A player's position in bodies_ is his identity from here on, so lineup_ and bench_ store
  // indexes, which stay valid while the vector grows. The first eleven start with their roster
  // position as slot; the rest get -1.
  for (int s = 0; s < 2; ++s) {
    const Roster& roster = kRosters[s];
    for (int i = 0; i < static_cast<int>(roster.players.size()); ++i) {
      const RosterPlayer& p = roster.players[i];
      auto player = std::make_shared<SimPlayer>(static_cast<std::int16_t>(i + 1), p.id, p.number, p.name);
      rec_.AllPlayers(static_cast<std::int16_t>(s)).add(player, p.id);
      Body body;
      body.player = player;
      body.squad = s;
      body.slot = i < 11 ? i : -1;
      // Out of the tunnel at the halfway line.
      body.x = kLength / 2 + (i - 5) * 0.8 + s * 12 - 6;
      body.y = -3;
      (i < 11 ? lineup_[s] : bench_[s]).push_back(static_cast<int>(bodies_.size()));
      bodies_.push_back(body);
    }
  }
}

// Turns field coordinates into the squad's own view, in which it attacks towards x = 105, and back
// again, as the mirroring is its own inverse: 20 becomes 85 for the squad attacking down, and 85
// becomes 20.
double MatchSimulator::frameX(int squad, double x) const { return attacksUp(squad) ? x : kLength - x; }
double MatchSimulator::frameY(int squad, double y) const { return attacksUp(squad) ? y : kWidth - y; }

std::int16_t MatchSimulator::minute() const {
  const int perMinute = 60 * options_.ticksPerSecond;
  // Completed minutes, so the first minute is 0. The second half starts from half the playing time
  // however long the first ran on: at 10 ticks a second, 1199 ticks after the restart of a
  // 90-minute match give 45 + 1 = 46.
  const int played = (half_ == 1 ? 0 : options_.minutes / 2) + (tick_ - halfStart_) / perMinute;
  return rt::toInt16(static_cast<std::int64_t>(played));
}

double MatchSimulator::distanceToBall(const Body& b) const { return std::hypot(b.x - ball_.x, b.y - ball_.y); }

bool MatchSimulator::inOwnBox(int squad, double x, double y) const {
  return frameX(squad, x) < 16.5 && std::abs(frameY(squad, y) - kWidth / 2) < 20.2;
}

// ---- the match as a whole ----

void MatchSimulator::run() {
  auto start = newEvent();
  start->SetStartMatch(0, 0, "Anpfiff");
  openScene(start);
  ball_.x = kLength / 2;
  ball_.y = kWidth / 2;
  phase_ = Phase::Lineup;
  phaseLeft_ = 15;
  sayForTeam("Die Mannschaften betreten den Platz.", 0);
  const std::int32_t fullTime = 2 * halfTicks_;
  for (tick_ = 0;; ++tick_) {
    // A half runs on past its time until interruptible() allows the whistle. Full time is counted
    // from tick 0, so ticks the first half runs over are not added to the second.
    if (half_ == 1 && tick_ >= halfTicks_ && interruptible()) halfTime();
    if (half_ == 2 && tick_ >= fullTime && interruptible()) break;
    for (int k = 0; k < substeps_; ++k) step(dt_);
    recordTick();
  }
  auto over = newEvent();
  over->SetMatchOver(tick_, minute(), "Endstand " + score());
  rec_.Events().add(over);
  // openScene() shrinks the scene before it, but no scene follows the last one, so it is done
  // here.
  scene_->PlayerData()->shrink();
  sayForTeam("Abpfiff! Das Spiel endet " + score() + ".", 0);
}

void MatchSimulator::halfTime() {
  auto whistle = newEvent();
  whistle->SetFirstHalfOver(tick_, minute(), "Halbzeit " + score());
  sayForTeam("Halbzeit! Es steht " + score() + ".", 0);
  // Opened while half_ is still 1, so the break keeps the old sides; the kick-off scene below gets
  // the inverted ones.
  openScene(whistle);  // the break: a scene without ticks
  half_ = 2;
  halfStart_ = tick_;
  ball_ = Ball{kLength / 2, kWidth / 2};
  for (int s = 0; s < 2; ++s)
    for (int i : lineup_[s]) {
      Body& b = bodies_[i];
      const Target t = kickOffTarget(b);
      b.x = t.x;
      b.y = t.y;
      b.vx = b.vy = 0;
      b.proneFor = 0;
    }
  auto kickOff = newEvent();
  kickOffAfter(kickOff, 1);
  sayForTeam("Weiter geht es, die Seiten sind gewechselt.", 1);
}

void MatchSimulator::kickOffAfter(std::shared_ptr<ClassMatchEvent> event, int squad) {
  event->SetKickOff(static_cast<std::int16_t>(squad), tick_, minute(), "Anstoß " + match_.team(squad)->name());
  openScene(std::move(event));
  phase_ = Phase::Restart;
  restart_ = Restart::KickOff;
  restartSquad_ = squad;
  spotX_ = kLength / 2;
  spotY_ = kWidth / 2;
  phaseLeft_ = 2;
  taker_ = -1;
  for (int i : lineup_[squad])
    if (bodies_[i].slot == 9) taker_ = i;
  if (taker_ < 0) taker_ = lineup_[squad].back();
  ball_ = Ball{spotX_, spotY_};
}

void MatchSimulator::step(double dt) {
  for (Body& b : bodies_) b.waitFor = std::max(0.0, b.waitFor - dt);
  switch (phase_) {
    case Phase::Lineup:
      moveAll(dt, [this](int i) {
        Target t = kickOffTarget(bodies_[i]);
        t.speed = 4.5;
        return t;
      });
      phaseLeft_ -= dt;
      if (phaseLeft_ <= 0) kickOffAfter(newEvent(), 0);
      break;
    case Phase::Restart: stepRestart(dt); break;
    case Phase::Play: stepPlay(dt); break;
    case Phase::BallInNet: stepBallInNet(dt); break;
    case Phase::Celebration: stepCelebration(dt); break;
  }
}

// ---- moving the players ----

MatchSimulator::Target MatchSimulator::formationTarget(const Body& b) const {
  // The slot indexes kFormation, so just men with a slot may come here; the bench, at -1, is kept
  // out because moveAll() goes through lineup_.
  const int s = b.squad;
  const FormationSpot& f = kFormation[b.slot];
  const double bx = frameX(s, ball_.x);
  const double by = frameY(s, ball_.y);
  double tx, ty;
  if (b.slot == 0) {
    tx = clampTo(bx * 0.08, 1.0, 9.0);
    ty = kWidth / 2 + (by - kWidth / 2) * 0.25;
  } else {
    const bool ours = ownerSquad() == s;
    // The formation and 45% of the ball's position together let the squad move with play. For
    // along 0.5 and the ball at 60, that is 28.9 + 27 = 55.9, then 62.9 for the squad with the
    // ball and 50.9 without it.
    tx = clampTo(f.along * kLength * 0.55 + bx * 0.45 + (ours ? 7.0 : -5.0), 4.0, kLength - 6.0);
    ty = clampTo(f.across * kWidth * 0.7 + by * 0.3, 2.0, kWidth - 2.0);
  }
  return {frameX(s, tx), frameY(s, ty), kJog};
}

MatchSimulator::Target MatchSimulator::kickOffTarget(const Body& b) const {
  const int s = b.squad;
  const FormationSpot& f = kFormation[b.slot];
  const bool kicking = restartSquad_ == s;
  // Holds everyone in his own half: along 0.8 would give 60.5, which is cut to 51.5 for the squad
  // kicking off and to 43 for the other, outside the centre circle.
  double tx = std::min(f.along * kLength * 0.72, kLength / 2 - (kicking ? 1.0 : 9.5));
  double ty = f.across * kWidth;
  if (kicking && b.slot >= 9) {
    tx = kLength / 2 - 0.4;
    ty = kWidth / 2 + (b.slot == 9 ? -0.6 : 1.8);
  }
  return {frameX(s, tx), frameY(s, ty), kJog};
}

MatchSimulator::Target MatchSimulator::restartTarget(int i) const {
  const Body& b = bodies_[i];
  if (i == taker_) return {spotX_, spotY_, 6.0};
  if (restart_ == Restart::KickOff) return kickOffTarget(b);
  Target t = formationTarget(b);
  if (restart_ == Restart::Corner && b.slot != 0 && (b.slot <= 3 || b.slot >= 9)) {
    // Into the box: the attackers' tall ones and strikers, the defenders' back four.
    const bool attacking = b.squad == restartSquad_;
    const int toward = attacking ? b.squad : 1 - b.squad;
    // Both squads are placed in the view of the one taking the corner. Slot 10 stands at 105 - 7 -
    // 2.5 = 95.5 as an attacker and at 98.5 as a defender, nearer the goal; the remainder by 4
    // puts him at y = 36.
    const double fx = kLength - (attacking ? 7.0 : 4.0) - (b.slot % 3) * 2.5;
    const double fy = kWidth / 2 + (b.slot % 4 - 1.5) * 4.0;
    t = {frameX(toward, fx), frameY(toward, fy), kJog};
  }
  return t;
}

MatchSimulator::Target MatchSimulator::playTarget(int i) const {
  const Body& b = bodies_[i];
  // The first match wins: the owner dribbles, a receiver runs to where the pass will land, the
  // chaser to where the ball will be in 0.3 s, and the others keep the formation.
  if (i == ball_.owner) {
    const int s = b.squad;
    const double fx = clampTo(frameX(s, b.x) + 8, 1, kLength - 1);
    const double fy = clampTo(frameY(s, b.y) + (kWidth / 2 - frameY(s, b.y)) * 0.2 + drift_, 1, kWidth - 1);
    return {frameX(s, fx), frameY(s, fy), kDribble};
  }
  if (i == receiver_ && ball_.owner < 0) return {landingX_, landingY_, kSprint};
  if (i == chaser_[b.squad]) return {ball_.x + ball_.vx * 0.3, ball_.y + ball_.vy * 0.3, kSprint};
  return formationTarget(b);
}

void MatchSimulator::move(Body& b, const Target& t, double dt) {
  if (b.proneFor > 0) {
    b.proneFor = std::max(0.0, b.proneFor - dt);
    b.vx = b.vy = 0;
    return;
  }
  const double dx = t.x - b.x;
  const double dy = t.y - b.y;
  const double dist = std::hypot(dx, dy);
  // Slows down near the target so that he does not run past it: a jog of 4.2 m/s begins to fade at
  // 3.5 m.
  const double speed = std::min(t.speed, dist * 1.2);
  const double wantX = dist > 1e-9 ? dx / dist * speed : 0;
  const double wantY = dist > 1e-9 ? dy / dist * speed : 0;
  double ax = wantX - b.vx;
  double ay = wantY - b.vy;
  const double change = std::hypot(ax, ay);
  // Limits the change of speed, braking and turning included, to 5 m/s²: in a step of 0.05 s at
  // most 0.25 m/s, so a sprint of 7 m/s takes at least 1.4 s to build up.
  if (change > kAccel * dt) {
    ax *= kAccel * dt / change;
    ay *= kAccel * dt / change;
  }
  b.vx += ax;
  b.vy += ay;
  b.x += b.vx * dt;
  b.y += b.vy * dt;
  b.player->conditionUsed += std::hypot(b.vx, b.vy) * dt * 0.0008;
}

// Each target is worked out just before that player moves, so later players see the new positions
// of earlier ones.
template <class TargetOf>
void MatchSimulator::moveAll(double dt, TargetOf targetOf) {
  for (int s = 0; s < 2; ++s)
    for (int i : lineup_[s]) move(bodies_[i], targetOf(i), dt);
}

// Names for each squad without the ball the eligible man nearest to it, and -1, which equals no
// index, if there is none or the squad has the ball.
void MatchSimulator::pickChasers() {
  for (int s = 0; s < 2; ++s) {
    chaser_[s] = -1;
    if (ownerSquad() == s) continue;
    double best = 1e9;
    for (int i : lineup_[s]) {
      const Body& b = bodies_[i];
      if (b.proneFor > 0 || i == receiver_ || (b.slot == 0 && !inOwnBox(s, ball_.x, ball_.y))) continue;
      const double d = distanceToBall(b);
      if (d < best) {
        best = d;
        chaser_[s] = i;
      }
    }
  }
}

// ---- open play ----

void MatchSimulator::stepPlay(double dt) {
  // The order matters: a kick decided here moves the ball in the same step, the players move
  // before the ball because a held ball follows its owner, and checkOut() judges the final
  // position, held ball or not.
  decide(dt);
  pickChasers();
  moveAll(dt, [this](int i) { return playTarget(i); });
  moveBall(dt);
  if (ball_.owner >= 0) tackle(dt);
  else pickUp();
  checkOut();
}

void MatchSimulator::decide(double dt) {
  if (ball_.owner < 0) return;
  holdFor_ -= dt;
  if (holdFor_ > 0) return;
  const Body& b = bodies_[ball_.owner];
  const double fx = frameX(b.squad, b.x);
  const double fy = frameY(b.squad, b.y);
  const double toGoal = std::hypot(kLength - fx, kWidth / 2 - fy);
  // The chance to shoot grows as the goal gets nearer: 0.1 at 25 m, 0.35 at 10 m. Farther out no
  // number is drawn.
  if (b.slot != 0 && toGoal < 25 && dice_.chance(0.1 + (25 - toGoal) / 60)) return shoot(ball_.owner);
  if (b.slot >= 1 && b.slot <= 4 && fx < 35 && underPressure(ball_.owner)) return clear(ball_.owner);
  if (b.slot == 0 || dice_.chance(0.8)) return pass(ball_.owner);
  holdFor_ = dice_.between(0.5, 1.5);
  drift_ = dice_.between(-6, 6);
  say(nameOf(ball_.owner) + " geht mit dem Ball am Fuß nach vorn.", ball_.owner, true);
}

void MatchSimulator::pass(int passer) {
  const Body& b = bodies_[passer];
  int best = -1;
  double bestScore = -1e9;
  for (int j : lineup_[b.squad]) {
    const Body& m = bodies_[j];
    const double d = std::hypot(m.x - b.x, m.y - b.y);
    if (j == passer || m.proneFor > 0 || d < 5 || d > 60) continue;
    const double gain = frameX(b.squad, m.x) - frameX(b.squad, b.x);
    // Favours ground gained and a distance near 18 m, with up to 14 points of chance. A mate 20 m
    // straight ahead scores 10 - 0.6 = 9.4 before chance, one 10 m straight behind -5 - 2.4 =
    // -7.4, so the second cannot beat the first.
    const double score = gain * 0.5 - std::abs(d - 18) * 0.3 + dice_.between(0, 14);
    if (score > bestScore) {
      bestScore = score;
      best = j;
    }
  }
  if (best < 0) {
    holdFor_ = 0.5;
    return;
  }
  const Body& m = bodies_[best];
  const double d = std::hypot(m.x - b.x, m.y - b.y);
  // The aim is off by up to 1 m plus 8% of the distance, and in 15% of passes 9 m plus the same:
  // over 20 m that is 2.6 or 10.6 m along each axis.
  const double spread = (dice_.chance(0.15) ? 9.0 : 1.0) + d * 0.08;
  const double tx = clampTo(m.x + m.vx * 0.8 + dice_.between(-spread, spread), -2, kLength + 2);
  const double ty = clampTo(m.y + m.vy * 0.8 + dice_.between(-spread, spread), -2, kWidth + 2);
  const bool lofted = d > 30 || (d > 18 && dice_.chance(0.2));
  kick(passer, tx, ty, lofted);
  if (underPressure(passer) && dice_.chance(0.2)) {
    // Blocked by the man in front of him.
    knockLoose(passer);
    say("Der Pass von " + nameOf(passer) + " wird abgeblockt.", passer, false);
    return;
  }
  // Set after the block above, so a blocked pass leaves no passer and counts as neither good nor
  // bad.
  passer_ = passer;
  receiver_ = best;
  if (lofted) say(nameOf(passer) + " schlägt einen langen Ball auf " + nameOf(best) + ".", passer, true);
  else say(nameOf(passer) + " spielt ab zu " + nameOf(best) + ".", passer, true);
}

void MatchSimulator::shoot(int shooter) {
  const Body& b = bodies_[shooter];
  const double goalX = attacksUp(b.squad) ? kLength + 0.5 : -0.5;
  const double aimY = kWidth / 2 + dice_.between(-6.5, 6.5);
  const double height = dice_.between(0.1, 3.4);
  const double speed = dice_.between(19, 27);
  const double d = std::max(1.0, std::hypot(goalX - ball_.x, aimY - ball_.y));
  const double t = d / speed;
  ball_.owner = -1;
  ball_.lastTouch = shooter;
  ball_.vx = (goalX - ball_.x) / t;
  ball_.vy = (aimY - ball_.y) / t;
  // Solves height = vz * t - g * t² / 2 for vz: 20 m at 25 m/s take 0.8 s, and to arrive 1 m high
  // the ball needs (1 + 3.14) / 0.8 = 5.2 m/s.
  ball_.vz = (height + 0.5 * kGravity * t * t) / t;
  bodies_[shooter].waitFor = 0.5;
  // Counts shots that will miss as well.
  bodies_[shooter].player->shotsOnGoal++;
  shooter_ = shooter;
  passer_ = receiver_ = -1;
  say(nameOf(shooter) + " zieht ab!", shooter, true, true);
}

bool MatchSimulator::underPressure(int i) const {
  const Body& b = bodies_[i];
  for (int j : lineup_[1 - b.squad])
    if (std::hypot(bodies_[j].x - b.x, bodies_[j].y - b.y) < 4) return true;
  return false;
}

// A defender under pressure in his own third hits the ball high and far, often out of play.
void MatchSimulator::clear(int defender) {
  const int s = bodies_[defender].squad;
  // In the squad's own view. Each of the two ranges for y is 32 m wide with 14 m of it off the
  // field, so about 44% of clearances are aimed out.
  const double fx = dice_.between(45, 80);
  const double fy = dice_.chance(0.5) ? dice_.between(-14, 18) : dice_.between(50, 82);
  kick(defender, frameX(s, fx), frameY(s, fy), true);
  say(nameOf(defender) + " klärt mit einem weiten Schlag.", defender, true);
}

// The ball springs off a player in a direction of chance.
void MatchSimulator::knockLoose(int i) {
  const double angle = dice_.between(0, 2 * M_PI);
  const double speed = dice_.between(5, 15);
  ball_.owner = -1;
  ball_.lastTouch = i;
  ball_.vx = std::cos(angle) * speed;
  ball_.vy = std::sin(angle) * speed;
  ball_.vz = dice_.between(0, 3);
  bodies_[i].waitFor = 0.3;
  passer_ = receiver_ = shooter_ = -1;
}

// A defender throws himself into the shot; the ball flies off him, often behind his goal line.
void MatchSimulator::block(int defender) {
  // Spoken first, because the deflection clears shooter_ and with it the name.
  say(nameOf(defender) + " wirft sich in den Schuss von " + nameOf(shooter_) + ".", defender, true);
  deflectTowardsGoalLine(defender);
}

// The keeper gets a hand to the shot and pushes it away, towards his goal line as often as not.
void MatchSimulator::parry(int keeper) {
  const Body& k = bodies_[keeper];
  say(nameOf(keeper) + " lenkt den Schuss von " + nameOf(shooter_) + " ab.", keeper, true, true);
  k.player->ballsStopped++;
  deflectTowardsGoalLine(keeper);
}

// Off to the side of the goal, mostly over the goal line.
void MatchSimulator::deflectTowardsGoalLine(int i) {
  const Body& b = bodies_[i];
  const double towardsLine = attacksUp(b.squad) ? -1 : 1;  // his own goal line
  const double side = ball_.y < kWidth / 2 ? -1 : 1;
  const double speed = dice_.between(6, 14);
  // Must come before the speeds below, which replace the random ones it sets; it is called for the
  // lost owner, the last touch and the cleared pass or shot.
  knockLoose(i);
  ball_.vx = towardsLine * speed * dice_.between(0.3, 0.8) * (dice_.chance(0.75) ? 1 : -1);
  ball_.vy = side * speed * dice_.between(0.6, 1.0);
  ball_.vz = dice_.between(1, 5);
}

void MatchSimulator::kick(int kicker, double tx, double ty, bool lofted) {
  const double dx = tx - ball_.x;
  const double dy = ty - ball_.y;
  const double d = std::max(0.1, std::hypot(dx, dy));
  double speed;
  if (lofted) {
    // The flight time grows with the distance, and vz is chosen so that a ball kicked from the
    // ground comes down after it: 50 m take 3 s at 16.7 m/s, with 14.7 m/s upwards.
    const double t = 1.0 + d / 25;
    speed = d / t;
    ball_.vz = kGravity * t / 2;
  } else {
    // Starts fast enough to arrive at about 4 m/s despite the rolling friction, as v² falls by 2 *
    // 2.5 for each metre: 20 m need sqrt(16 + 100) = 10.8 m/s.
    speed = std::min(std::sqrt(16 + 2 * kRolling * d), 26.0);
    ball_.vz = 0;
  }
  ball_.vx = dx / d * speed;
  ball_.vy = dy / d * speed;
  ball_.owner = -1;
  ball_.lastTouch = kicker;
  bodies_[kicker].waitFor = 0.4;
  landingX_ = tx;
  landingY_ = ty;
  shooter_ = -1;
}

void MatchSimulator::moveBall(double dt) {
  if (ball_.owner >= 0) {
    const Body& b = bodies_[ball_.owner];
    const double v = std::hypot(b.vx, b.vy);
    ball_.x = b.x + (v > 0.1 ? b.vx / v * 0.5 : 0);
    ball_.y = b.y + (v > 0.1 ? b.vy / v * 0.5 : 0);
    ball_.z = 0;
    ball_.vx = b.vx;
    ball_.vy = b.vy;
    ball_.vz = 0;
    return;
  }
  if (ball_.z > 0 || ball_.vz > 0) {
    ball_.vz -= kGravity * dt;
    ball_.z += ball_.vz * dt;
    if (ball_.z <= 0) {
      ball_.z = 0;
      // Bounces back at 45% of a landing speed above 2 m/s and otherwise rolls on: 10 gives 4.5,
      // and 1.5 gives 0.
      ball_.vz = ball_.vz < -2 ? -ball_.vz * 0.45 : 0;
      ball_.vx *= 0.8;
      ball_.vy *= 0.8;
    }
  } else {
    const double v = std::hypot(ball_.vx, ball_.vy);
    const double slower = v > 0 ? std::max(0.0, v - kRolling * dt) / v : 0;
    ball_.vx *= slower;
    ball_.vy *= slower;
  }
  ball_.x += ball_.vx * dt;
  ball_.y += ball_.vy * dt;
}

void MatchSimulator::pickUp() {
  const int lastSquad = ball_.lastTouch < 0 ? -1 : bodies_[ball_.lastTouch].squad;
  const bool fast = std::hypot(ball_.vx, ball_.vy) > 18;
  for (int s = 0; s < 2; ++s) {
    for (int i : lineup_[s]) {
      Body& b = bodies_[i];
      if (b.proneFor > 0 || b.waitFor > 0) continue;
      const bool keeper = b.slot == 0 && inOwnBox(s, ball_.x, ball_.y);
      if (distanceToBall(b) > (keeper ? 1.9 : 1.0) || ball_.z > (keeper ? 2.6 : 1.8)) continue;
      // The intended receiver has the best chance, then the squad that played the ball; a fast
      // ball halves it, so an opponent takes one with 0.175.
      double p = i == receiver_ ? 0.9 : s == lastSquad ? 0.6 : 0.35;
      if (fast) p *= 0.5;
      if (keeper && shooter_ >= 0) p = 0.8;
      if (!dice_.chance(p)) {
        // Without this pause he would try again in the next step, and the quick repeats would lift
        // his chance far above p.
        b.waitFor = 0.25;
        continue;
      }
      if (keeper && shooter_ >= 0 && dice_.chance(0.45)) return parry(i);
      if (shooter_ >= 0 && s != bodies_[shooter_].squad) return block(i);
      return gainBall(i);
    }
  }
}

// Settles an open pass by who takes the ball: a man of the passer's squad makes it good, an
// opponent bad. The marks are cleared at the end, so it is counted once.
void MatchSimulator::gainBall(int i) {
  Body& b = bodies_[i];
  if (shooter_ >= 0 && b.squad != bodies_[shooter_].squad && b.slot == 0) {
    b.player->ballsStopped++;
    say(nameOf(i) + " hält den Schuss von " + nameOf(shooter_) + ".", i, true, true);
  } else if (passer_ >= 0 && bodies_[passer_].squad == b.squad) {
    bodies_[passer_].player->goodPasses++;
  } else if (passer_ >= 0) {
    bodies_[passer_].player->badPasses++;
    say(nameOf(i) + " fängt den Pass ab.", i, true);
  }
  ball_.owner = i;
  ball_.lastTouch = i;
  ball_.z = ball_.vz = 0;
  holdFor_ = b.slot == 0 ? dice_.between(1.5, 3.0) : dice_.between(0.4, 1.6);
  drift_ = dice_.between(-6, 6);
  passer_ = receiver_ = shooter_ = -1;
}

void MatchSimulator::tackle(double dt) {
  const int owner = ball_.owner;
  Body& o = bodies_[owner];
  for (int j : lineup_[1 - o.squad]) {
    Body& t = bodies_[j];
    if (t.proneFor > 0 || t.waitFor > 0 || std::hypot(t.x - o.x, t.y - o.y) > 1.4) continue;
    // Scaled with the step, so the rate stays about 1.6 tries a second for an opponent in reach,
    // whatever the tick rate: 8% in a step of 0.05 s.
    if (!dice_.chance(1.6 * dt)) continue;
    t.waitFor = 1.5;
    if (dice_.chance(0.25)) t.proneFor = 1.8;  // a sliding tackle
    if (dice_.chance(0.45)) {
      t.player->ballsWon++;
      o.player->ballsLost++;
      say(nameOf(j) + " erobert den Ball von " + nameOf(owner) + ".", j, true);
      if (dice_.chance(0.5)) knockLoose(j);
      else gainBall(j);
      if (dice_.chance(0.2)) {
        o.proneFor = 1.4;
        say(nameOf(owner) + " bleibt nach dem Zweikampf kurz liegen.", owner, false);
      }
    } else {
      t.player->ballsNotWon++;
      o.player->ballsKept++;
      say(nameOf(owner) + " lässt " + nameOf(j) + " stehen.", owner, true);
    }
    // One tackle a step: the ball may be loose or have a new owner now, and o would be the wrong
    // man.
    return;
  }
}

void MatchSimulator::checkOut() {
  const int lastSquad = ball_.lastTouch < 0 ? 0 : bodies_[ball_.lastTouch].squad;
  if (ball_.x < 0 || ball_.x > kLength) {
    const bool lowEnd = ball_.x < 0;
    // The squad that attacks away from this end defends it.
    const int defending = attacksUp(0) == lowEnd ? 0 : 1;
    const double endX = lowEnd ? 0 : kLength;
    if (std::abs(ball_.y - kWidth / 2) < kGoalHalfWidth && ball_.z < kGoalHeight) return goalScored(1 - defending);
    if (lastSquad == defending) {
      return startRestart(Restart::Corner, 1 - defending, lowEnd ? 0.5 : kLength - 0.5,
                          ball_.y < kWidth / 2 ? 0.5 : kWidth - 0.5);
    }
    return startRestart(Restart::GoalKick, defending, std::abs(endX - 5.5),
                        kWidth / 2 + (ball_.y < kWidth / 2 ? -6 : 6));
  }
  if (ball_.y < 0 || ball_.y > kWidth)
    startRestart(Restart::ThrowIn, 1 - lastSquad, clampTo(ball_.x, 1, kLength - 1), ball_.y < 0 ? 0 : kWidth);
}

// ---- goals ----

void MatchSimulator::goalScored(int squad) {
  const int last = ball_.lastTouch;
  // No scorer for an own goal, where the last touch came from the other squad.
  scorer_ = last >= 0 && bodies_[last].squad == squad ? last : -1;
  scoringSquad_ = squad;
  // Kept because the goal event is written 1.5 s later, in stepBallInNet().
  goalTick_ = tick_;
  goalMinute_ = minute();
  // The open scene keeps the score it was opened with, so ticks still show the old one until the
  // goal scene opens.
  ++score_[squad];
  if (scorer_ >= 0) bodies_[scorer_].player->goalsScored++;
  for (int i : lineup_[1 - squad])
    if (bodies_[i].slot == 0) bodies_[i].player->ballsNotStopped++;
  passer_ = receiver_ = shooter_ = -1;
  phase_ = Phase::BallInNet;
  phaseLeft_ = 1.5;
}

// The ball rolls into the net behind the goal line; play is stopped, the scorer turns away to celebrate.
void MatchSimulator::stepBallInNet(double dt) {
  moveBall(dt);
  const double back = ball_.x < kLength / 2 ? -kNetDepth : kLength + kNetDepth;
  if ((back < 0 && ball_.x < back) || (back > 0 && ball_.x > back)) {
    ball_.x = back;
    ball_.vx = ball_.vy = 0;
  }
  moveAll(dt, [this](int i) {
    const Body& b = bodies_[i];
    if (i == scorer_) return Target{b.x + (b.x < kLength / 2 ? 5.0 : -5.0), b.y < kWidth / 2 ? 2.0 : kWidth - 2, 6.0};
    return Target{b.x, b.y, 0.0};
  });
  phaseLeft_ -= dt;
  if (phaseLeft_ > 0) return;
  const std::string scorer = scorer_ >= 0 ? nameOf(scorer_) : "Eigentor";
  auto goal = newEvent();
  goal->SetGoal(scorer_ >= 0 ? bodies_[scorer_].player->id() : "", static_cast<std::int16_t>(scoringSquad_),
                goalTick_, goalMinute_, score() + " " + scorer + " (" + std::to_string(goalMinute_ + 1) + ".)");
  openScene(goal);
  if (scorer_ >= 0) say("TOR! " + scorer + " trifft zum " + score() + "!", scorer_, true, true);
  else sayForTeam("TOR! Ein Eigentor bringt es auf " + score() + ".", scoringSquad_);
  phase_ = Phase::Celebration;
  phaseLeft_ = dice_.between(30, 45);
  celebrated_ = 0;
}

void MatchSimulator::stepCelebration(double dt) {
  phaseLeft_ -= dt;
  // Set before kickOffTarget() is asked, which places two men of the squad kicking off at the
  // ball.
  restartSquad_ = 1 - scoringSquad_;
  celebrated_ += dt;
  if (celebrated_ > 4) ball_ = Ball{kLength / 2, kWidth / 2};  // fetched from the net and put on the spot
  moveAll(dt, [this](int i) {
    const Body& b = bodies_[i];
    if (celebrated_ < 6 && b.squad == scoringSquad_ && scorer_ >= 0 && i != scorer_ && b.slot != 0)
      return Target{bodies_[scorer_].x, bodies_[scorer_].y, kSprint};
    Target t = kickOffTarget(b);
    t.speed = 3.0;
    return t;
  });
  if (phaseLeft_ <= 0) kickOffAfter(newEvent(), 1 - scoringSquad_);
}

// ---- set pieces ----

void MatchSimulator::startRestart(Restart kind, int squad, double x, double y) {
  // A pass still open when the ball goes out is a bad one.
  if (passer_ >= 0) bodies_[passer_].player->badPasses++;
  if (shooter_ >= 0) say("Der Schuss von " + nameOf(shooter_) + " geht vorbei.", shooter_, false, true);
  passer_ = receiver_ = shooter_ = -1;
  // Before the taker is chosen and the scene opened: otherwise a man who has just left could take
  // the restart or be listed in the scene.
  makeChanges();
  restart_ = kind;
  restartSquad_ = squad;
  spotX_ = x;
  spotY_ = y;
  taker_ = -1;
  double best = 1e9;
  for (int i : lineup_[squad]) {
    const Body& b = bodies_[i];
    // A goal kick is for the keeper, other restarts for the nearest outfield player. Both exist,
    // as makeChanges() touches just slots 10 and 3, so taker_ is set before it is used.
    if ((kind == Restart::GoalKick) != (b.slot == 0)) continue;
    const double d = std::hypot(b.x - x, b.y - y);
    if (d < best) {
      best = d;
      taker_ = i;
    }
  }
  auto event = newEvent();
  const std::string& team = match_.team(static_cast<std::int16_t>(squad))->name();
  const std::string& takerID = bodies_[taker_].player->id();
  const auto s = static_cast<std::int16_t>(squad);
  switch (kind) {
    case Restart::ThrowIn: event->SetThrowIn(takerID, s, tick_, minute(), "Einwurf " + team); break;
    case Restart::Corner: event->SetCornerKick(takerID, s, tick_, minute(), "Ecke " + team); break;
    default: event->SetBallOutOfField(tick_, minute(), "Abstoß " + team); break;
  }
  openScene(event);
  if (kind == Restart::Corner) sayForTeam("Ecke für " + team + ".", squad);
  else if (kind == Restart::GoalKick) sayForTeam("Abstoß für " + team + ".", squad, false);
  else sayForTeam("Einwurf für " + team + ".", squad, false);
  phase_ = Phase::Restart;
  // How long play stands still before the ball is put back into play, at the least.
  phaseLeft_ = kind == Restart::Corner ? dice_.between(18, 30) : kind == Restart::GoalKick ? dice_.between(8, 16)
                                                                                             : dice_.between(5, 10);
  ball_ = Ball{x, y};
}

void MatchSimulator::stepRestart(double dt) {
  moveAll(dt, [this](int i) { return restartTarget(i); });
  const Body& taker = bodies_[taker_];
  const bool ready = std::hypot(taker.x - spotX_, taker.y - spotY_) < 1.0;
  if (restart_ == Restart::ThrowIn && ready) {
    ball_.x = taker.x;
    ball_.y = taker.y;
    ball_.z = 2.1;  // held above the head
  }
  phaseLeft_ -= dt;
  // Both must hold, the pause over and the taker within 1 m of the spot, so the wait can last
  // longer than phaseLeft_.
  if (phaseLeft_ <= 0 && ready) executeRestart();
}

void MatchSimulator::executeRestart() {
  const int s = restartSquad_;
  ball_.owner = taker_;
  ball_.lastTouch = taker_;
  phase_ = Phase::Play;
  if (restart_ == Restart::Corner) {
    const double fx = kLength - 8 + dice_.between(-3, 3);
    const double fy = kWidth / 2 + dice_.between(-7, 7);
    kick(taker_, frameX(s, fx), frameY(s, fy), true);
    // A corner has a passer but no receiver, so whoever gets the ball first makes it a good or a
    // bad pass.
    passer_ = taker_;
    say(nameOf(taker_) + " bringt die Ecke in den Strafraum.", taker_, true);
    return;
  }
  if (restart_ == Restart::KickOff) {
    for (int i : lineup_[s])
      if (bodies_[i].slot == 6) {
        kick(taker_, bodies_[i].x, bodies_[i].y, false);
        passer_ = taker_;
        receiver_ = i;
      }
    return;
  }
  pass(taker_);
}

// ---- the squads ----

void MatchSimulator::makeChanges() {
  const double played = minute();
  // At most one change a stoppage, the substitution first: in a 90-minute match from minute 59 on,
  // the sending-off from minute 68 at a later one.
  if (!substituted_ && played >= options_.minutes * 0.65) {
    substituted_ = true;
    auto it = std::find_if(lineup_[0].begin(), lineup_[0].end(), [this](int i) { return bodies_[i].slot == 10; });
    const int in = bench_[0].front();
    // He takes over the slot, which places him in the formation; the man he replaces drops out by
    // leaving lineup_.
    bodies_[in].slot = 10;
    bodies_[in].x = kLength / 2;
    bodies_[in].y = -0.5;
    sayForTeam("Wechsel bei " + match_.team(0)->name() + ": " + nameOf(in) + " kommt für " + nameOf(*it) + ".",
               0);
    *it = in;
    bench_[0].erase(bench_[0].begin());
  } else if (!sentOff_ && played >= options_.minutes * 0.75) {
    sentOff_ = true;
    auto it = std::find_if(lineup_[1].begin(), lineup_[1].end(), [this](int i) { return bodies_[i].slot == 3; });
    say("Rote Karte! " + nameOf(*it) + " muss nach einem groben Foul vom Platz.", *it, false, true);
    lineup_[1].erase(it);
  }
}

// ---- the recording ----

std::shared_ptr<ClassMatchEvent> MatchSimulator::newEvent() const { return std::make_shared<ClassMatchEvent>(); }

void MatchSimulator::openScene(std::shared_ptr<ClassMatchEvent> event) {
  // Event and scene are added as a pair; only the final whistle has no scene.
  rec_.Events().add(std::move(event));
  if (scene_) scene_->PlayerData()->shrink();
  scene_ = std::make_shared<ClassMatchScene>();
  scene_->Goals(0, static_cast<std::int16_t>(score_[0]));
  scene_->Goals(1, static_cast<std::int16_t>(score_[1]));
  scene_->InvertedSides(half_ == 2);
  // The list is fixed for the scene, so a change of players needs a new one.
  for (std::int16_t s = 0; s < 2; ++s)
    for (int i : lineup_[s]) scene_->ActivePlayerIDs(s).add(bodies_[i].player->id(), bodies_[i].player->id());
  rec_.Scenes().add(scene_);
}

void MatchSimulator::recordTick() {
  auto tick = scene_->NewReplayTick();
  tick->tick(tick_);
  tick->minute(minute());
  tick->BallCoord().SetCoordinates(recorded(ball_.x), recorded(ball_.y), recorded(ball_.z));
  tick->MatchStopped(phase_ != Phase::Play);
  for (std::int16_t s = 0; s < 2; ++s) {
    // From the scene, not score_, which is ahead while the ball lies in the net.
    tick->Goals(s, scene_->Goals(s));
    tickPlayers_.clear();
    for (int i : lineup_[s]) {
      const Body& b = bodies_[i];
      tickPlayers_.push_back(
          {b.player->id(), {recorded(b.x), recorded(b.y), 0, recorded(b.vx), recorded(b.vy), 0}, b.proneFor > 0});
    }
    tick->SetPlayers(s, tickPlayers_);
  }
  scene_->ReplayTicks()->add(tick);
}

// Only what is written is rounded: the simulation plays on with its own values, so the match stays the same.
double MatchSimulator::recorded(double v) const {
  if (options_.decimals < 0) return v;
  // Two decimals turn 12.3456 into 1234.56, then 1235, then 12.35; a negative number of decimals
  // keeps full precision.
  const double scale = std::pow(10.0, options_.decimals);
  return std::round(v * scale) / scale;
}

std::string MatchSimulator::score() const { return std::to_string(score_[0]) + ":" + std::to_string(score_[1]); }

void MatchSimulator::say(const std::string& sentence, int body, bool positive, bool important) {
  const Body& b = bodies_[body];
  commentator_.say(sentence, tick_, minute(), b.player, match_.team(static_cast<std::int16_t>(b.squad)), positive,
                   important);
}

void MatchSimulator::sayForTeam(const std::string& sentence, int squad, bool important) {
  commentator_.say(sentence, tick_, minute(), nullptr, match_.team(static_cast<std::int16_t>(squad)), true,
                   important);
}

}  // namespace matchgen
