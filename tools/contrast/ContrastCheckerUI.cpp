/*
 * Builds the contrast view and keeps its results in step with four colour fields. The constructor
 * creates the controls, and Opening fills the result lists and rates both pairs; an earlier Update
 * returns at once. After that a change in a field reaches Update through its handler, which parses
 * both fields of the pair and rewrites the preview, ratio, rating and rows. Swap, Fix Text Color,
 * the colour panel and received text write only to the fields, through PutText, and so end in the
 * same Update. Throughout, `dark` is both the choice of pair and the index into mPairs.
 */
#include "tools/contrast/ContrastCheckerUI.h"

#include "app/widgets/ExactText.h"
#include "platform/Fonts.h"
#include "platform/Guarded.h"
#include "app/widgets/AnchorLayout.h"
#include "app/widgets/ColorPanel.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Anchors;
using namespace FormControls;

namespace {

// Fixed colours for the two verdicts, the same in either appearance.
const QColor kPass(40, 170, 70);
const QColor kFail(225, 60, 50);
// The dark column stands this far right of the light one.
// The columns' designed width: the widest sample line and its margin.
// The view shares its width between the two columns as it arranges itself.
constexpr int kColumnWidth = 320;
// Row for row the captions of ContrastArithmetic::kThresholds. The ratios in the texts are not
// computed, so a changed threshold needs its caption changed here too.
const char* const kRowNames[ContrastArithmetic::kRows] = {"Normal text, AA (4.5:1)", "Normal text, AAA (7:1)",
                                                          "Large text, AA (3:1)", "Large text, AAA (4.5:1)",
                                                          "Graphics and UI (3:1)"};

QLabel* SizedLabel(const QString& name, const QString& text, qreal points, bool bold) {
  QLabel* label = Label(name, text, LabelColors::Panel);
  label->setFont(Fonts::Named(QStringLiteral("System"), points, bold));
  return label;
}

}  // namespace

ContrastCheckerUI::ContrastCheckerUI(QWidget* parent) : ToolView(parent) { CreateControls(); }

// The order matters: the pair rows are placed through mCard1's layout, so the card and its layout
// come first, and ShareWidth and TabOrder need the controls of both rows.
void ContrastCheckerUI::CreateControls() {
  setObjectName(QStringLiteral("ContrastCheckerUI"));
  resize(744, 776);
  // The rectangles passed to Place are laid out for this 744 by 776 size; the edges named with
  // each tell the layout which sides it keeps to.
  auto* layout = new AnchorLayout(this, QSize(744, 776));
  mCard1 = Card(QStringLiteral("Card1"));
  layout->Place(mCard1, QRect(4, 4, 736, 76), kLeftTopRight);
  new AnchorLayout(mCard1, QSize(736, 76));
  CreatePairRow(false);
  CreatePairRow(true);
  // The bold captions differ in width; both take the wider one's, so what
  // they push aside stands in the same place in both rows.
  static_cast<AnchorLayout*>(mCard1->layout())->ShareWidth({mPairs[0].name, mPairs[1].name});
  CreateColumn(false);
  CreateColumn(true);

  mNoteLabel =
      Label(QStringLiteral("NoteLabel"),
            QStringLiteral("Large text means 18 point or larger, or 14 point or larger and bold."), LabelColors::Panel);
  layout->Place(mNoteLabel, QRect(12, 456, 720, 20), kLeftTopRight);
  mStatusLabel = Label(QStringLiteral("StatusLabel"), QString(), LabelColors::Panel);
  layout->Place(mStatusLabel, QRect(12, 714, 720, 20), kLeftRightBottom);

  // One panel serves all four "Choose..." buttons; mTarget tells which field it is working for.
  mSystemColorPicker = new ColorPanel(this, QStringLiteral("SystemColorPicker"));
  Guarded::Connect(mSystemColorPicker, &ColorPanel::ColorSelected, this,
                   &ContrastCheckerUI::SystemColorPicker_ColorSelected);
  // Colours picked in the panel go into the field at once, so Cancel has to write the former text
  // back. That is the raw text, so even an entry that was not a colour returns as it was.
  Guarded::Connect(mSystemColorPicker, &ColorPanel::Cancelled, this, [this] {
    if (!mTarget.isNull()) PutText(mTarget, mTargetAtOpen);
  });

  // Follows the rows as they are seen: left to right, the light pair before the dark one.
  const Pair& l = mPairs[0];
  const Pair& d = mPairs[1];
  TabOrder({l.fore, l.foreButton, l.back, l.backButton, l.swapButton, l.fixButton, d.fore, d.foreButton, d.back,
            d.backButton, d.swapButton, d.fixButton});
}

