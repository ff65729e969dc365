/*
 * Shows a text report of the computer in a read-only area. The constructor only builds the
 * controls; Opening sets the fixed-width font and runs the first Refresh, which gathers the facts,
 * joins the report's lines and notes the time. Copying takes the text from the area, so it hands
 * out the report as shown and gathers nothing.
 */
#include "tools/system/SystemInfoUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/system/SystemProbe.h"
#include "tools/system/SystemReport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

using namespace Anchors;
using namespace FormControls;

SystemInfoUI::SystemInfoUI(QWidget* parent) : ToolView(parent) { BuildForm(); }

void SystemInfoUI::BuildForm() {
  setObjectName(QStringLiteral("SystemInfoUI"));
  resize(744, 776);
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 40), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 40));
  mRefreshButton = Button("RefreshButton", QStringLiteral("Refresh"), this, &SystemInfoUI::RefreshButton_Pressed);
  card->Place(mRefreshButton, QRect(8, 8, 80, 20));
  mCopyButton = Button("CopyButton", QStringLiteral("Copy"), this, &SystemInfoUI::CopyButton_Pressed);
  card->Place(mCopyButton, QRect(96, 8, 70, 20));

  mInfoArea = TextArea(
      "InfoArea", true,
      {.wrap = QPlainTextEdit::NoWrap, .horizontal = Qt::ScrollBarAlwaysOn, .vertical = Qt::ScrollBarAlwaysOn});
  layout->Place(mInfoArea, QRect(12, 56, 720, 650), kAll);
  mStatusLabel = Label("StatusLabel", QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(12, 714, 720, 20), kLeftRightBottom);

  TabOrder({mRefreshButton, mCopyButton, mInfoArea});
}

// Gathering waits until the view opens, so constructing it does not probe the system.
void SystemInfoUI::Opening() {
  mInfoArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  Refresh();
}

void SystemInfoUI::Refresh() {
  // Each call gathers anew and replaces the whole text. The time in the status is read afterwards,
  // so it tells when gathering ended.
  ExactText::Set(mInfoArea, SystemReport::Lines(SystemProbe::Gather()).join(QLatin1Char('\n')));
  ShowStatus(
      mStatusLabel,
      QStringLiteral("Updated ") + QLocale().toString(QTime::currentTime(), QLocale::ShortFormat) + QLatin1Char('.'),
      false);
}

void SystemInfoUI::RefreshButton_Pressed() { Refresh(); }

void SystemInfoUI::CopyButton_Pressed() {
  QApplication::clipboard()->setText(ExactText::Get(mInfoArea));
  ShowStatus(mStatusLabel, QStringLiteral("Copied to the clipboard."), false);
}
