/*
 * Builds a view that shows one colour as four text notations, three sliders with number fields and
 * a swatch, and keeps them in step. Each readable input, whether typed, dragged, received or
 * picked in the panel, ends in SetColor, which stores the channels and rewrites the other
 * controls. Those writes can fire the same change handlers, so mUpdating is raised around them and
 * the handlers return while it is set. A notation that cannot be read changes only the status.
 * OpenPanel takes a snapshot from which PanelCancelled restores colour, texts and status.
 */
#include "tools/colour/ColorPickerUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/Canvas.h"
#include "app/widgets/ColorPanel.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"
#include "tools/colour/ColorNotation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

using namespace Anchors;
using namespace FormControls;

namespace {

// Fills the swatch while the view is built and is the colour that Opening then sets in all
// controls.
const QColor kStartColor(46, 125, 210);

// Sets a field's text so that its change handler runs even when the text
// stays the same, as the handlers expect of every text the view sets.
template <typename Handler>
void PutText(QLineEdit* field, const QString& text, Handler handler) {
  // QLineEdit emits textChanged only for a text that differs, so for an equal one the handler is
  // called by hand.
  if (field->text() == text)
    handler();
  else
    ExactText::Set(field, text);
}

QSlider* ChannelSlider(const QString& name) {
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(name);
  slider->setRange(0, 255);
  slider->setValue(0);
  slider->setSingleStep(1);
  slider->setPageStep(16);
  // With tracking on, valueChanged fires during a drag, so the whole view follows the handle and
  // not just its release.
  slider->setTracking(true);
  slider->setTickPosition(QSlider::NoTicks);
  return slider;
}

QLineEdit* ChannelValue(const QString& name) {
  QLineEdit* field = Field(name, QStringLiteral("0"));
  // Three characters still allow 256 to 999, which ValueTyped lowers to 255.
  field->setMaxLength(3);
  field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  field->setToolTip(QStringLiteral("Type a value from 0 to 255"));
  return field;
}

}  // namespace

ColorPickerUI::ColorPickerUI(QWidget* parent) : ToolView(parent) { CreateControls(); }

