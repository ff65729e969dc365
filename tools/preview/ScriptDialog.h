#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The window a preview page's alert, confirm or prompt opens: the page's
// message, for a prompt a field holding the page's default answer, and
// when offered a box to stop the page's further dialogs. It stands over
// the application's window and is modal to nothing: only the page that
// asked waits for it.
class ScriptDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Kind { Alert, Confirm, Prompt };

  // The most of a page's message the dialog shows.
  static constexpr int kMessageLimit = 2000;

  ScriptDialog(Kind kind, const QString& message, const QString& defaultAnswer, bool offerStop,
               QWidget* parent = nullptr);

  QLabel* Message;
  QLineEdit* Answer = nullptr;     // a prompt's only
  QCheckBox* StopCheck = nullptr;  // only when offered
  QPushButton* OkButton;
  QPushButton* CancelButton = nullptr;  // not an alert's

  // Whether the user asked that the page show no more dialogs.
  bool StopAsked() const;
  QString AnswerText() const;
};
