#include "tools/cleaner/ConfigCredentials.h"

#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/JsonNeighbours.h"
#include "tools/cleaner/PlacedValues.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace ConfigCredentials {

namespace {

// How far a value, a name or a connection string's user and password is
// looked for: what runs on further is no such value, and no text costs
// more than a walk through it.
constexpr qsizetype kLongestValue = 4096;
constexpr qsizetype kLongestWord = 256;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool Is(QStringView word, QLatin1StringView literal) { return word.compare(literal, Qt::CaseInsensitive) == 0; }

bool IsOneOf(QStringView word, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return Is(word, QLatin1StringView(w)); });
}

struct Span {
  qsizetype start = 0;
  qsizetype end = 0;
  bool empty() const { return end <= start; }
};

// The lines of a text that hold anything, without their line ends. (No
// rule reads an empty line, and a text of line ends costs no more than a
// walk through it.)
std::vector<Span> LinesOf(QStringView text) {
  std::vector<Span> lines;
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype end = start;
    while (end < text.size() && !TextLexer::IsLineEnd(text.at(end))) ++end;
    if (end > start) lines.push_back({start, end});
    if (end >= text.size()) break;
    start = TextLexer::NextLine(text, end);
  }
  return lines;
}

// The words of a line (TextLexer::ForEachWord).
std::vector<Span> WordsOf(QStringView text, Span line) {
  std::vector<Span> words;
  TextLexer::ForEachWord(text, line.start, line.end, [&](qsizetype start, qsizetype end) {
    words.push_back({start, end});
  });
  return words;
}

QStringView Slice(QStringView text, Span span) { return text.sliced(span.start, span.end - span.start); }

using PlacedValues::Unquoted;

// A scalar that begins at or after `from` on its line (blanks skipped):
// a quoted string with its quotes, or the words up to a comment (" #"),
// or up to one of `stops`. Empty when there is none, or when it opens a
// block or a collection.
Span ScalarAt(QStringView text, qsizetype from, qsizetype lineEnd, QStringView stops = {}) {
  while (from < lineEnd && TextLexer::IsBlank(text.at(from))) ++from;
  if (from >= lineEnd) return {};
  const QChar c = text.at(from);
  if (TextLexer::IsQuote(c)) {
    const qsizetype close = TextLexer::StringClose(text, from);
    return close < 0 || close >= lineEnd ? Span{} : Span{from, close + 1};
  }
  if (c == u'|' || c == u'>' || c == u'[' || c == u'{' || c == u'&' || c == u'*') return {};
  qsizetype end = from;
  while (end < lineEnd && !stops.contains(text.at(end)) &&
         !(text.at(end) == u'#' && end > from && TextLexer::IsBlank(text.at(end - 1))))
    ++end;
  while (end > from && TextLexer::IsBlank(text.at(end - 1))) --end;
  return {from, end};
}

qsizetype Indent(QStringView text, Span line) {
  qsizetype at = line.start;
  while (at < line.end && TextLexer::IsBlank(text.at(at))) ++at;
  return at - line.start;
}

// A YAML key at the start of a line (after its indent and a "- "): the
// key's span and where its value begins, or nothing.
struct YamlKey {
  Span key;
  qsizetype column;  // of the key in its line
  qsizetype value;   // just past the colon
  bool item;         // the line begins a list item
};

std::optional<YamlKey> KeyOf(QStringView text, Span line) {
  qsizetype at = line.start;
  while (at < line.end && TextLexer::IsBlank(text.at(at))) ++at;
  bool item = false;
  if (at + 1 < line.end && text.at(at) == u'-' && TextLexer::IsBlank(text.at(at + 1))) {
    item = true;
    at += 2;
    while (at < line.end && TextLexer::IsBlank(text.at(at))) ++at;
  }
  qsizetype start = at;
  qsizetype end = at;
  if (at < line.end && TextLexer::IsQuote(text.at(at))) {
    const qsizetype close = text.sliced(at + 1, line.end - at - 1).indexOf(text.at(at));
    if (close < 0) return std::nullopt;
    start = at + 1;
    end = at + 1 + close;
    at = end + 1;
  } else {
    while (at < line.end && (IsIdentifierChar(text.at(at)) || text.at(at) == u'-' || text.at(at) == u'.')) ++at;
    end = at;
  }
  if (end == start || at >= line.end || text.at(at) != u':' ||
      (at + 1 < line.end && !TextLexer::IsBlank(text.at(at + 1))))
    return std::nullopt;
  return YamlKey{{start, end}, start - line.start, at + 1, item};
}

// A name whose value is a secret, as the one name rule says, unless the
// value is data by its name (a length, a switch).
bool NamesSecret(QStringView name, QStringView value) {
  // DB_PASSWORD_FILE, TOKEN_PATH: where the secret is kept.
  const QStringList words = Credentials::NameParts(name);
  if (!words.isEmpty() && IsOneOf(words.back(), {"file", "path", "dir", "arn"})) return false;
  // lock_passwd: false, a switch about a credential.
  if (IsOneOf(Unquoted(value.trimmed()), {"true", "false", "yes", "no", "on", "off", "null", "~"})) return false;
  return Credentials::IsCredentialName(name) && !Credentials::KeptAsData(name, Unquoted(value.trimmed()));
}

class Reader {
 public:
  explicit Reader(const Reading& text) : mReading(text), mText(text.Text()), mLines(LinesOf(mText)) {}

  void Run() {
    if (Has("define")) Defines();
    if (Has("<key>")) PropertyLists();
    // (A pair's value member is named "value", "ParameterValue",
    // "env_val", "text", "content", "data" or "default".)
    if (HasAnyCase("val") || HasAnyCase("text") || HasAnyCase("content") || HasAnyCase("data") || HasAnyCase("default"))
      NamedValues();
    if (Has("inline_string") || Has("inline_bytes")) DataSources();
    if (Has("key:") || Has("Key:")) BareKeys();
    if (Has("NoEcho") || Has("secureString") || Has("securestring") || Has("SecureString") || Has("@secure"))
      HiddenParameters();
    if (Has("chpasswd")) FirstBootUsers();
    if (Has("assword") || Has("ASSWORD") || Has("assphrase") || Has("ASSPHRASE")) ScriptedAnswers();
    if (Has("=")) Assignments();
    if (Has("{") && Has(": ")) FlowMappings();
    if (Has("key=") && Has("value=")) KeyValueAttributes();
    if (Has("-----BEGIN OpenVPN") || Has("<auth-user-pass>")) KeyBlocks();
    if (!mLines.empty()) Tables();
    mMailSync = Has("IMAPAccount") || Has("IMAPStore");
    for (std::size_t l = 0; l < mLines.size(); ++l) Line(l);
  }

 private:
  // (As written: a search that ignores case costs many times more, and
  // each rule looks for the spellings it reads.)
  bool Has(const char* word) const { return mText.contains(QLatin1StringView(word)); }
  bool HasAnyCase(const char* word) const { return mText.contains(QLatin1StringView(word), Qt::CaseInsensitive); }
  QStringView At(Span span) const { return Slice(mText, span); }

  // The quoted string that opens at `at` (blanks skipped): its span with
  // its quotes, or empty.
  Span QuotedAt(qsizetype at) const {
    while (at < mText.size() && TextLexer::IsBlank(mText.at(at))) ++at;
    const qsizetype end = PlacedValues::QuotedEnd(mText, at, kLongestValue);
    return end < 0 ? Span{} : Span{at, end};
  }

  // The value `value`: the content of its quotes when it is quoted whole,
  // otherwise one word (several words are no word, and stay).
  void Take(Span value, Mark mark = Mark::Auto) const {
    PlacedValues::Propose(mReading, value.start, value.end, ValueKind::Word, mark);
  }

  // A scalar that runs to the end of its line (or a comment) after its
  // key's ":" or its name's "=": quoted, or the rest of its setting's line.
  void TakeSetting(Span value) const { PlacedValues::Propose(mReading, value.start, value.end, ValueKind::Setting); }

  // The part [from, to) of a word (what follows a user and its ":"), within
  // the quotes the word is written in or in none.
  void TakePart(qsizetype from, qsizetype to, bool quoted, Mark mark = Mark::Auto) const {
    if (to <= from) return;
    const QStringView value = mText.sliced(from, to - from);
    if (value == QLatin1StringView("...") || WrittenValues::IsReference(value)) return;
    // (Within quotes that are no string as the line reads them, "a'b:pw'",
    // it is no value of a kind, and stays.)
    if (quoted) {
      if (PlacedValues::IsInString(mReading, from, to)) mReading.Take(from, to, ValueKind::Quoted);
    } else if (PlacedValues::IsWord(mText, from, to)) {
      mReading.Take(from, to, ValueKind::Word, mark);
    }
  }

