#include "tests/support/ReadOnce.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/SentenceCredentials.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QString>

#include <initializer_list>
#include <iterator>
#include <random>
#include <utility>

namespace {

using Cases = std::initializer_list<std::pair<const char*, const char*>>;

QString U(const char* text) { return QString::fromUtf8(text); }

// `text` cleaned once by the reader; every proposal is taken (none
// refused), and cleaning the result again changes nothing.
QString Clean(const QString& text) {
  Redactions edits(text);
  SentenceCredentials::Propose(edits.Whole());
  const QString kept = edits.Apply();
  EXPECT_EQ(edits.RefusedHere(), 0) << text.toStdString();
  Redactions again(kept);
  SentenceCredentials::Propose(again.Whole());
  EXPECT_EQ(again.Apply(), kept) << text.toStdString();
  EXPECT_EQ(again.RefusedHere(), 0) << kept.toStdString();
  return kept;
}

void ExpectClean(const Cases& cases) {
  for (const auto& [text, clean] : cases) EXPECT_EQ(Clean(U(text)), U(clean)) << text;
}

// In each language: a password stated is taken, while a word that tells
// its state, and a sentence that only mentions it, are kept.
TEST(SentenceCredentialsTest, English) {
  ExpectClean({
      {"The new password is: hunter2", "The new password is: "},
      {"The password is hunter2.", "The password is ."},
      {"Your password is Xy7-pq9 (temporary)", "Your password is ... (temporary)"},
      {"Temporary password - Xy7pq9", "Temporary password - "},
      {"password: Tr0ub4dor, username: ann", "password: , username: ann"},
      {"Login with password: hunter", "Login with password: "},
      {"Your PIN: 4821", "Your PIN: "},
      {"The new password for admin is Abc123", "The new password for admin is "},
      {"Admin password: Abc123 (change it)", "Admin password: ... (change it)"},
      {"API key: sk-test-4f9a8b7c", "API key: "},
      {"Your password has been reset to Welcome1!", "Your password has been reset to "},
      {"**Password:** `s3cr3t pass`", "**Password:** ``"},
      {"The password is incorrect.", "The password is incorrect."},
      {"Password: required", "Password: required"},
      {"password: not set", "password: not set"},
      {"The password was changed yesterday.", "The password was changed yesterday."},
      {"The default password is admin.", "The default password is admin."},
      {"Password: Enter your password", "Password: Enter your password"},
      {"Password: Passwort", "Password: Passwort"},
      {"The password must be 8 characters.", "The password must be 8 characters."},
  });
}

TEST(SentenceCredentialsTest, GermanFrenchSpanishPortugueseItalian) {
  ExpectClean({
      {"Das Kennwort lautet: Xy7pq9", "Das Kennwort lautet: "},
      {"Das neue Passwort lautet Sommer2024!", "Das neue Passwort lautet "},
      {"Passwort: geheim", "Passwort: "},
      {"Das Passwort ist falsch.", "Das Passwort ist falsch."},
      {"Passwort: erforderlich", "Passwort: erforderlich"},
      {"Das Passwort ist zu kurz.", "Das Passwort ist zu kurz."},
      {"mot de passe temporaire : Xy7pq9", "mot de passe temporaire : "},
      {"Votre mot de passe est : abc123.", "Votre mot de passe est : ."},
      {"Le mot de passe est incorrect.", "Le mot de passe est incorrect."},
      {"Mot de passe : requis", "Mot de passe : requis"},
      {"contraseña: Xy7pq9", "contraseña: "},
      {"La contraseña es Abc123.", "La contraseña es ."},
      {"La contraseña es incorrecta.", "La contraseña es incorrecta."},
      {"Contraseña: obligatoria", "Contraseña: obligatoria"},
      {"Sua senha temporária é Xy7pq9", "Sua senha temporária é "},
      {"A senha é obrigatória.", "A senha é obrigatória."},
      {"La password temporanea è Xy7pq9.", "La password temporanea è ."},
      {"La password è errata.", "La password è errata."},
  });
}

TEST(SentenceCredentialsTest, RussianTurkishPolishDutchUkrainian) {
  ExpectClean({
      {"пароль: qwerty123", "пароль: "},
      {"Временный пароль — Xy7pq9.", "Временный пароль — ."},
      {"Ваш пароль это Xy7pq9", "Ваш пароль это "},
      {"пароль: неверный", "пароль: неверный"},
      {"Неверный пароль", "Неверный пароль"},
      {"Пароль: обязательно", "Пароль: обязательно"},
      {"Geçici şifreniz: Xy7pq9", "Geçici şifreniz: "},
      {"Şifre: gerekli", "Şifre: gerekli"},
      {"Hasło to Xy7pq9.", "Hasło to ."},
      {"Hasło jest wymagane.", "Hasło jest wymagane."},
      {"Het wachtwoord is: Xy7pq9", "Het wachtwoord is: "},
      {"Wachtwoord: verplicht", "Wachtwoord: verplicht"},
      {"Гасло: abc123", "Гасло: "},
  });
}

TEST(SentenceCredentialsTest, JapaneseChineseKorean) {
  ExpectClean({
      {"パスワード: abc123", "パスワード: "},
      {"パスワード：abc123です", "パスワード：です"},
      {"初期パスワードは Xy7pq9 です", "初期パスワードは ... です"},
      {"パスワード：「abc123」", "パスワード：「」"},
      {"パスワードが間違っています", "パスワードが間違っています"},
      {"パスワードは必須です", "パスワードは必須です"},
      {"密码：abc123", "密码："},
      {"新密码是Xy7pq9，请尽快修改", "新密码是，请尽快修改"},
      {"密码错误", "密码错误"},
      {"密码学: abc123", "密码学: abc123"},
      {"비밀번호: abc123", "비밀번호: "},
      {"임시 비밀번호는 Xy7pq9입니다", "임시 비밀번호는 입니다"},
      {"비밀번호가 틀렸습니다", "비밀번호가 틀렸습니다"},
      {"암호화: aes256", "암호화: aes256"},
  });
}

TEST(SentenceCredentialsTest, ArabicHebrewHindi) {
  ExpectClean({
      {"كلمة المرور: abc123", "كلمة المرور: "},
      {"كلمة المرور الجديدة هي Xy7pq9", "كلمة المرور الجديدة هي "},
      {"كلمة المرور غير صحيحة", "كلمة المرور غير صحيحة"},
      {"كلمة المرور: مطلوبة", "كلمة المرور: مطلوبة"},
      {"הסיסמה: abc123", "הסיסמה: "},
      {"הסיסמה החדשה היא Xy7pq9", "הסיסמה החדשה היא "},
      {"הסיסמה שגויה", "הסיסמה שגויה"},
      {"הסיסמה: נדרשת", "הסיסמה: נדרשת"},
      {"पासवर्ड: abc123", "पासवर्ड: "},
      {"पासवर्ड गलत है", "पासवर्ड गलत है"},
  });
}

// What a stated value is, and where it ends.
TEST(SentenceCredentialsTest, OneValueIsTakenAndNothingBesideIt) {
  ExpectClean({
      // Quoted values, their content whole; typeset quotes around one word.
      {"password is \"correct horse\" and more", "password is \"\" and more"},
      {"The password is 'hunter two'.", "The password is ''."},
      {"Das Passwort lautet „Sommer2024“.", "Das Passwort lautet „“."},
      {"msg = \"Your password is 'a b'\"", "msg = \"Your password is ''\""},
      {"password: \"required\"", "password: \"required\""},
      {"password: \"\"", "password: \"\""},
      // One word: a closing stop, comma, quote or bracket is the sentence's.
      {"(password: Xy7pq9)", "(password: )"},
      {"password: Xy7pq9, user: ann", "password: , user: ann"},
      {"\"The token is Ab12Cd.\"", "\"The token is .\""},
      // A word shaped as a password is, after a verb, though the sentence
      // goes on.
      {"password is Xy7pq9 and token is Ab12Cd.", "password is ... and token is ."},
      {"the password is base64-encoded and short", "the password is base64-encoded and short"},
      // A word that holds what ends a word there: the rest of its line
      // after ":" (up to a comment), or else the word up to it.
      {"password: p&ss;w0rd", "password: "},
      {"password: p&ss;w0rd # old", "password: ... # old"},
      {"password=hunter2&user=bob", "password=&user=bob"},
      // The value alone on the line after one that ends with a colon.
      {"Your temporary password is:\n\n    Xy7-pq9\n\nPlease change it.",
       "Your temporary password is:\n\n    ...\n\nPlease change it."},
      {"Password:\nSubmit", "Password:\nSubmit"},
      // Where what is left would read otherwise, "..." stands for the value.
      {"password: Xy7pq9\nAb12Cd", "password: ...\nAb12Cd"},
      {"The password is Xy7pq9: keep it", "The password is ...: keep it"},
      {"Password:\nXy7pq9 is it", "Password:\nXy7pq9 is it"},
      // References, placeholders, code, addresses and counts.
      {"password: ${DB_PASSWORD}", "password: ${DB_PASSWORD}"},
      {"password: ********", "password: ********"},
      {"password: <your-password>", "password: <your-password>"},
      {"password: [FILTERED]", "password: [FILTERED]"},
      {"Reset password: https://example.com/reset?t=abc", "Reset password: https://example.com/reset?t=abc"},
      {"Password: ann@example.com", "Password: ann@example.com"},
      {"WHERE password = :password", "WHERE password = :password"},
      {"max tokens: 4096", "max tokens: 4096"},
      {"Token: 123456", "Token: "},
      {"PIN: 12", "PIN: 12"},
      {"token: 3600 seconds", "token: 3600 seconds"},
  });
}

// Prose, code and logs that mention credentials without stating one.
TEST(SentenceCredentialsTest, OrdinaryTextIsKept) {
  const QString page =
      U("Enter your password to continue.\n"
        "The password must be at least 8 characters long.\n"
        "Passwords are hashed with bcrypt before they are stored.\n"
        "The API key is sent in the X-Api-Key header.\n"
        "Forgot your password? Reset it from the login page.\n"
        "Never share your password: not even with support.\n"
        "The password for the database is in the vault.\n"
        "The token is a JWT signed with RS256.\n"
        "Pin the version to 1.2.3 in the lockfile.\n"
        "Das Passwort ist zu kurz. Bitte geben Sie Ihr Kennwort ein.\n"
        "Le mot de passe est obligatoire. Mot de passe oublié ?\n"
        "La contraseña debe tener al menos 8 caracteres.\n"
        "A senha é obrigatória. La password è obbligatoria.\n"
        "Пароль должен содержать не менее 8 символов.\n"
        "パスワードを入力してください。密码错误，请重试。\n"
        "비밀번호를 입력하세요.\n"
        "كلمة المرور مطلوبة. הסיסמה שגויה. पासवर्ड गलत है।\n"
        "Şifre en az 8 karakter olmalıdır. Hasło jest wymagane. Het wachtwoord is verlopen.\n"
        "const password = req.body.password;\n"
        "if (!password) return res.status(400).send(\"Password: required\");\n"
        "password = hash(password)\n"
        "def login(username, password):\n"
        "    user.password = bcrypt.hashpw(password, salt)\n"
        "  password: z.string().min(8),\n"
        "  password?: string;\n"
        "  token: string;\n"
        "if password == \"\":\n"
        "assert user.password != other\n"
        "SELECT id FROM users WHERE password = $1\n"
        "std::string password = ReadPassword();\n"
        "password := os.Getenv(\"DB_PASSWORD\")\n"
        "2024-05-01 12:00:01 INFO  password reset requested for user 42\n"
        "2024-05-01 12:00:02 WARN  Invalid password for user admin\n"
        "2024-05-01 12:00:03 DEBUG password=*** user=admin\n"
        "2024-05-01 12:00:04 DEBUG token: <redacted>\n"
        "2024-05-01 12:00:05 INFO  Token refreshed, expires in 3600 seconds\n"
        "2024-05-01 12:00:06 INFO  max tokens: 4096, prompt tokens: 1250\n"
        "2024-05-01 12:00:07 ERROR SyntaxError: Unexpected token: ILLEGAL\n"
        "2024-05-01 12:00:08 ERROR login failed: password mismatch\n"
        "2024-05-01 12:00:09 INFO  password: [FILTERED]\n");
  EXPECT_EQ(Clean(page), page);
}

// "To" after a credential's word says what it opens ("the password to the
// wiki is ...") or sets it ("reset the password to ..."); after a word that
// only holds one ("jsonwebtoken"), after a verb that renames or moves, and
// before a version, it tells where a thing, a library or an API moves, and
// states nothing. A line that is a setting
// of its own is no value of an empty one before it, nor is any line after
// a name that begins its line.
TEST(SentenceCredentialsTest, WhatACredentialOpensAndWhereALibraryMoves) {
  ExpectClean({
      {"the password to the wiki is hunter22x", "the password to the wiki is "},
      {"The token to the staging API is tk9Xq2mL", "The token to the staging API is "},
      {"The password to the admin panel is: Pw9-xk2", "The password to the admin panel is: "},
      {"reset the password to Winter2024x", "reset the password to "},
      {"Updated the admin password to Xk9-pq2", "Updated the admin password to "},
      {"le mot de passe pour le wiki est Xk9-pq2", "le mot de passe pour le wiki est "},
  });
  for (const char* text : {
           "update dependency jsonwebtoken to v9.0.2",
           "chore(deps): bump passport-jwt to 4.0.1",
           "chore: update jsonwebtoken to 9.0.3-beta.1",
           "Bump @types/jsonwebtoken to v9.0.5",
           "bump tokenizers to 0.15.2",
           "rename token to access_token",
           "Rename the secret to db-pass-v2",
           "moved the API key to kv/prod-2",
           "Bump the token library to r2024-05",
           "Migrate secrets to v2 of the API",
           "Move the password field to the second step",
           "password=\n\nregion=eu-west-1",
           "password:\n\nPORT=5432",
           "Your token:\nDEBUG=true",
           // A name that begins its line before a colon that ends it is a
           // setting left empty (or what another reader left of one): the
           // next line is no value of it.
           "token:\nAb12Cd",
           "DB_PASSWORD:\n  Xy7-pq9",
       })
    EXPECT_EQ(Clean(U(text)), U(text)) << text;
}

// The free-text pipeline reads the decoded text of a JSON string (a
// prompt, a chat message) the same way.
TEST(SentenceCredentialsTest, ReadsTheDecodedTextOfAString) {
  using Cases = std::initializer_list<std::pair<const char*, const char*>>;
  for (const auto& [json, clean] : Cases{
           {R"({"prompt":"My password is Xy7pq9. Why can't I log in?"})",
            R"({"prompt":"My password is . Why can't I log in?"})"},
           {R"({"prompt":"Das Kennwort lautet: \"Sommer 2024\"\nDanke"})",
            R"({"prompt":"Das Kennwort lautet: \"\"\nDanke"})"},
           {R"({"text":"\u30d1\u30b9\u30ef\u30fc\u30c9\uff1aabc123"})",
            R"({"text":"\u30d1\u30b9\u30ef\u30fc\u30c9\uff1a"})"},
           {R"({"prompt":"The password is incorrect"})", R"({"prompt":"The password is incorrect"})"},
       }) {
    const QString text = U(json);
    Redactions edits(text);
    const qsizetype open = text.indexOf(u':') + 2;
    SentenceCredentials::Propose(edits.Whole().Decoded(open, text.size() - 2, Escapes::Json));
    EXPECT_EQ(edits.Apply(), U(clean)) << json;
    EXPECT_EQ(edits.RefusedHere(), 0) << json;
  }
}

