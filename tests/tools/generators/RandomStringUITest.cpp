/*
 * Drives the random string view through its controls and reads the result back from the output
 * area and the status label. A preset fills in the other controls and makes one batch, while
 * changing a single control makes a new batch at once and leaves the preset menu alone. Copy and
 * Save act on the output as it stands, with a file hook answering in place of the file dialog.
 * Most tests use real random bytes and so check lengths, patterns and status text; the one that
 * counts draws supplies scripted bytes. A last test checks the tool's record and the view it
 * creates.
 */
#include "tools/generators/RandomStringTool.h"
#include "tools/generators/RandomStringUI.h"

#include "platform/Dialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ViewTesting.h"
#include "tests/tools/generators/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace ViewTesting;

// Every test gets a new view, already shown and holding the batch made for the opening preset.
class RandomStringUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    mView = std::make_unique<RandomStringUI>();
    Show(*mView);
  }
  // The hook outlives the test body, and the lambdas installed here refer to its local variables,
  // so it must be cleared before another test runs.
  void TearDown() override { Dialogs::SetFileHookForTesting({}); }

  QStringList Lines() const { return mView->OutputArea()->toPlainText().split('\n'); }
  QString Status() const { return mView->StatusLabel()->text(); }
  // Choosing the row that is already current does nothing, because Qt signals only a change of
  // index.
  void Choose(int preset) { mView->PresetMenu()->setCurrentIndex(preset); }

  std::unique_ptr<RandomStringUI> mView;
};

TEST_F(RandomStringUITest, OpensOnThePasswordPreset) {
  EXPECT_EQ(mView->PresetMenu()->count(), 6);
  EXPECT_EQ(mView->PresetMenu()->currentText(), "Password");
  EXPECT_TRUE(mView->UpperCheck()->isChecked());
  EXPECT_TRUE(mView->LowerCheck()->isChecked());
  EXPECT_TRUE(mView->DigitCheck()->isChecked());
  EXPECT_TRUE(mView->SymbolCheck()->isChecked());
  EXPECT_TRUE(mView->EachCheck()->isChecked());
  EXPECT_FALSE(mView->LookalikeCheck()->isChecked());
  EXPECT_EQ(mView->LengthSlider()->value(), 20);
  EXPECT_EQ(mView->LengthValue()->text(), "20");
  EXPECT_EQ(mView->CountField()->text(), "5");
  EXPECT_EQ(mView->CustomField()->text(), "");
  EXPECT_EQ(mView->CustomField()->placeholderText(), "Extra characters to draw from");
  ASSERT_EQ(Lines().size(), 5);
  for (const QString& line : Lines()) EXPECT_EQ(line.size(), 20);
  EXPECT_EQ(Status(), "5 strings from 86 characters, about 129 bits each.");
}

// Preset 0 comes last because the view opens on it: by then the other presets have changed the
// controls, so it has to set them all back.
TEST_F(RandomStringUITest, EachPresetSetsItsControlsAndReports) {
  const struct {
    int preset;
    bool upper, lower, digits, symbols, each;
    const char* custom;
    int length;
    const char* status;
  } cases[] = {
      {1, true, true, true, false, false, "", 16, "5 strings from 62 characters, about 95 bits each."},
      {2, false, false, false, false, false, "0123456789abcdef", 32,
       "5 strings from 16 characters, about 128 bits each."},
      {3, true, true, true, false, false, "-_", 32, "5 strings from 64 characters, about 192 bits each."},
      {4, false, false, true, false, false, "", 6, "5 strings from 10 characters, about 20 bits each."},
      {0, true, true, true, true, true, "", 20, "5 strings from 86 characters, about 129 bits each."},
  };
  for (const auto& c : cases) {
    // No preset wants this option, so it is switched on each time to show that the preset switches
    // it off.
    mView->LookalikeCheck()->setChecked(true);
    Choose(c.preset);
    EXPECT_EQ(mView->UpperCheck()->isChecked(), c.upper) << c.preset;
    EXPECT_EQ(mView->LowerCheck()->isChecked(), c.lower) << c.preset;
    EXPECT_EQ(mView->DigitCheck()->isChecked(), c.digits) << c.preset;
    EXPECT_EQ(mView->SymbolCheck()->isChecked(), c.symbols) << c.preset;
    EXPECT_EQ(mView->EachCheck()->isChecked(), c.each) << c.preset;
    EXPECT_FALSE(mView->LookalikeCheck()->isChecked()) << c.preset;
    EXPECT_EQ(mView->CustomField()->text(), c.custom) << c.preset;
    EXPECT_EQ(mView->LengthSlider()->value(), c.length) << c.preset;
    EXPECT_EQ(mView->LengthValue()->text(), QString::number(c.length)) << c.preset;
    EXPECT_EQ(Status(), c.status) << c.preset;
    for (const QString& line : Lines()) EXPECT_EQ(line.size(), c.length) << c.preset;
  }
  // The loop ended on preset 0, so this is a real change of row.
  Choose(2);
  for (const QString& line : Lines()) {
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(line).hasMatch()) << line.toStdString();
  }
}

