/*
 * Feeds sample texts through the credential readers and compares what comes back with the text
 * expected. A sample goes either through ReadOnce::Placed, which is the path for the cases that
 * must lose a secret, or through Redactions::Once with the Propose function of one reader. Each
 * group of formats pairs samples that must be cleaned with lookalikes that must come back
 * unchanged, so a rule that grows too greedy fails as surely as one that misses. The samples mark
 * their secrets with Pw and a number, which makes a leftover easy to spot in a failure. The tests
 * keep no state between them, but Redactions::Refused is a running count, so it is compared with
 * an earlier reading.
 */
#include "tests/support/ReadOnce.h"
#include "tests/tools/cleaner/CleanCases.h"
#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/ConfigCredentials.h"
#include "tools/cleaner/ConnectionCredentials.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/ProtocolCredentials.h"
#include "tools/cleaner/Redactions.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Each reader alone, in one pass.
QString ConfigWithout(const QString& text) { return Redactions::Once(text, ConfigCredentials::Propose); }
// Has the same signature as the config wrapper and ReadOnce::Placed, which lets the test that
// cleans twice hold all three in one list of function pointers.
QString ConnectionWithout(const QString& text) { return Redactions::Once(text, ConnectionCredentials::Propose); }
// Takes the bare value of the header, without the name Sec-WebSocket-Protocol in front. It accepts
// a plain literal, so it does not fit the list of QString readers in the test that cleans twice.
QString WebSocketTokensWithout(const char* value) {
  return Redactions::Once(QString::fromUtf8(value), ProtocolCredentials::ProposeWebSocketTokens);
}

// Each text gives the clean text by ReadOnce::Placed.
void ExpectClean(const Cases& cases) { ExpectClean(&ReadOnce::Placed, cases); }

// Text that only resembles these shapes, or names where a secret is kept,
// stays as it is.
void ExpectKept(std::initializer_list<const char*> texts) {
  // Every kept text is checked twice: once with the config reader alone and once through the whole
  // path. A false match by the config rules then shows up by itself, and one made by any other
  // reader on the path shows up in the second check. A new entry must therefore survive both.
  ExpectUnchanged({&ConfigWithout, &ReadOnce::Placed}, texts);
}

