#include "tools/cleaner/CredentialJson.h"

#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/CredentialWords.h"
#include "tools/cleaner/JsonNeighbours.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/JsonLexer.h"
#include "tools/cleaner/LoginCalls.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/SecretFormats.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <QHash>

#include <algorithm>

#include <string>
#include <vector>

namespace Credentials {

// Objects of a package's manifest or lock file whose members are named for
// packages or scripts ("jsonwebtoken", "token": "node token.js").
bool IsPackageList(QStringView name) {
  for (QLatin1StringView known :
       {QLatin1StringView("dependencies"), QLatin1StringView("devDependencies"), QLatin1StringView("peerDependencies"),
        QLatin1StringView("optionalDependencies"), QLatin1StringView("bundleDependencies"),
        QLatin1StringView("bundledDependencies"), QLatin1StringView("overrides"), QLatin1StringView("resolutions"),
        QLatin1StringView("scripts"), QLatin1StringView("packages"), QLatin1StringView("engines"),
        QLatin1StringView("bin"), QLatin1StringView("require"), QLatin1StringView("require-dev"),
        QLatin1StringView("requires")})
    if (name == known) return true;
  return false;
}

// The parameters an API client stores beside a credential as name/value
// pairs, which say how it is sent, not what it is ("key": the header's
// name, "in": where it goes).
bool IsAuthParameter(QStringView name) {
  for (QLatin1StringView known :
       {QLatin1StringView("key"), QLatin1StringView("in"), QLatin1StringView("type"), QLatin1StringView("name"),
        QLatin1StringView("headerPrefix"), QLatin1StringView("addTokenTo"), QLatin1StringView("tokenType"),
        QLatin1StringView("grant_type"), QLatin1StringView("scope"), QLatin1StringView("algorithm"),
        QLatin1StringView("location"), QLatin1StringView("queryParamKey"), QLatin1StringView("tokenName")})
    if (name.compare(known, Qt::CaseInsensitive) == 0) return true;
  return false;
}

namespace {

// How far one look ahead reads before it gives up; what waits on it is then
// blanked.
constexpr qsizetype kLookAhead = qsizetype(1) << 20;

// Strings shorter than this hold no secret of a known format, and are
// cleaned only when they hold "@" or "=".
constexpr qsizetype kShortestFormat = 16;

// True when a short string may hold a card number (twelve digits or more).
bool HoldsCardDigits(QStringView text) {
  int digits = 0;
  for (QChar c : text)
    if (c.isDigit() && ++digits >= 12) return true;
  return false;
}

// How deep JSON written in strings is read as JSON, and how deep the
// reading on this thread is now.
constexpr int kStringDepth = 4;
thread_local int gStringDepth = 0;

// True when the text holds a line end (a JSON string's may be escaped).
bool HoldsLineEnd(QStringView text) { return std::any_of(text.begin(), text.end(), TextLexer::IsLineEnd); }

// How many words a list read as a command holds at most.
constexpr std::size_t kCommandWords = 64;

bool AnyWordAmong(const QStringList& words, std::initializer_list<const char*> among) {
  return std::any_of(words.begin(), words.end(), [&](const QString& word) {
    return std::any_of(among.begin(), among.end(), [&](const char* w) { return word == QLatin1StringView(w); });
  });
}

// A member of an object that names a name/value pair ({"name":
// "DB_PASSWORD", "value": "..."}); the first of each prefix
// (Credentials::PairMemberOf) counts. Whether what it names is a
// credential is judged when a value asks, once.
struct Naming {
  QString prefix;
  // Where its string's opening quote stands.
  qsizetype at = 0;
  // It stands in a credential's object, where it names a credential
  // unless it names how one is sent (IsAuthParameter).
  bool underCredential = false;
  // -1 until judged.
  signed char credential = -1;
};

// What an object's members that name a pair say of a member that holds a
// pair's value.
enum class Beside { Ordinary, Credential, CannotTell };

// What a look ahead learnt of a container, by the offset of its opener.
struct Facts {
  // Objects: the members that name a pair, all of them when `namingKnown`;
  // `namingUntold` when a look ahead gave up before the object's end.
  bool namingKnown = false;
  bool namingUntold = false;
  std::vector<Naming> naming;
  // Objects: where the password of the call that their "method" member
  // names stands among their parameters; unset when not learnt.
  bool callKnown = false;
  PasswordParam call = PasswordParam::None;
  // Lists: the index of their last string element, or -1 when they hold
  // none; unset when not learnt (-2 when it could not be told).
  bool lastStringKnown = false;
  qsizetype lastString = -1;
};

// What every reader of one text shares: what the look aheads learnt, and
// the names judged.
struct Shared {
  QHash<qsizetype, Facts> facts;
  Judgements judgements;
  // Whether what a member that names a pair names is a credential's, by
  // its text ("+" first under a credential).
  QHash<QString, bool> pairNames;
  // The lists read as commands' words, read at the end.
  std::vector<JsonNeighbours::StringSpans> commands;
  ValueContext context;
  // Objects whose kind or members make members secrets.
  SecretContainers::JsonObjects containers;
  // Members that the request or their neighbours make secrets.
  JsonNeighbours::Secrets neighbours;
};

// Reads JSON once, front to back, with a stack of its own (a body may nest
// deeper than a call stack goes), copying it to the clean text as it goes.
// A member whose fate hangs on one written after it (a "value" before its
// "name", a call's parameters before its "method") is settled by reading
// ahead, once: a look ahead reads the rest of the container and records
// what it learns of every container inside, so no text is read ahead twice
// and no output is written again.
class JsonCleaner {
 public:
  JsonCleaner(const Reading& reading, bool lenient, qsizetype stopAfter, Shared& shared)
      : mReading(reading),
        mText(reading.Text()),
        mEnd(mText.size()),
        mLenient(lenient),
        mStopAfter(stopAfter),
        mShared(shared) {}