// Creates one row of the card: caption, both colour fields and their buttons. Both rows share the
// horizontal positions and differ in their top, texts and handlers.
void ContrastCheckerUI::CreatePairRow(bool dark) {
  Pair& pair = mPairs[dark];
  const QString prefix = dark ? QStringLiteral("Dark") : QStringLiteral("Light");
  auto* card = static_cast<AnchorLayout*>(mCard1->layout());
  // The positions below are written in the view's coordinates, while the card's layout counts from
  // the card's own corner at (4, 4). The light text field at (120, 11) is thus placed at (116, 7)
  // in the card.
  const QPoint origin(4, 4);
  const int top = dark ? 45 : 11;
  using Handler = void (ContrastCheckerUI::*)();
  // The handlers take no argument that could name the pair, so each row is connected to its own
  // set, and each of these passes the fixed `dark` on.
  const Handler foreChanged =
      dark ? &ContrastCheckerUI::DarkFore_TextChanged : &ContrastCheckerUI::LightFore_TextChanged;
  const Handler foreButton =
      dark ? &ContrastCheckerUI::DarkForeButton_Pressed : &ContrastCheckerUI::LightForeButton_Pressed;
  const Handler backChanged =
      dark ? &ContrastCheckerUI::DarkBack_TextChanged : &ContrastCheckerUI::LightBack_TextChanged;
  const Handler backButton =
      dark ? &ContrastCheckerUI::DarkBackButton_Pressed : &ContrastCheckerUI::LightBackButton_Pressed;
  const Handler swapButton =
      dark ? &ContrastCheckerUI::DarkSwapButton_Pressed : &ContrastCheckerUI::LightSwapButton_Pressed;
  const Handler fixButton =
      dark ? &ContrastCheckerUI::DarkFixButton_Pressed : &ContrastCheckerUI::LightFixButton_Pressed;
  // Each control as narrow as its caption or value allows, a few pixels
  // apart: the layout widens a caption to its text, so the row takes what
  // the fonts need and fits the window's narrowest view.
  const auto place = [&](QWidget* control, int left, int dy, int width, int height) {
    card->Place(control, QRect(QPoint(left, top + dy) - origin, QSize(width, height)), kLeftTop);
  };

  pair.name = Label(prefix + QStringLiteral("Name"), dark ? QStringLiteral("Dark mode") : QStringLiteral("Light mode"),
                    LabelColors::Panel);
  pair.name->setFont(Fonts::Named(QStringLiteral("System"), 0, true));
  place(pair.name, 14, 2, 74, 20);
  pair.textLabel = Label(prefix + QStringLiteral("TextLabel"), QStringLiteral("Text"), LabelColors::Panel);
  place(pair.textLabel, 92, 2, 26, 20);
  // Both starting pairs come out just above 7:1: #595959 on white at about 7.0 and #9F9F9F on
  // #121212 at about 7.1. A fresh view therefore shows Pass in all five rows.
  pair.fore = Field(prefix + QStringLiteral("Fore"), dark ? QStringLiteral("#9F9F9F") : QStringLiteral("#595959"));
  place(pair.fore, 120, 0, 72, 22);
  // Connected after the field has its starting colour. Should a change arrive before Opening,
  // Update ignores it because the result lists are still empty.
  Guarded::Connect(pair.fore, &QLineEdit::textChanged, this, foreChanged);
  pair.foreButton = Button(prefix + QStringLiteral("ForeButton"), QStringLiteral("Choose..."), this, foreButton);
  place(pair.foreButton, 196, 1, 64, 20);
  pair.backLabel = Label(prefix + QStringLiteral("BackLabel"), QStringLiteral("Background"), LabelColors::Panel);
  place(pair.backLabel, 264, 2, 76, 20);
  pair.back = Field(prefix + QStringLiteral("Back"), dark ? QStringLiteral("#121212") : QStringLiteral("#FFFFFF"));
  place(pair.back, 342, 0, 72, 22);
  Guarded::Connect(pair.back, &QLineEdit::textChanged, this, backChanged);
  pair.backButton = Button(prefix + QStringLiteral("BackButton"), QStringLiteral("Choose..."), this, backButton);
  place(pair.backButton, 418, 1, 64, 20);
  pair.swapButton = Button(prefix + QStringLiteral("SwapButton"), QStringLiteral("Swap"), this, swapButton);
  place(pair.swapButton, 486, 1, 44, 20);
  pair.fixButton = Button(prefix + QStringLiteral("FixButton"), QStringLiteral("Fix Text Color"), this, fixButton);
  place(pair.fixButton, 534, 1, 92, 20);
}

