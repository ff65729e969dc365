#include "tools/cleaner/SentenceCredentials.h"

#include "tools/cleaner/CredentialWords.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <QChar>
#include <QSet>

#include <algorithm>
#include <array>

namespace SentenceCredentials {

namespace {

using CredentialWords::IsEastAsian;

// Words written after the credential's, in the languages that put an
// adjective or a possessive there.
constexpr QStringView kAfterWords[] = {
    u"temporaire",  u"provisoire",  u"initial",     u"initiale",    u"par défaut", u"actuel",     u"nouveau",
    u"temporal",    u"provisional", u"inicial",     u"nueva",       u"nuevo",      u"actual",     u"por defecto",
    u"temporária",  u"temporário",  u"provisória",  u"nova",        u"atual",      u"padrão",     u"temporanea",
    u"provvisoria", u"iniziale",    u"nuova",       u"predefinita", u"attuale",    u"tymczasowe", u"nowe",
    u"początkowe",  u"domyślne",    u"jednorazowe", u"الجديدة",     u"المؤقتة",    u"الافتراضية", u"الحالية",
    u"الخاصة بك",   u"החדשה",       u"הזמנית",      u"הראשונית",    u"הנוכחית",    u"שלך",        u"שלכם",
};

// Verbs that state what the credential is; a value after them must end
// its sentence.
constexpr QStringView kVerbs[] = {
    u"is",
    u"was",
    u"is now",
    u"will be",
    u"set to",
    u"reset to",
    u"changed to",
    u"was set to",
    u"was reset to",
    u"was changed to",
    u"has been set to",
    u"has been reset to",
    u"has been changed to",
    u"ist",
    u"ist jetzt",
    u"war",
    u"est",
    u"était",
    u"est maintenant",
    u"es",
    u"era",
    u"é",
    u"è",
    u"это",
    u"це",
    u"to",
    u"jest",
    u"هي",
    u"هو",
    u"היא",
    u"הוא",
    u"זה",
    u"है",
};

// Words that say whose credential it is ("password for admin is").
constexpr QStringView kWhose[] = {u"for", u"für", u"pour", u"para", u"per", u"dla", u"voor", u"для"};

// Verbs that rename or move a thing to a name, a place or a version.
constexpr QStringView kMovingVerbs[] = {
    u"rename",     u"renamed", u"renames", u"move",  u"moved",   u"moves",    u"migrate",  u"migrated",
    u"migrates",   u"bump",    u"bumped",  u"bumps", u"upgrade", u"upgraded", u"upgrades", u"downgrade",
    u"downgraded", u"copy",    u"copied",  u"map",   u"mapped",  u"point",    u"pointed",  u"redirect",
};

// "To", which says what a credential opens ("the password to the wiki
// is"), or is the verb that sets it ("reset password to ...").
constexpr QStringView kTo[] = {u"to"};

// Verbs that introduce a value, as a colon does.
constexpr QStringView kValueVerbs[] = {u"lautet", u"lautet jetzt", u"luidt"};

// Words that tell the credential's state, or its type, rather than its
// value: what a sentence says of it ("password: required"), a line per
// language.
constexpr QStringView kStateWords[] = {
    u"required optional invalid incorrect wrong expired changed updated reset missing empty blank none null nil unset "
    u"set hidden masked redacted protected encrypted hashed stored saved ok okay yes no not true false valid correct "
    u"accepted rejected denied granted weak strong mismatch mismatched unchanged unknown disabled enabled locked "
    u"unlocked sent received generated created deleted removed revoked issued refreshed verified unverified pending "
    u"done success successful failed failure error n/a na tbd todo same different provided present absent supplied "
    u"needed mandatory default text string bearer basic digest too short long",
    u"erforderlich benötigt notwendig nötig pflicht pflichtfeld optional falsch ungültig inkorrekt korrekt richtig "
    u"gültig abgelaufen geändert aktualisiert zurückgesetzt fehlt fehlend leer gesetzt verborgen versteckt "
    u"verschlüsselt gespeichert ja nein nicht kein keine gesperrt vergessen unbekannt zu stimmt",
    u"requis requise obligatoire obligatoires facultatif facultative optionnel optionnelle incorrect incorrecte "
    u"invalide erroné erronée expiré expirée modifié modifiée changé changée réinitialisé réinitialisée vide manquant "
    u"manquante oublié oubliée défini définie masqué masquée caché cachée chiffré chiffrée oui non pas valide correct "
    u"correcte inconnu inconnue trop aucun aucune",
    u"requerido requerida obligatorio obligatoria opcional incorrecto incorrecta inválido inválida invalido invalida "
    u"caducado caducada expirado expirada cambiado cambiada restablecido restablecida vacío vacía vacio vacia olvidado "
    u"olvidada oculto oculta cifrado cifrada sí si no válido válida valido valida correcto correcta erróneo errónea "
    u"desconocido desconocida ninguno ninguna demasiado necesario necesaria",
    u"obrigatório obrigatória opcional incorreto incorreta inválido inválida expirado expirada alterado alterada "
    u"redefinido redefinida vazio vazia esquecido esquecida oculto oculta sim não nao válido válida correto correta "
    u"errado errada necessário necessária desconhecido desconhecida nenhum nenhuma",
    u"obbligatorio obbligatoria richiesto richiesta facoltativo facoltativa opzionale errato errata sbagliato "
    u"sbagliata non valido valida scaduto scaduta cambiato cambiata modificato modificata vuoto vuota mancante "
    u"dimenticato dimenticata nascosto nascosta sì corretto corretta nessuno nessuna troppo",
    u"gerekli zorunlu isteğe hatalı yanlış geçersiz geçerli doğru değiştirildi sıfırlandı boş eksik unutuldu gizli "
    u"evet hayır yok var",
    u"wymagane wymagany wymagana obowiązkowe obowiązkowy opcjonalne opcjonalny nieprawidłowe nieprawidłowy "
    u"niepoprawne niepoprawny błędne błędny wygasło wygasłe zmienione zmieniony zresetowane puste pusty brak tak nie "
    u"poprawne prawidłowe ukryte zapomniane",
    u"vereist verplicht optioneel onjuist ongeldig fout verkeerd verlopen gewijzigd gereset leeg ontbreekt vergeten "
    u"verborgen ja nee niet geldig juist correct onbekend",
    u"неверный неверен неверно неправильный неправильно обязательный обязательно обязателен требуется необязательный "
    u"недействительный недействителен истёк истек изменён изменен сброшен пустой пуст не нет да верный скрыт забыт",
    u"невірний неправильний обов'язковий потрібен змінено порожній ні так",
    u"مطلوبة مطلوب غير خاطئة خاطئ صحيحة صحيح منتهية فارغة اختيارية",
    u"שגויה שגוי נדרשת נדרש חובה לא כן פגה ריקה אופציונלית נכונה",
    u"आवश्यक गलत अमान्य नहीं हाँ",
};

const QSet<QString>& StateWords() {
  static const QSet<QString> words = [] {
    QSet<QString> all;
    for (QStringView line : kStateWords)
      for (const QString& word : line.toString().split(u' ', Qt::SkipEmptyParts)) all.insert(word);
    return all;
  }();
  return words;
}

// True when every word of `text` tells a state.
bool IsState(QStringView text) {
  const QStringList words = text.toString().toLower().split(u' ', Qt::SkipEmptyParts);
  return !words.isEmpty() &&
         std::all_of(words.begin(), words.end(), [](const QString& w) { return StateWords().contains(w); });
}

using CredentialWords::At;
using CredentialWords::Before;
using CredentialWords::CodePoint;

using TextLexer::IsBlank;
using TextLexer::IsLineEnd;
using TextLexer::IsQuoteAt;

bool IsWordChar(char32_t c) { return QChar::isLetterOrNumber(c) || QChar::isMark(c); }

bool IsEastAsianPunctuation(char32_t c) {
  return (c >= 0x3000 && c <= 0x3004) || (c >= 0x3008 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
         (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
}

// True when the character at `at` ends a word the writer takes whole: what
// ends a word, or any quote a backslash does not escape (one inside a word,
// "don't", too).
bool EndsValueAt(QStringView t, qsizetype at) {
  return TextLexer::EndsWordAt(t, at) || (TextLexer::IsQuote(t.at(at)) && !TextLexer::Escaped(t, at));
}

qsizetype SkipBlanks(QStringView t, qsizetype at) {
  while (at < t.size() && IsBlank(t.at(at))) ++at;
  return at;
}

qsizetype Skip(QStringView t, qsizetype at, QChar c) {
  while (at < t.size() && t.at(at) == c) ++at;
  return at;
}

// The end of the longest of `phrases` written at `at` as whole words, in
// any letter case, or -1.
template <std::size_t N>
qsizetype WordsAt(QStringView t, qsizetype at, const QStringView (&phrases)[N]) {
  qsizetype best = -1;
  const QStringView rest = t.sliced(at);
  const QChar first = rest.front().toLower();
  for (QStringView phrase : phrases) {
    if (phrase.front() != first || phrase.size() > rest.size() || !rest.startsWith(phrase, Qt::CaseInsensitive))
      continue;
    const qsizetype end = at + phrase.size();
    if (end < t.size() && IsWordChar(At(t, end).c)) continue;
    best = std::max(best, end);
  }
  return best;
}

bool HasLetterOrDigit(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool IsIdentifier(QStringView text) {
  if (text.isEmpty() || !(text.front().isLetter() || text.front() == u'_')) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// An address, not a password: a URL, an e-mail address, or a query's
// named parameter (":password", "@token").
bool IsAddress(QStringView word) {
  if (word.contains(QLatin1StringView("://")) || word.startsWith(QLatin1StringView("www."), Qt::CaseInsensitive))
    return true;
  if ((word.front() == u':' || word.front() == u'@') && IsIdentifier(word.sliced(1))) return true;
  const qsizetype at = word.indexOf(u'@');
  if (at <= 0) return false;
  const QStringView local = word.first(at);
  const QStringView domain = word.sliced(at + 1);
  const qsizetype dot = domain.lastIndexOf(u'.');
  if (dot <= 0 || domain.size() - dot - 1 < 2) return false;
  const QStringView top = domain.sliced(dot + 1);
  return std::all_of(top.begin(), top.end(), [](QChar c) { return c.isLetter(); }) &&
         std::all_of(domain.begin(), domain.end(),
                     [](QChar c) { return c.isLetterOrNumber() || c == u'.' || c == u'-'; }) &&
         std::all_of(local.begin(), local.end(),
                     [](QChar c) { return c.isLetterOrNumber() || QStringView(u"._%+-").contains(c); });
}

// True for a release's version ("v9.0.2", "4.0.1-rc.1", "v2"), which a
// sentence moves a library or an API to, as no password is written.
bool IsVersion(QStringView word) {
  qsizetype at = word.startsWith(u'v') || word.startsWith(u'V') ? 1 : 0;
  const auto number = [&] {
    const qsizetype start = at;
    while (at < word.size() && word.at(at).isDigit()) ++at;
    return at > start;
  };
  if (!number()) return false;
  int parts = 1;
  while (at < word.size() && word.at(at) == u'.') {
    ++at;
    if (!number()) return false;
    ++parts;
  }
  if (parts == 1 && !(word.front() == u'v' || word.front() == u'V')) return false;
  // A pre-release's or a build's tag: "-rc.1", "+build.5".
  if (at < word.size() && (word.at(at) == u'-' || word.at(at) == u'+'))
    return parts > 1 && std::all_of(word.begin() + at + 1, word.end(),
                                    [](QChar c) { return c.isLetterOrNumber() || c == u'.' || c == u'-'; });
  return at == word.size();
}

// True for a line's word that is a setting of its own ("region=eu-west-1",
// "DEBUG=true", "host:db"): a name that begins with a letter, then "=" or
// ":" and a value that does not begin with another "=" (as base64's
// padding does).
bool IsSetting(QStringView word) {
  if (word.isEmpty() || !word.front().isLetter()) return false;
  qsizetype at = 1;
  while (at < word.size() && (word.at(at).isLetterOrNumber() || QStringView(u"_.-").contains(word.at(at)))) ++at;
  if (at >= word.size() || (word.at(at) != u'=' && word.at(at) != u':')) return false;
  return at + 1 >= word.size() || (word.at(at + 1) != u'=' && word.at(at + 1) != u':');
}

// What a word after the credential's is.
enum class Kind {
  // Digits alone.
  Number,
  // Latin letters alone, or words of them joined by "-", "_" or an
  // apostrophe, each small, capitalised or in capitals: a word of the
  // sentence, or one that ends it may be a value.
  Plain,
  // Letters alone in another script: a word of the sentence.
  Foreign,
  // Letters with digits or symbols, or small letters with capitals.
  Marked,
};

// True for a word of upper- and lower-case letters with digits, as a
// password is written and a word of prose never is.
bool ShapedAsPassword(QStringView word) {
  bool upper = false, lower = false, digit = false;
  for (QChar c : word) {
    upper = upper || c.isUpper();
    lower = lower || c.isLower();
    digit = digit || c.isDigit();
  }
  return upper && lower && digit;
}

Kind Classify(QStringView word) {
  bool letters = false;
  bool digits = false;
  bool other = false;
  bool foreign = false;
  bool lastLower = false;
  bool lastLetter = false;
  for (qsizetype i = 0; i < word.size();) {
    const CodePoint cp = At(word, i);
    i += cp.size;
    const char32_t c = cp.c;
    if (QChar::isLetter(c) || QChar::isMark(c)) {
      letters = true;
      if (QChar::isLetter(c)) {
        if (QChar::script(c) != QChar::Script_Latin) foreign = true;
        if (QChar::isUpper(c) && lastLower) other = true;
        lastLower = QChar::isLower(c);
      }
      lastLetter = true;
    } else if (QChar::isDigit(c)) {
      digits = true;
      lastLetter = false;
      lastLower = false;
    } else if ((c == u'-' || c == u'_' || c == u'\'' || c == 0x2019) && lastLetter && i < word.size() &&
               QChar::isLetter(At(word, i).c)) {
      lastLetter = false;
      lastLower = false;
    } else {
      other = true;
      lastLetter = false;
      lastLower = false;
    }
  }
  if (!letters && !other) return Kind::Number;
  if (letters && !digits && !other) return foreign ? Kind::Foreign : Kind::Plain;
  return Kind::Marked;
}

// How strongly what follows the credential's word states its value.
enum class Intro { None, Verb, Colon };

// Closing marks of the quotes typeset in prose.
QChar TypographicClose(QChar open) {
  switch (open.unicode()) {
    case 0x201C:  // “
      return QChar(0x201D);
    case 0x201E:  // „
      return QChar(0x201C);
    case 0x00AB:  // «
      return QChar(0x00BB);
    case 0x2039:  // ‹
      return QChar(0x203A);
    case 0x2018:  // ‘
      return QChar(0x2019);
    case 0x300C:  // 「
      return QChar(0x300D);
    case 0x300E:  // 『
      return QChar(0x300F);
    default:
      return QChar();
  }
}

// What closes a stated word but is the sentence's.
constexpr QStringView kTrailing = u".,;:)]}>\"'`*…»”’›";

class Reader {
 public:
  explicit Reader(const Reading& reading) : mReading(reading), mText(reading.Text()) {}

  void Run() {
    qsizetype at = 0;
    while (at < mText.size()) {
      const CredentialWords::Mention mention = CredentialWords::Find(mText, at);
      if (mention.from < 0) return;
      at = std::max(mention.to, Statement(mention));
    }
  }

 private:
  struct Introducer {
    Intro intro = Intro::None;
    qsizetype end = 0;  // where it ends, or where reading goes on
  };

  // What states a value at `p`, after the credential's word.
  Introducer IntroAt(qsizetype p, bool eastAsian) const {
    const QStringView t = mText;
    const qsizetype n = t.size();
    qsizetype q = SkipBlanks(t, p);
    if (q >= n) return {Intro::None, q};
    Intro intro = Intro::None;
    const QChar c = t.at(q);
    if (c == u':') {
      if (q + 1 < n && t.at(q + 1) == u':') return {Intro::None, q + 2};
      intro = Intro::Colon;
      ++q;
      if (q < n && t.at(q) == u'=') ++q;
    } else if (c == QChar(0xFF1A)) {
      intro = Intro::Colon;
      ++q;
    } else if (c == u'=') {
      if (q + 1 < n && QStringView(u"=>~").contains(t.at(q + 1))) return {Intro::None, q + 2};
      intro = Intro::Colon;
      ++q;
    } else if (eastAsian && (QStringView(u"は是为為").contains(c) || (q == p && QStringView(u"는은").contains(c)))) {
      intro = Intro::Colon;
      ++q;
    } else if (q > p && QStringView(u"-–—").contains(c) && q + 1 < n && IsBlank(t.at(q + 1))) {
      intro = Intro::Verb;
      ++q;
    } else if (q > p) {
      if (const qsizetype end = WordsAt(t, q, kValueVerbs); end > 0) {
        intro = Intro::Colon;
        q = end;
      } else if (const qsizetype verb = WordsAt(t, q, kVerbs); verb > 0) {
        intro = Intro::Verb;
        q = verb;
      }
    }
    return {intro, q};
  }

  // What states the value after the credential's word (and the adjective
  // after it) that ends at `p`.
  Introducer Introduce(CredentialWords::Mention mention, qsizetype p, bool eastAsian) const {
    if (const Introducer whose = AfterWhose(p); whose.intro != Intro::None) return whose;
    const Introducer found = IntroAt(p, eastAsian);
    // A credential's word inside a longer word ("jsonwebtoken") names what
    // that word does, and "to" after it tells where it goes ("update
    // jsonwebtoken to v9.0.2"), not a value.
    if (found.intro == Intro::Verb && WordsAt(mText, SkipBlanks(mText, p), kTo) > 0 &&
        (IsInsideWord(mention) || MovedBefore(mention.from)))
      return {Intro::None, found.end};
    return found;
  }

  // True when a verb that renames or moves something stands among the few
  // words before `at` on its line ("rename the secret to db-pass-v2", "bump
  // the token library to 2.1"): "to" then names where it goes.
  bool MovedBefore(qsizetype at) const {
    qsizetype end = at;
    for (int words = 0; words < 4; ++words) {
      while (end > 0 && IsBlank(mText.at(end - 1))) --end;
      qsizetype start = end;
      while (start > 0 && mText.at(start - 1).isLetter()) --start;
      if (start == end) return false;
      if (WordsAt(mText, start, kMovingVerbs) == end) return true;
      end = start;
    }
    return false;
  }

  // True when the mention is the end of a longer word of letters.
  bool IsInsideWord(CredentialWords::Mention mention) const {
    if (mention.from == 0) return false;
    const char32_t before = Before(mText, mention.from).c;
    return IsWordChar(before) && !IsEastAsian(before);
  }

  // What states the value after words that say whose credential it is or
  // what it opens, between its word at `p` and what states it ("password
  // for admin is", "the password to the wiki is"), or none.
  Introducer AfterWhose(qsizetype p) const {
    const QStringView t = mText;
    const qsizetype n = t.size();
    const qsizetype q = SkipBlanks(t, p);
    if (q == p || q >= n) return {};
    qsizetype w = WordsAt(t, q, kWhose);
    if (w < 0) w = WordsAt(t, q, kTo);
    if (w < 0) return {};
    for (int words = 0; words < 3; ++words) {
      const qsizetype start = SkipBlanks(t, w);
      if (start == w || start >= n) break;
      qsizetype end = start;
      while (end < n && (IsWordChar(At(t, end).c) || QStringView(u".-_@").contains(t.at(end)))) end += At(t, end).size;
      // (Not another credential, nor the mark of a value taken.)
      const QStringView token = t.sliced(start, end - start);
      if (end == start || token.contains(QLatin1StringView("..")) || CredentialWords::Names(token)) break;
      w = end;
      if (const Introducer found = IntroAt(w, false); found.intro != Intro::None) return found;
    }
    return {};
  }

  // Reads what follows a mention; returns where reading goes on.
  qsizetype Statement(CredentialWords::Mention mention) {
    const QStringView t = mText;
    const qsizetype n = t.size();
    // A word joined to an identifier ("arn:...:secret:db", "db-password",
    // "/run/secrets/x") is a name's part, read by the pairs' reader if at
    // all, and states nothing.
    // (A word of Chinese, Japanese or Korean script is no identifier's:
    // what stands before it may be another value's end.)
    if (mention.from > 0 && QStringView(u":/.@-_\\$%").contains(t.at(mention.from - 1)) &&
        !IsEastAsian(CredentialWords::At(t, mention.from).c))
      return mention.to;
    mName = t.sliced(mention.from, mention.to - mention.from);
    const bool eastAsian = IsEastAsian(Before(t, mention.to).c);
    qsizetype p = Skip(t, mention.to, u'*');
    if (const qsizetype q = SkipBlanks(t, p); q > p && q < n)
      if (const qsizetype end = WordsAt(t, q, kAfterWords); end > 0) p = Skip(t, end, u'*');
    const Introducer found = Introduce(mention, p, eastAsian);
    Intro intro = found.intro;
    qsizetype q = found.end;
    if (intro == Intro::None) return q;
    // "is:", "lautet:", "は："
    if (const qsizetype colon = SkipBlanks(t, q); !QStringView(u":：=").contains(t.at(q - 1)) && colon < n &&
                                                  (t.at(colon) == u':' || t.at(colon) == QChar(0xFF1A))) {
      intro = Intro::Colon;
      q = colon + 1;
    }
    // Emphasis that closes around the credential's word and its colon
    // ("**Password:**").
    qsizetype opening = 0;
    while (opening < mention.from && t.at(mention.from - opening - 1) == u'*') ++opening;
    if (opening > 0 && Skip(t, q, u'*') - q == opening) q += opening;
    qsizetype v = SkipBlanks(t, q);
    // Emphasis around the value ("**Xy7pq9**"), not stars that stand for
    // one.
    if (const qsizetype stars = Skip(t, v, u'*'); stars > v && stars < n && t.at(stars).isLetterOrNumber()) v = stars;
    // A mention inside the run of another's value has its value inside that
    // run, or none: what is taken there then never changes how the run
    // ends.
    const bool inside = mention.from < mRunEnd;
    if (v < n && !IsLineEnd(t.at(v))) return inside && v >= mRunEnd ? v : Value(mention, v, intro);
    // (The value on the next line is a sentence's: "Your password is:",
    // "Password is:"; a name that begins its line and a colon that ends it
    // are a setting left empty, or what another reader left of one.)
    if (intro != Intro::Colon || inside || AfterEquals(v) || (found.intro != Intro::Verb && BeginsLine(mention.from)))
      return v;
    // (Its line is read as text afterwards, whether or not it is taken.)
    const qsizetype own = OwnLine(v);
    if (own < 0) return v;
    WordValue(mention, own, intro, true);
    return own;
  }

  // True when no letter or digit stands before `at` on its line.
  bool BeginsLine(qsizetype at) const {
    while (at > 0 && !IsLineEnd(mText.at(at - 1))) {
      if (mText.at(--at).isLetterOrNumber()) return false;
    }
    return true;
  }

  // True when "=" stands before `at` (and the blanks before it): a setting
  // left empty ("password="), whose value is never the next line.
  bool AfterEquals(qsizetype at) const {
    while (at > 0 && IsBlank(mText.at(at - 1))) --at;
    return at > 0 && mText.at(at - 1) == u'=';
  }

  // Where the value alone on the line after `lineEnd` (or on the one after
  // an empty line) begins, or -1. It is one word (WordValue).
  qsizetype OwnLine(qsizetype lineEnd) const {
    const QStringView t = mText;
    const qsizetype n = t.size();
    qsizetype v = lineEnd;
    for (int lines = 0; lines < 2 && v < n && IsLineEnd(t.at(v)); ++lines) {
      v = TextLexer::NextLine(t, v);
      v = SkipBlanks(t, v);
    }
    return v >= n || IsLineEnd(t.at(v)) ? -1 : v;
  }

  qsizetype Value(CredentialWords::Mention mention, qsizetype v, Intro intro) {
    if (TextLexer::IsQuote(mText.at(v))) return QuotedValue(v);
    if (const QChar close = TypographicClose(mText.at(v)); !close.isNull()) return TypesetValue(v, close);
    return WordValue(mention, v, intro, false);
  }

  // True when, with the value before `lineEnd` taken, the line after would
  // be read as the value: the value taken then leaves "..." in its place,
  // so that what was cleaned reads the same when cleaned again.
  bool NextLineWouldBeTaken(CredentialWords::Mention mention, qsizetype lineEnd) {
    const qsizetype own = OwnLine(lineEnd);
    if (own < 0) return false;
    mDry = true;
    mWould = false;
    WordValue(mention, own, Intro::Colon, true);
    mDry = false;
    return mWould;
  }

  void Take(qsizetype from, qsizetype to, ValueKind kind, Mark mark = Mark::Auto) {
    if (mDry)
      mWould = true;
    else
      mReading.Take(from, to, kind, mark);
  }

  // A word at `v`. Its run goes to the next blank (or a character of East
  // Asian script); the word is the run up to the first character that ends
  // a word there, or an escape, and the sentence's closing punctuation
  // before it. Reading goes on from that character: a credential's word
  // after it is read whether or not the word before it is taken.
  qsizetype WordValue(CredentialWords::Mention mention, qsizetype v, Intro intro, bool ownLine) {
    const QStringView t = mText;
    const qsizetype n = t.size();
    // (Inside another value's run, the run is that one's.)
    const bool inside = v < mRunEnd;
    qsizetype r = inside ? mRunEnd : v;
    // (A run of many mentions, "Password=x;Password=y;...", is read to its
    // end once.)
    if (!inside && v >= mRunRead.from && v <= mRunRead.end) {
      r = mRunRead.end;
    } else {
      while (r < n) {
        const CodePoint cp = At(t, r);
        if (QChar::isSpace(cp.c) || IsEastAsian(cp.c) || IsEastAsianPunctuation(cp.c)) break;
        r += cp.size;
      }
      if (!inside) mRunRead = {v, r};
    }
    qsizetype cut = v;
    while (cut < r && !EndsValueAt(t, cut) && t.at(cut) != u'\\') ++cut;
    const qsizetype next = SkipBlanks(t, r);
    // (What follows is read in the whole text: this one may be a piece of
    // it, which the line goes on past.)
    const QStringView whole = mReading.WholeText();
    const qsizetype wholeNext = next < n ? mReading.Offset() + next : SkipBlanks(whole, mReading.Offset() + n);
    const bool lineEnds = wholeNext >= whole.size() || IsLineEnd(whole.at(wholeNext));
    const QStringView rest = whole.sliced(wholeNext);
    // A value alone on its line is one word whole, and no other's value
    // stands in it.
    if (ownLine &&
        (!lineEnds || cut < r || CredentialWords::Names(t.sliced(v, r - v)) || IsSetting(t.sliced(v, r - v))))
      return r;
    const bool settingEnds =
        lineEnds || rest.startsWith(u'#') || rest.startsWith(u';') || rest.startsWith(QLatin1StringView("//"));
    if (cut < r && !inside && !ownLine && settingEnds && cut < Stripped(v, r)) {
      // A value that holds such a character is taken whole where it alone
      // fills its line after ":" or "=", up to a comment ("password:
      // p&ss;w0rd"), begins as
      // a word does (what is left where a word was taken from a run begins
      // otherwise), holds no quote (whose string's content, taken, would
      // take its blanks) and goes on with no other pair ("hunter2&user=bob").
      // Where it may be one, its run is not read further.
      qsizetype before = v;
      while (before > 0 && IsBlank(t.at(before - 1))) --before;
      if (before > 0 && (t.at(before - 1) == u':' || t.at(before - 1) == u'=') && t.at(v).isLetterOrNumber() &&
          !QuoteIn(v, r) && !PairFollows(cut, r)) {
        if (IsValue(mention, t.sliced(v, Stripped(v, r) - v), intro, true, QStringView()))
          Take(v, r, ValueKind::Setting, !mDry && NextLineWouldBeTaken(mention, next) ? Mark::Ellipsis : Mark::Auto);
        return r;
      }
    }
    if (cut < r) mRunEnd = std::max(mRunEnd, r);
    const qsizetype e = Stripped(v, cut);
    // (A word that holds the mark of a value taken, "--password=...", is
    // what a reader left of a pair, no value.)
    if (e == v || t.sliced(v, cut - v).contains(QLatin1StringView("..."))) return cut;
    // The statement ends with the word: punctuation closes it, or the
    // line, a sentence in another script, a remark or a table's cell.
    const bool ends = e < cut || (cut < r && !QStringView(u"([{").contains(t.at(cut))) || lineEnds ||
                      (r < n && !t.at(r).isSpace()) || QStringView(u"(#|[").contains(rest.front()) ||
                      rest.startsWith(QLatin1StringView("//"));
    // A number that a word follows measures or counts ("8 characters").
    const bool measured = cut == r && !lineEnds && rest.front().isLetter();
    // (In prose, a bracket after a blank opens a remark, not a call.)
    const QStringView after = cut == r && r < n && t.at(r).isSpace() ? QStringView() : LineAfter(e);
    const QStringView word = t.sliced(v, e - v);
    if (!IsValue(mention, word, intro, ends, after, measured, ownLine)) return cut;
    // An apostrophe between letters after the word would become a quote.
    if (cut < r && TextLexer::IsQuote(t.at(cut)) && !IsQuoteAt(t, cut)) return cut;
    // Where the word would leave what introduced it beside a colon, an
    // arrow's head, a typeset quote or a star that followed it (a quote
    // right after it gets "..." anyway), emphasis before it beside a
    // credential's word after it, or an empty line before one that would
    // be read as the value, "..." stands for it, so that what is kept reads
    // the same when cleaned again. A value alone on its line leaves it too.
    const auto reopens = [](QChar c) { return QStringView(u":：=*>~").contains(c) || !TypographicClose(c).isNull(); };
    const QStringView closing = t.sliced(e, r - e);
    Mark mark = Mark::Auto;
    if (ownLine || t.at(v - 1) == u'*' || (!closing.isEmpty() && reopens(closing.front())) || MarkIn(e, r) ||
        (e == r && r < n && reopens(t.at(r))) ||
        (intro == Intro::Colon && lineEnds && cut == r && !mDry && NextLineWouldBeTaken(mention, next)))
      mark = Mark::Ellipsis;
    Take(v, e, ValueKind::Word, mark);
    return cut;
  }

  // True when another pair of a query or list begins after a separator
  // at or after `at`, before `end` ("&user="): the run is a list's fields,
  // whose reader takes each one's value.
  // What a run from `from` to its `end` holds last: a quote, or a separator
  // that a pair follows (-1: none).
  struct PairRun {
    qsizetype from = -1;
    qsizetype end = -1;
    qsizetype last = -1;
  };

  // True when a character that `is` stands in [at, end), the end of a run:
  // a run is read once for its last such character, however many values in
  // it ask.
  template <typename Is>
  bool LastIn(PairRun& run, qsizetype at, qsizetype end, Is is) const {
    if (end != run.end || at < run.from) {
      run = {at, end, -1};
      for (qsizetype k = end; k-- > at;)
        if (is(mText.at(k))) {
          run.last = k;
          break;
        }
    }
    return run.last >= at;
  }
  bool QuoteIn(qsizetype at, qsizetype end) const { return LastIn(mQuoteRun, at, end, TextLexer::IsQuote); }
  // A star or a colon after a value, which would reopen what introduced it.
  bool MarkIn(qsizetype at, qsizetype end) const {
    return LastIn(mMarkRun, at, end, [](QChar c) { return c == u'*' || c == u':' || c == QChar(0xFF1A); });
  }
  mutable PairRun mQuoteRun;
  mutable PairRun mMarkRun;

  // (A run is read once for its last pair, however many values in it ask.)
  bool PairFollows(qsizetype at, qsizetype end) const {
    if (end != mPairRun.end || at < mPairRun.from) {
      mPairRun = {at, end, -1};
      for (qsizetype separator = at; separator < end; ++separator) {
        if (!QStringView(u"&;,").contains(mText.at(separator))) continue;
        qsizetype k = separator + 1;
        while (k < end && (mText.at(k).isLetterOrNumber() || QStringView(u"_.-[]").contains(mText.at(k)))) ++k;
        if (k > separator + 1 && k < end && mText.at(k) == u'=') mPairRun.last = separator;
        separator = k - 1;
      }
    }
    return mPairRun.last >= at;
  }
  mutable PairRun mPairRun;

  // The end of [v, end) before the sentence's closing punctuation.
  qsizetype Stripped(qsizetype v, qsizetype end) const {
    while (end > v && kTrailing.contains(mText.at(end - 1))) {
      // A bracket the word opened is its own ("a(b)").
      const qsizetype opener = QStringView(u")]}>").indexOf(mText.at(end - 1));
      if (opener >= 0 && mText.sliced(v, end - v).contains(QStringView(u"([{<").at(opener))) break;
      --end;
    }
    return end;
  }

  // True when `word`, stated after a mention as `intro` does, is its value
  // (see the header).
  bool IsValue(CredentialWords::Mention mention, QStringView word, Intro intro, bool ends, QStringView after,
               bool measured = false, bool ownLine = false) const {
    if (!HasLetterOrDigit(word) || IsState(word) || IsAddress(word) || CredentialWords::IsLabel(word) ||
        !WrittenValues::IsWritten(word, after) || Credentials::KeptAsData(mName, word) ||
        (intro == Intro::Verb && IsVersion(word)))
      return false;
    switch (Classify(word)) {
      case Kind::Foreign:
        return false;
      case Kind::Plain:
        return intro == Intro::Colon && !ownLine && ends;
      case Kind::Number: {
        // A count ("tokens: 4096") or a measure.
        const QChar last = mText.at(mention.to - 1);
        return word.size() >= 4 && last != u's' && last != u'S' && !measured && (intro == Intro::Colon || ends);
      }
      case Kind::Marked:
        // After a verb, the statement may go on past a value shaped as a
        // password is: letters of both cases with digits or signs
        // ("My password is Bluebird-Lantern-42 and ...").
        return intro == Intro::Colon || ends || ShapedAsPassword(word);
    }
    return false;
  }

  // A value in the quotes that open at `v`.
  qsizetype QuotedValue(qsizetype v) {
    const QStringView t = mText;
    const QChar quote = t.at(v);
    const QChar open = OpenAt(v);
    if (open == quote || !IsQuoteAt(t, v)) return v + 1;  // it closes a string, or is none
    const qsizetype close = Closing(v + 1, quote);
    if (close < 0) return v + 1;
    // Inside a string of other quotes, that string must close after it.
    if (!open.isNull() && Closing(v + 1, open) < close) return v + 1;
    if (v < mRunEnd && close >= mRunEnd) return v + 1;
    if (IsQuotedValue(t.sliced(v + 1, close - v - 1), close + 1)) Take(v + 1, close, ValueKind::Quoted);
    return close + 1;
  }

  // A value in typeset quotes (“…”, «…», 「…」): one word, as the applier
  // takes no blank in a word.
  qsizetype TypesetValue(qsizetype v, QChar close) {
    const QStringView t = mText;
    qsizetype end = v + 1;
    while (end < t.size() && end - v < 256 && t.at(end) != close && !IsLineEnd(t.at(end))) ++end;
    if (end >= t.size() || t.at(end) != close || (v < mRunEnd && end >= mRunEnd)) return v + 1;
    for (qsizetype k = v + 1; k < end; ++k)
      if (EndsValueAt(t, k)) return end + 1;
    if (IsQuotedValue(t.sliced(v + 1, end - v - 1), end + 1)) Take(v + 1, end, ValueKind::Word);
    return end + 1;
  }

  bool IsQuotedValue(QStringView content, qsizetype after) const {
    const QStringView value = content.trimmed();
    return !value.isEmpty() && HasLetterOrDigit(value) && !IsState(value) && !IsAddress(value) &&
           !CredentialWords::IsLabel(value) && WrittenValues::IsWritten(value, LineAfter(after)) &&
           !Credentials::KeptAsData(mName, value);
  }

  // A little of the text after `at` on its line: enough to tell a call or
  // a subscript.
  QStringView LineAfter(qsizetype at) const {
    qsizetype end = at;
    while (end < mText.size() && end - at < 64 && !IsLineEnd(mText.at(end))) ++end;
    return mText.sliced(at, end - at);
  }

  // The quote whose string stands open at `at`, read from its line's
  // start.
  QChar OpenAt(qsizetype at) { return mQuotes.OpenAt(at); }

  // The first `quote` at or after `from` on its line that closes a string,
  // or -1. What each kind of quote's last search found is kept, so a line
  // is searched once however many values stand on it.
  qsizetype Closing(qsizetype from, QChar quote) {
    Search& last = mSearches[quote == u'"' ? 0 : quote == u'\'' ? 1 : 2];
    if (last.from >= 0 && from >= last.from && from <= last.until) return last.found;
    const qsizetype found = TextLexer::ClosingQuote(mText, from, quote);
    last = {from, found >= 0 ? found : TextLexer::LineEnd(mText, from), found};
    return found;
  }

  struct Search {
    qsizetype from = -1;
    qsizetype until = -1;  // the answer holds for any start up to here
    qsizetype found = -1;
  };

  const Reading& mReading;
  QStringView mText;
  // The credential's word of the statement being read.
  QStringView mName;
  TextLexer::QuoteState mQuotes{mText};
  std::array<Search, 3> mSearches{};
  // The end of the run of a value that reading goes on inside.
  qsizetype mRunEnd = -1;
  // The last run read to its end from a value, [from, end).
  struct {
    qsizetype from = -1;
    qsizetype end = -1;
  } mRunRead;
  // While only asking whether a value would be taken.
  bool mDry = false;
  bool mWould = false;
};

}  // namespace

void Propose(const Reading& text) { Reader(text).Run(); }

}  // namespace SentenceCredentials