  // Where reading stopped (-1: it read the whole), or nothing when the
  // text is no JSON.
  std::optional<qsizetype> Run() {
    if (mLenient && mAt < mEnd && mText[mAt] == QChar(0xFEFF)) Copy(1);
    if (!SkipSpace()) return std::nullopt;
    do {
      if (!Document()) return std::nullopt;
      if (Stopped()) return mAt;
      if (!SkipSpace()) return std::nullopt;
    } while (mLenient && mAt < mEnd);
    if (mAt != mEnd) return std::nullopt;
    return -1;
  }

 private:
  // What a look ahead reads for: the members of the first frame that name
  // a pair (all of them), its call, or its elements (all of them).
  enum class Goal { None, Beside, Call, Elements };

  struct Frame {
    bool object = false;
    // Everything in it is a credential's.
    bool secret = false;
    // ... by what the container is (a Secret's data, a store's payload),
    // not by a credential's name: its members' names say nothing of it.
    bool whole = false;
    // The name the container stands under, for the members it holds.
    QString name;
    qsizetype count = 0;
    // The offset of its opener in the text.
    qsizetype open = 0;
    // Its members that name a pair, read so far; all of them when
    // `namingKnown`.
    std::vector<Naming> naming;
    bool namingKnown = false;
    bool callKnown = false;
    PasswordParam call = PasswordParam::None;
    // A list of a call's parameters: where the password stands, and the
    // index of the last string (-1 when unknown).
    PasswordParam params = PasswordParam::None;
    qsizetype lastString = -1;
    // While reading: the index of the last string element read.
    qsizetype lastStringRead = -1;
    // Lists: the span of each string element's content while every
    // element read is a string (a command's words).
    JsonNeighbours::StringSpans strings;
    bool allStrings = true;
    // A look ahead gave up before this object's end: a "value" that no
    // member read names is blanked.
    bool namingUntold = false;
    // A "value" member, or a list of parameters, was read before what
    // decides for it: a look ahead records what it learns of this object.
    bool waited = false;
  };

  // A look ahead: reads the same text without writing, from `at`.
  JsonCleaner(const JsonCleaner& owner, Goal goal)
      : mReading(owner.mReading),
        mText(owner.mText),
        mEnd(owner.mEnd),
        mLenient(owner.mLenient),
        mStopAfter(-1),
        mShared(owner.mShared),
        mGoal(goal),
        mAt(owner.mAt),
        mLimit(qMin(owner.mEnd, owner.mAt + kLookAhead)) {}

  // Past the stop, and in no list that may still be read as a command's
  // words (which are read together when the list closes, a few dozen at
  // most), so that what is kept of the start is what the whole keeps.
  bool Stopped() const {
    if (mStopAfter < 0 || mAt <= mStopAfter) return false;
    return std::none_of(mFrames.begin(), mFrames.end(),
                        [](const Frame& frame) { return !frame.object && frame.allStrings && !frame.strings.empty(); });
  }

  bool Reached() const {
    if (mFrames.empty()) return true;
    switch (mGoal) {
      case Goal::Beside:
        return false;
      case Goal::Call:
        return mFrames.front().callKnown;
      default:
        return false;
    }
  }

  Facts& FactsOf(const Frame& frame) { return mShared.facts[frame.open]; }

  // A look ahead records what it learns only of the containers that the
  // reader will wait on: objects with a member read before what decides
  // for it, and lists of a call's parameters.
  bool Records(const Frame& frame) const {
    return mGoal != Goal::None && (frame.object ? frame.waited : HoldsTheParams(frame.name));
  }