// Creates the preview card and the result labels below it for one pair. The positions hold for the
// designed column width; Arrange moves the same labels to the width the view really has.
void ContrastCheckerUI::CreateColumn(bool dark) {
  Pair& pair = mPairs[dark];
  const QString prefix = dark ? QStringLiteral("Dark") : QStringLiteral("Light");
  // The dark column keeps to the right edge, the light one to the left, so
  // the two stand apart at any width the view is given.
  const int left = dark ? 744 - 12 - kColumnWidth : 12;
  const Qt::Edges edges = dark ? kTopRight : kLeftTop;
  auto* layout = static_cast<AnchorLayout*>(this->layout());

  pair.rect = new RoundedCard;
  pair.rect->setObjectName(prefix + QStringLiteral("Rect"));
  pair.rect->SetBorder(ColorPair::Single(QColor(0, 0, 0)));
  // The same colours as the starting backgrounds, #121212 and #FFFFFF. Update replaces the fill as
  // soon as the pair parses.
  pair.rect->SetFill(ColorPair::Single(dark ? QColor(18, 18, 18) : QColor(255, 255, 255)));
  pair.rect->SetCornerSize(8);
  layout->Place(pair.rect, QRect(left, 92, kColumnWidth, 140), edges);
  // 354 is the column width Arrange computes for a view 744 wide. The samples' width of 322 leaves
  // 16 pixels on each side of it.
  auto* preview = new AnchorLayout(pair.rect, QSize(354, 140));
  // The samples show the pair's own text colour, whatever the appearance.
  const auto sample = [&](const char* name, const char* text, qreal points, bool bold, int top, int height) {
    auto* label = new QLabel(QString::fromLatin1(text));
    label->setObjectName(prefix + QLatin1String(name));
    // Black only until the first Update, which gives the three samples the pair's text colour.
    ApplyColorPair(label, QPalette::WindowText, ColorPair::Single(QColor(0, 0, 0)));
    label->setFont(Fonts::Named(QStringLiteral("System"), points, bold));
    preview->Place(label, QRect(16, top, 322, height), kLeftTop);
    return label;
  };
  pair.large = sample("Large", "Large text sample", 22, true, 12, 32);
  pair.small = sample("Small", "The quick brown fox jumps over the lazy dog.", 13, false, 54, 20);
  pair.tiny = sample("Tiny", "Small print: Pack my box with five dozen liquor jugs.", 11, false, 84, 18);

  pair.ratio = SizedLabel(prefix + QStringLiteral("Ratio"), QStringLiteral("0.00 : 1"), 30, true);
  layout->Place(pair.ratio, QRect(left, 242, kColumnWidth, 40), edges);
  pair.rating = SizedLabel(prefix + QStringLiteral("Rating"), QString(), 13, false);
  layout->Place(pair.rating, QRect(left, 286, kColumnWidth, 20), edges);
  for (int row = 0; row < ContrastArithmetic::kRows; ++row) {
    // Five rows 26 pixels apart start at 316 and end at 440, which keeps them clear of the note at
    // 456.
    const int top = 316 + 26 * row;
    pair.rowNames[row] =
        SizedLabel(prefix + QStringLiteral("Name%1").arg(row), QString::fromLatin1(kRowNames[row]), 13, false);
    layout->Place(pair.rowNames[row], QRect(left, top, kColumnWidth - 104, 20), edges);
    // The result takes the last 100 pixels of the column. The name is 216 wide and the result
    // starts at 220, so 4 pixels stay free between them.
    pair.rowResults[row] = SizedLabel(prefix + QStringLiteral("Res%1").arg(row), QString(), 13, true);
    layout->Place(pair.rowResults[row], QRect(left + kColumnWidth - 100, top, 100, 20), edges);
  }
}

QLineEdit* ContrastCheckerUI::Target() const { return mTarget.data(); }

