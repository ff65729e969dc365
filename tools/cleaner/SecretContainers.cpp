#include "tools/cleaner/SecretContainers.h"

#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/JsonLexer.h"
#include "tools/cleaner/PlacedValues.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <algorithm>
#include <utility>
#include <optional>
#include <vector>

namespace SecretContainers {

namespace {

// What an object is, by a member it holds.
enum Kind : unsigned {
  kSecretManifest = 1,      // "kind": "Secret"
  kJsonWebKey = 2,          // "kty"
  kUnsealKeys = 4,          // a secret store's init or rekey response
  kAclToken = 8,            // "AccessorID"
  kNonce = 16,              // "nonce"
  kRandomPassword = 32,     // "type": "random_password", and every object inside it
  kHiddenParameter = 64,    // "NoEcho": true
  kSecureString = 128,      // "type": "secureString"
  kHiddenField = 256,       // "type": 1 in a list under "fields"
  kHiddenValue = 512,       // a variable marked secret, masked or sensitive
  kSecureParameter = 1024,  // "Type": "SecureString"
  kConcealed = 2048,        // "k": "concealed"
  kKeyWithId = 4096,        // "kid"
};

// The kinds a member's value decides ("kind": "Secret"), rather than the
// member's presence.
struct ValueMark {
  Kind kind;
  QLatin1StringView member;
  QLatin1StringView value;
  bool string;    // the value is written as a string (else as a number or a literal)
  bool inFields;  // only in an object of a list under "fields"
};

const ValueMark kValueMarks[] = {
    // Kubernetes: a Secret's manifest.
    {kSecretManifest, QLatin1StringView("kind"), QLatin1StringView("Secret"), true, false},
    // Terraform state: the random provider's random_password keeps the
    // password it made in "result" (and its bcrypt hash) in clear.
    {kRandomPassword, QLatin1StringView("type"), QLatin1StringView("random_password"), true, false},
    // AWS CloudFormation: a NoEcho parameter's Default.
    {kHiddenParameter, QLatin1StringView("NoEcho"), QLatin1StringView("true"), false, false},
    {kHiddenParameter, QLatin1StringView("NoEcho"), QLatin1StringView("true"), true, false},
    // Azure Resource Manager templates: a secureString parameter's
    // defaultValue.
    {kSecureString, QLatin1StringView("type"), QLatin1StringView("secureString"), true, false},
    {kSecureString, QLatin1StringView("type"), QLatin1StringView("securestring"), true, false},
    // Bitwarden's JSON export: a custom field of type 1 is hidden.
    {kHiddenField, QLatin1StringView("type"), QLatin1StringView("1"), false, true},
    // Variables whose value is hidden: Postman's environments ("type":
    // "secret"), GitLab CI/CD variables ("masked": true), Azure DevOps
    // variable groups ("isSecret": true), Terraform Cloud variables and
    // Terraform's outputs ("sensitive": true).
    {kHiddenValue, QLatin1StringView("type"), QLatin1StringView("secret"), true, false},
    {kHiddenValue, QLatin1StringView("masked"), QLatin1StringView("true"), false, false},
    {kHiddenValue, QLatin1StringView("isSecret"), QLatin1StringView("true"), false, false},
    {kHiddenValue, QLatin1StringView("sensitive"), QLatin1StringView("true"), false, false},
    // Enpass's export ("sensitive": 1), and a form's field of type
    // password as browsers' and form tools' JSON describe one.
    {kHiddenValue, QLatin1StringView("sensitive"), QLatin1StringView("1"), false, false},
    {kHiddenValue, QLatin1StringView("type"), QLatin1StringView("password"), true, false},
    // AWS Systems Manager: a SecureString parameter read with decryption.
    {kSecureParameter, QLatin1StringView("Type"), QLatin1StringView("SecureString"), true, false},
    // 1Password's 1PIF export: a concealed field's value.
    {kConcealed, QLatin1StringView("k"), QLatin1StringView("concealed"), true, false},
};

// The members that make an object what it is, and the members they make
// secret.
struct Container {
  Kind kind;
  QLatin1StringView marks;    // member names, separated by spaces (none for the kinds kValueMarks tells)
  QLatin1StringView secrets;  // the members that are secrets whole
};

const Container kContainers[] = {
    // Kubernetes: a Secret's data (base64) and stringData (plain), and a
    // ConfigMap's binaryData when the kind is Secret.
    {kSecretManifest, QLatin1StringView(), QLatin1StringView("data stringData binaryData")},
    // JSON Web Key (RFC 7517, RFC 7518 section 6): the private exponent and
    // the primes of an RSA key, the private key of an EC or OKP key, a
    // symmetric key, and further primes.
    {kJsonWebKey, QLatin1StringView("kty"), QLatin1StringView("d p q dp dq qi k oth")},
    // A key of a JSON Web Key Set written without its type: its symmetric
    // key beside its id.
    {kKeyWithId, QLatin1StringView("kid"), QLatin1StringView("k")},
    // HashiCorp Vault (and OpenBao): sys/init, sys/rekey and `operator
    // init -format=json` give the unseal or recovery keys and the root
    // token.
    {kUnsealKeys,
     QLatin1StringView("keys_base64 unseal_keys_b64 unseal_keys_hex recovery_keys_b64 recovery_keys_base64 "
                       "recovery_keys_hex root_token"),
     QLatin1StringView("keys keys_base64 keys_hex unseal_keys_b64 unseal_keys_hex recovery_keys recovery_keys_b64 "
                       "recovery_keys_base64 recovery_keys_hex root_token")},
    // HashiCorp Consul and Nomad ACL tokens: the SecretID beside the
    // AccessorID is the token.
    {kAclToken, QLatin1StringView("AccessorID"), QLatin1StringView("SecretID")},
    // A key sent with its nonce: Vault's generate-root, rekey and unseal
    // progress, and symmetric encryption calls.
    {kNonce, QLatin1StringView("nonce"), QLatin1StringView("key")},
    // The kinds their values decide (kValueMarks).
    {kRandomPassword, QLatin1StringView(), QLatin1StringView("result bcrypt_hash")},
    {kHiddenParameter, QLatin1StringView(), QLatin1StringView("Default")},
    {kSecureString, QLatin1StringView(), QLatin1StringView("defaultValue")},
    {kHiddenField, QLatin1StringView(), QLatin1StringView("value")},
    {kHiddenValue, QLatin1StringView(), QLatin1StringView("value")},
    {kSecureParameter, QLatin1StringView(), QLatin1StringView("Value")},
    {kConcealed, QLatin1StringView(), QLatin1StringView("v")},
    // 1Password's 1PUX export: a field's value under "concealed".
    {kConcealed, QLatin1StringView("concealed"), QLatin1StringView("concealed")},
};

bool Lists(QLatin1StringView words, QStringView word) {
  if (words.isEmpty()) return false;
  for (qsizetype start = 0; start < words.size();) {
    qsizetype end = start;
    while (end < words.size() && words.at(end) != QLatin1Char(' ')) ++end;
    if (word == words.sliced(start, end - start)) return true;
    start = end + 1;
  }
  return false;
}

// Names and texts as written: an escape in them is kept as it stands, so
// a name written with one does not mark its object.
class Reader {
 public:
  Reader(QStringView text, QHash<qsizetype, unsigned>& kinds) : mText(text), mKinds(kinds) {}

