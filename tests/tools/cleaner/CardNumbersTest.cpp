#include "tests/support/ReadOnce.h"
#include "tests/support/KeptText.h"
#include "tools/cleaner/CardNumbers.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialXml.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Each text gives the clean text by the card reader alone, with marks in
// place of values only; the clean text reads the same again, and nothing
// proposed is refused.
template <std::size_t N>
void ExpectCards(const std::pair<const char*, const char*> (&cases)[N]) {
  for (const auto& [text, clean] : cases) {
    const QString input = QString::fromUtf8(text);
    const qsizetype refused = Redactions::Refused();
    {
      const Redactions::Trace trace;
      EXPECT_EQ(ReadOnce::Cards(input), QString::fromUtf8(clean)) << text;
      EXPECT_EQ(KeptText::CheckPasses(trace.Passes()), QString()) << text;
    }
    EXPECT_EQ(ReadOnce::Cards(QString::fromUtf8(clean)), QString::fromUtf8(clean)) << text;
    EXPECT_EQ(Redactions::Refused(), refused) << text;
  }
}

// The networks' test numbers, each at a length its network issues.
TEST(CardNumbersTest, NetworksPrefixesLengthsAndTheLuhnCheck) {
  for (const char* digits : {
           "4000002760003184",     // Visa
           "4222222222222",        // Visa, 13 digits
           "4000000000000000006",  // Visa, 19 digits
           "5555555555554444",     // Mastercard
           "2223003122003222",     // Mastercard's 2-series
           "378282246310005",      // American Express
           "6011111111111117",     // Discover
           "6445644564456445",     // Discover 644-649
           "3530111333300000",     // JCB
           "30569309025904",       // Diners Club
           "6200000000000005",     // UnionPay
           "2200000000000004",     // Mir
           "501800000009",         // Maestro, 12 digits
       })
    EXPECT_TRUE(CardNumbers::IsCardNumber(QString::fromUtf8(digits))) << digits;
  for (const char* digits : {
           "4000002760003185",      // the Luhn check fails
           "400000276000318",       // Visa has no 15 digits
           "37828224631000",        // American Express has 15 only
           "5555555555554",         // Mastercard has 16 only
           "1714644000000",         // a timestamp: no network's prefix
           "9400100000000000000",   // a tracking number: none either
           "2020000000000002",      // below Mastercard's 2-series
           "424242424242",          // too short for Visa
           "40000027600031840000",  // 20 digits
           "4000 0027 6000 3184",   // not digits only
           "",
       })
    EXPECT_FALSE(CardNumbers::IsCardNumber(QString::fromUtf8(digits))) << digits;
}

// Each card number goes as one value of the kind it is written as, and
// what stands around it stays; every change is one value (as the second
// reading judges it), the writer refuses none, and cleaning again changes
// nothing.
TEST(CardNumbersTest, CardNumbersGoAsOneValue) {
  const std::pair<const char*, const char*> cases[] = {
      {"4000002760003184", ""},
      {"card[number]=4000002760003184&card[cvc]=738", "card[number]=&card[cvc]=738"},
      {"pay with 5555555555554444 today", "pay with ... today"},
      {"<number>5555555555554444</number>", "<number></number>"},
      // Grouped by dashes, one word; by blanks, a whole value of its own.
      {"card=4000-0566-5566-5556;exp=09/28", "card=;exp=09/28"},
      {"\"number\": \"4000 0566 5566 5556\", \"cvc\": \"402\"", "\"number\": \"\", \"cvc\": \"402\""},
      {"card: 3782 822463 10005\nexp: 09/28", "card: \nexp: 09/28"},
      {"<pan>4000 0566 5566 5556</pan>", "<pan></pan>"},
      // A number written whole among other numbers.
      {"ref 7 4000002760003184 x", "ref 7 ... x"},
  };
  ExpectCards(cases);
}

// Read in a JSON string's decoded text, a number grouped by blanks is the
// string's content whole, or in a sentence its run of groups, written
// over the escapes that wrote its blanks.
TEST(CardNumbersTest, AGroupedNumberFillsADecodedString) {
  const QString json = QStringLiteral(R"({"number":"4000 0566 5566 5556","note":"paid 4000\u00a00566\t5566 5556 ok"})");
  const qsizetype number = json.indexOf(u"4000");
  const qsizetype note = json.indexOf(u"paid");
  Redactions edits(json);
  CardNumbers::Propose(edits.Whole().Decoded(number, number + 19, Escapes::Json));
  CardNumbers::Propose(edits.Whole().Decoded(note, json.lastIndexOf(u'"'), Escapes::Json));
  EXPECT_EQ(edits.Apply(), QStringLiteral(R"({"number":"","note":"paid ... ok"})"));
  EXPECT_EQ(edits.RefusedHere(), 0);
}

