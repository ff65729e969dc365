/*
 * Works the UnixTimeUI view through key presses, clicks and the clipboard, then checks its texts,
 * colours, focus and layout. Each view from Open reads the time from the fixture's mNow, so a test
 * can move the clock while the view is open. Typing, a unit click and the buttons all lead to a
 * new conversion whose nine results land in the read-only fields and whose message lands in the
 * status label. The clipboard and the application palette are shared by the whole process, so
 * tests set the clipboard content they rely on, and the dark desktop test puts the palette back.
 */
#include "tools/converters/UnixTimeTool.h"
#include "tools/converters/UnixTimeUI.h"

#include "app/views/ToolView.h"
#include "app/widgets/RoundedCard.h"
#include "app/widgets/SegmentedButton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimeZone>
#include <QtTest/QTest>

#include <memory>

namespace {

constexpr double kSample = 1760000000;

// Holds the clock that the views read. The views keep a pointer to the fixture, so they have to be
// destroyed before it, which the local variables in the tests ensure.
class UnixTimeUITest : public ::testing::Test {
 protected:
  // The view is built with a clock the test moves and a fixed local zone.
  std::unique_ptr<UnixTimeUI> Open(const char* zone = "UTC") {
    const QByteArray id(zone);
    // The clock lambda captures the fixture and not the value, so a later change of mNow is seen
    // at the next conversion. The zone name is copied into its lambda.
    auto view =
        std::make_unique<UnixTimeUI>(UnixTimeConversion([this] { return mNow; }, [id] { return QTimeZone(id); }));
    ViewTesting::Show(*view);
    return view;
  }

  // Replaces the text through key events, so the view reacts to each keystroke as it does for a
  // user and also converts the unfinished texts on the way. What a test checks afterwards is the
  // state after the last key.
  static void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }

  // WindowText is the palette role a QLabel draws its text with, so this is the colour on screen
  // unless a style sheet overrides it.
  static QColor StatusColour(const UnixTimeUI& view) {
    return view.StatusLabel()->palette().color(QPalette::WindowText);
  }

  static void ExpectAllEmpty(const UnixTimeUI& view) {
    for (QLineEdit* field : view.OutputFields()) EXPECT_EQ(field->text(), "") << field->objectName().toStdString();
  }

  // A quarter second past the sample, so the opening text proves that the fraction is dropped,
  // while the difference of -0.25 still reads "just now".
  double mNow = kSample + 0.25;
};

