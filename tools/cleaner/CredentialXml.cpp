#include "tools/cleaner/CredentialXml.h"

#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/LoginCalls.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <algorithm>
#include <vector>

namespace Credentials {

namespace {

// True for a member that holds the value of a pair whose namer had
// `prefix` ("ParameterValue" beside "ParameterKey").
bool HoldsPairValue(QStringView name, const QString& prefix) {
  const PairMember member = FieldPairMemberOf(name);
  return member.role == PairRole::Holds && member.prefix == prefix;
}

class XmlCleaner {
 public:
  XmlCleaner(const Reading& reading, qsizetype stopAfter, bool pathNamed)
      : mReading(reading), mText(reading.Text()), mEnd(mText.size()), mStopAfter(stopAfter), mPathNamed(pathNamed) {
    mContext.entities = true;
    mContext.awsKeyId = SecretFormats::HoldsAwsKeyId(mText);
  }

  // Where reading stopped (-1: the whole), or nothing when the text is not
  // well-formed enough to be read.
  std::optional<qsizetype> Run() {
    if (mAt < mEnd && mText[mAt] == QChar(0xFEFF)) Copy(1);
    bool element = false;
    while (mAt < mEnd) {
      if (mStopAfter >= 0 && mAt > mStopAfter) return mAt;
      if (mText[mAt] != u'<') {
        if (!Text()) return std::nullopt;
        continue;
      }
      bool ok = false;
      if (At("<?"))
        ok = CopyThrough(QLatin1StringView("?>"));
      else if (At("<!--"))
        ok = Comment();
      else if (At("<![CDATA["))
        ok = CData();
      else if (At("<!"))
        ok = Declaration();
      else if (At("</"))
        ok = EndTag();
      else
        ok = element = StartTag();
      if (!ok) return std::nullopt;
    }
    if (!element || !mOpen.empty()) return std::nullopt;
    return -1;
  }

 private:
  struct Open {
    QString name;
    // Everything inside is a credential's.
    bool secret = false;
    // A group's name: the text it holds itself is a credential.
    bool group = false;
    // A child <name> or <key> named a credential: the <value> beside it is
    // one (<property><name>db.password</name><value>...</value></property>),
    // or the member of any naming with the namer's prefix
    // (<ParameterKey> and <ParameterValue>).
    bool pairSecret = false;
    QString pairPrefix = {};
    // A property list's <dict> whose last <key> named a credential: the
    // element after it holds its value (<key>Password</key><string>...).
    bool nextSecret = false;
  };

  // How far the parameters of a call are read ahead, to find where its
  // password stands; past it every parameter goes.
  static constexpr qsizetype kLookAhead = qsizetype(1) << 20;

  bool At(const char* literal) const { return mText.sliced(mAt).startsWith(QLatin1StringView(literal)); }

  void Copy(qsizetype length) { mAt += length; }

  bool CopyThrough(QLatin1StringView close) {
    const qsizetype end = mText.indexOf(close, mAt + 2);
    if (end < 0) return false;
    Copy(end + close.size() - mAt);
    return true;
  }

  void SkipSpace() {
    while (mAt < mEnd && mText[mAt].isSpace()) ++mAt;
  }

  bool InSecret() const { return !mOpen.empty() && mOpen.back().secret; }
  bool InSecretText() const { return !mOpen.empty() && (mOpen.back().secret || mOpen.back().group); }

  static bool IsXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

  // A secret's text [from, to) goes, the white space around it kept.
  void TakeText(qsizetype from, qsizetype to) {
    while (from < to && IsXmlSpace(mText[from])) ++from;
    while (to > from && IsXmlSpace(mText[to - 1])) --to;
    if (from < to) mReading.Take(from, to, ValueKind::ElementText);
  }

  // A value as it is stored, for judging what it names.
  QString Stored(QStringView value) const { return WithoutValueCredentials(value.toString(), mContext); }