  void Run() {
    JsonLexer::Walk(mText, 0, -1, *this);
    // What a random_password resource holds, at any depth, is its own
    // (objects come in the order they open, a parent before its children).
    for (const auto& [open, parent] : mObjects) {
      const auto found = parent < 0 ? mKinds.constEnd() : mKinds.constFind(parent);
      if (found != mKinds.constEnd() && (*found & kRandomPassword)) mKinds[open] |= kRandomPassword;
    }
  }

  // (JsonLexer::Walk's visitor.)
  void Open(qsizetype at, bool object) {
    Frame frame{object, at, {}, {}, -1, false};
    if (!mFrames.empty()) {
      const Frame& parent = mFrames.back();
      frame.under = parent.object ? parent.member : QStringView();
      frame.inFields = frame.object && !parent.object && parent.under == QLatin1StringView("fields");
      frame.parent = parent.object ? parent.open : parent.parent;
    }
    if (frame.object) mObjects.push_back({at, frame.parent});
    mFrames.push_back(frame);
  }
  void Close() { mFrames.pop_back(); }
  void Name(const JsonLexer::Tokens::Token& token) {
    Frame& frame = mFrames.back();
    frame.member = JsonLexer::Written(mText, token);
    for (const Container& container : kContainers)
      if (Lists(container.marks, frame.member)) mKinds[frame.open] |= container.kind;
  }
  void Value(const JsonLexer::Tokens::Token& token) {
    if (mFrames.empty() || !mFrames.back().object) return;
    const Frame& frame = mFrames.back();
    const QStringView value = JsonLexer::Written(mText, token);
    const bool string = token.kind == JsonLexer::Tokens::Kind::String;
    for (const ValueMark& mark : kValueMarks)
      if (frame.member == mark.member && value == mark.value && string == mark.string &&
          (!mark.inFields || frame.inFields))
        mKinds[frame.open] |= mark.kind;
  }