TEST_F(UnixTimeUITest, OpensOnThePresentSecond) {
  const auto view = Open();
  EXPECT_EQ(view->InputField()->text(), "1760000000");
  EXPECT_EQ(view->RelativeField()->text(), "just now");
  EXPECT_EQ(view->UtcField()->text(), "2025-10-09T08:53:20Z");
  EXPECT_EQ(view->StatusLabel()->text(), "");
  EXPECT_EQ(view->UnitMenu()->SelectedSegment(), 0);
  // Without a focus policy, clicking a unit leaves the keyboard focus where it was, so the user
  // can go on typing.
  EXPECT_EQ(view->UnitMenu()->Segment(0)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(view->InputField()->font().family(), view->LocalField()->font().family());
  EXPECT_TRUE(view->LocalField()->isReadOnly());

  // The relative text is not renewed while time passes.
  mNow += 3600;
  EXPECT_EQ(view->RelativeField()->text(), "just now");
}

TEST_F(UnixTimeUITest, TypingConvertsAtOnceAndUnreadableEmptiesEveryField) {
  const auto view = Open();
  // Segment 0 is still selected, so the thirteen digits are recognised as milliseconds by their
  // size.
  Type(view->InputField(), "1760000000000");
  EXPECT_EQ(view->UtcField()->text(), "2025-10-09T08:53:20Z");
  EXPECT_EQ(view->MillisField()->text(), "1760000000000");

  // Taken before the error, so the last check can prove that the exact earlier colour returns and
  // not just some colour other than red.
  const QColor normal = StatusColour(*view);
  Type(view->InputField(), "abc");
  ExpectAllEmpty(*view);
  EXPECT_EQ(view->StatusLabel()->text(), "Can't read that as a timestamp or date.");
  EXPECT_EQ(StatusColour(*view), QColor(220, 60, 50));

  Type(view->InputField(), "2026-10-15 14:30:00");
  EXPECT_EQ(view->LocalField()->text(), "2026-10-15 14:30:00 (UTC+00:00)");
  EXPECT_EQ(view->StatusLabel()->text(), "");
  EXPECT_EQ(StatusColour(*view), normal);
}

TEST_F(UnixTimeUITest, UnitSegmentsRereadTheSameText) {
  const auto view = Open();
  view->SampleButton->click();
  EXPECT_EQ(view->InputField()->text(), "1760000000");
  // Nothing is typed here: the click by itself has to convert the existing text again. Read as
  // milliseconds, 1760000000 is 1,760,000 seconds, or 20 days and 8:53:20 after the start of 1970.
  QTest::mouseClick(view->UnitMenu()->Segment(2), Qt::LeftButton);
  EXPECT_EQ(view->UtcField()->text(), "1970-01-21T08:53:20Z");
  QTest::mouseClick(view->UnitMenu()->Segment(1), Qt::LeftButton);
  EXPECT_EQ(view->UtcField()->text(), "2025-10-09T08:53:20Z");

  Type(view->InputField(), "2026-10-15 14:30:00");
  // A date has no unit, so the fields must stay the same under each segment.
  for (int unit : {0, 1, 2}) {
    QTest::mouseClick(view->UnitMenu()->Segment(unit), Qt::LeftButton);
    EXPECT_EQ(view->UtcField()->text(), "2026-10-15T14:30:00Z");
  }
}

TEST_F(UnixTimeUITest, NowWritesSecondsWhateverTheUnit) {
  const auto view = Open();
  Type(view->InputField(), "abc");
  QTest::mouseClick(view->UnitMenu()->Segment(2), Qt::LeftButton);
  // Focus is moved off the input first. Otherwise the check below would pass even if the button
  // did not bring it back.
  view->UtcField()->setFocus();
  // The button writes seconds as text and leaves the unit alone. With milliseconds selected, the
  // present second is therefore read as a moment in January 1970.
  view->NowButton()->click();
  EXPECT_EQ(view->InputField()->text(), "1760000000");
  EXPECT_EQ(view->UtcField()->text(), "1970-01-21T08:53:20Z");
  EXPECT_EQ(QApplication::focusWidget(), view->InputField());

  // The fraction .9 is dropped and not rounded up, so the text ends in 7200. The relative text is
  // "just now" because the button converts against the moved clock.
  mNow = kSample + 7200.9;
  QTest::mouseClick(view->UnitMenu()->Segment(0), Qt::LeftButton);
  view->NowButton()->click();
  EXPECT_EQ(view->InputField()->text(), "1760007200");
  EXPECT_EQ(view->RelativeField()->text(), "just now");
}

TEST_F(UnixTimeUITest, ClipboardTextIsTrimmedAndOtherContentIgnored) {
  const auto view = Open();
  QTest::mouseClick(view->UnitMenu()->Segment(1), Qt::LeftButton);
  QApplication::clipboard()->setText("  1760000000000\n");
  // Segment 0 is needed for the text to be readable: taken as seconds, 1760000000000 lies far
  // beyond the year 9999.
  QTest::mouseClick(view->UnitMenu()->Segment(0), Qt::LeftButton);
  view->UtcField()->setFocus();
  view->ClipboardButton->click();
  EXPECT_EQ(view->InputField()->text(), "1760000000000");
  EXPECT_EQ(view->UtcField()->text(), "2025-10-09T08:53:20Z");
  EXPECT_EQ(QApplication::focusWidget(), view->InputField());

  Type(view->InputField(), "1e10");
  // The clipboard takes ownership of this object in setMimeData, so the test must not delete it.
  auto* picture = new QMimeData;
  picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
  QApplication::clipboard()->setMimeData(picture);
  // An image offers no text, so the click changes neither the input nor its error status. An empty
  // clipboard, tried next, must not wipe the input either.
  view->ClipboardButton->click();
  EXPECT_EQ(view->InputField()->text(), "1e10");
  EXPECT_EQ(view->StatusLabel()->text(), "Can't read that as a timestamp or date.");
  QApplication::clipboard()->clear();
  view->ClipboardButton->click();
  EXPECT_EQ(view->InputField()->text(), "1e10");
}

TEST_F(UnixTimeUITest, ClearEmptiesInputAndFieldsAndKeepsTheUnit) {
  const auto view = Open();
  const QColor normal = StatusColour(*view);
  // Starts from an error so that clearing has to undo something: the red colour must go, because
  // empty input brings a prompt and not an error.
  Type(view->InputField(), "abc");
  QTest::mouseClick(view->UnitMenu()->Segment(2), Qt::LeftButton);
  view->UtcField()->setFocus();
  view->ClearButton->click();
  EXPECT_EQ(view->InputField()->text(), "");
  ExpectAllEmpty(*view);
  EXPECT_EQ(view->StatusLabel()->text(), "Enter a timestamp or a date.");
  EXPECT_EQ(StatusColour(*view), normal);
  // Clearing resets the text but not the chosen unit, so the next number is still read as
  // milliseconds.
  EXPECT_EQ(view->UnitMenu()->SelectedSegment(), 2);
  EXPECT_EQ(QApplication::focusWidget(), view->InputField());
}

TEST_F(UnixTimeUITest, EachCopyButtonCopiesItsOwnField) {
  const auto view = Open("Asia/Kathmandu");
  // The nine expected texts all differ, so a button wired to a neighbouring field cannot pass. The
  // Kathmandu zone also gives the local time another hour and minute than the UTC one.
  const struct {
    QPushButton* button;
    const char* text;
  } rows[] = {
      {view->CopyLocalButton(), "2025-10-09 14:38:20 (UTC+05:45)"},
      {view->CopyUtcButton(), "2025-10-09T08:53:20Z"},
      {view->CopyRelativeButton(), "just now"},
      {view->CopySecondsButton(), "1760000000"},
      {view->CopyMillisButton(), "1760000000000"},
      {view->CopyDayOfYearButton(), "282"},
      {view->CopyWeekButton(), "41"},
      {view->CopyWeekdayButton(), "Thursday"},
      {view->CopyLeapButton(), "false"},
  };
  // A marker no conversion would write. It shows that copying neither reports in the status label
  // nor starts a conversion.
  view->StatusLabel()->setText("untouched");
  for (const auto& row : rows) {
    row.button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), row.text);
  }
  EXPECT_EQ(view->StatusLabel()->text(), "untouched");

  Type(view->InputField(), "nonsense");
  for (const auto& row : rows) {
    // Fresh text goes in before each click, so an empty clipboard afterwards proves that copying
    // an empty field overwrites the old content instead of doing nothing.
    QApplication::clipboard()->setText("stale");
    row.button->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "");
  }
}