  // A member that names a pair: the first of its prefix decides for the
  // values of that prefix.
  void Decide(Frame& frame, const QString& prefix, qsizetype at, bool underCredential) {
    for (const Naming& member : frame.naming)
      if (member.prefix == prefix) return;
    frame.naming.push_back({prefix, at, underCredential});
  }

  // Whether the pair `member` names is a credential's, judged as its name
  // is stored, so that reading the stored form again decides the same.
  bool NamesCredential(Naming& member) const {
    if (member.credential < 0) {
      qsizetype end = 0;
      bool suspect = false;
      QString named;
      ReadString(member.at, end, suspect, &named);
      // (Records name their pairs alike, object after object.)
      named.prepend(member.underCredential ? u'+' : u'-');
      auto known = mShared.pairNames.constFind(named);
      if (known == mShared.pairNames.constEnd()) {
        const QString stored = WithoutValueCredentials(named.sliced(1));
        known = mShared.pairNames.insert(named,
                                         member.underCredential ? !IsAuthParameter(stored) : IsCredentialName(stored));
      }
      member.credential = *known ? 1 : 0;
    }
    return member.credential > 0;
  }

  // The member with the value's prefix decides, else the object's only
  // one when all are known.
  Beside BesideOf(Frame& frame, const QString& prefix) const {
    for (Naming& member : frame.naming)
      if (member.prefix == prefix) return NamesCredential(member) ? Beside::Credential : Beside::Ordinary;
    if (frame.namingUntold) return Beside::CannotTell;
    if (frame.namingKnown && frame.naming.size() == 1)
      return NamesCredential(frame.naming.front()) ? Beside::Credential : Beside::Ordinary;
    return Beside::Ordinary;
  }

  void SetCall(Frame& frame, PasswordParam call) {
    if (frame.callKnown) return;
    frame.callKnown = true;
    frame.call = call;
    if (Records(frame)) {
      Facts& facts = FactsOf(frame);
      facts.callKnown = true;
      facts.call = call;
    }
  }

  // What a look ahead learnt of a container as it closes: all there was.
  void Learn(const Frame& frame) {
    if (!Records(frame)) return;
    Facts& facts = FactsOf(frame);
    if (frame.object) {
      if (!facts.namingKnown) {
        facts.namingKnown = true;
        facts.naming = frame.naming;
      }
      facts.callKnown = true;
      facts.call = frame.call;
    } else {
      facts.lastStringKnown = true;
      facts.lastString = frame.lastStringRead;
    }
  }

  // A look ahead that gave up: what the containers still open were waiting
  // for cannot be told.
  void GiveUp() {
    for (const Frame& frame : mFrames) {
      if (!Records(frame)) continue;
      Facts& facts = FactsOf(frame);
      if (frame.object && !facts.namingKnown) {
        facts.namingKnown = true;
        facts.namingUntold = true;
        facts.naming = frame.naming;
      }
      if (frame.object && !facts.callKnown) {
        facts.callKnown = true;
        facts.call = PasswordParam::Every;
      }
      if (!frame.object && !facts.lastStringKnown) {
        facts.lastStringKnown = true;
        facts.lastString = -1;
      }
    }
  }

  // Reads ahead from here, for `goal` of the container `frame` (the member
  // value or the list at mAt is its own when the goal is its name or its
  // call), and returns what it learnt.
  Facts LookAhead(const Frame& frame, Goal goal, const QString& name) {
    JsonCleaner ahead(*this, goal);
    if (goal == Goal::Elements) {
      ahead.Value(Verdict::Ordinary, name);
    } else {
      Frame copy;
      copy.object = true;
      copy.name = frame.name;
      copy.count = frame.count;
      copy.open = frame.open;
      copy.naming = frame.naming;
      copy.waited = true;
      ahead.mFrames.push_back(std::move(copy));
      ahead.Value(Verdict::Ordinary, name);
    }
    if (!ahead.Walk()) ahead.GiveUp();
    return mShared.facts.value(goal == Goal::Elements ? mAt : frame.open);
  }

  // The container opened at mAt takes what look aheads learnt of it.
  void Recall(Frame& frame) {
    auto known = mShared.facts.constFind(frame.open);
    if (known == mShared.facts.constEnd()) return;
    if (known->namingKnown) {
      frame.naming = known->naming;
      frame.namingKnown = true;
      frame.namingUntold = known->namingUntold;
    }
    if (known->callKnown) {
      frame.callKnown = true;
      frame.call = known->call;
    }
  }

  // One top-level value and everything in it.
  bool Document() {
    if (!Value(Verdict::Ordinary, QString())) return false;
    return Walk();
  }