 private:
  struct Frame {
    bool object;
    qsizetype open;
    QStringView member;  // the member being read
    QStringView under;   // the member the frame is the value of
    qsizetype parent;    // the object the frame stands in, or -1
    bool inFields;       // an object of a list under "fields"
  };

  QStringView mText;
  QHash<qsizetype, unsigned>& mKinds;
  std::vector<Frame> mFrames;
  std::vector<std::pair<qsizetype, qsizetype>> mObjects;  // each object's "{" and its parent's
};

}  // namespace

JsonObjects::JsonObjects(QStringView text) {
  // Most texts hold none of the marks: they are not read at all.
  const bool marked = text.contains(QLatin1StringView("kind")) || text.contains(QLatin1StringView("kty")) ||
                      text.contains(QLatin1StringView("kid")) || text.contains(QLatin1StringView("AccessorID")) ||
                      text.contains(QLatin1StringView("nonce")) || text.contains(QLatin1StringView("keys_")) ||
                      text.contains(QLatin1StringView("root_token")) ||
                      text.contains(QLatin1StringView("random_password")) ||
                      text.contains(QLatin1StringView("NoEcho")) ||
                      text.contains(QLatin1StringView("securestring"), Qt::CaseInsensitive) ||
                      text.contains(QLatin1StringView("\"fields\"")) || text.contains(QLatin1StringView("secret")) ||
                      text.contains(QLatin1StringView("masked")) || text.contains(QLatin1StringView("isSecret")) ||
                      text.contains(QLatin1StringView("sensitive")) || text.contains(QLatin1StringView("concealed")) ||
                      (text.contains(QLatin1StringView("\"password\"")) && text.contains(QLatin1StringView("type")));
  if (marked) Reader(text, mKinds).Run();
}

bool JsonObjects::HoldsSecret(qsizetype open, QStringView name) const {
  const auto found = mKinds.constFind(open);
  if (found == mKinds.constEnd()) return false;
  for (const Container& container : kContainers)
    if ((*found & container.kind) && Lists(container.secrets, name)) return true;
  return false;
}

bool IsPrivateKeyPart(QStringView parent, QStringView name) {
  // A prefix ("ds:") names the namespace only.
  parent = parent.sliced(parent.lastIndexOf(u':') + 1);
  name = name.sliced(name.lastIndexOf(u':') + 1);
  // .NET's RSA.ToXmlString(true): the private exponent and the primes with
  // their exponents and coefficient.
  if (parent == QLatin1StringView("RSAKeyValue")) return Lists(QLatin1StringView("D P Q DP DQ InverseQ"), name);
  // .NET's DSA.ToXmlString(true): the private key.
  if (parent == QLatin1StringView("DSAKeyValue")) return name == QLatin1StringView("X");
  return false;
}

namespace {

// One line of a text, without its line end.
struct TextLine {
  qsizetype start;
  qsizetype end;
};

std::vector<TextLine> LinesOf(QStringView text) {
  std::vector<TextLine> lines;
  for (qsizetype start = 0; start <= text.size();) {
    const qsizetype end = TextLexer::LineEnd(text, start);
    lines.push_back({start, end});
    if (end >= text.size()) break;
    start = TextLexer::NextLine(text, end);
  }
  return lines;
}

qsizetype Indent(QStringView line) {
  qsizetype indent = 0;
  while (indent < line.size() && TextLexer::IsBlank(line.at(indent))) ++indent;
  return indent;
}

// The value of a top-level "key: value" line (empty when there is none),
// or nothing when the line is not one for `key`.
std::optional<QStringView> TopValue(QStringView line, QLatin1StringView key) {
  if (!line.startsWith(key) || line.size() <= key.size() || line.at(key.size()) != u':') return std::nullopt;
  QStringView value = line.sliced(key.size() + 1);
  const qsizetype comment = value.indexOf(QLatin1StringView(" #"));
  if (comment >= 0) value = value.first(comment);
  return value.trimmed();
}

bool IsBlockIndicator(QStringView value) {
  return value == u"|" || value == u">" || value == u"|-" || value == u">-" || value == u"|+" || value == u">+";
}

}  // namespace

namespace {

using TextLexer::IsQuote;

// What follows `at` on its line.
QStringView RestOfLine(QStringView text, qsizetype at) { return text.sliced(at, TextLexer::LineEnd(text, at) - at); }

// The scalar [from, to) of a manifest's data, blanks around it left out:
// the content of its quotes when quoted, else the value itself as `plain`
// (a word in a collection, the rest of a key's line), when it is one value
// of that kind (a plain value of several words is no word); a reference to where the secret is kept ("{{
// .Values.password }}", "${DB_PASSWORD}") stays, and so does a value a
// chart's template writes from its values with text around them
// ("postgres://{{ .Values.user }}:{{ .Values.password }}@db/app").
void ProposeScalar(const Reading& reading, qsizetype from, qsizetype to, ValueKind plain) {
  const QStringView text = reading.Text();
  while (from < to && text.at(from).isSpace()) ++from;
  while (to > from && text.at(to - 1).isSpace()) --to;
  if (from == to) return;
  const bool quoted = IsQuote(text.at(from));
  if (quoted && (to - from < 3 || text.at(to - 1) != text.at(from))) return;
  const qsizetype valueFrom = quoted ? from + 1 : from;
  const qsizetype valueTo = quoted ? to - 1 : to;
  const QStringView value = text.sliced(valueFrom, valueTo - valueFrom);
  if (!WrittenValues::IsWritten(value, RestOfLine(text, to))) return;
  if (const qsizetype open = value.indexOf(QLatin1StringView("{{"));
      open >= 0 && value.indexOf(QLatin1StringView("}}"), open) >= 0)
    return;
  const ValueKind kind = quoted ? ValueKind::Quoted : plain;
  // (Several words where one is read are no value of a kind, and stay.)
  if (kind == ValueKind::Word && !PlacedValues::IsWord(text, valueFrom, valueTo)) return;
  reading.Take(valueFrom, valueTo, kind);
}

// The values of a YAML flow collection written on one line ("{a: b, c: d}",
// "[a, b]"), each a value of its own; its keys, brackets and commas stay.
// A value that is no collection is the rest of its line.
void ProposeFlow(const Reading& reading, qsizetype from, qsizetype to) {
  const QStringView text = reading.Text();
  if (from >= to || (text.at(from) != u'{' && text.at(from) != u'[') ||
      WrittenValues::IsReference(text.sliced(from, to - from))) {
    ProposeScalar(reading, from, to, ValueKind::Setting);
    return;
  }
  // Where the current item's value begins: at once in a list, after ": "
  // in a mapping; -1 while a mapping's key is read.
  const bool list = text.at(from) == u'[';
  qsizetype value = list ? from + 1 : -1;
  QChar quote;
  for (qsizetype at = from + 1; at < to; ++at) {
    const QChar c = text.at(at);
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == u',' || c == u'}' || c == u']') {
      if (value >= 0) ProposeScalar(reading, value, at, ValueKind::Word);
      value = list ? at + 1 : -1;
    } else if (c == u':' && value < 0 && (at + 1 >= to || text.at(at + 1).isSpace())) {
      value = at + 1;
    }
  }
  if (value >= 0) ProposeScalar(reading, value, to, ValueKind::Word);
}

// Where the key of a data member ends (at its colon), or -1 when the line
// from `at` is no key: a key as a Secret's keys are written (letters,
// digits, "-", "_" and "."), or in quotes.
qsizetype KeyEnd(QStringView line, qsizetype at) {
  qsizetype end = at;
  if (at < line.size() && IsQuote(line.at(at))) {
    end = line.indexOf(line.at(at), at + 1);
    if (end < 0) return -1;
    ++end;
  } else {
    while (end < line.size() &&
           (line.at(end).isLetterOrNumber() || line.at(end) == u'-' || line.at(end) == u'_' || line.at(end) == u'.'))
      ++end;
    if (end == at) return -1;
  }
  return end < line.size() && line.at(end) == u':' ? end : -1;
}

}  // namespace