  // A password (or its hash) that a file's shape places between its
  // separators, as one word. (A crypt hash, "$y$...", may read as a
  // variable: here it is none.)
  void TakeHash(qsizetype from, qsizetype to, Mark mark = Mark::Auto) const {
    if (to > from && mText.sliced(from, to - from) != QLatin1StringView("...") && PlacedValues::IsWord(mText, from, to))
      mReading.Take(from, to, ValueKind::Word, mark);
  }

  qsizetype SkipBlanks(qsizetype at, bool lines = false) const {
    while (at < mText.size() && (TextLexer::IsBlank(mText.at(at)) || (lines && TextLexer::IsLineEnd(mText.at(at)))))
      ++at;
    return at;
  }

  // -------------------------------------------------------------------------
  // PHP: define('NAME', 'value'), where NAME is a credential's or one of
  // WordPress's authentication keys and salts (wp-config.php).
  void Defines() {
    static const std::initializer_list<const char*> kKeysAndSalts = {
        "AUTH_KEY",  "SECURE_AUTH_KEY",  "LOGGED_IN_KEY",  "NONCE_KEY",   // WordPress
        "AUTH_SALT", "SECURE_AUTH_SALT", "LOGGED_IN_SALT", "NONCE_SALT",  // WordPress
    };
    for (qsizetype at = mText.indexOf(QLatin1StringView("define")); at >= 0;
         at = mText.indexOf(QLatin1StringView("define"), at + 6)) {
      if (at > 0 && IsIdentifierChar(mText.at(at - 1))) continue;
      qsizetype k = SkipBlanks(at + 6);
      if (k >= mText.size() || mText.at(k) != u'(') continue;
      const Span name = QuotedAt(k + 1);
      if (name.empty()) continue;
      k = SkipBlanks(name.end);
      if (k >= mText.size() || mText.at(k) != u',') continue;
      const Span value = QuotedAt(k + 1);
      if (value.empty()) continue;
      const QStringView key = Unquoted(At(name));
      if (IsOneOf(key, kKeysAndSalts) || NamesSecret(key, At(value))) Take(value);
    }
  }

  // -------------------------------------------------------------------------
  // Property lists (Apple's plist XML): <key>NAME</key> then the
  // <string> or <data> that holds its value.
  void PropertyLists() {
    const QLatin1StringView open("<key>");
    const QLatin1StringView close("</key>");
    for (qsizetype at = mText.indexOf(open); at >= 0; at = mText.indexOf(open, at + open.size())) {
      const qsizetype nameStart = at + open.size();
      qsizetype nameEnd = mText.sliced(nameStart, qMin(mText.size() - nameStart, kLongestWord)).indexOf(close);
      if (nameEnd < 0) continue;
      nameEnd += nameStart;
      const qsizetype next = SkipBlanks(nameEnd + close.size(), true);
      for (const QLatin1StringView tag : {QLatin1StringView("string"), QLatin1StringView("data")}) {
        const QString opening = QLatin1Char('<') + tag + QLatin1Char('>');
        if (!mText.sliced(next).startsWith(opening)) continue;
        const qsizetype valueStart = next + opening.size();
        qsizetype valueEnd = mText.sliced(valueStart, qMin(mText.size() - valueStart, kLongestValue))
                                 .indexOf(QString(QStringLiteral("</") + tag + QLatin1Char('>')));
        if (valueEnd < 0) break;
        valueEnd += valueStart;
        const QStringView name = mText.sliced(nameStart, nameEnd - nameStart).trimmed();
        const QStringView value = mText.sliced(valueStart, valueEnd - valueStart);
        // (Markup inside it, "<![CDATA[", is no one element's text.)
        if (NamesSecret(name, value) && !value.trimmed().isEmpty() && !WrittenValues::IsReference(value) &&
            !value.contains(u'<'))
          mReading.Take(valueStart, valueEnd, ValueKind::ElementText);
        break;
      }
    }
  }

  // -------------------------------------------------------------------------
  // A name and its value written as two members of one item: OpenShift
  // template parameters and Kubernetes env entries (- name: DB_PASSWORD,
  // then value: ...), a proxy's headers to add (- key: x-api-key, then
  // value: ...) and the other pairs of any naming in YAML
  // (Credentials::FieldPairMemberOf: ParameterKey: then ParameterValue:, the
  // two with one prefix), and the same as a JSON object in text
  // ({"name": "DB_PASSWORD", "value": "..."}).
  void NamedValues() {
    for (std::size_t l = 0; l < mLines.size(); ++l) {
      const std::optional<YamlKey> key = KeyOf(mText, mLines[l]);
      if (!key) continue;
      const Credentials::PairMember naming = Credentials::FieldPairMemberOf(At(key->key));
      if (naming.role != Credentials::PairRole::Names) continue;
      const Span name = ScalarAt(mText, key->value, mLines[l].end);
      if (name.empty() || !Credentials::IsCredentialName(Unquoted(At(name)))) continue;
      // The item's members stand at the name's column: after it, and
      // before it up to the line that begins the item.
      const auto member = [&](std::size_t m) {
        const std::optional<YamlKey> other = KeyOf(mText, mLines[m]);
        if (!other || other->column != key->column) return;
        const Credentials::PairMember holding = Credentials::FieldPairMemberOf(At(other->key));
        if (holding.role != Credentials::PairRole::Holds || holding.prefix != naming.prefix) return;
        const Span value = ScalarAt(mText, other->value, mLines[m].end);
        // (The name of the header that carries it is no secret:
        // name: api_key, value: X-Api-Key.)
        if (!IsHeaderName(Unquoted(At(value)))) TakeSetting(value);
      };
      for (std::size_t m = l + 1; m < mLines.size(); ++m) {
        const qsizetype indent = Indent(mText, mLines[m]);
        if (indent == mLines[m].end - mLines[m].start) continue;
        const std::optional<YamlKey> other = KeyOf(mText, mLines[m]);
        if (indent < key->column || (other && other->item)) break;
        member(m);
      }
      if (!key->item) {
        for (std::size_t m = l; m-- > 0;) {
          const std::optional<YamlKey> other = KeyOf(mText, mLines[m]);
          if (!other || other->column != key->column) break;
          member(m);
          if (other->item) break;
        }
      }
    }
    // JSON in text: the object around each "name" or "key" member.
    for (const QLatin1StringView marker : {QLatin1StringView("\"name\""), QLatin1StringView("\"key\"")}) {
      for (qsizetype at = mText.indexOf(marker); at >= 0; at = mText.indexOf(marker, at + marker.size())) {
        qsizetype k = SkipBlanks(at + marker.size());
        if (k >= mText.size() || mText.at(k) != u':') continue;
        const Span name = QuotedAt(k + 1);
        if (name.empty() || !Credentials::IsCredentialName(Unquoted(At(name)))) continue;
        for (const QLatin1StringView value : {QLatin1StringView("value"), QLatin1StringView("Value")})
          BlankMember(at, value, false);
      }
    }
  }

  // -------------------------------------------------------------------------
  // Envoy's data sources: a secret's, a private key's or a password's
  // inline_string or inline_bytes (under generic_secret: secret:, or
  // tls_certificate: private_key:) holds the secret itself. The member
  // that holds the source names it; a certificate's stays.
  void DataSources() {
    constexpr std::size_t kLongestReach = 64;
    for (std::size_t l = 0; l < mLines.size(); ++l) {
      const std::optional<YamlKey> key = KeyOf(mText, mLines[l]);
      if (!key || !(Is(At(key->key), QLatin1StringView("inline_string")) ||
                    Is(At(key->key), QLatin1StringView("inline_bytes"))))
        continue;
      // The nearest member above that holds it: the first key line above
      // whose key stands further left.
      for (std::size_t m = l, read = 0; m-- > 0 && read < kLongestReach; ++read) {
        const std::optional<YamlKey> holder = KeyOf(mText, mLines[m]);
        if (!holder || holder->column >= key->column) continue;
        if (holder->value < mLines[m].end && !ScalarAt(mText, holder->value, mLines[m].end).empty()) break;
        if (Credentials::IsCredentialName(At(holder->key))) TakeSetting(ScalarAt(mText, key->value, mLines[l].end));
        break;
      }
    }
  }

