#pragma once

#include "tests/support/KeptText.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/Redactions.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>
#include <utility>

// Tables of texts and what one reader leaves of them.
using Cases = std::initializer_list<std::pair<const char*, const char*>>;

// Each text gives the clean text by `reader`, which stays as it is when
// cleaned again; every change is one value of its kind, and the writer
// refuses none of what `reader` proposes for either. Sent as a text
// body and as a JSON string's value, every secret goes (each is written
// with "Pw" in it), and what is stored reads the same when cleaned again.
inline void ExpectClean(QString (*reader)(const QString&), const Cases& cases) {
  for (const auto& [text, clean] : cases) {
    const QString input = QString::fromUtf8(text);
    const QString expected = QString::fromUtf8(clean);
    const qsizetype refused = Redactions::Refused();
    {
      const Redactions::Trace trace;
      EXPECT_EQ(reader(input), expected) << text;
      EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString()) << text;
    }
    EXPECT_EQ(reader(expected), expected) << text;
    EXPECT_EQ(Redactions::Refused(), refused) << text;
    const QString body = Credentials::WithoutTextCredentials(input);
    EXPECT_FALSE(body.contains(QLatin1StringView("Pw"))) << text << " as " << body.toStdString();
    EXPECT_EQ(Credentials::WithoutTextCredentials(body), body) << text;
    const QString json = QString::fromUtf8(QJsonDocument(QJsonObject{{"note", input}}).toJson(QJsonDocument::Compact));
    const std::optional<QString> value = Credentials::WithoutJsonCredentials(json);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_FALSE(value->contains(QLatin1StringView("Pw"))) << text << " in " << value->toStdString();
    EXPECT_EQ(Credentials::WithoutJsonCredentials(*value), *value) << text;
  }
}

// Each text stays as it is by every one of `readers`, which propose
// nothing the writer refuses.
inline void ExpectUnchanged(std::initializer_list<QString (*)(const QString&)> readers,
                            std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    const QString input = QString::fromUtf8(text);
    const qsizetype refused = Redactions::Refused();
    for (QString (*reader)(const QString&) : readers) EXPECT_EQ(reader(input), input) << text;
    EXPECT_EQ(Redactions::Refused(), refused) << text;
  }
}