// What only resembles a card number stays: masked numbers and last fours,
// digits glued to letters, a mask, a number's point or a phone's "+",
// identifiers and dates joined by dashes, numbers of no network or that
// fail the check, a group that runs on, and a number grouped by blanks
// that is no whole value.
TEST(CardNumbersTest, WhatOnlyResemblesACardNumberStays) {
  for (const char* text : {
           "**** **** **** 4242",
           "424242******4242",
           "4242 42** **** 4242",
           "last4: 4242",
           "ORD-4000002760003184",
           "4000002760003184-x",
           "tok_4000002760003184",
           "+4000002760003184",
           "1.4000002760003184",
           "4000002760003184.5",
           "4000-0566-5566-5556-77",
           "4000 0566 5566 5556 737",
           "DE89 3704 0044 0532 0130 00",
           "GB82 WEST 1234 5698 7654 32",
           "1Z999AA10123456784",
           "9400 1000 0000 0000 0000 00",
           "+1 415 555 2671",
           "2024-05-02T10:21:09.004Z",
           "ts=1714644000000",
           "SO-2024-00812",
           "4000002760003185",
           // In running text: a number of no network, one that fails the
           // check or runs on, a phone number, a date and a code.
           "Order 1234 5678 9012 3456 shipped",
           "ticket 4111 1111 1111 1112 failed",
           "ids 5555 5555 5555 4444 12 and 13",
           "call 0800 555 0199 today",
           "exp 12/29 CVV 123",
           "Die Karte läuft 09/28 ab, Prüfnummer 737.",
       }) {
    const QString input = QString::fromUtf8(text);
    const qsizetype refused = Redactions::Refused();
    EXPECT_EQ(ReadOnce::Cards(input), input) << text;
    EXPECT_EQ(Redactions::Refused(), refused) << text;
  }
}

// In running text a number grouped by blanks goes as one run of groups,
// from its first digit to its last, and leaves one "..."; what follows it
// (a date, a code, the sentence's end) stays. Every grouping a network
// prints goes so: 4-4-4-4, 4-6-5, 4-4-4-4-3, 4-4-4-1.
TEST(CardNumbersTest, NumbersGroupedInRunningTextGoAsOneRun) {
  const std::pair<const char*, const char*> cases[] = {
      {"Please charge 4111 1111 1111 1111 exp 12/29", "Please charge ... exp 12/29"},
      {"card 5555 5555 5555 4444.", "card ...."},
      {"note: paid with 4000 0566 5566 5556 yesterday", "note: paid with ... yesterday"},
      {"Bitte belasten Sie 4000 0566 5566 5556, Ablauf 09/28.", "Bitte belasten Sie ..., Ablauf 09/28."},
      {"Amex 3782 822463 10005 CVV 1234", "Amex ... CVV 1234"},
      {"Visa 4000 0000 0000 0000 006 (19 digits)", "Visa ... (19 digits)"},
      {"Visa 4222 2222 2222 2 ok", "Visa ... ok"},
      {"payée avec 4000\u00a00566\u00a05566\u00a05556 hier", "payée avec ... hier"},
      {"mixed 4000\u00a00566 5566\t5556 blanks", "mixed ... blanks"},
      {"use 4111-1111-1111-1111 then", "use ... then"},
      {"Carte bancaire : 5555.5555.5555.4444 exp. 08/27", "Carte bancaire : ... exp. 08/27"},
      {"信用卡：4012888888881881，请退款。", "信用卡：，请退款。"},
      {"first line\n6011 1111 1111 1117\nthanks", "first line\n...\nthanks"},
      {"two: 4111 1111 1111 1111 and 5555 5555 5555 4444 then", "two: ... and ... then"},
      {"(4111 1111 1111 1111)", "(...)"},
  };
  ExpectCards(cases);
}

QString Text(const QString& text) { return Credentials::WithoutTextCredentials(text); }
QString Json(const QString& text) { return Credentials::WithoutJsonCredentials(text).value_or(QStringLiteral("?")); }
QString Form(const QString& text) { return Credentials::WithoutFormCredentials(text); }
QString Xml(const QString& text) { return Credentials::WithoutXmlCredentials(text).value_or(QStringLiteral("?")); }
QString Headers(const QString& text) { return Credentials::WithoutHeaderCredentials(text); }
QString Url(const QString& text) { return Credentials::WithoutUrlCredentials(text); }