void ProposeManifestSecrets(const Reading& reading) {
  const QStringView view = reading.Text();
  if (!view.contains(QLatin1StringView("kind:")) || !view.contains(QLatin1StringView("Secret"))) return;
  const std::vector<TextLine> lines = LinesOf(view);
  const auto lineAt = [&](std::size_t i) { return view.sliced(lines[i].start, lines[i].end - lines[i].start); };
  for (std::size_t first = 0; first < lines.size();) {
    // A document runs to the next "---" line.
    std::size_t last = first;
    while (last < lines.size() && !(last > first && lineAt(last).startsWith(QLatin1StringView("---")))) ++last;
    bool secret = false;
    for (std::size_t i = first; i < last && !secret; ++i) {
      QStringView kind = TopValue(lineAt(i), QLatin1StringView("kind")).value_or(QStringView());
      if (kind.size() >= 2 && IsQuote(kind.front()) && kind.back() == kind.front())
        kind = kind.sliced(1, kind.size() - 2);
      secret = kind == QLatin1StringView("Secret");
    }
    for (std::size_t i = first; secret && i < last; ++i) {
      const QStringView line = lineAt(i);
      std::optional<QStringView> found;
      for (QLatin1StringView key :
           {QLatin1StringView("data"), QLatin1StringView("stringData"), QLatin1StringView("binaryData")}) {
        found = TopValue(line, key);
        if (found) break;
      }
      if (!found) continue;
      const QStringView value = *found;
      // A value on the same line ("data: {a: b}"); the block under it is
      // read whatever the line held, so that cleaning it again reads the
      // same block.
      if (!value.isEmpty()) {
        const qsizetype start = lines[i].start + (value.data() - line.data());
        ProposeFlow(reading, start, start + value.size());
      }
      // The block: each key keeps its name and loses its value.
      qsizetype keyIndent = -1;
      // Whether the last key's value stands on the lines below it (a block
      // scalar's, or a plain value that goes on there), and the first and
      // last of them: they go as one block, with the blank lines before it
      // (the line above a block is its key's).
      std::size_t belowLine = 0;
      std::size_t belowLast = 0;
      std::size_t belowCount = 0;
      const auto takeBelow = [&] {
        if (belowCount > 0)
          reading.Take(lines[belowLine].start + Indent(lineAt(belowLine)), lines[belowLast].end, ValueKind::BlockLines);
        belowCount = 0;
      };
      for (std::size_t k = i + 1; k < last; ++k) {
        const QStringView member = lineAt(k);
        const qsizetype indent = Indent(member);
        if (indent == member.size()) continue;
        if (indent == 0) break;
        if (member.at(indent) == u'#') continue;
        if (keyIndent < 0) keyIndent = indent;
        const qsizetype start = lines[k].start;
        if (indent > keyIndent) {
          if (belowCount++ == 0)
            for (belowLine = k; belowLine > i + 1 && Indent(lineAt(belowLine - 1)) == lineAt(belowLine - 1).size();)
              --belowLine;
          belowLast = k;
          continue;
        }
        takeBelow();
        const qsizetype colon = KeyEnd(member, indent);
        if (colon < 0) {
          // Any other line of the keys' level keeps its first character,
          // so that it still sets where the keys stand when the text is
          // cleaned again; what follows it goes when it is one word.
          ProposeScalar(reading, start + indent + 1, lines[k].end, ValueKind::Word);
          continue;
        }
        QStringView kept = member.sliced(colon + 1);
        const qsizetype comment = kept.indexOf(QLatin1StringView(" #"));
        if (comment >= 0) kept = kept.first(comment);
        if (kept.trimmed().isEmpty() || IsBlockIndicator(kept.trimmed())) continue;
        ProposeFlow(reading, start + colon + 1 + Indent(kept), start + colon + 1 + kept.size());
      }
      takeBelow();
    }
    first = last;
  }
}

