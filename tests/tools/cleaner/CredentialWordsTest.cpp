#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialWords.h"
#include "tools/cleaner/Credentials.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// How the JSON reader keeps a credential member's text: a label, or an
// interface's text among interface texts.
bool IsLabelAmong(const QString& value, const QStringList& siblings) {
  return CredentialWords::IsLabel(value) ||
         (CredentialWords::IsInterfaceText(value) && CredentialWords::AreInterfaceTexts(siblings));
}

TEST(CredentialWordsTest, EachLanguageNamesItsCredentials) {
  for (const char* text :
       {// English, with phrases written apart, with "-" or "_".
        "Enter your password", "PASSPHRASE", "passcode", "client secret", "Access Token", "API key", "api-key",
        "API_KEY", "your one-time code", "verification code", "Your PIN", "PIN-Code", "credentials",
        // German, with its plurals and words written together.
        "Passwort", "die Passwörter", "des Kennworts", "Kennwort eingeben", "API-Schlüssel", "Datenbankpasswort",
        "Zugriffstoken", "Zugangsdaten",
        // French, Spanish, Portuguese, Italian.
        "Mot de passe", "mots de passe", "clé API", "clé d’accès", "jeton", "la contraseña", "Clave de API",
        "código de verificación", "senha", "palavra-passe", "chave de API", "parola d'ordine", "chiave API",
        // Russian and Ukrainian, in their cases.
        "пароль", "Введите пароль", "без пароля", "паролем", "Ключ API", "API-ключ", "токена", "ПИН-код", "гасло",
        // Turkish, Polish, Dutch.
        "şifre", "Şifrenizi girin", "parola", "API anahtarı", "hasło", "z hasłem", "wachtwoord", "beheerderswachtwoord",
        "API-sleutel",
        // Arabic and Hebrew, with the article and prepositions they join.
        "كلمة المرور", "بكلمة المرور", "كلمات المرور", "الرمز المميز", "مفتاح API", "סיסמה", "הסיסמה", "והסיסמה",
        "מפתח API",
        // Hindi.
        "पासवर्ड", "एपीआई कुंजी",
        // Japanese, Chinese and Korean, without spaces and with particles.
        "パスワード", "パスワードを入力", "暗証番号", "APIキー", "密码", "新密碼", "访问令牌", "API密钥", "비밀번호",
        "비밀번호는", "API 키", "암호를 입력하세요",
        // Europe's other languages, Vietnamese, Thai, Indonesian, and
        // secret keys in some of them.
        "Ditt lösenord", "hemlig nyckel", "Salasana", "Vaše heslo", "tajný klíč", "Jelszó", "Κωδικός πρόσβασης",
        "μυστικό κλειδί", "Lozinka", "Adgangskode", "Passord", "gizli anahtar", "Mật khẩu của bạn", "khóa bí mật",
        "รหัสผ่านของคุณ", "Kata sandi Anda", "kunci API", "Ihr Geheimnis"})
    EXPECT_TRUE(CredentialWords::Names(U(text))) << text;
  for (const char* text :
       {// Words that hold a credential's letters, or name something else.
        "", "passport", "Monkey", "keyboard", "compass word", "tokenizer", "secretary", "Pin the version to 1.2",
        "primary key", "key", "access", "code", "SuperPassword", "Kennwortrichtlinie", "Schlüssel", "clé", "chave",
        "Primärschlüssel", "parola chiave", "palabra clave", "clave primaria", "Unexpected token", "rol",
        // Words that only begin a credential's name, or hold its letters.
        "слово", "ключ", "كلمة", "מפתח", "キー", "暗号化", "密码学", "암호화", "トークン化",
        // A product's or a postal code in Greek; a key that is no secret.
        "κωδικός προϊόντος", "Ταχυδρομικός κωδικός", "nyckel", "klíč", "kunci"})
    EXPECT_FALSE(CredentialWords::Names(U(text))) << text;
}