void ContrastCheckerUI::Arrange() {
  // Two halves of the current width, 12 pixels apart.
  auto* layout = static_cast<AnchorLayout*>(this->layout());
  // The 36 pixels are the left margin, the gap and the right margin, 12 each. A width of 744 gives
  // 354: the light column covers 12 to 366, the dark one 378 to 732.
  const int half = (width() - 36) / 2;
  for (const bool dark : {false, true}) {
    const Pair& pair = mPairs[dark];
    const int left = dark ? 24 + half : 12;
    // The tops and heights here and in the rows below repeat those in CreateColumn; a change to
    // one has to be made in the other.
    layout->Move(pair.rect, QRect(left, 92, half, 140));
    layout->Move(pair.ratio, QRect(left, 242, half, 40));
    layout->Move(pair.rating, QRect(left, 286, half, 20));
    for (int row = 0; row < ContrastArithmetic::kRows; ++row) {
      const int top = 316 + 26 * row;
      layout->Move(pair.rowNames[row], QRect(left, top, half - 118, 20));
      // With a half of 354 the name is 236 wide, the result starts at 240 and ends at 340, which
      // leaves 14 pixels to the column's edge.
      layout->Move(pair.rowResults[row], QRect(left + half - 114, top, 100, 20));
    }
  }
}

// Prepares the fields and then rates both pairs for the first time. The result lists have to be
// filled before the calls of Update, which does nothing while mLightResults is empty.
void ContrastCheckerUI::Opening() {
  PrimaryInput = mPairs[0].fore;
  for (const Pair& pair : mPairs)
    for (QLineEdit* field : {pair.fore, pair.back})
      field->setFont(Fonts::Named(MonospaceFontName(), field->font().pixelSize()));
  // The lists hold the same labels as mPairs, in row order, so an index means the same criterion
  // in both.
  mLightResults = QList<QLabel*>(std::begin(mPairs[0].rowResults), std::end(mPairs[0].rowResults));
  mDarkResults = QList<QLabel*>(std::begin(mPairs[1].rowResults), std::end(mPairs[1].rowResults));
  Update(false);
  Update(true);
}

// Received text goes to the light pair's text colour whatever it holds. If it is no colour, Update
// reports that in the status line and the field keeps the text.
void ContrastCheckerUI::TextReceived(const QString& text) { PutText(mPairs[0].fore, text.trimmed()); }

// The single place where results are written. It reads the fields afresh on each call, so callers
// only have to change a field's text.
void ContrastCheckerUI::Update(bool dark) {
  // Empty lists mean that Opening has not run yet.
  if (mLightResults.isEmpty()) return;
  const Pair& pair = mPairs[dark];
  Rgb text, background;
  // When either colour does not parse, only the status changes. The preview, ratio and rows keep
  // the last valid result, so they do not flicker while a colour is being typed.
  if (!HexColor::Parse(ExactText::Get(pair.fore), &text) || !HexColor::Parse(ExactText::Get(pair.back), &background)) {
    ShowStatus(mStatusLabel, QStringLiteral("Enter colors as hex, like #336699."), true);
    return;
  }
  pair.rect->SetFill(ColorPair::Single(QColor(background.red, background.green, background.blue)));
  const ColorPair textColor = ColorPair::Single(QColor(text.red, text.green, text.blue));
  for (QLabel* label : {pair.large, pair.small, pair.tiny}) ApplyColorPair(label, QPalette::WindowText, textColor);
  const double ratio = ContrastArithmetic::ContrastRatio(text, background);
  pair.ratio->setText(ContrastArithmetic::RatioText(ratio));
  const QList<QLabel*>& results = dark ? mDarkResults : mLightResults;
  for (int row = 0; row < ContrastArithmetic::kRows; ++row) {
    // Compares the unrounded ratio, not the two decimals on display, and a ratio equal to the
    // threshold passes. A ratio of 5 gives Pass, Fail, Pass, Pass, Pass.
    const bool pass = ratio >= ContrastArithmetic::kThresholds[row];
    results[row]->setText(pass ? QStringLiteral("Pass") : QStringLiteral("Fail"));
    ApplyColorPair(results[row], QPalette::WindowText, ColorPair::Single(pass ? kPass : kFail));
  }
  pair.rating->setText(ContrastArithmetic::Rating(ratio));
  const auto typed = [](const QLineEdit* field) { return ExactText::Get(field).trimmed(); };
  // Names both pairs as typed, whichever of them changed. The four texts go into one arg() call,
  // which replaces all markers in a single pass; with chained calls a "%2" typed into a field
  // would be taken for a marker.
  ShowStatus(mStatusLabel,
             QStringLiteral("Light %1 on %2.   Dark %3 on %4.")
                 .arg(typed(mPairs[0].fore), typed(mPairs[0].back), typed(mPairs[1].fore), typed(mPairs[1].back)),
             false);
}

