#include "tools/dataformat/XmlFormatterUI.h"

#include "app/Guarded.h"
#include "app/NumberFormat.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/dataformat/XmlFormatter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace FormControls;

namespace {

const QString kSample = QStringLiteral(
    R"(<?xml version="1.0" encoding="UTF-8"?><!-- Sample catalog --><catalog updated="2026-10-20">)"
    R"(<book id="b1" lang="en"><title>Mossglint Guide</title><author>Odalie</author>)"
    R"(<price currency="USD">19.99</price><description><![CDATA[Handy for <developers> & testers]]></description>)"
    R"(</book><book id="b2"><title>Empty example</title><tags/><notes></notes></book></catalog>)");

template <typename Handler>
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, XmlFormatterUI* view,
                        Handler handler) {
  QPushButton* button = Button(name, caption, view, handler, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

XmlFormatterUI::XmlFormatterUI() {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

  Card1 = Card("Card1", this);
  layout->Place(Card1, {4, 4, 736, 76}, leftTop | Qt::RightEdge);
  // The card's controls sit in its own coordinates: the view's less (4, 4).
  auto* card = new AnchorLayout(Card1, {736, 76});

  WrapCheck = Check("WrapCheck", "One attribute per line", false, Card1);
  card->Place(WrapCheck, {465, 43, 160, 20}, leftTop);
  CommentsCheck = Check("CommentsCheck", "Remove comments", false, Card1);
  CommentsCheck->setToolTip("Remove comments");
  card->Place(CommentsCheck, {624, 43, 92, 20}, leftTop);

  SelectFileButton =
      MakeButton(Card1, "SelectFileButton", "Open File\u2026", this, &XmlFormatterUI::SelectFileButton_Pressed);
  card->Place(SelectFileButton, {8, 8, 100, 20}, leftTop);
  ClipboardButton = MakeButton(Card1, "ClipboardButton", "Clipboard", this, &XmlFormatterUI::ClipboardButton_Pressed);
  card->Place(ClipboardButton, {116, 8, 90, 20}, leftTop);
  SampleButton = MakeButton(Card1, "SampleButton", "Sample", this, &XmlFormatterUI::SampleButton_Pressed);
  card->Place(SampleButton, {214, 8, 80, 20}, leftTop);
  ClearButton = MakeButton(Card1, "ClearButton", "Clear", this, &XmlFormatterUI::ClearButton_Pressed);
  card->Place(ClearButton, {302, 8, 70, 20}, leftTop);

  ModeMenu = new SegmentedButton(Card1);
  ModeMenu->setObjectName("ModeMenu");
  ModeMenu->AddSegment("Format", true);
  ModeMenu->AddSegment("Minify");
  ModeMenu->SetTabStop(false);
  card->Place(ModeMenu, {8, 42, 170, 24}, leftTop);

  IndentMenu = new SegmentedButton(Card1);
  IndentMenu->setObjectName("IndentMenu");
  IndentMenu->AddSegment("2 spaces", true);
  IndentMenu->AddSegment("4 spaces");
  IndentMenu->AddSegment("Tab");
  IndentMenu->SetTabStop(false);
  card->Place(IndentMenu, {190, 42, 250, 24}, leftTop);

  InputLabel = Label("InputLabel", "XML", LabelColors::Panel, this);
  layout->Place(InputLabel, {12, 88, 300, 20}, leftTop);

  InputArea = new DerizeVizo::Editor(this);
  InputArea->setObjectName("InputArea");
  layout->Place(InputArea, {12, 108, 720, 236}, leftTop | Qt::RightEdge);

  OutputLabel = Label("OutputLabel", "Result", LabelColors::Panel, this);
  layout->Place(OutputLabel, {12, 356, 300, 20}, leftTop);

  OutputArea = new DerizeVizo::Editor(this);
  OutputArea->setObjectName("OutputArea");
  OutputArea->SetReadOnly(true);
  layout->Place(OutputArea, {12, 376, 720, 320}, leftTop | Qt::RightEdge | Qt::BottomEdge);

  CopyButton = MakeButton(this, "CopyButton", "Copy", this, &XmlFormatterUI::CopyButton_Pressed);
  layout->Place(CopyButton, {12, 712, 80, 20}, leftBottom);
  SaveButton = MakeButton(this, "SaveButton", "Save\u2026", this, &XmlFormatterUI::SaveButton_Pressed);
  layout->Place(SaveButton, {100, 712, 80, 20}, leftBottom);

  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  layout->Place(StatusLabel, {192, 714, 540, 20}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  TabOrder({WrapCheck, CommentsCheck, SelectFileButton, ClipboardButton, SampleButton, ClearButton, InputArea,
            OutputArea, CopyButton, SaveButton});

  // Wired last, so that building the form runs no handler.
  Guarded::Connect(WrapCheck, &QCheckBox::toggled, this, &XmlFormatterUI::WrapCheck_ValueChanged);
  Guarded::Connect(CommentsCheck, &QCheckBox::toggled, this, &XmlFormatterUI::CommentsCheck_ValueChanged);
  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &XmlFormatterUI::ModeMenu_Pressed);
  Guarded::Connect(IndentMenu, &SegmentedButton::Pressed, this, &XmlFormatterUI::IndentMenu_Pressed);
  // The editor runs its event handlers under its own guard.
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };
}

void XmlFormatterUI::Opening() {
  PrimaryInput = InputArea;
  const QString font = MonospaceFontName();
  CodeEditors::Setup(InputArea, "xml", font, 13, true, true);
  CodeEditors::Setup(OutputArea, "xml", font, 13, false, true);
  AcceptFileDrops(InputArea);
  IndentMenu->SetSelectedSegment(int(std::clamp<qint64>(Settings::GetInteger("xmlIndent", 0), 0, 2)));
  Reformat();
}

QString XmlFormatterUI::IndentUnit() const {
  switch (IndentMenu->SelectedSegment()) {
    case 0:
      return QStringLiteral("  ");
    case 2:
      return QStringLiteral("\t");
    default:
      return QStringLiteral("    ");
  }
}

void XmlFormatterUI::Reformat() {
  const QString text = InputArea->Text();
  if (text.trimmed().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus("Paste or type some XML to format it.", false);
    return;
  }
  XmlFormatter formatter;
  const QString result = formatter.Format(text, IndentUnit(), ModeMenu->SelectedSegment() == 1,
                                          WrapCheck->isChecked(), CommentsCheck->isChecked());
  if (!formatter.ErrorMessage().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus(formatter.ErrorMessage(), true);
    return;
  }
  OutputArea->SetText(result);
  // The writer ends lines with LF only; an empty result has no lines.
  const qint64 lines = result.isEmpty() ? 0 : result.count(u'\n') + 1;
  SetStatus("Well-formed XML: " + NumberFormat::Format(qint64(text.toUtf8().size()), "#,0") + " bytes in, " +
                NumberFormat::Format(qint64(result.toUtf8().size()), "#,0") + " out, " +
                NumberFormat::Format(lines, "#,0") + (lines == 1 ? " line." : " lines."),
            false);
}

void XmlFormatterUI::ReformatTimerFired() { Reformat(); }

void XmlFormatterUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

void XmlFormatterUI::WrapCheck_ValueChanged() { Reformat(); }

void XmlFormatterUI::CommentsCheck_ValueChanged() { Reformat(); }

void XmlFormatterUI::SelectFileButton_Pressed() { OpenTextFile(); }

void XmlFormatterUI::ClipboardButton_Pressed() { PasteInput(); }

void XmlFormatterUI::SampleButton_Pressed() { LoadSample(); }

void XmlFormatterUI::ClearButton_Pressed() { ClearInput(); }

void XmlFormatterUI::ModeMenu_Pressed(int) { Reformat(); }

void XmlFormatterUI::IndentMenu_Pressed(int segment) {
  Settings::SetInteger("xmlIndent", segment);
  Settings::Save();
  Reformat();
}

void XmlFormatterUI::InputArea_TextChanged() {
  if (mTimer == nullptr) {
    mTimer = new QTimer(this);
    mTimer->setSingleShot(true);
    mTimer->setInterval(300);
    Guarded::Connect(mTimer, &QTimer::timeout, this, &XmlFormatterUI::ReformatTimerFired);
  }
  mTimer->stop();
  mTimer->start();
}

void XmlFormatterUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(OutputArea->Text());
  SetStatus("Copied.", false);
}

void XmlFormatterUI::SaveButton_Pressed() {
  const QString output = OutputArea->Text();
  if (output.isEmpty()) return;
  SaveTextFile(output, "formatted.xml");
}

void XmlFormatterUI::ClearRequested() {
  InputArea->SetText(QString());
  Reformat();
}

void XmlFormatterUI::FileError(const QString& message) { SetStatus(message, true); }

void XmlFormatterUI::FileLoaded(const QString& text, const QString&) {
  InputArea->SetText(text);
  Reformat();
}

QString XmlFormatterUI::SampleRequested() { return kSample; }

void XmlFormatterUI::TextReceived(const QString& text) {
  InputArea->SetText(text);
  Reformat();
}