// With every reader of a request: a grouped number in running text, in a
// JSON string, a form field or a query's value (its blanks written "+" or
// "%20"), an XML element's text or attribute, or a header's value leaves
// one "...", the words and dates around it stay, and what is stored is
// stored the same when sent again.
TEST(CardNumbersTest, EveryBodyTakesTheRunAndKeepsWhatStandsAround) {
  struct Case {
    QString (*clean)(const QString&);
    const char* text;
    const char* kept;
  };
  const Case cases[] = {
      {Text, "Please charge 4111 1111 1111 1111 exp 12/29", "Please charge ... exp 12/29"},
      {Text, "Amex 3782 822463 10005 exp 09/28\nVisa 4000 0000 0000 0000 006", "Amex ... exp 09/28\nVisa ..."},
      {Text, "ref 4000-0566-5566-5556 ok", "ref ... ok"},
      {Json, R"({"note":"card 4000.0566.5566.5556."})", R"({"note":"card ."})"},
      {Json, R"({"note":"Please charge 4111 1111 1111 1111 exp 12/29"})", R"({"note":"Please charge ... exp 12/29"})"},
      {Json, R"({"note":"card\u00204000 0566 5566 5556\nthanks"})", R"({"note":"card\u0020...\nthanks"})"},
      {Form, "note=Please+charge+4111+1111+1111+1111+exp+12%2F29&x=1", "note=Please+charge+...+exp+12%2F29&x=1"},
      {Form, "note=charge%204000%200566%205566%205556%20ok", "note=charge%20...%20ok"},
      {Xml, "<note>Please charge 4111 1111 1111 1111 exp 12/29</note>", "<note>Please charge ... exp 12/29</note>"},
      {Xml, "<n><![CDATA[pay 3782 822463 10005 now]]></n>", "<n><![CDATA[pay ... now]]></n>"},
      {Xml, "<n note=\"pay 3782 822463 10005 now\"/>", "<n note=\"pay ... now\"/>"},
      {Headers, "X-Note: charge 4111 1111 1111 1111 exp 12/29\nX-Id: 7", "X-Note: charge ... exp 12/29\nX-Id: 7"},
      {Url, "https://h.test/p?note=charge%204111%201111%201111%201111%20exp%2012%2F29&x=1",
       "https://h.test/p?note=charge%20...%20exp%2012%2F29&x=1"},
      {Url, "https://h.test/p?card=4111+1111+1111+1111&pan=4000002760003184#x", "https://h.test/p?card=...&pan=#x"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const QString kept = c.clean(text);
    EXPECT_EQ(kept, QString::fromUtf8(c.kept)) << c.text;
    EXPECT_EQ(c.clean(kept), kept) << c.text;
  }
}

// What is grouped as a card's number is but is no card number (a phone
// number, an order number, an ISBN, a number that fails the check or
// whose groups are irregular) stays in every body, header and query.
TEST(CardNumbersTest, GroupedNumbersThatAreNoCardsStayInEveryBody) {
  for (const char* text : {
           "call +1 415 555 2671 or 0800 555 0199",
           "Order 1234 5678 9012 3456 shipped",
           "ISBN 978-3-16-148410-0 and 978 0 306 40615 7",
           "ticket 4111 1111 1111 1112 failed",
           "groups 4111 11 1111 1111 11 and 41 1111 1111 1111 11",
           "runs on 4111 1111 1111 1111 7 here",
           "IBAN DE89 3704 0044 0532 0130 00",
           "build 4111.1111.1111.1112 and host 10.4111.1111.1111.1111",
       }) {
    const QString sent = QString::fromUtf8(text);
    EXPECT_EQ(Text(sent), sent) << text;
    const QString json = QStringLiteral("{\"note\":\"%1\"}").arg(sent);
    EXPECT_EQ(Json(json), json) << text;
    QString form = QStringLiteral("note=") + sent;
    form.replace(u' ', u'+');
    EXPECT_EQ(Form(form), form) << text;
    const QString xml = QStringLiteral("<note>%1</note>").arg(sent);
    EXPECT_EQ(Xml(xml), xml) << text;
    const QString header = QStringLiteral("X-Note: ") + sent;
    EXPECT_EQ(Headers(header), header) << text;
    const QString url = QStringLiteral("https://h.test/?note=") + QString(form).remove(0, 5);
    EXPECT_EQ(Url(url), url) << text;
  }
}

// Reading is linear: a long run of digits and groups is read once.
TEST(CardNumbersTest, LongRunsAreReadOnce) {
  const QString groups = QString("4242 ").repeated(200000);
  EXPECT_EQ(ReadOnce::Cards(groups), groups);
  const QString digits = QString("4").repeated(1000000);
  EXPECT_EQ(ReadOnce::Cards(digits), digits);
  const QString many = QString("4000002760003184 ").repeated(20000);
  EXPECT_EQ(ReadOnce::Cards(many), QString("... ").repeated(20000));
}

}  // namespace
