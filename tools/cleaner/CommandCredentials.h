#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>

#include <vector>

// Passwords that commands, statements and key files carry by their place,
// with no name of their own to be known by:
//   - the text commands of mail, file and key-value protocols (SMTP, IMAP
//     and POP3 "AUTH"/"AUTHENTICATE" and the base64 lines of their
//     exchange, "LOGIN user pw", "PASS pw", "APOP", a run-control file's
//     "password pw" (not a message's "password incorrect"), a key-value store's
//     "AUTH [user] pw", its "requirepass"/"masterauth" and the password
//     rules (">pw", "<pw", "#hash") of "ACL SETUSER" wherever it stands on
//     its line);
//   - SQL statements that set a password ("IDENTIFIED BY '...'",
//     "WITH PASSWORD '...'", "SET PASSWORD ... = '...'"), but not an
//     object's name after a word of place ("in secret 'orders-db'"). A
//     quote doubled ('') or escaped (\') stands for one inside the string,
//     whose whole content goes; a doubled quote is two quotes of the kept
//     text, so it stays between the pieces taken ('a''b' leaves );
//   - a password given to a function that hashes or checks one (SQL's
//     crypt('...', gen_salt('bf')) and PASSWORD('...'), password_hash,
//     bcrypt.hashpw, make_password, a password hasher's hash or encode);
//   - the password options of command-line programs ("docker login -p",
//     "mysql -p<pw>", "sshpass -p", "curl -u user:pw"), and the places of
//     their positional passwords (Windows' "net use \\h\s pw", "net user
//     u pw /add", "rabbitmqctl add_user u pw", "mc alias set a url key
//     secret", PowerShell's "ConvertTo-SecureString 'pw' -AsPlainText");
//     a password written into a command's input ("echo 'pw' | docker login
//     --password-stdin", "echo 'u:pw' | chpasswd"); git's extra header; an
//     assignment whose name is a credential's ("PGPASSWORD=pw psql",
//     "-e DB_PASSWORD=pw"), a long option named for one ("--client-secret
//     s") and "set <name> <value>";
//   - a credential written as a quoted literal after its name anywhere in
//     text (GraphQL's password: "...", a JAAS line's password="...", a
//     hash's 'password' => '...');
//   - key files other than PEM blocks (PuTTY's Private-Lines and
//     Private-MAC, SSH2 key blocks, minisign and signify secret keys).
// Each shape is in a table (CommandCredentials.cpp) with its program or
// standard. A command's words are read as a shell reads them, and quotes
// as the writer reads them (TextLexer.h): a backslash before a flag's dash
// ("\-p", as a command is written in a JSON string) is the shell's, so the
// flag is still the flag; text in single quotes expands nothing, so
// "-p'$ecret'" holds a written value, while "$NAME" elsewhere is a
// reference that stays (WrittenValues.h). A program's name is a command's
// start, not a file given to a running one ("htpasswd -b /etc/htpasswd"),
// and a user of "user/password" begins with a letter ("exp 12/29" is a
// date). Each value is proposed as what it is: the content of its quotes
// (which stay, '' then standing for it), one word, or the part of a word
// after a user's ":" or a pair's "=". A word taken where the word after it
// would be read as the value in its place leaves "...", so the words around
// it keep their places and cleaning the text again finds nothing more. A
// value of several words in no quotes of its own (PASS two words) is no
// value of a kind, and stays.
namespace CommandCredentials {

void Propose(const Reading& text);

// One word of a command given as a list of its words (a JSON array such
// as ["mysql", "-u", "root", "-pX"] or ["ACL", "SETUSER", "u", "on",
// ">X"]): the span [from, to) of `text` that holds the word as the program
// receives it, with no quotes or escapes of a shell around it.
struct CommandWord {
  Reading text;
  qsizetype from;
  qsizetype to;
};

// Proposes what the command `words` carries by place, read as the same
// command written on one line would be: an option's value, a flag's
// attached value ("-pX", ">X", "pass:X"), a protocol command's or a SQL
// statement's password. A value is taken as the whole word or as the part
// of it after its option.
void ProposeWords(const std::vector<CommandWord>& words);

// What commands, statements, key files, configuration syntaxes
// (ConfigCredentials.h), connection strings (ConnectionCredentials.h),
// protocols (ProtocolCredentials.h) and Secret manifests
// (SecretContainers.h) hold by place, each read on the same text.
void ProposePlaced(const Reading& text);

}  // namespace CommandCredentials
