#include "tools/cleaner/CredentialWords.h"

#include "tools/cleaner/TextLexer.h"

#include <QChar>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace CredentialWords {

namespace {

// The words, a line each. A line's words stand apart by one space, each
// word's forms by "|"; the first word is the one looked up. A line that
// begins with "!" names no credential and wins over the credential's word
// inside it; "=" keeps the letter case as written; "*" lists endings of
// words written together with others before them. A line in a script
// written without spaces is found inside a run of text, unless one of the
// characters after its "~" follows it.
//
// English first, apart: the name rule reads English names by words of its
// own (Credentials.h), and asks this table for the other languages'.
constexpr const char16_t* kEnglishWords[] = {
    u"password|passwords|passphrase|passphrases|passcode|passcodes|passwd|secret|secrets|token|tokens|apikey|apikeys|"
    u"credential|credentials|otp|totp",
    u"=PIN|PINs",
    u"api key|keys",
    u"access|secret|private key|keys",
    u"one time code|codes|password|passwords|passcode|pin",
    u"verification|security|authentication|auth|recovery|backup|confirmation|access|login|2fa|mfa|pin code|codes",
    u"pin number",
    u"!unexpected|expected token",
    u"*password|passwords|token|tokens",
};
constexpr const char16_t* kWords[] = {
    // Words written together with another before them, in German and Dutch
    // ("Datenbankpasswort", "Zugriffstoken", "beheerderswachtwoord"), in
    // small letters: a capital there joins words as code does
    // ("SuperPassword").
    u"*passwort|passworts|passwörter|passwörtern|kennwort|kennworts|kennwörter|kennwörtern|wachtwoord|wachtwoorden",
    // German.
    u"passwort|passworts|passwortes|passwörter|passwörtern|kennwort|kennworts|kennwortes|kennwörter|kennwörtern|"
    u"zugangsdaten|zugangscode|zugangscodes|zugriffscode|bestätigungscode|sicherheitscode|einmalcode|"
    u"geheimschlüssel|zugriffsschlüssel|zugangsschlüssel|geheimschluessel|zugriffsschluessel|zugangsschluessel|"
    u"passwoerter|kennwoerter|geheimnis|geheimnisse",
    u"api schlüssel|schlüssels|schlüsseln|schluessel|schluessels|schluesseln",
    u"geheimer|geheime|geheimen schlüssel|schlüssels|schluessel|schluessels",
    // French.
    u"mot|mots de passe",
    u"mdp|jeton|jetons",
    u"clé|clef|clés|clefs api|secrète|secrètes|privée|privées",
    u"clé|clef|clés|clefs d api|accès",
    u"code|codes pin|secret|secrets",
    u"code|codes de vérification|confirmation|sécurité",
    u"code|codes d accès",
    u"phrase secrète|secrete",
    u"phrase de passe",
    // Spanish.
    u"contraseña|contraseñas|contrasena|contrasenas|clave|claves",
    u"clave|claves api|secreta|secretas|privada|privadas",
    u"clave|claves de api|acceso",
    u"código|códigos|codigo|codigos de verificación|verificacion|acceso|seguridad|confirmación",
    u"código|codigo pin",
    u"!clave|claves primaria|primarias|foránea|foráneas|externa|externas|única|compuesta|valor",
    u"!palabra|palabras clave|claves",
    u"secreto|secretos",
    // Portuguese.
    u"senha|senhas|segredo|segredos",
    u"palavra|palavras passe",
    u"chave|chaves api|secreta|privada",
    u"chave|chaves de|da api|acesso",
    u"código|códigos|codigo de verificação|verificacao|acesso|segurança|confirmação",
    u"!chave|chaves primária|primárias|estrangeira|estrangeiras|composta|valor",
    // Italian (the English word is the usual one).
    u"parola|parole d ordine",
    u"chiave|chiavi api|segreta|segrete|privata|private",
    u"chiave|chiavi di accesso",
    u"codice|codici pin|segreto|otp",
    u"codice|codici di verifica|accesso|sicurezza|conferma",
    u"!parola|parole chiave|chiavi",
    u"segreto|segreti",
    // Turkish.
    u"şifre|şifreyi|şifresi|şifresini|şifreniz|şifrenizi|şifrenizin|şifreler|şifreleri|şifrenin|şifreye|şifrede|"
    u"şifreden|şifrem|şifremi|sifre|parola|parolayı|parolası|parolasını|parolanız|parolanızı|parolalar|parolaları|"
    u"parolanın|parolaya",
    u"api anahtarı|anahtarınız",
    u"gizli anahtar|anahtarı|anahtarınız",
    u"erişim anahtarı|belirteci|kodu",
    u"doğrulama|güvenlik|onay|pin kodu",
    // Polish.
    u"hasło|hasła|hasłu|hasłem|haśle|haseł|hasłom|hasłami|hasłach|haslo|tokenu|tokenem|tokeny|tokenów",
    u"klucz|klucza|kluczem|kluczu|klucze|kluczy api|dostępu|tajny|prywatny",
    u"kod|kodu|kodem|kody pin|weryfikacyjny|dostępu|jednorazowy|bezpieczeństwa",
    u"sekret|sekretu",
    // Dutch.
    u"wachtwoord|wachtwoorden|toegangssleutel|toegangscode|verificatiecode|beveiligingscode|pincode",
    u"api sleutel|sleutels",
    u"geheime sleutel|sleutels",
    // Russian.
    u"пароль|пароля|паролю|паролем|пароле|пароли|паролей|паролям|паролями|паролях",
    u"токен|токена|токену|токеном|токене|токены|токенов|токенам|токенами|токенах|токени",
    u"ключ|ключа|ключу|ключом|ключе|ключи|ключей api|доступа",
    u"api ключ|ключа|ключу|ключом|ключи|ключей",
    u"секретный|секретного|секретным|секретном|секретные ключ|ключа|ключом|ключе|ключи",
    u"код|кода|кодом|коды доступа|подтверждения|верификации",
    u"пин код|кода|кодом",
    u"=ПИН",
    u"одноразовый|одноразового код|кода",
    u"учётные|учетные данные",
    u"секрет|секрета|секреты",
    // Ukrainian.
    u"гасло|гасла|гаслу|гаслом|гаслі|гасел",
    u"код|коду|кодом підтвердження|доступу",
    u"пін код|коду",
    u"облікові дані",
    // Arabic (the article and the prepositions joined before a word are
    // read past).
    u"كلمة|كلمات|كلمه المرور|مرور|السر|سر|مرورك|سرك|مروركم",
    u"رمز|رموز المرور|الدخول|التحقق|الوصول|السري|سري|مميز|المميز|التأكيد|عبور",
    // Persian and Urdu.
    u"گذرواژه|گذرواژه‌ها",
    u"پاس ورڈ",
    u"مفتاح|مفاتيح api|الوصول|وصول|سري|السري|خاص|الخاص",
    u"رقم السري|سري",
    u"توكن",
    u"بيانات الاعتماد|اعتماد",
    // Hebrew (likewise).
    u"סיסמה|סיסמא|סיסמאות|סיסמת|סיסמתך|סיסמתכם|סיסמתו|סיסמתי",
    u"קוד|קודי גישה|אימות|סודי|הגישה|האימות|הסודי",
    u"מפתח|מפתחות api|גישה|סודי|פרטי|הגישה|הסודי|הפרטי",
    u"מפתח|מפתחות ה api",
    u"אסימון|אסימונים|טוקן|טוקנים",
    u"פרטי התחברות|הזדהות",
    // Hindi.
    u"पासवर्ड|पासवर्डों|पासवर्ड्स|कूटशब्द|पासकोड|टोकन|ओटीपी|पिन",
    u"एपीआई|api कुंजी|कुंजियाँ",
    u"एक्सेस|गुप्त|निजी कुंजी|कोड",
    u"सत्यापन|पुष्टि|सुरक्षा कोड",
    u"गुप्त शब्द",
    // Bengali and Tamil.
    u"পাসওয়ার্ড",
    u"கடவுச்சொல்",
    // Languages of Europe with a word of their own, as sites and settings
    // name a password: Nordic, Baltic, Finnic, Slavic, Hungarian, Greek,
    // Romanian and the languages of Spain, and South African and East
    // African ones.
    u"salasana|salasanan|salasanat|salasanaa",
    u"lösenord|lösenordet|losenord|losenordet",
    u"hemlig|hemliga nyckel|nyckeln",
    u"api nyckel|nyckeln",
    u"adgangskode|adgangskoden|adgangskoder|passord|passordet|lykilorð",
    u"heslo|hesla|heslem|hesle",
    u"tajný|tajného|soukromý klíč|klíče",
    u"jelszó|jelszava|jelszót|jelszavak|jelszo",
    u"κωδικός|κωδικό|κωδικού|κωδικοί|συνθηματικό",
    u"κωδικός πρόσβασης",
    u"μυστικό|ιδιωτικό κλειδί",
    u"!κωδικός|κωδικό|κωδικού προϊόντος|παραγγελίας|πελάτη|χώρας|σφάλματος",
    u"!ταχυδρομικός|ταχυδρομικό|ταχυδρομικού κωδικός|κωδικό|κωδικού",
    u"parolă|parola|parolei",
    u"lozinka|lozinku|lozinke|лозинка|лозинку|geslo|gesla",
    u"парола|паролата",
    u"slaptažodis|slaptažodžio|slaptazodis|parool|salasõna",
    u"contrasenya|contrasenyes|pasahitza|contrasinal",
    u"wagwoord|nenosiri|fjalëkalim|fjalëkalimi|cyfrinair",
    // Vietnamese, Indonesian and Malay.
    u"mật|mat khẩu|khau",
    u"kata sandi|laluan",
    u"khóa bí mật",
    u"kunci rahasia|api|akses",
    // An API key written in Japanese, Chinese or Korean after the Latin
    // letters ("APIキー", "API密钥", "API 키").
    u"api キー|密钥|密鑰|金鑰|秘钥|키",
    // Japanese.
    u"パスワード",
    u"暗証番号",
    u"合言葉",
    u"トークン~化",
    u"秘密鍵",
    u"秘密キー",
    u"アクセスキー",
    u"認証コード",
    u"確認コード",
    u"認証情報",
    u"パスコード",
    u"パスフレーズ",
    // Chinese.
    u"密码~学學",
    u"密碼~学學",
    u"口令",
    u"令牌",
    u"密钥",
    u"密鑰",
    u"秘钥",
    u"金鑰",
    u"验证码",
    u"驗證碼",
    u"凭证",
    u"憑證",
    u"凭据",
    u"憑據",
    // Thai.
    u"รหัสผ่าน",
    u"โทเค็น",
    // Korean ("암호" alone: 암호화 is encryption, 암호문 a ciphertext).
    u"비밀번호",
    u"패스워드",
    u"비번",
    u"암호~화문학",
    u"토큰",
    u"액세스 키",
    u"시크릿 키",
    u"비밀 키",
    u"비밀키",
    u"인증 코드",
    u"인증코드",
    u"인증번호",
    u"보안 코드",
    u"보안코드",
};

}  // namespace