  // Character data up to the next tag: dropped inside a credential element,
  // but for white space alone, which keeps the element's layout; outside
  // every element only white space may stand.
  bool Text() {
    qsizetype end = mText.indexOf(QLatin1Char('<'), mAt);
    if (end < 0) end = mEnd;
    const QStringView text = mText.sliced(mAt, end - mAt);
    if (mOpen.empty() && !text.trimmed().isEmpty()) return false;
    const QString name = mOpen.empty() ? QString() : mOpen.back().name;
    if (std::all_of(text.begin(), text.end(), IsXmlSpace)) {
    } else if (!InSecretText() || KeptAsData(name, text)) {
      ProposeValue(mReading.Mid(mAt, end), mContext);
    } else if (WrittenValues::IsWritten(text.trimmed(), {})) {
      TakeText(mAt, end);
    }
    // A <name> or <key> that names a credential, judged as it is stored.
    if (mOpen.size() >= 2 && !InSecretText()) {
      const PairMember naming = FieldPairMemberOf(name);
      if (naming.role == PairRole::Names && IsCredentialName(Stored(text).trimmed())) {
        mOpen[mOpen.size() - 2].pairSecret = true;
        mOpen[mOpen.size() - 2].pairPrefix = naming.prefix;
      }
    }
    if (mOpen.size() >= 2 && name == QLatin1StringView("key") && mOpen[mOpen.size() - 2].name == u"dict")
      mOpen[mOpen.size() - 2].nextSecret = !InSecretText() && IsCredentialName(Stored(text).trimmed());
    // The method of an XML-RPC call says where its password stands.
    if (mOpen.size() == 2 && name == QLatin1StringView("methodName") &&
        mOpen.front().name == QLatin1StringView("methodCall"))
      mCall = LoginCallPassword(text);
    mAt = end;
    return true;
  }

  // A comment inside a credential element may hold it too.
  bool Comment() {
    const qsizetype end = mText.indexOf(QLatin1StringView("-->"), mAt + 4);
    if (end < 0) return false;
    if (InSecret()) TakeText(mAt + 4, end);
    mAt = end + 3;
    return true;
  }

  bool CData() {
    if (mOpen.empty()) return false;
    const qsizetype end = mText.indexOf(QLatin1StringView("]]>"), mAt + 9);
    if (end < 0) return false;
    const QStringView content = mText.sliced(mAt + 9, end - mAt - 9);
    if (!InSecretText() || KeptAsData(mOpen.back().name, content))
      ProposeValue(mReading.Mid(mAt + 9, end), mContext);
    else if (WrittenValues::IsWritten(content.trimmed(), {}))
      TakeText(mAt + 9, end);
    mAt = end + 3;
    return true;
  }

  // <!DOCTYPE ...> with its internal subset in brackets.
  bool Declaration() {
    int depth = 0;
    QChar quote;
    for (qsizetype i = mAt + 2; i < mEnd; ++i) {
      const QChar c = mText[i];
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'[') {
        ++depth;
      } else if (c == u']') {
        --depth;
      } else if (c == u'>' && depth <= 0) {
        Copy(i + 1 - mAt);
        return true;
      }
    }
    return false;
  }

  static bool EndsName(QChar c) { return c.isSpace() || c == u'/' || c == u'>' || c == u'=' || c == u'<'; }

  QString Name() {
    const qsizetype from = mAt;
    while (mAt < mEnd && !EndsName(mText[mAt])) ++mAt;
    return mText.sliced(from, mAt - from).toString();
  }

  struct Attribute {
    QString name;
    qsizetype quote = 0;  // the opening quote
    qsizetype close = 0;  // the closing quote
  };

  // The name, attributes and end of the start tag at mAt, read without
  // writing; false when it does not end.
  bool ReadTag(QString& name, std::vector<Attribute>& attributes, qsizetype& end, bool& empty) const {
    qsizetype at = mAt + 1;
    const auto nameAt = [&] {
      const qsizetype from = at;
      while (at < mEnd && !EndsName(mText[at])) ++at;
      return mText.sliced(from, at - from).toString();
    };
    const auto space = [&] {
      while (at < mEnd && mText[at].isSpace()) ++at;
    };
    name = nameAt();
    if (name.isEmpty()) return false;
    while (true) {
      space();
      if (at >= mEnd) return false;
      if (mText.sliced(at).startsWith(QLatin1StringView("/>"))) {
        end = at + 2;
        empty = true;
        return true;
      }
      if (mText[at] == u'>') {
        end = at + 1;
        empty = false;
        return true;
      }
      Attribute attribute;
      attribute.name = nameAt();
      if (attribute.name.isEmpty()) return false;
      space();
      if (at >= mEnd || mText[at] != u'=') return false;
      ++at;
      space();
      if (at >= mEnd || (mText[at] != u'"' && mText[at] != u'\'')) return false;
      attribute.quote = at;
      attribute.close = mText.indexOf(mText[at], at + 1);
      if (attribute.close < 0) return false;
      at = attribute.close + 1;
      attributes.push_back(std::move(attribute));
    }
  }