// Source files and templates that hold a secret beside its name.
TEST(ConfigCredentialsTest, DefinesPropertyListsAndTemplatesLoseTheirSecrets) {
  // Each pair is the text and its clean form, and the neighbours in it matter as much as the
  // secret: DB_HOST, Region and x-env must come through whole. The value goes and its quotes stay,
  // while a bare YAML value leaves nothing after the colon. Order must not matter, so value stands
  // before key in the StorageKey case and Default before NoEcho in the Key case. Some secrets are
  // told by their surroundings and not by their own key: inline_string is emptied under secret but
  // kept under trusted_ca, and the flags NoEcho, secureString and @secure() mark a default as
  // hidden.
  ExpectClean({
      // PHP's define, a web application's keys and salts among them.
      {"define('DB_PASSWORD', 'Pw1');\ndefine('DB_HOST', 'db');",
       "define('DB_PASSWORD', '');\ndefine('DB_HOST', 'db');"},
      {"define( \"SECURE_AUTH_SALT\", \"Pw2 x;y\" );", "define( \"SECURE_AUTH_SALT\", \"\" );"},
      {"define('NONCE_KEY', 'Pw3'); define('WP_DEBUG', true);", "define('NONCE_KEY', ''); define('WP_DEBUG', true);"},
      {"define('STRIPE_SECRET_KEY', 'Pw4');", "define('STRIPE_SECRET_KEY', '');"},
      // Property lists.
      {"<dict>\n  <key>Password</key>\n  <string>Pw5</string>\n  <key>Server</key>\n  "
       "<string>mail.test</string>\n</dict>",
       "<dict>\n  <key>Password</key>\n  <string></string>\n  <key>Server</key>\n  <string>mail.test</string>\n"
       "</dict>"},
      {"<key>APIToken</key><string>Pw6</string>", "<key>APIToken</key><string></string>"},
      // .NET's appSettings in text.
      {"<appSettings>\n  <add key=\"ApiSecret\" value=\"Pw6b\" />\n  <add key=\"Region\" value=\"eu\" />",
       "<appSettings>\n  <add key=\"ApiSecret\" value=\"\" />\n  <add key=\"Region\" value=\"eu\" />"},
      {"<add value=\"Pw6c\" key=\"StorageKey\"/>", "<add value=\"\" key=\"StorageKey\"/>"},
      // OpenShift template parameters and Kubernetes env entries, the value
      // after the name or before it.
      {"parameters:\n- name: POSTGRESQL_PASSWORD\n  displayName: Password\n  value: Pw7\n- name: DATABASE\n  value: "
       "app",
       "parameters:\n- name: POSTGRESQL_PASSWORD\n  displayName: Password\n  value: \n- name: DATABASE\n  value: "
       "app"},
      {"env:\n  - value: \"Pw8\"\n    name: REDIS_PASSWORD\n  - name: PORT\n    value: \"6379\"",
       "env:\n  - value: \"\"\n    name: REDIS_PASSWORD\n  - name: PORT\n    value: \"6379\""},
      // A proxy's headers to add, named by their key (Envoy).
      {"request_headers_to_add:\n- header:\n    key: x-api-key\n    value: \"Pw9a\"\n  append_action: ADD\n"
       "- header:\n    key: x-env\n    value: prod",
       "request_headers_to_add:\n- header:\n    key: x-api-key\n    value: \"\"\n  append_action: ADD\n"
       "- header:\n    key: x-env\n    value: prod"},
      // Envoy's data sources: a secret's or a private key's inline text,
      // not a certificate's.
      {"secrets:\n- name: upstream-token\n  generic_secret:\n    secret:\n      inline_string: \"Pw9b\"\n"
       "- name: ca\n  validation_context:\n    trusted_ca:\n      inline_string: \"ca-bundle\"",
       "secrets:\n- name: upstream-token\n  generic_secret:\n    secret:\n      inline_string: \"\"\n"
       "- name: ca\n  validation_context:\n    trusted_ca:\n      inline_string: \"ca-bundle\""},
      {"- header: { key: x-api-key, value: \"Pw9d\" }\n- header: { value: Pw9e, key: Authorization }\n"
       "- header: { key: x-env, value: prod }",
       "- header: { key: x-api-key, value: \"\" }\n- header: { value: , key: Authorization }\n"
       "- header: { key: x-env, value: prod }"},
      {"tls_certificate:\n  certificate_chain:\n    inline_string: chain\n  private_key:\n    inline_bytes: Pw9c",
       "tls_certificate:\n  certificate_chain:\n    inline_string: chain\n  private_key:\n    inline_bytes: "},
      // The same as JSON written in text.
      {"params: [{\"name\": \"API_TOKEN\", \"value\": \"Pw9\"}, {\"name\": \"REGION\", \"value\": \"eu\"}]",
       "params: [{\"name\": \"API_TOKEN\", \"value\": \"\"}, {\"name\": \"REGION\", \"value\": \"eu\"}]"},
      // Hidden parameters' defaults: CloudFormation, ARM and Bicep.
      {"Parameters:\n  DBPassword:\n    Type: String\n    NoEcho: true\n    MinLength: 8\n    Default: Pw10\n"
       "  Env:\n    Type: String\n    Default: prod",
       "Parameters:\n  DBPassword:\n    Type: String\n    NoEcho: true\n    MinLength: 8\n    Default: \n"
       "  Env:\n    Type: String\n    Default: prod"},
      {"  Key:\n    Default: 'Pw11'\n    NoEcho: 'true'", "  Key:\n    Default: ''\n    NoEcho: 'true'"},
      {"\"DBPassword\": {\"Type\": \"String\", \"NoEcho\": true, \"Default\": \"Pw12\"}",
       "\"DBPassword\": {\"Type\": \"String\", \"NoEcho\": true, \"Default\": \"\"}"},
      {"\"adminPassword\": {\"type\": \"secureString\", \"defaultValue\": \"Pw13\"}, \"sku\": {\"type\": \"string\"}",
       "\"adminPassword\": {\"type\": \"secureString\", \"defaultValue\": \"\"}, \"sku\": {\"type\": \"string\"}"},
      {"@secure()\nparam adminPassword string = 'Pw14'\nparam location string = 'westeurope'",
       "@secure()\nparam adminPassword string = ''\nparam location string = 'westeurope'"},
      // A literal assigned to a subscript or a property of a credential.
      {"$db['default']['password'] = 'Pw15';\n$db['default']['hostname'] = 'localhost';",
       "$db['default']['password'] = '';\n$db['default']['hostname'] = 'localhost';"},
      {"$databases[\"default\"][\"default\"][\"password\"]=\"Pw16\";",
       "$databases[\"default\"][\"default\"][\"password\"]=\"\";"},
      {"$this->smtp_password = 'Pw17'; $this->smtp_port = '587';",
       "$this->smtp_password = ''; $this->smtp_port = '587';"},
      {"gitlab_rails['db_password'] = \"Pw18\"", "gitlab_rails['db_password'] = \"\""},
      {"config.ssh.username = \"vagrant\"\nconfig.ssh.password = \"Pw19\"",
       "config.ssh.username = \"vagrant\"\nconfig.ssh.password = \"\""},
  });
  // These fail for different reasons. PasswordLength and password_min_length hold a credential
  // word but name a number. getenv, ${DB_PASSWORD}, secretKeyRef and filename say where the secret
  // is kept. With "in: header", the value X-Api-Key is the name of a header. The pair "secret: x"
  // and "inline_string: y" stands at one indent, so the second line is not inside the first,
  // unlike the nested sample that is cleaned above. A comparison with == assigns nothing, and
  // NoEcho: false hides nothing.
  ExpectKept({
      "define('WP_DEBUG', true);",
      "define('DB_NAME', 'wordpress');",
      "define('DB_PASSWORD', getenv('DB_PASSWORD'));",
      "<key>PasswordLength</key><integer>12</integer>",
      "<key>Server</key><string>mail.test</string>",
      "<add key=\"PasswordMinLength\" value=\"12\" />",
      "<add key=\"Theme\" value=\"dark\" />",
      "- name: POSTGRESQL_PASSWORD\n  generate: expression\n  from: '[a-zA-Z0-9]{16}'",
      "- name: DB_PASSWORD\n  valueFrom:\n    secretKeyRef:\n      name: db\n      key: password",
      "- name: DB_PASSWORD\n  value: ${DB_PASSWORD}",
      "- name: LOG_LEVEL\n  value: debug",
      "- key: x-request-id\n  value: abc-123",
      // The name of the header that carries the credential.
      "- name: api_key\n  in: header\n  value: X-Api-Key",
      "- name: auth_token\n  in: header\n  value: Authorization",
      "- name: session\n  in: header\n  value: cookie",
      "secret:\n  filename: /etc/envoy/secrets/hmac",
      "secret: x\ninline_string: y",
      "DBPassword:\n  Type: String\n  NoEcho: false\n  Default: changeme-later",
      "\"sku\": {\"type\": \"string\", \"defaultValue\": \"S1\"}",
      "param location string = 'westeurope'",
      "$db['default']['password'] = getenv('DB_PASSWORD');",
      "if ($row['password'] == 'x') { }",
      "$cfg['password_min_length'] = '12';",
      "$this->password = $request->input('password');",
      "user.password = hash(input.password);",
      "if (config.password == 'changeme') warn();",
  });
}