CodePoint At(QStringView t, qsizetype i) {
  const QChar c = t.at(i);
  if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate())
    return {QChar::surrogateToUcs4(c, t.at(i + 1)), 2};
  return {c.unicode(), 1};
}

CodePoint Before(QStringView t, qsizetype i) {
  const QChar c = t.at(i - 1);
  if (c.isLowSurrogate() && i >= 2 && t.at(i - 2).isHighSurrogate()) return {QChar::surrogateToUcs4(t.at(i - 2), c), 2};
  return {c.unicode(), 1};
}

namespace {

bool IsWordChar(char32_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// What may stand between a phrase's words.
bool IsSeparator(QChar c) {
  return TextLexer::IsBlank(c) || c == u'-' || c == u'_' || c == u'\'' || c == QChar(0x2019) || c == QChar(0x2010) ||
         c == QChar(0x2011);
}

// The end of the word that begins at `from`: letters, marks and digits,
// all of one kind (East Asian or not).
qsizetype WordEnd(QStringView t, qsizetype from) {
  const bool eastAsian = IsEastAsian(At(t, from).c);
  qsizetype i = from;
  while (i < t.size()) {
    const CodePoint cp = At(t, i);
    if (!IsWordChar(cp.c) || IsEastAsian(cp.c) != eastAsian) break;
    i += cp.size;
  }
  return i;
}

struct Entry {
  // Each word's forms, lower-cased unless `exactCase`.
  std::vector<std::vector<QString>> words;
  bool negative = false;
  bool exactCase = false;
  bool english = false;
};

struct EastAsianEntry {
  QString text;
  QString notBefore;
};

struct Table {
  std::vector<Entry> entries;
  // The entries by the first unit (lower-cased) and length of a form of
  // their first word.
  QHash<quint32, std::vector<int>> byStart;
  std::vector<QString> endings;
  std::vector<bool> endingsEnglish;
  // The last four letters (lower-cased) of each ending: most words end
  // otherwise, and are judged by these alone.
  std::vector<quint64> endingTails;
  QHash<char16_t, std::vector<EastAsianEntry>> eastAsian;
  // The first letters (three or four, lower-cased) of the ASCII forms of
  // the other languages' words, for MayNameInAnotherLanguage.
  QSet<quint64> asciiStarts;
};

// Up to four units of a text, packed.
quint64 Packed(QStringView text) {
  quint64 packed = text.size();
  for (QChar c : text) packed = (packed << 15) | c.unicode();
  return packed;
}

bool IsAsciiText(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

quint32 Key(QStringView word) {
  return (quint32(word.front().toLower().unicode()) << 16) | quint32(std::min<qsizetype>(word.size(), 0xFFFF));
}

quint64 Tail(QStringView word) {
  quint64 tail = 0;
  for (qsizetype i = std::max<qsizetype>(0, word.size() - 4); i < word.size(); ++i)
    tail = (tail << 16) | word.at(i).toLower().unicode();
  return tail;
}

const Table& Words() {
  static const Table table = [] {
    Table t;
    std::vector<std::pair<const char16_t*, bool>> lines;
    for (const char16_t* line : kEnglishWords) lines.emplace_back(line, true);
    for (const char16_t* line : kWords) lines.emplace_back(line, false);
    for (const auto& [line, english] : lines) {
      QString text = QString::fromUtf16(line);
      if (IsEastAsian(At(text, 0).c)) {
        EastAsianEntry entry;
        const qsizetype tilde = text.indexOf(u'~');
        if (tilde >= 0) {
          entry.notBefore = text.sliced(tilde + 1);
          text.truncate(tilde);
        }
        entry.text = text;
        t.eastAsian[text.front().unicode()].push_back(std::move(entry));
        continue;
      }
      Entry entry;
      entry.english = english;
      if (text.startsWith(u'*')) {
        for (const QString& ending : text.sliced(1).split(u'|')) {
          t.endings.push_back(ending);
          t.endingsEnglish.push_back(english);
          if (!english && IsAsciiText(ending))
            t.asciiStarts.insert(Packed(QStringView(ending).first(std::min<qsizetype>(4, ending.size()))));
          t.endingTails.push_back(Tail(ending));
        }
        continue;
      }
      if (text.startsWith(u'!')) {
        entry.negative = true;
        text.remove(0, 1);
      } else if (text.startsWith(u'=')) {
        entry.exactCase = true;
        text.remove(0, 1);
      }
      for (const QString& word : text.split(u' ')) {
        std::vector<QString> forms;
        for (const QString& form : word.split(u'|')) forms.push_back(entry.exactCase ? form : form.toLower());
        entry.words.push_back(std::move(forms));
      }
      const int index = int(t.entries.size());
      for (const QString& form : entry.words.front())
        if (!english && !entry.negative && IsAsciiText(form))
          t.asciiStarts.insert(Packed(QStringView(form.toLower()).first(std::min<qsizetype>(4, form.size()))));
      for (const QString& form : entry.words.front()) {
        std::vector<int>& list = t.byStart[Key(form)];
        if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
      }
      t.entries.push_back(std::move(entry));
    }
    return t;
  }();
  return table;
}

bool Same(QStringView word, const QString& form, bool exactCase) {
  if (word.size() != form.size()) return false;
  return exactCase ? word == form : word.compare(form, Qt::CaseInsensitive) == 0;
}

// Where the form of `forms` that the word at `from` is (or, for a word of
// East Asian script, begins with) ends, or -1.
qsizetype FormAt(QStringView t, qsizetype from, const std::vector<QString>& forms, bool exactCase) {
  const qsizetype end = WordEnd(t, from);
  const QStringView word = t.sliced(from, end - from);
  if (IsEastAsian(At(t, from).c)) {
    for (const QString& form : forms)
      if (word.startsWith(form)) return from + form.size();
    return -1;
  }
  for (const QString& form : forms)
    if (Same(word, form, exactCase)) return end;
  return -1;
}

// Where the entry's words after its first, which ends at `at`, end, or -1.
qsizetype RestAt(QStringView t, qsizetype at, const Entry& entry) {
  for (std::size_t k = 1; k < entry.words.size(); ++k) {
    qsizetype next = at;
    while (next < t.size() && next - at < 3 && IsSeparator(t.at(next))) ++next;
    if (next >= t.size() || !IsWordChar(At(t, next).c)) return -1;
    // Words stand together only where the script changes ("APIキー").
    if (next == at && IsEastAsian(At(t, next).c) == IsEastAsian(Before(t, at).c)) return -1;
    at = FormAt(t, next, entry.words[k], entry.exactCase);
    if (at < 0) return -1;
  }
  return at;
}

struct Match {
  qsizetype end = -1;
  bool negative = false;
  bool english = false;
};

// The longest entry whose first word is `word` (which ends at `end`).
void Consider(const Table& w, QStringView t, QStringView word, qsizetype end, Match& best) {
  const auto found = w.byStart.constFind(Key(word));
  if (found == w.byStart.cend()) return;
  for (int index : *found) {
    const Entry& entry = w.entries[index];
    if (std::none_of(entry.words.front().begin(), entry.words.front().end(),
                     [&](const QString& form) { return Same(word, form, entry.exactCase); }))
      continue;
    const qsizetype to = RestAt(t, end, entry);
    if (to > best.end || (to == best.end && entry.negative)) best = {to, entry.negative, entry.english};
  }
}

bool IsHebrewLetter(QChar c) { return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA; }
bool IsArabicLetter(QChar c) { return c.unicode() >= 0x0621 && c.unicode() <= 0x064A; }

// The entry that the word [from, end) begins, of any script but East Asian.
Match MatchAt(const Table& w, QStringView t, qsizetype from, qsizetype end) {
  Match best;
  const QStringView word = t.sliced(from, end - from);
  Consider(w, t, word, end, best);
  if (IsHebrewLetter(word.front())) {
    // The article, "and", and prepositions joined before the word
    // ("הסיסמה", "והסיסמה", "לסיסמה").
    for (qsizetype k = 1; k <= 3 && k < word.size() - 1; ++k) {
      if (!QStringView(u"והבלמשכ").contains(word.at(k - 1))) break;
      Consider(w, t, word.sliced(k), end, best);
    }
  } else if (IsArabicLetter(word.front())) {
    for (QStringView prefix : {u"وال", u"فال", u"بال", u"كال", u"لل", u"ال", u"و", u"ف", u"ب", u"ل", u"ك"})
      if (word.size() > prefix.size() + 1 && word.startsWith(prefix))
        Consider(w, t, word.sliced(prefix.size()), end, best);
  }
  if (best.end < 0 && word.size() > 5 &&
      std::find(w.endingTails.begin(), w.endingTails.end(), Tail(word)) != w.endingTails.end())
    for (std::size_t k = 0; k < w.endings.size(); ++k) {
      const QString& ending = w.endings[k];
      if (word.size() > ending.size() && word.endsWith(ending, Qt::CaseInsensitive) &&
          word.at(word.size() - ending.size()).isLower())
        return {end, false, w.endingsEnglish[k]};
    }
  return best;
}

// The end of an East Asian entry that begins at `at`, or -1.
qsizetype EastAsianAt(const Table& w, QStringView t, qsizetype at) {
  const auto found = w.eastAsian.constFind(t.at(at).unicode());
  if (found == w.eastAsian.cend()) return -1;
  qsizetype best = -1;
  for (const EastAsianEntry& entry : *found) {
    if (!t.sliced(at).startsWith(entry.text)) continue;
    const qsizetype end = at + entry.text.size();
    if (end < t.size() && entry.notBefore.contains(t.at(end))) continue;
    best = std::max(best, end);
  }
  return best;
}

}  // namespace

bool IsEastAsian(char32_t c) {
  // Myanmar, Thai, Lao and Khmer are written without spaces too.
  if ((c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF)) return true;
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3005 && c <= 0x3007) || (c >= 0x3040 && c <= 0x30FF) ||
         (c >= 0x3130 && c <= 0x318F) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9F) || (c >= 0x20000 && c <= 0x3134F);
}