// Runs once, from the constructor. The two tables tie each row's names to the members that receive
// its controls and to its handlers, so a new row needs members and handlers of its own.
void ColorPickerUI::CreateControls() {
  setObjectName(QStringLiteral("ColorPickerUI"));
  resize(744, 776);
  auto* layout = new AnchorLayout(this, QSize(744, 776));

  // Controls on a card or on the swatch are placed in its own coordinates:
  // the designed position less the parent's origin.
  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 164, 736, 170), kLeftTopRight);
  auto* notations = new AnchorLayout(mCard1, QSize(736, 170));
  const QPoint card1(4, 164);
  // The name forms the object names ("HexField", "CopyHexButton"); the double pointers let the
  // loop fill the view's members.
  const struct {
    const char* name;
    const char* caption;
    QLabel** label;
    QLineEdit** field;
    QPushButton** button;
    void (ColorPickerUI::*changed)();
    void (ColorPickerUI::*copy)();
  } rows[] = {
      {"Hex", "Hex", &mHexLabel, &mHexField, &mCopyHexButton, &ColorPickerUI::HexField_TextChanged,
       &ColorPickerUI::CopyHexButton_Pressed},
      {"Rgb", "RGB", &mRgbLabel, &mRgbField, &mCopyRgbButton, &ColorPickerUI::RgbField_TextChanged,
       &ColorPickerUI::CopyRgbButton_Pressed},
      {"Hsl", "HSL", &mHslLabel, &mHslField, &mCopyHslButton, &ColorPickerUI::HslField_TextChanged,
       &ColorPickerUI::CopyHslButton_Pressed},
      {"Hsv", "HSV", &mHsvLabel, &mHsvField, &mCopyHsvButton, &ColorPickerUI::HsvField_TextChanged,
       &ColorPickerUI::CopyHsvButton_Pressed},
  };
  int top = 177;
  for (const auto& row : rows) {
    const QString name = QString::fromLatin1(row.name);
    *row.label = Label(name + QStringLiteral("Label"), QString::fromLatin1(row.caption), LabelColors::Panel);
    // The first row's 177 in the view is 13 on the card (177 - 164). With steps of 40 the fourth
    // row starts at 133 and ends at 153, within the card's 170.
    notations->Place(*row.label, QRect(QPoint(12, top) - card1, QSize(100, 20)), kLeftTop);
    QLineEdit* field = Field(name + QStringLiteral("Field"), QString());
    *row.field = field;
    notations->Place(field, QRect(QPoint(120, top - 1) - card1, QSize(520, 22)), kLeftTopRight);
    Guarded::Connect(field, &QLineEdit::textChanged, this, row.changed);
    *row.button =
        Button(QStringLiteral("Copy") + name + QStringLiteral("Button"), QStringLiteral("Copy"), this, row.copy);
    notations->Place(*row.button, QRect(QPoint(652, top) - card1, QSize(80, 20)), kTopRight);
    top += 40;
  }

  mCard2 = Card(QStringLiteral("Card2"));
  layout->Place(mCard2, QRect(4, 340, 736, 120), kLeftTopRight);
  auto* channels = new AnchorLayout(mCard2, QSize(736, 120));
  const QPoint card2(4, 340);
  const struct {
    const char* name;
    const char* letter;
    QLabel** label;
    QSlider** slider;
    QLineEdit** value;
    void (ColorPickerUI::*moved)();
    void (ColorPickerUI::*typed)();
  } channelRows[] = {
      {"Red", "R", &mRedLabel, &mRedSlider, &mRedValue, &ColorPickerUI::RedSlider_ValueChanged,
       &ColorPickerUI::RedValue_TextChanged},
      {"Green", "G", &mGreenLabel, &mGreenSlider, &mGreenValue, &ColorPickerUI::GreenSlider_ValueChanged,
       &ColorPickerUI::GreenValue_TextChanged},
      {"Blue", "B", &mBlueLabel, &mBlueSlider, &mBlueValue, &ColorPickerUI::BlueSlider_ValueChanged,
       &ColorPickerUI::BlueValue_TextChanged},
  };
  // On this card the rows start at 12, 48 and 84; the last slider ends at 114 of 120.
  top = 352;
  for (const auto& row : channelRows) {
    const QString name = QString::fromLatin1(row.name);
    *row.label = Label(name + QStringLiteral("Label"), QString::fromLatin1(row.letter), LabelColors::Panel);
    channels->Place(*row.label, QRect(QPoint(12, top + 5) - card2, QSize(30, 20)), kLeftTop);
    *row.slider = ChannelSlider(name + QStringLiteral("Slider"));
    channels->Place(*row.slider, QRect(QPoint(44, top) - card2, QSize(600, 30)), kLeftTopRight);
    // From here a changed value runs SliderMoved, which reads all three sliders and has SetColor
    // write to every control. Nothing may set a value until CreateControls has made them all.
    Guarded::Connect(*row.slider, &QSlider::valueChanged, this, row.moved);
    *row.value = ChannelValue(name + QStringLiteral("Value"));
    channels->Place(*row.value, QRect(QPoint(672, top + 4) - card2, QSize(60, 22)), kTopRight);
    Guarded::Connect(*row.value, &QLineEdit::textChanged, this, row.typed);
    top += 36;
  }

  mSwatch = new RoundedCard;
  mSwatch->setObjectName(QStringLiteral("Swatch"));
  mSwatch->SetBorder(ColorPair::Single(QColor(0, 0, 0)));
  mSwatch->SetFill(ColorPair::Single(kStartColor));
  mSwatch->SetCornerSize(6);
  layout->Place(mSwatch, QRect(12, 12, 720, 110), kLeftTopRight);
  auto* swatch = new AnchorLayout(mSwatch, QSize(720, 110));
  const QPoint swatchOrigin(12, 12);
  mSwatchLabel = Label(QStringLiteral("SwatchLabel"), QString());
  ApplyColorPair(mSwatchLabel, QPalette::WindowText, ColorPair::Single(QColor(0, 0, 0)));
  mSwatchLabel->setFont(Fonts::Named(QStringLiteral("System"), 28, true));
  mSwatchLabel->setAlignment(Qt::AlignCenter);
  mSwatchLabel->setAttribute(Qt::WA_TranslucentBackground);
  // The label starts 35 below the swatch's top and is 40 high, so its middle is at 55, half of the
  // swatch's 110.
  swatch->Place(mSwatchLabel, QRect(QPoint(12, 47) - swatchOrigin, QSize(720, 40)), kLeftTopRight);
  // The click area lies above the label, so a press on the text reaches it.
  mSwatchClick = new Canvas;
  mSwatchClick->setObjectName(QStringLiteral("SwatchClick"));
  mSwatchClick->setAttribute(Qt::WA_TranslucentBackground);
  // The area takes no keyboard focus and is left out of the tab order; the Pick button opens the
  // same panel from the keyboard.
  mSwatchClick->setFocusPolicy(Qt::NoFocus);
  mSwatchClick->setToolTip(QStringLiteral("Click to choose a color"));
  mSwatchClick->MouseDownHandler = [this](QPoint point) { return SwatchClick_MouseDown(point); };
  // Must follow the creation of mSwatchClick, which it uses.
  SwatchClick_Opening();
  swatch->Place(mSwatchClick, QRect(QPoint(12, 12) - swatchOrigin, QSize(720, 110)), kLeftTopRight);

  mPickButton =
      Button(QStringLiteral("PickButton"), QStringLiteral("Pick\u2026"), this, &ColorPickerUI::PickButton_Pressed);
  layout->Place(mPickButton, QRect(12, 134, 90, 20), kLeftTop);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(114, 136, 618, 20), kLeftTop);

  // One panel serves every opening; OpenPanel hands it the current colour each time.
  mSystemColorPicker = new ColorPanel(this, QStringLiteral("SystemColorPicker"));
  Guarded::Connect(mSystemColorPicker, &ColorPanel::ColorSelected, this,
                   &ColorPickerUI::SystemColorPicker_ColorSelected);
  // Cancel puts back what the view showed when the panel opened.
  Guarded::Connect(mSystemColorPicker, &ColorPanel::Cancelled, this, &ColorPickerUI::PanelCancelled);

  // Has to come last, when all the controls it lists exist.
  TabOrder({mPickButton, mHexField, mCopyHexButton, mRgbField, mCopyRgbButton, mHslField, mCopyHslButton, mHsvField,
            mCopyHsvButton, mRedSlider, mRedValue, mGreenSlider, mGreenValue, mBlueSlider, mBlueValue});
}