TEST_F(UnixTimeUITest, TextFromTheShellKeepsTheUnit) {
  UnixTimeTool tool;
  const auto view = Open();
  QTest::mouseClick(view->UnitMenu()->Segment(2), Qt::LeftButton);
  // The text arrives trimmed, line break included, and is converted under the unit already chosen.
  // That is why the result lies in 1970 and not in 2025.
  tool.ReceiveText(view.get(), " 1760000000\r\n");
  EXPECT_EQ(view->InputField()->text(), "1760000000");
  EXPECT_EQ(view->UtcField()->text(), "1970-01-21T08:53:20Z");
  EXPECT_EQ(view->UnitMenu()->SelectedSegment(), 2);
}

TEST_F(UnixTimeUITest, ToolRecordAndDetect) {
  UnixTimeTool tool;
  EXPECT_EQ(tool.ToolName(), "Unix Time");
  EXPECT_EQ(tool.Category(), "Converters");
  EXPECT_EQ(tool.Description(), "Convert between Unix timestamps and readable dates");
  EXPECT_EQ(tool.Keywords(), "unix epoch timestamp time date utc iso seconds milliseconds");
  EXPECT_EQ(tool.IconText(), "UT");
  // The tool gives the same scores as the conversion's own Detect: 85 for ten digits, 60 for nine,
  // and 0 for a date.
  EXPECT_EQ(tool.Detect(" 1760000000\n"), 85);
  EXPECT_EQ(tool.Detect("176000000"), 60);
  EXPECT_EQ(tool.Detect("2026-10-15 14:30:00"), 0);
  // The caller owns the view that CreateView returns, so it goes straight into a smart pointer.
  std::unique_ptr<ToolView> view(tool.CreateView());
  EXPECT_NE(dynamic_cast<UnixTimeUI*>(view.get()), nullptr);
}

