#pragma once
// A small deterministic football simulation sampled tick by tick into a recording: a 4-4-2 that keeps its shape
// around the ball, passes on the ground and in the air, dribbles, tackles, shots and saves, and the set pieces,
// goals, half time, substitution and sending-off that open the scenes between the match events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClassMatchLog.h"
#include "ClassMatchRecording.h"
#include "Commentator.h"
#include "Dice.h"
#include "EngineObjects.h"

namespace matchgen {

struct Options {
  int minutes = 90;
  int ticksPerSecond = 10;
  std::uint64_t seed = 1;
  int decimals = -1;  // the recorded coordinates rounded to that many decimals; below 0 as computed
};

class MatchSimulator {
 public:
  MatchSimulator(const Options& options, ClassMatchRecording& recording, ClassMatchLog& log, const SimMatch& match);
  // Plays the whole match into the recording, its events and the commentary.
  void run();

 private:
  struct Body {
    std::shared_ptr<SimPlayer> player;
    int squad = 0;
    int slot = 0;  // the formation spot; a substitute takes the spot of the player he replaces
    double x = 0, y = 0, vx = 0, vy = 0;
    double proneFor = 0;  // seconds left lying on the ground
    double waitFor = 0;   // seconds before the player may touch the ball or tackle again
  };
  struct Ball {
    double x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0;
    int owner = -1;
    int lastTouch = -1;
  };
  struct Target {
    double x, y, speed;
  };
  enum class Phase { Lineup, Restart, Play, BallInNet, Celebration };
  enum class Restart { KickOff, ThrowIn, Corner, GoalKick };

  void createPlayers();
  bool attacksUp(int squad) const { return (squad == 0) == (half_ == 1); }
  double frameX(int squad, double x) const;
  double frameY(int squad, double y) const;
  std::int16_t minute() const;
  int ownerSquad() const { return ball_.owner < 0 ? -1 : bodies_[ball_.owner].squad; }
  bool interruptible() const { return phase_ == Phase::Play || phase_ == Phase::Restart; }
  double distanceToBall(const Body& b) const;
  bool inOwnBox(int squad, double x, double y) const;

  void step(double dt);
  void stepPlay(double dt);
  void stepRestart(double dt);
  void stepBallInNet(double dt);
  void stepCelebration(double dt);

  Target formationTarget(const Body& b) const;
  Target kickOffTarget(const Body& b) const;
  Target restartTarget(int i) const;
  Target playTarget(int i) const;
  void move(Body& b, const Target& t, double dt);
  template <class TargetOf>
  void moveAll(double dt, TargetOf targetOf);
  void pickChasers();

  void decide(double dt);
  void pass(int passer);
  void shoot(int shooter);
  void kick(int kicker, double tx, double ty, bool lofted);
  bool underPressure(int i) const;
  void clear(int defender);
  void knockLoose(int i);
  void parry(int keeper);
  void block(int defender);
  void deflectTowardsGoalLine(int i);
  void moveBall(double dt);
  void pickUp();
  void gainBall(int i);
  void tackle(double dt);
  void checkOut();
  void goalScored(int squad);
  void startRestart(Restart kind, int squad, double x, double y);
  void executeRestart();
  void kickOffAfter(std::shared_ptr<ClassMatchEvent> event, int squad);
  void halfTime();
  void makeChanges();

  void openScene(std::shared_ptr<ClassMatchEvent> event);
  void recordTick();
  double recorded(double v) const;
  void say(const std::string& sentence, int body, bool positive, bool important = false);
  void sayForTeam(const std::string& sentence, int squad, bool important = true);
  std::shared_ptr<ClassMatchEvent> newEvent() const;
  std::string score() const;
  const std::string& nameOf(int body) const { return bodies_[body].player->name(); }

  Options options_;
  ClassMatchRecording& rec_;
  const SimMatch& match_;
  Dice dice_;
  Commentator commentator_;
  int substeps_ = 1;
  double dt_ = 0.1;
  std::int32_t halfTicks_ = 0;
  std::int32_t tick_ = 0;
  std::int32_t halfStart_ = 0;
  int half_ = 1;

  std::vector<Body> bodies_;
  std::vector<int> lineup_[2];  // bodies on the pitch, in formation order
  std::vector<int> bench_[2];
  Ball ball_;
  int score_[2] = {0, 0};
  std::shared_ptr<ClassMatchScene> scene_;
  std::vector<TickPlayer> tickPlayers_;

  Phase phase_ = Phase::Lineup;
  double phaseLeft_ = 0;
  Restart restart_ = Restart::KickOff;
  int restartSquad_ = 0;
  double spotX_ = 0, spotY_ = 0;
  int taker_ = -1;
  int scorer_ = -1;
  int scoringSquad_ = 0;
  std::int32_t goalTick_ = 0;
  std::int16_t goalMinute_ = 0;
  double celebrated_ = 0;

  int chaser_[2] = {-1, -1};
  int passer_ = -1;
  int receiver_ = -1;
  int shooter_ = -1;
  double landingX_ = 0, landingY_ = 0;
  double holdFor_ = 0;
  double drift_ = 0;
  bool substituted_ = false;
  bool sentOff_ = false;
};

}  // namespace matchgen