void ColorPickerUI::Opening() {
  PrimaryInput = mHexField;
  for (QLineEdit* field : {mHexField, mRgbField, mHslField, mHsvField})
    field->setFont(Fonts::Named(MonospaceFontName(), field->font().pixelSize()));
  // An empty source matches no notation, so all four fields are filled.
  SetColor(kStartColor.red(), kStartColor.green(), kStartColor.blue(), QString());
}

// The text goes into a field and not straight to a parser, so it stays visible as it came while
// Changed reads it and fills in the rest. An unreadable text stays too, beside the error status.
void ColorPickerUI::TextReceived(const QString& text) {
  const QString trimmed = text.trimmed();
  // Detect brings rgb() and hsl() texts here too; they go to the field
  // that reads their notation instead of failing in the hex field.
  const QString lower = trimmed.toLower();
  // The lower-case copy serves only to find the prefix; the field gets the text in its own case.
  if (lower.startsWith(QLatin1String("rgb(")))
    PutText(mRgbField, trimmed, [this] { Changed(QStringLiteral("rgb")); });
  else if (lower.startsWith(QLatin1String("hsl(")))
    PutText(mHslField, trimmed, [this] { Changed(QStringLiteral("hsl")); });
  else
    PutText(mHexField, trimmed, [this] { Changed(QStringLiteral("hex")); });
}

