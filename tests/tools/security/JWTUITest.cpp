/*
 * Drives the JSON Web Token view through its widgets: the tests click, type, paste or hand text to
 * the view, then read back labels, editors, colours and geometry. The fixture pins the clock and
 * records the plain label colour before a test body starts, so relative times such as "1 minute
 * ago" don't depend on the day of the run. A change to the token or to the secret shows up in the
 * signature label without a separate decode step. The clipboard and the application palette belong
 * to the whole process, so a test that reads one sets it first.
 */
#include "tools/security/JWTTool.h"
#include "tools/security/JWTUI.h"

#include "editor/control/Editor.h"
#include "tests/support/ViewTesting.h"
#include "tools/security/JwtDecoding.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>

namespace {

using namespace ViewTesting;

// Expected text colour of the signature label after a successful check; the label must drop it
// again once the verdict is replaced by a note.
const QColor kGreen(46, 160, 67);

class JWTUITest : public ToolViewFixture<JWTTool, JWTUI> {
 protected:
  // The clock stands 90 seconds after the sample token's iat, which the claims area rounds down to
  // "1 minute ago". The plain colour is sampled last, while the view is shown but still untouched,
  // so that it is the colour of a status that is not an error.
  void SetUp() override {
    ToolViewFixture::SetUp();
    mUI->SetClock([] { return 1516239022.0 + 90; });
    Show(*mUI);
    mPlainColour = TextColour(mUI->StatusLabel());
  }

