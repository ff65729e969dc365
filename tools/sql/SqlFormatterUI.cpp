#include "tools/sql/SqlFormatterUI.h"

#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/views/IndentChoice.h"
#include "base/LineEnds.h"
#include "base/NumberFormat.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tools/sql/SqlFormatter.h"

#include <QComboBox>
#include <QTimer>

#include <algorithm>

using namespace FormControls;

namespace {

const QString kSample = QStringLiteral(
    "with recent as (select id, customer_id, total, created_at from orders where created_at > '2026-01-01' and "
    "status in ('paid','shipped')) select c.name, count(*) as order_count, sum(r.total) as revenue, case when "
    "sum(r.total) > 1000 then 'vip' else 'regular' end as tier from customers c left join recent r on "
    "r.customer_id = c.id and r.total > 0 where c.active = 1 and (c.country = 'US' or c.country = 'CA') and "
    "c.id not in (select customer_id from blocked) group by c.name having count(*) > 1 order by revenue desc, "
    "c.name limit 20; update customers set last_seen = now(), visits = visits + 1 where id = :id;");

}  // namespace

SqlFormatterUI::SqlFormatterUI() {
  AnchorLayout* card = PlaceCard(true);

  ModeMenu = IndentChoice::FormatOrMinify(Card1);
  card->Place(ModeMenu, {8, 42, 170, 24}, Anchors::kLeftTop);

  IndentMenu = IndentChoice::Menu(Card1, 1);
  card->Place(IndentMenu, {190, 42, 250, 24}, Anchors::kLeftTop);

  // Its rows are added at opening.
  CaseMenu = new QComboBox(Card1);
  CaseMenu->setObjectName("CaseMenu");
  card->Place(CaseMenu, {452, 41, 180, 22}, Anchors::kLeftTop);

  PlaceEditors("SQL", 236, "Result", 376);
  PlaceCopyAndSave();
  PlaceStatus(192);

  TabOrder({SelectFileButton, ClipboardButton, SampleButton, ClearButton, CaseMenu, InputArea, OutputArea, CopyButton,
            SaveButton});

  // Wired last, so that building the form runs no handler.
  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &SqlFormatterUI::ModeMenu_Pressed);
  Guarded::Connect(IndentMenu, &SegmentedButton::Pressed, this, &SqlFormatterUI::IndentMenu_Pressed);
}

void SqlFormatterUI::Opening() {
  SetUpEditors("sql", "sql");
  // Filled before the handler is connected: the first row would signal.
  CaseMenu->addItems({"UPPERCASE keywords", "lowercase keywords", "Keep keyword case"});
  CaseMenu->setCurrentIndex(int(std::clamp<qint64>(Settings::GetInteger("sqlCase", 0), 0, 2)));
  Guarded::Connect(CaseMenu, &QComboBox::currentIndexChanged, this, &SqlFormatterUI::CaseMenu_SelectionChanged);
  IndentMenu->SetSelectedSegment(int(std::clamp<qint64>(Settings::GetInteger("sqlIndent", 0), 0, 2)));
  Recompute();
}

QString SqlFormatterUI::IndentUnit() const { return IndentChoice::Unit(IndentMenu->SelectedSegment()); }

void SqlFormatterUI::Recompute() { RecomputeText(InputText()); }

void SqlFormatterUI::TextReceived(const QString& text) {
  InputArea->SetText(text);
  // The editor holds exactly the text it was given: reading 50 MB back out
  // of it would block the window for seconds only to copy it again.
  if (mTimer != nullptr) mTimer->stop();
  RecomputeText(LineEnds::EditorDocument(text));
}

void SqlFormatterUI::RecomputeText(QString text) {
  // Whatever still runs was for an older input or older choices.
  mWork->Cancel();
  if (QStringView(text).trimmed().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus("Paste or type some SQL to format it.", false);
    return;
  }
  const Options options{ModeMenu->SelectedSegment() != 0, IndentUnit(), CaseMenu->currentIndex()};
  if (text.size() < BackgroundFrom) {
    Formatted formatted = Format(std::move(text), options, std::nullopt);
    ShowFormatted(formatted);
    return;
  }
  SetStatus("Formatting…", false);
  // Away from this thread the output's lines are made ready for the editor
  // too, unless the output editor would load it faster in place.
  const std::optional<qint64> tabWidth = OutputArea->PreparationTabWidth();
  mWork->Run(
      [text = std::move(text), options, tabWidth]() mutable { return Format(std::move(text), options, tabWidth); },
      [this](Formatted& formatted) { ShowFormatted(formatted); });
}

SqlFormatterUI::Formatted SqlFormatterUI::Format(QString text, const Options& options, std::optional<qint64> tabWidth) {
  SqlFormatter formatter;
  // Work for an input or choices the user has left stops early.
  formatter.SetCancel([] { return LatestWork::Superseded(); });
  Formatted formatted;
  formatted.output = options.minify ? formatter.Minify(text, options.caseChoice)
                                    : formatter.Format(text, options.indentUnit, options.caseChoice);
  text = QString();
  if (!formatter.Fault().isEmpty()) {
    formatted.status = formatter.Fault();
    formatted.isError = true;
    return formatted;
  }
  const QString& result = formatted.output;
  const qint64 statements = formatter.StatementCount();
  // CR LF, CR and LF each end a line; counted in place, as the result may be large.
  qint64 lines = 1;
  for (qsizetype i = 0; i < result.size(); ++i) {
    const QChar c = result[i];
    if (c == u'\n' || (c == u'\r' && (i + 1 == result.size() || result[i + 1] != u'\n'))) ++lines;
  }
  QString summary = NumberFormat::Format(statements, "#,0") + (statements == 1 ? " statement, " : " statements, ") +
                    NumberFormat::Format(lines, "#,0") + (lines == 1 ? " line" : " lines");
  if (options.minify) summary += " (comments removed)";
  const QString warning = formatter.Warning();
  formatted.isError = !warning.isEmpty();
  formatted.status = formatted.isError ? warning + " " + summary : summary;
  // The editor's store holds the output from here on: no second copy stays
  // beside the line records the preparation goes on to make.
  if (tabWidth) formatted.ready.emplace(std::move(formatted.output), *tabWidth);
  return formatted;
}

void SqlFormatterUI::ModeMenu_Pressed(int) { Recompute(); }

void SqlFormatterUI::IndentMenu_Pressed(int segment) {
  Settings::SetInteger("sqlIndent", segment);
  Settings::Save();
  Recompute();
}

void SqlFormatterUI::CaseMenu_SelectionChanged() {
  Settings::SetInteger("sqlCase", CaseMenu->currentIndex());
  Settings::Save();
  Recompute();
}

QString SqlFormatterUI::SaveFileName() const { return QStringLiteral("query.sql"); }

QString SqlFormatterUI::SampleRequested() { return kSample; }