// Stores the colour and shows it everywhere. The source names the notation being typed in, whose
// field is left alone so that the text does not change under the user: "rgb(10,20,30)" stays as
// typed while the hex field becomes "#0A141E".
void ColorPickerUI::SetColor(qint64 r, qint64 g, qint64 b, const QString& source) {
  mRed = r;
  mGreen = g;
  mBlue = b;
  // Without the flag each write below would be read back as input. Rounded texts do not always
  // return the same colour: 46, 125, 210 is shown as hsl(211, 65%, 50%), which reads as 45, 125,
  // 210.
  mUpdating = true;
  const ColorNotation::Shown shown = ColorNotation::Show(r, g, b);
  const QColor color(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
  mSwatch->SetFill(ColorPair::Single(color));
  mSwatchLabel->setText(shown.hex);
  ApplyColorPair(mSwatchLabel, QPalette::WindowText,
                 ColorPair::Single(shown.blackLabel ? QColor(0, 0, 0) : QColor(255, 255, 255)));
  const auto unless = [&source](const char* name) {
    return source.compare(QLatin1String(name), Qt::CaseInsensitive) != 0;
  };
  if (unless("hex")) ExactText::Set(mHexField, shown.hex);
  if (unless("rgb")) ExactText::Set(mRgbField, shown.rgb);
  if (unless("hsl")) ExactText::Set(mHslField, shown.hsl);
  if (unless("hsv")) ExactText::Set(mHsvField, shown.hsv);
  // The sliders change one after another; a handler running in between would mix new channels with
  // old ones.
  mRedSlider->setValue(static_cast<int>(r));
  mGreenSlider->setValue(static_cast<int>(g));
  mBlueSlider->setValue(static_cast<int>(b));
  // The number fields are rewritten even while one is being typed in, so "300" turns into "255".
  ExactText::Set(mRedValue, QString::number(r));
  ExactText::Set(mGreenValue, QString::number(g));
  ExactText::Set(mBlueValue, QString::number(b));
  mUpdating = false;
  // Replaces an earlier error too, since a colour has now been set.
  ShowPickerStatus(shown.contrast, false);
}

// The source picks both the field and its parser, and goes on to SetColor so that this field is
// not rewritten.
void ColorPickerUI::Changed(const QString& source) {
  if (mUpdating) return;
  qint64 r = 0, g = 0, b = 0;
  bool read = false;
  if (source == QLatin1String("hex"))
    read = ColorNotation::ParseHex(ExactText::Get(mHexField), r, g, b);
  else if (source == QLatin1String("rgb"))
    read = ColorNotation::ParseRGB(ExactText::Get(mRgbField), r, g, b);
  else if (source == QLatin1String("hsl"))
    read = ColorNotation::ParseHSL(ExactText::Get(mHslField), r, g, b);
  else if (source == QLatin1String("hsv"))
    read = ColorNotation::ParseHSV(ExactText::Get(mHsvField), r, g, b);
  // On failure the channels and the other controls keep the last colour that could be read, and
  // the typed text stays for correction.
  if (read)
    SetColor(r, g, b, source);
  else
    ShowPickerStatus(QStringLiteral("Can't read that as a ") + source.toUpper() + QStringLiteral(" color."), true);
}

void ColorPickerUI::SliderMoved() {
  if (mUpdating) return;
  // The two sliders that did not move still hold the stored channels, as SetColor sets all three.
  SetColor(mRedSlider->value(), mGreenSlider->value(), mBlueSlider->value(), QString());
}

// Needs all three fields to hold a number. If one does not, the colour and the status stay as they
// are.
void ColorPickerUI::ValueTyped() {
  if (mUpdating) return;
  qint64 values[3] = {};
  const QLineEdit* fields[3] = {mRedValue, mGreenValue, mBlueValue};
  for (int i = 0; i < 3; ++i) {
    const QString text = ExactText::Get(fields[i]).trimmed();
    // A field is often empty for a moment while its number is replaced, so this is not reported as
    // an error.
    if (text.isEmpty()) return;
    qint64 value = 0;
    for (QChar c : text) {
      // Compares with ASCII digits, as the sum below holds for those alone; digits of other
      // scripts are refused.
      if (c.unicode() < u'0' || c.unicode() > u'9') return;
      // Anything past 255 is 255; stopping there keeps long digit runs from
      // overflowing.
      value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), 256);
    }
    // The loop stops at 256, so "999" goes 9, 99, 256 and ends here as 255.
    values[i] = std::min<qint64>(value, 255);
  }
  SetColor(values[0], values[1], values[2], QString());
}

// Keeps a copy of what the label shows, which OpenPanel saves and PanelCancelled puts back.
void ColorPickerUI::ShowPickerStatus(const QString& text, bool isError) {
  mStatus = text;
  mStatusIsError = isError;
  ShowStatus(mStatusLabel, text, isError);
}