Mention Find(QStringView text, qsizetype from) {
  const Table& w = Words();
  qsizetype i = std::max<qsizetype>(from, 0);
  if (i > 0 && i < text.size()) {
    const char32_t here = At(text, i).c;
    const char32_t before = Before(text, i).c;
    if (IsWordChar(here) && IsWordChar(before) && !IsEastAsian(here) && !IsEastAsian(before)) i = WordEnd(text, i);
  }
  while (i < text.size()) {
    const CodePoint cp = At(text, i);
    if (!IsWordChar(cp.c)) {
      i += cp.size;
      continue;
    }
    if (IsEastAsian(cp.c)) {
      if (const qsizetype end = EastAsianAt(w, text, i); end > 0) return {i, end};
      i += cp.size;
      continue;
    }
    const qsizetype end = WordEnd(text, i);
    const Match match = MatchAt(w, text, i, end);
    if (match.end > 0) {
      if (!match.negative) return {i, match.end, match.english};
      i = match.end;
      continue;
    }
    i = end;
  }
  return {};
}

bool Names(QStringView text) { return Find(text).from >= 0; }

bool MayNameInAnotherLanguage(QStringView name) {
  const Table& w = Words();
  QVarLengthArray<char16_t, 128> letters;
  for (QChar c : name) {
    const char16_t u = c.unicode();
    if (u >= 128) return true;
    if (u >= u'A' && u <= u'Z')
      letters.append(u + (u'a' - u'A'));
    else if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
      letters.append(u);
  }
  const QStringView text(letters.data(), letters.size());
  for (qsizetype at = 0; at + 3 <= text.size(); ++at) {
    if (w.asciiStarts.contains(Packed(text.sliced(at, 3)))) return true;
    if (at + 4 <= text.size() && w.asciiStarts.contains(Packed(text.sliced(at, 4)))) return true;
  }
  return false;
}