// Daemon configurations, first-boot user lists, maps and user lists.
TEST(ConfigCredentialsTest, DaemonConfigurationsLoseTheirSecrets) {
  ExpectClean({
      // cloud-init's chpasswd: a block of user:password lines, a list, users.
      {"chpasswd:\n  list: |\n    root:Pw1\n    ubuntu:RANDOM\n  expire: False\nssh_pwauth: true",
       "chpasswd:\n  list: |\n    root:\n    ubuntu:RANDOM\n  expire: False\nssh_pwauth: true"},
      {"chpasswd:\n  list:\n    - ann:Pw2\n", "chpasswd:\n  list:\n    - ann:\n"},
      {"chpasswd:\n  users:\n    - {name: ann, password: Pw3, type: text}\n    - name: bob\n      type: RANDOM",
       "chpasswd:\n  users:\n    - {name: ann, password: , type: text}\n    - name: bob\n      type: RANDOM"},
      // YAML flow mappings elsewhere.
      {"users: [{name: ann, plain_text_passwd: Pw3b, groups: sudo}]",
       "users: [{name: ann, plain_text_passwd: , groups: sudo}]"},
      {"vars: {ansible_user: admin, ansible_become_pass: Pw3c}", "vars: {ansible_user: admin, ansible_become_pass: }"},
      // keepalived, Fluent Bit, Mosquitto: a directive and its value.
      {"authentication {\n    auth_type PASS\n    auth_pass Pw4\n}",
       "authentication {\n    auth_type PASS\n    auth_pass ...\n}"},
      {"[OUTPUT]\n    Name es\n    HTTP_User elastic\n    HTTP_Passwd Pw5\n    Port 9200",
       "[OUTPUT]\n    Name es\n    HTTP_User elastic\n    HTTP_Passwd ...\n    Port 9200"},
      {"remote_username bridge\nremote_password Pw6", "remote_username bridge\nremote_password ..."},
      {"iface wlan0 inet dhcp\n    wpa-ssid home\n    wpa-psk Pw6b",
       "iface wlan0 inet dhcp\n    wpa-ssid home\n    wpa-psk ..."},
      {"binddn cn=reader,dc=test\nbindpw Pw6c", "binddn cn=reader,dc=test\nbindpw ..."},
      {"[domain/test]\nldap_default_authtok = Pw6d", "[domain/test]\nldap_default_authtok = ..."},
      // IPsec secrets.
      {"%any gw.test : PSK \"Pw7\"", "%any gw.test : PSK \"\""},
      {"moon.test sun.test : PSK 0sPw8base64==\nann : EAP \"Pw9\"\n: RSA moon.pem \"Pw10\"",
       "moon.test sun.test : PSK ...\nann : EAP \"\"\n: RSA moon.pem \"\""},
      // wpa_supplicant, hostapd and NetworkManager.
      {"network={\n\tssid=\"home\"\n\tpsk=\"Pw11\"\n\tkey_mgmt=WPA-PSK\n}",
       "network={\n\tssid=\"home\"\n\tpsk=\"\"\n\tkey_mgmt=WPA-PSK\n}"},
      {"psk=Pw12a3f1c9e0b7d45a2c8e6f1b3d9a7c5e2f4b6d8a0c1e3f5a7b9d1c3e5f7a9b1", "psk="},
      {"[wifi-security]\nkey-mgmt=wpa-psk\npsk=Pw13 with spaces", "[wifi-security]\nkey-mgmt=wpa-psk\npsk="},
      {"wpa_passphrase=Pw14\nsae_password=Pw15", "wpa_passphrase=\nsae_password="},
      // Postfix's sasl_passwd, a Dovecot passwd-file, PgBouncer's user list,
      // PPP's secrets, NTP keys, HAProxy.
      {"[smtp.test]:587 ann@test:Pw16\n@other.test relay:Pw17", "[smtp.test]:587 ann@test:\n@other.test relay:"},
      {"ann:{PLAIN}Pw18:1000:1000::/home/ann\nbob:{SHA512-CRYPT}$6$Pw19:1001:1001",
       "ann:{PLAIN}:1000:1000::/home/ann\nbob:{SHA512-CRYPT}:1001:1001"},
      {"\"app\" \"Pw20\"\n\"report\" \"SCRAM-SHA-256$4096:Pw21\"", "\"app\" \"\"\n\"report\" \"\""},
      {"\"ann\" * \"Pw22\" *", "\"ann\" * \"\" *"},
      {"1 SHA1 Pw23a5c2\n2 MD5 Pw24", "1 SHA1 ...\n2 MD5 ..."},
      {"userlist admins\n  user ann insecure-password Pw25\nlisten stats\n  stats auth admin:Pw26",
       "userlist admins\n  user ann insecure-password ...\nlisten stats\n  stats auth admin:"},
      // A client's run-control file.
      {"user = \"ann:Pw27\"\nproxy-user ann:Pw28\nsilent", "user = \"ann:\"\nproxy-user ann:\nsilent"},
      // Password hashes by their place: htpasswd, shadow, pgpool.
      {"ann:$apr1$Pw29$x1\nbob:$2y$05$Pw30abcdef", "ann:\nbob:"},
      {"root:$6$Pw31$abc:19700:0:99999:7:::\ndaemon:*:19700:0:99999:7:::",
       "root::19700:0:99999:7:::\ndaemon:*:19700:0:99999:7:::"},
      // OpenVPN's static key, git's configuration, mbsync.
      {"<tls-auth>\n-----BEGIN OpenVPN Static key V1-----\nPw33a1b2c3\nd4e5f6\n-----END OpenVPN Static key V1-----\n"
       "</tls-auth>",
       "<tls-auth>\n-----BEGIN OpenVPN Static key V1-----\n-----END OpenVPN Static key V1-----\n</tls-auth>"},
      {"[http \"https://g.test/\"]\n\textraheader = AUTHORIZATION: basic Pw34\n[user]\n\tname = ann",
       "[http \"https://g.test/\"]\n\textraheader = AUTHORIZATION: \n[user]\n\tname = ann"},
      {"IMAPAccount work\nHost imap.test\nUser ann\nPass Pw35\nSSLType IMAPS",
       "IMAPAccount work\nHost imap.test\nUser ann\nPass ...\nSSLType IMAPS"},
      {"client\n<auth-user-pass>\nann\nPw36\n</auth-user-pass>",
       "client\n<auth-user-pass>\nann\n...\n</auth-user-pass>"},
      // Net-SNMP, Squid, Samba's smbpasswd, slapd.conf.
      {"createUser admin SHA \"Pw37 auth\" AES Pw38\nrocommunity Pw39 10.0.0.0/8\ncom2sec local localhost Pw40",
       "createUser admin SHA \"\" AES ...\nrocommunity ... 10.0.0.0/8\ncom2sec local localhost ..."},
      {"cache_peer parent.test parent 3128 0 no-query login=ann:Pw41 name=up",
       "cache_peer parent.test parent 3128 0 no-query login=ann:... name=up"},
      {"ann:1000:Pw42XXXXXXXXXXXXXXXXXXXXXXXXXXXX:Pw438F7EAEE8FB117AD06BDD830B7586:[U          ]:LCT-5F3A1B2C:",
       "ann:1000:...:...:[U          ]:LCT-5F3A1B2C:"},
      {"suffix \"dc=test\"\nrootdn \"cn=admin,dc=test\"\nrootpw {SSHA}Pw44abc",
       "suffix \"dc=test\"\nrootdn \"cn=admin,dc=test\"\nrootpw {SSHA}..."},
  });
  // Many of these have the form of name:password without being one: localhost:6379 is a host and
  // port, "1000:1000" a user and group number, cipher:AES256-GCM a setting, and the x in
  // ann:x:1000 stands where a hash would. Others have the directive but no secret after it, such
  // as "rocommunity", "db_password =", "moon.test : PSK" and an empty auth-user-pass block. "Pass
  // the salt" guards against reading the mbsync directive Pass into a sentence. The smbpasswd line
  // of bob has only X in both hash fields, so there is nothing to take.
  ExpectKept({
      "auth_type PASS",
      "auth_basic_user_file /etc/nginx/.htpasswd",
      "password_file /etc/mosquitto/passwd",
      "db_password =",
      "ldap_default_authtok_type = password",
      "wpa-ssid home",
      "reset_password true",
      "HTTP_Passwd ${ES_PASSWORD}",
      "psk=$WIFI_PSK",
      "psk-flags=1",
      "ssid=\"home\"",
      ": RSA moon.pem",
      "moon.test : PSK",
      "[smtp.test]:587",
      "relayhost = [smtp.test]:587",
      "localhost:6379 ready",
      "db.test:5432 app:v2",
      "ann:x:1000:1000::/home/ann:/bin/bash",
      "\"app\"",
      "user = www-data",
      "user: \"1000:1000\"",
      "user = \"1000:1000\"",
      "user ann",
      "stats auth",
      "chpasswd:\n  expire: false",
      "users: [{name: ann, lock_passwd: false, passwd_policy: strict}]",
      "vars: {password_length: 16, token_ttl: 3600}",
      "db.createUser({user: \"app\", pwd: passwordPrompt(), roles: []})",
      "if (x) { password: $PW }",
      "ann:x:1000:1000::/home/ann:/bin/bash",
      "daemon:*:19700:0:99999:7:::",
      "cipher:AES256-GCM",
      "time:12:30:45",
      "-----BEGIN OpenVPN Static key V1-----",
      "extraheader = Accept: application/json",
      "Pass the salt",
      "rocommunity",
      "<auth-user-pass>\n</auth-user-pass>",
      "bob:1001:XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:[DU         ]:LCT-00000000:",
      "cache_peer parent.test parent 3128 0 no-query",
  });
  // pgpool's pool_passwd: an MD5 hash after "md5" (no secret's mark can
  // stand in its hex).
  EXPECT_EQ(ConfigWithout("app:md5a0b1c2d3e4f5a6b7c8d9e0f1a2b3c4d5\nops:md5short"), "app:\nops:md5short");
}

