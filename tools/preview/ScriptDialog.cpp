/*
 * Builds the dialog's widgets once, in the constructor, leaving null those that the kind or the
 * offer does not call for. The buttons end the dialog through accept and reject. StopAsked and
 * AnswerText read the widgets directly, so they work whichever way it ended.
 */
#include "tools/preview/ScriptDialog.h"

#include "app/widgets/FormControls.h"
#include "platform/Guarded.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormControls;

ScriptDialog::ScriptDialog(Kind kind, const QString& message, const QString& defaultAnswer, bool offerStop,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName("ScriptDialog");
  setWindowTitle(QStringLiteral("The page says"));
  setWindowModality(Qt::NonModal);
  auto* layout = new QVBoxLayout(this);
  // A page may say a great deal; the dialog shows the start of it.
  QString shown = message.left(kMessageLimit);
  // The ellipsis comes on top of the limit: a message of 2001 characters shows 2000 and the mark.
  if (shown.size() < message.size()) shown += QChar(0x2026);
  Message = Label("Message", shown, LabelColors::Palette, this);
  // Markup in the page's message must show as written, not be rendered as rich text.
  Message->setTextFormat(Qt::PlainText);
  Message->setWordWrap(true);
  Message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Message->setMaximumWidth(480);
  layout->addWidget(Message);
  if (kind == Kind::Prompt) {
    Answer = Field("Answer", defaultAnswer, this);
    layout->addWidget(Answer);
  }
  if (offerStop) {
    StopCheck = Check("StopCheck", "Don\u2019t let this page show more dialogs", false, this);
    layout->addWidget(StopCheck);
  }
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QDialogButtonBox::Ok);
  OkButton->setObjectName("OkButton");
  // An alert has no Cancel button, but Escape still rejects it.
  if (kind != Kind::Alert) {
    CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
    CancelButton->setObjectName("CancelButton");
  }
  layout->addWidget(buttons);
  Guarded::Connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  Guarded::Connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
}

bool ScriptDialog::StopAsked() const { return StopCheck != nullptr && StopCheck->isChecked(); }

// Empty both for a blank answer and without a field; only the dialog's result tells OK from
// Cancel.
QString ScriptDialog::AnswerText() const { return Answer != nullptr ? Answer->text() : QString(); }
