#pragma once

#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/LegacyEdits.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>
#include <utility>

// Tables of texts and what one reader leaves of them.
using Cases = std::initializer_list<std::pair<const char*, const char*>>;

// Each text gives the clean text by `reader`, which stays as it is when
// cleaned again and differs from the text only inside values. Sent as a
// text body and as a JSON string's value, every secret goes (each is
// written with "Pw" in it), and what is stored reads the same when cleaned
// again.
inline void ExpectClean(QString (*reader)(const QString&), const Cases& cases) {
  for (const auto& [text, clean] : cases) {
    const QString input = QString::fromUtf8(text);
    const QString expected = QString::fromUtf8(clean);
    EXPECT_EQ(reader(input), expected) << text;
    EXPECT_EQ(reader(expected), expected) << text;
    EXPECT_TRUE(LegacyEdits::DiffersOnlyInValues(input, expected)) << text;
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