TEST_F(RandomStringUITest, APresetMakesExactlyOneBatchAndKeepsTheCount) {
  // With zero bytes no draw is rejected: a batch of 12 strings of 16 from
  // 62 characters takes 12 x (16 + 15) two-byte draws.
  auto script = std::make_shared<ByteScript>();
  // The view must be replaced, since the byte source is passed in at construction.
  mView = std::make_unique<RandomStringUI>(ScriptedBytes(script));
  Show(*mView);
  Type(mView->CountField(), "12");
  // Opening the view and typing the count have already used bytes, so only the difference matters.
  // It is 12 x 31 x 2 = 744 bytes; a batch for each control the preset changes would use more. The
  // subtraction works only within one block, because the position starts again with the next.
  const qint64 before = mView->Engine().Position();
  mView->PresetMenu()->setCurrentIndex(1);
  EXPECT_EQ(mView->Engine().Position() - before, 12 * (16 + 15) * 2);
  EXPECT_EQ(Lines().size(), 12);
  EXPECT_EQ(mView->CountField()->text(), "12");
}

// Row 5 stands for the user's own settings: it has nothing to apply, so the controls and the
// strings stay as they were.
TEST_F(RandomStringUITest, CustomRowChangesNothing) {
  const QString output = mView->OutputArea()->toPlainText();
  Choose(5);
  EXPECT_EQ(mView->OutputArea()->toPlainText(), output);
  EXPECT_TRUE(mView->EachCheck()->isChecked());
}

TEST_F(RandomStringUITest, EverySettingRegeneratesAtOnce) {
  Choose(1);
  const QString before = mView->OutputArea()->toPlainText();
  // Symbols raise the pool from 62 to 86 characters, and 16 x log2(86) is 102.8, shown as 103. The
  // menu still names the preset the settings started from.
  mView->SymbolCheck()->click();
  EXPECT_NE(mView->OutputArea()->toPlainText(), before);
  EXPECT_EQ(mView->PresetMenu()->currentText(), "Alphanumeric");
  EXPECT_EQ(Status(), "5 strings from 86 characters, about 103 bits each.");

  mView->LengthSlider()->setFocus();
  // A page step of the slider is 8, which takes the length from 16 to 24.
  QTest::keyClick(mView->LengthSlider(), Qt::Key_PageUp);
  EXPECT_EQ(mView->LengthValue()->text(), "24");
  for (const QString& line : Lines()) EXPECT_EQ(line.size(), 24);

  Type(mView->CountField(), "12");
  EXPECT_EQ(Lines().size(), 12);
  Type(mView->CountField(), "5000");
  EXPECT_EQ(Lines().size(), 1000);
  EXPECT_EQ(mView->CountField()->text(), "5000") << "the field keeps what was typed";

  Type(mView->CountField(), "1");
  // Symbols were switched on above, so this click switches them off. Once the digits are off too
  // the pool is empty, and typing "xy" has to bring the view back from the error. Two characters
  // give one bit each, hence 24 bits for 24 characters.
  mView->SymbolCheck()->click();
  mView->UpperCheck()->click();
  mView->LowerCheck()->click();
  mView->DigitCheck()->click();
  Type(mView->CustomField(), "xy");
  EXPECT_EQ(Status(), "1 string from 2 characters, about 24 bits each.");
  const QString generated = mView->OutputArea()->toPlainText();
  EXPECT_TRUE(QRegularExpression("^[xy]{24}$").match(generated).hasMatch());
}

