#pragma once
// The common file dialog: file name, one filter text in the platform's "description|patterns" form, initial
// folder, title and longest file name. Every dialog goes through the current service: on screen a
// QFileDialog, in tests a scripted responder.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScopedService.h"
#include "runtime/Error.h"

namespace forms {

// The dialog's own failure when the chosen name is longer than the longest file name allows.
inline constexpr std::int32_t FileNameBufferTooSmall = 20476;

struct FileDialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::string fileName;
  std::string filter;
  std::string initDir;
  std::string title;
  int maxFileSize = 260;
  bool operator==(const FileDialogRequest&) const = default;
};

// "Recordings (*.fvr)|*.fvr|All|*.*" as Qt's "Recordings (*.fvr);;All (*.*)".
std::string qtNameFilter(std::string_view filter);

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen file's path, or "" when the user cancelled.
  virtual std::string choose(const FileDialogRequest& request) = 0;
};

// Shows the dialog through the current service; 20476 when the chosen path does not fit the longest file
// name (its length plus the terminating character).
std::string chooseFile(const FileDialogRequest& request);

// The dialog on screen; an open dialog accepts names of files that do not exist and a save dialog replaces an
// existing file without a question, as the platform's do.
class QtFileDialog final : public FileDialogService {
 public:
  std::string choose(const FileDialogRequest& request) override;
};

using ScopedFileDialogService = ScopedService<FileDialogService>;

// For tests: records every request and answers with the queued paths ("" is a cancel) or failures;
// with nothing queued it cancels.
class ScriptedFileDialog final : public FileDialogService {
 public:
  std::string choose(const FileDialogRequest& request) override;

  void queuePath(std::string path) { answers_.push_back(Answer{std::move(path), std::nullopt}); }
  void queueFailure(rt::Error error) { answers_.push_back(Answer{{}, std::move(error)}); }
  const std::vector<FileDialogRequest>& requests() const { return requests_; }

 private:
  struct Answer {
    std::string path;
    std::optional<rt::Error> failure;
  };
  std::deque<Answer> answers_;
  std::vector<FileDialogRequest> requests_;
};

}  // namespace forms
