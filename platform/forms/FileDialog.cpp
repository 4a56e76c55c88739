#include "FileDialog.h"

#include <QFileDialog>

#include "Form.h"
#include "OwnerCentred.h"

namespace forms {

namespace {

FileDialogService& current() { return ScopedFileDialogService::current<QtFileDialog>(); }

std::vector<std::string_view> splitBars(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return parts;
    start = bar + 1;
  }
}

// "*.a;*.b" as "*.a *.b".
std::string qtPatterns(std::string_view patterns) {
  std::string out(patterns);
  for (char& c : out)
    if (c == ';') c = ' ';
  return out;
}

}  // namespace

std::string qtNameFilter(std::string_view filter) {
  const auto parts = splitBars(filter);
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    const std::string patterns = qtPatterns(parts[i + 1]);
    std::string description(parts[i]);
    // Qt takes the patterns from the last parentheses; a description that shows them already keeps its own.
    const std::string shown = "(" + patterns + ")";
    for (const std::string& own : {shown, "(" + std::string(parts[i + 1]) + ")"})
      if (description.ends_with(own)) description.erase(description.size() - own.size());
    while (!description.empty() && description.back() == ' ') description.pop_back();
    if (!out.empty()) out += ";;";
    out += description + " " + shown;
  }
  return out;
}

std::string chooseFile(const FileDialogRequest& request) {
  std::string path = current().choose(request);
  if (request.maxFileSize > 0 && QString::fromStdString(path).size() >= request.maxFileSize)
    rt::raise(FileNameBufferTooSmall, "CommonDialog", "The file name is longer than the dialog allows.");
  return path;
}

std::string QtFileDialog::choose(const FileDialogRequest& request) {
  // Placed as every dialog of the program, which a dialog of the desktop's own could not be.
  OwnerCentred<QFileDialog> dialog(commandWindow(), QString::fromStdString(request.title),
                                   QString::fromStdString(request.initDir),
                                   QString::fromStdString(qtNameFilter(request.filter)));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const bool open = request.kind == FileDialogRequest::Kind::Open;
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The platform's save dialog replaces a file without asking unless told to ask; nobody here tells it.
  if (!open) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

std::string ScriptedFileDialog::choose(const FileDialogRequest& request) {
  requests_.push_back(request);
  if (answers_.empty()) return {};
  Answer a = std::move(answers_.front());
  answers_.pop_front();
  if (a.failure) throw *a.failure;
  return a.path;
}

}  // namespace forms