// Installer answers, a Dockerfile's ENV, and a script's answer to a
// password prompt.
TEST(ConfigCredentialsTest, InstallerAnswersAndScriptsLoseTheirPasswords) {
  // Options must not be mistaken for the answer: in "rootpw --plaintext Pw1" the flag stays and
  // the word after it goes, and for sshpw the password is the bare word between two options. After
  // --wpakey= the value is simply emptied, as the equals sign still marks its place. For expect,
  // the prompt decides. The text sent after "assword:" goes, but uptime, sent after the shell
  // prompt, stays. The doubled backslashes put a backslash and a letter into the sample, as in a
  // script, and that written line end must outlive the password.
  ExpectClean({
      // Kickstart.
      {"lang en_US.UTF-8\nrootpw --plaintext Pw1\nkeyboard us",
       "lang en_US.UTF-8\nrootpw --plaintext ...\nkeyboard us"},
      {"rootpw --iscrypted $6$Pw2$abc", "rootpw --iscrypted ..."},
      {"rootpw Pw2b\nreboot --eject", "rootpw ...\nreboot --eject"},
      {"user --name=ann --groups=wheel --password Pw3 --plaintext",
       "user --name=ann --groups=wheel --password ... --plaintext"},
      {"sshpw --username=install Pw4 --plaintext", "sshpw --username=install ... --plaintext"},
      // Preseed (debconf) answers.
      {"d-i passwd/root-password password Pw5\nd-i passwd/root-password-again password Pw5\n"
       "d-i passwd/make-user boolean true",
       "d-i passwd/root-password password ...\nd-i passwd/root-password-again password ...\n"
       "d-i passwd/make-user boolean true"},
      {"d-i grub-installer/password password Pw7", "d-i grub-installer/password password ..."},
      {"d-i netcfg/wireless_wpa string Pw13", "d-i netcfg/wireless_wpa string ..."},
      {"network --bootproto=dhcp --essid=home --wpakey=Pw14", "network --bootproto=dhcp --essid=home --wpakey="},
      // Dockerfile.
      {"FROM node:20\nENV MAIL_PASSWORD Pw8\nENV NODE_ENV production",
       "FROM node:20\nENV MAIL_PASSWORD ...\nENV NODE_ENV production"},
      {"ENV API_TOKEN \"Pw9 with words\"", "ENV API_TOKEN \"\""},
      // expect and pexpect.
      {"spawn ssh ann@h\nexpect \"assword:\"\nsend \"Pw10\\r\"\nexpect \"$ \"\nsend \"uptime\\r\"",
       "spawn ssh ann@h\nexpect \"assword:\"\nsend \"\\r\"\nexpect \"$ \"\nsend \"uptime\\r\""},
      {"expect \"*Password*\" { send -- \"Pw11\\n\" }", "expect \"*Password*\" { send -- \"\\n\" }"},
      {"child.expect('Enter passphrase')\nchild.sendline('Pw12')\nchild.expect('done')",
       "child.expect('Enter passphrase')\nchild.sendline('')\nchild.expect('done')"},
  });
  // The word passwd in "d-i passwd/make-user" belongs to the name of the question, whose answer is
  // only true or false, so that word alone must not trigger a rule. "rootpw is set during the
  // install" is prose and "rootpw --lock" has no value. A send counts as a password only after a
  // password prompt: the answer to "login:" is a user name, and "hello" follows no prompt at all.
  // $env(PW) and $DB_PASSWORD are references, and DB_PASSWORD_FILE holds a path.
  ExpectKept({
      "rootpw --lock",
      "rootpw is set during the install",
      "user --name=ann --groups=wheel",
      "d-i passwd/make-user boolean true",
      "d-i passwd/root-login boolean false",
      "d-i netcfg/get_hostname string unassigned-hostname",
      "ENV NODE_ENV production",
      "ENV DB_PASSWORD_FILE /run/secrets/db_password",
      "ENV DB_PASSWORD $DB_PASSWORD",
      "ENV PASSWORD_MIN_LENGTH 12",
      "expect \"assword:\"\nsend \"$env(PW)\\r\"",
      "expect \"login:\"\nsend \"ann\\r\"",
      "send \"hello\\r\"",
      "d-i netcfg/wireless_essid string home",
      "network --bootproto=dhcp --essid=home",
  });
}

