/*
 * Lets the user pick a base colour and a scheme and shows the palette as swatches and CSS text.
 * Typed text, received text and the colour panel all end up in the base field, whose change signal
 * leads to Generate, as does the menu's. Generate replaces mColors, which painting and swatch
 * presses then both read, so a press copies the colour that is drawn. Nothing is generated until
 * Opening has filled the menu and set mReady.
 */
#include "tools/colour/PaletteGeneratorUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/ColorPanel.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/colour/PaletteGeneration.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

PaletteGeneratorUI::PaletteGeneratorUI(QWidget* parent) : ToolView(parent) { CreateControls(); }

void PaletteGeneratorUI::CreateControls() {
  setObjectName(QStringLiteral("PaletteGeneratorUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 40), kLeftTopRight);
  auto* card = new AnchorLayout(mCard1, QSize(736, 40));
  // The rectangles below are written in the view's coordinates; subtracting the card's corner
  // makes them relative to the card, so (12, 13) becomes (8, 9).
  const QPoint origin(4, 4);
  mBaseLabel = Label(QStringLiteral("BaseLabel"), QStringLiteral("Base color"), LabelColors::Panel);
  card->Place(mBaseLabel, QRect(QPoint(12, 13) - origin, QSize(76, 20)), kLeftTop);
  mBaseField = Field(QStringLiteral("BaseField"), QStringLiteral("#2E7DD2"));
  card->Place(mBaseField, QRect(QPoint(90, 11) - origin, QSize(90, 22)), kLeftTop);
  Guarded::Connect(mBaseField, &QLineEdit::textChanged, this, &PaletteGeneratorUI::BaseField_TextChanged);
  mChooseButton = Button(QStringLiteral("ChooseButton"), QStringLiteral("Choose..."), this,
                         &PaletteGeneratorUI::ChooseButton_Pressed);
  card->Place(mChooseButton, QRect(QPoint(186, 12) - origin, QSize(80, 20)), kLeftTop);
  mSchemeLabel = Label(QStringLiteral("SchemeLabel"), QStringLiteral("Scheme"), LabelColors::Panel);
  card->Place(mSchemeLabel, QRect(QPoint(282, 13) - origin, QSize(54, 20)), kLeftTop);
  mSchemeMenu = new QComboBox;
  mSchemeMenu->setObjectName(QStringLiteral("SchemeMenu"));
  card->Place(mSchemeMenu, QRect(QPoint(338, 11) - origin, QSize(190, 22)), kLeftTop);
  Guarded::Connect(mSchemeMenu, &QComboBox::currentIndexChanged, this,
                   &PaletteGeneratorUI::SchemeMenu_SelectionChanged);

  mPaletteCanvas = new Canvas;
  mPaletteCanvas->setObjectName(QStringLiteral("PaletteCanvas"));
  mPaletteCanvas->setFocusPolicy(Qt::NoFocus);
  mPaletteCanvas->PaintHandler = [this](QPainter& painter) { PaletteCanvas_Paint(painter); };
  mPaletteCanvas->MouseDownHandler = [this](QPoint point) { return PaletteCanvas_MouseDown(point); };
  layout->Place(mPaletteCanvas, QRect(4, 52, 736, 170), kLeftTopRight);

  mCssLabel = Label(QStringLiteral("CssLabel"), QStringLiteral("CSS variables"), LabelColors::Panel);
  layout->Place(mCssLabel, QRect(12, 234, 200, 20), kLeftTop);
  AreaOptions options;
  options.wrap = QPlainTextEdit::NoWrap;
  options.horizontal = Qt::ScrollBarAlwaysOn;
  options.vertical = Qt::ScrollBarAlwaysOn;
  options.readOnlyKeepsTab = true;
  mCssArea = TextArea(QStringLiteral("CssArea"), true, options);
  layout->Place(mCssArea, QRect(12, 256, 720, 450), kAll);
  mCopyButton =
      Button(QStringLiteral("CopyButton"), QStringLiteral("Copy CSS"), this, &PaletteGeneratorUI::CopyButton_Pressed);
  layout->Place(mCopyButton, QRect(12, 714, 90, 20), kLeftBottom);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(112, 714, 620, 20), kLeftRightBottom);

  mSystemColorPicker = new ColorPanel(this, QStringLiteral("SystemColorPicker"));
  Guarded::Connect(mSystemColorPicker, &ColorPanel::ColorSelected, this,
                   &PaletteGeneratorUI::SystemColorPicker_ColorSelected);
  Guarded::Connect(mSystemColorPicker, &ColorPanel::Cancelled, this, [this] {
    // Putting the old text back changes the field, which regenerates the old palette; when the
    // text is already the same, nothing is written.
    if (ExactText::Get(mBaseField) != mBaseAtOpen) ExactText::Set(mBaseField, mBaseAtOpen);
  });

  TabOrder({mBaseField, mChooseButton, mSchemeMenu, mCssArea, mCopyButton});
}

void PaletteGeneratorUI::Opening() {
  PrimaryInput = mBaseField;
  mBaseField->setFont(Fonts::Named(MonospaceFontName(), mBaseField->font().pixelSize()));
  mCssArea->setFont(Fonts::Named(MonospaceFontName(), 13));
  // The menu's own change signals come while mReady is false and do nothing.
  mSchemeMenu->clear();
  mSchemeMenu->addItems(PaletteGeneration::SchemeNames());
  mSchemeMenu->setCurrentIndex(PaletteGeneration::kAnalogous);
  // Set only once the menu has its rows and selection. The signals sent before this were ignored,
  // so the first palette needs the explicit call that follows.
  mReady = true;
  Generate();
}

// A line edit sends no change signal when its text stays the same, so that case calls Generate
// directly; otherwise the signal does it, and calling both would generate twice.
void PaletteGeneratorUI::TextReceived(const QString& text) {
  const QString trimmed = text.trimmed();
  if (mBaseField->text() == trimmed)
    Generate();
  else
    ExactText::Set(mBaseField, trimmed);
}

// On unreadable base text only the status line changes: mColors, the swatches and the CSS keep the
// last good palette, and its swatches can still be copied.
void PaletteGeneratorUI::Generate() {
  if (!mReady) return;
  Rgb base;
  if (!HexColor::Parse(ExactText::Get(mBaseField), &base)) {
    ShowStatus(mStatusLabel, PaletteGeneration::kBaseError, true);
    return;
  }
  // Must come before the repaint request below, since the paint handler draws whatever mColors
  // holds.
  mColors = PaletteGeneration::Generate(base, mSchemeMenu->currentIndex());
  ExactText::Set(mCssArea, PaletteGeneration::CssText(mColors));
  mPaletteCanvas->update();
  ShowStatus(mStatusLabel, PaletteGeneration::CountText(mColors.size()), false);
}

void PaletteGeneratorUI::BaseField_TextChanged() { Generate(); }

void PaletteGeneratorUI::SchemeMenu_SelectionChanged() { Generate(); }

void PaletteGeneratorUI::PaletteCanvas_Paint(QPainter& painter) { PaintSwatches(painter, mPaletteCanvas->size()); }

void PaletteGeneratorUI::PaintSwatches(QPainter& painter, QSize size) const {
  const qsizetype n = mColors.size();
  // Also guards SwatchWidth, which divides by the count.
  if (n == 0) return;
  painter.setRenderHint(QPainter::Antialiasing);
  const QFont font = Fonts::Named(QStringLiteral("System"), 13, true);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double s = PaletteGeneration::SwatchWidth(size.width(), n);
  const double h = size.height();
  for (qsizetype i = 0; i < n; ++i) {
    // The 8 has to match the gap used by SwatchWidth and SwatchAt, or presses would drift from the
    // drawn swatches. At width 736 with 5 colours s is 140.8, so the third swatch starts at 297.6.
    const double x = static_cast<double>(i) * (s + 8);
    const Rgb& c = mColors[i];
    // Reset on each pass, because the previous label left its own pen set and the next swatch
    // would get an outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(c.red, c.green, c.blue));
    // Arcs 12 wide and high: a corner radius of 6.
    painter.drawRoundedRect(QRectF(x, 0, s, h), 6, 6);
    const QString label = HexColor::Of(c);
    painter.setPen(PaletteGeneration::LabelIsBlack(c) ? QColor(0, 0, 0) : QColor(255, 255, 255));
    const double t = metrics.horizontalAdvance(label);
    // The point is the text's baseline, 14 above the bottom edge. A label wider than its swatch
    // makes s - t negative and sticks out equally on both sides.
    painter.drawText(QPointF(x + (s - t) / 2, h - 14), label);
  }
}

bool PaletteGeneratorUI::PaletteCanvas_MouseDown(QPoint point) {
  const int k = PaletteGeneration::SwatchAt(point.x(), mPaletteCanvas->width(), mColors.size());
  // Covers an empty palette and a press outside the swatches; the clipboard and status stay as
  // they were.
  if (k < 0) return true;
  const QString hex = HexColor::Of(mColors[k]);
  QGuiApplication::clipboard()->setText(hex);
  ShowStatus(mStatusLabel, QStringLiteral("Copied ") + hex + QLatin1Char('.'), false);
  return true;
}

void PaletteGeneratorUI::CopyButton_Pressed() {
  QGuiApplication::clipboard()->setText(ExactText::Get(mCssArea));
  ShowStatus(mStatusLabel, QStringLiteral("Copied the CSS variables."), false);
}

void PaletteGeneratorUI::ChooseButton_Pressed() {
  // The starting colour for the panel when the field can't be parsed, equal to the placeholder
  // #2E7DD2; Parse leaves it alone on failure.
  Rgb color{46, 125, 210};
  // Kept as typed, even if invalid, so Cancel can restore it exactly; it has to be read before the
  // panel opens and selections start overwriting the field.
  mBaseAtOpen = ExactText::Get(mBaseField);
  HexColor::Parse(mBaseAtOpen, &color);
  mSystemColorPicker->Open(QColor(color.red, color.green, color.blue), QStringLiteral("Choose the base color:"));
}

void PaletteGeneratorUI::SystemColorPicker_ColorSelected(const QColor& color) {
  const QString hex = HexColor::Of({color.red(), color.green(), color.blue()});
  // Choosing the colour already in the field sends no change signal, so Generate is called
  // directly, which also puts the colour count back in the status line after a "Copied" message.
  if (mBaseField->text() == hex)
    Generate();
  else
    ExactText::Set(mBaseField, hex);
}