namespace {

// What a value's words are, when it is a natural-language phrase.
struct Shape {
  int tokens = 0;  // runs between blanks that hold a word
  int words = 0;   // words of letters
  int eastAsian = 0;
  int letters = 0;
  int rises = 0;  // capitals after small letters inside a word
  bool allLower = true;
  bool allUpper = true;
  bool uncased = false;
  bool capitalised = false;
  bool punctuated = false;
  bool question = false;
};

// Punctuation a phrase's words may open or close with.
constexpr QStringView kOpening = u"([{\"'«„“‘‹¿¡（「『【〈《*";
constexpr QStringView kClosing = u")]}\"'»“”’›.,;:!?…*）」』】〉》：？！。、，；؟،";
// Punctuation that may stand alone between words.
constexpr QStringView kAlone = u"-–—/&|·•+";
// Closing quotes and brackets, read past to find how a phrase ends.
constexpr QStringView kClosers = u")]}\"'»“”’›）」』】〉》";

bool IsEastAsianPunctuation(char32_t c) {
  return (c >= 0x3000 && c <= 0x3004) || (c >= 0x3008 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF0F) ||
         (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) || c == 0x30FB;
}

// Reads the letters and digits of one token [a, b) of a phrase (its
// opening and closing punctuation left out) into `shape`; false when the
// token is no word of a phrase (letters mixed with digits, a symbol, more
// than one rise of case in a word). `firstLetter` is true until the
// phrase's first letter is read.
bool ReadToken(QStringView v, qsizetype a, qsizetype b, Shape& shape, bool& firstLetter) {
  bool letters = false;
  bool digits = false;
  // The piece being read: 0 none, 1 letters, 2 digits; its length, and
  // how often a capital follows a small letter in it.
  int piece = 0;
  int pieceLength = 0;
  int rises = 0;
  bool lastLower = false;
  bool eastAsianRun = false;
  for (qsizetype k = a; k < b;) {
    const CodePoint cp = At(v, k);
    k += cp.size;
    const char32_t c = cp.c;
    if (QChar::isLetter(c) || QChar::isMark(c)) {
      if (piece == 2) return false;
      const bool east = IsEastAsian(c);
      if (piece == 0 || east != eastAsianRun) {
        ++shape.words;
        pieceLength = 0;
        rises = 0;
        lastLower = false;
      }
      piece = 1;
      eastAsianRun = east;
      letters = true;
      if (east) ++shape.eastAsian;
      if (!QChar::isLetter(c)) continue;
      if (++pieceLength > 40) return false;
      ++shape.letters;
      const bool upper = QChar::isUpper(c) || QChar::isTitleCase(c);
      const bool lower = QChar::isLower(c);
      if (lower) shape.allUpper = false;
      if (!upper && !lower && QChar::category(c) == QChar::Letter_Other) shape.uncased = true;
      if (firstLetter) {
        shape.capitalised = upper;
        firstLetter = false;
      }
      if (upper) {
        shape.allLower = false;
        if (lastLower) {
          ++shape.rises;
          if (++rises > 1) return false;
        }
      }
      lastLower = lower;
    } else if (QChar::isDigit(c)) {
      if (piece == 1) return false;
      piece = 2;
      digits = true;
    } else if (IsEastAsianPunctuation(c)) {
      piece = 0;
    } else if (piece == 2 && (c == u'.' || c == u',') && k < b) {
      piece = 0;
    } else if (piece == 1 && k < b &&
               (c == u'-' || c == u'\'' || c == 0x2019 || c == u'/' || c == 0x00B7 || c == 0x2010 ||
                (c == u'.' && pieceLength <= 2))) {
      piece = 0;
    } else {
      return false;
    }
    if (letters && digits) return false;
  }
  if (letters) ++shape.tokens;
  return true;
}

std::optional<Shape> ShapeOf(QStringView value) {
  const QStringView v = value.trimmed();
  if (v.isEmpty() || v.size() > 400) return std::nullopt;
  Shape shape;
  bool firstLetter = true;
  qsizetype i = 0;
  while (i < v.size()) {
    if (v.at(i).isSpace()) {
      ++i;
      continue;
    }
    qsizetype a = i;
    qsizetype b = i;
    while (b < v.size() && !v.at(b).isSpace()) ++b;
    i = b;
    const qsizetype tokenStart = a;
    while (a < b && kOpening.contains(v.at(a))) ++a;
    while (b > a && kClosing.contains(v.at(b - 1))) --b;
    if (a == b) {
      for (qsizetype k = tokenStart; k < i; ++k)
        if (!kOpening.contains(v.at(k)) && !kClosing.contains(v.at(k)) && !kAlone.contains(v.at(k)))
          return std::nullopt;
      continue;
    }
    if (!ReadToken(v, a, b, shape, firstLetter)) return std::nullopt;
  }
  if (shape.words == 0) return std::nullopt;
  qsizetype end = v.size();
  while (end > 0 && kClosers.contains(v.at(end - 1))) --end;
  if (end > 0) {
    const QChar last = v.at(end - 1);
    shape.punctuated = QStringView(u":：!！.。…?？؟").contains(last);
    shape.question = QStringView(u"?？؟").contains(last) && (shape.words >= 3 || shape.eastAsian >= 4);
  }
  return shape;
}

// A sibling's value that reads as an interface's text.
bool LooksLikeInterfaceText(QStringView value) {
  const std::optional<Shape> shape = ShapeOf(value);
  return shape && (shape->tokens >= 2 || shape->punctuated || shape->uncased || shape->capitalised);
}

}  // namespace