TEST(CredentialWordsTest, FindGivesWhereAMentionStands) {
  struct Case {
    const char* text;
    qsizetype from;
    const char* found;  // nullptr: none
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Das neue Kennwort lautet", 0, "Kennwort"},
           {"Votre mot de passe", 0, "mot de passe"},
           {"la clé d'accès est", 0, "clé d'accès"},
           {"הסיסמה שלך", 0, "הסיסמה"},
           {"بكلمة المرور", 0, "بكلمة المرور"},
           {"新しいAPIキーを作る", 0, "APIキー"},
           {"임시 비밀번호는", 0, "비밀번호"},
           {"Password 🔑 password", 1, "password"},  // not the tail of the first word
           {"clave primaria y clave", 0, "clave"},  // the second
           {"nothing to see here", 0, nullptr},
       }) {
    const QString text = U(c.text);
    const CredentialWords::Mention m = CredentialWords::Find(text, c.from);
    if (c.found == nullptr) {
      EXPECT_LT(m.from, 0) << c.text;
      continue;
    }
    ASSERT_GE(m.from, 0) << c.text;
    EXPECT_EQ(text.sliced(m.from, m.to - m.from), U(c.found)) << c.text;
    EXPECT_EQ(m.from, text.lastIndexOf(U(c.found))) << c.text;
  }
}

TEST(CredentialWordsTest, LabelsThatOnlyNameACredentialAreNoSecret) {
  for (const char* label :
       {"Passwort", "Mot de passe", "Ключ API", "パスワード（確認）", "Enter your password", "enter your password",
        "Kennwort eingeben", "Contraseña:", "Your password must contain at least 8 characters.", "PIN", "API-Schlüssel",
        "Mot de passe oublié ?", "كلمة المرور", "הסיסמה", "密码", "비밀번호 확인", "Пароль", "Benutzername/Passwort",
        "Password *",
        // A recovery question's text names no credential, but asks.
        "What was the name of your first pet?", "¿Cuál es el nombre de tu primera mascota?",
        "Как звали вашего первого питомца?", "你的第一只宠物叫什么名字？"})
    EXPECT_TRUE(CredentialWords::IsLabel(U(label))) << label;
  for (const char* secret : {// Words that name no credential.
                             "correct horse battery staple", "Fluffy", "hunter",
                             // One word that begins with a credential's and goes on with
                             // digits or symbols, or written as a value or a constant.
                             "Passwort123!", "Passwort123", "P@ssword", "Passw0rd", "password", "пароль",
                             "mySecretToken", "KC-SECRET", "PASSWORD", "my-password", "Passwort.123",
                             // Tokens, however they are spaced.
                             "Token dXNlcjpwYXNzd29yZA", "sk_live_51HxYz", "",
                             // A question needs words.
                             "pw?"})
    EXPECT_FALSE(CredentialWords::IsLabel(U(secret))) << secret;
}

TEST(CredentialWordsTest, InterfaceTextsKeepTheirCredentialMembersTexts) {
  struct Case {
    std::initializer_list<const char*> siblings;
    bool texts;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{"Benutzername", "Anmelden"}, true},
           {{"Nom d'utilisateur", "Se connecter", "Mot de passe oublié ?"}, true},
           {{"用户名", "登录"}, true},
           {{"اسم المستخدم", "تسجيل الدخول"}, true},
           {{"Username", "Sign in", "Remember me", "42"}, true},
           // A login, a user's record, values of data.
           {{"bob"}, false},
           {{"bob", "bob@example.com"}, false},
           {{"Alice", "alice@example.com", "2024-01-01"}, false},
           {{"Anmelden"}, false},
           {{"admin", "true", "8080"}, false},
           {{}, false},
       }) {
    QStringList siblings;
    for (const char* s : c.siblings) siblings << U(s);
    EXPECT_EQ(CredentialWords::AreInterfaceTexts(siblings), c.texts) << siblings.join(u'|').toStdString();
  }
  const QStringList resource{U("Benutzername"), U("Anmelden")};
  const QStringList record{U("Alice"), U("Smith")};
  // A text of the resource is kept even where it names no credential.
  EXPECT_TRUE(IsLabelAmong(U("Kennwort eingeben"), resource));
  EXPECT_TRUE(IsLabelAmong(U("Mindestens 8 Zeichen"), resource));
  EXPECT_TRUE(IsLabelAmong(U("Vergessen?"), resource));
  EXPECT_TRUE(IsLabelAmong(U("Mật khẩu"), resource));
  // A value stays a value among texts, and a word among names.
  EXPECT_FALSE(IsLabelAmong(U("hunter2"), resource));
  EXPECT_FALSE(IsLabelAmong(U("Wonderland"), record));
  EXPECT_FALSE(IsLabelAmong(U("Mindestens 8 Zeichen"), {U("bob"), U("bob@example.com")}));
  EXPECT_TRUE(CredentialWords::IsInterfaceText(U("Zu kurz")));
  EXPECT_TRUE(CredentialWords::IsInterfaceText(U("登录")));
  EXPECT_FALSE(CredentialWords::IsInterfaceText(U("Wonderland")));
  EXPECT_FALSE(CredentialWords::IsInterfaceText(U("Tr0ub4dor&3")));
}

