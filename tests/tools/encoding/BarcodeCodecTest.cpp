#include "tools/encoding/BarcodeCodec.h"

#include "tools/encoding/BarcodeCapacity.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QString CreateFailure(const QString& value, int width, int height, int type) {
  try {
    BarcodeCodec::Image(value, width, height, type);
  } catch (const BarcodeException& e) {
    return e.Message();
  }
  return QStringLiteral("(no failure)");
}

// A text to draw and the picture and symbology to draw it in.
struct ImageCase {
  QString value;
  int width;
  int height;
  int type;
};

TEST(BarcodeImage, ExactSizesAndReadsBack) {
  struct Case {
    int type;
    int width;
    int height;
  };
  const Case cases[] = {
      {BarcodeCodec::QRCode, 220, 220},   {BarcodeCodec::QRCode, 256, 256},   {BarcodeCodec::QRCode, 512, 512},
      {BarcodeCodec::QRCode, 1024, 1024}, {BarcodeCodec::Code128, 220, 73},   {BarcodeCodec::Code128, 256, 85},
      {BarcodeCodec::Code128, 512, 170},  {BarcodeCodec::Code128, 1024, 341},
  };
  for (const Case& c : cases) {
    const QImage image = BarcodeCodec::Image(QStringLiteral("Mossglint 42"), c.width, c.height, c.type);
    EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.type << " " << c.width;
    EXPECT_EQ(BarcodeCodec::FromImage(image), QStringList{QStringLiteral("Mossglint 42")}) << c.type << " " << c.width;
    // Black modules on white, with a white quiet zone around the code.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(c.width - 1, c.height - 1), QColor(Qt::white));
  }
}

