#include "Sound.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include "runtime/WaveFile.h"

namespace forms {
namespace {

constexpr qint64 kLongestSoundFile = 64 << 20;

// The player would wait for ever on a file that ends before the samples it declares, and hold the program
// at its end, so it only gets complete wave files.
bool playableWave(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLongestSoundFile) return false;
  const QByteArray bytes = file.readAll();
  return rt::readWaveFormat(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))).has_value();
}

}  // namespace

void playSound(const std::string& path) { ScopedSoundService::current<QtSound>().play(path); }

std::string programFilePath(const std::string& fileName) {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(fileName)).toStdString();
}

QtSound::QtSound(std::function<void()> beep) : beep_(beep ? std::move(beep) : [] { QApplication::beep(); }) {}

QtSound::~QtSound() {
  for (auto& [path, effect] : effects_) delete effect.data();
}

void QtSound::play(const std::string& path) {
  QSoundEffect* effect = effectFor(path);
  if (!effect) {
    beep_();
    return;
  }
  if (effect->status() == QSoundEffect::Error) {
    failed(path, effect);
    return;
  }
  // While the file still loads, the effect starts it once it is ready.
  effect->play();
}

int QtSound::status(const std::string& path) const {
  const auto kept = effects_.find(path);
  return kept == effects_.end() || !kept->second ? QSoundEffect::Null : kept->second->status();
}

QSoundEffect* QtSound::effectFor(const std::string& path) {
  if (const auto kept = effects_.find(path); kept != effects_.end() && kept->second) return kept->second;
  const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  if (!playableWave(file)) return nullptr;
  auto* effect = new QSoundEffect(QCoreApplication::instance());
  effects_[path] = effect;
  QObject::connect(effect, &QSoundEffect::statusChanged, effect, [this, effect, path] {
    if (effect->status() == QSoundEffect::Error) failed(path, effect);
  });
  effect->setSource(QUrl::fromLocalFile(file));
  return effect;
}

// A file that turned out missing or unplayable is dropped, so that a later request tries it again.
void QtSound::failed(const std::string& path, QSoundEffect* effect) {
  const auto kept = effects_.find(path);
  if (kept == effects_.end() || kept->second != effect) return;  // already reported
  effects_.erase(kept);
  effect->deleteLater();
  beep_();
}

void RecordingSound::play(const std::string& path) {
  played_.push_back(path);
  if (whilePlaying_) whilePlaying_(path);
}

std::vector<std::string> RecordingSound::fileNames() const {
  std::vector<std::string> names;
  for (const std::string& path : played_)
    names.push_back(QFileInfo(QString::fromStdString(path)).fileName().toStdString());
  return names;
}

}  // namespace forms