  QStringView ValueOf(const Attribute& attribute) const {
    return mText.sliced(attribute.quote + 1, attribute.close - attribute.quote - 1);
  }

  bool StartTag() {
    QString name;
    std::vector<Attribute> attributes;
    qsizetype end = 0;
    bool empty = false;
    if (!ReadTag(name, attributes, end, empty)) return false;
    const QString parent = mOpen.empty() ? QString() : mOpen.back().name;
    Verdict verdict = InSecret() ? Verdict::Secret : mJudgements.Of(parent, name);
    // The value the request's path names, at the body's top.
    if (verdict == Verdict::Ordinary && mPathNamed && mOpen.size() <= 1 && HoldsThePathsValue(name))
      verdict = Verdict::Secret;
    // A key's private part, and the value beside a credential's name.
    if (verdict == Verdict::Ordinary &&
        (SecretContainers::IsPrivateKeyPart(parent, name) ||
         (!mOpen.empty() && mOpen.back().pairSecret && HoldsPairValue(name, mOpen.back().pairPrefix))))
      verdict = Verdict::Secret;
    // KeePass's XML: a string kept protected in memory (its password, and
    // any field marked so) holds a secret; the mark stays.
    const bool protectedText = std::any_of(attributes.begin(), attributes.end(), [&](const Attribute& a) {
      return a.name == QLatin1StringView("ProtectInMemory") &&
             ValueOf(a).compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0;
    });
    if (!mOpen.empty() && mOpen.back().nextSecret && name != QLatin1StringView("key")) {
      mOpen.back().nextSecret = false;
      if (verdict == Verdict::Ordinary) verdict = Verdict::Secret;
    }
    // A parameter of a call where its password stands.
    if (!InSecret() && name == QLatin1StringView("param") && parent == QLatin1StringView("params") && mInParams) {
      const qsizetype index = mParam++;
      if (mPasswordParams.empty() ? mCall != PasswordParam::None
                                  : index < qsizetype(mPasswordParams.size()) && mPasswordParams[index])
        verdict = Verdict::Secret;
    }
    // A "key" or "name" attribute that names a credential makes the
    // "value" beside it a credential's (<add key="ApiSecret" value="..."/>).
    bool pairSecret = false;
    QString pairPrefix;
    for (const Attribute& attribute : attributes) {
      PairMember naming = FieldPairMemberOf(attribute.name);
      if (naming.role != PairRole::Names) continue;
      pairSecret = IsCredentialName(Stored(ValueOf(attribute)));
      pairPrefix = std::move(naming.prefix);
      break;
    }
    for (const Attribute& attribute : attributes) {
      const QStringView value = ValueOf(attribute);
      // An attribute of a credential element is a credential's too, but
      // for what describes it.
      const bool secret = (pairSecret && HoldsPairValue(attribute.name, pairPrefix)) ||
                          ((verdict == Verdict::Secret || mJudgements.Of(name, attribute.name) != Verdict::Ordinary) &&
                           !KeptAsData(attribute.name, value));
      if (!secret)
        ProposeValue(mReading.Mid(attribute.quote + 1, attribute.close), mContext);
      else if (!value.isEmpty() && WrittenValues::IsWritten(value, {})) {
        // (Read through its references, the value is one quoted string's
        // whatever quotes the text before it left open.)
        // A value written over lines goes line by line: its line ends stay.
        const Reading decoded = mReading.Decoded(attribute.quote + 1, attribute.close, Escapes::Xml);
        const QStringView text = decoded.Text();
        for (qsizetype start = 0; start < text.size();) {
          const qsizetype end = TextLexer::LineEnd(text, start);
          if (end > start) decoded.Take(start, end, ValueKind::Quoted);
          start = end + 1;
        }
      }
    }
    mAt = end;
    if (empty) return true;
    // An element named by a credential's key with no value attribute holds
    // the value itself (<entry key="db.password">...</entry>).
    const bool valueAttribute = std::any_of(attributes.begin(), attributes.end(), [](const Attribute& attribute) {
      return FieldPairMemberOf(attribute.name).role == PairRole::Holds;
    });
    mOpen.push_back({name, verdict == Verdict::Secret || (pairSecret && !valueAttribute) || protectedText,
                     verdict == Verdict::Group});
    if (name == QLatin1StringView("params") && parent == QLatin1StringView("methodCall") &&
        mCall != PasswordParam::None)
      EnterParams();
    return true;
  }

