/*
 * Declares the view that rates two colour pairs, with all per-pair widgets kept in mPairs: index 0
 * is light, index 1 dark. The constructor fills that array, and the accessors read from it, so
 * they can be used as soon as the view exists. The result lists follow only in Opening, and Update
 * relies on this to tell whether the view is ready. Handlers and buttons lead to Update, which
 * turns the texts of two fields into the labels of one pair.
 */
#pragma once

#include "app/views/ToolView.h"
#include "tools/contrast/ContrastArithmetic.h"

#include <QList>
#include <QPointer>

// Only pointers to these classes appear here, so declarations are enough; code that uses a
// returned widget has to include its header.
class ColorPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedCard;

// The Contrast Checker view: a light and a dark pair of text and background
// colours, each rated at once on every change with a preview, the ratio, a
// rating and five pass/fail rows; buttons choose a colour in the colour
// panel, swap a pair or fix its text colour.
class ContrastCheckerUI : public ToolView {
  Q_OBJECT
 public:
  // Creates, places and connects all controls, but leaves the ratings to Opening.
  explicit ContrastCheckerUI(QWidget* parent = nullptr);

  RoundedCard* Card1() const { return mCard1; }
  // The accessors carry the object names of their widgets, such as "LightName" or "DarkRes0",
  // which CreatePairRow and CreateColumn put together from a prefix and the control's name.
  // Renaming one means renaming both.
  QLabel* LightName() const { return mPairs[0].name; }
  QLabel* LightTextLabel() const { return mPairs[0].textLabel; }
  QLineEdit* LightFore() const { return mPairs[0].fore; }
  QPushButton* LightForeButton() const { return mPairs[0].foreButton; }
  QLabel* LightBackLabel() const { return mPairs[0].backLabel; }
  QLineEdit* LightBack() const { return mPairs[0].back; }
  QPushButton* LightBackButton() const { return mPairs[0].backButton; }
  QPushButton* LightSwapButton() const { return mPairs[0].swapButton; }
  QPushButton* LightFixButton() const { return mPairs[0].fixButton; }
  QLabel* DarkName() const { return mPairs[1].name; }
  QLabel* DarkTextLabel() const { return mPairs[1].textLabel; }
  QLineEdit* DarkFore() const { return mPairs[1].fore; }
  QPushButton* DarkForeButton() const { return mPairs[1].foreButton; }
  QLabel* DarkBackLabel() const { return mPairs[1].backLabel; }
  QLineEdit* DarkBack() const { return mPairs[1].back; }
  QPushButton* DarkBackButton() const { return mPairs[1].backButton; }
  QPushButton* DarkSwapButton() const { return mPairs[1].swapButton; }
  QPushButton* DarkFixButton() const { return mPairs[1].fixButton; }
  // From here on the light pair's output: the preview card with its three samples, the ratio, the
  // rating and the criteria rows.
  RoundedCard* LightRect() const { return mPairs[0].rect; }
  QLabel* LightLarge() const { return mPairs[0].large; }
  QLabel* LightSmall() const { return mPairs[0].small; }
  QLabel* LightTiny() const { return mPairs[0].tiny; }
  QLabel* LightRatio() const { return mPairs[0].ratio; }
  QLabel* LightRating() const { return mPairs[0].rating; }
  // The number is the row in kThresholds, so 0 is normal text AA and 4 is graphics and UI.
  QLabel* LightName0() const { return mPairs[0].rowNames[0]; }
  QLabel* LightRes0() const { return mPairs[0].rowResults[0]; }
  QLabel* LightName1() const { return mPairs[0].rowNames[1]; }
  QLabel* LightRes1() const { return mPairs[0].rowResults[1]; }
  QLabel* LightName2() const { return mPairs[0].rowNames[2]; }
  QLabel* LightRes2() const { return mPairs[0].rowResults[2]; }
  QLabel* LightName3() const { return mPairs[0].rowNames[3]; }
  QLabel* LightRes3() const { return mPairs[0].rowResults[3]; }
  QLabel* LightName4() const { return mPairs[0].rowNames[4]; }
  QLabel* LightRes4() const { return mPairs[0].rowResults[4]; }
  RoundedCard* DarkRect() const { return mPairs[1].rect; }
  QLabel* DarkLarge() const { return mPairs[1].large; }
  QLabel* DarkSmall() const { return mPairs[1].small; }
  QLabel* DarkTiny() const { return mPairs[1].tiny; }
  QLabel* DarkRatio() const { return mPairs[1].ratio; }
  QLabel* DarkRating() const { return mPairs[1].rating; }
  QLabel* DarkName0() const { return mPairs[1].rowNames[0]; }
  QLabel* DarkRes0() const { return mPairs[1].rowResults[0]; }
  QLabel* DarkName1() const { return mPairs[1].rowNames[1]; }
  QLabel* DarkRes1() const { return mPairs[1].rowResults[1]; }
  QLabel* DarkName2() const { return mPairs[1].rowNames[2]; }
  QLabel* DarkRes2() const { return mPairs[1].rowResults[2]; }
  QLabel* DarkName3() const { return mPairs[1].rowNames[3]; }
  QLabel* DarkRes3() const { return mPairs[1].rowResults[3]; }
  QLabel* DarkName4() const { return mPairs[1].rowNames[4]; }
  QLabel* DarkRes4() const { return mPairs[1].rowResults[4]; }
  QLabel* NoteLabel() const { return mNoteLabel; }
  QLabel* StatusLabel() const { return mStatusLabel; }
  // Shared by both pairs; Target() tells which field it serves.
  ColorPanel* SystemColorPicker() const { return mSystemColorPicker; }

