#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>

// Secrets that configuration files, templates, exports and installer
// answers hold by their place or by a neighbour, where no "name=value"
// pair names them:
//   - PHP's define('DB_PASSWORD', '...') and the key and salt defines of a
//     web application's configuration, a literal assigned to a subscript or
//     a property ($db['default']['password'] = '...'); a property list's
//     <key>Password</key><string>...</string>; YAML's flow mappings
//     ({name: u, password: pw}); a table exported as CSV (a password
//     manager's, a browser's, a spreadsheet's), its credential columns
//     told by its header row and its cells parted by ",", ";" or a tab, a
//     quoted cell one cell; a bare "key" under a member named for key
//     material (encryption:, kms:, signing:, an app_key:), unless it is a
//     public key;
//   - template parameters, environment entries and a proxy's headers
//     written as a name and a value beside it (- name: DB_PASSWORD /
//     value: ..., - key: x-api-key / value: ...; a header's name as the
//     value, - name: api_key / value: X-Api-Key, stays), a hidden
//     parameter's default (NoEcho: true beside Default:, a secureString's
//     defaultValue, a @secure() parameter's value);
//   - first-boot user lists (chpasswd: list: | user:password);
//   - Envoy's data sources that a secret or a private key holds
//     (secret: / inline_string: ...);
//   - daemon configurations: a directive named for a password and its
//     value (auth_pass pw, HTTP_Passwd pw), IPsec secrets (: PSK "pw"),
//     Wi-Fi pre-shared keys (psk="pw", psk=<64 hex>), relay and passwd-file
//     maps ([host]:587 user:pw, user:{PLAIN}pw:), password hashes by their
//     place (htpasswd, shadow), a pooler's user list ("user" "pw"), NTP
//     keys, OpenVPN's static keys, a client's run-control user:password,
//     git's extraheader, IRC services' IDENTIFY;
//   - installer answers (a kickstart's rootpw, a preseed's password
//     questions), a Dockerfile's ENV NAME value, an expect script's answer
//     to a password prompt.
// Each shape is in a table or a rule (ConfigCredentials.cpp) with its
// program or standard. Only the value is proposed, as the kind of value it
// is (PlacedValues.h): a quoted string's content, one word, the rest of a
// setting's line, a CSV cell, an element's text or a key block; the rest
// of its line stays.
namespace ConfigCredentials {

void Propose(const Reading& text);

}  // namespace ConfigCredentials
