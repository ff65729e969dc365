#include "tools/cleaner/SecretContainers.h"

#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/LegacyEdits.h"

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
    const qsizetype n = mText.size();
    for (qsizetype at = 0; at < n;) {
      const QChar c = mText.at(at);
      if (c == u'"' || c == u'\'') {
        const qsizetype end = StringEnd(at);
        Token(mText.sliced(at + 1, qMax<qsizetype>(0, end - at - 2)), true);
        at = end;
      } else if (c == u'/' && at + 1 < n && mText.at(at + 1) == u'/') {
        while (at < n && mText.at(at) != u'\n' && mText.at(at) != u'\r') ++at;
      } else if (c == u'/' && at + 1 < n && mText.at(at + 1) == u'*') {
        const qsizetype close = mText.indexOf(QLatin1StringView("*/"), at + 2);
        at = close < 0 ? n : close + 2;
      } else if (c == u'{' || c == u'[') {
        Frame frame{c == u'{', at, true, {}, {}, -1, false};
        if (!mFrames.empty()) {
          const Frame& parent = mFrames.back();
          frame.under = parent.object ? parent.member : QStringView();
          frame.inFields = frame.object && !parent.object && parent.under == QLatin1StringView("fields");
          frame.parent = parent.object ? parent.open : parent.parent;
        }
        if (frame.object) mObjects.push_back({at, frame.parent});
        mFrames.push_back(frame);
        ++at;
      } else if (c == u'}' || c == u']') {
        if (!mFrames.empty()) mFrames.pop_back();
        ++at;
      } else if (c == u':') {
        if (!mFrames.empty()) mFrames.back().name = false;
        ++at;
      } else if (c == u',') {
        if (!mFrames.empty()) {
          mFrames.back().name = true;
          mFrames.back().member = {};
        }
        ++at;
      } else if (c.isLetterOrNumber() || c == u'_' || c == u'$') {
        qsizetype end = at;
        while (end < n && (mText.at(end).isLetterOrNumber() || mText.at(end) == u'_' || mText.at(end) == u'$')) ++end;
        Token(mText.sliced(at, end - at), false);
        at = end;
      } else {
        ++at;
      }
    }
    // What a random_password resource holds, at any depth, is its own
    // (objects come in the order they open, a parent before its children).
    for (const auto& [open, parent] : mObjects) {
      const auto found = parent < 0 ? mKinds.constEnd() : mKinds.constFind(parent);
      if (found != mKinds.constEnd() && (*found & kRandomPassword)) mKinds[open] |= kRandomPassword;
    }
  }

 private:
  struct Frame {
    bool object;
    qsizetype open;
    bool name;           // the next token is a member's name
    QStringView member;  // the member being read
    QStringView under;   // the member the frame is the value of
    qsizetype parent;    // the object the frame stands in, or -1
    bool inFields;       // an object of a list under "fields"
  };

  // Past the string that opens at `at` (to the end when it does not close).
  qsizetype StringEnd(qsizetype at) const {
    const QChar quote = mText.at(at);
    for (qsizetype k = at + 1; k < mText.size(); ++k) {
      if (mText.at(k) == u'\\') {
        ++k;
        continue;
      }
      if (mText.at(k) == quote) return k + 1;
    }
    return mText.size();
  }

  void Token(QStringView token, bool string) {
    if (mFrames.empty() || !mFrames.back().object) return;
    Frame& frame = mFrames.back();
    if (frame.name) {
      frame.member = token;
      for (const Container& container : kContainers)
        if (Lists(container.marks, token)) mKinds[frame.open] |= container.kind;
      return;
    }
    for (const ValueMark& mark : kValueMarks)
      if (frame.member == mark.member && token == mark.value && string == mark.string &&
          (!mark.inFields || frame.inFields))
        mKinds[frame.open] |= mark.kind;
  }

  QStringView mText;
  QHash<qsizetype, unsigned>& mKinds;
  std::vector<Frame> mFrames;
  std::vector<std::pair<qsizetype, qsizetype>> mObjects;  // each object's "{" and its parent's
};

}  // namespace

JsonObjects::JsonObjects(QStringView text) {
  // Most texts hold none of the marks: they are not read at all.
  const bool marked = text.contains(QLatin1StringView("kind")) || text.contains(QLatin1StringView("kty")) ||
                      text.contains(QLatin1StringView("AccessorID")) || text.contains(QLatin1StringView("nonce")) ||
                      text.contains(QLatin1StringView("keys_")) || text.contains(QLatin1StringView("root_token")) ||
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
    qsizetype end = start;
    while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r') ++end;
    lines.push_back({start, end});
    if (end >= text.size()) break;
    start = end + (text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n' ? 2 : 1);
  }
  return lines;
}

