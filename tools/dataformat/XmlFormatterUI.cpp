#include "tools/dataformat/XmlFormatterUI.h"

#include "platform/Guarded.h"
#include "platform/LatestWork.h"
#include "app/views/IndentChoice.h"
#include "base/NumberFormat.h"
#include "base/Utf8Text.h"
#include "app/Settings.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "editor/control/Editor.h"
#include "tools/dataformat/XmlFormatter.h"

#include <QCheckBox>
#include <QScopeGuard>

#include <algorithm>

using namespace FormControls;

namespace {

const QString kSample = QStringLiteral(
    R"(<?xml version="1.0" encoding="UTF-8"?><!-- Sample catalog --><catalog updated="2026-10-20">)"
    R"(<book id="b1" lang="en"><title>Mossglint Guide</title><author>Odalie</author>)"
    R"(<price currency="USD">19.99</price><description><![CDATA[Handy for <developers> & testers]]></description>)"
    R"(</book><book id="b2"><title>Empty example</title><tags/><notes></notes></book></catalog>)");

}  // namespace

XmlFormatterUI::XmlFormatterUI() {
  AnchorLayout* card = PlaceCard(true);

  WrapCheck = Check("WrapCheck", "One attribute per line", false, Card1);
  card->Place(WrapCheck, {328, 43, 170, 20}, Anchors::kLeftTop);
  CommentsCheck = Check("CommentsCheck", "Remove comments", false, Card1);
  CommentsCheck->setToolTip("Remove comments");
  card->Place(CommentsCheck, {504, 43, 155, 20}, Anchors::kLeftTop);

  ModeMenu = IndentChoice::FormatOrMinify(Card1);
  // The row's segments as wide as their captions need, so the row fits the
  // window's narrowest view.
  card->Place(ModeMenu, {8, 42, 120, 24}, Anchors::kLeftTop);

  IndentMenu = IndentChoice::Menu(Card1, 0);
  card->Place(IndentMenu, {136, 42, 180, 24}, Anchors::kLeftTop);

  PlaceEditors("XML", 236, "Result", 376);
  UseNarrowEditorSettings();
  PlaceCopyAndSave();
  PlaceStatus(192);

  TabOrder({WrapCheck, CommentsCheck, SelectFileButton, ClipboardButton, SampleButton, ClearButton, InputArea,
            OutputArea, CopyButton, SaveButton});

  // Wired last, so that building the form runs no handler.
  Guarded::Connect(WrapCheck, &QCheckBox::toggled, this, &XmlFormatterUI::WrapCheck_ValueChanged);
  Guarded::Connect(CommentsCheck, &QCheckBox::toggled, this, &XmlFormatterUI::CommentsCheck_ValueChanged);
  Guarded::Connect(ModeMenu, &SegmentedButton::Pressed, this, &XmlFormatterUI::ModeMenu_Pressed);
  Guarded::Connect(IndentMenu, &SegmentedButton::Pressed, this, &XmlFormatterUI::IndentMenu_Pressed);
}

void XmlFormatterUI::Opening() {
  SetUpEditors("xml", "xml");
  IndentMenu->SetSelectedSegment(int(std::clamp<qint64>(Settings::GetInteger("xmlIndent", 0), 0, 2)));
  Recompute();
}

QString XmlFormatterUI::IndentUnit() const { return IndentChoice::Unit(IndentMenu->SelectedSegment()); }

void XmlFormatterUI::TextReceived(const QString& text) {
  mHanded = text;
  const auto done = qScopeGuard([this] { mHanded.reset(); });
  EditorPairView::TextReceived(text);
}

void XmlFormatterUI::Recompute() {
  // Whatever still runs was for an older input or older options.
  mWork->Cancel();
  // The editor keeps the handed text as it is; reading it back would only
  // turn lone CRs into LFs, which the formatter reads alike.
  const QString text = mHanded ? *mHanded : InputText();
  if (QStringView(text).trimmed().isEmpty()) {
    OutputArea->SetText(QString());
    SetStatus("Paste or type some XML to format it.", false);
    return;
  }
  const Options options{IndentUnit(), ModeMenu->SelectedSegment() == 1, WrapCheck->isChecked(),
                        CommentsCheck->isChecked()};
  if (text.size() < BackgroundFrom) {
    Formatted formatted = Format(text, options, std::nullopt);
    ShowFormatted(formatted);
    return;
  }
  // Away from this thread the output's lines are made ready for the editor
  // too, unless the output editor would load it faster in place.
  const std::optional<qint64> tabWidth = OutputArea->PreparationTabWidth();
  mWork->Run([text = text, options, tabWidth]() mutable { return Format(std::move(text), options, tabWidth); },
             [this](Formatted& formatted) { ShowFormatted(formatted); });
}

XmlFormatterUI::Formatted XmlFormatterUI::Format(QString text, const Options& options, std::optional<qint64> tabWidth) {
  XmlFormatter formatter;
  // Work for an input or options the user has left stops early.
  formatter.SetCancel([] { return LatestWork::Superseded(); });
  Formatted formatted;
  formatted.output =
      formatter.Format(text, options.indentUnit, options.minify, options.oneAttributePerLine, options.removeComments);
  if (!formatter.ErrorMessage().isEmpty()) {
    formatted.output.clear();
    formatted.status = formatter.ErrorMessage();
    formatted.isError = true;
    return formatted;
  }
  const qint64 bytesIn = qint64(Utf8Text::EncodedSize(text));
  text = QString();
  // The writer ends lines with LF only; an empty result has no lines.
  const QString& result = formatted.output;
  const qint64 lines = result.isEmpty() ? 0 : result.count(u'\n') + 1;
  // Text that breaks a rule of XML is still laid out, but never called
  // well-formed: the status names the rule instead.
  const QString fault = formatter.WellFormedFault();
  if (!fault.isEmpty()) {
    formatted.status = "Not well-formed XML. " + fault;
    formatted.isError = true;
  } else {
    formatted.status = "Well-formed XML: " + NumberFormat::Format(bytesIn, "#,0") + " bytes in, " +
                       NumberFormat::Format(qint64(Utf8Text::EncodedSize(result)), "#,0") + " out, " +
                       NumberFormat::Format(lines, "#,0") + (lines == 1 ? " line." : " lines.");
  }
  // The editor's store holds the output from here on: no second copy stays
  // beside the line records the preparation goes on to make.
  if (tabWidth) formatted.ready.emplace(std::move(formatted.output), *tabWidth);
  return formatted;
}

void XmlFormatterUI::WrapCheck_ValueChanged() { Recompute(); }

void XmlFormatterUI::CommentsCheck_ValueChanged() { Recompute(); }

void XmlFormatterUI::ModeMenu_Pressed(int) { Recompute(); }

void XmlFormatterUI::IndentMenu_Pressed(int segment) {
  Settings::SetInteger("xmlIndent", segment);
  Settings::Save();
  Recompute();
}

QString XmlFormatterUI::SaveFileName() const { return QStringLiteral("formatted.xml"); }

QString XmlFormatterUI::SampleRequested() { return kSample; }