// Any mix of the pieces statements are written with, in several scripts:
// Clean checks that what is kept reads the same when cleaned again and
// that the writer refuses nothing. (A value that ran up to a mention of
// Japanese script once hid it from the first reading, and a word holding
// another reader's mark was read as a value.)
TEST(SentenceCredentialsTest, CleaningTheKeptTextAgainChangesNothing) {
  Clean(U("=パスワードはabc123PINisXk9-pqadmin12/29-パスワードはpassword4.0.1v9.0.2PIN"));
  // What another reader left of a pair is no value: its mark stays.
  for (const char* left : {"PASSWORD =--password=...'t", "token: Pw9x=...'s"}) EXPECT_EQ(Clean(U(left)), U(left));
  const char* const pieces[] = {"password",
                                "Passwort",
                                "token",
                                "jsonwebtoken",
                                " ",
                                " ",
                                "is",
                                "to",
                                "the",
                                "wiki",
                                ":",
                                "=",
                                "\n",
                                "\n\n",
                                "hunter22x",
                                "v9.0.2",
                                "region=eu",
                                "'",
                                "\"",
                                "for",
                                "ist",
                                "Xk9-pq",
                                "*",
                                "**",
                                ".",
                                ",",
                                "...",
                                "«",
                                "»",
                                "パスワードは",
                                "abc123",
                                "lautet",
                                "-",
                                "#",
                                "&",
                                "user=bob",
                                "PIN",
                                "1234",
                                "пароль",
                                "密码是",
                                "비밀번호는",
                                "كلمة المرور",
                                "mot de passe",
                                "est",
                                "“",
                                "”",
                                "\u2028",
                                "(",
                                "@x",
                                "https://a",
                                "\\"};
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    QString text;
    for (int i = 0, n = 1 + int(random() % 16); i < n; ++i)
      text += QString::fromUtf8(pieces[random() % std::size(pieces)]);
    Clean(text);
    if (HasFailure()) return;
  }
}

// Reading costs time linear in the text, whatever stands on one line.
TEST(SentenceCredentialsTest, LongTextsAreReadOnce) {
  for (const char* piece : {"password: 'a ", "The password is Xy7pq9 and ", "Passwort Kennwort ", "密码是",
                            "a\"password: 'x' ", "password:a&", "password:a(b)", "password:\n"}) {
    QString text;
    const QString unit = U(piece);
    while (text.size() < (1 << 20)) text += unit;
    QElapsedTimer timer;
    timer.start();
    ReadOnce::Sentences(text);
    EXPECT_LT(timer.elapsed(), 2000) << piece;
  }
}

}  // namespace
