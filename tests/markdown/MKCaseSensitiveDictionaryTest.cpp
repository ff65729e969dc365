/*
 * Checks a dictionary with variant keys that treats string keys as distinct by case or not, as a
 * flag given at construction decides. Each test builds its own table, so no state passes between
 * them. Between them they cover reading by key, by position and through an iterator, then
 * overwriting, removing, cloning and comparing. A missing key or position raises MKException,
 * except through Lookup, which hands back the caller's fallback.
 */
#include "markdown/model/CaseSensitiveDictionary.h"
#include "markdown/model/MKException.h"

#include <gtest/gtest.h>

namespace {

using namespace DuvavozeZiz;

TEST(MKCaseSensitiveDictionary, KeepsKeysThatDifferOnlyInCase) {
  const CaseSensitiveDictionary table(true, {{"amp", 38}, {"AMP", 39}});
  EXPECT_TRUE(table.CaseSensitive());
  EXPECT_EQ(table.KeyCount(), 2);
  EXPECT_EQ(table.Value("amp").toInt(), 38);
  EXPECT_EQ(table.Value("AMP").toInt(), 39);
  EXPECT_FALSE(table.HasKey("Amp"));
  EXPECT_THROW(table.Value("Amp"), MKException);
  EXPECT_EQ(table.Lookup("Amp", -1).toInt(), -1);
}

TEST(MKCaseSensitiveDictionary, PlainDictionaryIgnoresCase) {
  CaseSensitiveDictionary table;
  table.SetValue("amp", 1);
  // This store finds the entry made for "amp", so it replaces the value and adds no second key.
  table.SetValue("AMP", 2);
  EXPECT_FALSE(table.CaseSensitive());
  EXPECT_EQ(table.KeyCount(), 1);
  EXPECT_EQ(table.Value("Amp").toInt(), 2);
  EXPECT_EQ(table.Key(0).toString(), "amp");  // the key as first stored
}

TEST(MKCaseSensitiveDictionary, HandsKeysOutAsStored) {
  const QString nonAscii = QString::fromUtf8("\xC3\xA9t\xC3\xA9");
  CaseSensitiveDictionary table(true, {{"Aacute", 193}, {"aacute", 225}, {nonAscii, 1}});
  const QList<QVariant> keys = table.Keys();
  ASSERT_EQ(keys.size(), 3);
  EXPECT_EQ(keys[0].toString(), "Aacute");
  EXPECT_EQ(keys[1].toString(), "aacute");
  EXPECT_EQ(keys[2].toString().toUtf8(), nonAscii.toUtf8());
  EXPECT_EQ(table.Key(1).toString(), "aacute");
  EXPECT_EQ(table.Values(), (QList<QVariant>{193, 225, 1}));

  CaseSensitiveDictionaryIterator entries = table.Iterator();
  QStringList seen;
  while (entries.MoveNext()) {
    const DictionaryEntry entry = entries.Value();
    seen << entry.Key.toString() + "=" + entry.Value.toString();
  }
  EXPECT_EQ(seen, (QStringList{"Aacute=193", "aacute=225", nonAscii + "=1"}));
  // MoveNext has returned false by now, so the iterator stands past the last entry and has nothing
  // to hand out.
  EXPECT_THROW(entries.Value(), MKException);
  EXPECT_THROW(table.Key(3), MKException);
  EXPECT_THROW(table.Key(-1), MKException);
}

TEST(MKCaseSensitiveDictionary, OtherKeysAndTheEmptyString) {
  CaseSensitiveDictionary table(true, {});
  table.SetValue(5, "five");
  // An equal integer key overwrites, but the string "5" stays a different key from the number 5.
  table.SetValue(5, "FIVE");
  table.SetValue("", "empty");
  EXPECT_EQ(table.KeyCount(), 2);
  EXPECT_EQ(table.Value(5).toString(), "FIVE");
  EXPECT_FALSE(table.HasKey("5"));
  EXPECT_EQ(table.Value("").toString(), "empty");
  table.Remove(5);
  EXPECT_FALSE(table.HasKey(5));
  EXPECT_EQ(table.Value("").toString(), "empty");
  EXPECT_THROW(table.Remove(5), MKException);
}

TEST(MKCaseSensitiveDictionary, CloneAndEquivalence) {
  const CaseSensitiveDictionary source(true, {{"a", 1}, {"B", 2}});
  CaseSensitiveDictionary clone = source.Clone();
  EXPECT_TRUE(clone.CaseSensitive());
  EXPECT_TRUE(clone.EquivalentTo(&source));
  // Changing the clone must leave the source at 1, which shows that the two share no entries.
  clone.SetValue("a", 9);
  EXPECT_EQ(source.Value("a").toInt(), 1);
  EXPECT_FALSE(clone.EquivalentTo(&source));

  // Equivalence ignores the order of entries, but the case flag counts even when the entries
  // match.
  const CaseSensitiveDictionary reordered(true, {{"B", 2}, {"a", 1}});
  EXPECT_TRUE(reordered.EquivalentTo(&source));
  const CaseSensitiveDictionary insensitive(false, {{"a", 1}, {"B", 2}});
  EXPECT_FALSE(insensitive.EquivalentTo(&source));
  EXPECT_FALSE(source.EquivalentTo(nullptr));
}

TEST(MKCaseSensitiveDictionary, EmptyIterationAndClearing) {
  CaseSensitiveDictionary table({{"x", 1}});
  EXPECT_FALSE(table.CaseSensitive());
  EXPECT_TRUE(table.HasKey("X"));
  table.RemoveAll();
  EXPECT_EQ(table.KeyCount(), 0);
  EXPECT_FALSE(table.Iterator().MoveNext());
}

}  // namespace