// An answer of several words in no quotes, where no "=" or ":" stands before
// it, is no one value of a kind (the writer would refuse it as a word or a
// setting): it stays, and nothing is proposed for it.
TEST(ConfigCredentialsTest, AnswersOfSeveralWordsInNoQuotesStay) {
  // Compare the neighbouring tests: ENV API_TOKEN with the same words in quotes is emptied, and so
  // is "psk=Pw13 with spaces", since the quotes or the equals sign show where the value starts and
  // ends. Here nothing in the line tells the answer from words that follow it.
  ExpectKept({
      "d-i passwd/user-password password Pw6 and more",
      "env SMTP_PASSWORD Pw15 and more",
      "ENV API_TOKEN Pw9 with words",
      "vars: {ansible_user: admin, ansible_become_pass: Pw3 c}",
      "client\n<auth-user-pass>\nann\nPw36 with spaces\n</auth-user-pass>",
  });
  // Goes past the readers and hands the span to Redactions directly, to show that the writer
  // itself turns it down even if a rule were to propose it.
  for (const char* text : {"d-i passwd/user-password password Pw6 and more", "ENV API_TOKEN Pw9 with words"}) {
    const QString sent = QString::fromUtf8(text);
    // The search is case-sensitive, so the lower-case "passwd" and "password" earlier in the line
    // do not match. In the ENV sample the span starts at 14 and runs to the end of the text at 28,
    // covering all three words.
    const qsizetype from = sent.indexOf(u"Pw");
    for (ValueKind kind : {ValueKind::Word, ValueKind::Setting}) {
      // A new object for each kind, so that the count of refusals below starts afresh and belongs
      // to this one proposal.
      Redactions edits(sent);
      edits.Whole().Take(from, sent.size(), kind);
      EXPECT_EQ(edits.Apply(), sent) << text;
      // Unchanged text alone would also result if nothing had been proposed. The count of exactly
      // one proves that the edit arrived and was turned down.
      EXPECT_EQ(edits.RefusedHere(), 1) << text;
    }
  }
}