  // -------------------------------------------------------------------------
  // A bare "key" under a member whose name says it holds key material
  // (encryption:, kms:, signing:, license:, an app_key: of its own, as a
  // JSON body's context says, JsonNeighbours::IsKeyContext): the key's
  // value when it may be key material (JsonNeighbours::IsKeyMaterial: no
  // public key, no store's key or path), or its block scalar's lines,
  // unless they are a public key.
  void BareKeys() {
    for (std::size_t l = 0; l < mLines.size(); ++l) {
      const std::optional<YamlKey> key = KeyOf(mText, mLines[l]);
      if (!key || !Is(At(key->key), QLatin1StringView("key")) || !UnderKeyMaterial(l, *key)) continue;
      const QStringView rest = mText.sliced(key->value, mLines[l].end - key->value).trimmed();
      if (rest.startsWith(u'|') || rest.startsWith(u'>')) {
        const auto lines = PlacedValues::BlockScalarLines(mText, mLines[l].end, key->column);
        if (lines && !IsPublicKey(mText.sliced(lines->first, lines->second - lines->first).trimmed()))
          mReading.Take(lines->first, lines->second, ValueKind::BlockLines);
        continue;
      }
      const Span value = ScalarAt(mText, key->value, mLines[l].end);
      const QStringView text = Unquoted(At(value));
      if (!value.empty() && !IsPublicKey(text) && JsonNeighbours::IsKeyMaterial(text)) TakeSetting(value);
    }
  }

  // True when the member that holds the key on line `l` (the first key line
  // above whose key stands further left) opens a mapping named for key
  // material.
  bool UnderKeyMaterial(std::size_t l, const YamlKey& key) const {
    constexpr std::size_t kLongestReach = 64;
    for (std::size_t m = l, read = 0; m-- > 0 && read < kLongestReach; ++read) {
      const std::optional<YamlKey> holder = KeyOf(mText, mLines[m]);
      if (!holder || holder->column >= key.column) continue;
      return ScalarAt(mText, holder->value, mLines[m].end).empty() && JsonNeighbours::IsKeyContext(At(holder->key));
    }
    return false;
  }

  // A public key written as a value ("ssh-ed25519 AAAA...", a PEM public
  // key).
  static bool IsPublicKey(QStringView value) {
    for (const char* prefix : {"ssh-", "ecdsa-sha2-", "sk-ssh-", "sk-ecdsa-", "-----BEGIN PUBLIC KEY", "age1"})
      if (value.startsWith(QLatin1StringView(prefix))) return true;
    return false;
  }

