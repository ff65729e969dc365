#pragma once

#include <QString>
#include <QStringView>

// Which parts of a request carry credentials, so that they go only to the
// host they were written for and are never written to the history.
namespace Credentials {

// True for a header or URL parameter name that carries a credential:
// Authorization, Proxy-Authorization, Cookie, and every name that says
// auth, key, token, secret or password, in any letter case (X-Api-Key,
// X-Auth-Token, access_token, api_key, client_secret).
bool IsCredentialName(QStringView name);

// The URL without what it holds of credentials: "user:pass@" before the
// host is dropped, and the value of every query or fragment parameter
// whose name is a credential name is emptied ("?api_key=&q=1"). The URL
// may lack its scheme; it is otherwise left as written.
QString WithoutCredentials(const QString& url);

}  // namespace Credentials
