// The reader's values against Python's tomllib, on the built-in definitions
// and themes and on a corpus of documents. The expected values were written
// once by tests/data/toml/generate_expected.py and are committed.

#include "tests/support/QtPrinters.h"
#include "toml/TOMLDeck.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

using namespace TOMLDeck;

namespace {

// Fills with zeros on the left up to `width` and never cuts: Pad(7, 2) is "07", while Pad(1979, 2)
// would be "1979".
QString Pad(qint64 v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

// The fraction is cut to whole microseconds, the finest step Python's datetime holds, and left out
// when nothing remains: 999999000 ns gives ".999999", 500 ns gives no fraction.
QString TimeText(qint64 h, qint64 m, qint64 s, qint64 nanos) {
  QString text = Pad(h, 2) + QLatin1Char(':') + Pad(m, 2) + QLatin1Char(':') + Pad(s, 2);
  if (nanos / 1000) text += QLatin1Char('.') + Pad(nanos / 1000, 6);
  return text;
}

QJsonObject Scalar(const char* type, const QJsonValue& value) {
  return QJsonObject{{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("value"), value}};
}

// Declared ahead because the two overloads call each other: a table tags its values, and a value
// may itself be a table.
QJsonValue Tagged(const TKValue& v);

// QJsonObject sorts its keys, so the order of the text is lost here; TablesKeepTheOrderOfTheText
// checks that separately.
QJsonObject Tagged(const TKDictionary& table) {
  QJsonObject out;
  for (const auto& [key, value] : table.Entries()) out.insert(key, Tagged(value));
  return out;
}

// Tables and arrays become plain JSON objects and arrays; only the scalars inside are wrapped with
// their type, which keeps integer 1 and float 1.0 different in the comparison.
QJsonValue Tagged(const TKValue& v) {
  switch (v.GetKind()) {
    case TKValue::Kind::Table:
      return Tagged(*v.Table());
    case TKValue::Kind::Array: {
      QJsonArray out;
      for (const TKValue& e : *v.Array()) out.append(Tagged(e));
      return out;
    }
    case TKValue::Kind::Boolean:
      return Scalar("bool", v.Boolean() ? QStringLiteral("true") : QStringLiteral("false"));
    case TKValue::Kind::Integer:
      // Kept as text so that every digit of a 64-bit integer is compared, whatever precision a
      // JSON number would leave.
      return Scalar("integer", QString::number(v.Integer()));
    case TKValue::Kind::Float: {
      const double d = v.Float();
      // JSON has no number for NaN or the infinities, and NaN is not equal even to itself, so they
      // are compared as words.
      if (std::isnan(d)) return Scalar("float", QStringLiteral("nan"));
      if (std::isinf(d)) return Scalar("float", d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
      return Scalar("float", d);
    }
    case TKValue::Kind::String:
      return Scalar("string", v.String());
    case TKValue::Kind::LocalTime: {
      const TKLocalTime& t = v.LocalTime();
      return Scalar("time-local", TimeText(t.Hour(), t.Minute(), t.Second(), t.Nanosecond()));
    }
    case TKValue::Kind::DateTime: {
      const TKDateTime& d = v.DateTime();
      QString text = Pad(d.Year(), 4) + QLatin1Char('-') + Pad(d.Month(), 2) + QLatin1Char('-') + Pad(d.Day(), 2) +
                     QLatin1Char('T') + TimeText(d.Hour(), d.Minute(), d.Second(), d.Nanosecond());
      if (d.IsLocal()) return Scalar("datetime-local", text);
      const int off = *d.OffsetSeconds();
      // The sign is taken off before dividing, so hours and minutes both come out positive: -25200
      // gives "-07:00", 19800 gives 5 and 1800 / 60 = 30, so "+05:30", and zero gives "+00:00".
      const int a = std::abs(off);
      text +=
          (off < 0 ? QLatin1Char('-') : QLatin1Char('+')) + Pad(a / 3600, 2) + QLatin1Char(':') + Pad(a % 3600 / 60, 2);
      return Scalar("datetime", text);
    }
    case TKValue::Kind::None:
      break;
  }
  return QJsonValue();
}

struct Document {
  QString source;
  QString expected;
};

// Pairs each source with its expected file, whose name starts with the source's folder so that
// equal names do not collide: definitions/markdown.toml goes with
// expected/definitions-markdown.json.
std::vector<Document> Documents() {
  std::vector<Document> docs;
  const QString data = QStringLiteral(MOSSGLINT_TEST_DATA "/toml");
  for (const QString& f :
       QDir(data + QStringLiteral("/corpus")).entryList({QStringLiteral("*.toml")}, QDir::Files, QDir::Name))
    docs.push_back(
        {data + QStringLiteral("/corpus/") + f,
         data + QStringLiteral("/expected/corpus-") + QFileInfo(f).completeBaseName() + QStringLiteral(".json")});
  for (const char* folder : {"definitions", "themes"}) {
    const QString dir = QStringLiteral(MOSSGLINT_RESOURCES "/") + QLatin1String(folder);
    for (const QString& f : QDir(dir).entryList({QStringLiteral("*.toml")}, QDir::Files, QDir::Name))
      docs.push_back({dir + QLatin1Char('/') + f, data + QStringLiteral("/expected/") + QLatin1String(folder) +
                                                      QLatin1Char('-') + QFileInfo(f).completeBaseName() +
                                                      QStringLiteral(".json")});
  }
  return docs;
}

// An unreadable file gives the same empty result as an empty one; the comparison below uses that
// to report a missing expected file.
QByteArray Read(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace

TEST(TOMLCorpus, ValuesMatchTomllib) {
  const auto docs = Documents();
  // A folder that is missing lists no files, and the loop would then pass with nothing compared;
  // the lower bound catches that.
  ASSERT_GE(docs.size(), 17u);
  for (const Document& d : docs) {
    SCOPED_TRACE(d.source.toStdString());
    const QByteArray expectedJson = Read(d.expected);
    ASSERT_FALSE(expectedJson.isEmpty()) << "missing " << d.expected.toStdString();
    const QJsonObject expected = QJsonDocument::fromJson(expectedJson).object();
    const QJsonObject actual = Tagged(*ParseTOML(Read(d.source)));
    EXPECT_EQ(actual, expected) << QJsonDocument(actual).toJson().toStdString();
  }
}

TEST(TOMLCorpus, TablesKeepTheOrderOfTheText) {
  const auto root = ParseTOML(Read(QStringLiteral(MOSSGLINT_RESOURCES "/definitions/markdown.toml")));
  const QStringList contexts = root->Value(QStringLiteral("contexts")).Table()->Keys();
  ASSERT_GE(contexts.size(), 3);
  EXPECT_EQ(contexts[0], u"caseSensitive");
  EXPECT_EQ(contexts[1], u"inlineCode");
  EXPECT_EQ(contexts.last(), u"htmlTag");
}