void ContrastCheckerUI::Swap(bool dark) {
  const Pair& pair = mPairs[dark];
  // Both texts are read before either is written, as the first PutText overwrites the text colour.
  // Raw texts are exchanged, so the swap also works on entries that do not parse.
  const QString fore = ExactText::Get(pair.fore);
  const QString back = ExactText::Get(pair.back);
  PutText(pair.fore, back);
  PutText(pair.back, fore);
}

// Moves the text colour toward black or white just far enough to reach 4.5:1. The background stays
// as it is, and nothing happens when either field does not parse.
void ContrastCheckerUI::FixText(bool dark) {
  const Pair& pair = mPairs[dark];
  Rgb text, background;
  if (!HexColor::Parse(ExactText::Get(pair.fore), &text) || !HexColor::Parse(ExactText::Get(pair.back), &background))
    return;
  // Needed because PassingTextColor starts with a blend of 1 %, so it would shift even a colour
  // that passes already.
  if (ContrastArithmetic::ContrastRatio(text, background) >= ContrastArithmetic::kAA) {
    ShowStatus(mStatusLabel, QStringLiteral("That text color already passes AA."), false);
    return;
  }
  // For grey 119 on white, at about 4.48:1, the first step gives 119 - 1.19 = 117.81, cut to 117,
  // which reaches about 4.6. Writing the field then refreshes the results.
  PutText(pair.fore, HexColor::Of(ContrastArithmetic::PassingTextColor(text, background)));
}

// Points the shared panel at one field. The target and its former text are stored before Open,
// since the panel's signals act on both.
void ContrastCheckerUI::Choose(bool dark, bool background) {
  const Pair& pair = mPairs[dark];
  mTarget = background ? pair.back : pair.fore;
  Rgb start;
  mTargetAtOpen = ExactText::Get(mTarget);
  HexColor::Parse(mTargetAtOpen, &start);
  mSystemColorPicker->Open(
      QColor(start.red, start.green, start.blue),
      background ? QStringLiteral("Choose the background color:") : QStringLiteral("Choose the text color:"));
}

void ContrastCheckerUI::PutText(QLineEdit* field, const QString& text) {
  // A line edit sends textChanged only when its text really changes, so for an equal text Update
  // is called directly. The pair is found by comparing with the dark fields; any other field
  // counts as light.
  if (field->text() == text)
    Update(field == mPairs[1].fore || field == mPairs[1].back);
  else
    ExactText::Set(field, text);
}

// This and the handlers below only fix the pair, false for light and true for dark. Those for
// "Choose..." also pass whether the background is meant.
void ContrastCheckerUI::LightFore_TextChanged() { Update(false); }

void ContrastCheckerUI::LightForeButton_Pressed() { Choose(false, false); }

void ContrastCheckerUI::LightBack_TextChanged() { Update(false); }

void ContrastCheckerUI::LightBackButton_Pressed() { Choose(false, true); }

void ContrastCheckerUI::LightSwapButton_Pressed() { Swap(false); }

void ContrastCheckerUI::LightFixButton_Pressed() { FixText(false); }

void ContrastCheckerUI::DarkFore_TextChanged() { Update(true); }

void ContrastCheckerUI::DarkForeButton_Pressed() { Choose(true, false); }

void ContrastCheckerUI::DarkBack_TextChanged() { Update(true); }

void ContrastCheckerUI::DarkBackButton_Pressed() { Choose(true, true); }

void ContrastCheckerUI::DarkSwapButton_Pressed() { Swap(true); }

void ContrastCheckerUI::DarkFixButton_Pressed() { FixText(true); }

// Writes the picked colour as hex into the field that opened the panel, which rates the pair
// again. The alpha channel is dropped, as the arithmetic knows only red, green and blue.
void ContrastCheckerUI::SystemColorPicker_ColorSelected(const QColor& color) {
  // Null before the first "Choose..." and after the field has been destroyed.
  if (mTarget.isNull()) return;
  PutText(mTarget, HexColor::Of({color.red(), color.green(), color.blue()}));
}