namespace {

// What stands in a JSON value (as people write JSON: comments, single
// quotes, names without quotes) that its container makes secret goes:
// each string as its content, each number as a word that becomes 0; true,
// false and null stay. A string that holds a manifest written as JSON is
// read through its escapes.
class JsonSecrets {
 public:
  JsonSecrets(const Reading& reading, qsizetype from, qsizetype to)
      : mReading(reading), mText(reading.Text()), mFrom(from), mTo(to), mObjects(mText.sliced(from, to - from)) {}

  void Run() { JsonLexer::Walk(mText, mFrom, mTo, *this); }

  // (JsonLexer::Walk's visitor.)
  void Open(qsizetype at, bool object) { mFrames.push_back({object, at, {}, ValueIsSecret()}); }
  void Close() { mFrames.pop_back(); }
  void Name(const JsonLexer::Tokens::Token& token) { mFrames.back().member = JsonLexer::Written(mText, token); }
  void Value(const JsonLexer::Tokens::Token& token) {
    if (token.kind == JsonLexer::Tokens::Kind::String)
      String(token);
    else
      Word(token.from, token.to);
  }

 private:
  struct Frame {
    bool object;
    qsizetype open;
    QStringView member;  // the member being read
    bool secret;         // everything in it is secret
  };

  // True when the value read next is secret, by its member or what holds it.
  bool ValueIsSecret() const {
    if (mFrames.empty()) return false;
    const Frame& frame = mFrames.back();
    return frame.secret || (frame.object && mObjects.HoldsSecret(frame.open - mFrom, frame.member));
  }