TEST_F(UnixTimeUITest, WideningStretchesFieldsAndMovesCopyButtons) {
  const auto view = Open();
  // 744 is the form's own width: the 736 wide card with a margin of 4 on both sides.
  view->resize(744, 776);
  // Lets pending layout work finish, so that the positions are read after the resize has taken
  // effect.
  QApplication::processEvents();
  const QRect field = view->UtcField()->geometry();
  const QRect button = view->CopyUtcButton()->geometry();
  const QRect unit = view->UnitMenu()->geometry();
  const QRect sample = view->SampleButton->geometry();
  view->resize(844, 900);
  QApplication::processEvents();
  // The view gains 100 in width and 124 in height. A field moves only its right edge, while the
  // copy buttons and the unit menu shift whole and keep their size. The extra height goes to none
  // of them.
  EXPECT_EQ(view->UtcField()->geometry(), field.adjusted(0, 0, 100, 0));
  EXPECT_EQ(view->CopyUtcButton()->geometry(), button.translated(100, 0));
  EXPECT_EQ(view->UnitMenu()->geometry(), unit.translated(100, 0));
  EXPECT_EQ(view->SampleButton->geometry(), sample);
}

TEST_F(UnixTimeUITest, ControlsStandWhereTheFormPutsThem) {
  const auto view = Open();
  // Positions are the view's, also for the controls that sit on a card.
  const auto place = [&](const QWidget* w) { return QRect(w->mapTo(view.get(), QPoint(0, 0)), w->size()); };
  // The result rows are 36 apart. From the first field at 120, the fifth is at 120 + 4 * 36 = 264
  // and the ninth at 120 + 8 * 36 = 408, so checking these three covers the spacing. Labels and
  // copy buttons are 20 high beside fields of 22 and sit one pixel lower to stay centred.
  const struct {
    const QWidget* control;
    QRect rect;
  } rows[] = {
      {view->Card1, {4, 4, 736, 96}},
      {view->ClipboardButton, {12, 12, 90, 20}},
      {view->SampleButton, {110, 12, 80, 20}},
      {view->ClearButton, {198, 12, 70, 20}},
      {view->NowButton(), {276, 12, 70, 20}},
      {view->InputField(), {12, 46, 520, 22}},
      {view->UnitMenu(), {544, 45, 188, 24}},
      {view->HintLabel(), {12, 74, 720, 20}},
      {view->Card2(), {4, 108, 736, 342}},
      {view->LocalLabel(), {12, 121, 150, 20}},
      {view->LocalField(), {170, 120, 470, 22}},
      {view->CopyLocalButton(), {652, 121, 80, 20}},
      {view->MillisLabel(), {12, 265, 150, 20}},
      {view->MillisField(), {170, 264, 470, 22}},
      {view->CopyMillisButton(), {652, 265, 80, 20}},
      {view->LeapLabel(), {12, 409, 150, 20}},
      {view->LeapField(), {170, 408, 470, 22}},
      {view->CopyLeapButton(), {652, 409, 80, 20}},
      {view->StatusLabel(), {12, 462, 720, 20}},
  };
  for (const auto& row : rows) EXPECT_EQ(place(row.control), row.rect) << row.control->objectName().toStdString();
  EXPECT_EQ(view->HintLabel()->text(),
            "Enter a Unix timestamp (seconds or milliseconds) or a date such as 2026-10-15 14:30:00");
  const QStringList captions = {"Local time",  "UTC (ISO 8601)", "Relative",    "Unix seconds", "Unix milliseconds",
                                "Day of year", "Week of year",   "Day of week", "Leap year?"};
  // Must keep the order of the captions above, since the two lists are compared index by index.
  const QLabel* labels[] = {view->LocalLabel(),   view->UtcLabel(),     view->RelativeLabel(),
                            view->SecondsLabel(), view->MillisLabel(),  view->DayOfYearLabel(),
                            view->WeekLabel(),    view->WeekdayLabel(), view->LeapLabel()};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(labels[i]->text(), captions[i]);
}

