#pragma once

#include <QString>

class Reading;

// Credentials that protocols carry where no name tells them:
//   - a bearer token sent as a WebSocket subprotocol (browsers cannot set
//     an Authorization header on a WebSocket): "Sec-WebSocket-Protocol:
//     access_token, <token>", "bearer.<token>", Kubernetes'
//     "base64url.bearer.authorization.k8s.io.<token>";
//   - a key-value store's AUTH (and HELLO ... AUTH) command written as the
//     frames of its wire protocol (RESP: *2, $4, AUTH, $n, <password>),
//     with real line ends or with "\r\n" written out; its inline HELLO
//     <version> AUTH user password and MIGRATE ... AUTH[2]; MongoDB's
//     shell's db.auth("user", "password").
// Each is in a table (ProtocolCredentials.cpp) with its protocol. Only the
// token or password goes, as one word ("..." stands in its place, so a
// marker's next item or a frame's next element is never read as it), or as
// the content of its quoted string; the subprotocols and the frames stay.
namespace ProtocolCredentials {

// Proposes these in text (a transcript, a raw request, a command).
void Propose(const Reading& text);

// Proposes the tokens of the value of a Sec-WebSocket-Protocol header.
void ProposeWebSocketTokens(const Reading& value);

}  // namespace ProtocolCredentials