  // Status label colour without an error. A test that has provoked an error compares with it to
  // prove that the error colour was taken back.
  QColor mPlainColour;
};

// The signature label is bold from the start, though it has no text until a token is decoded.
TEST_F(JWTUITest, OpensEmptyWithReadOnlyEditors) {
  EXPECT_EQ(mUI->StatusLabel()->text(), "Paste a JSON Web Token (it looks like xxxxx.yyyyy.zzzzz).");
  EXPECT_FALSE(ShowsError(mUI->StatusLabel()));
  EXPECT_TRUE(mUI->HeaderArea()->ReadOnly());
  EXPECT_TRUE(mUI->PayloadArea()->ReadOnly());
  EXPECT_EQ(mUI->SignatureLabel()->text(), "");
  EXPECT_TRUE(mUI->SignatureLabel()->font().bold());
}

// Walks one view through verified, invalid, note and empty. The steps build on each other: each
// one starts from the text and colours left by the step before.
TEST_F(JWTUITest, SampleVerifiesAndASecretEditBreaksIt) {
  Click(mUI->SampleButton);
  EXPECT_EQ(mUI->SecretField()->text(), "demo-hmac-passkey12");
  EXPECT_EQ(mUI->TokenArea()->Text(), JwtDecoding::SampleToken());
  EXPECT_EQ(QApplication::focusWidget(), mUI->TokenArea());
  EXPECT_EQ(mUI->StatusLabel()->text(), "Decoded.");
  EXPECT_EQ(mUI->SignatureLabel()->text(), "Signature verified (HS256)");
  EXPECT_EQ(TextColour(mUI->SignatureLabel()), kGreen);
  EXPECT_EQ(mUI->HeaderArea()->Text(), "{\n  \"alg\": \"HS256\",\n  \"typ\": \"JWT\"\n}");
  // The sample's payload also holds name and admin, which get no line here: the area lists only
  // the claims it knows.
  EXPECT_EQ(mUI->ClaimsArea()->Text(), "sub:  1234567890\niat:  2018-01-18 01:30:22 UTC (1 minute ago)");

  mUI->SecretField()->setFocus();
  // Puts the caret behind the last character with nothing selected, so Backspace removes one
  // character and leaves a secret that is wrong but not empty. An empty secret would give the note
  // instead of the invalid verdict.
  mUI->SecretField()->end(false);
  QTest::keyClick(mUI->SecretField(), Qt::Key_Backspace);
  EXPECT_EQ(mUI->SignatureLabel()->text(), "Invalid signature (HS256)");
  EXPECT_TRUE(ShowsError(mUI->SignatureLabel()));

  // A note after a verdict is shown in the label's own colour.
  Type(mUI->SecretField(), "");
  EXPECT_EQ(mUI->SignatureLabel()->text(), "Enter the secret above to check the HS256 signature.");
  EXPECT_FALSE(ShowsError(mUI->SignatureLabel()));
  EXPECT_NE(TextColour(mUI->SignatureLabel()), kGreen);

  Click(mUI->ClearButton);
  EXPECT_EQ(mUI->TokenArea()->Text(), "");
  EXPECT_EQ(mUI->SecretField()->text(), "");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Paste a JSON Web Token (it looks like xxxxx.yyyyy.zzzzz).");
  EXPECT_EQ(mUI->HeaderArea()->Text(), "");
  EXPECT_EQ(mUI->ClaimsArea()->Text(), "");
  EXPECT_EQ(mUI->SignatureLabel()->text(), "");
}

// Clear empties the token and what was decoded from it, but not the secret. The sample test can't
// show this, as its secret is already empty when it presses Clear.
TEST_F(JWTUITest, ClearKeepsTheSecret) {
  Click(mUI->SampleButton);
  Click(mUI->ClearButton);
  EXPECT_EQ(mUI->SecretField()->text(), "demo-hmac-passkey12");
  EXPECT_EQ(mUI->PayloadArea()->Text(), "");
}

// Types an unsecured token piece by piece. The first piece has no dot, so it counts as one part
// and is an error; the Return typed after the first dot is ignored by the decoder, and the closing
// dot supplies the empty third part.
TEST_F(JWTUITest, TypedTokenDecodesAtEveryKey) {
  mUI->TokenArea()->setFocus();
  QTest::keyClicks(mUI->TokenArea(), "eyJhbGciOiJub25lIn0");
  EXPECT_EQ(mUI->StatusLabel()->text(), "A JWT has three parts separated by dots; this has 1.");
  EXPECT_TRUE(ShowsError(mUI->StatusLabel()));
  QTest::keyClicks(mUI->TokenArea(), ".");
  QTest::keyClick(mUI->TokenArea(), Qt::Key_Return);
  QTest::keyClicks(mUI->TokenArea(), "eyJleHAiOjF9.");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Decoded.");
  // The error colour from the incomplete token must be gone, not just its text.
  EXPECT_EQ(TextColour(mUI->StatusLabel()), mPlainColour);
  EXPECT_EQ(mUI->PayloadArea()->Text(), "{\n  \"exp\": 1\n}");
  // An exp of 1 is one second into 1970, and the pinned clock stands in January 2018, hence 48
  // full years.
  EXPECT_EQ(mUI->ClaimsArea()->Text(), "exp:  1970-01-01 00:00:01 UTC (48 years ago)  EXPIRED");
  EXPECT_EQ(mUI->SignatureLabel()->text(), "Unsecured token (alg: none): there is no signature to check.");
}

// Text passed in from outside loses its surrounding blanks and line breaks before it reaches the
// token area. The secret stays empty, so the verdict is the request to enter one.
TEST_F(JWTUITest, ReceivedTextIsTrimmed) {
  mView->ReceiveText("\n\n " + JwtDecoding::SampleToken() + "\r\n");
  EXPECT_EQ(mUI->TokenArea()->Text(), JwtDecoding::SampleToken());
  EXPECT_EQ(mUI->SignatureLabel()->text(), "Enter the secret above to check the HS256 signature.");
}

TEST_F(JWTUITest, ArrangeSharesTheWidth) {
  // Margins of 12 on both sides and a gap of 12 leave width - 36 to share. At 744 that is 708, or
  // 354 each, and the payload starts at 12 + 354 + 12 = 378. At 745 the odd pixel goes to the
  // payload, 355 against 354.
  const struct {
    int width, header, payloadLeft, payload;
  } cases[] = {{744, 354, 378, 354}, {745, 354, 378, 355}, {1000, 482, 506, 482}};
  for (const auto& c : cases) {
    mUI->resize(c.width, 776);
    mView->ArrangeControls();
    // Applies the layout at once; otherwise the geometry read below could still be that of the
    // previous width.
    mUI->layout()->activate();
    EXPECT_EQ(mUI->HeaderArea()->geometry(), QRect(12, 218, c.header, 110)) << c.width;
    EXPECT_EQ(mUI->PayloadArea()->geometry(), QRect(c.payloadLeft, 218, c.payload, 110)) << c.width;
    EXPECT_EQ(mUI->PayloadLabel()->x(), c.payloadLeft);
  }
}

TEST_F(JWTUITest, CopyButtonsCopyTheEditorsWithoutAMessage) {
  QApplication::clipboard()->setText("before");
  Click(mUI->CopyHeaderButton());
  // Copying an empty editor replaces the clipboard with empty text; it does not leave "before" in
  // place.
  EXPECT_EQ(QApplication::clipboard()->text(), "");
  EXPECT_EQ(mUI->StatusLabel()->text(), "Paste a JSON Web Token (it looks like xxxxx.yyyyy.zzzzz).");
  Click(mUI->SampleButton);
  Click(mUI->CopyPayloadButton());
  EXPECT_EQ(QApplication::clipboard()->text(), mUI->PayloadArea()->Text());
  EXPECT_TRUE(QApplication::clipboard()->text().contains("\"name\": \"Tamsin Vell\""));
  Click(mUI->CopyHeaderButton());
  EXPECT_EQ(QApplication::clipboard()->text(), mUI->HeaderArea()->Text());
  EXPECT_EQ(mUI->StatusLabel()->text(), "Decoded.");
}

// The pasted header names RS256 and the payload is an empty object. Surrounding spaces are
// dropped, and pressing the button with an empty clipboard keeps the token that is there.
TEST_F(JWTUITest, ClipboardButtonPastesTheToken) {
  QApplication::clipboard()->setText(" eyJhbGciOiJSUzI1NiJ9.e30.x ");
  Click(mUI->ClipboardButton);
  EXPECT_EQ(mUI->TokenArea()->Text(), "eyJhbGciOiJSUzI1NiJ9.e30.x");
  EXPECT_EQ(mUI->SignatureLabel()->text(), "Algorithm RS256: the signature is not checked (it needs a public key).");
  QApplication::clipboard()->clear();
  Click(mUI->ClipboardButton);
  EXPECT_EQ(mUI->TokenArea()->Text(), "eyJhbGciOiJSUzI1NiJ9.e30.x");
}

// The token area has no horizontal bar: a long token wraps at the area's
// width, the caret's row shows after End and Ctrl+End, a click on the
// second row puts the caret there, and a resize cuts the rows again.
TEST_F(JWTUITest, ALongTokenWrapsInTheTokenArea) {
  DerizeVizo::Editor* area = mUI->TokenArea();
  // The extra characters lengthen the signature only, so the text keeps its three parts while
  // filling many rows.
  const QString token = JwtDecoding::SampleToken() + QString(60000, QLatin1Char('x'));
  QApplication::clipboard()->setText(token);
  area->setFocus();
  QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
  area->grab();
  QApplication::processEvents();
  ASSERT_EQ(area->Text(), token);
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  const double rowHeight = area->TextHeight();
  // The y from XYAtCharPos is treated as the lower edge of the caret's row, so a fully visible
  // first row gives about one row height. One pixel of slack on either side absorbs rounding.
  const auto caretShows = [&] {
    double x = 0, y = 0;
    area->XYAtCharPos(area->CaretPos(), x, y);
    return x >= 0 && x < area->viewport()->width() && y >= rowHeight - 1 && y <= area->viewport()->height() + 1;
  };
  EXPECT_TRUE(caretShows()) << "after the paste";
  QTest::keyClick(area, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(area, Qt::Key_End);
  EXPECT_TRUE(caretShows()) << "End";
  EXPECT_GT(area->CaretPos(), 10);
  EXPECT_LT(area->CaretPos(), 1000);  // the first row's end
  QTest::keyClick(area, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(area->CaretPos(), token.size());
  EXPECT_TRUE(caretShows()) << "Ctrl+End";

  QTest::keyClick(area, Qt::Key_Home, Qt::ControlModifier);
  area->grab();
  // One and a half row heights down is the middle of the second row, whose lower edge is then
  // expected at two row heights.
  QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, QPoint(30, static_cast<int>(rowHeight * 1.5)));
  double x = 0, y = 0;
  area->XYAtCharPos(area->CaretPos(), x, y);
  EXPECT_NEAR(y, 2 * rowHeight, 1.0) << "the caret is on the second row";
  EXPECT_GT(area->CaretPos(), 10);

  area->XYAtCharPos(3000, x, y);
  const double wide = y;
  const int width = area->width();
  mUI->resize(mUI->width() - 200, mUI->height());
  area->grab();
  QApplication::processEvents();
  // Without a narrower area the comparison below would say nothing about wrapping, so the test
  // stops here.
  ASSERT_LT(area->width(), width);
  area->XYAtCharPos(3000, x, y);
  EXPECT_GT(y, wide) << "narrower rows put the character further down";
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

// The text boxes follow the palette as it changes under an open view: the
// token and claims areas and the secret field paint the palette's base
// with its text, beside the header and payload editors, and are light again
// with a light palette.
TEST_F(JWTUITest, TextBoxesFollowThePaletteWhileOpen) {
  Click(mUI->SampleButton);
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(40, 40, 42));
  dark.setColor(QPalette::WindowText, QColor(236, 236, 236));
  dark.setColor(QPalette::Base, QColor(30, 30, 33));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  // Where each box paints nothing but its background: the areas' inner
  // margin, the field's right end (the secret is short).
  const auto backdrop = [](QWidget* box) {
    const QImage image = box->grab().toImage();
    if (qobject_cast<QLineEdit*>(box) != nullptr) return QColor(image.pixel(image.width() - 8, image.height() / 2));
    return QColor(image.pixel(2, image.height() / 2));
  };
  QWidget* boxes[] = {mUI->TokenArea(), mUI->ClaimsArea(), mUI->SecretField()};
  // Dark comes first so that the second pass proves the way back. That pass also reinstates the
  // saved palette for the tests that follow in the same process.
  for (const bool isDark : {true, false}) {
    const QPalette& palette = isDark ? dark : light;
    SCOPED_TRACE(isDark ? "dark" : "light");
    QApplication::setPalette(palette);
    // Widgets hear of a new application palette from the event loop.
    QApplication::processEvents();
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    for (QWidget* box : boxes) {
      const std::string name = box->objectName().toStdString();
      EXPECT_EQ(backdrop(box), base) << name;
      // The editors carry text and caret colours of their own, which have to be updated along with
      // the palette; the secret field is a plain line edit and is checked through its widget
      // palette.
      if (auto* area = qobject_cast<DerizeVizo::Editor*>(box)) {
        EXPECT_EQ(area->TextColor(), DerizeVizo::FromQColor(text)) << name;
        EXPECT_EQ(area->CaretColor(), DerizeVizo::FromQColor(text)) << name;
      } else {
        EXPECT_EQ(box->palette().color(QPalette::Text), text) << name;
      }
    }
    // The code editors beside them change with the same palette.
    for (QWidget* editor : {static_cast<QWidget*>(mUI->HeaderArea()), static_cast<QWidget*>(mUI->PayloadArea())})
      EXPECT_EQ(backdrop(editor).lightness() < 128, isDark) << editor->objectName().toStdString();
  }
}

}  // namespace