  // Reads on until every open container is closed; a look ahead also ends
  // when it has what it reads for, and gives up at its limit.
  bool Walk() {
    while (!mFrames.empty()) {
      if (Stopped() || (mGoal != Goal::None && Reached())) return true;
      if (mGoal != Goal::None && mAt >= mLimit) return false;
      if (!SkipSpace() || mAt >= mEnd) return false;
      Frame& frame = mFrames.back();
      const QChar c = mText[mAt];
      if (c == (frame.object ? u'}' : u']')) {
        Copy(1);
        Learn(frame);
        if (!frame.object && mGoal == Goal::None) ReadCommand(frame);
        mFrames.pop_back();
        continue;
      }
      if (frame.count > 0) {
        if (c != u',') return false;
        Copy(1);
        if (!SkipSpace() || mAt >= mEnd) return false;
        // A comma before the closer.
        if (mLenient && mText[mAt] == (frame.object ? u'}' : u']')) continue;
      }
      ++frame.count;
      if (!frame.object) {
        if (!Element(frame)) return false;
        continue;
      }
      if (!Member()) return false;
    }
    return true;
  }

  // An element of the list on top: it goes by the list's name, and is a
  // secret under a credential or where a call's password stands.
  bool Element(Frame& list) {
    const qsizetype index = list.count - 1;
    const bool string = mText[mAt] == u'"' || (mLenient && mText[mAt] == u'\'');
    if (string) list.lastStringRead = index;
    Verdict verdict = list.secret ? Verdict::Secret : Verdict::Ordinary;
    const bool scalar = mText[mAt] != u'{' && mText[mAt] != u'[';
    if (scalar && IsPasswordParam(list.params, index, string, list.lastString)) verdict = Verdict::Secret;
    if (!string || list.strings.size() >= kCommandWords) list.allStrings = false;
    const qsizetype from = mAt;
    if (!Value(verdict, QString(list.name), list.whole)) return false;
    // (A string pushes no frame: the list is still on top.)
    if (string && mGoal == Goal::None && mFrames.back().allStrings)
      mFrames.back().strings.emplace_back(from + 1, mAt - 1);
    return true;
  }

  // A list of strings as a command's words, as it closes.
  void ReadCommand(const Frame& list) {
    if (list.secret || !list.allStrings || list.strings.size() < 2) return;
    // The body itself, or a list in the body's list (a pipeline).
    const bool top = mFrames.size() == 1 || (mFrames.size() == 2 && !mFrames.front().object);
    const auto word = [&](std::size_t i) {
      return QStringView(mText).sliced(list.strings[i].first, list.strings[i].second - list.strings[i].first);
    };
    if (JsonNeighbours::MayHoldCommand(list.name, top, word(0), word(1))) mShared.commands.push_back(list.strings);
  }

  // The kind of scalar at mAt, for a name that may describe a credential.
  std::optional<Scalar> ScalarAt() const {
    if (mAt >= mEnd) return std::nullopt;
    const QChar c = mText[mAt];
    if (c == u'{' || c == u'[') return std::nullopt;
    return c == u'"' || c == u'\'' ? Scalar::Text : Scalar::Number;
  }

  bool QuotedAt() const { return mAt < mEnd && (mText[mAt] == u'"' || (mLenient && mText[mAt] == u'\'')); }

  // A measure, a type or a reference stays beneath a credential too, and
  // so does a switch or a duration ("accessTtl": "15m").
  bool Describes(const QString& name, std::optional<Scalar> scalar) {
    // (A list is judged by its name as its texts are: "denylist": [...].)
    if (!scalar) return mAt < mEnd && mText[mAt] == u'[' && DescribesCredential(name, Scalar::Text);
    return DescribesCredential(name, *scalar) || (*scalar == Scalar::Text && KeptAsData(name, Peek()));
  }

  // One member of the object on top, from its name.
  bool Member() {
    const QString parent = mFrames.back().name;
    std::optional<QString> name = Name();
    if (!name || !SkipSpace() || mAt >= mEnd || mText[mAt] != u':') return false;
    Copy(1);
    if (!SkipSpace() || mAt >= mEnd) return false;
    // The members of a package's lists name packages and scripts.
    if (IsPackageList(parent)) return Value(Verdict::Ordinary, *name);
    if (mFrames.back().secret) return CredentialsMember(*name);
    bool whole = false;
    const Verdict verdict = VerdictOf(parent, *name, whole);
    if (verdict != Verdict::Ordinary) return Value(verdict, *name, whole);
    return OrdinaryMember(*name);
  }

