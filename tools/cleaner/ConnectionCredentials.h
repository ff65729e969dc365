#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>

// Passwords in connection strings that no URL reader sees, each shape in
// ConnectionCredentials.cpp with its driver:
//   - Go's MySQL driver: user:password@tcp(host:3306)/db, also unix(...),
//     tcp6(...), udp(...) and user:password@/db;
//   - Oracle's JDBC URLs, jdbc:oracle:thin:user/password@host:1521:SID
//     (and oci, oci8, kprb), and its Easy Connect strings,
//     user/password@host:1521/service and user/password@//host/service;
//   - key=value strings separated by blanks or commas: libpq's conninfo
//     (host=h user=u password=pw), StackExchange.Redis's configuration
//     (host:port,password=pw).
// Only the password is proposed: one word, or the content of its quotes.
namespace ConnectionCredentials {

void Propose(const Reading& text);

}  // namespace ConnectionCredentials
