#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "app/widgets/PanelColors.h"
#include "platform/Problems.h"
#include "platform/Appearance.h"
#include "app/widgets/ColorPair.h"
#include "app/widgets/FormControls.h"
#include "app/widgets/RoundedCard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest/QTest>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace FormControls;

// Runs each test in the light appearance and leaves the appearance to the
// palette again afterwards.
class FormControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { Appearance::SetDarkForTesting(false); }
  void TearDown() override { Appearance::SetDarkForTesting(std::nullopt); }
};

TEST_F(FormControlsTest, ControlsCarryTheirNameTextAndParent) {
  QWidget form;
  QLabel* label = Label("CountLabel", "Count", LabelColors::Palette, &form);
  QLineEdit* field = Field("CountField", "3", &form);
  QPlainTextEdit* area = TextArea("OutputArea", true, {}, &form);
  QCheckBox* off = Check("HtmlCheck", "Wrap in <p> tags", false, &form);
  QCheckBox* on = Check("StartCheck", "Start with 'Lorem ipsum'", true, &form);
  QPushButton* button = Button("CopyButton", "Copy", &form);
  RoundedCard* card = Card("Card1", &form);

  const struct {
    QWidget* control;
    const char* name;
  } controls[] = {{label, "CountLabel"}, {field, "CountField"},  {area, "OutputArea"}, {off, "HtmlCheck"},
                  {on, "StartCheck"},    {button, "CopyButton"}, {card, "Card1"}};
  for (const auto& c : controls) {
    EXPECT_EQ(c.control->objectName(), c.name);
    EXPECT_EQ(c.control->parentWidget(), &form) << c.name;
    EXPECT_EQ(form.findChild<QWidget*>(c.name), c.control) << c.name;
  }
  EXPECT_EQ(label->text(), "Count");
  EXPECT_EQ(field->text(), "3");
  EXPECT_FALSE(field->isReadOnly());
  EXPECT_TRUE(area->isReadOnly());
  EXPECT_EQ(off->text(), "Wrap in <p> tags");
  EXPECT_FALSE(off->isChecked());
  EXPECT_TRUE(on->isChecked());
  EXPECT_EQ(button->text(), "Copy");
  EXPECT_EQ(card->Fill(), PanelFill());
  EXPECT_EQ(card->Border(), PanelBorder());

  // Made without a parent, a control waits for the container it is placed in.
  std::unique_ptr<QLabel> loose(Label("StatusLabel", QString()));
  EXPECT_EQ(loose->parentWidget(), nullptr);
  EXPECT_EQ(loose->objectName(), "StatusLabel");
}

TEST_F(FormControlsTest, PanelLabelsFollowTheSharedPairAndPaletteLabelsTheirContainer) {
  QWidget form;
  QPalette purple = form.palette();
  purple.setColor(QPalette::WindowText, QColor(90, 20, 120));
  form.setPalette(purple);
  QLabel* panel = Label("InputLabel", "Input", LabelColors::Panel, &form);
  QLabel* plain = Label("CountLabel", "Count", LabelColors::Palette, &form);

  EXPECT_EQ(panel->palette().color(QPalette::WindowText), LabelText().Light);
  EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(90, 20, 120));
  // A status shown on a label restores what it finds: a pair, or nothing of
  // the label's own.
  EXPECT_TRUE(AppliedColorPair(panel, QPalette::WindowText, nullptr));
  EXPECT_FALSE(AppliedColorPair(plain, QPalette::WindowText, nullptr));
  EXPECT_FALSE(plain->testAttribute(Qt::WA_SetPalette));

  Appearance::SetDarkForTesting(true);
  EXPECT_EQ(panel->palette().color(QPalette::WindowText), LabelText().Dark);
  EXPECT_EQ(plain->palette().color(QPalette::WindowText), QColor(90, 20, 120));
}

// Fields and text areas take the palette's colours, light or dark, as the
// palette changes: none keeps a colour of its own.
TEST_F(FormControlsTest, FieldsAndAreasFollowThePalette) {
  QWidget form;
  QLineEdit* field = Field("InputField", QString(), &form);
  QPlainTextEdit* area = TextArea("InputArea", false, {}, &form);
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(40, 40, 42));
  dark.setColor(QPalette::Base, QColor(30, 30, 33));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  for (const bool isDark : {true, false}) {
    SCOPED_TRACE(isDark ? "dark" : "light");
    const QPalette& palette = isDark ? dark : light;
    QApplication::setPalette(palette);
    // Widgets hear of a new application palette from the event loop.
    QApplication::processEvents();
    for (QWidget* control : {static_cast<QWidget*>(field), static_cast<QWidget*>(area)}) {
      const std::string name = control->objectName().toStdString();
      EXPECT_EQ(control->palette().color(QPalette::Base), palette.color(QPalette::Base)) << name;
      EXPECT_EQ(control->palette().color(QPalette::Text), palette.color(QPalette::Text)) << name;
      EXPECT_FALSE(control->testAttribute(Qt::WA_SetPalette)) << name;
    }
  }
}

