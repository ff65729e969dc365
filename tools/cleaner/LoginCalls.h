#pragma once

#include <QStringView>

// Remote calls whose positional parameters carry a password (JSON-RPC
// "params", XML-RPC <params>): a password there has no name to be known
// by, only its place in the call. The methods and the place of their
// password are in one table (LoginCalls.cpp), each with its issuer.
namespace Credentials {

enum class PasswordParam {
  None,    // the call carries no password by place
  First,   // the first parameter
  Second,  // the second
  Third,   // the third
  Last,    // the last parameter that is a string
  Every,   // every parameter that is a string
};

// Where the password stands in a call of `method` (as written in a
// request: "login", "common.login", "personal_unlockAccount", "wp.getPosts").
PasswordParam LoginCallPassword(QStringView method);

// True when the parameter at `index` is the call's password. `lastString`
// is the index of the call's last string parameter, or -1 when that could
// not be told (then every string may be it).
bool IsPasswordParam(PasswordParam where, qsizetype index, bool isString, qsizetype lastString);

// Names of the member that holds a call's method, and of the one that
// holds its positional parameters.
bool NamesTheMethod(QStringView name);
bool HoldsTheParams(QStringView name);

}  // namespace Credentials
