#pragma once
// Sound files played without waiting, as the platform's sound call does: the call returns at once and the sound
// plays on; a file that is missing or cannot be played gives the system's beep instead. Nothing here fails.
// Every sound goes through the current service: on screen QSoundEffect, in tests a recording fake.

#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ScopedService.h"

class QSoundEffect;

namespace forms {

class SoundService {
 public:
  virtual ~SoundService() = default;
  virtual void play(const std::string& path) = 0;
};

// Starts the sound file at path through the current service.
void playSound(const std::string& path);
// The path of a file in the running program's own folder.
std::string programFilePath(const std::string& fileName);

// The sounds on the machine's audio output: complete PCM wave files. Each file is loaded once and kept; playing
// it again restarts it, while different files may overlap.
class QtSound final : public SoundService {
 public:
  // beep stands for the system's default sound (QApplication::beep unless a test gives its own).
  explicit QtSound(std::function<void()> beep = {});
  ~QtSound() override;
  QtSound(const QtSound&) = delete;
  QtSound& operator=(const QtSound&) = delete;

  void play(const std::string& path) override;
  // How far the file's sound has come: Loading, Ready, or Null when it was never asked for or has failed.
  int status(const std::string& path) const;

 private:
  QSoundEffect* effectFor(const std::string& path);
  void failed(const std::string& path, QSoundEffect* effect);

  std::function<void()> beep_;
  // Owned by the application object, so that none outlives it.
  std::map<std::string, QPointer<QSoundEffect>> effects_;
};

using ScopedSoundService = ScopedService<SoundService>;

// For tests: records every path asked to play, in order, and runs the optional action at each request (for
// instance to note it in a journal shared with the message boxes); plays nothing.
class RecordingSound final : public SoundService {
 public:
  void play(const std::string& path) override;

  void whilePlaying(std::function<void(const std::string&)> action) { whilePlaying_ = std::move(action); }
  const std::vector<std::string>& played() const { return played_; }
  // The file names of the paths played, without their folders.
  std::vector<std::string> fileNames() const;
  void clear() { played_.clear(); }

 private:
  std::vector<std::string> played_;
  std::function<void(const std::string&)> whilePlaying_;
};

}  // namespace forms
