#include "tools/sql/SqlFormatterUI.h"

#include "app/Guarded.h"
#include "app/NumberFormat.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/CodeEditors.h"
#include "editor/control/Editor.h"
#include "tools/sql/SqlFormatter.h"

#include <QApplication>
#include <QComboBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace FormControls;

namespace {

const QString kSample = QStringLiteral(
    "with recent as (select id, customer_id, total, created_at from orders where created_at > '2026-01-01' and "
    "status in ('paid','shipped')) select c.name, count(*) as order_count, sum(r.total) as revenue, case when "
    "sum(r.total) > 1000 then 'vip' else 'regular' end as tier from customers c left join recent r on "
    "r.customer_id = c.id and r.total > 0 where c.active = 1 and (c.country = 'US' or c.country = 'CA') and "
    "c.id not in (select customer_id from blocked) group by c.name having count(*) > 1 order by revenue desc, "
    "c.name limit 20; update customers set last_seen = now(), visits = visits + 1 where id = :id;");

template <typename Handler>
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, SqlFormatterUI* view,
                        Handler handler) {
  QPushButton* button = Button(name, caption, view, handler, parent);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

SqlFormatterUI::SqlFormatterUI() {
  setFocusPolicy(Qt::NoFocus);
  resize(744, 776);
  auto* layout = new AnchorLayout(this, {744, 776});
  const Qt::Edges leftTop = Qt::LeftEdge | Qt::TopEdge;
  const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

  Card1 = Card("Card1", this);
  layout->Place(Card1, {4, 4, 736, 76}, leftTop | Qt::RightEdge);
  // The card's controls sit in its own coordinates: the view's less (4, 4).
  auto* card = new AnchorLayout(Card1, {736, 76});

  SelectFileButton =
      MakeButton(Card1, "SelectFileButton", "Open File\u2026", this, &SqlFormatterUI::SelectFileButton_Pressed);
  card->Place(SelectFileButton, {8, 8, 100, 20}, leftTop);
  ClipboardButton = MakeButton(Card1, "ClipboardButton", "Clipboard", this, &SqlFormatterUI::ClipboardButton_Pressed);
  card->Place(ClipboardButton, {116, 8, 90, 20}, leftTop);
  SampleButton = MakeButton(Card1, "SampleButton", "Sample", this, &SqlFormatterUI::SampleButton_Pressed);
  card->Place(SampleButton, {214, 8, 80, 20}, leftTop);
  ClearButton = MakeButton(Card1, "ClearButton", "Clear", this, &SqlFormatterUI::ClearButton_Pressed);
  card->Place(ClearButton, {302, 8, 70, 20}, leftTop);

  ModeMenu = new SegmentedButton(Card1);
  ModeMenu->setObjectName("ModeMenu");
  ModeMenu->AddSegment("Format", true);
  ModeMenu->AddSegment("Minify");
  ModeMenu->SetTabStop(false);
  card->Place(ModeMenu, {8, 42, 170, 24}, leftTop);

  IndentMenu = new SegmentedButton(Card1);
  IndentMenu->setObjectName("IndentMenu");
  IndentMenu->AddSegment("2 spaces");
  IndentMenu->AddSegment("4 spaces", true);
  IndentMenu->AddSegment("Tab");
  IndentMenu->SetTabStop(false);
  card->Place(IndentMenu, {190, 42, 250, 24}, leftTop);

  // Its rows are added at opening.
  CaseMenu = new QComboBox(Card1);
  CaseMenu->setObjectName("CaseMenu");
  card->Place(CaseMenu, {452, 41, 180, 22}, leftTop);

  InputLabel = Label("InputLabel", "SQL", LabelColors::Panel, this);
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

  CopyButton = MakeButton(this, "CopyButton", "Copy", this, &SqlFormatterUI::CopyButton_Pressed);
  layout->Place(CopyButton, {12, 712, 80, 20}, leftBottom);
  SaveButton = MakeButton(this, "SaveButton", "Save\u2026", this, &SqlFormatterUI::SaveButton_Pressed);
  layout->Place(SaveButton, {100, 712, 80, 20}, leftBottom);

  StatusLabel = Label("StatusLabel", "", LabelColors::Panel, this);
  layout->Place(StatusLabel, {192, 714, 540, 20}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

  TabOrder({SelectFileButton, ClipboardButton, SampleButton, ClearButton, CaseMenu, InputArea,
            OutputArea, CopyButton, SaveButton});

  // Wired last, so that building the form runs no handler.
  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &SqlFormatterUI::ModeMenu_Pressed);
  Guarded::Connect(IndentMenu, &SegmentedButton::Pressed, this, &SqlFormatterUI::IndentMenu_Pressed);
  // The editor runs its event handlers under its own guard.
  InputArea->Events.TextChanged = [this] { InputArea_TextChanged(); };
}

void SqlFormatterUI::Opening() {
  PrimaryInput = InputArea;
  const QString font = MonospaceFontName();
  CodeEditors::Setup(InputArea, "sql", font, 13, true, true);
  CodeEditors::Setup(OutputArea, "sql", font, 13, false, true);
  AcceptFileDrops(InputArea);
  // Filled before the handler is connected: the first row would signal.
  CaseMenu->addItems({"UPPERCASE keywords", "lowercase keywords", "Keep keyword case"});
  CaseMenu->setCurrentIndex(int(std::clamp<qint64>(Settings::GetInteger("sqlCase", 0), 0, 2)));
  Guarded::Connect(CaseMenu, &QComboBox::currentIndexChanged, this, &SqlFormatterUI::CaseMenu_SelectionChanged);
  IndentMenu->SetSelectedSegment(int(std::clamp<qint64>(Settings::GetInteger("sqlIndent", 0), 0, 2)));
  Reformat();
}

QString SqlFormatterUI::IndentUnit() const {
  switch (IndentMenu->SelectedSegment()) {
    case 0:
      return QStringLiteral("  ");
    case 2:
      return QStringLiteral("\t");
    default:
      return QStringLiteral("    ");
  }
}

void SqlFormatterUI::Reformat() {
  const QString text = InputArea->Text();
  if (text.trimmed().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus("Paste or type some SQL to format it.", false);
    return;
  }
  SqlFormatter formatter;
  const bool minify = ModeMenu->SelectedSegment() != 0;
  const qint64 caseChoice = CaseMenu->currentIndex();
  const QString result =
      minify ? formatter.Minify(text, caseChoice) : formatter.Format(text, IndentUnit(), caseChoice);
  OutputArea->SetText(result);
  const qint64 statements = formatter.StatementCount();
  QString lineText = result;
  lineText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  const qint64 lines = lineText.count(u'\n') + 1;
  QString summary = NumberFormat::Format(statements, "#,0") + (statements == 1 ? " statement, " : " statements, ") +
                    NumberFormat::Format(lines, "#,0") + (lines == 1 ? " line" : " lines");
  if (ModeMenu->SelectedSegment() == 1) summary += " (comments removed)";
  const QString warning = formatter.Warning();
  if (warning.isEmpty()) {
    SetStatus(summary, false);
  } else {
    SetStatus(warning + " " + summary, true);
  }
}

void SqlFormatterUI::ReformatTimerFired() { Reformat(); }

void SqlFormatterUI::SetStatus(const QString& text, bool isError) { ShowStatus(StatusLabel, text, isError); }

void SqlFormatterUI::SelectFileButton_Pressed() { OpenTextFile(); }

void SqlFormatterUI::ClipboardButton_Pressed() { PasteInput(); }

void SqlFormatterUI::SampleButton_Pressed() { LoadSample(); }

void SqlFormatterUI::ClearButton_Pressed() { ClearInput(); }

void SqlFormatterUI::ModeMenu_Pressed(int) { Reformat(); }

void SqlFormatterUI::IndentMenu_Pressed(int segment) {
  Settings::SetInteger("sqlIndent", segment);
  Settings::Save();
  Reformat();
}

void SqlFormatterUI::CaseMenu_SelectionChanged() {
  Settings::SetInteger("sqlCase", CaseMenu->currentIndex());
  Settings::Save();
  Reformat();
}

void SqlFormatterUI::InputArea_TextChanged() {
  if (mReformatTimer == nullptr) {
    mReformatTimer = new QTimer(this);
    mReformatTimer->setSingleShot(true);
    mReformatTimer->setInterval(300);
    Guarded::Connect(mReformatTimer, &QTimer::timeout, this, &SqlFormatterUI::ReformatTimerFired);
  }
  mReformatTimer->stop();
  mReformatTimer->start();
}

void SqlFormatterUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(OutputArea->Text());
  SetStatus("Copied.", false);
}

void SqlFormatterUI::SaveButton_Pressed() {
  const QString output = OutputArea->Text();
  if (output.isEmpty()) return;
  SaveTextFile(output, "query.sql");
}

void SqlFormatterUI::ClearRequested() {
  InputArea->SetText(QString());
  Reformat();
}

void SqlFormatterUI::FileError(const QString& message) { SetStatus(message, true); }

void SqlFormatterUI::FileLoaded(const QString& text, const QString&) {
  InputArea->SetText(text);
  Reformat();
}

QString SqlFormatterUI::SampleRequested() { return kSample; }

void SqlFormatterUI::TextReceived(const QString& text) {
  InputArea->SetText(text);
  Reformat();
}
