#pragma once

#include <QString>

#include <functional>

// Every modal dialog of the shell and the views goes through here, so that
// tests can answer them. Without a test hook on the offscreen platform a
// message is only logged and a file dialog counts as cancelled, so no test
// program ever waits on a dialog.
namespace Dialogs {

// A message box with one text and a button to close it.
void ShowMessage(const QString& text);

// A message dialog with a message and an explanation (no parent window).
void ShowProblem(const QString& message, const QString& explanation);

// The file the user chose to open, or the empty text when cancelled.
QString ChooseOpenFile();
// The same, with `prompt` as the dialog's title.
QString ChooseOpenFile(const QString& prompt);

// The file the user chose to save to, `suggestedName` preset; empty when
// cancelled.
QString ChooseSaveFile(const QString& suggestedName);

// Where a save dialog starts: the name it suggests, the folder it opens in
// (empty: the dialog's own choice) and its file-type filter, such as
// "PNG image (*.png)" (empty: all files).
struct SaveFileRequest {
  QString suggestedName;
  QString folder;
  QString filter;
};
QString ChooseSaveFile(const SaveFileRequest& request);

// The folder a picture is saved to first: the user's pictures folder, else
// the documents folder, else home; the first of them that exists.
QString PicturesFolder();

// Tests: `message` receives (message, explanation) of every message box and
// problem dialog (explanation empty for a message box) instead of showing
// it; `file` answers file dialogs (save true for the save dialog; the text is
// the save dialog's suggested name or the open dialog's prompt) with a
// path, or the empty text to cancel. Empty functions restore the real ones.
using MessageHook = std::function<void(const QString& message, const QString& explanation)>;
using FileHook = std::function<QString(bool save, const QString& suggestedName)>;
void SetMessageHookForTesting(MessageHook hook);
void SetFileHookForTesting(FileHook hook);
// Tests: answers save dialogs started from a SaveFileRequest, before the
// file hook (which then gets its suggested name).
using SaveHook = std::function<QString(const SaveFileRequest& request)>;
void SetSaveHookForTesting(SaveHook hook);

}  // namespace Dialogs