namespace {

// An interface text as it reads to a user: a resource file's "\u00fc"
// escapes decoded, and the placeholders a program fills in ("%1$d", "%s",
// "{0}", "{{count}}", "%{count}") read as a word.
QString AsShown(QStringView value) {
  if (!value.contains(u'%') && !value.contains(u'{') && !value.contains(QLatin1StringView("\\u")))
    return value.toString();
  QString text = value.toString();
  static const QRegularExpression escape(QStringLiteral(R"(\\u([0-9A-Fa-f]{4}))"));
  for (QRegularExpressionMatch m = escape.match(text); m.hasMatch(); m = escape.match(text, m.capturedStart()))
    text.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(m.capturedView(1).toUShort(nullptr, 16))));
  static const QRegularExpression placeholder(
      QStringLiteral(R"(%(\d+\$)?[-#+ 0,]*\d*(\.\d+)?[sdifuxXeEgGc@]|\{\{[^{}]*\}\}|%?\{[^{}]*\})"));
  text.replace(placeholder, QStringLiteral("n"));
  return text;
}

}  // namespace

bool IsLabel(QStringView value) {
  const QString shown = AsShown(value);
  value = shown;
  const std::optional<Shape> shape = ShapeOf(value);
  if (!shape) return false;
  if (shape->question) return true;
  // One word alone is a label written as one ("Passwort", "PIN",
  // "API-Schlüssel"), not as a value or a constant is ("password",
  // "KC-SECRET", "mySecret").
  if (shape->tokens == 1 && !shape->uncased && !shape->punctuated &&
      (!shape->capitalised || shape->rises > 0 || (shape->allUpper && shape->letters > 4)))
    return false;
  return Names(value);
}

bool IsInterfaceText(QStringView value) {
  const std::optional<Shape> shape = ShapeOf(AsShown(value));
  return shape && (shape->tokens >= 2 || shape->punctuated || shape->uncased);
}

bool AreInterfaceTexts(const QStringList& siblingValues) {
  int values = 0;
  int texts = 0;
  for (const QString& value : siblingValues) {
    if (QStringView(value).trimmed().isEmpty()) continue;
    ++values;
    if (LooksLikeInterfaceText(value)) ++texts;
  }
  return values >= 2 && texts >= 2 && 4 * texts >= 3 * values;
}

}  // namespace CredentialWords