  // The field the colour panel writes into, or null before any "Choose...".
  QLineEdit* Target() const;
  // Both lists are empty until Opening has run, then hold kRows labels each, in the order of
  // kThresholds.
  const QList<QLabel*>& LightResults() const { return mLightResults; }
  const QList<QLabel*>& DarkResults() const { return mDarkResults; }

  // Recomputes one pair (false: light, true: dark) from its two fields.
  void Update(bool dark);

 protected:
  // Has to fill the result lists before the first Update.
  void Opening() override;
  // Splits the current width evenly between the two columns.
  void Arrange() override;
  // Puts the trimmed text into the light pair's text colour field.
  void TextReceived(const QString& text) override;

 private:
  // The widgets of one pair. The struct only points to them and deletes nothing. The two line
  // edits are the input; Update derives the preview and results from them and stores no colour of
  // its own.
  struct Pair {
    QLabel* name = nullptr;
    QLabel* textLabel = nullptr;
    QLineEdit* fore = nullptr;
    QPushButton* foreButton = nullptr;
    QLabel* backLabel = nullptr;
    QLineEdit* back = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* swapButton = nullptr;
    QPushButton* fixButton = nullptr;
    // Filled with the background colour, while the three samples on it take the text colour.
    RoundedCard* rect = nullptr;
    QLabel* large = nullptr;
    QLabel* small = nullptr;
    QLabel* tiny = nullptr;
    QLabel* ratio = nullptr;
    QLabel* rating = nullptr;
    // Names and results run in parallel: the same index belongs to the same threshold.
    QLabel* rowNames[ContrastArithmetic::kRows] = {};
    QLabel* rowResults[ContrastArithmetic::kRows] = {};
  };

  // Runs once, from the constructor, and calls the two functions below for each pair.
  void CreateControls();
  void CreatePairRow(bool dark);
  void CreateColumn(bool dark);

  // The three button actions change a result only by way of a field's text, so Update remains the
  // one place that writes ratings.
  void Swap(bool dark);
  void FixText(bool dark);
  void Choose(bool dark, bool background);
  // Sets a colour field's text; its pair is updated even when the text
  // stays the same, as a change of text would.
  void PutText(QLineEdit* field, const QString& text);
  // One handler for each signal of each pair, as the signals do not say which pair they come from.
  void LightFore_TextChanged();
  void LightForeButton_Pressed();
  void LightBack_TextChanged();
  void LightBackButton_Pressed();
  void LightSwapButton_Pressed();
  void LightFixButton_Pressed();
  void DarkFore_TextChanged();
  void DarkForeButton_Pressed();
  void DarkBack_TextChanged();
  void DarkBackButton_Pressed();
  void DarkSwapButton_Pressed();
  void DarkFixButton_Pressed();
  void SystemColorPicker_ColorSelected(const QColor& color);

  // Indexed by `dark`: false gives 0, true gives 1.
  Pair mPairs[2];
  QList<QLabel*> mDarkResults;
  // Also serves as the sign that Opening has run: while it is empty, Update returns for either
  // pair.
  QList<QLabel*> mLightResults;
  // Becomes null by itself when the field is destroyed, so a late signal from the panel finds no
  // dangling pointer.
  QPointer<QLineEdit> mTarget;

  RoundedCard* mCard1 = nullptr;
  QLabel* mNoteLabel = nullptr;
  QLabel* mStatusLabel = nullptr;
  ColorPanel* mSystemColorPicker = nullptr;
  // The target field's text when the colour panel opened, for Cancel.
  QString mTargetAtOpen;
};