qsizetype Indent(QStringView line) {
  qsizetype indent = 0;
  while (indent < line.size() && (line.at(indent) == u' ' || line.at(indent) == u'\t')) ++indent;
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

// The values of a YAML flow collection written on one line ("{a: b, c: d}",
// "[a, b]") go, each alone; its keys, brackets and commas stay. A value
// that is no collection goes whole.
void BlankFlow(QStringView text, qsizetype from, qsizetype to, LegacyEdits& edits) {
  if (from >= to || (text.at(from) != u'{' && text.at(from) != u'[')) {
    edits.Blank(text, from, to);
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
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u',' || c == u'}' || c == u']') {
      if (value >= 0) edits.Blank(text, value, at);
      value = list ? at + 1 : -1;
    } else if (c == u':' && value < 0 && (at + 1 >= to || text.at(at + 1).isSpace())) {
      value = at + 1;
    }
  }
  if (value >= 0) edits.Blank(text, value, to);
}

}  // namespace

QString WithoutManifestSecrets(const QString& text) {
  const QStringView view(text);
  if (!view.contains(QLatin1StringView("kind:")) || !view.contains(QLatin1StringView("Secret"))) return text;
  const std::vector<TextLine> lines = LinesOf(view);
  const auto lineAt = [&](std::size_t i) { return view.sliced(lines[i].start, lines[i].end - lines[i].start); };
  LegacyEdits edits;
  for (std::size_t first = 0; first < lines.size();) {
    // A document runs to the next "---" line.
    std::size_t last = first;
    while (last < lines.size() && !(last > first && lineAt(last).startsWith(QLatin1StringView("---")))) ++last;
    bool secret = false;
    for (std::size_t i = first; i < last && !secret; ++i) {
      QStringView kind = TopValue(lineAt(i), QLatin1StringView("kind")).value_or(QStringView());
      if (kind.size() >= 2 && (kind.front() == u'"' || kind.front() == u'\'') && kind.back() == kind.front())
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
      // A flow mapping on the same line ("data: {a: b}") goes whole; so do
      // the values of the block under it, whatever the line held, so that
      // cleaning it again reads the same block.
      if (!value.isEmpty()) {
        const qsizetype start = lines[i].start + (value.data() - line.data());
        BlankFlow(view, start, start + value.size(), edits);
      }
      // The block: each key keeps its name and loses its value; the lines of
      // a block scalar lose their text.
      qsizetype keyIndent = -1;
      for (std::size_t k = i + 1; k < last; ++k) {
        const QStringView member = lineAt(k);
        const qsizetype indent = Indent(member);
        if (indent == member.size()) continue;
        if (indent == 0) break;
        if (member.at(indent) == u'#') continue;
        if (keyIndent < 0) keyIndent = indent;
        const qsizetype start = lines[k].start;
        if (indent > keyIndent) {
          edits.Blank(view, start + indent, lines[k].end);
          continue;
        }
        // A key as a Secret's keys are written (letters, digits, "-", "_"
        // and "."), then its colon. Any other line of the keys' level keeps
        // its first character, so that it still sets where the keys stand
        // when the text is cleaned again, whatever cleaning left of it.
        qsizetype separator = indent;
        while (separator < member.size() && (member.at(separator).isLetterOrNumber() || member.at(separator) == u'-' ||
                                             member.at(separator) == u'_' || member.at(separator) == u'.'))
          ++separator;
        if (separator == indent || separator >= member.size() || member.at(separator) != u':') {
          edits.Blank(view, start + indent + 1, lines[k].end);
          continue;
        }
        const QStringView kept = member.sliced(separator + 1).trimmed();
        if (kept.isEmpty() || IsBlockIndicator(kept)) continue;
        edits.Blank(view, start + separator + 1, lines[k].end);
      }
    }
    first = last;
  }
  return edits.Apply(text);
}

QString WithoutEmbeddedManifests(const QString& text) {
  if (!text.contains(QLatin1StringView("Secret")) || !text.contains(QLatin1StringView("kind"))) return text;
  const QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.startsWith(u'{') && trimmed.endsWith(u'}'))
    return Credentials::WithoutJsonCredentials(text).value_or(text);
  // A manifest written on one line of a text (kubectl's annotation under
  // a YAML manifest's metadata).
  QString clean;
  qsizetype copied = 0;
  for (const TextLine& line : LinesOf(text)) {
    const QStringView content = QStringView(text).sliced(line.start, line.end - line.start).trimmed();
    if (!content.startsWith(u'{') || !content.endsWith(u'}') || !content.contains(QLatin1StringView("Secret")))
      continue;
    const qsizetype start = content.data() - text.data();
    const std::optional<QString> json = Credentials::WithoutJsonCredentials(content.toString());
    if (!json || *json == content) continue;
    clean += QStringView(text).sliced(copied, start - copied);
    clean += *json;
    copied = start + content.size();
  }
  if (copied == 0) return text;
  clean += QStringView(text).sliced(copied);
  return clean;
}

ShortFields ReadShortFields(QStringView text, QStringView separators) {
  ShortFields fields;
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && !separators.contains(text.at(end))) ++end;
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
