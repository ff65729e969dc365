/*
 * Shows a grid of live clock cards, one slot for each entry of mZones, painted on a single canvas.
 * Opening restores the list and the 24-hour choice, then starts a one-second timer whose ticks
 * only ask for a repaint; the time itself is read while painting. Adding, removing and resetting
 * change mZones, save it and request a repaint. A press on the canvas is matched to a card by
 * index, so the painted slots and the list must stay in the same order.
 */
#include "tools/time/WorldClockUI.h"

#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/Settings.h"
#include "platform/Appearance.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "base/ZoneTimes.h"
#include "tools/time/TimeZoneConversion.h"
#include "tools/time/TimeZones.h"
#include "tools/time/WorldClockCards.h"
#include "tools/time/ZoneMenus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextOption>
#include <QTimer>

#include <cmath>

using namespace Anchors;
using namespace FormControls;

namespace {

// This list has its own key, so changes here leave the converter's list alone.
const QString kListKey = QStringLiteral("worldClockList");
const QString k24Key = QStringLiteral("worldClock24");

// Draws `text` with its first baseline at `baseline`; with a wrap width it
// continues on further lines.
void DrawText(QPainter& painter, const QString& text, QPointF baseline, qreal wrapWidth = 0) {
  if (wrapWidth <= 0) {
    painter.drawText(baseline, text);
    return;
  }
  const QFontMetricsF metrics(painter.font());
  // drawText takes a baseline with a point but a top edge with a box, so the box starts one ascent
  // higher: baseline 26 with an ascent of 14 gives a top of 12. The great height keeps the box
  // from limiting the number of lines.
  const QRectF box(baseline.x(), baseline.y() - metrics.ascent(), wrapWidth, 10000);
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

}  // namespace

WorldClockUI::WorldClockUI(TimeSource time, QWidget* parent) : ToolView(parent), mTime(std::move(time)) {
  CreateControls();
}

void WorldClockUI::CreateControls() {
  setObjectName(QStringLiteral("WorldClockUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 40), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 40));
  // As the card sits at (4, 4) in the view, 4 is taken off each position: the menu at (76, 11)
  // goes to (72, 7) inside the card.
  const auto place = [card](QWidget* control, int left, int top, int width, int height) {
    card->Place(control, QRect(left - 4, top - 4, width, height), kLeftTop);
  };
  mAddLabel = Label(QStringLiteral("AddLabel"), QStringLiteral("Add zone"), LabelColors::Panel);
  place(mAddLabel, 12, 13, 62, 20);
  mAddMenu = new QComboBox;
  mAddMenu->setObjectName(QStringLiteral("AddMenu"));
  place(mAddMenu, 76, 11, 190, 22);
  mAddButton = Button(QStringLiteral("AddButton"), QStringLiteral("Add"), this, &WorldClockUI::AddButton_Pressed);
  place(mAddButton, 272, 12, 50, 20);
  mResetButton =
      Button(QStringLiteral("ResetButton"), QStringLiteral("Reset"), this, &WorldClockUI::ResetButton_Pressed);
  place(mResetButton, 328, 12, 70, 20);
  mHour24Check = Check(QStringLiteral("Hour24Check"), QStringLiteral("24-hour"));
  place(mHour24Check, 410, 12, 80, 20);
  Guarded::Connect(mHour24Check, &QCheckBox::toggled, this, &WorldClockUI::Hour24Check_ValueChanged);
  mHintLabel = Label(QStringLiteral("HintLabel"), QStringLiteral("Click x to remove a card."), LabelColors::Panel);
  place(mHintLabel, 500, 13, 230, 20);

  mClockCanvas = new Canvas;
  mClockCanvas->setObjectName(QStringLiteral("ClockCanvas"));
  mClockCanvas->setFocusPolicy(Qt::NoFocus);
  // Both handlers hold a bare pointer to this view, so the canvas must not outlive it.
  mClockCanvas->PaintHandler = [this](QPainter& painter) { ClockCanvas_Paint(painter); };
  mClockCanvas->MouseDownHandler = [this](QPoint point) { return ClockCanvas_MouseDown(point); };
  layout->Place(mClockCanvas, QRect(4, 52, 736, 654), kAll);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(12, 714, 720, 20), kLeftRightBottom);

  // Off until the view opens.
  mClockTimer = new QTimer(this);
  mClockTimer->setObjectName(QStringLiteral("ClockTimer"));
  mClockTimer->setInterval(1000);
  Guarded::Connect(mClockTimer, &QTimer::timeout, this, &WorldClockUI::ClockTimer_Action);

  TabOrder({mAddMenu, mAddButton, mResetButton, mHour24Check});
}

// The check box is restored while mReady is still false, so its toggled signal does not write the
// setting back. The timer starts only once the list is loaded.
void WorldClockUI::Opening() {
  mIds = FillZoneMenus({mAddMenu}, mTime.LocalZone());
  mAddMenu->setCurrentIndex(0);
  // Only a stored 1 switches 24-hour times on; another value, or none, means 12-hour times.
  mHour24Check->setChecked(Settings::GetInteger(k24Key, 0) == 1);
  mZones = TimeZoneConversion::SplitList(Settings::GetString(kListKey, WorldClockCards::kDefaultList));
  mReady = true;
  mClockTimer->start();
  mClockCanvas->update();
}

void WorldClockUI::PaintCards(QPainter& painter, int width) const {
  const bool dark = Appearance::IsDark();
  const QColor fill = dark ? QColor(44, 44, 46) : QColor(255, 255, 255);
  const QColor outline = dark ? QColor(70, 70, 74) : QColor(215, 215, 220);
  const QColor main = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
  const QColor secondary(140, 140, 146);
  const QColor sun(255, 190, 20);
  const QColor moon(190, 195, 225);
  painter.setRenderHint(QPainter::Antialiasing);

  // The clock is read once for each painting, so all cards show the same moment and the day words
  // share one "today".
  const double instant = mTime.Now();
  const QTimeZone local = mTime.LocalZone();
  const QDateTime now = ZoneTimes::WallClock(local, static_cast<qint64>(std::floor(instant)));
  const bool hour24 = mHour24Check->isChecked();
  const QString system = QStringLiteral("System");
  for (qsizetype i = 0; i < mZones.size(); ++i) {
    const std::optional<WorldClockCards::Card> card = WorldClockCards::CardFor(mZones[i], instant, now, hour24, local);
    // A zone this computer does not know leaves its slot empty instead of moving later cards up.
    // The index i thus stays valid for RemoveHit and for removeAt.
    if (!card) continue;
    const QRect r = WorldClockCards::CardRect(i, width);
    const qreal x = r.x(), y = r.y(), w = r.width();
    // Arcs 16 wide and high: a corner radius of 8.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(r, 8, 8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, 1));
    // The half-pixel inset puts the one-pixel line on pixel centres and inside the filled area,
    // which keeps it sharp on the straight sides.
    painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    painter.setPen(main);
    painter.setFont(Fonts::Named(system, 15, true));
    // The city name wraps at x + w - 66, which is 8 short of the sun's leftmost ray at x + w - 58.
    DrawText(painter, card->city, {x + 14, y + 26}, w - 80);
    painter.setPen(secondary);
    painter.setFont(Fonts::Named(system, 12));
    DrawText(painter, card->offset, {x + 14, y + 45}, w - 20);
    const QFont timeFont = Fonts::Named(system, 36, true);
    painter.setPen(main);
    painter.setFont(timeFont);
    DrawText(painter, card->time, {x + 14, y + 92});
    if (!hour24) {
      // The time's width is measured in its own font, and the AM/PM marker starts 6 past its end:
      // 14 + 6 gives the 20 below.
      const qreal timeWidth = QFontMetricsF(timeFont).horizontalAdvance(card->time);
      painter.setPen(secondary);
      painter.setFont(Fonts::Named(system, 14));
      DrawText(painter, card->period, {x + 20 + timeWidth, y + 92});
    }
    painter.setPen(secondary);
    painter.setFont(Fonts::Named(system, 12));
    DrawText(painter, card->date, {x + 14, y + 118}, w - 20);

    // Sun and moon share this centre, left of the remove mark.
    const qreal cx = x + w - 46, cy = y + 22;
    if (card->day) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(sun);
      painter.drawEllipse(QRectF(cx - 6, cy - 6, 12, 12));
      painter.setPen(QPen(sun, 1));
      // Eight rays stand 45 degrees apart and run from radius 9 to 12, leaving a gap of 3 around
      // the disc of radius 6. As y grows downward, k = 2 points down.
      for (int k = 0; k < 8; ++k) {
        const double angle = k * M_PI / 4;
        painter.drawLine(QPointF(cx + 9 * std::cos(angle), cy + 9 * std::sin(angle)),
                         QPointF(cx + 12 * std::cos(angle), cy + 12 * std::sin(angle)));
      }
    } else {
      painter.setPen(Qt::NoPen);
      painter.setBrush(moon);
      painter.drawEllipse(QRectF(cx - 8, cy - 8, 16, 16));
      // The crescent is a full disc partly covered by a second one in the card's fill colour,
      // shifted up and to the right. It therefore has to use the same fill as the card.
      painter.setBrush(fill);
      painter.drawEllipse(QRectF(cx - 3, cy - 11, 15, 15));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(secondary);
    painter.setFont(Fonts::Named(system, 16));
    // The mark has to lie inside the square RemoveHit tests, x + w - 34 to x + w - 4 and y + 4 to
    // y + 34; move one and the other must follow.
    DrawText(painter, QStringLiteral("x"), {x + w - 22, y + 24});
  }
}

void WorldClockUI::ClockCanvas_Paint(QPainter& painter) { PaintCards(painter, mClockCanvas->width()); }

bool WorldClockUI::ClockCanvas_MouseDown(QPoint point) {
  // The width must be the one ClockCanvas_Paint uses, or the squares would not match the cards on
  // screen.
  const std::optional<qsizetype> hit = WorldClockCards::RemoveHit(point, mClockCanvas->width(), mZones.size());
  if (hit) {
    mZones.removeAt(*hit);
    SaveList();
    mClockCanvas->update();
  }
  // The result is true whether or not a card was hit.
  return true;
}

void WorldClockUI::ClockTimer_Action() {
  // A hidden view skips the repaint while the timer runs on. Nothing has to be caught up later,
  // because each painting reads the clock afresh.
  if (isVisible()) mClockCanvas->update();
}

void WorldClockUI::AddButton_Pressed() {
  const QString candidate = mIds.value(mAddMenu->currentIndex());
  // Case is ignored because a stored list may spell a zone differently from the menu's
  // identifiers.
  if (mZones.contains(candidate, Qt::CaseInsensitive)) {
    ShowStatus(mStatusLabel, TimeZones::CityName(candidate) + QStringLiteral(" is already showing."), false);
    return;
  }
  mZones.append(candidate);
  SaveList();
  // An empty status clears an "already showing" message left by an earlier press.
  ShowStatus(mStatusLabel, QString(), false);
  mClockCanvas->update();
}

void WorldClockUI::ResetButton_Pressed() {
  // The defaults go through the same split as a stored list, and saving them overwrites the user's
  // own list at once.
  mZones = TimeZoneConversion::SplitList(WorldClockCards::kDefaultList);
  SaveList();
  mClockCanvas->update();
}

void WorldClockUI::Hour24Check_ValueChanged() {
  // Ignores the toggle that Opening causes when it restores the stored choice.
  if (!mReady) return;
  Settings::SetInteger(k24Key, mHour24Check->isChecked() ? 1 : 0);
  Settings::Save();
  mClockCanvas->update();
}

void WorldClockUI::SaveList() {
  // Writes the semicolon-separated form that Opening splits again; the order of entries is the
  // order of the cards.
  Settings::SetString(kListKey, mZones.join(QLatin1Char(';')));
  Settings::Save();
}