// A quoted value ends where its line's quotes end it: a quote a
// backslash escapes is the value's, and a string cut inside its quotes
// keeps them.
TEST(ConfigCredentialsTest, AQuotedValueEndsWhereItsLinesQuotesEndIt) {
  // A reader that stopped at the first quote character would leave the tail x of 'Pw1\'x' in the
  // text. In the table sample the whole cell goes, single quotes included, because only double
  // quotes enclose a CSV field. In the last pair the apostrophe of don't has a letter on both
  // sides, so the string runs on to the quote at the end of the line and both outer quotes remain.
  ExpectClean({
      {"define('DB_PASSWORD', 'Pw1\\'x');", "define('DB_PASSWORD', '');"},
      {"user = \"ann:Pw2\\\"x\"", "user = \"ann:\""},
      {"name,password\nann,'Pw3'x'\n", "name,password\nann,\n"},
      {"chpasswd:\n  list:\n    - \"ann:Pw4\\\"x\"\n", "chpasswd:\n  list:\n    - \"ann:\"\n"},
      {"ENV DB_PASSWORD \"Pw5\\\" x\"", "ENV DB_PASSWORD \"\""},
      // An apostrophe between letters closes no string.
      {"client\n<auth-user-pass>\nann\n'Pw6 don't'\n</auth-user-pass>",
       "client\n<auth-user-pass>\nann\n''\n</auth-user-pass>"},
  });
  // The same escaped quote under a name that is no credential: finding the end of the string must
  // not by itself cause an edit.
  ExpectKept({
      "define('DB_HOST', 'db\\'x');",
  });
}

// A password manager's or a browser's CSV export loses its credential
// columns; rows of another width, and tables without such a column, stay.
TEST(ConfigCredentialsTest, ExportedTablesLoseTheirCredentialColumns) {
  // The header row picks the columns and each later row is cut by position. In the first table
  // password is the fourth of five fields, and the comma inside "a, b" must not count as a
  // separator, or that row would seem to have six. A bare cell becomes empty and a quoted one
  // keeps its two quotes, so the number of fields does not change. In the second table two
  // neighbouring columns go, login_password and login_totp.
  ExpectClean({
      {"name,url,username,password,note\nshop,https://shop.test,ann,Pw1,\"a, b\"\n"
       "mail,https://mail.test,ann,\"Pw2,with comma\",\n",
       "name,url,username,password,note\nshop,https://shop.test,ann,,\"a, b\"\n"
       "mail,https://mail.test,ann,\"\",\n"},
      {"folder,favorite,type,name,login_uri,login_username,login_password,login_totp\n,,login,git,https://g.test,ann,"
       "Pw3,Pw4otpseed\n",
       "folder,favorite,type,name,login_uri,login_username,login_password,login_totp\n,,login,git,https://g.test,ann,"
       ",\n"},
  });
  // password_changed_at contains the word but holds a date. In the second table the header has
  // four fields and the row only two, so there is no telling which column its cells belong to.
  ExpectKept({
      "id,name,password_changed_at\n1,ann,2024-01-01",
      "name,url,username,password\nshort,row",
      "a,b\n1,2",
  });
}