// The order matters: OpenPanel saves the texts in it and PanelCancelled restores them by index.
QList<QLineEdit*> ColorPickerUI::TextFields() const {
  return {mHexField, mRgbField, mHslField, mHsvField, mRedValue, mGreenValue, mBlueValue};
}

void ColorPickerUI::OpenPanel() {
  // Taken before the panel opens, because a colour selected there overwrites all of it. The empty
  // braces are the list of texts, filled by the next line.
  mAtOpen = {mRed, mGreen, mBlue, {}, mStatus, mStatusIsError};
  // Texts are saved beside the channels because a field may hold one that could not be read and so
  // does not match the colour.
  for (QLineEdit* field : TextFields()) mAtOpen.texts.append(ExactText::Get(field));
  const QColor current(static_cast<int>(mRed), static_cast<int>(mGreen), static_cast<int>(mBlue));
  mSystemColorPicker->Open(current, QStringLiteral("Choose a color:"));
}

void ColorPickerUI::PanelCancelled() {
  // Comes first, since it rewrites the fields and the status that the lines below restore.
  SetColor(mAtOpen.red, mAtOpen.green, mAtOpen.blue, QString());
  // SetColor writes each notation in its own form; the fields get back the
  // texts as they were typed ("#abc", "rgb(10,20,30)").
  mUpdating = true;
  const QList<QLineEdit*> fields = TextFields();
  // The flag keeps these texts from being parsed again, which could shift the colour by rounding
  // or report an error anew.
  for (qsizetype i = 0; i < fields.size(); ++i) ExactText::Set(fields[i], mAtOpen.texts.value(i));
  mUpdating = false;
  // SetColor left the contrast text here; an error that stood when the panel opened comes back as
  // an error.
  ShowPickerStatus(mAtOpen.status, mAtOpen.statusIsError);
}

// Copies the field as it stands, even when its text is not a readable colour.
void ColorPickerUI::Copy(QLineEdit* field) { QGuiApplication::clipboard()->setText(ExactText::Get(field)); }

// This signal comes for typed and for set texts alike; Changed tells them apart by mUpdating.
void ColorPickerUI::HexField_TextChanged() { Changed(QStringLiteral("hex")); }

void ColorPickerUI::CopyHexButton_Pressed() { Copy(mHexField); }

void ColorPickerUI::RgbField_TextChanged() { Changed(QStringLiteral("rgb")); }

void ColorPickerUI::CopyRgbButton_Pressed() { Copy(mRgbField); }

void ColorPickerUI::HslField_TextChanged() { Changed(QStringLiteral("hsl")); }

void ColorPickerUI::CopyHslButton_Pressed() { Copy(mHslField); }

void ColorPickerUI::HsvField_TextChanged() { Changed(QStringLiteral("hsv")); }

void ColorPickerUI::CopyHsvButton_Pressed() { Copy(mHsvField); }

// The three sliders need no separate handling, as SliderMoved reads them all.
void ColorPickerUI::RedSlider_ValueChanged() { SliderMoved(); }

void ColorPickerUI::RedValue_TextChanged() { ValueTyped(); }

void ColorPickerUI::GreenSlider_ValueChanged() { SliderMoved(); }

void ColorPickerUI::GreenValue_TextChanged() { ValueTyped(); }

void ColorPickerUI::BlueSlider_ValueChanged() { SliderMoved(); }

void ColorPickerUI::BlueValue_TextChanged() { ValueTyped(); }

void ColorPickerUI::SwatchClick_Opening() { mSwatchClick->setCursor(Qt::PointingHandCursor); }

// The point does not matter: a press anywhere on the swatch opens the panel.
bool ColorPickerUI::SwatchClick_MouseDown(QPoint) {
  OpenPanel();
  return true;
}

void ColorPickerUI::PickButton_Pressed() { OpenPanel(); }

// The empty source rewrites every notation. The snapshot is not touched, so Cancel still returns
// to the colour from before the panel opened.
void ColorPickerUI::SystemColorPicker_ColorSelected(const QColor& color) {
  SetColor(color.red(), color.green(), color.blue(), QString());
}
