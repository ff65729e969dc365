/*
 * Puts up message boxes and file dialogs, or diverts them. Each dialog function tries its test
 * hook first, then the offscreen check, and only then opens a real, blocking dialog. The hooks are
 * globals that stay set until replaced, so one set by a test also answers later calls.
 */
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QtDebug>

namespace {

Dialogs::MessageHook gMessageHook;
Dialogs::FileHook gFileHook;
Dialogs::SaveHook gSaveHook;

bool Headless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

}  // namespace

namespace Dialogs {

void ShowMessage(const QString& text) {
  // The empty second argument is how a hook tells a plain message from a problem with an
  // explanation.
  if (gMessageHook) return gMessageHook(text, QString());
  if (Headless()) {
    qWarning().noquote() << "Message:" << text;
    return;
  }
  QMessageBox box;
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

void ShowProblem(const QString& message, const QString& explanation) {
  if (gMessageHook) return gMessageHook(message, explanation);
  if (Headless()) {
    qWarning().noquote() << message << explanation;
    return;
  }
  QMessageBox box;
  box.setText(message);
  box.setInformativeText(explanation);
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

QString ChooseOpenFile() {
  if (gFileHook) return gFileHook(false, QString());
  if (Headless()) return {};
  return QFileDialog::getOpenFileName(nullptr);
}

QString ChooseOpenFile(const QString& prompt) {
  if (gFileHook) return gFileHook(false, prompt);
  if (Headless()) return {};
  return QFileDialog::getOpenFileName(nullptr, prompt);
}

QString ChooseSaveFile(const QString& suggestedName) {
  if (gFileHook) return gFileHook(true, suggestedName);
  if (Headless()) return {};
  return QFileDialog::getSaveFileName(nullptr, QString(), suggestedName);
}

QString ChooseSaveFile(const SaveFileRequest& request) {
  if (gSaveHook) return gSaveHook(request);
  // The file hook has no place for the folder or filter, so a test that needs to see them must set
  // the save hook.
  if (gFileHook) return gFileHook(true, request.suggestedName);
  if (Headless()) return {};
  // With folder "/home/u/Pictures" and name "a.png" the dialog starts at "/home/u/Pictures/a.png";
  // without a folder it is given just "a.png".
  const QString start =
      request.folder.isEmpty() ? request.suggestedName : QDir(request.folder).filePath(request.suggestedName);
  return QFileDialog::getSaveFileName(nullptr, QString(), start, request.filter);
}

QString PicturesFolder() {
  for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    // writableLocation may name a folder that has not been created, or return nothing, so each
    // candidate must exist as a directory before it is chosen.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

// An empty function tests false in the dialog functions, so passing one removes the hook.
void SetMessageHookForTesting(MessageHook hook) { gMessageHook = std::move(hook); }

void SetFileHookForTesting(FileHook hook) { gFileHook = std::move(hook); }

void SetSaveHookForTesting(SaveHook hook) { gSaveHook = std::move(hook); }

}  // namespace Dialogs