  // A member of an object that is a credential's whole: a secret, unless
  // its own name says what else it is. A list of name/value pairs under a
  // credential's name (an API client's {"key": "in", "value": "header"}):
  // each pair is judged by its own name, and "value" names the
  // credential's own value.
  bool CredentialsMember(const QString& name) {
    Frame& frame = mFrames.back();
    const std::optional<Scalar> scalar = ScalarAt();
    // (A bare key's key material is the credential's own value:
    // {"app_key": {"key": ...}}.)
    if (NamesThePair(name) && QuotedAt() && !(HoldsKeyMaterial(frame.name, name) && !IsAuthParameter(Peek()))) {
      const qsizetype at = mAt;
      if (!String(false, false, true)) return false;
      Decide(frame, QString(), at, true);
      return true;
    }
    const bool kept = Describes(name, scalar) || (!frame.whole && SaysWhatElseItIs(name, scalar));
    const bool named = std::any_of(frame.naming.begin(), frame.naming.end(),
                                   [](const Naming& member) { return member.prefix.isEmpty(); });
    if (HoldsThePairValue(name) && !kept && named && BesideOf(frame, QString()) == Beside::Ordinary)
      return Value(Verdict::Ordinary, name);
    return Value(kept ? Verdict::Ordinary : Verdict::Secret, name, frame.whole);
  }

  // The verdict on member `name` of the object on top, which goes by
  // `parent`: its name, the container it stands in, its neighbours and the
  // request, and its context for a bare key; what describes a credential,
  // a label among interface texts and a way to authenticate stay.
  // `whole` tells a secret by what its container is.
  Verdict VerdictOf(const QString& parent, const QString& name, bool& whole) {
    const std::optional<Scalar> scalar = ScalarAt();
    Verdict verdict = mShared.judgements.Of(parent, name);
    // (A container's values are secret whole, as their encoding may hide
    // anything; a secret store's payload is plain, and its members that
    // say what else they are stay.)
    whole = verdict == Verdict::Ordinary && mShared.containers.HoldsSecret(mFrames.back().open, name);
    const bool stored =
        verdict == Verdict::Ordinary && !mShared.neighbours.IsEmpty() && mShared.neighbours.Holds(PathTo(name));
    if (whole || (stored && !SaysWhatElseItIs(name, scalar))) verdict = Verdict::Secret;
    if (verdict == Verdict::Ordinary && scalar == Scalar::Text && HoldsKeyMaterial(parent, name))
      verdict = Verdict::Secret;
    if (verdict != Verdict::Ordinary && Describes(name, scalar)) verdict = Verdict::Ordinary;
    // A label among the texts of an interface (a translation resource).
    if (verdict != Verdict::Ordinary && scalar == Scalar::Text &&
        mShared.neighbours.IsInterfaceObject(mFrames.back().open) && CredentialWords::IsInterfaceText(Peek()))
      verdict = Verdict::Ordinary;
    // "auth": "basic" names a way to authenticate.
    if (verdict == Verdict::Group && scalar == Scalar::Text && IsModeWord(name, Peek())) verdict = Verdict::Ordinary;
    return verdict;
  }

  // A bare "key" whose context is a key's ({"encryption": {"key": ...}},
  // the key Vault's unseal call sends), holding what may be key material.
  bool HoldsKeyMaterial(const QString& parent, const QString& name) {
    if (name.compare(QLatin1StringView("key"), Qt::CaseInsensitive) != 0) return false;
    const bool context = JsonNeighbours::IsKeyContext(parent) || (mFrames.size() == 1 && mShared.neighbours.KeyAtTop());
    return context && JsonNeighbours::IsKeyMaterial(Peek());
  }

  // A member no name makes secret: it may name a pair, hold a pair's value
  // or a call's parameters, or name the call.
  bool OrdinaryMember(const QString& name) {
    Frame& frame = mFrames.back();
    const bool quoted = QuotedAt();
    if (NamesTheMethod(name) && quoted) {
      const std::optional<QString> method = String(false, true, true);
      if (!method) return false;
      SetCall(frame, LoginCallPassword(*method));
      return true;
    }
    const Credentials::PairMember pair = Credentials::PairMemberOf(name);
    if (pair.role == Credentials::PairRole::Names && quoted) {
      const qsizetype at = mAt;
      if (!String(false, false, true)) return false;
      Decide(frame, pair.prefix, at, false);
      return true;
    }
    if (pair.role == Credentials::PairRole::Holds) return PairValue(frame, name, pair.prefix);
    if (HoldsTheParams(name) && mText[mAt] == u'[') return Params(frame, name);
    return Value(Verdict::Ordinary, name);
  }