TEST(BarcodeImage, QRCodeCarriesTextAsUtf8) {
  const QString text = U("h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(BarcodeCodec::FromImage(BarcodeCodec::Image(text, 220, 220, BarcodeCodec::QRCode)), QStringList{text});
}

TEST(BarcodeImage, EveryWriterFailureGivesTheOneMessage) {
  const QString message = QString::fromLatin1(BarcodeCodec::kCannotCreate);
  EXPECT_EQ(message, QStringLiteral("Barcode could not be created with the supplied inputs."));
  const ImageCase cases[] = {
      {U("\xC3\xA9t\xC3\xA9"), 220, 73, BarcodeCodec::Code128},   // not ASCII
      {U("\xF0\x9F\x98\x80"), 1024, 341, BarcodeCodec::Code128},  // not ASCII
      {QString(), 220, 220, BarcodeCodec::QRCode},
      {QString(), 220, 73, BarcodeCodec::Code128},
  };
  for (const ImageCase& c : cases) {
    EXPECT_EQ(CreateFailure(c.value, c.width, c.height, c.type), message) << c.value.left(10).toStdString();
    for (auto fit : {BarcodeCodec::Fit::WholeModules, BarcodeCodec::Fit::ScaleDown}) {
      EXPECT_THROW(BarcodeCodec::Image(c.value, c.width, c.height, c.type, fit), BarcodeException);
    }
  }
}

// Text beyond what a code holds is refused, with the writer's one message,
// before the writer sees it; the limits are the writer's own: it makes a
// code of the longest text allowed and refuses one character more.
TEST(BarcodeImage, TextBeyondWhatTheCodeHoldsIsRefusedFirst) {
  const QString message = QString::fromLatin1(BarcodeCodec::kCannotCreate);
  const struct {
    const char* name;
    int type;
    QString unit;  // repeated up to the limit
    qsizetype most;
  } cases[] = {
      {"digits", BarcodeCodec::QRCode, "7", 7089},
      {"alphanumeric", BarcodeCodec::QRCode, "A", 4296},
      {"lower case", BarcodeCodec::QRCode, "a", 2952},
      {"two bytes a character", BarcodeCodec::QRCode, U("\xC3\xA9"), 1476},
      {"CJK", BarcodeCodec::QRCode, U("\xE4\xB8\xAD"), 984},
      {"emoji", BarcodeCodec::QRCode, U("\xF0\x9F\x98\x80"), 738},
      {"Code 128", BarcodeCodec::Code128, "a", 80},
      {"Code 128 digits", BarcodeCodec::Code128, "1", 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString most = c.unit.repeated(c.most);
    EXPECT_FALSE(BarcodeCapacity::Exceeds(most, c.type));
    EXPECT_FALSE(BarcodeCodec::WriterImage(most, 1, 1, c.type).isNull());
    const QString over = most + c.unit;
    EXPECT_TRUE(BarcodeCapacity::Exceeds(over, c.type));
    EXPECT_EQ(CreateFailure(over, 1024, 1024, c.type), message);
    EXPECT_THROW(BarcodeCodec::NeededWidth(over, c.type), BarcodeException);
    // The writer itself refuses it too, with the same message.
    try {
      BarcodeCodec::WriterImage(over, 1, 1, c.type);
      ADD_FAILURE() << "the writer took it";
    } catch (const BarcodeException& e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
  // A mode is chosen for the whole text: one lower-case letter among
  // digits makes all of it bytes.
  EXPECT_FALSE(BarcodeCapacity::Exceeds(QString(3000, QLatin1Char('1')), BarcodeCodec::QRCode));
  EXPECT_TRUE(BarcodeCapacity::Exceeds(QString(3000, QLatin1Char('1')) + "a", BarcodeCodec::QRCode));
  // Characters beyond ASCII are no Code 128 at any length: the writer
  // decides, not a length to cut down to.
  EXPECT_FALSE(BarcodeCapacity::Exceeds(U("\xC3\xA9").repeated(500), BarcodeCodec::Code128));
  EXPECT_EQ(CreateFailure(U("\xC3\xA9").repeated(500), 1024, 341, BarcodeCodec::Code128), message);
}

// A code with more modules than pixels: refused with the width it needs
// when modules must stay whole, scaled down to the size asked otherwise.
TEST(BarcodeImage, ACodeWiderThanThePicture) {
  const ImageCase cases[] = {
      {QString(30, QLatin1Char('x')), 220, 73, BarcodeCodec::Code128},
      {QString(30, QLatin1Char('x')), 256, 85, BarcodeCodec::Code128},
      {QString(2900, QLatin1Char('x')), 180, 180, BarcodeCodec::QRCode},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.value.size());
    const int needed = BarcodeCodec::NeededWidth(c.value, c.type);
    EXPECT_GT(needed, c.width);
    try {
      BarcodeCodec::Image(c.value, c.width, c.height, c.type);
      ADD_FAILURE() << "no failure";
    } catch (const BarcodeSizeException& e) {
      EXPECT_EQ(e.NeededWidth(), needed);
      EXPECT_EQ(e.Message(), QStringLiteral("The code needs a picture %1 pixels wide, more than the %2 asked for.")
                                 .arg(needed)
                                 .arg(c.width));
    }
    const QImage scaled = BarcodeCodec::Image(c.value, c.width, c.height, c.type, BarcodeCodec::Fit::ScaleDown);
    EXPECT_EQ(scaled.size(), QSize(c.width, c.height));
    // At the width it needs, it draws with whole modules and reads back.
    const QImage whole =
        BarcodeCodec::Image(c.value, needed, c.type == BarcodeCodec::QRCode ? needed : c.height, c.type);
    EXPECT_EQ(BarcodeCodec::FromImage(whole), QStringList{c.value});
  }
  // A code that fits is the same picture either way.
  EXPECT_EQ(BarcodeCodec::Image(QStringLiteral("fits"), 256, 85, BarcodeCodec::Code128, BarcodeCodec::Fit::ScaleDown),
            BarcodeCodec::Image(QStringLiteral("fits"), 256, 85, BarcodeCodec::Code128));
}

TEST(BarcodeRead, QRCodeMadeByAnotherEncoder) {
  // Made with: qrencode -s 4 -m 4 -l M (the text as UTF-8, without an ECI marker).
  const QImage image(QStringLiteral(MOSSGLINT_TEST_DATA "/encoding/qrencode-utf8.png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(BarcodeCodec::FromImage(image),
            QStringList{U("Made by qrencode: h\xC3\xA9llo, w\xC3\xB6rld \xE2\x9C\x93 https://example.org/?q=1&r=2")});
}

TEST(BarcodeRead, SeveralCodesInOnePicture) {
  QImage sheet(800, 300, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    QPainter p(&sheet);
    p.drawImage(10, 10, BarcodeCodec::Image(QStringLiteral("first"), 220, 220, BarcodeCodec::QRCode));
    p.drawImage(270, 10, BarcodeCodec::Image(QStringLiteral("second\nline"), 220, 220, BarcodeCodec::QRCode));
    p.drawImage(530, 80, BarcodeCodec::Image(QStringLiteral("CODE-3"), 256, 85, BarcodeCodec::Code128));
  }
  QStringList texts = BarcodeCodec::FromImage(sheet);
  texts.sort();
  EXPECT_EQ(texts, (QStringList{QStringLiteral("CODE-3"), QStringLiteral("first"), QStringLiteral("second\nline")}));
}

TEST(BarcodeRead, PicturesWithoutCodesAndMissingPictures) {
  QImage blank(300, 200, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  EXPECT_TRUE(BarcodeCodec::FromImage(blank).isEmpty());

  try {
    BarcodeCodec::FromImage(QImage());
    FAIL() << "a missing picture must fail";
  } catch (const BarcodeException& e) {
    EXPECT_FALSE(e.Message().isEmpty());
  }
}

}  // namespace