// In a dark desktop the labels turn light so they stay readable on the dark
// cards, and the fields take the desktop's dark field colours.
TEST_F(UnixTimeUITest, LabelsTurnLightAndFieldsDarkInTheDark) {
  // Changes the palette of the whole application for the length of the test. The restoring is done
  // in the destructor, so it also happens when a failed assertion leaves the test early.
  struct DarkDesktop {
    DarkDesktop() {
      // The member light is initialised before the constructor body runs, although it is declared
      // further down, so it already holds the palette from before the change.
      QPalette dark = light;
      dark.setColor(QPalette::Window, QColor(30, 30, 32));
      dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
      dark.setColor(QPalette::Base, QColor(40, 40, 44));
      dark.setColor(QPalette::Text, QColor(240, 240, 240));
      QApplication::setPalette(dark);
    }
    ~DarkDesktop() { QApplication::setPalette(light); }
    const QPalette light = QApplication::palette();
  } desktop;
  {
    // Opened after the palette has changed, so the view is built under the dark colours. The inner
    // block destroys it again before the old palette returns.
    const auto view = Open();
    QList<const QLabel*> labels = {view->HintLabel(), view->StatusLabel()};
    QList<const QLineEdit*> fields = {view->InputField()};
    for (const QLineEdit* field : view->OutputFields()) fields << field;
    for (const char* row : {"Local", "Utc", "Relative", "Seconds", "Millis", "DayOfYear", "Week", "Weekday", "Leap"})
      labels << view->findChild<QLabel*>(QString::fromLatin1(row) + "Label");
    for (const QLabel* label : labels) {
      // The row labels are looked up by object name, and findChild gives null for a name that no
      // longer exists. The test then stops here and does not read through a null pointer.
      ASSERT_NE(label, nullptr);
      // 235 and not the desktop's 240: the view chooses its own light label colour, whereas the
      // fields below take over the desktop's values.
      EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(235, 235, 240))
          << label->objectName().toStdString();
    }
    for (const QLineEdit* field : fields) {
      EXPECT_EQ(field->palette().color(QPalette::Base), QColor(40, 40, 44)) << field->objectName().toStdString();
      EXPECT_EQ(field->palette().color(QPalette::Text), QColor(240, 240, 240)) << field->objectName().toStdString();
    }
    // The status goes back to its normal, light colour after an error.
    Type(view->InputField(), "abc");
    EXPECT_EQ(StatusColour(*view), QColor(220, 60, 50));
    // Any readable text ends the error state. The expected colour is the light one, so a fixed
    // dark "normal" colour would be caught.
    Type(view->InputField(), "1");
    EXPECT_EQ(StatusColour(*view), QColor(235, 235, 240));
  }
}

}  // namespace