  // The names that lead from the top to member `name` of the object on
  // top; a list adds none.
  QStringList PathTo(const QString& name) const {
    QStringList path;
    for (std::size_t i = 1; i < mFrames.size(); ++i)
      if (mFrames[i - 1].object) path << mFrames[i].name;
    path << name;
    return path;
  }

  // A member that holds a pair's value: a credential's when the member
  // that names it does, before or after it.
  bool PairValue(Frame& frame, const QString& name, const QString& prefix) {
    frame.waited = true;
    const bool named = std::any_of(frame.naming.begin(), frame.naming.end(),
                                   [&](const Naming& member) { return member.prefix == prefix; });
    if (!named && !frame.namingKnown && mGoal == Goal::None) {
      const Facts facts = LookAhead(frame, Goal::Beside, name);
      if (facts.namingKnown) {
        frame.naming = facts.naming;
        frame.namingKnown = true;
        frame.namingUntold = facts.namingUntold;
      }
    }
    // (A look ahead judges no pair: it proposes nothing.)
    const Beside beside = mGoal == Goal::None ? BesideOf(frame, prefix) : Beside::Ordinary;
    // A label that names the credential, or what describes it, stays; and
    // an object under a name that holds any content ("data", "content"),
    // which is the pair's record rather than its value.
    const bool kept = (QuotedAt() && KeptAsData(name, Peek())) || (mText[mAt] == u'{' && !HoldsThePairValue(name) &&
                                                                   !NameParts(name).endsWith(QStringLiteral("value")) &&
                                                                   !NameParts(name).endsWith(QStringLiteral("val")));
    return Value(beside == Beside::Ordinary || kept ? Verdict::Ordinary : Verdict::Secret, name);
  }

  // The positional parameters of a call, whose password goes.
  bool Params(Frame& frame, const QString& name) {
    frame.waited = true;
    if (!frame.callKnown && mGoal == Goal::None) {
      const Facts facts = LookAhead(frame, Goal::Call, name);
      // (Frame references stay valid: a look ahead has frames of its own.)
      frame.callKnown = true;
      frame.call = facts.callKnown ? facts.call : PasswordParam::Every;
    }
    const PasswordParam call = frame.call;
    qsizetype lastString = -1;
    if (call == PasswordParam::Last && mGoal == Goal::None) {
      auto known = mShared.facts.constFind(mAt);
      const Facts facts =
          known != mShared.facts.constEnd() && known->lastStringKnown ? *known : LookAhead(frame, Goal::Elements, name);
      // (-1 when it holds no string, or when that could not be told.)
      lastString = facts.lastStringKnown ? facts.lastString : -1;
    }
    if (!Value(Verdict::Ordinary, name)) return false;
    Frame& list = mFrames.back();
    list.params = mGoal == Goal::None ? call : PasswordParam::None;
    list.lastString = lastString;
    return true;
  }

  void Copy(qsizetype length) { mAt += length; }

  // White space, and comments when lenient; false for a comment that does
  // not end.
  bool SkipSpace() {
    const qsizetype at = JsonLexer::SkipSpace(mText, mAt, mLenient);
    if (at < 0) return false;
    mAt = at;
    return true;
  }

  // A member name: a string, or when lenient a bare word; decoded.
  std::optional<QString> Name() {
    if (mAt >= mEnd) return std::nullopt;
    const QChar c = mText[mAt];
    if (c == u'"' || (mLenient && c == u'\'')) return String(false, true);
    if (!mLenient) return std::nullopt;
    const qsizetype from = mAt;
    while (mAt < mEnd && (mText[mAt].isLetterOrNumber() || mText[mAt] == u'_' || mText[mAt] == u'$')) ++mAt;
    if (mAt == from) return std::nullopt;
    return mText.sliced(from, mAt - from).toString();
  }

  // The string at mAt, decoded, without reading past it.
  QString Peek() {
    const qsizetype at = mAt;
    const QString text = String(false, true).value_or(QString());
    mAt = at;
    return text;
  }

