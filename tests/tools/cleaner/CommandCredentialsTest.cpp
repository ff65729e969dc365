#include "tests/support/ReadOnce.h"
#include "tests/tools/cleaner/CleanCases.h"
#include "tools/cleaner/CommandCredentials.h"
#include "tools/cleaner/CredentialJson.h"
#include "tools/cleaner/CredentialSyntax.h"
#include "tools/cleaner/SecretFormats.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <iterator>
#include <random>

namespace {

// Each text gives the clean text by ReadOnce::Commands.
void ExpectClean(const Cases& cases) { ExpectClean(&ReadOnce::Commands, cases); }

QString Formats(const QString& text) { return ReadOnce::Formats(text); }

// Text that only resembles a command with a password stays as it is, also
// with the tokens and the other shapes known by their form.
void ExpectKept(std::initializer_list<const char*> texts) { ExpectUnchanged({&ReadOnce::Commands, &Formats}, texts); }

// The text commands of mail, file and key-value protocols, in transcripts
// and consoles.
TEST(CommandCredentialsTest, ProtocolCommandsLoseTheirPasswords) {
  ExpectClean({
      // SMTP: AUTH PLAIN with its initial response, AUTH LOGIN and the
      // base64 lines of its exchange, server lines kept.
      {"EHLO client.test\nAUTH PLAIN AGFubgBQdzE=\n235 2.7.0 ok", "EHLO client.test\nAUTH PLAIN ...\n235 2.7.0 ok"},
      {"C: AUTH LOGIN\nS: 334 VXNlcm5hbWU6\nC: YW5u\nS: 334 UGFzc3dvcmQ6\nC: UHcyc2VjcmV0\nS: 235 ok\nC: QUIT",
       "C: AUTH LOGIN\nS: 334 VXNlcm5hbWU6\nC: ...\nS: 334 UGFzc3dvcmQ6\nC: ...\nS: 235 ok\nC: QUIT"},
      {"AUTH LOGIN\n334 VXNlcm5hbWU6\nYW5u\n334 UGFzc3dvcmQ6\nUHcz\nMAIL FROM:<a@b.test>",
       "AUTH LOGIN\n334 VXNlcm5hbWU6\n...\n334 UGFzc3dvcmQ6\n...\nMAIL FROM:<a@b.test>"},
      // IMAP: LOGIN after a tag, AUTHENTICATE with a continuation.
      {"a1 LOGIN ann Pw4secret\na2 SELECT INBOX", "a1 LOGIN ann ...\na2 SELECT INBOX"},
      {"A001 login ann \"Pw 5\"", "A001 login ann \"\""},
      {"a1 AUTHENTICATE XOAUTH2\n+\ndXNlcj1Qdzc=\na2 LIST", "a1 AUTHENTICATE XOAUTH2\n+\n...\na2 LIST"},
      // POP3 and FTP: PASS takes the rest of its line; APOP's digest.
      {"USER ann\nPASS Pw6\nSTAT", "USER ann\nPASS ...\nSTAT"},
      {"PASS \"Pw6 with spaces\"", "PASS \"\""},
      {"APOP ann c4c9334bac560ecc979e58001b3e22fbPw", "APOP ann ..."},
      {"ftp> user ann Pw8", "ftp> user ann ..."},
      // Redis and what speaks its protocol: AUTH [user] password, its
      // configuration, Sentinel and ACL rules.
      {"AUTH Pw9-long-enough", "AUTH ..."},
      {"127.0.0.1:6379> auth default Pw10\nOK", "127.0.0.1:6379> auth default ...\nOK"},
      {"requirepass Pw11\nmasterauth \"Pw12\"\nport 6379", "requirepass ...\nmasterauth \"\"\nport 6379"},
      {"CONFIG SET requirepass Pw13", "CONFIG SET requirepass ..."},
      {"sentinel auth-pass mymaster Pw14", "sentinel auth-pass mymaster ..."},
      {"ACL SETUSER alice on >Pw15 ~cached:* +get", "ACL SETUSER alice on >... ~cached:* +get"},
      {"user bob on #5e884898da28047151d0e56f8dc6292773603d0d6aabbdd62a11ef721d1542d8Pw ~* +@all",
       "user bob on #... ~* +@all"},
      // msmtp and fetchmail run-control files.
      {"account work\nhost smtp.test\npassword Pw16", "account work\nhost smtp.test\npassword ..."},
      {"password Pw17-on-its-own-line", "password ..."},
  });
  ExpectKept({
      // A message about a password says how it stands.
      "password incorrect",
      "password expired",
      "AUTH is required for every command",
      "a1 LOGIN ann",
      "Please login with your account",
      "The PASS mark is 50",
      "user alice",
      "334 VXNlcm5hbWU6",
      "requirepass",
  });
}

// SQL statements that set a password, of the common databases.
TEST(CommandCredentialsTest, SqlStatementsLoseTheirPasswords) {
  ExpectClean({
      // MySQL, MariaDB.
      {"CREATE USER 'ann'@'%' IDENTIFIED BY 'Pw1';", "CREATE USER 'ann'@'%' IDENTIFIED BY '';"},
      {"ALTER USER ann IDENTIFIED WITH mysql_native_password BY 'Pw2'",
       "ALTER USER ann IDENTIFIED WITH mysql_native_password BY ''"},
      {"GRANT ALL ON db.* TO u IDENTIFIED BY PASSWORD '*94BDCEBE19083CE2A1F959FD02F964C7AF4CFC29Pw';",
       "GRANT ALL ON db.* TO u IDENTIFIED BY PASSWORD '';"},
      {"SET PASSWORD FOR 'ann'@'localhost' = 'Pw3';", "SET PASSWORD FOR 'ann'@'localhost' = '';"},
      {"SET PASSWORD = PASSWORD('Pw4');", "SET PASSWORD = PASSWORD('');"},
      {"CHANGE MASTER TO MASTER_HOST='db1', MASTER_PASSWORD='Pw5';",
       "CHANGE MASTER TO MASTER_HOST='db1', MASTER_PASSWORD='';"},
      // PostgreSQL, CockroachDB, Redshift, Snowflake.
      {"CREATE ROLE app WITH LOGIN PASSWORD 'Pw6' VALID UNTIL '2030-01-01';",
       "CREATE ROLE app WITH LOGIN PASSWORD '' VALID UNTIL '2030-01-01';"},
      {"ALTER USER app WITH ENCRYPTED PASSWORD 'Pw7';", "ALTER USER app WITH ENCRYPTED PASSWORD '';"},
      {"CREATE USER MAPPING FOR app SERVER remote OPTIONS (user 'ro', password 'Pw8');",
       "CREATE USER MAPPING FOR app SERVER remote OPTIONS (user 'ro', password '');"},
      {"create user loader password = 'Pw9' default_role = etl;",
       "create user loader password = '' default_role = etl;"},
      // Oracle: unquoted and quoted, with the old password to replace.
      {"ALTER USER scott IDENTIFIED BY Pw10 REPLACE Pw11;", "ALTER USER scott IDENTIFIED BY ... REPLACE ...;"},
      {"CREATE USER app IDENTIFIED BY \"Pw12\"\n  DEFAULT TABLESPACE users;",
       "CREATE USER app IDENTIFIED BY \"\"\n  DEFAULT TABLESPACE users;"},
      // SQL Server.
      {"CREATE LOGIN app WITH PASSWORD = N'Pw13', CHECK_POLICY = OFF;",
       "CREATE LOGIN app WITH PASSWORD = N'', CHECK_POLICY = OFF;"},
      {"ALTER LOGIN app WITH PASSWORD = 'Pw14' OLD_PASSWORD = 'Pw15';",
       "ALTER LOGIN app WITH PASSWORD = '' OLD_PASSWORD = '';"},
      {"CREATE DATABASE SCOPED CREDENTIAL c WITH IDENTITY = 'sa', SECRET = 'Pw16';",
       "CREATE DATABASE SCOPED CREDENTIAL c WITH IDENTITY = 'sa', SECRET = '';"},
      // ClickHouse, Cassandra, Neo4j, DB2, DuckDB.
      {"CREATE USER u IDENTIFIED WITH sha256_password BY 'Pw17';",
       "CREATE USER u IDENTIFIED WITH sha256_password BY '';"},
      {"CREATE ROLE app WITH PASSWORD = 'Pw18' AND LOGIN = true;",
       "CREATE ROLE app WITH PASSWORD = '' AND LOGIN = true;"},
      {"ALTER CURRENT USER SET PASSWORD FROM 'Pw19' TO 'Pw20'", "ALTER CURRENT USER SET PASSWORD FROM '' TO ''"},
      {"CONNECT TO sample USER db2inst1 USING Pw21", "CONNECT TO sample USER db2inst1 USING ..."},
      {"CREATE SECRET s3 (TYPE S3, KEY_ID 'AKIDX', SECRET 'Pw22');",
       "CREATE SECRET s3 (TYPE S3, KEY_ID 'AKIDX', SECRET '');"},
  });
  ExpectKept({
      "SELECT password_hash, username FROM users WHERE id = 1;",
      "ALTER USER app IDENTIFIED BY RANDOM PASSWORD;",
      "UPDATE users SET password_changed_at = now();",
      "CREATE USER app IDENTIFIED EXTERNALLY;",
      "ALTER ROLE app WITH PASSWORD NULL;",
      // After a word of place, a credential's word is an object's kind and
      // the literal its name.
      "DB_PASSWORD:  <set to the key 'password' in secret 'orders-db'>  Optional: false",
      "the value comes from secret 'orders-api'",
      // kubectl's report of what became of a Secret.
      "secret \"orders-db\" created",
      "Error from server (NotFound): secrets \"orders-db\" not found",
  });
}

// A password given to a function that hashes or checks one, in SQL and in
// the common languages' libraries; what such a function is given from
// code, and a function of another kind, stay.
TEST(CommandCredentialsTest, PasswordsGivenToHashingFunctionsGo) {
  ExpectClean({
      {"INSERT INTO users (email, password_hash) VALUES ('a@b.test', crypt('Pw1', gen_salt('bf')));",
       "INSERT INTO users (email, password_hash) VALUES ('a@b.test', crypt('', gen_salt('bf')));"},
      {"SELECT PWDENCRYPT(N'Pw2');", "SELECT PWDENCRYPT(N'');"},
      {"$hash = password_hash(\"Pw3 with blanks\", PASSWORD_BCRYPT);", "$hash = password_hash(\"\", PASSWORD_BCRYPT);"},
      {"hashed = bcrypt.hashpw(b\"Pw4\", bcrypt.gensalt())", "hashed = bcrypt.hashpw(b\"\", bcrypt.gensalt())"},
      {"user.password = make_password('Pw5')", "user.password = make_password('')"},
      {"const hash = await bcrypt.hash('Pw6', 10);", "const hash = await bcrypt.hash('', 10);"},
      {"'password' => Hash::make('Pw7'),", "'password' => Hash::make(''),"},
      {"encoder.encode(\"Pw8\")", "encoder.encode(\"\")"},
      {"ph = PasswordHasher().hash(\"Pw9\")", "ph = PasswordHasher().hash(\"\")"},
      {"if bcrypt.checkpw('Pw10'.encode(), stored):", "if bcrypt.checkpw(''.encode(), stored):"},
      {"user.set_password('Pw11')", "user.set_password('')"},
      {"h = sha512_crypt.hash(\"Pw12\")", "h = sha512_crypt.hash(\"\")"},
  });
  ExpectKept({
      "crypt(password, gen_salt('bf'))",
      "password_hash($request->password, PASSWORD_DEFAULT)",
      "bcrypt.hash(req.body.password, 10)",
      "make_password('${SEED_PASSWORD}')",
      "encrypt('quarterly report', key)",
      "hashlib.sha256('file.txt')",
      "json.hash('a')",
      "crypto.hash('sha256', 'data')",
      "cipher.encrypt.hash('x')",
      "Hash::check($input, $stored)",
  });
}

// Command-line programs' password options, and what only looks like one.
TEST(CommandCredentialsTest, ProgramsLoseThePasswordsOfTheirOptions) {
  ExpectClean({
      // Container registries.
      {"docker login -u ann -p Pw1 registry.test", "docker login -u ann -p ... registry.test"},
      {"echo x | podman login --password Pw2 --username ann quay.io",
       "echo x | podman login --password ... --username ann quay.io"},
      {"helm registry login r.test -u ann -p Pw3", "helm registry login r.test -u ann -p ..."},
      {"helm install db bitnami/postgresql --set auth.postgresPassword=Pw4,auth.database=app",
       "helm install db bitnami/postgresql --set auth.postgresPassword=,auth.database=app"},
      // Database clients.
      {"mysql -h db -u root -pPw5 app", "mysql -h db -u root -p... app"},
      {"mysqldump -uroot -p\"Pw 6\" --all-databases", "mysqldump -uroot -p\"\" --all-databases"},
      {"mysqldump -uroot -p'Pw6' --all-databases", "mysqldump -uroot -p'' --all-databases"},
      {"mongosh -u admin -p Pw7 --authenticationDatabase admin",
       "mongosh -u admin -p ... --authenticationDatabase admin"},
      {"redis-cli -h cache -a Pw8 ping", "redis-cli -h cache -a ... ping"},
      {"sqlcmd -S db -U sa -P Pw9 -Q \"select 1\"", "sqlcmd -S db -U sa -P ... -Q \"select 1\""},
      {"sqlplus scott/Pw10@//db:1521/orcl", "sqlplus scott/@//db:1521/orcl"},
      {"expdp system/Pw11 schemas=hr", "expdp system/... schemas=hr"},
      {"SQL> connect hr/Pw12@xe", "SQL> connect hr/@xe"},
      {"cqlsh db -u cassandra -p Pw13", "cqlsh db -u cassandra -p ..."},
      // Logging in to hosts and services.
      {"sshpass -p Pw14 ssh ann@host", "sshpass -p ... ssh ann@host"},
      {"sshpass -pPw15 scp a host:", "sshpass -p... scp a host:"},
      {"plink -ssh ann@host -pw Pw16", "plink -ssh ann@host -pw ..."},
      {"curl -u ann:Pw17 https://api.test/", "curl -u ann:... https://api.test/"},
      {"curl -H 'Authorization: Bearer Pw18' -H 'Accept: */*' https://api.test/",
       "curl -H 'Authorization: ' -H 'Accept: */*' https://api.test/"},
      {"curl --oauth2-bearer Pw19 https://api.test/", "curl --oauth2-bearer ... https://api.test/"},
      {"wget --http-password Pw20 https://f.test/a", "wget --http-password ... https://f.test/a"},
      {"http -a ann:Pw21 POST api.test/x X-API-Key:Pw22 q==1", "http -a ann:... POST api.test/x X-API-Key:... q==1"},
      {"ldapsearch -x -D cn=admin,dc=test -w Pw23 -b dc=test", "ldapsearch -x -D cn=admin,dc=test -w ... -b dc=test"},
      {"smbclient //srv/share -U ann%Pw24", "smbclient //srv/share -U ann%"},
      {"mount -t cifs //srv/s /mnt -o username=ann,password=Pw25,uid=1000",
       "mount -t cifs //srv/s /mnt -o username=ann,password=,uid=1000"},
      {"lftp -u ann,Pw26 ftp.test", "lftp -u ann,... ftp.test"},
      {"xfreerdp /u:ann /p:Pw27 /v:host", "xfreerdp /u:ann /p:... /v:host"},
      // Keys and archives.
      {"openssl pkcs12 -export -in c.pem -passout pass:Pw28 -out c.p12",
       "openssl pkcs12 -export -in c.pem -passout pass:... -out c.p12"},
      {"keytool -importkeystore -srcstorepass Pw29 -deststorepass Pw30",
       "keytool -importkeystore -srcstorepass ... -deststorepass ..."},
      {"gpg --batch --passphrase Pw31 -d f.gpg", "gpg --batch --passphrase ... -d f.gpg"},
      {"7z x -pPw32 a.7z", "7z x -p... a.7z"},
      {"zip -P Pw33 a.zip f", "zip -P ... a.zip f"},
      {"htpasswd -bc .htpasswd ann Pw34", "htpasswd -bc .htpasswd ann ..."},
      {"htpasswd -nb ann 'Pw 34'", "htpasswd -nb ann ''"},
      // Secret stores.
      {"vault login Pw35", "vault login ..."},
      {"vault kv put secret/app api=Pw36 db=Pw37", "vault kv put secret/app api=... db="},
      {"kubectl create secret generic app --from-literal=api=Pw38 --from-literal=region=Pw39",
       "kubectl create secret generic app --from-literal=api=... --from-literal=region="},
      {"flyctl secrets set API=Pw40", "flyctl secrets set API="},
      {"gh secret set DEPLOY --body Pw41", "gh secret set DEPLOY --body ..."},
      // Environment prefixes, long options named for a credential, and
      // "set <name> <value>".
      {"SSHPASS=Pw42 sshpass -e ssh host", "SSHPASS=... sshpass -e ssh host"},
      {"PGPASSWORD=Pw43 psql -h db -U app", "PGPASSWORD=... psql -h db -U app"},
      {"terraform-provider --client-secret Pw44 --tenant t", "terraform-provider --client-secret ... --tenant t"},
      {"npm config set //registry.npmjs.org/:_authToken Pw45", "npm config set //registry.npmjs.org/:_authToken ..."},
      {"aws configure set aws_secret_access_key Pw46", "aws configure set aws_secret_access_key ..."},
      // A command continued on the next line.
      {"docker login \\\n  -u ann \\\n  -p Pw47 r.test", "docker login \\\n  -u ann \\\n  -p ... r.test"},
  });
  ExpectKept({
      "docker run -p 8080:80 nginx",
      "docker login -u ann --password-stdin registry.test",
      "mysql -u root -p app",
      "mysql -u root --password app",
      "psql -h db -U app --password app",
      "pg_dump -W app",
      "curl -u ann https://api.test/",
      "curl -H 'Accept: application/json' https://api.test/",
      "ssh -p 2222 ann@host",
      "openssl pkcs12 -passin env:P12_PASS -in a.p12",
      "htpasswd -c .htpasswd ann",
      "rsync --password-file=/etc/rsync.pw a host::m",
      "cli --token-file /run/token --no-password",
      "sqlplus / as sysdba",
      "set -euo pipefail",
      "set password_policy strict",
      "kubectl get secret app -o yaml",
  });
}

// Account, share and login commands of operating systems and platforms,
// key and broker tools, and passwords written into a command's input.
TEST(CommandCredentialsTest, AccountPlatformAndToolCommandsLoseTheirPasswords) {
  ExpectClean({
      // Windows: shares, stored credentials, accounts, remote execution.
      {"net use \\\\fs01\\share /user:CORP\\ann Pw1 /persistent:yes",
       "net use \\\\fs01\\share /user:CORP\\ann ... /persistent:yes"},
      {"net use Z: \\\\fs01\\home Pw2 /user:ann", "net use Z: \\\\fs01\\home ... /user:ann"},
      {"cmdkey /generic:TERMSRV/h1 /user:ann /pass:Pw3", "cmdkey /generic:TERMSRV/h1 /user:ann /pass:"},
      {"net user svc_backup Pw4 /add /domain", "net user svc_backup ... /add /domain"},
      {"psexec \\\\h1 -u CORP\\admin -p Pw5 -s cmd.exe", "psexec \\\\h1 -u CORP\\admin -p ... -s cmd.exe"},
      {"PsExec64.exe \\\\h2 -u admin -p 'Pw 6' -i ipconfig", "PsExec64.exe \\\\h2 -u admin -p '' -i ipconfig"},
      {"schtasks /create /tn nightly /tr backup.cmd /ru svc /rp Pw7 /sc daily",
       "schtasks /create /tn nightly /tr backup.cmd /ru svc /rp ... /sc daily"},
      {"wmic /node:h3 /user:admin /password:Pw8 process list", "wmic /node:h3 /user:admin /password:... process list"},
      {"winrs -r:h4 -u:admin -p:Pw9 ipconfig", "winrs -r:h4 -u:admin -p:... ipconfig"},
      {"psexec.py corp.test/admin:Pw9b@10.0.0.5 cmd.exe", "psexec.py corp.test/admin:@10.0.0.5 cmd.exe"},
      {"impacket-wmiexec 'admin:Pw9c p@ss'@h5", "impacket-wmiexec 'admin:'@h5"},
      {"evil-winrm -i h6 -u admin -p 'Pw9d'", "evil-winrm -i h6 -u admin -p ''"},
      {"winexe -U 'corp/admin%Pw9e' //h7 cmd.exe", "winexe -U 'corp/admin%' //h7 cmd.exe"},
      // PowerShell: a plain string made a secure one.
      {"$pw = ConvertTo-SecureString 'Pw10' -AsPlainText -Force",
       "$pw = ConvertTo-SecureString '' -AsPlainText -Force"},
      {"$c = New-Object PSCredential('ann', (ConvertTo-SecureString -String \"Pw11\" -AsPlainText -Force))",
       "$c = New-Object PSCredential('ann', (ConvertTo-SecureString -String \"\" -AsPlainText -Force))"},
      {"Set-ADAccountPassword ann -NewPassword (ConvertTo-SecureString -AsPlainText \"Pw12\" -Force)",
       "Set-ADAccountPassword ann -NewPassword (ConvertTo-SecureString -AsPlainText \"\" -Force)"},
      // Platform logins.
      {"oc login https://api.ocp.test:6443 -u dev -p Pw13 --insecure-skip-tls-verify",
       "oc login https://api.ocp.test:6443 -u dev -p ... --insecure-skip-tls-verify"},
      {"cf login -a https://api.cf.test -u ann -p Pw14 -o org -s dev",
       "cf login -a https://api.cf.test -u ann -p ... -o org -s dev"},
      {"cf auth ann Pw15", "cf auth ann ..."},
      {"cf set-env orders DB_PASSWORD Pw15b", "cf set-env orders DB_PASSWORD ..."},
      {"glab variable set API_TOKEN Pw15c --masked", "glab variable set API_TOKEN ... --masked"},
      {"ibmcloud login -a cloud.ibm.com -u ann -p Pw16 -r eu-de",
       "ibmcloud login -a cloud.ibm.com -u ann -p ... -r eu-de"},
      {"argocd login cd.test --username admin --password Pw17 --grpc-web",
       "argocd login cd.test --username admin --password ... --grpc-web"},
      {"doctl auth init -t Pw18", "doctl auth init -t ..."},
      // Key and broker tools.
      {"ssh-keygen -t ed25519 -N 'Pw19' -C ann@h -f ~/.ssh/id", "ssh-keygen -t ed25519 -N '' -C ann@h -f ~/.ssh/id"},
      {"ssh-keygen -p -P Pw20 -N \"Pw21\" -f id_rsa", "ssh-keygen -p -P ... -N \"\" -f id_rsa"},
      {"rabbitmqctl add_user orders Pw22", "rabbitmqctl add_user orders ..."},
      {"sudo rabbitmqctl change_password orders 'Pw23'", "sudo rabbitmqctl change_password orders ''"},
      {"mc alias set minio https://s3.test:9000 AKIAEXAMPLE Pw24 --api S3v4",
       "mc alias set minio https://s3.test:9000 AKIAEXAMPLE ... --api S3v4"},
      {"mc config host add store http://s3.test AKIDX Pw25", "mc config host add store http://s3.test AKIDX ..."},
      {"nsupdate -y hmac-sha256:ddns-key:Pw26 -v update.txt", "nsupdate -y hmac-sha256:ddns-key:... -v update.txt"},
      {"dig -y ddns-key:Pw27 @ns1 example.test AXFR", "dig -y ddns-key:... @ns1 example.test AXFR"},
      // Passwords written into a command's input.
      {"echo 'Pw28' | docker login --password-stdin -u ann r.test",
       "echo '' | docker login --password-stdin -u ann r.test"},
      {"printf '%s' \"Pw29\" | helm registry login r.test -u ann --password-stdin",
       "printf '%s' \"\" | helm registry login r.test -u ann --password-stdin"},
      {"echo 'ann:Pw30' | sudo chpasswd", "echo 'ann:' | sudo chpasswd"},
      {"echo Pw31 | passwd --stdin ann", "echo ... | passwd --stdin ann"},
      {"podman login --password-stdin -u ann q.test <<< 'Pw32'", "podman login --password-stdin -u ann q.test <<< ''"},
      {"echo -e 'Pw35\\nPw35' | sudo passwd ann", "echo -e '' | sudo passwd ann"},
      {"echo Pw36 | sudo -S apt-get update", "echo ... | sudo -S apt-get update"},
      {"echo 'Pw37' | gpg --batch --passphrase-fd 0 -d f.gpg", "echo '' | gpg --batch --passphrase-fd 0 -d f.gpg"},
      // Accounts and services set up from the command line.
      {"useradd -m -p '$6$Pw38$x' ann", "useradd -m -p '' ann"},
      {"mysqladmin -u root password Pw39", "mysqladmin -u root password ..."},
      {"openssl passwd -6 -salt s4lt Pw40", "openssl passwd -6 -salt s4lt ..."},
      {"certutil -f -p Pw41 -importpfx c.pfx", "certutil -f -p ... -importpfx c.pfx"},
      {"netdom join pc1 /domain:corp /userd:admin /passwordd:Pw42",
       "netdom join pc1 /domain:corp /userd:admin /passwordd:"},
      {"bw login ann@test.example Pw43 --raw", "bw login ann@test.example ... --raw"},
      {"twine upload -u __token__ -p Pw44 dist/*", "twine upload -u __token__ -p ... dist/*"},
      {"mosquitto_passwd -b /etc/mosquitto/passwd ann Pw45", "mosquitto_passwd -b /etc/mosquitto/passwd ann ..."},
      {"mc admin user add minio ann Pw46", "mc admin user add minio ann ..."},
      {"rclone config create s3r s3 provider AWS access_key_id AKIDX secret_access_key Pw47 region eu",
       "rclone config create s3r s3 provider AWS access_key_id AKIDX secret_access_key ... region eu"},
      {"knsupdate -y hmac-sha256:k1:Pw48", "knsupdate -y hmac-sha256:k1:"},
      {"consul acl token create -secret Pw49-uuid -policy-name ops",
       "consul acl token create -secret ... -policy-name ops"},
      {"wpa_passphrase home Pw50 >> /etc/wpa_supplicant.conf", "wpa_passphrase home ... >> /etc/wpa_supplicant.conf"},
      {"set -gx DB_PASSWORD Pw51", "set -gx DB_PASSWORD ..."},
      // A statement in a command's double-quoted argument.
      {"sudo -u postgres psql -c \"ALTER USER app WITH PASSWORD 'Pw52';\"",
       "sudo -u postgres psql -c \"ALTER USER app WITH PASSWORD '';\""},
      // git's extra header, set for one command or in the configuration.
      {"git -c http.extraHeader=\"Authorization: Basic Pw33\" clone https://g.test/r.git",
       "git -c http.extraHeader=\"Authorization: \" clone https://g.test/r.git"},
      {"git config --global http.https://g.test/.extraheader \"AUTHORIZATION: bearer Pw34\"",
       "git config --global http.https://g.test/.extraheader \"AUTHORIZATION: \""},
  });
  ExpectKept({
      "net use \\\\fs01\\share /persistent:yes",
      "net use Z: \\\\fs01\\home * /user:ann",
      "net use Z: /delete",
      "net user ann /active:no",
      "net user ann *",
      "cmdkey /list",
      "psexec \\\\h1 -s -i cmd.exe",
      "psexec.py -k -no-pass corp.test/admin@h1",
      "evil-winrm -i h6 -u admin -H 0123abcd",
      "wmiexec.py -hashes :0123abcd corp/admin@h1",
      "$s = ConvertTo-SecureString $encrypted -Key $key",
      "$s = ConvertTo-SecureString $env:PW -AsPlainText -Force",
      "oc login --token=$(cat /run/token) https://api.ocp.test:6443",
      "cf login -a https://api.cf.test --sso",
      "cf set-env orders LOG_LEVEL debug",
      "ssh-keygen -t ed25519 -C me",
      "ssh-keygen -t rsa -b 4096 -N '' -f key",
      "rabbitmqctl add_user orders",
      "rabbitmqctl list_users",
      "mc alias list",
      "nsupdate -k /etc/ddns.key update.txt",
      "echo 'starting' | tee -a log.txt",
      "cat token.txt | docker login --password-stdin -u ann r.test",
      "echo \"$REGISTRY_PASSWORD\" | docker login --password-stdin -u ann r.test",
      "git -c http.extraHeader=\"Accept: application/json\" fetch",
      "git config --global http.sslVerify false",
      "echo hello | passwd --status ann",
      "useradd -m -s /bin/bash ann",
      "mysqladmin -u root status",
      "openssl passwd -6 -stdin",
      "rclone config create s3r s3 provider AWS env_auth true region eu",
      "mosquitto_passwd -c /etc/mosquitto/passwd ann",
      "consul acl token list",
      "wpa_passphrase home",
      "set -gx PATH $PATH /opt/bin",
      "psql -c \"SELECT 'password' AS label\"",
  });
}

// A flag escaped for the shell ("\\-p", as a command is often written in a
// JSON string) is still the flag, and single quotes expand nothing, so a
// "$" in them is a written character; in double quotes "$NAME" is the
// shell's variable, a reference that stays.
TEST(CommandCredentialsTest, EscapedFlagsAndSingleQuotedValuesGo) {
  ExpectClean({
      {"mysql \\-h db \\-u root \\-pPw1x app", "mysql \\-h db \\-u root \\-p... app"},
      {"mariadb-dump \\-u backup \\-p'Pw2-x' shop", "mariadb-dump \\-u backup \\-p'' shop"},
      {"mysqldump -u root -p'$Pw3x' --all-databases", "mysqldump -u root -p'' --all-databases"},
      // An option's letter opens the quote, so a quoted value of several
      // words goes whole.
      {"mysqldump -uroot -p'Pw 6' --all-databases", "mysqldump -uroot -p'' --all-databases"},
      {"mysql -h db -u root -p'Pw24 p@ss' orders < dump.sql", "mysql -h db -u root -p'' orders < dump.sql"},
      {"mysql --password='$Pw4$x' db", "mysql --password='' db"},
      {"mysql -h db -p\"Pw5 with blanks\" db", "mysql -h db -p\"\" db"},
      {"sshpass -p '$Pw6' ssh deploy@host", "sshpass -p '' ssh deploy@host"},
      {"PGPASSWORD='$Pw7' psql -h db -U app", "PGPASSWORD='' psql -h db -U app"},
      {"curl -u 'ann:$Pw8' https://api.test/", "curl -u 'ann:' https://api.test/"},
      {"redis-cli --pass '$Pw9' ping", "redis-cli --pass '' ping"},
      {"openssl enc -d -aes-256-cbc -pass 'pass:$Pw10' -in f.enc",
       "openssl enc -d -aes-256-cbc -pass 'pass:' -in f.enc"},
      {"keytool -genkeypair -keystore k.jks -storepass '$Pw11'", "keytool -genkeypair -keystore k.jks -storepass ''"},
      {"htpasswd -b /etc/nginx/.htpasswd ann 'Pw12 x'", "htpasswd -b /etc/nginx/.htpasswd ann ''"},
      {"docker login \\-u ci \\-p Pw13 registry.test", "docker login \\-u ci \\-p ... registry.test"},
      // A value that begins with an escaped dash goes with its backslash.
      {"CONFIG SET requirepass \\-Pw22x", "CONFIG SET requirepass ..."},
      // A value quoted after the user's colon or the pass phrase's "pass:".
      {"openssl rsa -in k.pem -passin pass:\"Pw20 x y\" -out k2.pem",
       "openssl rsa -in k.pem -passin pass:\"\" -out k2.pem"},
      {"curl -u ann:'Pw21 x' https://api.test/", "curl -u ann:'' https://api.test/"},
      // Key-value stores' ACL rules, wherever the command stands on its
      // line, each password rule among the others, quoted or not.
      {"ACL SETUSER svc on ~app:* +@read >Pw14 >Pw15", "ACL SETUSER svc on ~app:* +@read >... >"},
      {"redis-cli -h cache ACL SETUSER svc on '>Pw16 x' +get", "redis-cli -h cache ACL SETUSER svc on '>' +get"},
      {"cache:6379> ACL SETUSER ops reset on \\>Pw17 ~* &* +@all",
       "cache:6379> ACL SETUSER ops reset on \\>... ~* &* +@all"},
      {"valkey-cli ACL SETUSER ann on <Pw18 >Pw19", "valkey-cli ACL SETUSER ann on <... >"},
      {"ACL SETUSER ann >Pw23", "ACL SETUSER ann >"},
  });
  ExpectKept({
      "mysql -u root -p\"$MYSQL_PWD\" app",
      "docker login -u ci -p \"${REGISTRY_TOKEN}\" registry.test",
      "PGPASSWORD=\"$PGPASS\" psql -h db",
      "sshpass -p \"$SSHPASS\" ssh host",
      "mysql \\-u root \\-p app",
      "ACL SETUSER svc off nopass ~* +@all",
      "ACL GETUSER svc",
      "redis-cli ACL LIST",
      // A date is no Oracle user's login ("user/password").
      "Please charge the card, exp 12/29",
      "exp 03/27 cvv on the back",
  });
}

// A SQL string's quote doubled ('') or escaped (\') stands for one: the
// string's whole content goes, its quotes stay (a doubled quote is two
// quotes of the kept text), and what follows it is as it was.
TEST(CommandCredentialsTest, SqlStringsLoseTheirWholeContent) {
  ExpectClean({
      {"SET PASSWORD 'Pw1\\'Tail'", "SET PASSWORD ''"},
      {"SET PASSWORD FOR 'ann'@'%' = 'Pw2\\'x\\'y';", "SET PASSWORD FOR 'ann'@'%' = '';"},
      {"ALTER USER u IDENTIFIED BY 'Pw3''Tail';", "ALTER USER u IDENTIFIED BY '''';"},
      {"CREATE USER u WITH PASSWORD 'Pw4\\'b''c';", "CREATE USER u WITH PASSWORD '''';"},
      {"ALTER ROLE app PASSWORD 'Pw5''s-x' VALID UNTIL 'infinity';",
       "ALTER ROLE app PASSWORD '''' VALID UNTIL 'infinity';"},
      {"ALTER USER app IDENTIFIED BY 'Pw6''x''y' ACCOUNT UNLOCK;",
       "ALTER USER app IDENTIFIED BY '''''' ACCOUNT UNLOCK;"},
      {"CREATE LOGIN l WITH PASSWORD = N'Pw7''x', CHECK_POLICY = OFF;",
       "CREATE LOGIN l WITH PASSWORD = N'''', CHECK_POLICY = OFF;"},
      {"psql -c \"ALTER USER app PASSWORD 'Pw8''q';\"", "psql -c \"ALTER USER app PASSWORD '''';\""},
      // The quote that closes a string opens no other one.
      {"` pw \" Pw9 \":\":\"", "` pw \"\":\":\""},
  });
  ExpectKept({
      "SELECT 'it''s' AS note, password_hash FROM users;",
      "UPDATE users SET name = 'O''Brien' WHERE id = 1;",
      "INSERT INTO notes (body) VALUES ('password reset for O\\'Brien');",
      "ALTER USER app IDENTIFIED BY '' ACCOUNT UNLOCK;",
      // A literal that runs past the end of the string it stands in is no
      // one value.
      "\":Pass='\"'\" \"x\"",
  });
}

// A command given as the list of its words (a JSON array, as exec forms
// and job specs write one): each value is the word whole or the part of it
// after its option, proposed in the string that holds it.
TEST(CommandCredentialsTest, CommandsGivenAsWordListsLoseTheirPasswords) {
  const auto clean = [](const char* json) {
    const QString text = QString::fromUtf8(json);
    Redactions edits(text);
    std::vector<CommandCredentials::CommandWord> words;
    for (qsizetype open = text.indexOf(u'"'); open >= 0;) {
      qsizetype close = open + 1;
      while (text.at(close) != u'"') close += text.at(close) == u'\\' ? 2 : 1;
      const Reading word = edits.Whole().Decoded(open + 1, close, Escapes::Json);
      words.push_back({word, 0, word.Size()});
      open = text.indexOf(u'"', close + 1);
    }
    CommandCredentials::ProposeWords(words);
    const QString kept = edits.Apply();
    EXPECT_EQ(edits.RefusedHere(), 0) << json;
    return kept.toStdString();
  };
  const std::pair<const char*, const char*> cases[] = {
      {R"(["mysql","-u","root","-pPw1","shop"])", R"(["mysql","-u","root","-p","shop"])"},
      {R"(["ACL","SETUSER","u","on",">Pw2","~*"])", R"(["ACL","SETUSER","u","on",">","~*"])"},
      {R"(["redis-cli","-a","Pw3","ping"])", R"(["redis-cli","-a","","ping"])"},
      {R"(["sshpass","-p","Pw 4 with blanks","ssh","h"])", R"(["sshpass","-p","","ssh","h"])"},
      {R"(["openssl","pkcs12","-passin","pass:Pw5","-in","a.p12"])",
       R"(["openssl","pkcs12","-passin","pass:","-in","a.p12"])"},
      {R"(["AUTH","default","Pw6"])", R"(["AUTH","default",""])"},
      {R"(["curl","-u","ann:Pw7","https://a.test/"])", R"(["curl","-u","ann:","https://a.test/"])"},
      {R"(["mysqldump","--password=Pw8x","db"])", R"(["mysqldump","--password=","db"])"},
      {R"(["htpasswd","-b","/etc/htpasswd","ann","Pw9"])", R"(["htpasswd","-b","/etc/htpasswd","ann",""])"},
      // What no password is stays.
      {R"(["mysql","-u","root","-p","shop"])", R"(["mysql","-u","root","-p","shop"])"},
      {R"(["docker","run","-p","8080:80","nginx"])", R"(["docker","run","-p","8080:80","nginx"])"},
      {R"(["ACL","GETUSER","u"])", R"(["ACL","GETUSER","u"])"},
      {R"(["echo","-pPw10"])", R"(["echo","-pPw10"])"},
  };
  for (const auto& [json, kept] : cases) EXPECT_EQ(clean(json), kept);
}

// A password of several words in no quotes of its own, where no "=" or ":"
// stands before it, is no one value of a kind: POP3's PASS takes the rest
// of its line. It stays, and nothing is proposed for it.
TEST(CommandCredentialsTest, PasswordsOfSeveralWordsInNoQuotesStay) {
  ExpectKept({
      "USER ann\nPASS Pw6 with spaces\nSTAT",
  });
}

// What those readers would have proposed is what the writer refuses: the
// check that nothing was refused over each table bites.
TEST(CommandCredentialsTest, WiderProposalsAreRefused) {
  struct Case {
    const char* text;
    const char* value;
    ValueKind kind;
  };
  for (const Case& c : {
           Case{"USER ann\nPASS Pw6 with spaces\nSTAT", "Pw6 with spaces", ValueKind::Word},
           Case{"mysqldump -uroot -p'Pw 6' --all-databases", "Pw 6' --all", ValueKind::Quoted},
           Case{"mysqldump -uroot -p'Pw 6' --all-databases", "'Pw 6'", ValueKind::Word},
           Case{"http -a ann:Pw21 X-API-Key:Pw22", "Pw21 X-API-Key:Pw22", ValueKind::Word},
           Case{"PASS Pw6 with spaces", "Pw6 with spaces", ValueKind::Setting},
       }) {
    const QString text = QString::fromUtf8(c.text);
    const qsizetype from = text.indexOf(QString::fromUtf8(c.value));
    const qsizetype refused = Redactions::Refused();
    Redactions edits(text);
    edits.Whole().Take(from, from + qsizetype(qstrlen(c.value)), c.kind);
    EXPECT_EQ(edits.Apply(), text) << c.text;
    EXPECT_EQ(edits.RefusedHere(), 1) << c.text;
    EXPECT_EQ(Redactions::Refused(), refused + 1) << c.text;
  }
}

// A credential written as a quoted literal after its name: GraphQL's
// arguments, a JAAS line, object literals of scripts, hashes.
TEST(CommandCredentialsTest, NamedLiteralsLoseTheirValue) {
  ExpectClean({
      {"mutation { login(email: \"a@b.test\", password: \"Pw1\") { token } }",
       "mutation { login(email: \"a@b.test\", password: \"\") { token } }"},
      {"mutation { createUser(input: {name: \"ann\", apiKey: \"Pw2\"}) { id } }",
       "mutation { createUser(input: {name: \"ann\", apiKey: \"\"}) { id } }"},
      {"org.apache.kafka.common.security.plain.PlainLoginModule required username=\"u\" password=\"Pw3\";",
       "org.apache.kafka.common.security.plain.PlainLoginModule required username=\"u\" password=\"\";"},
      {"db.createUser({user: 'app', pwd: 'Pw4', roles: ['readWrite']})",
       "db.createUser({user: 'app', pwd: '', roles: ['readWrite']})"},
      {"$config = ['host' => 'db', 'password' => 'Pw5'];", "$config = ['host' => 'db', 'password' => ''];"},
      {"conn = connect(host=\"db\", passwd=\"Pw6\")", "conn = connect(host=\"db\", passwd=\"\")"},
  });
  ExpectKept({
      "query { user(id: \"1\") { passwordChangedAt name } }",
      "if (password == \"\") return;",
      "auth: \"basic\", type: \"password\"",
      "mutation { setPasswordPolicy(minLength: 12) }",
  });
}

// Private keys in files other than PEM blocks.
TEST(CommandCredentialsTest, KeyFilesLoseTheirPrivateLines) {
  ExpectClean({
      {"PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\nComment: ann\nPublic-Lines: 2\n"
       "AAAAC3NzaC1lZDI1NTE5AAAAIOxy\nAAAA\nPrivate-Lines: 1\nAAAAIPwQ2xB3\nPrivate-MAC: 7f2aPw9c\n",
       "PuTTY-User-Key-File-3: ssh-ed25519\nEncryption: none\nComment: ann\nPublic-Lines: 2\n"
       "AAAAC3NzaC1lZDI1NTE5AAAAIOxy\nAAAA\nPrivate-Lines: 1\n...\nPrivate-MAC: ...\n"},
      {"---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nComment: \"rsa-key\"\nP2/56wAAAi4Pw\nAAAAJ\n"
       "---- END SSH2 ENCRYPTED PRIVATE KEY ----",
       "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nComment: \"rsa-key\"\n...\n...\n"
       "---- END SSH2 ENCRYPTED PRIVATE KEY ----"},
      {"untrusted comment: minisign encrypted secret key\nRWRTY0IyPw8s3c\n",
       "untrusted comment: minisign encrypted secret key\n...\n"},
  });
}

// Any mix of the pieces commands and statements are written with (quotes
// of each kind, escapes, flags, SQL's doubled quotes, line ends): what is
// kept reads the same when cleaned again, and the writer refuses nothing
// proposed. (Mixes of this kind found values whose backslash or whose
// doubled quote was left to be read as a value again.)
TEST(CommandCredentialsTest, CleaningTheKeptTextAgainChangesNothing) {
  const char* const pieces[] = {
      "mysql",   " ",        " ",          "-p",     "-u",        "'",    "\"",      "`",           "\\",
      "\n",      "\r\n",     "pw",         "Pw9x",   "$x",        "ACL",  "SETUSER", "on",          ">",
      "#",       "PASSWORD", "IDENTIFIED", "BY",     "''",        "=",    ":",       "the",         "AUTH",
      "sshpass", "curl",     "pass:",      "ann:",   "|",         "echo", "docker",  "login",       "--password",
      "N'",      "SET",      "x",          ",",      ";",         "(",    ")",       "token",       "htpasswd",
      "-b",      "/etc/p",   "\u2028",     "\u00a0", "redis-cli", "-a",   "CONFIG",  "requirepass", "it's",
      "user",    "%",        "@",          "crypt(", "password:"};
  std::mt19937 random(7);
  const qsizetype refused = Redactions::Refused();
  for (int round = 0; round < 30000; ++round) {
    QString text;
    for (int i = 0, n = 1 + int(random() % 20); i < n; ++i)
      text += QString::fromUtf8(pieces[random() % std::size(pieces)]);
    const QString once = ReadOnce::Commands(text);
    ASSERT_EQ(ReadOnce::Commands(once), once) << text.toStdString();
  }
  EXPECT_EQ(Redactions::Refused(), refused);
}

// Shapes where what another rule took out once changed what these read:
// each is read by what no cleaning changes (a server's line, a colon, a
// key's place), so cleaning the stored text again changes nothing.
TEST(CommandCredentialsTest, CleaningAgainChangesNothing) {
  for (const char* text : {
           // A client's line of an exchange that a command's rule emptied.
           "C: AUTH LOGIN\nS: 334 VXNl\nPASS p w\nAUTH default pw",
           "AUTH LOGIN\n334 VXNl\ntoken=a b\n334 UGFz\npin=1 2",
           // A key file's line that a pair's or a command's rule cut short.
           "Private-Lines: 2\nAAAA\nPriv ser=u[password=\"p w pwMAC: ab\n---: 'p'",
           "Private-Lines: 2\nPASS x y\npin=1 2\nPrivate-MAC: ab",
           // A manifest's block under a line that held a value, and keys
           // whose line other rules cut.
           "kind: Secret\ndata:x\n  a: b\n  c d\n   e: f",
           "kind: Secret\ndata:\n  a?password=p\"a: b\n  c: x\"y\":\"z\"",
           // A quote that closes nothing on its line, before a value taken
           // out: what stands for the value adds no quote to pair with it.
           "note;\nSET PASSWORD = PASSWORD('x;); ALTER USER s IDENTIFIED BY t REPLACE u;",
           "mysql -p'pw -u a -ppw2 db",
           // A quote that a pair's value took before a literal on its line.
           "p=token=Y 'pw:; ALTER LOGv&va WITD = PASSWORD('x' WITD = PASSWORD('x'); ALTER U);",
           // A keyword whose next words a pair's value took.
           "SET PASSWORD = PASSWORD sp\"in\n\n('x');",
           // Request items whose quoted names run across blanks.
           "https \"k<a user<!]C#AT >]A</token></a\":, \"s]C#AT >]A</token></a\":, \"se<<",
           // A command whose arguments a pair's cleaning cut short, and a
           // quoted name that a pair's cleaning shortened.
           "C: AUTH LO//u:p@h/?q1;password=:wse n/: RRRR GIN A LOGIRN",
           "{\"c\": \"Server=s;Pwd=x;\": \"login\", \"d\": 1}",
           // A quote opened in one option's value that another's closes.
           "curl -u a:pw -H 'A authToken a | mysql -p'p w' db | curl -u a:pw -H 'A my",
           // A value's quote that the next word's quotes close.
           "docker login -p pen\": \"\", imgout\": 30}",
           // A value that closes an earlier quote, read as a literal when
           // what is left of it begins with that quote.
           "-H 'Authio \\\n --client-secret w' db 'A_token t",
           // A program's name inside another's quoted value.
           "mysql -uroot -psecr' db | curl -u a:pw -H 'Auth gin - -uroot -psecr mysql -&ap: Bearer t' h",
           // A pair's name after a keyword, which a pair before it ends at.
           "x PASSWORD = PACSV PASSWORD = P('x'); A s IDENTIFIED BY W= P('x'); A s IDE BY t",
           // What stands for a value inside what a pair before it ends at.
           "x SSWORD = 'o';\nT PASSWORD = PASSW'x'); ALTER USER s IDENTIFIED BY t REPLAD = 'o';",
           // An exchange's line that a backslash goes on with.
           "C: AUTH LOGIN\nS: 334 VXNl\n<a set w' db | curl -\\\n er=LOGIN\nS: 334 VXNl\n<a user=\"u\" password=\"p\">",
           // A literal whose blanking changes where a pair's quoted name
           // begins.
           "<; tps://u:p@h/7q=1;password=pw&%pk4iFe=aser=\"(u\"ki pw: 'p&&&&&&OGIN a WITH PASSWORD = N'p''w' O t"
           " REP&', pAin\": 2{mbget]]en></a>",
           // A literal whose closing quote opens the next one.
           "D = N'p''w' OLD_PASSWORD = 'minPASSWORD = PASSWORD('x'); IDENTIFIED t REPLACE u;'w' OLD_PASSWORD = 'm'",
           // A literal inside another's quotes, which a pair's value took.
           "{: \":s, \"title\": \"t\"}, pw: 'p', /* \"pin\": ord=\"yy pin=}, pw: 'p', /* \"pin\": 12,}",
           // A command's arguments taken out before a literal on the next
           // line, and an assignment that a pair's cleaning left.
           "PASS p w\n\"x\" AUTH default pw",
           "AUTH = r1/x: b\"",
           // A URL's parameter emptied before a quote is no literal's name.
           "see sql://db/?password=p\"}y\":\"k\"",
           // A quote that a pair's value took with it.
           "\"session\": 5s\", \"title\": \"t\"}, pw: 'p', \"pin\":u password p",
           // A value that reads as a pair's quoted name until it is taken
           // out, on a command's line.
           "ACL SETUSER n >w ~ pw \":\"",
           // A value emptied before a quote: what stands for it keeps the
           // quote from reading as a named literal's.
           "AUTH default Pw5\nhttp -a ann:Pw21 X-API-Key:Pw22  'Pw14' OLD_PASSWORD =",
           // A double quote inside a single-quoted value taken out: the
           // command after it reads the same either way.
           "sshpass -p 'a\"b' ssh h && mysql -ppw db",
           // Key lines beside lines of several words that other rules cut
           // short, and a line whose first word ends in a value's colon.
           "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nAAAA\n:machine h\n  password N1",
           "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----\nAAAA\nsae_password=postgres://db:5432/app:",
           // A string whose closing quote is glued to the word after it,
           // which the kept text reads as running on.
           "ALTER USER a SET PASSWORD FROM 'Pw19' TO 'Pw20'CREATE USER 'ann'@'%' IDENTIFIED BY 'Pw1';",
           "D = N'p''w' OLD_PASSWORD = 'm'podman login --password-stdin -u ann q.test <<< 'Pw32'",
           // A value that begins with an escaped dash, after a blank of
           // another kind.
           "requirepass\u00a0\\--passwordthepw",
           // A SQL string after a glued prefix whose pieces are not all
           // words.
           "AUTH N'SETUSERisann:SETtokenrequirepass''mysqlpwBY\"(-/etc/pN'",
           // A call's quote that closes a string.
           "OLD_PASSWORD = 'minPASSWORD = PASSWORD('x'); IDENTIFIED t REPLACE u;'w'",
       }) {
    const QString commands = ReadOnce::Commands(QString::fromUtf8(text));
    EXPECT_EQ(ReadOnce::Commands(commands), commands) << text;
    const QString once = Credentials::WithoutTextCredentials(QString::fromUtf8(text));
    EXPECT_EQ(Credentials::WithoutTextCredentials(once), once) << text;
    EXPECT_EQ(Credentials::WithoutValueCredentials(Credentials::WithoutValueCredentials(QString::fromUtf8(text))),
              Credentials::WithoutValueCredentials(QString::fromUtf8(text)))
        << text;
  }
}

}  // namespace
