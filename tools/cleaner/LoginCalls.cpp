#include "tools/cleaner/LoginCalls.h"

#include "tools/cleaner/Credentials.h"

#include <QStringList>

namespace Credentials {

namespace {

bool Is(QStringView word, const char* text) { return word == QLatin1StringView(text); }

// A verb that logs in, as one word or two ("signIn", "log_in").
bool IsLoginVerb(const QStringList& words, qsizetype at) {
  const QStringView word = words.at(at);
  if (Is(word, "login") || Is(word, "logon") || Is(word, "signin") || Is(word, "authenticate")) return true;
  const bool twoWords = at + 1 < words.size() && Is(words.at(at + 1), "in");
  return twoWords && (Is(word, "log") || Is(word, "sign"));
}

}  // namespace

PasswordParam LoginCallPassword(QStringView method) {
  method = method.trimmed();
  const qsizetype dot = method.lastIndexOf(QLatin1Char('.'));
  const QStringView space = dot < 0 ? QStringView() : method.first(dot);
  const QStringView name = method.sliced(dot + 1);
  const QString squeezed = NameParts(name).join(QString());
  // WordPress XML-RPC (wp.*, and the MetaWeblog API it serves):
  // (blog_id, username, password, ...).
  if (space == QLatin1StringView("wp") || space == QLatin1StringView("metaWeblog")) return PasswordParam::Third;
  // Odoo's object service: execute_kw(db, uid, password, model, method, ...).
  if (squeezed == QLatin1StringView("executekw")) return PasswordParam::Third;
  // Bitcoin Core: walletpassphrase(passphrase, timeout) and
  // walletpassphrasechange(old, new).
  if (squeezed == QLatin1StringView("walletpassphrase")) return PasswordParam::First;
  if (squeezed == QLatin1StringView("walletpassphrasechange")) return PasswordParam::Every;
  // Geth's personal namespace: unlockAccount(address, passphrase, duration),
  // newAccount(passphrase), importRawKey(key, passphrase), and
  // sign(data, address, passphrase), sendTransaction(tx, passphrase).
  if (squeezed == QLatin1StringView("personalunlockaccount") || squeezed == QLatin1StringView("unlockaccount"))
    return PasswordParam::Second;
  if (squeezed == QLatin1StringView("personalnewaccount")) return PasswordParam::First;
  if (squeezed == QLatin1StringView("personalimportrawkey")) return PasswordParam::Every;
  if (squeezed == QLatin1StringView("personalsign") || squeezed == QLatin1StringView("personalsendtransaction") ||
      squeezed == QLatin1StringView("personalsigntransaction"))
    return PasswordParam::Last;
  // A method that logs in, named so first or last ("login", "doLogin",
  // "loginUser", Odoo's common.login(db, login, password) and
  // common.authenticate(db, login, password, env)): its password is its
  // last string.
  const QStringList words = NameParts(name);
  if (words.isEmpty()) return PasswordParam::None;
  if (IsLoginVerb(words, 0) || IsLoginVerb(words, words.size() - 1) ||
      (words.size() >= 2 && IsLoginVerb(words, words.size() - 2) && Is(words.last(), "in")))
    return PasswordParam::Last;
  return PasswordParam::None;
}

bool IsPasswordParam(PasswordParam where, qsizetype index, bool isString, qsizetype lastString) {
  switch (where) {
    case PasswordParam::None:
      return false;
    case PasswordParam::First:
      return index == 0;
    case PasswordParam::Second:
      return index == 1;
    case PasswordParam::Third:
      return index == 2;
    case PasswordParam::Last:
      return isString && (lastString < 0 || index == lastString);
    case PasswordParam::Every:
      return isString;
  }
  return false;
}

bool NamesTheMethod(QStringView name) {
  return name == QLatin1StringView("method") || name == QLatin1StringView("methodName");
}

bool HoldsTheParams(QStringView name) {
  return name == QLatin1StringView("params") || name == QLatin1StringView("args") ||
         name == QLatin1StringView("arguments");
}

}  // namespace Credentials