  // A string value (that does not close: nothing).
  void String(const JsonLexer::Tokens::Token& token) {
    if (token.to - token.from < 2 || mText.at(token.to - 1) != mText.at(token.from)) return;
    const qsizetype from = token.from + 1;
    const qsizetype close = token.to - 1;
    const QStringView content = mText.sliced(from, close - from);
    if (ValueIsSecret()) {
      // (A "$" in a JSON string is a character.)
      if (WrittenValues::IsWritten(content, {}, {.expandsVariables = false}) && close > from)
        Credentials::ProposeJsonString(mReading, from, close);
    } else if (content.contains(QLatin1StringView("\\\"")) && content.contains(QLatin1StringView("Secret")) &&
               content.contains(QLatin1StringView("kind"))) {
      ProposeEmbeddedManifests(mReading.Decoded(from, close, Escapes::Json));
    }
  }

  // A value written without quotes.
  void Word(qsizetype from, qsizetype to) {
    const QStringView word = mText.sliced(from, to - from);
    if (!ValueIsSecret() || word == QLatin1StringView("true") || word == QLatin1StringView("false") ||
        word == QLatin1StringView("null"))
      return;
    // (What a value taken out left, "...", is no value.)
    if (!WrittenValues::IsWritten(word, {}, {.expandsVariables = false})) return;
    const qsizetype digit = word.front() == u'-' || word.front() == u'+' || word.front() == u'.' ? 1 : 0;
    const bool number = digit < word.size() && word.at(digit).isDigit();
    // (A word that holds what ends a word in text is none of one kind.)
    if (PlacedValues::IsWord(mText, from, to))
      mReading.Take(from, to, ValueKind::Word, number ? Mark::Zero : Mark::Auto);
  }

  const Reading& mReading;
  QStringView mText;
  qsizetype mFrom;
  qsizetype mTo;
  JsonObjects mObjects;
  std::vector<Frame> mFrames;
};

bool OpensAndClosesObject(QStringView text) {
  const QStringView trimmed = text.trimmed();
  return trimmed.startsWith(u'{') && trimmed.endsWith(u'}');
}

}  // namespace

void ProposeEmbeddedManifests(const Reading& reading) {
  const QStringView text = reading.Text();
  if (!text.contains(QLatin1StringView("Secret")) || !text.contains(QLatin1StringView("kind"))) return;
  if (OpensAndClosesObject(text)) {
    JsonSecrets(reading, 0, text.size()).Run();
    return;
  }
  // A manifest written on one line of a text (kubectl's annotation under
  // a YAML manifest's metadata).
  for (const TextLine& line : LinesOf(text)) {
    const QStringView content = text.sliced(line.start, line.end - line.start);
    if (!OpensAndClosesObject(content) || !content.contains(QLatin1StringView("Secret"))) continue;
    JsonSecrets(reading, line.start, line.end).Run();
  }
}

ShortFields ReadShortFields(QStringView text, QStringView separators) {
  ShortFields fields;
  // (Most texts hold neither field: a short name stands before a "=".)
  if (!text.contains(u'=')) return fields;
  const auto separates = [separators](QChar c) {
    for (QChar s : separators)
      if (s == c) return true;
    return false;
  };
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && !separates(text.at(end))) ++end;
    const QStringView pair = text.sliced(start, end - start);
    const qsizetype equals = pair.indexOf(u'=');
    const QStringView name = equals < 0 ? QStringView() : pair.first(equals).trimmed();
    fields.user = fields.user || name == QLatin1StringView("u");
    fields.salt = fields.salt || name == QLatin1StringView("s");
    start = end + 1;
  }
  return fields;
}

bool IsShortCredential(QStringView name, ShortFields fields) {
  return fields.user && (name == QLatin1StringView("p") || (fields.salt && name == QLatin1StringView("t")));
}

}  // namespace SecretContainers