  // A value at mAt under a name of that verdict: a scalar is copied, or
  // emptied when it is a credential's; a container's opener is copied and
  // its frame pushed. Under a group's name an object is a group of fields,
  // anything else a credential.
  bool Value(Verdict verdict, const QString& name, bool whole = false) {
    if (mAt >= mEnd) return false;
    const QChar c = mText[mAt];
    if (c == u'{' || c == u'[') {
      Frame frame;
      frame.object = c == u'{';
      frame.secret = verdict == Verdict::Secret || (verdict == Verdict::Group && c == u'[');
      frame.whole = frame.secret && whole;
      frame.name = name;
      frame.open = mAt;
      if (mGoal == Goal::None) Recall(frame);
      Copy(1);
      mFrames.push_back(std::move(frame));
      return true;
    }
    bool blank = verdict != Verdict::Ordinary;
    if (c == u'"' || (mLenient && c == u'\'')) {
      // A reference to where the secret is kept, or a placeholder, is no
      // secret ("{{accessToken}}", "${DB_PASSWORD}").
      if (blank && !WrittenValues::IsWritten(Peek(), {}, {.expandsVariables = false})) blank = false;
      // A public key or a certificate is no secret under any name.
      if (blank && SecretFormats::IsPublicByDesign(Peek())) blank = false;
      return String(blank, false, !blank).has_value();
    }
    for (QLatin1StringView word : {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null")}) {
      if (QStringView(mText).sliced(mAt).startsWith(word)) {
        Copy(word.size());
        return true;
      }
    }
    return mLenient ? LenientNumber(blank) : Number(blank);
  }

  // Reads the string whose opening quote is at `from` (JsonLexer.h).
  bool ReadString(qsizetype from, qsizetype& end, bool& suspect, QString* decoded) const {
    JsonLexer::String string;
    if (!JsonLexer::ReadString(mText, from, mLenient, string, decoded)) return false;
    end = string.end;
    suspect = string.suspect;
    return true;
  }

  // A string at mAt: its content taken whole when `blank`; its decoded
  // text when `decode` asks for it (else an empty text), or nothing when it
  // is not a string. With `clean`, a string that may carry a credential in
  // its text (a URL's user info, a connection string's password, a token
  // of a known format, lines of settings) is read through its escapes:
  // a text of several lines as a text body is, one line as a value.
  std::optional<QString> String(bool blank, bool decode, bool clean = false) {
    const qsizetype from = mAt;
    QString decoded;
    qsizetype end = 0;
    bool suspect = false;
    if (!ReadString(from, end, suspect, decode ? &decoded : nullptr)) return std::nullopt;
    suspect =
        suspect || end - from - 2 >= kShortestFormat || HoldsCardDigits(QStringView(mText).sliced(from, end - from));
    mAt = end;
    // A look ahead proposes nothing.
    if (mGoal != Goal::None || end - from <= 2) return decoded;
    if (blank) {
      ProposeJsonString(mReading, from + 1, end - 1);
      return decoded;
    }
    if (clean && suspect) {
      const Reading text = mReading.Decoded(from + 1, end - 1, Escapes::Json);
      // A JSON document written in a string (a secret's JSON, a manifest's
      // last applied form) is read as JSON, a few deep.
      if (gStringDepth < kStringDepth && OpensJson(text.Text())) {
        ++gStringDepth;
        const bool read = ProposeJson(text, true).has_value();
        --gStringDepth;
        if (read) return decoded;
      }
      if (HoldsLineEnd(text.Text()))
        ProposeText(text);
      else
        ProposeValue(text, mShared.context);
    }
    return decoded;
  }

  bool Number(bool blank) {
    const qsizetype from = mAt;
    qsizetype i = mAt;
    const auto digits = [&] {
      const qsizetype start = i;
      while (i < mEnd && mText[i] >= u'0' && mText[i] <= u'9') ++i;
      return i > start;
    };
    if (i < mEnd && mText[i] == u'-') ++i;
    if (i < mEnd && mText[i] == u'0') {
      ++i;
    } else if (!digits()) {
      return false;
    }
    if (i < mEnd && mText[i] == u'.') {
      ++i;
      if (!digits()) return false;
    }
    if (i < mEnd && (mText[i] == u'e' || mText[i] == u'E')) {
      ++i;
      if (i < mEnd && (mText[i] == u'+' || mText[i] == u'-')) ++i;
      if (!digits()) return false;
    }
    return EndNumber(from, i, blank);
  }

  // A sign, then Infinity, NaN or a run of digits, letters and dots that
  // begins with a digit or a dot (0x1F, .5, 1., 1e+5).
  bool LenientNumber(bool blank) {
    const qsizetype from = mAt;
    qsizetype i = mAt;
    if (i < mEnd && (mText[i] == u'-' || mText[i] == u'+')) ++i;
    for (QLatin1StringView word : {QLatin1StringView("Infinity"), QLatin1StringView("NaN")}) {
      if (QStringView(mText).sliced(i).startsWith(word)) return EndNumber(from, i + word.size(), blank);
    }
    if (i >= mEnd || !(mText[i].isDigit() || mText[i] == u'.')) return false;
    bool digit = false;
    while (i < mEnd) {
      const QChar c = mText[i];
      if (c.isDigit()) {
        digit = true;
      } else if ((c == u'+' || c == u'-') && (mText[i - 1] == u'e' || mText[i - 1] == u'E')) {
      } else if (!(c.isLetter() && c.unicode() < 128) && c != u'.') {
        break;
      }
      ++i;
    }
    return digit && EndNumber(from, i, blank);
  }

  bool EndNumber(qsizetype from, qsizetype end, bool blank) {
    if (blank && mGoal == Goal::None) mReading.Take(from, end, ValueKind::Word, Mark::Zero);
    mAt = end;
    return true;
  }

  const Reading& mReading;
  const QStringView mText;
  const qsizetype mEnd;
  const bool mLenient;
  const qsizetype mStopAfter;
  Shared& mShared;
  const Goal mGoal = Goal::None;
  qsizetype mAt = 0;
  // Where a look ahead gives up.
  const qsizetype mLimit = 0;
  std::vector<Frame> mFrames;
};

// The text as sent, read once.
std::optional<QString> Clean(const QString& text, bool lenient, qsizetype stopAfter) {
  Redactions edits(text);
  const std::optional<qsizetype> stopped = ProposeJson(edits.Whole(), lenient, stopAfter);
  if (!stopped) return std::nullopt;
  return edits.Apply(*stopped);
}

}  // namespace

bool SaysWhatElseItIs(QStringView name, std::optional<Scalar> scalar) {
  if (IsCredentialName(name)) return false;
  const QStringList words = NameParts(name);
  if (words.isEmpty()) return false;
  if (AnyWordAmong(
          words,
          {"prefix",     "suffix",  "hash",     "hashed",     "algorithm",   "alg",        "algo",        "id",
           "ids",        "uuid",    "guid",     "kid",        "fingerprint", "thumbprint", "created",     "updated",
           "modified",   "expires", "expiry",   "expiration", "expired",     "issued",     "revoked",     "rotated",
           "used",       "time",    "date",     "timestamp",  "at",          "ttl",        "lifetime",    "lifespan",
           "duration",   "age",     "count",    "total",      "length",      "size",       "limit",       "max",
           "min",        "num",     "version",  "type",       "kind",        "format",     "encoding",    "scheme",
           "status",     "state",   "enabled",  "disabled",   "name",        "label",      "description", "note",
           "notes",      "comment", "title",    "scope",      "scopes",      "privileges", "privilege",   "permissions",
           "permission", "roles",   "role",     "rights",     "grants",      "actions",    "dictionary",  "policy",
           "policies",   "rules",   "url",      "uri",        "link",        "endpoint",   "host",        "region",
           "owner",      "user",    "username", "email",      "account",     "last4",      "hint",        "tags",
           "labels",     "metadata"}))
    return true;
  if (scalar != Scalar::Number) return false;
  const bool generic =
      words.size() == 1 &&
      (words.first().size() <= 2 || AnyWordAmong(words, {"value", "val", "code", "number", "current", "new", "old",
                                                         "previous", "primary", "secondary", "backup", "raw"}));
  return !generic;
}

void ProposeJsonString(const Reading& json, qsizetype from, qsizetype to) {
  const Reading content = json.Decoded(from, to, Escapes::Json);
  const QStringView written = json.Text().sliced(from, to - from);
  if (std::none_of(written.begin(), written.end(), TextLexer::IsLineEnd)) {
    content.Take(0, content.Size(), ValueKind::Quoted);
    return;
  }
  const QStringView text = content.Text();
  for (qsizetype start = 0; start < text.size();) {
    const qsizetype stop = TextLexer::LineEnd(text, start);
    if (stop > start) content.Take(start, stop, ValueKind::Quoted);
    start = TextLexer::NextLine(text, stop);
    if (stop >= text.size()) break;
  }
}

bool OpensJson(QStringView text) {
  const qsizetype at = JsonLexer::SkipSpace(text, 0, true);
  return at >= 0 && at < text.size() && (text.at(at) == u'{' || text.at(at) == u'[');
}

std::optional<qsizetype> ProposeJson(const Reading& text, bool lenient, qsizetype stopAfter,
                                     JsonNeighbours::Request request) {
  Shared shared;
  shared.neighbours = JsonNeighbours::Secrets(text.Text(), request);
  shared.context.awsKeyId = SecretFormats::HoldsAwsKeyId(text.Text());
  shared.containers = SecretContainers::JsonObjects(text.Text());
  const std::optional<qsizetype> read = JsonCleaner(text, lenient, stopAfter, shared).Run();
  if (read) JsonNeighbours::ProposeCommandWords(text, shared.commands);
  return read;
}

std::optional<QString> WithoutJsonCredentials(const QString& text, qsizetype stopAfter) {
  return Clean(text, false, stopAfter);
}

std::optional<QString> WithoutNearJsonCredentials(const QString& text, qsizetype stopAfter) {
  return Clean(text, true, stopAfter);
}

}  // namespace Credentials