// Connection strings that no URL reader sees.
TEST(ConfigCredentialsTest, ConnectionStringsLoseTheirPasswords) {
  // The user name, the host and the separators stay, and only the part between the colon or slash
  // and the @ goes. In the libpq string the bare password becomes three dots instead of nothing:
  // libpq allows blanks after the equals sign, so "password= dbname=orders" would take
  // dbname=orders as the password. The quoted form can be left empty, and so can the Redis form,
  // where a comma ends the value.
  ExpectClean({
      // Go's MySQL driver.
      {"dsn := \"app:Pw1@tcp(db:3306)/orders?parseTime=true\"", "dsn := \"app:@tcp(db:3306)/orders?parseTime=true\""},
      {"DATABASE_DSN=root:Pw2@unix(/run/mysqld/mysqld.sock)/app",
       "DATABASE_DSN=root:@unix(/run/mysqld/mysqld.sock)/app"},
      // Oracle's JDBC URLs.
      {"url: jdbc:oracle:thin:scott/Pw3@db.test:1521:ORCL", "url: jdbc:oracle:thin:scott/@db.test:1521:ORCL"},
      {"jdbc:oracle:thin:app/Pw4@//db.test:1521/orders.svc", "jdbc:oracle:thin:app/@//db.test:1521/orders.svc"},
      {"jdbc:oracle:oci:hr/Pw5@tns_alias", "jdbc:oracle:oci:hr/@tns_alias"},
      // Go's MySQL driver without an address; Oracle's Easy Connect.
      {"root:Pw6@/orders?charset=utf8", "root:@/orders?charset=utf8"},
      {"conn = cx_Oracle.connect(\"app/Pw7@db.test:1521/orders\")",
       "conn = cx_Oracle.connect(\"app/@db.test:1521/orders\")"},
      {"ORACLE_CONN=hr/Pw8@//db.test/xepdb1", "ORACLE_CONN=hr/@//db.test/xepdb1"},
      {"connect('scott/Pw8b@db.test:1521:ORCL')", "connect('scott/@db.test:1521:ORCL')"},
      // libpq's keyword strings and StackExchange.Redis's configuration.
      {"psycopg2.connect(\"host=db.test port=5432 user=app password=Pw9 dbname=orders\")",
       "psycopg2.connect(\"host=db.test port=5432 user=app password=... dbname=orders\")"},
      {"host=db dbname=app password='Pw10 x' sslmode=require", "host=db dbname=app password='' sslmode=require"},
      {"cache.test:6380,password=Pw11,ssl=True,abortConnect=False",
       "cache.test:6380,password=,ssl=True,abortConnect=False"},
  });
  ExpectKept({
      "app@tcp(db:3306)/orders",
      "mail ann@tcp(ip) stack",
      "jdbc:oracle:thin:@db.test:1521:ORCL",
      "jdbc:oracle:thin:@//db.test:1521/orders.svc",
      "time: 10:30@tcp(1)",
      "npm install @scope/pkg",
      "git log origin/main@{1}",
      "see docs/setup@v2 for more",
      "mail ann/ops@corp.test about it",
      "host=db dbname=app sslmode=require",
      "https://g.test/ann/repo@main:1/x",
      "docker pull registry.test/team/app@sha256:4d5e6f708192a3b4c5d6e7f8091a2b3c",
      "FROM node/app@sha256:12ab",
  });
}

// Shapes where what one rule took out once changed which rule read a line
// (a line's last word, a file's shape, a block's end): each rule leaves
// what it reads by, so cleaning the stored text again changes nothing.
TEST(ConfigCredentialsTest, CleaningAgainChangesNothing) {
  // These samples join or cut off pieces of several formats, so that more than one rule can lay
  // claim to the same words. No clean text is given, because the test asks only whether a second
  // pass agrees with the first.
  for (const char* text : {
           "rootpw --iscrypted $6$Pw2$abc ote=",
           "<auth-user-pass>\n</auth-user-pass>\n9:7:::\ndaemon:*:19700:0:99999:7::=icke:",
           "psk='token_symbol moon.test : PSK 0sPw8base64==\nann : EAP \"Pw9\"",
           "network --wpakey=Pw14 ann:1000:Pw42XXXXXXXXXXXXXXXXXXXXXXXXXXXX:Pw438F7EAEE8FB117AD06BDD830B7586:[U "
           "]:LCT-1:",
           "rocommunity Pw39 ann:1000:Pw42XXXXXXXXXXXXXXXXXXXXXXXXXXXX:Pw438F7EAEE8FB117AD06BDD830B7586:[U ]:LCT-1:",
           "expect \"*Password*\" { send -- =",
           "-----BEGIN OpenVPN Static key V1-----\nPw33a1b2c3\n-----BEGIN OpenVPN Static key V1-----\nd4e5f6",
           "host=h PASSWORD = PACSV PASSWORD = P('x');",
           "host=db T PASSWORD = PASSW'x'); password='Pw10 x' sslmode=require",
       }) {
    // Each reader is tried alone as well as on the whole path, since a rule that is unstable by
    // itself could be masked when other readers work on the same text.
    for (QString (*clean)(const QString&) : {&ConfigWithout, &ConnectionWithout, &ReadOnce::Placed}) {
      const QString once = clean(QString::fromUtf8(text));
      // The message prints the sample as it was before the first pass, which is the text needed to
      // repeat the failure.
      EXPECT_EQ(clean(once), once) << text;
    }
  }
}