  // The parameters of a call whose password stands among them: which of
  // them is it. Each <param> holds a <value> whose first element tells its
  // type (<string>, or none for a string); read ahead up to </params>.
  void EnterParams() {
    mInParams = true;
    mParam = 0;
    std::vector<bool> strings;
    int depth = 0;  // below <params>
    bool wantType = false;
    bool told = false;
    for (qsizetype at = mText.indexOf(QLatin1Char('<'), mAt); at >= 0 && at - mAt < kLookAhead;
         at = mText.indexOf(QLatin1Char('<'), at + 1)) {
      const QStringView rest = mText.sliced(at);
      QLatin1StringView skipTo;
      if (rest.startsWith(QLatin1StringView("<!--"))) skipTo = QLatin1StringView("-->");
      if (rest.startsWith(QLatin1StringView("<![CDATA["))) skipTo = QLatin1StringView("]]>");
      if (rest.startsWith(QLatin1StringView("<?"))) skipTo = QLatin1StringView("?>");
      if (!skipTo.isEmpty()) {
        at = mText.indexOf(skipTo, at);
        if (at < 0) break;
        continue;
      }
      const bool closing = rest.startsWith(QLatin1StringView("</"));
      qsizetype nameEnd = at + (closing ? 2 : 1);
      while (nameEnd < mEnd && !EndsName(mText[nameEnd])) ++nameEnd;
      const QStringView tag = mText.sliced(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1));
      const qsizetype close = mText.indexOf(QLatin1Char('>'), nameEnd);
      if (close < 0) break;
      const bool selfClosing = !closing && mText[close - 1] == u'/';
      if (closing && depth == 0) {
        told = true;
        break;
      }
      if (wantType) {
        // The first tag inside a <value>: its type, or its end (a string).
        wantType = false;
        strings.back() = closing || tag == QLatin1StringView("string");
      }
      if (!closing && depth == 0 && tag == QLatin1StringView("param")) strings.push_back(false);
      if (!closing && depth == 1 && tag == QLatin1StringView("value") && !strings.empty()) wantType = !selfClosing;
      if (closing)
        --depth;
      else if (!selfClosing)
        ++depth;
      at = close;
    }
    mPasswordParams.clear();
    if (!told) return;  // every parameter goes
    qsizetype lastString = -1;
    for (qsizetype i = 0; i < qsizetype(strings.size()); ++i)
      if (strings[i]) lastString = i;
    for (qsizetype i = 0; i < qsizetype(strings.size()); ++i)
      mPasswordParams.push_back(IsPasswordParam(mCall, i, strings[i], lastString));
    // None of them: an empty list would read as "every parameter".
    if (std::none_of(mPasswordParams.begin(), mPasswordParams.end(), [](bool secret) { return secret; }))
      mPasswordParams.assign(strings.size() + 1, false);
  }

  bool EndTag() {
    Copy(2);
    const QString name = Name();
    SkipSpace();
    if (mOpen.empty() || name != mOpen.back().name || mAt >= mEnd || mText[mAt] != u'>') return false;
    Copy(1);
    if (mOpen.back().name == QLatin1StringView("params")) mInParams = false;
    mOpen.pop_back();
    return true;
  }

  const Reading& mReading;
  const QStringView mText;
  const qsizetype mEnd;
  const qsizetype mStopAfter;
  const bool mPathNamed;
  qsizetype mAt = 0;
  std::vector<Open> mOpen;
  Judgements mJudgements;
  ValueContext mContext;
  // An XML-RPC call: where its password stands, whether its parameters are
  // being read, the next one's index, and which of them are its password
  // (empty when that could not be told: then every one).
  PasswordParam mCall = PasswordParam::None;
  bool mInParams = false;
  qsizetype mParam = 0;
  std::vector<bool> mPasswordParams;
};

}  // namespace

std::optional<qsizetype> ProposeXml(const Reading& text, qsizetype stopAfter, bool pathNamed) {
  return XmlCleaner(text, stopAfter, pathNamed).Run();
}

std::optional<QString> WithoutXmlCredentials(const QString& text, qsizetype stopAfter) {
  Redactions edits(text);
  const std::optional<qsizetype> stopped = ProposeXml(edits.Whole(), stopAfter);
  if (!stopped) return std::nullopt;
  return edits.Apply(*stopped);
}

}  // namespace Credentials