  // A header's name ("X-Api-Key", "Authorization") written as a value.
  // (Words of letters joined by "-": a password holds a digit or a mark.
  // A word alone is a header's name only when it is one of the standard
  // headers that carry a credential, as a password may be one word.)
  static bool IsHeaderName(QStringView value) {
    if (value.compare(QLatin1StringView("Authorization"), Qt::CaseInsensitive) == 0 ||
        value.compare(QLatin1StringView("Cookie"), Qt::CaseInsensitive) == 0)
      return true;
    if (!value.contains(u'-') || value.size() > kLongestWord) return false;
    for (QStringView word : value.split(u'-'))
      if (word.isEmpty() || !std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); })) return false;
    return Credentials::IsCredentialHeader(value);
  }

  // The object that holds position `at`, as far as a short reach: where
  // its "{" and "}" stand, or nothing. Strings are skipped.
  std::optional<Span> ObjectAround(qsizetype at) const {
    constexpr qsizetype kReach = 1024;
    // Backwards, strings cannot be told apart from their content: only
    // brackets outside quotes on the way count, as quotes pair up.
    qsizetype open = -1;
    int depth = 0;
    bool inString = false;
    for (qsizetype k = at - 1; k >= 0 && k >= at - kReach; --k) {
      const QChar c = mText.at(k);
      if (c == u'"' && !(k > 0 && mText.at(k - 1) == u'\\')) inString = !inString;
      if (inString) continue;
      if (c == u'}') ++depth;
      if (c == u'{' && depth-- == 0) {
        open = k;
        break;
      }
    }
    if (open < 0) return std::nullopt;
    depth = 0;
    inString = false;
    for (qsizetype k = open; k < mText.size() && k < open + 2 * kReach; ++k) {
      const QChar c = mText.at(k);
      if (inString) {
        if (c == u'\\')
          ++k;
        else if (c == u'"')
          inString = false;
        continue;
      }
      if (c == u'"') inString = true;
      if (c == u'{') ++depth;
      if (c == u'}' && --depth == 0) return Span{open, k + 1};
    }
    return std::nullopt;
  }

  // The string value of the member `name` of the object around `at` (at
  // its own level) goes; with `anyCase`, the name in any letter case.
  void BlankMember(qsizetype at, QLatin1StringView name, bool anyCase) {
    const std::optional<Span> object = ObjectAround(at);
    if (!object) return;
    int depth = 0;
    for (qsizetype k = object->start + 1; k < object->end - 1; ++k) {
      const QChar c = mText.at(k);
      if (c == u'{' || c == u'[') ++depth;
      if (c == u'}' || c == u']') --depth;
      if (c != u'"') continue;
      const Span string = QuotedAt(k);
      if (string.empty()) return;
      k = string.end - 1;
      if (depth != 0) continue;
      const QStringView member = Unquoted(At(string));
      if (member.compare(name, anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0) continue;
      const qsizetype colon = SkipBlanks(string.end);
      if (colon >= mText.size() || mText.at(colon) != u':') continue;
      Take(QuotedAt(colon + 1));
    }
  }

  // -------------------------------------------------------------------------
  // Parameters a template hides: AWS CloudFormation's NoEcho: true beside
  // Default (YAML and JSON), Azure Resource Manager's secureString
  // parameters' defaultValue, and Bicep's @secure() param ... = 'value'.
  void HiddenParameters() {
    for (std::size_t l = 0; l < mLines.size(); ++l) {
      const std::optional<YamlKey> key = KeyOf(mText, mLines[l]);
      if (key && Is(At(key->key), QLatin1StringView("NoEcho")) &&
          IsOneOf(Unquoted(At(ScalarAt(mText, key->value, mLines[l].end))), {"true"})) {
        // The parameter's members: the lines at the same column around it.
        const auto member = [&](std::size_t m) {
          const std::optional<YamlKey> other = KeyOf(mText, mLines[m]);
          const qsizetype indent = Indent(mText, mLines[m]);
          if (indent == mLines[m].end - mLines[m].start) return true;
          if (!other || other->column != key->column) return indent > key->column;
          if (Is(At(other->key), QLatin1StringView("Default")))
            TakeSetting(ScalarAt(mText, other->value, mLines[m].end));
          return true;
        };
        for (std::size_t m = l + 1; m < mLines.size() && member(m); ++m) {
        }
        for (std::size_t m = l; m-- > 0 && member(m);) {
        }
      }
      // Bicep: @secure() on the line before param NAME string = 'value'.
      const QStringView line = At(mLines[l]).trimmed();
      if (line.startsWith(QLatin1StringView("@secure()")) && l + 1 < mLines.size()) {
        const QStringView next = At(mLines[l + 1]);
        const qsizetype equals = next.indexOf(u'=');
        if (next.trimmed().startsWith(QLatin1StringView("param ")) && equals > 0)
          Take(QuotedAt(mLines[l + 1].start + equals + 1));
      }
    }
    // JSON in text.
    for (qsizetype at = mText.indexOf(QLatin1StringView("\"NoEcho\"")); at >= 0;
         at = mText.indexOf(QLatin1StringView("\"NoEcho\""), at + 8)) {
      const qsizetype colon = SkipBlanks(at + 8);
      if (colon >= mText.size() || mText.at(colon) != u':') continue;
      const qsizetype value = SkipBlanks(colon + 1);
      if (mText.sliced(value).startsWith(QLatin1StringView("true"), Qt::CaseInsensitive) ||
          mText.sliced(value).startsWith(QLatin1StringView("\"true\""), Qt::CaseInsensitive))
        BlankMember(at, QLatin1StringView("Default"), false);
    }
    for (qsizetype at = mText.indexOf(QLatin1StringView("\"type\"")); at >= 0;
         at = mText.indexOf(QLatin1StringView("\"type\""), at + 6)) {
      const qsizetype colon = SkipBlanks(at + 6);
      if (colon >= mText.size() || mText.at(colon) != u':') continue;
      const Span type = QuotedAt(colon + 1);
      if (!type.empty() && Is(Unquoted(At(type)), QLatin1StringView("secureString")))
        BlankMember(at, QLatin1StringView("defaultValue"), true);
    }
  }

  // -------------------------------------------------------------------------
  // cloud-init's chpasswd module: list: | with user:password lines (or a
  // list of them), and users: with each user's password.
  void FirstBootUsers() {
    for (std::size_t l = 0; l < mLines.size(); ++l) {
      const std::optional<YamlKey> key = KeyOf(mText, mLines[l]);
      if (!key || !Is(At(key->key), QLatin1StringView("chpasswd"))) continue;
      const qsizetype base = Indent(mText, mLines[l]);
      for (std::size_t m = l + 1; m < mLines.size(); ++m) {
        const Span line = mLines[m];
        const qsizetype indent = Indent(mText, line);
        if (indent == line.end - line.start) continue;
        if (indent <= base) break;
        const std::optional<YamlKey> member = KeyOf(mText, line);
        if (member && Is(At(member->key), QLatin1StringView("list"))) continue;
        if (member && Is(At(member->key), QLatin1StringView("password"))) {
          TakeSetting(ScalarAt(mText, member->value, line.end));
          continue;
        }
        // A user as a flow mapping: - {name: u, password: pw, type: text}.
        const qsizetype at = At(line).indexOf(QLatin1StringView("password:"));
        if (at > 0 && QStringView(u"{, ").contains(mText.at(line.start + at - 1))) {
          Take(ScalarAt(mText, line.start + at + 9, line.end, u",}"));
          continue;
        }
        if (member) continue;
        // A line of the list: user:password, also as an item; the password
        // is the rest of the line, or a part of its quotes.
        qsizetype start = line.start + indent;
        if (mText.at(start) == u'-' && start + 1 < line.end && TextLexer::IsBlank(mText.at(start + 1))) start += 2;
        const Span entry = ScalarAt(mText, start, line.end);
        const QStringView text = Unquoted(At(entry));
        const qsizetype colon = text.indexOf(u':');
        if (colon <= 0) continue;
        const QStringView password = text.sliced(colon + 1);
        // RANDOM (or R) asks cloud-init to make one up; "user: x" is a
        // mapping.
        if (IsOneOf(password, {"RANDOM", "R"}) || password.startsWith(u' ') || password.startsWith(u'\t')) continue;
        const qsizetype from = entry.start + (text.data() - At(entry).data()) + colon + 1;
        // (A crypt hash, "$y$...", may read as a variable: here it is none.)
        if (!password.isEmpty() && password != QLatin1StringView("...")) {
          if (!TextLexer::IsQuote(mText.at(entry.start)))
            mReading.Take(from, from + password.size(), ValueKind::Setting);
          else if (PlacedValues::IsInString(mReading, from, from + password.size()))
            mReading.Take(from, from + password.size(), ValueKind::Quoted);
        }
      }
    }
  }

  // -------------------------------------------------------------------------
  // The answer a script sends to a password prompt: Tcl expect's expect
  // "assword:" then send "pw\r" (on the same line or the next), and
  // pexpect's child.expect('Password:') then child.sendline('pw').
  void ScriptedAnswers() {
    bool prompted = false;
    for (std::size_t l = 0; l < mLines.size(); ++l) {
      const QStringView line = At(mLines[l]);
      const qsizetype expect = line.indexOf(QLatin1StringView("expect"));
      if (expect >= 0 && (line.contains(QLatin1StringView("assword"), Qt::CaseInsensitive) ||
                          line.contains(QLatin1StringView("assphrase"), Qt::CaseInsensitive))) {
        prompted = true;
        if (Send(l, mLines[l].start + expect)) prompted = false;
        continue;
      }
      if (!prompted || line.trimmed().isEmpty()) continue;
      Send(l, mLines[l].start);
      prompted = false;
    }
  }

  // The answer sent on line `l` from `from`, if there is one there.
  bool Send(std::size_t l, qsizetype from) {
    const Span line = mLines[l];
    const QStringView text = mText.sliced(from, line.end - from);
    qsizetype at = -1;
    for (const QLatin1StringView call : {QLatin1StringView(".sendline("), QLatin1StringView(".send(")}) {
      const qsizetype found = text.indexOf(call);
      if (found >= 0) {
        at = from + found + call.size();
        break;
      }
    }
    if (at < 0) {
      const std::vector<Span> words = WordsOf(mText, {from, line.end});
      for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const QStringView word = At(words[i]);
        if (word != QLatin1StringView("send") && word != QLatin1StringView("exp_send") &&
            word != QLatin1StringView("{send"))
          continue;
        std::size_t value = i + 1;
        if (At(words[value]) == QLatin1StringView("--")) {
          // (The end of send's options, and no answer after it.)
          if (value + 1 == words.size()) return false;
          ++value;
        }
        at = words[value].start;
        break;
      }
    }
    if (at < 0) return false;
    at = SkipBlanks(at);
    Span value = QuotedAt(at);
    bool quoted = false;
    if (value.empty()) {
      value = {at, at};
      while (value.end < line.end && !TextLexer::EndsWordAt(mText, value.end)) ++value.end;
    } else {
      value = {value.start + 1, value.end - 1};
      quoted = true;
    }
    // The keys that end the answer stay: \r, \n.
    while (value.end - value.start >= 2 && mText.at(value.end - 2) == u'\\' &&
           (mText.at(value.end - 1) == u'r' || mText.at(value.end - 1) == u'n'))
      value.end -= 2;
    // (An answer that is a word of its own leaves "...", so the line keeps
    // its words.)
    if (!value.empty() && WrittenValues::IsWritten(At(value), {}))
      TakePart(value.start, value.end, quoted, Mark::Ellipsis);
    return true;
  }

  // -------------------------------------------------------------------------
  // A literal assigned to a subscript or a property named for a credential:
  // PHP's $db['default']['password'] = '...' (CodeIgniter, Drupal),
  // $CFG->dbpass = '...' (Moodle), Chef's and Omnibus GitLab's
  // gitlab_rails['db_password'] = '...', a Vagrantfile's
  // config.ssh.password = "...", and the same in other scripts.
  void Assignments() {
    for (qsizetype at = mText.indexOf(u'='); at >= 0; at = mText.indexOf(u'=', at + 1)) {
      // No comparison, no arrow.
      if (at + 1 < mText.size() && (mText.at(at + 1) == u'=' || mText.at(at + 1) == u'>')) {
        ++at;
        continue;
      }
      if (at > 0 && QStringView(u"=!<>").contains(mText.at(at - 1))) continue;
      qsizetype end = at;
      while (end > 0 && TextLexer::IsBlank(mText.at(end - 1))) --end;
      QStringView name;
      if (end >= 2 && mText.at(end - 1) == u']' && TextLexer::IsQuote(mText.at(end - 2))) {
        const QChar quote = mText.at(end - 2);
        qsizetype open = end - 3;
        while (open >= 0 && mText.at(open) != quote && !TextLexer::IsLineEnd(mText.at(open))) --open;
        if (open < 1 || mText.at(open) != quote || mText.at(open - 1) != u'[') continue;
        name = mText.sliced(open + 1, end - 3 - open);
      } else {
        qsizetype start = end;
        while (start > 0 && end - start < kLongestWord && IsIdentifierChar(mText.at(start - 1))) --start;
        // $cfg->dbpass, config.ssh.password: a property of an object.
        const bool arrow = start >= 2 && mText.sliced(start - 2, 2) == QLatin1StringView("->");
        const bool dot =
            start >= 2 && mText.at(start - 1) == u'.' &&
            (IsIdentifierChar(mText.at(start - 2)) || mText.at(start - 2) == u')' || mText.at(start - 2) == u']');
        if (start == end || !(arrow || dot)) continue;
        name = mText.sliced(start, end - start);
      }
      const Span value = QuotedAt(at + 1);
      if (!value.empty() && NamesSecret(name, At(value))) Take(value);
    }
  }

  // -------------------------------------------------------------------------
  // YAML's flow mappings on one line ({name: ann, password: pw}, as
  // cloud-init's users and Ansible's inline variables write them): a
  // credential's value written without quotes.
  void FlowMappings() {
    for (const Span& line : mLines) {
      const QStringView text = At(line);
      for (qsizetype open = text.indexOf(u'{'); open >= 0; open = text.indexOf(u'{', open + 1)) {
        qsizetype at = open + 1;
        // A name/value pair's value, and whether its naming member names a
        // credential ({key: x-api-key, value: "..."}).
        std::optional<Span> pairValue;
        bool namesCredential = false;
        while (at < text.size() && text.at(at) != u'}' && text.at(at) != u'{') {
          while (at < text.size() && (TextLexer::IsBlank(text.at(at)) || text.at(at) == u',')) ++at;
          qsizetype key = at;
          while (at < text.size() && (IsIdentifierChar(text.at(at)) || text.at(at) == u'-' || text.at(at) == u'.'))
            ++at;
          const QStringView name = text.sliced(key, at - key);
          if (name.isEmpty() || at + 1 >= text.size() || text.at(at) != u':' || !TextLexer::IsBlank(text.at(at + 1)))
            break;
          const Span value = ScalarAt(mText, line.start + at + 1, line.end, u",}");
          if (value.empty()) break;
          // (A call, pwd: passwordPrompt(), asks for the secret.)
          if (!TextLexer::IsQuote(mText.at(value.start)) && !At(value).contains(u'(') && NamesSecret(name, At(value)))
            Take(value);
          if (Credentials::NamesThePair(name) && Credentials::IsCredentialName(Unquoted(At(value))))
            namesCredential = true;
          if (Is(name, QLatin1StringView("value"))) pairValue = value;
          at = value.end - line.start;
          while (at < text.size() && TextLexer::IsBlank(text.at(at))) ++at;
          if (at >= text.size() || text.at(at) != u',') break;
        }
        // (In an object that code passes to a call, an unquoted name is
        // the variable that holds the value, add({key: 'X-Sig', value:
        // sig}), no value written.)
        const bool code = text.first(open).trimmed().endsWith(u'(');
        const QStringView written = pairValue ? At(*pairValue) : QStringView();
        const bool variable = code && !written.isEmpty() && !written.front().isDigit() &&
                              std::all_of(written.begin(), written.end(),
                                          [](QChar c) { return IsIdentifierChar(c) || c == u'.' || c == u'$'; });
        if (namesCredential && pairValue && !variable) Take(*pairValue);
      }
    }
  }

  // -------------------------------------------------------------------------
  // .NET's appSettings and other XML written in text: <add key="NAME"
  // value="..."/>, the value in the same tag, before or after the key.
  void KeyValueAttributes() {
    for (qsizetype at = mText.indexOf(QLatin1StringView("key=")); at >= 0;
         at = mText.indexOf(QLatin1StringView("key="), at + 4)) {
      if (at > 0 && !TextLexer::IsBlank(mText.at(at - 1))) continue;
      const Span name = QuotedAt(at + 4);
      if (name.empty()) continue;
      // The tag around it: back to its "<", on to its ">".
      qsizetype open = at;
      while (open > 0 && at - open < kLongestWord && mText.at(open) != u'<' && !TextLexer::IsLineEnd(mText.at(open)))
        --open;
      qsizetype close = name.end;
      while (close < mText.size() && close - at < kLongestValue && mText.at(close) != u'>' &&
             !TextLexer::IsLineEnd(mText.at(close)))
        ++close;
      if (mText.at(open) != u'<') continue;
      const QStringView tag = mText.sliced(open, close - open);
      const qsizetype value = tag.indexOf(QLatin1StringView(" value="));
      if (value < 0) continue;
      const Span quoted = QuotedAt(open + value + 7);
      if (!quoted.empty() && NamesSecret(Unquoted(At(name)), At(quoted))) Take(quoted);
    }
  }

  // -------------------------------------------------------------------------
  // OpenVPN's static keys (tls-auth, tls-crypt, secret) and tls-crypt-v2
  // keys: the lines between BEGIN and END; an inline auth-user-pass
  // block's password.
  void KeyBlocks() {
    for (std::size_t l = 0; l < mLines.size(); ++l) {
      const QStringView line = At(mLines[l]).trimmed();
      // An inline <auth-user-pass>: the user's line, then the password's,
      // taken when it is one word (or one quoted string). What stands for
      // it keeps its line, so no line after it is read as the password.
      if (line == QLatin1StringView("<auth-user-pass>") && l + 2 < mLines.size() &&
          !At(mLines[l + 1]).trimmed().startsWith(u'<') && !At(mLines[l + 2]).trimmed().startsWith(u'<')) {
        const std::vector<Span> words = WordsOf(mText, mLines[l + 2]);
        if (words.size() == 1) Take(words[0], Mark::Ellipsis);
        continue;
      }
      if (!line.startsWith(QLatin1StringView("-----BEGIN OpenVPN")) || !line.contains(QLatin1StringView("key")) ||
          !line.endsWith(QLatin1StringView("-----")))
        continue;
      // From the line after BEGIN to the start of the END line (or the
      // text's end, where it was cut inside the block); a block that another
      // BEGIN or END line ends is none.
      qsizetype from = mLines[l].end;
      if (from < mText.size()) from += mText.sliced(from).startsWith(QLatin1StringView("\r\n")) ? 2 : 1;
      for (++l; l < mLines.size() && !At(mLines[l]).contains(QLatin1StringView("-----END")) &&
                !At(mLines[l]).contains(QLatin1StringView("-----BEGIN"));
           ++l) {
      }
      // (A text cut inside the block ends it only where the whole text
      // ends: a piece of one, a multipart part, goes on past its end.)
      const bool cut = l == mLines.size() && mReading.Offset() + mText.size() == mReading.WholeText().size();
      const bool ends =
          cut || (l < mLines.size() && At(mLines[l]).trimmed().startsWith(QLatin1StringView("-----END ")));
      const qsizetype to = l < mLines.size() ? mLines[l].start : mText.size();
      if (ends && from < to) mReading.Take(from, to, ValueKind::KeyBlock);
      // (The line that ended it is read again: it may begin a block.)
      if (l < mLines.size()) --l;
    }
  }

  // -------------------------------------------------------------------------
  // A table exported as CSV (a password manager's or a browser's export, a
  // spreadsheet's, an import file), at the text's start or further on (in a
  // note, a notebook's output): its header row names the columns, its cells
  // parted by ",", ";" (as spreadsheets write it where the comma is the
  // decimal mark), a tab or "|" (as database shells export), as the header
  // row is; the columns named for a
  // credential lose their cells in every row that has as many.
  void Tables() {
    for (std::size_t l = 0; l < mLines.size();) l += std::max<std::size_t>(Table(l), 1);
  }

  // The table whose header row is line `header`: how many lines it holds
  // (0 when the line heads none), up to a blank line. A table that begins
  // the text passes over rows of another width (a cell of several lines);
  // one further on ends at the first such row, and its names hold no
  // blank.
  static constexpr qsizetype kMostNameWords = 4;

  std::size_t Table(std::size_t header) {
    const QChar separator = CellSeparator(mLines[header]);
    if (separator.isNull()) return 0;
    const std::vector<Span> names = Cells(mLines[header], separator);
    std::vector<std::size_t> secret;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const QStringView name = ColumnName(names[i]);
      if (name.isEmpty() || name.size() > kLongestWord || !std::all_of(name.begin(), name.end(), [&](QChar c) {
            return IsIdentifierChar(c) || c == u'-' || c == u'.' || (c == u' ' && header == 0);
          }))
        return 0;
      // A column's name is a few words ("Client Secret"); a sentence that
      // a comma parts ("Mein Passwort lautet x, bitte ...") heads no table.
      if (name.endsWith(u'.') || name.count(u' ') >= kMostNameWords) return 0;
      if (Credentials::IsCredentialName(name)) secret.push_back(i);
    }
    if (secret.empty() || names.size() < 2) return 0;
    std::size_t l = header + 1;
    for (; l < mLines.size(); ++l) {
      // (A blank line ends the table.)
      if (TextLexer::NextLine(mText, mLines[l - 1].end) != mLines[l].start) break;
      const std::vector<Span> cells = Cells(mLines[l], separator);
      if (cells.size() != names.size()) {
        if (header == 0) continue;
        break;
      }
      for (std::size_t i : secret) TakeCell(ColumnName(names[i]), cells[i]);
    }
    return l - header;
  }

  // A header row's cell as the column's name: without its quotes and the
  // blanks around it, and the byte order mark a file may begin with.
  QStringView ColumnName(Span cell) const {
    QStringView name = At(cell).trimmed();
    while (name.startsWith(QChar(0xFEFF))) name = name.sliced(1);
    return Unquoted(name.trimmed());
  }

  // The one of ",", ";", tab and "|" that parts a header row into the most
  // cells, outside quotes; none when none does.
  QChar CellSeparator(Span header) const {
    std::size_t commas = 1, semicolons = 1, tabs = 1, pipes = 1;
    bool quoted = false;
    for (qsizetype at = header.start; at < header.end; ++at) {
      const QChar c = mText.at(at);
      if (c == u'"') quoted = !quoted;
      if (quoted) continue;
      commas += c == u',';
      semicolons += c == u';';
      tabs += c == u'\t';
      pipes += c == u'|';
    }
    const std::size_t most = std::max({commas, semicolons, tabs, pipes});
    if (most < 2) return {};
    if (most == commas) return u',';
    if (most == semicolons) return u';';
    return most == tabs ? QChar(u'\t') : QChar(u'|');
  }

  // A credential column's cell: its quotes' content (a cell quoted with
  // its quotes doubled inside, whole), or the cell.
  void TakeCell(QStringView name, Span cell) const {
    while (cell.start < cell.end && TextLexer::IsBlank(mText.at(cell.start)) && mText.at(cell.start) != u'\t')
      ++cell.start;
    while (cell.end > cell.start && TextLexer::IsBlank(mText.at(cell.end - 1)) && mText.at(cell.end - 1) != u'\t')
      --cell.end;
    const QStringView value = Unquoted(At(cell));
    if (value.isEmpty() || value == QLatin1StringView("...") || Credentials::KeptAsData(name, value) ||
        WrittenValues::IsReference(value))
      return;
    // (Quotes that are no one string, "'a'b'", are the cell's.)
    if (value.size() < cell.end - cell.start && !value.contains(u'"') &&
        TextLexer::IsStringContent(mReading.WholeText(), mReading.Offset() + cell.start + 1,
                                   mReading.Offset() + cell.end - 1)) {
      mReading.Take(cell.start + 1, cell.end - 1, ValueKind::Quoted);
      return;
    }
    mReading.Take(cell.start, cell.end, ValueKind::Field);
  }

  // The cells of a row parted by `separator`, a quoted one (its quotes
  // doubled inside) with its quotes.
  std::vector<Span> Cells(Span line, QChar separator) const {
    std::vector<Span> cells;
    for (qsizetype at = line.start; at <= line.end;) {
      qsizetype end = at;
      while (end < line.end && TextLexer::IsBlank(mText.at(end)) && mText.at(end) != separator) ++end;
      if (end < line.end && mText.at(end) == u'"') {
        for (++end; end < line.end; ++end) {
          if (mText.at(end) != u'"') continue;
          if (end + 1 < line.end && mText.at(end + 1) == u'"') {
            ++end;
            continue;
          }
          ++end;
          break;
        }
      }
      while (end < line.end && mText.at(end) != separator) ++end;
      cells.push_back({at, end});
      at = end + 1;
    }
    return cells;
  }

  // -------------------------------------------------------------------------
  // Lines whose shape tells a secret's place.
  bool IsUserlistLine(const std::vector<Span>& words) const {
    const auto quoted = [&](const Span& word) {
      const QStringView text = At(word);
      return text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
    };
    return words.size() == 2 && At(words[0]).size() > 2 && quoted(words[0]) && quoted(words[1]);
  }

  bool IsNtpKeyLine(const std::vector<Span>& words) const {
    if (words.size() != 3) return false;
    const QStringView id = At(words[0]);
    return !id.isEmpty() && std::all_of(id.begin(), id.end(), IsDigit) &&
           IsOneOf(At(words[1]), {"M", "MD5", "SHA1", "SHA256", "SHA384", "SHA512", "SHA3-224", "SHA3-256", "SHA3-384",
                                  "SHA3-512", "AES128", "AES256", "AES128CMAC", "AES256CMAC", "RMD160"});
  }

  // True when every line of the text that is neither blank nor a comment
  // has the shape `is` says (a file of that kind), asked once a shape.
  bool EveryLine(bool (Reader::*is)(const std::vector<Span>&) const, std::optional<bool>& known) {
    if (known) return *known;
    bool every = true;
    for (std::size_t l = 0; l < mLines.size() && every; ++l) {
      const std::vector<Span>& words = LineWords(l);
      if (words.empty() || At(words[0]).startsWith(u'#')) continue;
      every = (this->*is)(words);
    }
    known = every;
    return every;
  }

  // The words of a line: the rules below know a line by its words and
  // where they stand. A word taken leaves "..." (a quoted one its quotes),
  // so the line keeps its words and reads the same when it is cleaned
  // again.
  using Words = std::vector<Span>;

  void TakeWord(const Words& words, std::size_t i) const {
    if (i < words.size()) Take(words[i], Mark::Ellipsis);
  }

  // The rest of the line from word `i`, where no "=" or ":" stands before
  // it: one word, or one quoted string. (Several words are no value of a
  // kind, and stay.)
  void TakeRest(const Words& words, std::size_t i) const {
    if (i + 1 == words.size()) Take(words[i], Mark::Ellipsis);
  }

  // The words of line `l`, read once.
  const std::vector<Span>& LineWords(std::size_t l) {
    if (mWords.empty()) mWords.resize(mLines.size());
    if (!mWords[l]) mWords[l] = WordsOf(mText, mLines[l]);
    return *mWords[l];
  }

  // Each line read by the rules of the files it may belong to, in turn,
  // until one knows its shape.
  void Line(std::size_t l) {
    const Span line = mLines[l];
    if (line.empty()) return;
    const Words& words = LineWords(l);
    if (words.empty()) return;
    const QStringView first = At(words[0]);
    if (first.startsWith(u'#') || first.startsWith(QLatin1StringView("//"))) return;
    using Rule = bool (Reader::*)(const Words&);
    static constexpr Rule kRules[] = {
        &Reader::PasswordDirective, &Reader::IpsecSecret,    &Reader::WifiKey,       &Reader::PasswdFileLine,
        &Reader::SmbpasswdLine,     &Reader::RelayMap,       &Reader::PoolerUser,    &Reader::PppSecret,
        &Reader::SnmpCommunity,     &Reader::SquidPeer,      &Reader::NtpKey,        &Reader::RunControlUser,
        &Reader::HaproxyUser,       &Reader::Kickstart,      &Reader::DebconfAnswer, &Reader::DockerfileEnv,
        &Reader::IrcLogin,          &Reader::GitExtraHeader, &Reader::MailSyncPass,
    };
    for (const Rule rule : kRules)
      if ((this->*rule)(words)) return;
  }

  // A directive named for a password, then its value alone:
  // keepalived's auth_pass, Fluent Bit's HTTP_Passwd, Mosquitto's
  // remote_password, Debian's interfaces' wpa-psk, SSSD's
  // ldap_default_authtok, and their kin (a name of words joined by "_",
  // "." or "-" whose last word is a password's, or nslcd's and
  // pam_ldap's bindpw), also written "name = value". (What a pair's
  // cleaning left, "name =", has no value.)
  // (With "=", a name without "." and a value without a call's marks:
  // user.password = hash(pw); is code.)
  bool PasswordDirective(const Words& words) {
    const QStringView first = At(words[0]);
    const std::size_t valueWord = words.size() == 3 && At(words[1]) == QLatin1StringView("=") &&
                                          !first.contains(u'.') && !At(words[2]).contains(u'(') &&
                                          !At(words[2]).endsWith(u';')
                                      ? 2
                                      : 1;
    if (words.size() == valueWord + 1 && (IsDirective(first) || first == QLatin1StringView("bindpw")) &&
        !At(words[valueWord]).startsWith(u'=') && !At(words[valueWord]).startsWith(u':') &&
        !Credentials::KeptAsData(first, Unquoted(At(words[valueWord]))) &&
        !IsOneOf(Unquoted(At(words[valueWord])), {"true", "false", "yes", "no", "on", "off"})) {
      TakeWord(words, valueWord);
      return true;
    }
    return false;
  }

  // IPsec secrets (strongSwan's ipsec.secrets, Libreswan):
  // [ids] : PSK "secret", : EAP "pw", : XAUTH "pw", : NTLM "pw"; a key
  // file's pass phrase after it (: RSA key.pem "pass phrase").
  bool IpsecSecret(const Words& words) {
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
      if (At(words[i]) != QLatin1StringView(":")) continue;
      const QStringView type = At(words[i + 1]);
      if (IsOneOf(type, {"PSK", "EAP", "XAUTH", "NTLM"}))
        TakeWord(words, i + 2);
      else if (IsOneOf(type, {"RSA", "ECDSA", "BLISS", "PKCS8", "P12", "PKCS12", "PIN"}) && i + 3 < words.size())
        TakeWord(words, i + 3);
      return true;
    }
    return false;
  }

  // wpa_supplicant, hostapd and NetworkManager keyfiles: psk="pw", a
  // 64-hex psk=, sae_password=, wpa_passphrase=, the WEP keys, a private
  // key's password.
  bool WifiKey(const Words& words) {
    const QStringView first = At(words[0]);
    if (const qsizetype equals = first.indexOf(u'=');
        equals > 0 && IsOneOf(first.first(equals),
                              {"psk", "wpa_psk", "wpa_passphrase", "sae_password", "wep_key0", "wep_key1", "wep_key2",
                               "wep_key3", "wep-key0", "wep-key1", "wep-key2", "wep-key3", "private_key_passwd",
                               "private_key2_passwd", "private-key-password", "leap-password", "password-raw"})) {
      // (A keyfile's value runs to the end of its line, from the first word
      // after "=".)
      const qsizetype from = equals + 1 < first.size() ? words[0].start + equals + 1
                             : words.size() > 1        ? words[1].start
                                                       : words[0].end;
      TakeSetting({from, words.back().end});
      return true;
    }
    return false;
  }

  bool PasswdFileLine(const Words& words) {
    const QStringView first = At(words[0]);
    if (words.size() == 1) {
      // Dovecot's passwd-file: user:{SCHEME}password:uid:gid:...
      const qsizetype colon = first.indexOf(u':');
      if (colon > 0 && colon + 1 < first.size() && first.at(colon + 1) == u'{') {
        const qsizetype close = first.indexOf(u'}', colon);
        const QStringView scheme = close < 0 ? QStringView() : first.sliced(colon + 2, close - colon - 2);
        if (!scheme.isEmpty() && std::all_of(scheme.begin(), scheme.end(), [](QChar c) {
              return (c >= u'A' && c <= u'Z') || IsDigit(c) || c == u'-' || c == u'.';
            })) {
          qsizetype end = first.indexOf(u':', close);
          if (end < 0) end = first.size();
          if (end > close + 1) TakeHash(words[0].start + close + 1, words[0].start + end);
        }
      }
      HashByPlace(words[0]);
      return true;
    }
    return false;
  }

  // Samba's smbpasswd file: user:uid:LM hash:NT hash:[flags]:LCT-...
  bool SmbpasswdLine(const Words& words) { return Smbpasswd({words.front().start, words.back().end}); }

  // Postfix's sasl_passwd map: [relay]:587 user:password, relay:587
  // user:password, @domain user:password.
  bool RelayMap(const Words& words) {
    const QStringView first = At(words[0]);
    if (words.size() == 2 && IsRelay(first)) {
      const QStringView credentials = At(words[1]);
      const qsizetype colon = credentials.indexOf(u':');
      if (colon > 0 && colon + 1 < credentials.size()) TakePart(words[1].start + colon + 1, words[1].end, false);
      return true;
    }
    return false;
  }

  // PgBouncer's userlist.txt: "user" "password", a file of such lines
  // alone (two quoted words in other text are no password).
  bool PoolerUser(const Words& words) {
    if (IsUserlistLine(words) && EveryLine(&Reader::IsUserlistLine, mUserlist)) {
      TakeWord(words, 1);
      return true;
    }
    return false;
  }

  // PPP's chap-secrets and pap-secrets: client server secret [addresses],
  // the server most often "*".
  bool PppSecret(const Words& words) {
    const QStringView first = At(words[0]);
    if (words.size() >= 3 && words.size() <= 4 && At(words[1]) == QLatin1StringView("*") &&
        TextLexer::IsQuote(first.front()) && TextLexer::IsQuote(At(words[2]).front())) {
      TakeWord(words, 2);
      return true;
    }
    return false;
  }

  // Net-SNMP: createUser name auth-protocol auth-pass [priv-protocol
  // priv-pass]; the v1/v2c community strings of rocommunity,
  // rwcommunity (and their IPv6 forms) and com2sec name source community.
  bool SnmpCommunity(const Words& words) {
    const QStringView first = At(words[0]);
    if (first == QLatin1StringView("createUser") && words.size() >= 4) {
      TakeWord(words, 3);
      if (words.size() >= 6) TakeWord(words, 5);
      return true;
    }
    if (IsOneOf(first, {"rocommunity", "rwcommunity", "rocommunity6", "rwcommunity6"}) && words.size() >= 2) {
      TakeWord(words, 1);
      return true;
    }
    if (first == QLatin1StringView("com2sec") && words.size() == 4) {
      TakeWord(words, 3);
      return true;
    }
    return false;
  }

  // Squid: cache_peer ... login=user:password.
  bool SquidPeer(const Words& words) {
    const QStringView first = At(words[0]);
    if (first == QLatin1StringView("cache_peer")) {
      for (const Span& word : words) {
        const QStringView text = At(word);
        const qsizetype colon = text.indexOf(u':');
        if (text.startsWith(QLatin1StringView("login=")) && colon > 6 && colon + 1 < text.size())
          TakePart(word.start + colon + 1, word.end, false);
      }
      return true;
    }
    return false;
  }

  // NTP and chrony key files: id type key, a file of such lines alone
  // ("2 MD5 collisions" in a note is none).
  bool NtpKey(const Words& words) {
    if (IsNtpKeyLine(words) && EveryLine(&Reader::IsNtpKeyLine, mNtpKeys)) {
      TakeWord(words, 2);
      return true;
    }
    return false;
  }

  // A client's run-control file (.curlrc): user = "user:password",
  // proxy-user "user:password".
  bool RunControlUser(const Words& words) {
    const QStringView first = At(words[0]);
    if (IsOneOf(first, {"user", "proxy-user", "--user", "--proxy-user", "-u", "-U"}) &&
        (words.size() == 2 || (words.size() == 3 && At(words[1]) == QLatin1StringView("=")))) {
      const std::size_t value = words.size() - 1;
      {
        const QStringView text = Unquoted(At(words[value]));
        const qsizetype colon = text.indexOf(u':');
        const qsizetype from = words[value].start + (text.data() - At(words[value]).data()) + colon + 1;
        const QStringView password = colon < 0 ? QStringView() : text.sliced(colon + 1);
        // (user:group of a container, "1000:1000", is no password.)
        const bool ids = std::all_of(text.begin(), text.end(), [](QChar c) { return IsDigit(c) || c == u':'; });
        if (colon > 0 && !password.isEmpty() && !ids && !text.contains(QLatin1StringView("//")))
          TakePart(from, from + password.size(), text.size() < At(words[value]).size());
      }
      return true;
    }
    return false;
  }

  // HAProxy: a userlist's user NAME insecure-password pw, and stats auth
  // user:password.
  bool HaproxyUser(const Words& words) {
    const QStringView first = At(words[0]);
    if (first == QLatin1StringView("user")) {
      for (std::size_t i = 2; i + 1 < words.size(); ++i)
        if (At(words[i]) == QLatin1StringView("insecure-password") || At(words[i]) == QLatin1StringView("password"))
          TakeWord(words, i + 1);
    }
    if (first == QLatin1StringView("stats") && words.size() == 3 && At(words[1]) == QLatin1StringView("auth")) {
      const QStringView credentials = At(words[2]);
      const qsizetype colon = credentials.indexOf(u':');
      if (colon > 0 && colon + 1 < credentials.size()) TakePart(words[2].start + colon + 1, words[2].end, false);
      return true;
    }
    return false;
  }

  // Kickstart: rootpw [--plaintext | --iscrypted] pw, sshpw ... pw, and
  // --password on user, rootpw, sshpw and bootloader lines.
  bool Kickstart(const Words& words) {
    const QStringView first = At(words[0]);
    if (IsOneOf(first, {"rootpw", "sshpw", "user", "bootloader", "network"})) {
      for (std::size_t i = 1; i < words.size(); ++i) {
        const QStringView word = At(words[i]);
        for (const QLatin1StringView option : {QLatin1StringView("--password"), QLatin1StringView("--wpakey")}) {
          if (word.startsWith(option) && word.size() > option.size() && word.at(option.size()) == u'=')
            Take({words[i].start + option.size() + 1, words[i].end});
          else if (word == option && i + 1 < words.size())
            TakeWord(words, i + 1);
        }
      }
      // rootpw's and sshpw's password: the last word that is no option.
      // (A line of its own: rootpw pw, or with its options; "rootpw is
      // set" is prose.)
      const bool options = std::any_of(words.begin() + 1, words.end(),
                                       [&](Span w) { return At(w).startsWith(QLatin1StringView("--")); });
      if ((first == QLatin1StringView("rootpw") || first == QLatin1StringView("sshpw")) &&
          (options || words.size() == 2)) {
        for (std::size_t i = words.size(); i-- > 1;) {
          if (At(words[i]).startsWith(u'-')) continue;
          // (slapd.conf's rootpw {SSHA}hash keeps its scheme.)
          const qsizetype scheme = At(words[i]).startsWith(u'{') ? At(words[i]).indexOf(u'}') + 1 : 0;
          if (!At(words[i - 1]).startsWith(QLatin1StringView("--password")) && words[i].start + scheme < words[i].end)
            Take({words[i].start + scheme, words[i].end}, Mark::Ellipsis);
          break;
        }
      }
      return true;
    }
    return false;
  }

  // debconf answers (a preseed file): owner question password value,
  // whatever the question, as its type hides it (d-i
  // passwd/root-password password pw, passwd/user-password-again, ...).
  // The Wi-Fi keys of the network's questions are strings.
  bool DebconfAnswer(const Words& words) {
    if (words.size() >= 4 && At(words[1]).contains(u'/') &&
        (At(words[2]) == QLatin1StringView("password") ||
         (At(words[2]) == QLatin1StringView("string") &&
          (At(words[1]).endsWith(QLatin1StringView("/wireless_wpa")) ||
           At(words[1]).endsWith(QLatin1StringView("/wireless_wep")))))) {
      TakeRest(words, 3);
      return true;
    }
    return false;
  }

  // A Dockerfile's ENV NAME value (the form without "="): the value is
  // the rest of the line.
  bool DockerfileEnv(const Words& words) {
    const QStringView first = At(words[0]);
    if (Is(first, QLatin1StringView("ENV")) && words.size() >= 3 && !At(words[1]).contains(u'=') &&
        NamesSecret(At(words[1]), At(words[2]))) {
      TakeRest(words, 2);
      return true;
    }
    return false;
  }

  // IRC services: /msg NickServ IDENTIFY [account] password (also
  // PRIVMSG NickServ :IDENTIFY, /ns identify), and OPER name password.
  bool IrcLogin(const Words& words) {
    const QStringView first = At(words[0]);
    for (std::size_t i = 1; i + 1 < words.size(); ++i) {
      QStringView word = At(words[i]);
      if (word.startsWith(u':')) word = word.sliced(1);
      if (Is(word, QLatin1StringView("IDENTIFY")) && words.size() - i <= 3 &&
          (Is(At(words[i - 1]), QLatin1StringView("NickServ")) || (i == 1 && Is(first, QLatin1StringView("/ns"))))) {
        TakeWord(words, words.size() - 1);
        return true;
      }
    }
    if (first == QLatin1StringView("OPER") && words.size() == 3) {
      TakeWord(words, 2);
      return true;
    }
    return false;
  }

  // git's configuration file: extraheader = Authorization: Basic ...
  bool GitExtraHeader(const Words& words) {
    const QStringView first = At(words[0]);
    if (Is(first, QLatin1StringView("extraheader")) && words.size() >= 4 && At(words[1]) == QLatin1StringView("=")) {
      const QStringView header = At(words[2]);
      if (header.endsWith(u':') && Credentials::IsCredentialHeader(header.chopped(1)))
        TakeSetting({words[3].start, words.back().end});
      return true;
    }
    return false;
  }

  // isync's mbsync: Pass password.
  bool MailSyncPass(const Words& words) {
    const QStringView first = At(words[0]);
    if (mMailSync && first == QLatin1StringView("Pass") && words.size() == 2) {
      TakeWord(words, 1);
      return true;
    }
    return false;
  }

  // The hashes of a line of Samba's smbpasswd file, unless unset ("XXX...").
  bool Smbpasswd(Span line) {
    const QStringView text = At(line);
    if (!text.contains(QLatin1StringView(":["))) return false;
    const QStringList fields = text.toString().split(u':');
    // (A hash taken leaves "...", so the line reads as this file's when it
    // is cleaned again.)
    const auto hash = [](const QString& field) { return field.size() == 32 || field == QLatin1StringView("..."); };
    if (fields.size() < 6 || !hash(fields[2]) || !hash(fields[3]) || !fields[4].startsWith(u'[') ||
        fields[1].isEmpty() || !std::all_of(fields[1].begin(), fields[1].end(), IsDigit))
      return false;
    qsizetype at = line.start + fields[0].size() + 1 + fields[1].size() + 1;
    for (int i = 2; i <= 3; ++i) {
      if (fields[i] != QString(32, u'X')) TakeHash(at, at + fields[i].size(), Mark::Ellipsis);
      at += fields[i].size() + 1;
    }
    return true;
  }

  // A password hash by its place: htpasswd's user:hash, shadow's
  // user:hash:..., pgpool's pool_passwd user:md5....
  void HashByPlace(Span word) {
    const QStringView text = At(word);
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0) return;
    const QStringView user = text.first(colon);
    qsizetype end = text.indexOf(u':', colon + 1);
    if (end < 0) end = text.size();
    const QStringView hash = text.sliced(colon + 1, end - colon - 1);
    if (std::all_of(user.begin(), user.end(), [](QChar c) { return IsIdentifierChar(c) || c == u'-' || c == u'.'; }) &&
        IsHash(hash))
      TakeHash(word.start + colon + 1, word.start + end);
  }

  // A password hash as crypt(3), Apache and pgpool write one.
  static bool IsHash(QStringView hash) {
    for (const char* prefix : {"$1$", "$2a$", "$2b$", "$2y$", "$5$", "$6$", "$7$", "$y$", "$gy$", "$argon2", "$apr1$",
                               "$sha1$", "{SHA}", "{SSHA}", "SCRAM-SHA-256$"})
      if (hash.startsWith(QLatin1StringView(prefix)) && hash.size() > qsizetype(qstrlen(prefix)) + 4) return true;
    // pgpool's AES: base64 after "AES" ("cipher:AES256-GCM" is none).
    if (hash.startsWith(QLatin1StringView("AES")) && hash.size() >= 24 &&
        std::all_of(hash.begin() + 3, hash.end(),
                    [](QChar c) { return c.isLetterOrNumber() || c == u'+' || c == u'/' || c == u'='; }))
      return true;
    return hash.size() == 35 && hash.startsWith(QLatin1StringView("md5")) &&
           std::all_of(hash.begin() + 3, hash.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
  }

  // A configuration directive's name that holds a password: words joined
  // by "_", "." or "-", the last a password's.
  static bool IsDirective(QStringView name) {
    if (!std::any_of(name.begin(), name.end(), [](QChar c) { return c == u'_' || c == u'.' || c == u'-'; }) ||
        !std::all_of(name.begin(), name.end(), [](QChar c) { return IsIdentifierChar(c) || c == u'.' || c == u'-'; }))
      return false;
    const QStringList words = Credentials::NameParts(name);
    return !words.isEmpty() && IsOneOf(words.back(), {"pass", "passwd", "password", "pwd", "passphrase", "secret",
                                                      "psk", "authtok", "token"});
  }

  // A relay as Postfix's maps name one: [host] or [host]:port, host:port
  // with a mail submission port, @domain.
  static bool IsRelay(QStringView word) {
    if (word.startsWith(u'[')) {
      const qsizetype close = word.indexOf(u']');
      if (close < 2) return false;
      const QStringView port = word.sliced(close + 1);
      return port.isEmpty() ||
             (port.startsWith(u':') && port.size() > 1 && std::all_of(port.begin() + 1, port.end(), IsDigit));
    }
    if (word.startsWith(u'@')) return word.size() > 3 && word.contains(u'.') && !word.contains(u':');
    const qsizetype colon = word.lastIndexOf(u':');
    return colon > 0 && word.first(colon).contains(u'.') &&
           IsOneOf(word.sliced(colon + 1), {"25", "465", "587", "2525"});
  }

  const Reading& mReading;
  QStringView mText;
  std::vector<Span> mLines;
  bool mMailSync = false;  // an mbsync configuration
  // What EveryLine found of each file's shape, once asked.
  std::optional<bool> mUserlist, mNtpKeys;
  // Each line's words, once read.
  std::vector<std::optional<std::vector<Span>>> mWords;
};

}  // namespace

void Propose(const Reading& text) { Reader(text).Run(); }

}  // namespace ConfigCredentials