// Protocols' credentials where no name tells them.
TEST(ConfigCredentialsTest, ProtocolsLoseTheirTokens) {
  // Read first because the count runs on across the process, and earlier tests may already have
  // raised it.
  const qsizetype refused = Redactions::Refused();
  // RESP states the length of each string, and $3 fits both Pw4 and the three dots, so these
  // frames still add up after cleaning. User names stay: in "AUTH default Pw12" and "AUTH2 ann
  // Pw13" only the second word goes. In "bearer.Pw2" the dot is a separator and is kept, which is
  // why four dots follow bearer in the result.
  ExpectClean({
      // A WebSocket's subprotocols.
      {"GET /graphql HTTP/1.1\nSec-WebSocket-Protocol: graphql-ws, access_token, Pw1.abc\nUpgrade: websocket",
       "GET /graphql HTTP/1.1\nSec-WebSocket-Protocol: graphql-ws, access_token, ...\nUpgrade: websocket"},
      {"websocat -H 'Sec-WebSocket-Protocol: bearer.Pw2, v1' wss://ws.test",
       "websocat -H 'Sec-WebSocket-Protocol: bearer...., v1' wss://ws.test"},
      {"Sec-WebSocket-Protocol: base64url.bearer.authorization.k8s.io.Pw3, base64.channel.k8s.io",
       "Sec-WebSocket-Protocol: base64url.bearer.authorization.k8s.io...., base64.channel.k8s.io"},
      // RESP frames: with real line ends and written out.
      {"*2\r\n$4\r\nAUTH\r\n$3\r\nPw4\r\n*1\r\n$4\r\nPING\r\n",
       "*2\r\n$4\r\nAUTH\r\n$3\r\n...\r\n*1\r\n$4\r\nPING\r\n"},
      {"printf '*3\\r\\n$4\\r\\nAUTH\\r\\n$3\\r\\nann\\r\\n$3\\r\\nPw5\\r\\n' | nc cache 6379",
       "printf '*3\\r\\n$4\\r\\nAUTH\\r\\n$3\\r\\nann\\r\\n$3\\r\\n...\\r\\n' | nc cache 6379"},
      {"*5\r\n$5\r\nHELLO\r\n$1\r\n3\r\n$4\r\nAUTH\r\n$3\r\nann\r\n$3\r\nPw6\r\n",
       "*5\r\n$5\r\nHELLO\r\n$1\r\n3\r\n$4\r\nAUTH\r\n$3\r\nann\r\n$3\r\n...\r\n"},
      // Inline commands of a key-value store, MongoDB's shell.
      {"HELLO 3 AUTH default Pw12 SETNAME app", "HELLO 3 AUTH default ... SETNAME app"},
      {"MIGRATE h2 6379 \"\" 0 5000 AUTH2 ann Pw13 KEYS a b", "MIGRATE h2 6379 \"\" 0 5000 AUTH2 ann ... KEYS a b"},
      {"> db.auth(\"admin\", \"Pw14 x\")", "> db.auth(\"admin\", \"\")"},
      // IRC: services and operators.
      {"PRIVMSG NickServ :IDENTIFY Pw8-long-one\nJOIN #dev", "PRIVMSG NickServ :IDENTIFY ...\nJOIN #dev"},
      {"/msg NickServ identify ann Pw9-long-one", "/msg NickServ identify ann ..."},
      {"/ns identify Pw10-long-one", "/ns identify ..."},
      {"OPER admin Pw11-long-one", "OPER admin ..."},
  });
  // Each of these lacks one part of the shape. The AUTH frame has a count of one and so no
  // argument, HELLO 3 SETNAME has no AUTH, and the message to #dev is addressed to a channel and
  // not to NickServ. db.auth(user, pw) passes variables, not quoted text. v10.stomp has a dot as
  // bearer.Pw2 does, but its first part announces no token.
  ExpectKept({
      "Sec-WebSocket-Protocol: graphql-transport-ws",
      "Sec-WebSocket-Protocol: v10.stomp, v11.stomp",
      "*2\r\n$3\r\nGET\r\n$3\r\nkey\r\n",
      "*1\r\n$4\r\nAUTH\r\n",
      "The AUTH\r\ncommand",
      "PRIVMSG #dev :please identify yourself",
      "hello world, we migrate the data tomorrow",
      "HELLO 3 SETNAME app",
      "db.auth(user, pw)",
      "NickServ will identify you",
      "OPER",
  });
  // A marker item such as access_token or Authorization makes the next item the token, and the
  // list goes on as normal after it, so chat is kept.
  EXPECT_EQ(WebSocketTokensWithout("access_token, Pw7, chat"), "access_token, ..., chat");
  EXPECT_EQ(WebSocketTokensWithout("chat, superchat"), "chat, superchat");
  // Here the marker and the token share one item with a blank between them, so the scheme word
  // stays and only the rest of the item goes.
  EXPECT_EQ(WebSocketTokensWithout("graphql-ws, Bearer Pw8"), "graphql-ws, Bearer ...");
  EXPECT_EQ(WebSocketTokensWithout("Authorization, Pw9, v1.json"), "Authorization, ..., v1.json");
  // A refused edit leaves the text as it was, so the kept samples would pass even if a rule had
  // proposed something for them. The unchanged count shows that no proposal in this test was
  // turned down.
  EXPECT_EQ(Redactions::Refused(), refused);
}

}  // namespace