// The languages read for names are read for labels too: a capitalised
// word or a phrase that names a credential is a label, in any of them,
// spelt with or without its accents; a value beside it is none.
TEST(CredentialWordsTest, MoreLanguagesLabelTheirCredentials) {
  for (const char* label : {"API-Schluessel", "Geheimnis", "Mật khẩu", "รหัสผ่าน", "Salasana", "Lösenord", "Adgangskode",
                            "Heslo", "Jelszó", "Κωδικός πρόσβασης", "Lozinka", "Contrasenya", "Kata sandi", "Passord",
                            "Parolă", "Slaptažodis", "Wachtwoord vergeten?", "Geben Sie Ihr Kennwort ein"})
    EXPECT_TRUE(CredentialWords::IsLabel(U(label))) << label;
  for (const char* value : {"geheimnis", "Geheimnis42", "Salasana!9", "lösenord", "Heslo-2024", "Katze", "Mot"})
    EXPECT_FALSE(CredentialWords::IsLabel(U(value))) << value;
  // English words are marked so, for the name rule to leave them to its
  // own reading; the others are not.
  EXPECT_TRUE(CredentialWords::Find(U("api key")).english);
  EXPECT_TRUE(CredentialWords::Find(U("dbpassword")).english);
  EXPECT_FALSE(CredentialWords::Find(U("mot de passe")).english);
  EXPECT_FALSE(CredentialWords::Find(U("datenbankpasswort")).english);
  EXPECT_FALSE(CredentialWords::Find(U("ваш пароль")).english);
  // Names that may hold another language's word, at a glance.
  for (const char* name : {"senha", "DB_PASSWORT", "motDePasse", "mdp", "密码", "wachtwoord2"})
    EXPECT_TRUE(CredentialWords::MayNameInAnotherLanguage(U(name))) << name;
  for (const char* name : {"title", "user_id", "Accept", "x", ""})
    EXPECT_FALSE(CredentialWords::MayNameInAnotherLanguage(U(name))) << name;
  // As a value under a credential's name, a label stays; a value goes.
  EXPECT_TRUE(Credentials::KeptAsData(u"apiKey", u"API-Schluessel"));
  EXPECT_TRUE(Credentials::KeptAsData(u"secret", u"Geheimnis"));
  EXPECT_FALSE(Credentials::KeptAsData(u"secret", u"Geheimnis42"));
}

TEST(CredentialWordsTest, ValuesThatLabelTheirCredentialAreKeptAsData) {
  EXPECT_TRUE(Credentials::KeptAsData(u"password", u"Passwort"));
  EXPECT_TRUE(Credentials::KeptAsData(u"password_confirmation", U("パスワード（確認）")));
  EXPECT_FALSE(Credentials::KeptAsData(u"password", u"correct horse battery staple"));
  EXPECT_FALSE(Credentials::KeptAsData(u"password", u"Passwort123!"));
  using Cases = std::initializer_list<std::pair<const char*, const char*>>;
  for (
      const auto& [json, clean] : Cases{
          {R"({"password":"Passwort","api_key":"Ключ API","security_question":"What was the name of your first pet?"})",
           R"({"password":"Passwort","api_key":"Ключ API","security_question":"What was the name of your first pet?"})"},
          {R"({"password":"Mot de passe","password_confirmation":"パスワード（確認）"})",
           R"({"password":"Mot de passe","password_confirmation":"パスワード（確認）"})"},
          {R"({"password":"Enter your password"})", R"({"password":"Enter your password"})"},
          {R"({"password":"correct horse battery staple","pin":"Passwort123!"})", R"({"password":"","pin":""})"},
      }) {
    const std::optional<QString> cleaned = Credentials::WithoutJsonCredentials(U(json));
    ASSERT_TRUE(cleaned.has_value()) << json;
    EXPECT_EQ(*cleaned, U(clean)) << json;
  }
}

}  // namespace