TEST_F(FormControlsTest, TextAreaOptions) {
  const struct {
    const char* what;
    AreaOptions options;
    QPlainTextEdit::LineWrapMode wrap;
    Qt::ScrollBarPolicy horizontal;
    Qt::ScrollBarPolicy vertical;
    bool tabTyped;
  } cases[] = {
      {"defaults", {}, QPlainTextEdit::WidgetWidth, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded, true},
      {"unwrapped",
       {.wrap = QPlainTextEdit::NoWrap},
       QPlainTextEdit::NoWrap,
       Qt::ScrollBarAsNeeded,
       Qt::ScrollBarAsNeeded,
       true},
      {"fixed bars, Tab moves on",
       {.horizontal = Qt::ScrollBarAlwaysOff, .vertical = Qt::ScrollBarAlwaysOn, .tabChangesFocus = true},
       QPlainTextEdit::WidgetWidth,
       Qt::ScrollBarAlwaysOff,
       Qt::ScrollBarAlwaysOn,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget form;
    QPlainTextEdit* area = TextArea("InputArea", false, c.options, &form);
    QLineEdit* next = Field("NextField", QString(), &form);
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(area->lineWrapMode(), c.wrap);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), c.horizontal);
    EXPECT_EQ(area->verticalScrollBarPolicy(), c.vertical);

    area->setFocus();
    QTest::keyClicks(area, "a");
    QTest::keyClick(area, Qt::Key_Tab);
    EXPECT_EQ(area->toPlainText(), c.tabTyped ? "a\t" : "a");
    EXPECT_EQ(next->hasFocus(), !c.tabTyped);
  }
}

// A read-only area moves its caret and selects with the keys a reader uses,
// whether it was made read-only or became so later, and Tab leaves it (or
// stays, where the area keeps Tab) as before. An editable area types again.
TEST_F(FormControlsTest, ReadOnlyAreasAnswerTheCaretKeys) {
  const struct {
    const char* what;
    bool madeReadOnly;
    bool keepsTab;
  } cases[] = {
      {"made read-only", true, false},
      {"made editable, then read-only", false, false},
      {"read-only, keeping Tab", true, true},
  };
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QString("line %1 \u6F22\U0001F642").arg(i);
  const QString text = lines.join('\n');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget form;
    QPlainTextEdit* area = TextArea("OutputArea", c.madeReadOnly, {.readOnlyKeepsTab = c.keepsTab}, &form);
    QLineEdit* next = Field("NextField", QString(), &form);
    area->setGeometry(0, 0, 200, 120);
    next->setGeometry(0, 130, 200, 20);
    area->setPlainText(text);
    if (!c.madeReadOnly) area->setReadOnly(true);
    form.show();
    QApplication::setActiveWindow(&form);
    area->setFocus();
    const int end = area->document()->characterCount() - 1;

    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(area->textCursor().position(), end);
    EXPECT_FALSE(area->textCursor().hasSelection());
    // Scrolled to show the last line (not always to the bar's end, which
    // leaves room below it).
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    EXPECT_GE(area->cursorRect().top(), 0);
    EXPECT_LE(area->cursorRect().bottom(), area->viewport()->height());
    QTest::keyClick(area, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(area->textCursor().anchor(), end);
    EXPECT_EQ(area->textCursor().position(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    QTest::keyClick(area, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(area->textCursor().position(), 1);
    QTest::keyClick(area, Qt::Key_PageDown);
    EXPECT_GT(area->textCursor().blockNumber(), 2);
    EXPECT_FALSE(area->textCursor().hasSelection());

    QTest::keyClick(area, Qt::Key_Tab);
    EXPECT_EQ(area->toPlainText(), text);
    EXPECT_EQ(area->hasFocus(), c.keepsTab);
    EXPECT_EQ(next->hasFocus(), !c.keepsTab);

    // Editable again, it types where the caret is.
    area->setReadOnly(false);
    area->setFocus();
    QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area, "!");
    EXPECT_EQ(area->toPlainText(), text + "!");
  }
}

// No area keeps the keyboard in, whatever it does with Tab: Shift+Tab and
// Ctrl+Shift+Tab go back and Ctrl+Tab on, and only Tab where the area types
// tabs types one. The same table holds for the editor control.
TEST_F(FormControlsTest, EveryAreaLetsTheKeyboardOut) {
  enum Where { Stays, Before, After };
  struct Setup {
    const char* what;
    bool readOnly;
    AreaOptions options;
    Where tab, shiftTab, ctrlTab, ctrlShiftTab;
  };
  const Setup cases[] = {
      {"editable, typing tabs", false, {}, Stays, Before, After, Before},
      {"editable, Tab moves on", false, {.tabChangesFocus = true}, After, Before, After, Before},
      {"read-only", true, {}, After, Before, After, Before},
      {"read-only, keeping Tab", true, {.readOnlyKeepsTab = true}, Stays, Before, After, Before},
  };
  struct Press {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    Where Setup::*expected;
  };
  // X11 reports Shift+Tab as Backtab with Shift; another platform as Tab
  // with Shift.
  const Press presses[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, &Setup::tab},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, &Setup::shiftTab},
      {"Shift+Tab as Tab", Qt::Key_Tab, Qt::ShiftModifier, &Setup::shiftTab},
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, &Setup::ctrlTab},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, &Setup::ctrlShiftTab},
  };
  for (const Setup& c : cases) {
    QWidget form;
    QLineEdit* before = Field("BeforeField", QString(), &form);
    QPlainTextEdit* area = TextArea("Area", c.readOnly, c.options, &form);
    QPushButton* after = Button("AfterButton", "Go", &form);
    // A control Tab passes over: the focus lands on the next one that takes it.
    QLineEdit* hidden = Field("HiddenField", QString(), &form);
    TabOrder({before, area, hidden, after});
    hidden->hide();
    form.show();
    QApplication::setActiveWindow(&form);
    for (const Press& p : presses) {
      SCOPED_TRACE(std::string(c.what) + ", " + p.what);
      area->setPlainText("ab");
      area->setFocus(Qt::OtherFocusReason);
      ASSERT_EQ(QApplication::focusWidget(), area);
      QTest::sendKeyEvent(QTest::Click, area, p.key, QStringLiteral("\t"), p.mods);
      const Where expected = c.*(p.expected);
      QWidget* wanted = expected == Before  ? static_cast<QWidget*>(before)
                        : expected == After ? static_cast<QWidget*>(after)
                                            : static_cast<QWidget*>(area);
      EXPECT_EQ(QApplication::focusWidget(), wanted);
      EXPECT_EQ(area->toPlainText(), expected == Stays && !c.readOnly ? "\tab" : "ab");
    }
  }
}