TEST_F(RandomStringUITest, EmptyPoolCopiesAndSavesEmptyText) {
  // This preset draws from the custom field alone, so clearing the field empties the pool.
  Choose(2);
  mView->CustomField()->clear();
  EXPECT_EQ(mView->OutputArea()->toPlainText(), "");
  EXPECT_EQ(Status(), "Choose at least one set of characters.");
  EXPECT_EQ(TextColour(mView->StatusLabel()), kErrorColor);

  // The old text shows that Copy really writes an empty string rather than leaving the clipboard
  // alone.
  QApplication::clipboard()->setText("stale");
  mView->CopyButton()->click();
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(Status(), "Copied.");
  EXPECT_NE(TextColour(mView->StatusLabel()), kErrorColor);

  QTemporaryDir dir;
  const QString path = dir.filePath("out.txt");
  Dialogs::SetFileHookForTesting([&](bool save, const QString& suggested) {
    EXPECT_TRUE(save);
    EXPECT_EQ(suggested, "random-strings.txt");
    return path;
  });
  mView->SaveButton()->click();
  QFile file(path);
  // Opening for reading fails if there is no file, so this tells an empty file from one that was
  // never written.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "");
}

TEST_F(RandomStringUITest, SaveWritesTheOutputAndReportsFailures) {
  QTemporaryDir dir;
  QString path = dir.filePath("random-strings.txt");
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return path; });
  // A marker text: a save that succeeds must leave the status alone, and so must a cancelled one.
  mView->StatusLabel()->setText("kept");
  mView->SaveButton()->click();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), mView->OutputArea()->toPlainText());
  EXPECT_EQ(Status(), "kept");

  // An empty path is how the hook reports that the user cancelled.
  Dialogs::SetFileHookForTesting([](bool, const QString&) { return QString(); });
  mView->SaveButton()->click();
  EXPECT_EQ(Status(), "kept");

  // Saving does not create missing folders, so this path cannot be opened. The failure shows in
  // the status only, and the strings are kept.
  path = dir.filePath("missing/folder/out.txt");
  Dialogs::SetFileHookForTesting([&](bool, const QString&) { return path; });
  const QString output = mView->OutputArea()->toPlainText();
  mView->SaveButton()->click();
  EXPECT_TRUE(Status().startsWith("Could not save the file: ")) << Status().toStdString();
  EXPECT_EQ(TextColour(mView->StatusLabel()), kErrorColor);
  EXPECT_EQ(mView->OutputArea()->toPlainText(), output);
}

// Detect gives 0 for a password-like text, and text sent to the view leaves its output as it was,
// since the tool makes strings and reads none.
TEST(RandomStringTool, Record) {
  RandomStringTool tool;
  EXPECT_EQ(tool.ToolName(), "Random String Generator");
  EXPECT_EQ(tool.Category(), "Generators");
  EXPECT_EQ(tool.Description(), "Make passwords, tokens and other random strings");
  EXPECT_EQ(tool.Keywords(), "random string password token generator secret key pin hex");
  EXPECT_EQ(tool.IconText(), "Rs");
  EXPECT_EQ(tool.Detect("hunter2"), 0);
  // The caller owns the created view; the typed pointer below only borrows it.
  std::unique_ptr<ToolView> created(tool.CreateView());
  auto* view = dynamic_cast<RandomStringUI*>(created.get());
  ASSERT_NE(view, nullptr);
  const QString output = view->OutputArea()->toPlainText();
  tool.ReceiveText(view, "abc");
  EXPECT_EQ(view->OutputArea()->toPlainText(), output);
}

}  // namespace