// Keys that leave an area win over a window's shortcut on the same keys;
// Tab kept in an area leaves the shortcut alone.
TEST_F(FormControlsTest, KeysThatLeaveAnAreaComeBeforeShortcuts) {
  QWidget form;
  QPlainTextEdit* area = TextArea("Area", true, {.readOnlyKeepsTab = true}, &form);
  QPushButton* next = Button("NextButton", "Go", &form);
  int fired = 0;
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &form);
  QObject::connect(shortcut, &QShortcut::activated, [&fired] { ++fired; });
  auto* alt = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Tab), &form);
  QObject::connect(alt, &QShortcut::activated, [&fired] { fired += 10; });
  form.show();
  QApplication::setActiveWindow(&form);
  area->setFocus();
  QTest::keyClick(area, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(QApplication::focusWidget(), next);
  area->setFocus();
  QTest::keyClick(area, Qt::Key_Tab, Qt::AltModifier);
  EXPECT_EQ(fired, 10);
  EXPECT_EQ(QApplication::focusWidget(), area);
}

TEST_F(FormControlsTest, TabFollowsTheGivenOrderNotTheOrderOfConstruction) {
  QWidget form;
  QLineEdit* first = Field("First", QString(), &form);
  QPushButton* second = Button("Second", "Go", &form);
  QCheckBox* third = Check("Third", "On", false, &form);
  TabOrder({third, second, first});
  form.show();
  QApplication::setActiveWindow(&form);

  third->setFocus();
  QStringList visited;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(visited, (QStringList{"Second", "First", "Third"}));
}

class Receiver : public QObject {
 public:
  void Pressed() { ++Presses; }
  int Presses = 0;
};

TEST_F(FormControlsTest, ButtonsRunTheirHandlerUnderTheGuardWhileTheReceiverLives) {
  Problems::ResetForTesting();
  QStringList shown;
  Dialogs::SetMessageHookForTesting([&](const QString&, const QString& explanation) { shown << explanation; });

  QWidget form;
  auto receiver = std::make_unique<Receiver>();
  QPushButton* member = Button("CopyButton", "Copy", receiver.get(), &Receiver::Pressed, &form);
  int lambdaPresses = 0;
  QPushButton* callable = Button(
      "SaveButton", "Save...", receiver.get(), [&] { ++lambdaPresses; }, &form);
  QPushButton* failing = Button(
      "ScanButton", "Scan", &form, [] { throw std::runtime_error("no camera"); }, &form);
  form.show();

  QTest::mouseClick(member, Qt::LeftButton);
  QTest::mouseClick(callable, Qt::LeftButton);
  QTest::mouseClick(failing, Qt::LeftButton);
  EXPECT_EQ(receiver->Presses, 1);
  EXPECT_EQ(lambdaPresses, 1);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].endsWith("std::runtime_error: no camera")) << shown[0].toStdString();

  receiver.reset();
  QTest::mouseClick(member, Qt::LeftButton);
  QTest::mouseClick(callable, Qt::LeftButton);
  EXPECT_EQ(lambdaPresses, 1);

  Dialogs::SetMessageHookForTesting({});
  Problems::ResetForTesting();
}

}  // namespace

namespace {

TEST_F(FormControlsTest, FieldsHoldTextBeyondTheLineEditDefaultLimit) {
  // Past the 32,767 characters a plain line edit keeps, and not a repeat of
  // one character, so a cut anywhere shows.
  QString text;
  for (int i = 0; text.size() < 40000; ++i) text += QString::number(i % 10);
  ASSERT_EQ(text.size(), 40000);

  QWidget form;
  QLineEdit* given = Field("GivenField", text, &form);
  EXPECT_EQ(given->text(), text);

  QLineEdit* pasted = Field("PastedField", QString(), &form);
  QApplication::clipboard()->setText(text);
  pasted->setFocus();
  pasted->paste();
  EXPECT_EQ(pasted->text().size(), 40000);
  EXPECT_EQ(pasted->text(), text);

  pasted->end(false);
  QTest::keyClicks(pasted, "!");
  EXPECT_EQ(pasted->text(), text + "!");
}

TEST(FontsTest, SizesArePixelsAndTheApplicationDefaultIsTheSystemFontAtThirteen) {
  const struct {
    const char* name;
    qreal size;
    int pixels;
  } cases[] = {{"System", 0, Fonts::kDefaultPixelSize},
               {"System", 22, 22},
               {"Menlo", 11, 11},
               {"Menlo", 0, Fonts::kDefaultPixelSize},
               {"System", 10.5, 11}};
  for (const auto& c : cases) {
    const QFont font = Fonts::Named(c.name, c.size);
    EXPECT_EQ(font.pixelSize(), c.pixels) << c.name << " " << c.size;
    // A font sized in points would turn into other pixels at another resolution.
    EXPECT_EQ(font.pointSize(), -1) << c.name << " " << c.size;
  }
  EXPECT_TRUE(Fonts::Named("System", 16, true).bold());
  EXPECT_EQ(Fonts::Named("Menlo").styleHint(), QFont::Monospace);

  // The application object made for these tests is the real one, which sets
  // its default font as it starts.
  const QFont general = QApplication::font();
  EXPECT_EQ(general.pixelSize(), 13);
  EXPECT_EQ(general.family(), Fonts::Named("System").family());
  QWidget plain;
  QLabel* label = Label("Caption", "Caption", LabelColors::Palette, &plain);
  EXPECT_EQ(label->font().pixelSize(), 13);
}

TEST(FontsTest, MonospaceNamesMapToAFontThatMeasuresFixedPitch) {
  // Desktops resolve "monospace" to fonts that do not all say they are fixed
  // (Noto Sans Mono), and some resolve it to a proportional font: the mapping
  // must hold on every one, at every size and weight the views use.
  for (const QString& name : {QStringLiteral("Menlo"), QStringLiteral("No Such Family 42")}) {
    for (const qreal size : {9.0, 11.0, 12.0, 13.0, 14.0, 18.0}) {
      for (const bool bold : {false, true}) {
        const QFont font = Fonts::Named(name, size, bold);
        EXPECT_TRUE(Fonts::MeasuresFixedPitch(QFontMetricsF(font)))
            << name.toStdString() << " " << size << " " << bold << " " << QFontInfo(font).family().toStdString();
      }
    }
  }
  // One answer for every asker: the editor's fonts come from the same mapping.
  EXPECT_EQ(QFontInfo(Fonts::Named("Menlo")).family(), QFontInfo(Fonts::Resolved("Menlo")).family());
  if (QFontDatabase::families().contains("DejaVu Sans Mono")) {
    EXPECT_EQ(QFontInfo(Fonts::Named("Menlo")).family(), "DejaVu Sans Mono");
  }

  // The measure itself tells a proportional font apart.
  EXPECT_FALSE(Fonts::MeasuresFixedPitch(QFontMetricsF(Fonts::Named("System"))));
}

}  // namespace
