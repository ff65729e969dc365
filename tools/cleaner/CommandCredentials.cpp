#include "tools/cleaner/CommandCredentials.h"

#include "tools/cleaner/ConfigCredentials.h"
#include "tools/cleaner/ConnectionCredentials.h"
#include "tools/cleaner/Credentials.h"
#include "tools/cleaner/PlacedValues.h"
#include "tools/cleaner/ProtocolCredentials.h"
#include "tools/cleaner/Redactions.h"
#include "tools/cleaner/SecretContainers.h"
#include "tools/cleaner/TextLexer.h"
#include "tools/cleaner/WrittenValues.h"

#include <QHash>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace CommandCredentials {

namespace {

using TextLexer::IsBlank;
using TextLexer::IsLineEnd;
using TextLexer::IsQuote;
using TextLexer::IsQuoteAt;

bool IsLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsAlnum(QChar c) { return IsLetter(c) || IsDigit(c); }
bool IsNameChar(QChar c) { return IsAlnum(c) || c == u'_' || c == u'.' || c == u'-'; }

bool Is(QStringView word, const char* literal) {
  return word.compare(QLatin1StringView(literal), Qt::CaseInsensitive) == 0;
}

// Which quote stands open at a place of a line: none (0), or 1 + the index
// of its character here.
constexpr QStringView kQuotes = u"'\"`";
constexpr unsigned kSingle = 1;
QChar QuoteOf(unsigned open) { return open == 0 ? QChar() : kQuotes.at(open - 1); }

// True for an apostrophe or a backtick that opens no string as the kept
// text is read (TextLexer.h: one between two letters or digits, "don't",
// "-p'pw'", but a literal's prefix, "N'pw'"): what it quotes is taken as a
// part of a word.
bool IsGluedApostrophe(QStringView text, qsizetype at) {
  return at >= 0 && at < text.size() && IsQuote(text.at(at)) && text.at(at) != u'"' && !TextLexer::Escaped(text, at) &&
         !IsQuoteAt(text, at);
}

// How a value was written: where a shell or a script expands "$NAME" in
// it, and where it is single-quoted text, which nothing expands.
WrittenValues::Place PlaceIn(unsigned open) { return {false, open != kSingle}; }

// ---------------------------------------------------------------------------
// Words: runs of characters between blanks, a quoted part (closed on its
// line) held in one word with its blanks, and lines ended by a line end
// that no backslash escapes (a shell command continued on the next line is
// one line). A backslash that escapes a flag's dash or a rule's mark before
// a word ("\\-p", written so in a JSON string) is the shell's, not the
// word's: the word is read from the flag.

struct Word {
  qsizetype start;  // past a backslash that escapes a flag's dash
  qsizetype end;
  std::size_t line;  // its line's index
  qsizetype lead;    // with that backslash: where the word taken whole begins
};

struct Line {
  std::size_t first;  // its words
  std::size_t last;
};

class Words {
 public:
  explicit Words(QStringView text) : mText(text) { Read(); }

  QStringView text() const { return mText; }
  const std::vector<Word>& words() const { return mWords; }
  const std::vector<Line>& lines() const { return mLines; }
  QStringView Raw(std::size_t i) const { return mText.sliced(mWords[i].start, mWords[i].end - mWords[i].start); }

  // Which quote is open at the end of word `i`, read from the start of its
  // line as the writer reads quotes (TextLexer.h: an escaped quote or an
  // apostrophe inside a word opens none, and one quote inside the other's
  // string is a character of it).
  unsigned ParityAfter(std::size_t i) const { return mParity[i]; }
  unsigned ParityBefore(std::size_t i) const {
    return i == 0 || mWords[i - 1].line != mWords[i].line ? 0 : mParity[i - 1];
  }
  // The first word from `i` on its line after which the open quote is
  // `parity`, or -1.
  std::ptrdiff_t NextWithParity(std::size_t i, unsigned parity) const { return mNext[i][parity]; }

  // The word that holds position `at`.
  std::size_t WordAt(qsizetype at) const {
    const auto found = std::upper_bound(mWords.begin(), mWords.end(), at,
                                        [](qsizetype position, const Word& word) { return position < word.lead; });
    return found == mWords.begin() ? 0 : std::size_t(found - mWords.begin()) - 1;
  }

  // The quote open just before `at`, a place inside a word, read from its
  // line's start. Asked at places that grow, each word is read once.
  unsigned OpenAt(qsizetype at) const {
    if (mWords.empty()) return 0;
    const std::size_t word = WordAt(at);
    if (word != mAsked.word || at < mAsked.at) mAsked = {word, mWords[word].start, ParityBefore(word)};
    if (at > mAsked.at) {
      mAsked.open = Advance(mAsked.open, mAsked.at, at);
      mAsked.at = at;
    }
    return mAsked.open;
  }

  // True when the quote at `at` closes a string that one like it opened.
  bool Closes(qsizetype at) const { return OpenAt(at) == unsigned(kQuotes.indexOf(mText.at(at))) + 1; }

  // The quote open after [from, to), when `open` was open before it.
  // (Taking a string's content out then changes no quote open after it:
  // "it's" in double quotes leaves none.)
  unsigned Advance(unsigned open, qsizetype from, qsizetype to) const {
    const QChar after = TextLexer::QuoteAfter(mText, QuoteOf(open), from, to);
    return after.isNull() ? 0 : unsigned(kQuotes.indexOf(after)) + 1;
  }

 private:
  // Shell words (TextLexer::ShellWordEnd); a quote pairs with another only
  // when a value is read (Cleaner::Extend).
  void Read() {
    mWords.reserve(mText.size() / 6);
    const qsizetype n = mText.size();
    std::size_t first = 0;
    qsizetype at = 0;
    while (at < n) {
      const QChar c = mText.at(at);
      if (IsLineEnd(c)) {
        mLines.push_back({first, mWords.size()});
        first = mWords.size();
        at = TextLexer::NextLine(mText, at);
        continue;
      }
      if (const qsizetype next = TextLexer::PastContinuation(mText, at); next > at) {
        at = next;
        continue;
      }
      if (IsBlank(c)) {
        ++at;
        continue;
      }
      const qsizetype lead = at;
      if (c == u'\\' && at + 1 < n && QStringView(u"-<>#!").contains(mText.at(at + 1))) ++at;
      const qsizetype start = at;
      at = TextLexer::ShellWordEnd(mText, at);
      mWords.push_back({start, at, mLines.size(), lead});
    }
    mLines.push_back({first, mWords.size()});
    mParity.resize(mWords.size());
    mNext.resize(mWords.size());
    for (const Line& line : mLines) {
      unsigned parity = 0;
      for (std::size_t i = line.first; i < line.last; ++i)
        mParity[i] = parity = Advance(parity, mWords[i].start, mWords[i].end);
      for (std::size_t i = line.last; i-- > line.first;) {
        for (unsigned p = 0; p < 4; ++p)
          mNext[i][p] = mParity[i] == p ? std::ptrdiff_t(i) : i + 1 < line.last ? mNext[i + 1][p] : -1;
      }
    }
  }

  QStringView mText;
  std::vector<Word> mWords;
  std::vector<Line> mLines;
  std::vector<unsigned> mParity;
  std::vector<std::array<std::ptrdiff_t, 4>> mNext;
  // Where OpenAt last read to.
  struct Asked {
    std::size_t word = std::size_t(-1);
    qsizetype at = 0;
    unsigned open = 0;
  };
  mutable Asked mAsked;
};

// A span without the quotes around it, when it is quoted whole.
struct Span {
  qsizetype start;
  qsizetype end;
};

Span Inner(QStringView text, qsizetype from, qsizetype to) {
  if (to - from >= 2 && IsQuote(text.at(from)) && text.at(to - 1) == text.at(from)) return {from + 1, to - 1};
  return {from, to};
}

// True when [from, to) holds a value written there, not code or a
// reference to where one is kept (WrittenValues.h). `open` is the quote
// [from, to) stands in, when it is no string quoted whole.
bool HoldsWrittenValue(QStringView text, qsizetype from, qsizetype to, unsigned open = 0) {
  const Span inner = Inner(text, from, to);
  if (inner.start > from) open = unsigned(kQuotes.indexOf(text.at(from))) + 1;
  // (What follows tells a call or a subscript by its first character: the
  // rest of a long line is not read for each value on it.)
  qsizetype next = to;
  while (next < text.size() && IsBlank(text.at(next))) ++next;
  if (next < text.size() && !IsLineEnd(text.at(next))) ++next;
  return WrittenValues::IsWritten(text.sliced(inner.start, inner.end - inner.start), text.sliced(to, next - to),
                                  PlaceIn(open));
}

// True for a word that names where a value is kept rather than the value:
// "$VAR" and "${VAR}" where they expand, "$(cmd)", "%VAR%" (WrittenValues),
// "$env:VAR".
bool IsReference(QStringView raw) {
  while (raw.size() > 1 && raw.front() == u'(') raw = raw.sliced(1);
  // PowerShell's environment drive.
  if (raw.startsWith(QLatin1StringView("$env:"), Qt::CaseInsensitive)) return true;
  const Span inner = Inner(raw, 0, raw.size());
  const unsigned open = inner.start > 0 ? unsigned(kQuotes.indexOf(raw.front())) + 1 : 0;
  return WrittenValues::IsReference(raw.sliced(inner.start, inner.end - inner.start), PlaceIn(open));
}

// A word as a program sees it: its quotes and escapes gone.
QString Plain(QStringView raw) {
  QString plain;
  plain.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw.at(i);
    if (IsQuoteAt(raw, i)) continue;
    if (c == u'\\' && i + 1 < raw.size()) {
      plain += raw.at(++i);
      continue;
    }
    plain += c;
  }
  return plain;
}

// ---------------------------------------------------------------------------
// Protocol commands.

// SASL mechanisms (RFC 4422), as SMTP's AUTH (RFC 4954), IMAP's
// AUTHENTICATE (RFC 9051), POP3's AUTH (RFC 5034) and others name them: what
// follows the mechanism, and the client's lines of the exchange, carry the
// credentials.
const QLatin1StringView kSaslMechanisms[] = {
    QLatin1StringView("PLAIN"),               // RFC 4616
    QLatin1StringView("LOGIN"),               // draft-murchison-sasl-login
    QLatin1StringView("CRAM-MD5"),            // RFC 2195
    QLatin1StringView("DIGEST-MD5"),          // RFC 2831
    QLatin1StringView("SCRAM-SHA-1"),         // RFC 5802
    QLatin1StringView("SCRAM-SHA-1-PLUS"),    // RFC 5802
    QLatin1StringView("SCRAM-SHA-256"),       // RFC 7677
    QLatin1StringView("SCRAM-SHA-256-PLUS"),  // RFC 7677
    QLatin1StringView("SCRAM-SHA-512"),       // draft-ietf-kitten-scram-sha-512
    QLatin1StringView("XOAUTH2"),             // Google and Microsoft mail
    QLatin1StringView("XOAUTH"),              // Google (OAuth 1.0)
    QLatin1StringView("OAUTHBEARER"),         // RFC 7628
    QLatin1StringView("NTLM"),                // Microsoft
    QLatin1StringView("GSSAPI"),              // RFC 4752
    QLatin1StringView("GSS-SPNEGO"),          // Microsoft
    QLatin1StringView("EXTERNAL"),            // RFC 4422 appendix A
    QLatin1StringView("ANONYMOUS"),           // RFC 4505
    QLatin1StringView("SRP"),                 // draft-burdis-cat-srp-sasl
};

bool IsSaslMechanism(QStringView word) {
  return std::any_of(std::begin(kSaslMechanisms), std::end(kSaslMechanisms),
                     [&](QLatin1StringView known) { return Is(word, known.data()); });
}

// A word that begins a line of a transcript or a console before the
// command: "C:", "S:", ">", a shell's "$" or "#", a console's prompt
// ("redis>", "127.0.0.1:6379>", "ftp>", "user@host:~$").
bool IsPrompt(QStringView raw) {
  if (raw == QLatin1StringView("C:") || raw == QLatin1StringView("c:") || raw == QLatin1StringView("C>") ||
      raw == QLatin1StringView(">") || raw == QLatin1StringView(">>") || raw == QLatin1StringView("$") ||
      raw == QLatin1StringView("#") || raw == QLatin1StringView("%"))
    return true;
  if (raw.size() < 2) return false;
  const QStringView body = raw.chopped(1);
  if (raw.back() == u'>')
    return std::all_of(body.begin(), body.end(), [](QChar c) { return IsNameChar(c) || c == u':'; });
  if (raw.back() == u'$' || raw.back() == u'#')
    return (body.contains(u'@') || body.contains(u':')) &&
           std::none_of(body.begin(), body.end(), [](QChar c) { return IsQuote(c) || c == u'='; });
  return false;
}

// True when `raw` holds a quoted name closed by `quote` and a colon.
bool ClosesName(QStringView raw, QChar quote) {
  for (qsizetype at = raw.indexOf(quote); at >= 0; at = raw.indexOf(quote, at + 1))
    if (at > 0 && at + 1 < raw.size() && raw.at(at + 1) == u':') return true;
  return false;
}

bool IsServerLine(QStringView raw) { return raw == QLatin1StringView("S:") || raw == QLatin1StringView("s:"); }

// An IMAP command's tag ("a1", "A0001", "."): short, with a digit.
bool IsTag(QStringView raw) {
  if (raw == QLatin1StringView(".")) return true;
  return raw.size() <= 12 && std::all_of(raw.begin(), raw.end(), [](QChar c) { return IsAlnum(c) || c == u'.'; }) &&
         std::any_of(raw.begin(), raw.end(), IsDigit);
}

bool IsUpperWord(QStringView raw) {
  return std::none_of(raw.begin(), raw.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
}

// The commands of the protocols whose arguments carry a password.
const char* const kProtocolCommands[] = {"AUTH", "AUTHENTICATE", "LOGIN", "PASS",    "APOP",
                                         "user", "CONNECT",      "CONN",  "password"};

// A server's request for the next line of an exchange: SMTP's 334, IMAP's
// and POP3's "+" (alone or before its challenge).
bool IsContinuation(QStringView raw) {
  return raw == QLatin1StringView("334") || raw == QLatin1StringView("334-") || raw == QLatin1StringView("+");
}

// ---------------------------------------------------------------------------
// Programs and the options that carry a password.

enum Take : int {
  kNext = 1,    // the next word: "-p pw", "--password pw"
  kGlued = 2,   // the rest of the word: "-ppw", "/p:pw"
  kEquals = 4,  // after "=": "--password=pw"
};

enum class Part {
  Whole,           // the value is the password
  AfterColon,      // user:password
  AfterPercent,    // user%password (Samba)
  AfterComma,      // user,password (lftp)
  AfterEquals,     // key=password (a secret's literal)
  AfterSlash,      // user/password@database (Oracle)
  PassPrefix,      // pass:password (OpenSSL's and apksigner's pass phrase sources)
  Header,          // Name: value, when the header is a credential's
  Pairs,           // key=value,key=value, where the key is a credential's
  NoSecret,        // the option's value is no password, or it takes none (it asks for one)
  Positional,      // the first word after the subcommand that is no option
  EveryPair,       // every key=value after the subcommand is a secret
  LastPositional,  // with a flag cluster holding "b": the last word that is no option (htpasswd)
  UserSlash,       // every word shaped user/password@database (Oracle)
  Items,           // HTTPie's request items: Header:value, name==value, name:=json
  NthPositional,   // the take-th word after the subcommand that is no option, "/switch" or "*"
  NetUse,          // net use: the word after the share that is no switch, device or "*"
  PlainText,       // with -AsPlainText: the string (PowerShell's ConvertTo-SecureString)
  AfterLastColon,  // [algorithm:]name:secret (a TSIG key)
  LastArgument,    // the last word after the subcommand that is no option
  TargetUserInfo,  // every word shaped [domain/]user:password@host (Impacket's targets)
  KeyValueWords,   // key value key value ...: the value after a credential's key
};

struct ToolOption {
  QLatin1StringView tools;       // program names, separated by spaces
  QLatin1StringView subcommand;  // words that stand after the program ("login", "kv put")
  QLatin1StringView options;     // spellings, separated by spaces
  int take;
  Part part;
};

const ToolOption kToolOptions[] = {
    // Container registries: docker, podman, nerdctl, buildah, skopeo,
    // finch, helm registry, oras, crane, regctl and cosign log in with -p.
    {QLatin1StringView("docker podman nerdctl buildah skopeo finch helm oras crane regctl cosign"),
     QLatin1StringView("login"), QLatin1StringView("-p --password"), kNext | kEquals, Part::Whole},
    // Helm: a repository's password, and values set on the command line.
    {QLatin1StringView("helm"), QLatin1StringView("repo"), QLatin1StringView("--password"), kNext | kEquals,
     Part::Whole},
    {QLatin1StringView("helm"), QLatin1StringView(), QLatin1StringView("--set --set-string"), kNext | kEquals,
     Part::Pairs},
    // Azure CLI: az login -u <user or app> -p <password or secret>.
    {QLatin1StringView("az"), QLatin1StringView("login"), QLatin1StringView("-p --password"), kNext | kEquals,
     Part::Whole},
    // MySQL and MariaDB clients: the password glued to -p or after
    // --password=; -p alone, or --password and a space, asks for it (the
    // next word is a database).
    {QLatin1StringView("mysql mysqldump mysqladmin mysqlimport mysqlshow mysqlcheck mysqlpump mysqlslap "
                       "mysqlbinlog mysqlsh mariadb mariadb-dump mariadb-admin mariadb-import mariadb-check "
                       "mariadb-show mariadb-binlog"),
     QLatin1StringView(), QLatin1StringView("-p"), kGlued, Part::Whole},
    {QLatin1StringView("mysql mysqldump mysqladmin mysqlimport mysqlshow mysqlcheck mysqlpump mysqlslap "
                       "mysqlbinlog mysqlsh mariadb mariadb-dump mariadb-admin mariadb-import mariadb-check "
                       "mariadb-show mariadb-binlog"),
     QLatin1StringView(), QLatin1StringView("--password"), kEquals, Part::Whole},
    // PostgreSQL clients: -W and --password only ask.
    {QLatin1StringView("psql pg_dump pg_dumpall pg_restore createdb dropdb createuser dropuser vacuumdb reindexdb "
                       "clusterdb pg_basebackup pg_isready pg_receivewal"),
     QLatin1StringView(), QLatin1StringView("-W --password"), 0, Part::NoSecret},
    // MongoDB shells and tools.
    {QLatin1StringView("mongo mongosh mongodump mongorestore mongoexport mongoimport mongostat mongotop mongofiles"),
     QLatin1StringView(), QLatin1StringView("-p --password"), kNext | kEquals, Part::Whole},
    {QLatin1StringView("mongo mongosh mongodump mongorestore mongoexport mongoimport mongostat mongotop mongofiles"),
     QLatin1StringView(), QLatin1StringView("--authenticationDatabase --authenticationMechanism"), kNext | kEquals,
     Part::NoSecret},
    // Cassandra's cqlsh, Neo4j's cypher-shell, InfluxDB's CLI.
    {QLatin1StringView("cqlsh cypher-shell influx"), QLatin1StringView(), QLatin1StringView("-p --password"),
     kNext | kEquals, Part::Whole},
    // Redis: redis-cli -a / --pass; --askpass asks; the server's own
    // options.
    {QLatin1StringView("redis-cli valkey-cli keydb-cli"), QLatin1StringView(), QLatin1StringView("-a --pass"), kNext,
     Part::Whole},
    {QLatin1StringView("redis-cli valkey-cli keydb-cli"), QLatin1StringView(), QLatin1StringView("--askpass"), 0,
     Part::NoSecret},
    {QLatin1StringView("redis-server valkey-server keydb-server"), QLatin1StringView(),
     QLatin1StringView("--requirepass --masterauth"), kNext, Part::Whole},
    // SQL Server and Sybase: sqlcmd, bcp, osql, isql -P.
    {QLatin1StringView("sqlcmd bcp osql isql"), QLatin1StringView(), QLatin1StringView("-P"), kNext | kGlued,
     Part::Whole},
    // Oracle: sqlplus, SQLcl, RMAN, Data Pump, SQL*Loader take
    // user/password@database.
    {QLatin1StringView("sqlplus sql rman expdp impdp exp imp sqlldr dgmgrl"), QLatin1StringView(), QLatin1StringView(),
     0, Part::UserSlash},
    // sshpass, and PuTTY's plink, pscp and psftp.
    {QLatin1StringView("sshpass"), QLatin1StringView(), QLatin1StringView("-p"), kNext | kGlued, Part::Whole},
    {QLatin1StringView("plink pscp psftp putty"), QLatin1StringView(), QLatin1StringView("-pw"), kNext, Part::Whole},
    // curl: user:password for the server and the proxy, a bearer token,
    // key pass phrases, and credential headers.
    {QLatin1StringView("curl"), QLatin1StringView(), QLatin1StringView("-u --user -U --proxy-user"), kNext | kGlued,
     Part::AfterColon},
    {QLatin1StringView("curl"), QLatin1StringView(),
     QLatin1StringView("--oauth2-bearer --pass --proxy-pass --tlspassword --proxy-tlspassword"), kNext, Part::Whole},
    {QLatin1StringView("curl"), QLatin1StringView(), QLatin1StringView("-H --header --proxy-header"), kNext | kGlued,
     Part::Header},
    // Wget.
    {QLatin1StringView("wget wget2"), QLatin1StringView(),
     QLatin1StringView("--password --http-password --ftp-password --proxy-password"), kNext | kEquals, Part::Whole},
    {QLatin1StringView("wget wget2"), QLatin1StringView(), QLatin1StringView("--header"), kNext | kEquals,
     Part::Header},
    // HTTPie and xh: -a user:password, and request items.
    {QLatin1StringView("http https xh xhs"), QLatin1StringView(), QLatin1StringView("-a --auth"), kNext | kEquals,
     Part::AfterColon},
    {QLatin1StringView("http https xh xhs"), QLatin1StringView(), QLatin1StringView(), 0, Part::Items},
    // OpenLDAP clients: the bind password; ldappasswd's old and new ones.
    {QLatin1StringView("ldapsearch ldapmodify ldapadd ldapdelete ldapmodrdn ldapcompare ldapwhoami ldapexop "
                       "ldappasswd ldapvc"),
     QLatin1StringView(), QLatin1StringView("-w"), kNext | kGlued, Part::Whole},
    {QLatin1StringView("ldappasswd"), QLatin1StringView(), QLatin1StringView("-a -s"), kNext | kGlued, Part::Whole},
    // Samba: -U user%password; smbmap and NetExec (CrackMapExec) -p.
    {QLatin1StringView("smbclient rpcclient smbcacls smbget smbcquotas net smbmap"), QLatin1StringView(),
     QLatin1StringView("-U --user"), kNext | kGlued | kEquals, Part::AfterPercent},
    {QLatin1StringView("smbmap crackmapexec netexec nxc"), QLatin1StringView(), QLatin1StringView("-p"), kNext,
     Part::Whole},
    // mount -o username=...,password=... (CIFS and others).
    {QLatin1StringView("mount mount.cifs mount.smb3"), QLatin1StringView(), QLatin1StringView("-o"), kNext | kGlued,
     Part::Pairs},
    // lftp -u user,password; NcFTP -p.
    {QLatin1StringView("lftp"), QLatin1StringView(), QLatin1StringView("-u"), kNext, Part::AfterComma},
    {QLatin1StringView("ncftp ncftpput ncftpget ncftpls"), QLatin1StringView(), QLatin1StringView("-p"), kNext,
     Part::Whole},
    // OpenSSL: pass phrase sources (pass:...), enc's password and key.
    {QLatin1StringView("openssl"), QLatin1StringView(), QLatin1StringView("-passin -passout -pass"), kNext,
     Part::PassPrefix},
    {QLatin1StringView("openssl"), QLatin1StringView(), QLatin1StringView("-k -K"), kNext, Part::Whole},
    // Java's keytool and jarsigner; Android's apksigner.
    {QLatin1StringView("keytool jarsigner"), QLatin1StringView(),
     QLatin1StringView("-storepass -keypass -srcstorepass -deststorepass -srckeypass -destkeypass -new"), kNext,
     Part::Whole},
    {QLatin1StringView("apksigner"), QLatin1StringView(), QLatin1StringView("--ks-pass --key-pass"), kNext,
     Part::PassPrefix},
    // GnuPG.
    {QLatin1StringView("gpg gpg2"), QLatin1StringView(), QLatin1StringView("--passphrase"), kNext | kEquals,
     Part::Whole},
    // Archivers: 7-Zip and RAR -p<password>; zip and unzip -P.
    {QLatin1StringView("7z 7za 7zz 7zr rar unrar"), QLatin1StringView(), QLatin1StringView("-p"), kGlued, Part::Whole},
    {QLatin1StringView("zip unzip zipcloak"), QLatin1StringView(), QLatin1StringView("-P --password"), kNext,
     Part::Whole},
    // Apache's htpasswd -b: the password is the last argument.
    {QLatin1StringView("htpasswd"), QLatin1StringView(), QLatin1StringView(), 0, Part::LastPositional},
    // Remote desktops: FreeRDP /p:, rdesktop -p.
    {QLatin1StringView("xfreerdp xfreerdp3 wlfreerdp sdl-freerdp sdl-freerdp3"), QLatin1StringView(),
     QLatin1StringView("/p:"), kGlued, Part::Whole},
    {QLatin1StringView("rdesktop"), QLatin1StringView(), QLatin1StringView("-p"), kNext, Part::Whole},
    // MQTT (Mosquitto), IPMI, SNMP (v3 pass phrases, v1/v2c community).
    {QLatin1StringView("mosquitto_pub mosquitto_sub mosquitto_rr"), QLatin1StringView(), QLatin1StringView("-P --pw"),
     kNext, Part::Whole},
    {QLatin1StringView("ipmitool"), QLatin1StringView(), QLatin1StringView("-P"), kNext, Part::Whole},
    {QLatin1StringView("snmpwalk snmpget snmpset snmpbulkwalk snmpgetnext snmptrap"), QLatin1StringView(),
     QLatin1StringView("-A -X -c"), kNext, Part::Whole},
    // NetworkManager: nmcli ... password <psk>.
    {QLatin1StringView("nmcli"), QLatin1StringView(),
     QLatin1StringView("password wifi-sec.psk 802-11-wireless-security.psk"), kNext, Part::Whole},
    // HashiCorp Vault: a token to log in with, an unseal key, and every
    // value written to the key-value store.
    {QLatin1StringView("vault"), QLatin1StringView("login"), QLatin1StringView(), 0, Part::Positional},
    {QLatin1StringView("vault"), QLatin1StringView("unseal"), QLatin1StringView(), 0, Part::Positional},
    {QLatin1StringView("vault"), QLatin1StringView("kv put"), QLatin1StringView(), 0, Part::EveryPair},
    {QLatin1StringView("vault"), QLatin1StringView("kv patch"), QLatin1StringView(), 0, Part::EveryPair},
    // Kubernetes: every literal of a secret.
    {QLatin1StringView("kubectl oc"), QLatin1StringView("secret"), QLatin1StringView("--from-literal"), kNext | kEquals,
     Part::AfterEquals},
    // Secret stores set from the command line: Fly.io, Doppler, GitHub CLI.
    {QLatin1StringView("fly flyctl doppler"), QLatin1StringView("secrets set"), QLatin1StringView(), 0,
     Part::EveryPair},
    {QLatin1StringView("gh"), QLatin1StringView("secret"), QLatin1StringView("-b --body"), kNext | kEquals,
     Part::Whole},
    // Windows: net use \\host\share <password> /user:<user> (either order),
    // net user <user> <password> /add, cmdkey's /pass:, schtasks' and wmic's
    // run-as passwords, winrs -p:.
    {QLatin1StringView("net"), QLatin1StringView("use"), QLatin1StringView(), 0, Part::NetUse},
    {QLatin1StringView("net"), QLatin1StringView("user"), QLatin1StringView(), 2, Part::NthPositional},
    {QLatin1StringView("cmdkey"), QLatin1StringView(), QLatin1StringView("/pass: /PASS: /Pass:"), kGlued, Part::Whole},
    {QLatin1StringView("schtasks"), QLatin1StringView(), QLatin1StringView("/rp /RP /Rp /p /P"), kNext, Part::Whole},
    {QLatin1StringView("wmic"), QLatin1StringView(), QLatin1StringView("/password: /PASSWORD: /Password:"), kGlued,
     Part::Whole},
    {QLatin1StringView("winrs"), QLatin1StringView(), QLatin1StringView("-p: -password: /p: /password:"), kGlued,
     Part::Whole},
    // Remote execution of Sysinternals' PsExec and its kin (PAExec,
    // Impacket's scripts take user:password@host, read as a URL's user
    // info is not: -p and -hashes).
    {QLatin1StringView("psexec psexec64 paexec psexesvc psservice psshutdown pskill pslist psinfo psloggedon"),
     QLatin1StringView(), QLatin1StringView("-p"), kNext, Part::Whole},
    // Impacket's scripts: [domain/]user:password@target; evil-winrm -p;
    // winexe -U domain/user%password.
    {QLatin1StringView("psexec.py smbexec.py wmiexec.py atexec.py dcomexec.py secretsdump.py GetUserSPNs.py "
                       "GetNPUsers.py impacket-psexec impacket-smbexec impacket-wmiexec impacket-atexec "
                       "impacket-dcomexec impacket-secretsdump impacket-GetUserSPNs"),
     QLatin1StringView(), QLatin1StringView(), 0, Part::TargetUserInfo},
    {QLatin1StringView("evil-winrm"), QLatin1StringView(), QLatin1StringView("-p --password"), kNext, Part::Whole},
    {QLatin1StringView("winexe pth-winexe"), QLatin1StringView(), QLatin1StringView("-U --user"),
     kNext | kGlued | kEquals, Part::AfterPercent},
    // PowerShell: ConvertTo-SecureString 'pw' -AsPlainText [-Force], the
    // string also after -String.
    {QLatin1StringView("ConvertTo-SecureString convertto-securestring"), QLatin1StringView(), QLatin1StringView(), 0,
     Part::PlainText},
    // Platform logins: Red Hat OpenShift, Cloud Foundry, IBM Cloud, VMware
    // Tanzu (pks, tkgi), Argo CD, DigitalOcean's token; cf auth <user>
    // <password>.
    {QLatin1StringView("oc"), QLatin1StringView("login"), QLatin1StringView("-p --password"), kNext | kEquals,
     Part::Whole},
    {QLatin1StringView("cf cf7 cf8 ibmcloud bx bluemix pks tkgi"), QLatin1StringView("login"),
     QLatin1StringView("-p --password"), kNext | kEquals, Part::Whole},
    {QLatin1StringView("cf cf7 cf8"), QLatin1StringView("auth"), QLatin1StringView(), 2, Part::NthPositional},
    {QLatin1StringView("argocd"), QLatin1StringView("login"), QLatin1StringView("--password"), kNext | kEquals,
     Part::Whole},
    {QLatin1StringView("doctl"), QLatin1StringView("auth"), QLatin1StringView("-t --access-token"), kNext | kEquals,
     Part::Whole},
    // OpenSSH: ssh-keygen's new and old pass phrases.
    {QLatin1StringView("ssh-keygen"), QLatin1StringView(), QLatin1StringView("-N -P"), kNext, Part::Whole},
    // RabbitMQ: rabbitmqctl add_user <user> <password>, change_password,
    // authenticate_user.
    {QLatin1StringView("rabbitmqctl"), QLatin1StringView("add_user"), QLatin1StringView(), 2, Part::NthPositional},
    {QLatin1StringView("rabbitmqctl"), QLatin1StringView("change_password"), QLatin1StringView(), 2,
     Part::NthPositional},
    {QLatin1StringView("rabbitmqctl"), QLatin1StringView("authenticate_user"), QLatin1StringView(), 2,
     Part::NthPositional},
    // MinIO's client: mc alias set <alias> <url> <access key> <secret key>,
    // and the older mc config host add.
    {QLatin1StringView("mc mcli"), QLatin1StringView("alias set"), QLatin1StringView(), 4, Part::NthPositional},
    {QLatin1StringView("mc mcli"), QLatin1StringView("config host add"), QLatin1StringView(), 4, Part::NthPositional},
    // BIND's nsupdate and dig, Knot's knsupdate and kdig: -y
    // [algorithm:]name:secret.
    {QLatin1StringView("nsupdate dig knsupdate kdig"), QLatin1StringView(), QLatin1StringView("-y"), kNext,
     Part::AfterLastColon},
    // Accounts: useradd's and usermod's crypted password, mysqladmin
    // password <new>, openssl passwd [options] <password>, Windows'
    // certutil -p and Active Directory's dsadd/dsmod -pwd, netdom's
    // /PasswordD: and /PasswordO:.
    {QLatin1StringView("useradd usermod adduser"), QLatin1StringView(), QLatin1StringView("-p --password"),
     kNext | kEquals, Part::Whole},
    {QLatin1StringView("mysqladmin mariadb-admin"), QLatin1StringView("password"), QLatin1StringView(), 1,
     Part::NthPositional},
    {QLatin1StringView("openssl"), QLatin1StringView("passwd"), QLatin1StringView(), 0, Part::LastArgument},
    {QLatin1StringView("certutil"), QLatin1StringView(), QLatin1StringView("-p"), kNext, Part::Whole},
    {QLatin1StringView("dsadd dsmod"), QLatin1StringView(), QLatin1StringView("-pwd"), kNext, Part::Whole},
    {QLatin1StringView("netdom"), QLatin1StringView(),
     QLatin1StringView("/PasswordD: /passwordd: /PasswordO: /passwordo: /pd: /PD: /po: /PO:"), kGlued, Part::Whole},
    // Package and service tools: Bitwarden's CLI (bw login <email>
    // <password>), twine, odo, GitLab's glab, Couchbase's CLI, RabbitMQ's
    // management CLI.
    {QLatin1StringView("bw"), QLatin1StringView("login"), QLatin1StringView(), 2, Part::NthPositional},
    {QLatin1StringView("twine"), QLatin1StringView(), QLatin1StringView("-p --password"), kNext | kEquals, Part::Whole},
    {QLatin1StringView("odo"), QLatin1StringView("login"), QLatin1StringView("-p --password"), kNext | kEquals,
     Part::Whole},
    {QLatin1StringView("glab"), QLatin1StringView("login"), QLatin1StringView("-t --token"), kNext | kEquals,
     Part::Whole},
    {QLatin1StringView("couchbase-cli rabbitmqadmin"), QLatin1StringView(), QLatin1StringView("-p --password"),
     kNext | kEquals, Part::Whole},
    // Consul: acl token create -secret <token>; wpa_supplicant's
    // wpa_passphrase <ssid> <passphrase>.
    {QLatin1StringView("consul"), QLatin1StringView("token"), QLatin1StringView("-secret"), kNext | kEquals,
     Part::Whole},
    {QLatin1StringView("wpa_passphrase"), QLatin1StringView(), QLatin1StringView(), 2, Part::NthPositional},
    // Mosquitto's mosquitto_passwd -b <file> <user> <password>.
    {QLatin1StringView("mosquitto_passwd"), QLatin1StringView(), QLatin1StringView(), 0, Part::LastPositional},
    // MinIO: mc admin user add <alias> <user> <secret>.
    {QLatin1StringView("mc mcli"), QLatin1StringView("admin user add"), QLatin1StringView(), 3, Part::NthPositional},
    // A variable set from the command line as a name and a value: Cloud
    // Foundry's set-env <app> <name> <value>, GitLab's glab variable set
    // <name> <value>, Doppler's secrets set <name> <value>.
    {QLatin1StringView("cf cf7 cf8"), QLatin1StringView("set-env"), QLatin1StringView(), 0, Part::KeyValueWords},
    {QLatin1StringView("glab"), QLatin1StringView("variable set"), QLatin1StringView(), 0, Part::KeyValueWords},
    {QLatin1StringView("doppler"), QLatin1StringView("secrets set"), QLatin1StringView(), 0, Part::KeyValueWords},
    // rclone config create|update <name> <type> key value ...
    {QLatin1StringView("rclone"), QLatin1StringView("config create"), QLatin1StringView(), 0, Part::KeyValueWords},
    {QLatin1StringView("rclone"), QLatin1StringView("config update"), QLatin1StringView(), 0, Part::KeyValueWords},
};

// Environment variables that programs read their password from, set before
// a command ("PGPASSWORD=pw psql ..."): the value goes and the command
// stays. (Other assignments are pairs, whose reading takes the value to the
// end of its line.)
const QLatin1StringView kPasswordVariables[] = {
    QLatin1StringView("SSHPASS"),            // sshpass -e
    QLatin1StringView("ISQL_PASSWORD"),      // Sybase
    QLatin1StringView("MYSQL_PWD"),          // MySQL
    QLatin1StringView("PGPASSWORD"),         // PostgreSQL
    QLatin1StringView("REDISCLI_AUTH"),      // redis-cli
    QLatin1StringView("SQLCMDPASSWORD"),     // sqlcmd
    QLatin1StringView("LDAPBINDPW"),         // some LDAP clients
    QLatin1StringView("SMBPASSWD"),          // Samba
    QLatin1StringView("PASSWD"),             // Samba, CIFS mounts
    QLatin1StringView("VAULT_TOKEN"),        // HashiCorp Vault
    QLatin1StringView("CONSUL_HTTP_TOKEN"),  // HashiCorp Consul
    QLatin1StringView("GITHUB_TOKEN"),       // GitHub CLI, Actions
    QLatin1StringView("GH_TOKEN"),           // GitHub CLI
    QLatin1StringView("NPM_TOKEN"),          // npm
};

// Words of a long option's name that make it a switch or a reference, not
// a value: "--password-stdin", "--no-password", "--token-file".
const QLatin1StringView kSwitchWords[] = {
    QLatin1StringView("stdin"),       QLatin1StringView("file"),     QLatin1StringView("files"),
    QLatin1StringView("fd"),          QLatin1StringView("prompt"),   QLatin1StringView("ask"),
    QLatin1StringView("askpass"),     QLatin1StringView("no"),       QLatin1StringView("env"),
    QLatin1StringView("cmd"),         QLatin1StringView("command"),  QLatin1StringView("helper"),
    QLatin1StringView("interactive"), QLatin1StringView("reset"),    QLatin1StringView("from"),
    QLatin1StringView("store"),       QLatin1StringView("generate"), QLatin1StringView("random"),
};

std::vector<QLatin1StringView> SplitWords(QLatin1StringView text) {
  std::vector<QLatin1StringView> words;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = start;
    while (end < text.size() && text.at(end) != QLatin1Char(' ')) ++end;
    if (end > start) words.push_back(text.sliced(start, end - start));
    start = end + 1;
  }
  return words;
}

// A row of the table as the reader uses it.
struct Row {
  const ToolOption* option;
  std::vector<QLatin1StringView> subcommand;
  std::vector<QLatin1StringView> spellings;
};

// The programs of the table, each with its rows.
struct Program {
  QLatin1StringView name;
  std::vector<Row> rows;
};

const std::vector<Program>& Programs() {
  static const std::vector<Program> programs = [] {
    std::vector<Program> all;
    for (const ToolOption& option : kToolOptions) {
      for (QLatin1StringView name : SplitWords(option.tools)) {
        auto found = std::find_if(all.begin(), all.end(), [&](const Program& p) { return p.name == name; });
        if (found == all.end()) {
          all.push_back({name, {}});
          found = all.end() - 1;
        }
        found->rows.push_back({&option, SplitWords(option.subcommand), SplitWords(option.options)});
      }
    }
    std::sort(all.begin(), all.end(), [](const Program& a, const Program& b) {
      return std::string_view(a.name.data(), std::size_t(a.name.size())) <
             std::string_view(b.name.data(), std::size_t(b.name.size()));
    });
    return all;
  }();
  return programs;
}

// The program a word runs ("/usr/bin/mysql", "mysql.exe"), or none.
const Program* ProgramOf(QStringView raw) {
  // A command that opens a sub-expression: "(ConvertTo-SecureString ...)".
  while (raw.size() > 1 && raw.front() == u'(') raw = raw.sliced(1);
  if (raw.isEmpty() || raw.size() > 64 || !(IsAlnum(raw.front()) || raw.front() == u'/' || raw.front() == u'.'))
    return nullptr;
  const qsizetype slash = raw.lastIndexOf(u'/');
  QStringView name = raw.sliced(slash + 1);
  // Windows finds a program whatever the case of its name ("PsExec64.exe").
  QString lower;
  if (name.endsWith(QLatin1StringView(".exe"), Qt::CaseInsensitive)) {
    name.chop(4);
    lower = name.toString().toLower();
    name = lower;
  }
  if (name.isEmpty()) return nullptr;
  const std::vector<Program>& programs = Programs();
  auto found = std::lower_bound(programs.begin(), programs.end(), name,
                                [](const Program& p, QStringView n) { return n.compare(p.name) > 0; });
  return found != programs.end() && name == found->name ? &*found : nullptr;
}

bool IsSeparator(QStringView raw) {
  return raw == QLatin1StringView("|") || raw == QLatin1StringView("||") || raw == QLatin1StringView("&&") ||
         raw == QLatin1StringView(";") || raw == QLatin1StringView("&") || raw == QLatin1StringView("--");
}

// Where a reader's proposals go: the text it reads, or the words of a
// command given as a list, read as the one line that writes them with a
// backslash before each blank, quote and backslash of theirs and an empty
// word as '' (so that a program reads the same words from it). A value read in that line is
// proposed in the one word that holds it: the word whole, or the part of
// it after its option.
class Target {
 public:
  explicit Target(const Reading& text) : mReading(&text), mText(text.Text()) {}
  explicit Target(const std::vector<CommandWord>& words) : mWords(&words) {
    for (std::size_t w = 0; w < words.size(); ++w) {
      if (w > 0) Add(u' ', w - 1, Length(w - 1));
      const QStringView word = Of(w);
      // An empty word (a value already taken) is written as a shell writes
      // one, so the word after it is never read as the option's value.
      if (word.isEmpty()) {
        Add(u'\'', w, 0);
        Add(u'\'', w, 0);
      }
      for (qsizetype k = 0; k < word.size(); ++k) {
        const QChar c = word.at(k);
        if (c.isSpace() || IsQuote(c) || c == u'\\') Add(u'\\', w, k);
        Add(c, w, k);
      }
    }
    mUnits.push_back({words.empty() ? 0 : words.size() - 1, words.empty() ? 0 : Length(words.size() - 1)});
    mText = mLine;
  }

  QStringView Text() const { return mText; }

  // True when [from, to) of the line is one of a list's words whole.
  bool IsWholeWord(qsizetype from, qsizetype to) const {
    if (mReading || to <= from) return false;
    const auto [word, start] = mUnits[std::size_t(from)];
    const auto [last, stop] = mUnits[std::size_t(to)];
    return word == last && start == 0 && stop == Length(word);
  }

  // Proposes [from, to) of the text read as `kind`; in a list's word, as
  // the word's whole string, or as a word of it.
  void Take(qsizetype from, qsizetype to, ValueKind kind, Mark mark) const {
    if (mReading)
      mReading->Take(from, to, kind, mark);
    else
      TakeInWord(from, to, mark);
  }

  // Proposes [from, to), the content of a quoted string as the reader
  // found its quotes, where the line's quotes read it so too (a string
  // another string holds, or one a glued apostrophe opens, is none, and
  // stays); in a list's word, as Take does.
  void TakeQuoted(qsizetype from, qsizetype to) const {
    if (!mReading)
      TakeInWord(from, to, Mark::Auto);
    else if (PlacedValues::IsInString(*mReading, from, to))
      mReading->Take(from, to, ValueKind::Quoted);
  }

 private:
  // [from, to) of the line, in the one word that writes it: the word whole
  // is its string's whole content; a part of it is taken where it is one
  // word of the string (a part that holds the word's own blanks or quotes
  // is none, and stays).
  void TakeInWord(qsizetype from, qsizetype to, Mark mark) const {
    const auto [word, start] = mUnits[std::size_t(from)];
    const auto [last, stop] = mUnits[std::size_t(to)];
    if (last != word || stop <= start) return;
    const CommandWord& holder = (*mWords)[word];
    if (start == 0 && stop == Length(word) && holder.from == 0 && holder.to == holder.text.Size())
      holder.text.Take(holder.from, holder.to, ValueKind::Quoted);
    else if (TextLexer::IsWordSpan(holder.text.Text(), holder.from + start, holder.from + stop))
      holder.text.Take(holder.from + start, holder.from + stop, ValueKind::Word, mark);
  }

  QStringView Of(std::size_t w) const {
    const CommandWord& word = (*mWords)[w];
    return word.text.Text().sliced(word.from, word.to - word.from);
  }
  qsizetype Length(std::size_t w) const { return (*mWords)[w].to - (*mWords)[w].from; }
  void Add(QChar c, std::size_t word, qsizetype offset) {
    mLine += c;
    mUnits.push_back({word, offset});
  }

  const Reading* mReading = nullptr;
  const std::vector<CommandWord>* mWords = nullptr;
  QString mLine;
  // For each unit of the line, and its end: the word it writes, and where
  // in it.
  std::vector<std::pair<std::size_t, qsizetype>> mUnits;
  QStringView mText;
};

// Proposes the content [from, to) of the string whose quotes stand at
// `from - 1` and `to`. An apostrophe glued to letters on both sides opens or
// closes no string as the kept text is read, and emptying the string must
// not change which quotes the rest of its line pairs: glued to the option
// before it ("-p'pw'"), the content is read as the part of a word it is,
// when it holds no blank and the closing quote is glued too, or no quote
// follows on the line; glued only to the word after it ("'pw'x"), the
// string reads as running on past it, and it stays.
void ProposeQuoted(const Target& target, qsizetype from, qsizetype to) {
  const QStringView text = target.Text();
  if (to <= from) return;
  const bool gluedClose = to < text.size() && IsGluedApostrophe(text, to);
  if (!IsGluedApostrophe(text, from - 1)) {
    if (!gluedClose) target.TakeQuoted(from, to);
    return;
  }
  if (!gluedClose) {
    for (qsizetype k = to + 1; k < text.size() && !IsLineEnd(text.at(k)); ++k)
      if (IsQuote(text.at(k))) return;
  }
  if (PlacedValues::IsWordText(text.sliced(from, to - from))) target.Take(from, to, ValueKind::Word, Mark::Empty);
}

class Cleaner {
 public:
  explicit Cleaner(const Target& target) : mWords(target.Text()), mText(target.Text()), mTarget(target) {}

  const Words& words() const { return mWords; }

  void Run() {
    const std::vector<Line>& lines = mWords.lines();
    // Every line is read by every rule: a line that a key file or an
    // exchange takes loses its whole word, and that edit, made first, wins
    // over any other on it.
    for (std::size_t l = 0; l < lines.size(); ++l) {
      if (lines[l].first == lines[l].last) continue;
      KeyFile(l);
      Protocol(l);
      Shell(lines[l]);
    }
    Sql();
  }

 private:
  QStringView Raw(std::size_t i) const { return mWords.Raw(i); }
  const Word& At(std::size_t i) const { return mWords.words()[i]; }

  // Where the next `quote` that closes a string stands on the line from
  // `from`, or -1. A search that found none is remembered, so no stretch of
  // a line is searched twice in vain.
  qsizetype Search(QChar quote, qsizetype from) {
    Stretch& none = mNone[std::size_t(kQuotes.indexOf(quote))];
    if (from >= none.start && from < none.end) return -1;
    const qsizetype found = TextLexer::ClosingQuote(mText, from, quote);
    if (found < 0) none = {from, TextLexer::LineEnd(mText, from)};
    return found;
  }

  // The end of a value that begins at `from` in a word ending at `end`:
  // when a quote opened in it stays open at the word's end, the value runs
  // on, word by word, to the end of the first word that closes it ("'p w'").
  // (Which quotes a word holds is what no cleaning changes, nor where words
  // end: cleaning keeps quotes and blanks, so cleaning the text again reads
  // the same value.)
  qsizetype Extend(qsizetype from, qsizetype end) {
    const std::size_t word = mWords.WordAt(from);
    const unsigned open = mWords.Advance(mWords.ParityBefore(word), At(word).start, from);
    if (mWords.ParityAfter(word) == open) return end;
    const std::ptrdiff_t closing = mWords.NextWithParity(word, open);
    return closing < 0 ? end : At(std::size_t(closing)).end;
  }

  // True for a word that stands inside a quote opened before it on its
  // line, which closes on the line: no option, program or keyword. (A
  // quote that never closes is read as the character it may be: what
  // another reader takes before it may change whether it opens.)
  bool Quoted(std::size_t i) const { return mWords.ParityBefore(i) != 0 && mWords.NextWithParity(i, 0) >= 0; }

  // Proposes the value [from, to), an argument whole or what follows an
  // option glued to it, when it is a written value: the content of its
  // quotes when it is quoted whole, otherwise one word. (An argument of
  // several words in no quotes of its own is no value of a kind, and
  // stays.) A word taken becomes `mark`: the rules read a line by its words
  // (how many, which is last, whether one stands alone), so a whole word
  // taken leaves "..." and the line keeps its words; what follows an option
  // in its word leaves the option, and "..." only before a blank or a
  // quote.
  void Offer(qsizetype from, qsizetype to, Mark mark = Mark::Ellipsis) {
    if (to <= from || !HoldsWrittenValue(mText, from, to)) return;
    if (to - from >= 2 && IsQuote(mText.at(from)) && mText.at(to - 1) == mText.at(from)) {
      OfferQuoted(from + 1, to - 1);
      return;
    }
    // (A word of a command given as a list is taken whole, whatever it
    // holds.)
    if (mTarget.IsWholeWord(from, to)) {
      mTarget.Take(from, to, ValueKind::Quoted, Mark::Auto);
      return;
    }
    if (PlacedValues::IsWord(mText, from, to)) mTarget.Take(from, to, ValueKind::Word, mark);
  }

  void OfferQuoted(qsizetype from, qsizetype to) { ProposeQuoted(mTarget, from, to); }

  // Proposes the value [from, to) that a part of a word holds (after a
  // user's ":", a pair's "="), when it is a written value: within the
  // quotes open at `from` (up to where they close) or in none. (A word
  // part before a blank or a quote leaves "...": "ann: 'x'" would read
  // as a name and its literal.)
  void OfferPart(qsizetype from, qsizetype to) {
    if (to <= from) return;
    const std::size_t word = mWords.WordAt(from);
    const unsigned open = mWords.Advance(mWords.ParityBefore(word), At(word).start, from);
    if (open != 0) {
      const qsizetype close = Search(QuoteOf(open), from);
      if (close >= 0 && close < to) to = close;
      if (to > from && HoldsWrittenValue(mText, from, to, open)) OfferQuoted(from, to);
      return;
    }
    // A part that opens a quote of its own ("pass:\"p w\"", "ann:'p w'"):
    // the string's content.
    if (IsQuoteAt(mText, from)) {
      const qsizetype close = Search(mText.at(from), from + 1);
      if (close > from + 1 && close < to && HoldsWrittenValue(mText, from, close + 1)) OfferQuoted(from + 1, close);
      return;
    }
    if (HoldsWrittenValue(mText, from, to) && PlacedValues::IsWord(mText, from, to))
      mTarget.Take(from, to, ValueKind::Word, Mark::Auto);
  }

  void BlankWord(std::size_t i) { Offer(At(i).lead, Extend(At(i).start, At(i).end)); }

  // What follows the first `mark` in the value goes, the value's quotes
  // kept.
  void DropAfter(Span value, QChar mark) {
    const qsizetype at = mText.sliced(value.start, value.end - value.start).indexOf(mark);
    if (at >= 0) OfferPart(value.start + at + 1, value.end);
  }

  // -------------------------------------------------------------------------
  // Key files whose lines hold a private key.

  // The lines after `l` that hold a key, at most `most` of them, go, each
  // one word of base64. A line whose first word is a name and a colon (a
  // header, "Private-MAC:") is no key's: it ends them, or with `block`
  // stays in the block; a line of dashes (a block's END, a PEM block), the
  // mark of a cut body or a line of several words ends them.
  // (What decides is a line's first word and how many it holds, which no
  // cleaning changes, as a word taken leaves "...": cleaning the text again
  // reads the same lines.)
  void KeyLines(std::size_t l, std::size_t most, bool block) {
    const std::vector<Line>& lines = mWords.lines();
    for (std::size_t next = l + 1, read = 0; next < lines.size() && read < most; ++next, ++read) {
      const Line& line = lines[next];
      if (line.first == line.last) continue;
      const QStringView first = Raw(line.first);
      if (first.startsWith(QLatin1StringView("----")) || first.startsWith(QLatin1StringView("[cut:"))) return;
      if (first.size() > 1 && first.endsWith(u':') && std::all_of(first.begin(), first.end() - 1, IsNameChar)) {
        if (block) continue;
        return;
      }
      // (A key's line is one word of base64: a line of words is none, and
      // ends them.)
      if (line.last - line.first != 1) return;
      Offer(At(line.first).lead, At(line.first).end);
    }
  }

  void KeyFile(std::size_t l) {
    const Line& line = mWords.lines()[l];
    const QStringView first = Raw(line.first);
    const std::size_t count = line.last - line.first;
    // PuTTY's key files (.ppk, versions 1 to 3): "Private-Lines: N" and N
    // lines of base64; the MAC (or hash) that checks them.
    if (first == QLatin1StringView("Private-Lines:") && count == 2) {
      bool ok = false;
      const int lines = Raw(line.first + 1).toInt(&ok);
      if (ok && lines > 0) KeyLines(l, std::size_t(lines), false);
    } else if ((first == QLatin1StringView("Private-MAC:") || first == QLatin1StringView("Private-Hash:")) &&
               count == 2) {
      Offer(At(line.first + 1).lead, At(line.first + 1).end);
    } else if (first == QLatin1StringView("----") && count >= 4 && Raw(line.first + 1) == QLatin1StringView("BEGIN") &&
               Raw(line.last - 1) == QLatin1StringView("----") && Raw(line.last - 2) == QLatin1StringView("KEY") &&
               Raw(line.last - 3) == QLatin1StringView("PRIVATE")) {
      // SSH2 (RFC 4716, ssh.com) private key blocks:
      // "---- BEGIN SSH2 ENCRYPTED PRIVATE KEY ----", headers, base64.
      KeyLines(l, std::size_t(-1), true);
    } else if (first == QLatin1StringView("untrusted") && count >= 4 &&
               Raw(line.first + 1) == QLatin1StringView("comment:") &&
               Raw(line.last - 2) == QLatin1StringView("secret") && Raw(line.last - 1) == QLatin1StringView("key")) {
      // minisign and signify secret key files: a comment line, then the key.
      KeyLines(l, 1, false);
    }
  }

  // -------------------------------------------------------------------------
  // Text commands of protocols.

  void Protocol(std::size_t l) {
    const Line& line = mWords.lines()[l];
    SetUserRules(line);
    std::size_t k = line.first;
    bool prompted = false;
    for (int i = 0; i < 2 && k < line.last && IsPrompt(Raw(k)); ++i, ++k) prompted = true;
    if (k >= line.last) return;
    bool tagged = false;
    if (k + 1 < line.last && IsTag(Raw(k)) && (Is(Raw(k + 1), "LOGIN") || Is(Raw(k + 1), "AUTHENTICATE"))) {
      ++k;
      tagged = true;
    }
    ProtocolCommand(l, k, prompted, tagged);
  }

  // Redis ACL rules: ACL SETUSER name ... >password #hash, wherever the
  // command stands on its line (after a client's options, a console's
  // prompt), its rules up to the command's end.
  void SetUserRules(const Line& line) {
    for (std::size_t i = line.first; i + 2 < line.last; ++i) {
      if (Quoted(i) || !Is(Raw(i), "ACL") || !Is(Raw(i + 1), "SETUSER")) continue;
      AclRules(i + 3, CommandEnd(i + 3, line.last), true);
      return;
    }
  }

  // The command at word `k` of line `l`, after a prompt or a tag.
  void ProtocolCommand(std::size_t l, std::size_t k, bool prompted, bool tagged) {
    const Line& line = mWords.lines()[l];
    const QStringView command = Raw(k);
    // (Most lines are none of these commands.)
    if (std::none_of(std::begin(kProtocolCommands), std::end(kProtocolCommands),
                     [&](const char* known) { return Is(command, known); }))
      return;
    const std::size_t args = k + 1;
    // The arguments, a quoted one with its blanks ("Pw 5") as one.
    const std::vector<Span> arguments = Arguments(args, line.last);
    const std::size_t count = arguments.size();
    const auto blankLast = [&] { Offer(arguments.back().start, arguments.back().end); };
    // "AUTH = ..." assigns, as what a pair's cleaning leaves does: no command.
    if (count >= 1 && Raw(args).startsWith(u'=')) return;
    const bool plainly = IsUpperWord(command) || prompted || tagged;
    if ((Is(command, "AUTH") || Is(command, "AUTHENTICATE")) && count >= 1 && IsSaslMechanism(Raw(args))) {
      // SMTP, IMAP, POP3 and the rest: the initial response (one argument),
      // then the client's base64 lines of the exchange.
      if (count >= 2) Offer(arguments[1].start, arguments[1].end);
      Exchange(l);
      return;
    }
    // Arguments holding a pair ("a=b", "x": y) are no command's: a pair's
    // cleaning may take the rest of the line, and with it the count of
    // arguments the commands below are told by.
    // (A pair's name ends in a quote and a colon, "x": or 'x':; a quoted
    // value that begins with a colon, ":", is no name, nor is what is left
    // of it once its content is taken.)
    for (std::size_t i = args; i < line.last; ++i) {
      const QStringView raw = Raw(i);
      if (raw.contains(u'=') || ClosesName(raw, u'"') || ClosesName(raw, u'\'')) return;
    }
    // Redis and the stores that speak its protocol: AUTH [user] password.
    if (Is(command, "AUTH") && !tagged && (IsUpperWord(command) || prompted) && (count == 1 || count == 2)) {
      blankLast();
      return;
    }
    // IMAP: [tag] LOGIN user password.
    if (Is(command, "LOGIN") && plainly && count == 2) {
      blankLast();
      return;
    }
    // POP3 and FTP: PASS password, the rest of the line: taken when it is
    // one argument (a password of several words is no value of a kind).
    if (Is(command, "PASS") && plainly && count >= 1) {
      if (count == 1) blankLast();
      return;
    }
    // POP3: APOP user digest.
    if (Is(command, "APOP") && plainly && count == 2) {
      blankLast();
      return;
    }
    // An ACL file's "user name rules...", or an FTP client's "user name
    // password".
    if (command == QLatin1StringView("user") && count >= 2) {
      if (!AclRules(args + 1, line.last) && prompted && count == 2) blankLast();
      return;
    }
    // SQL*Plus: CONNECT user/password@database.
    if ((Is(command, "CONNECT") || Is(command, "CONN")) && count >= 1) {
      AfterSlash(args);
      return;
    }
    // msmtp's and fetchmail's run-control files: "password <value>"; a
    // message about one says how it stands ("password incorrect").
    if (command == QLatin1StringView("password") && count == 1 &&
        !Credentials::IsStatusWord(Plain(mText.sliced(arguments[0].start, arguments[0].end - arguments[0].start))))
      blankLast();
  }

  // The words [from, to) as arguments: a word whose quote runs on past it
  // takes the words up to its close.
  std::vector<Span> Arguments(std::size_t from, std::size_t to) {
    std::vector<Span> arguments;
    for (std::size_t i = from; i < to; ++i) {
      if (!arguments.empty() && At(i).start < arguments.back().end) continue;
      arguments.push_back({At(i).lead, Extend(At(i).start, At(i).end)});
    }
    return arguments;
  }

  // A key-value store's ACL rules in the words [from, to): each password
  // rule's password, where the words are rules (after ACL SETUSER, or where
  // one of them switches the user on or off, or grants keys, channels or
  // commands).
  bool AclRules(std::size_t from, std::size_t to, bool rules = false) {
    for (std::size_t i = from; i < to && !rules; ++i) {
      const QString rule = Plain(Raw(i));
      rules = rule == QLatin1StringView("on") || rule == QLatin1StringView("off") ||
              rule == QLatin1StringView("nopass") || rule == QLatin1StringView("resetpass") || rule.startsWith(u'~') ||
              rule.startsWith(QLatin1StringView("+@")) || rule.startsWith(u'&');
    }
    if (!rules) return false;
    for (std::size_t i = from; i < to; ++i) {
      // >password adds one, <password removes one; #hash and !hash the same
      // by its SHA-256. A rule may be quoted whole ('>pass word').
      const Span rule = Inner(mText, At(i).start, Extend(At(i).start, At(i).end));
      if (rule.end - rule.start > 1 && QStringView(u"<>#!").contains(mText.at(rule.start)))
        OfferPart(rule.start + 1, rule.end);
    }
    return true;
  }

  // The lines after an AUTH or AUTHENTICATE command: each request of the
  // server for more (SMTP's 334, IMAP's and POP3's "+") is answered by the
  // client's next line, which goes whole (base64, a quoted string, or what
  // a client typed); any other line ends the exchange. (What decides is the
  // server's line, which no cleaning changes, so cleaning the text again
  // reads the same exchange.)
  void Exchange(std::size_t l) {
    const std::vector<Line>& lines = mWords.lines();
    for (std::size_t next = l + 1, rounds = 0; next + 1 < lines.size() && rounds < 4; next += 2, ++rounds) {
      const Line& request = lines[next];
      std::size_t k = request.first;
      if (k < request.last && IsServerLine(Raw(k))) ++k;
      if (k >= request.last || !IsContinuation(Raw(k))) return;
      const Line& answer = lines[next + 1];
      k = answer.first;
      if (k < answer.last && (Raw(k) == QLatin1StringView("C:") || Raw(k) == QLatin1StringView("c:"))) ++k;
      if (k < answer.last) {
        // (The whole answer goes, whatever its words: what other rules
        // would take of it must leave nothing that reads as an answer.)
        const std::vector<Span> words = Arguments(k, answer.last);
        if (words.size() == 1) {
          Offer(words[0].start, words[0].end);
        } else if (!words.empty() && HoldsWrittenValue(mText, words.front().start, words.back().end)) {
          mTarget.Take(At(k).start, TextLexer::LineEnd(mText, At(k).start), ValueKind::AnswerLine, Mark::Ellipsis);
        }
      }
    }
  }

  // A word shaped user/password[@database] loses its password.
  void AfterSlash(std::size_t i) {
    const Span value = Inner(mText, At(i).start, Extend(At(i).start, At(i).end));
    QStringView text = mText.sliced(value.start, value.end - value.start);
    qsizetype offset = 0;
    if (text.startsWith(QLatin1StringView("userid="), Qt::CaseInsensitive)) {
      offset = 7;
      text = text.sliced(7);
    }
    const qsizetype slash = text.indexOf(u'/');
    if (slash <= 0 || text.startsWith(u'-') || text.startsWith(u'@') ||
        (slash + 1 < text.size() && text.at(slash + 1) == u'/'))
      return;
    // (A user's name begins with a letter: "12/29" is a date's.)
    const QStringView user = text.first(slash);
    if (!IsLetter(user.front()) ||
        !std::all_of(user.begin(), user.end(), [](QChar c) { return IsNameChar(c) || c == u'$' || c == u'#'; }))
      return;
    const qsizetype at = text.indexOf(u'@', slash + 1);
    OfferPart(value.start + offset + slash + 1, value.start + offset + (at < 0 ? text.size() : at));
  }

  // -------------------------------------------------------------------------
  // Commands of a shell.

  void Shell(const Line& line) {
    // The program whose command holds each word.
    mPrograms.assign(line.last - line.first, nullptr);
    const Program* program = nullptr;
    std::size_t start = line.first;
    // A program that runs another (sshpass): once its own options end, the
    // words are the other program's, whose options are not its own.
    bool wrapperValue = false;
    for (std::size_t i = line.first; i <= line.last; ++i) {
      // A word inside a quote is no program and separates nothing.
      const bool quoted = i < line.last && Quoted(i);
      const QStringView raw = i < line.last && !quoted ? Raw(i) : QStringView();
      // (A path given to a running program is its file: "htpasswd -b
      // /etc/htpasswd".)
      const Program* next = i < line.last && !quoted && !(program && raw.contains(u'/')) ? ProgramOf(raw) : nullptr;
      bool runs = false;
      if (program && IsWrapper(*program) && i > start && i < line.last) {
        if (std::exchange(wrapperValue, false)) {
        } else if (IsOption(raw)) {
          wrapperValue = raw.size() == 2 && QStringView(u"pfdP").contains(raw.at(1));
        } else if (!quoted) {
          runs = true;
        }
      }
      if (i == line.last || IsSeparator(raw) || next || runs) {
        if (program) RunProgram(*program, start, i);
        program = next;
        start = i;
      }
      if (i < line.last) mPrograms[i - line.first] = program;
    }
    for (std::size_t i = line.first; i < line.last; ++i) Generic(line, i);
    Piped(line);
  }

  // The end of the command that begins at `from`: the next separator.
  std::size_t CommandEnd(std::size_t from, std::size_t last) const {
    while (from < last && (Quoted(from) || !IsSeparator(Raw(from)))) ++from;
    return from;
  }

  // True when one of the words [from, to) is the option `option`, or any
  // option when it is empty.
  bool HasOption(std::size_t from, std::size_t to, QStringView option) const {
    for (std::size_t i = from; i < to; ++i)
      if (IsOption(Raw(i)) && (option.isEmpty() || Raw(i) == option)) return true;
    return false;
  }

  // How a command reads a password from its standard input, if it does:
  // docker login --password-stdin (and its kin), passwd --stdin, or
  // chpasswd, which reads user:password lines.
  enum class Reads { Nothing, Password, UserColonPassword };
  Reads ReadsPassword(std::size_t from, std::size_t to) const {
    Reads reads = Reads::Nothing;
    for (std::size_t i = from; i < to; ++i) {
      const QStringView raw = Raw(i);
      const QStringView name = raw.sliced(raw.lastIndexOf(u'/') + 1);
      if (name == QLatin1StringView("chpasswd")) return Reads::UserColonPassword;
      // passwd (fed the new password twice), smbpasswd -s, vncpasswd -f,
      // kinit, cryptsetup (a key from standard input); sudo -S; gpg's
      // --passphrase-fd 0 and the like.
      const bool program = i == from || (i == from + 1 && Raw(from) == QLatin1StringView("sudo"));
      if (program && (name == QLatin1StringView("kinit") || name == QLatin1StringView("cryptsetup") ||
                      (name == QLatin1StringView("passwd") && !HasOption(i + 1, to, {})) ||
                      (name == QLatin1StringView("smbpasswd") && HasOption(i + 1, to, u"-s")) ||
                      (name == QLatin1StringView("vncpasswd") && HasOption(i + 1, to, u"-f"))))
        reads = Reads::Password;
      if (raw == QLatin1StringView("-S") && i > from && Raw(from) == QLatin1StringView("sudo")) reads = Reads::Password;
      if (raw.endsWith(QLatin1StringView("-fd")) && raw.contains(QLatin1StringView("pass")) && i + 1 < to &&
          Raw(i + 1) == QLatin1StringView("0"))
        reads = Reads::Password;
      if (raw.endsWith(QLatin1StringView("-stdin")) &&
          (raw.contains(QLatin1StringView("pass")) || raw == QLatin1StringView("--stdin")))
        reads = Reads::Password;
    }
    return reads;
  }

  // A password written into such a command: echo 'pw' | docker login
  // --password-stdin, printf '%s' 'pw' | ..., echo 'u:pw' | chpasswd, and
  // a here-string (... --password-stdin <<< 'pw').
  void Piped(const Line& line) {
    for (std::size_t start = line.first; start < line.last;) {
      const std::size_t end = CommandEnd(start, line.last);
      const Reads reads = ReadsPassword(start, end);
      if (reads != Reads::Nothing) {
        std::size_t value = line.last;
        for (std::size_t i = start; i + 1 < end; ++i)
          if (Raw(i) == QLatin1StringView("<<<")) value = i + 1;
        // The command before the pipe.
        if (value == line.last && start > line.first && Raw(start - 1) == QLatin1StringView("|")) {
          std::size_t writer = start - 1;
          while (writer > line.first && (Quoted(writer - 1) || !IsSeparator(Raw(writer - 1)))) --writer;
          const QStringView program = Raw(writer);
          std::vector<std::size_t> arguments;
          for (std::size_t i = writer + 1; i + 1 < start; ++i)
            if (!Quoted(i) && !IsOption(Raw(i))) arguments.push_back(i);
          if (program == QLatin1StringView("echo") && arguments.size() == 1)
            value = arguments.front();
          else if (program == QLatin1StringView("printf") && !arguments.empty())
            value = arguments.back();
        }
        if (value < line.last && !IsReference(Raw(value))) {
          const qsizetype from = At(value).lead;
          const qsizetype to = Extend(from, At(value).end);
          if (reads == Reads::UserColonPassword)
            DropAfter(Inner(mText, from, to), u':');
          else
            Offer(from, to);
        }
      }
      start = end + 1;
    }
  }

  static bool IsWrapper(const Program& program) { return program.name == QLatin1StringView("sshpass"); }

  static bool Listed(const Program* program, QStringView option) {
    if (!program) return false;
    for (const Row& row : program->rows)
      for (QLatin1StringView spelling : row.spellings)
        if (option == spelling) return true;
    return false;
  }

  // The value of `part` at [from, to).
  void Value(Part part, qsizetype from, qsizetype to, Mark mark = Mark::Auto) {
    to = Extend(from, to);
    const Span inner = Inner(mText, from, to);
    switch (part) {
      case Part::Whole:
        Offer(from, to, mark);
        break;
      case Part::AfterColon:
        DropAfter(inner, u':');
        break;
      case Part::AfterPercent:
        DropAfter(inner, u'%');
        break;
      case Part::AfterComma:
        DropAfter(inner, u',');
        break;
      case Part::AfterEquals:
        DropAfter(inner, u'=');
        break;
      case Part::PassPrefix:
        if (mText.sliced(inner.start, inner.end - inner.start).startsWith(QLatin1StringView("pass:")))
          OfferPart(inner.start + 5, inner.end);
        break;
      case Part::Header: {
        const QStringView header = mText.sliced(inner.start, inner.end - inner.start);
        const qsizetype colon = header.indexOf(u':');
        // (The header's value, after the blanks that follow its colon.)
        qsizetype value = inner.start + colon + 1;
        while (value < inner.end && IsBlank(mText.at(value))) ++value;
        if (colon > 0 && Credentials::IsCredentialHeader(header.first(colon).trimmed())) OfferPart(value, inner.end);
        break;
      }
      case Part::Pairs:
        Pairs(inner);
        break;
      case Part::AfterLastColon: {
        const qsizetype colon = mText.sliced(inner.start, inner.end - inner.start).lastIndexOf(u':');
        if (colon >= 0) OfferPart(inner.start + colon + 1, inner.end);
        break;
      }
      default:
        break;
    }
  }

  // key=value pairs separated by commas: the values of credentials go.
  void Pairs(Span span) {
    qsizetype start = span.start;
    while (start < span.end) {
      qsizetype end = start;
      while (end < span.end && mText.at(end) != u',') ++end;
      const QStringView pair = mText.sliced(start, end - start);
      const qsizetype equals = pair.indexOf(u'=');
      if (equals > 0 && Credentials::IsCredentialName(pair.first(equals).trimmed()) &&
          !Credentials::KeptAsData(pair.first(equals).trimmed(), pair.sliced(equals + 1)))
        OfferPart(start + equals + 1, end);
      start = end + 1;
    }
  }

  // The words [from, to) of a program's command, `from` naming it.
  void RunProgram(const Program& program, std::size_t from, std::size_t to) {
    for (const Row& row : program.rows) {
      // Where the row's subcommand ends: its words stand in order among the
      // words that are no option.
      std::size_t ready = from;
      std::size_t matched = 0;
      for (std::size_t i = from + 1; i < to && matched < row.subcommand.size(); ++i) {
        if (Raw(i) == row.subcommand[matched]) {
          ++matched;
          ready = i;
        }
      }
      if (matched < row.subcommand.size()) continue;
      Take(*row.option, row.spellings, ready + 1, to);
    }
  }

  static bool IsOption(QStringView raw) { return raw.size() > 1 && raw.front() == u'-'; }

  // An option that takes the next word as its value (openssl passwd's
  // -salt, -in).
  static bool TakesValue(QStringView option) {
    return option == QLatin1StringView("-salt") || option == QLatin1StringView("-in");
  }

  // A word that is an argument of its own: no option, no Windows switch.
  static bool IsPositional(QStringView raw) { return !IsOption(raw) && !(raw.size() > 1 && raw.front() == u'/'); }

  // The argument at `i`, without the brackets, ";" and "," a script closes
  // around it ("'pw')"), when it is no reference.
  void BlankArgument(std::size_t i) {
    if (IsReference(Raw(i))) return;
    const qsizetype start = At(i).lead;
    qsizetype end = Extend(start, At(i).end);
    while (end > start && QStringView(u");,").contains(mText.at(end - 1))) --end;
    Offer(start, end);
  }

  // The words [from, to) after a row's program and subcommand.
  void Take(const ToolOption& row, const std::vector<QLatin1StringView>& spellings, std::size_t from, std::size_t to) {
    switch (row.part) {
      case Part::Positional:
        FirstPositional(from, to);
        return;
      case Part::EveryPair:
        EveryPair(from, to);
        return;
      case Part::UserSlash:
        for (std::size_t i = from; i < to; ++i)
          if (!IsOption(Raw(i))) AfterSlash(i);
        return;
      case Part::Items:
        for (std::size_t i = from; i < to; ++i)
          if (!IsOption(Raw(i))) Item(i);
        return;
      case Part::LastPositional:
        LastPositional(from, to);
        return;
      case Part::NthPositional:
        NthPositional(std::size_t(row.take), from, to);
        return;
      case Part::LastArgument:
        LastArgument(from, to);
        return;
      case Part::TargetUserInfo:
        TargetUserInfo(from, to);
        return;
      case Part::KeyValueWords:
        KeyValueWords(from, to);
        return;
      case Part::NetUse:
        NetUse(from, to);
        return;
      case Part::PlainText:
        PlainText(from, to);
        return;
      case Part::NoSecret:
        return;
      default:
        OptionValues(row, spellings, from, to);
    }
  }

  // The value of each of the row's options among the words [from, to):
  // the next word, the rest of the option's word, or what follows its "=".
  void OptionValues(const ToolOption& row, const std::vector<QLatin1StringView>& spellings, std::size_t from,
                    std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (Quoted(i)) continue;
      const QStringView raw = Raw(i);
      for (QLatin1StringView spelling : spellings) {
        if (raw == spelling) {
          if ((row.take & kNext) && i + 1 < to && !IsOption(Raw(i + 1)))
            Value(row.part, At(i + 1).lead, At(i + 1).end, Mark::Ellipsis);
        } else if ((row.take & kEquals) && raw.size() > spelling.size() && raw.startsWith(spelling) &&
                   raw.at(spelling.size()) == u'=') {
          Value(row.part, At(i).start + spelling.size() + 1, At(i).end);
        } else if ((row.take & kGlued) && raw.size() > spelling.size() && raw.startsWith(spelling)) {
          Value(row.part, At(i).start + spelling.size(), At(i).end);
        }
      }
    }
  }

  // The first word that is neither an option nor a key=value.
  void FirstPositional(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (IsOption(Raw(i)) || Raw(i).contains(u'=')) continue;
      BlankWord(i);
      return;
    }
  }

  // Every key=value's value.
  void EveryPair(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const QStringView raw = Raw(i);
      const qsizetype equals = raw.indexOf(u'=');
      if (!IsOption(raw) && equals > 0 && IsNameChar(raw.front()))
        Offer(At(i).start + equals + 1, Extend(At(i).start + equals + 1, At(i).end), Mark::Auto);
    }
  }

  // The last word that is no option, with a cluster of short options
  // holding "b" (batch mode); a quoted password with blanks is one
  // argument.
  void LastPositional(std::size_t from, std::size_t to) {
    bool batch = false;
    std::optional<Span> last;
    for (const Span& argument : Arguments(from, to)) {
      const QStringView raw = mText.sliced(argument.start, argument.end - argument.start);
      if (!IsOption(raw))
        last = argument;
      else if (!raw.startsWith(QLatin1StringView("--")) && raw.contains(u'b'))
        batch = true;
    }
    if (batch && last) Offer(last->start, last->end);
  }

  // The `nth` word that is no option, "/switch" or "*".
  void NthPositional(std::size_t nth, std::size_t from, std::size_t to) {
    std::size_t seen = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (Quoted(i) || !IsPositional(Raw(i))) continue;
      if (++seen < nth) continue;
      if (Raw(i) != QLatin1StringView("*") && !IsReference(Raw(i))) BlankWord(i);
      return;
    }
  }

  // The last word that is no option nor an option's value.
  void LastArgument(std::size_t from, std::size_t to) {
    std::optional<std::size_t> last;
    for (std::size_t i = from; i < to; ++i)
      if (!Quoted(i) && !IsOption(Raw(i)) && !(i > from && IsOption(Raw(i - 1)) && TakesValue(Raw(i - 1)))) last = i;
    if (last && !IsReference(Raw(*last))) BlankWord(*last);
  }

  // Every word shaped [domain/]user:password@host loses its password.
  void TargetUserInfo(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (Quoted(i) || IsOption(Raw(i))) continue;
      const Span value = Inner(mText, At(i).start, Extend(At(i).start, At(i).end));
      const QStringView word = mText.sliced(value.start, value.end - value.start);
      const qsizetype colon = word.indexOf(u':');
      const qsizetype at = word.lastIndexOf(u'@');
      if (colon > 0 && at > colon + 1 && !word.contains(QLatin1StringView("://")))
        OfferPart(value.start + colon + 1, value.start + at);
    }
  }

  // key value key value ...: the value after a credential's key.
  void KeyValueWords(std::size_t from, std::size_t to) {
    for (std::size_t i = from; i + 1 < to; ++i) {
      if (Quoted(i) || IsOption(Raw(i)) || Raw(i).contains(u'=')) continue;
      if (Credential(Raw(i)) && !IsOption(Raw(i + 1)) && !IsReference(Raw(i + 1)) &&
          !Credentials::KeptAsData(Raw(i), Raw(i + 1)) && !Is(Raw(i + 1), "true") && !Is(Raw(i + 1), "false"))
        BlankWord(++i);
    }
  }

  // net use [device] \\host\share [password | *] [/user:[domain\]user]
  // [/switches]: the word after the share that is no switch, device or "*".
  void NetUse(std::size_t from, std::size_t to) {
    bool share = false;
    for (std::size_t i = from; i < to; ++i) {
      const QStringView raw = Raw(i);
      if (Quoted(i) || raw.startsWith(u'/')) continue;
      if (raw.startsWith(QLatin1StringView("\\\\"))) {
        share = true;
        continue;
      }
      if (!share) continue;
      if (raw != QLatin1StringView("*") && !IsReference(raw)) BlankWord(i);
      return;
    }
  }

  // With -AsPlainText: the string, the first argument or the one after
  // -String.
  void PlainText(std::size_t from, std::size_t to) {
    const auto plain = std::find_if(mWords.words().begin() + from, mWords.words().begin() + to, [&](const Word& w) {
      return mText.sliced(w.start, w.end - w.start).startsWith(QLatin1StringView("-AsPlain"), Qt::CaseInsensitive);
    });
    if (plain == mWords.words().begin() + to) return;
    for (std::size_t i = from; i < to; ++i) {
      if (Quoted(i)) continue;
      if (IsOption(Raw(i))) {
        if (Is(Raw(i), "-String") && i + 1 < to) {
          BlankArgument(i + 1);
          return;
        }
        continue;
      }
      BlankArgument(i);
      return;
    }
  }

  // HTTPie's request items: a credential header's value (Name:value), a
  // credential's query parameter (name==value) or JSON field (name:=json).
  void Item(std::size_t i) {
    const Span inner = Inner(mText, At(i).start, Extend(At(i).start, At(i).end));
    const QStringView item = mText.sliced(inner.start, inner.end - inner.start);
    const qsizetype colon = item.indexOf(u':');
    const qsizetype equals = item.indexOf(u'=');
    // Names of headers and fields as HTTPie reads them: letters, digits,
    // "-", "_" and ".".
    const qsizetype nameEnd = colon > 0 && (equals < 0 || colon < equals) ? colon : equals;
    if (nameEnd <= 0 || !std::all_of(item.begin(), item.begin() + nameEnd, IsNameChar)) return;
    if (colon > 0 && (equals < 0 || colon < equals) && !item.sliced(colon).startsWith(QLatin1StringView("://"))) {
      const QStringView name = item.first(colon);
      const bool json = item.sliced(colon).startsWith(QLatin1StringView(":="));
      const bool secret = json ? Credentials::IsCredentialName(name) : Credentials::IsCredentialHeader(name);
      if (secret) OfferPart(inner.start + colon + (json ? 2 : 1), inner.end);
    } else if (equals > 0 && item.sliced(equals).startsWith(QLatin1StringView("=="))) {
      if (Credentials::IsCredentialName(item.first(equals), Credentials::Place::Query))
        OfferPart(inner.start + equals + 2, inner.end);
    }
  }

  // Rules of any command line: name=value assignments, long options named
  // for a credential, "set <name> <value>", and a key-value store's
  // directives.
  void Generic(const Line& line, std::size_t i) {
    const QStringView raw = Raw(i);
    if (raw.isEmpty() || Quoted(i)) return;
    if (LongOption(line, i) || ExtraHeader(line, i) || Assignment(i) || SetCommand(line, i)) return;
    // Redis's configuration: requirepass, masterauth (also through CONFIG
    // SET); Sentinel's auth-pass <master> <password>.
    if ((Is(raw, "requirepass") || Is(raw, "masterauth")) && i + 1 < line.last)
      BlankWord(i + 1);
    else if (Is(raw, "auth-pass") && i + 2 < line.last)
      BlankWord(i + 2);
  }

  // A long option named for a credential: --client-secret value. (Its
  // --name=value is a pair, which the pairs' reading takes.)
  bool LongOption(const Line& line, std::size_t i) {
    const QStringView raw = Raw(i);
    if (!raw.startsWith(QLatin1StringView("--")) || raw.size() <= 2 || !IsLetter(raw.at(2))) return false;
    qsizetype end = 2;
    while (end < raw.size() && IsNameChar(raw.at(end))) ++end;
    const QStringView name = raw.sliced(2, end - 2);
    if (end < raw.size() || Listed(mPrograms[i - line.first], raw) || !IsValueOption(name)) return true;
    // Help text sets its descriptions apart by two blanks or more
    // ("--password  force password prompt").
    if (i + 1 >= line.last || At(i + 1).start - At(i).end >= 2) return true;
    if (!Raw(i + 1).startsWith(u'-') && !IsSeparator(Raw(i + 1))) BlankWord(i + 1);
    return true;
  }

  // git's http.extraHeader (also http.<url>.extraHeader), set with -c
  // name=value or git config name value: a credential header's value.
  bool ExtraHeader(const Line& line, std::size_t i) {
    const QStringView raw = Raw(i);
    if (raw.size() < 4 || !Is(raw.first(4), "http")) return false;
    const qsizetype mark = raw.indexOf(QLatin1StringView(".extraheader"), 0, Qt::CaseInsensitive);
    if (mark <= 0) return false;
    const qsizetype after = mark + 12;
    if (after < raw.size() && raw.at(after) == u'=')
      Value(Part::Header, At(i).start + after + 1, At(i).end);
    else if (after == raw.size() && i + 1 < line.last)
      Value(Part::Header, At(i + 1).start, At(i + 1).end);
    return true;
  }

  // An assignment: PGPASSWORD=pw, -e DB_PASSWORD=pw, token=t. The value of
  // a variable a program reads its password from goes; a name the name
  // rule knows is left to the pairs' own reading, which takes the value to
  // the end of its line.
  bool Assignment(std::size_t i) {
    const Span inner = Inner(mText, At(i).start, At(i).end);
    const QStringView word = mText.sliced(inner.start, inner.end - inner.start);
    if (word.isEmpty() || !(IsLetter(word.front()) || word.front() == u'_')) return false;
    qsizetype equals = 0;
    while (equals < word.size() && IsNameChar(word.at(equals))) ++equals;
    if (equals >= word.size() || word.at(equals) != u'=' || word.sliced(equals).startsWith(QLatin1StringView("==")))
      return false;
    const QStringView name = word.first(equals);
    if (std::none_of(std::begin(kPasswordVariables), std::end(kPasswordVariables),
                     [&](QLatin1StringView known) { return name == known; }))
      return true;
    // The value runs to an "&" or ";" outside quotes, which separate pairs
    // of a query or a connection string, or on to where its quote closes.
    const qsizetype from = inner.start + equals + 1;
    qsizetype end = from;
    unsigned open = 0;
    for (; end < inner.end; ++end) {
      if (open == 0 && (mText.at(end) == u'&' || mText.at(end) == u';')) break;
      open = mWords.Advance(open, end, end + 1);
    }
    Offer(from, open == 0 ? end : Extend(from, end), Mark::Auto);
    return true;
  }

  // set <name> <value>: npm, yarn, pnpm and aws configure, git-style
  // config commands, mutt. (In capitals it is SQL's SET, read with the
  // statements.) (fish's set -x NAME value, set -gx, set -U: the scope's
  // options first.)
  bool SetCommand(const Line& line, std::size_t i) {
    if (Raw(i) != QLatin1StringView("set") || i + 2 >= line.last) return false;
    std::size_t at = i + 1;
    while (at + 2 < line.last && Raw(at).size() > 1 && Raw(at).size() <= 4 && Raw(at).front() == u'-' &&
           std::all_of(Raw(at).begin() + 1, Raw(at).end(), IsLetter))
      ++at;
    const QStringView name = Raw(at);
    const QStringView value = Raw(at + 1);
    if (!name.contains(u'=') && !name.startsWith(u'-') && !value.startsWith(u'=') && !Is(value, "FOR") &&
        !Is(value, "TO") && !Is(value, "FROM") && !value.startsWith(u'-') && Credential(Plain(name)))
      BlankWord(at + 1);
    return true;
  }

  bool IsValueOption(QStringView name) {
    if (!Credential(name)) return false;
    const QStringList words = Credentials::NameParts(name);
    return std::none_of(words.begin(), words.end(), [](const QString& word) {
      return std::any_of(std::begin(kSwitchWords), std::end(kSwitchWords),
                         [&](QLatin1StringView known) { return word == known; });
    });
  }

  // -------------------------------------------------------------------------
  // SQL statements that set a password.

  // A keyword as written, without the brackets and commas around it.
  QStringView Keyword(std::size_t i) const {
    if (i >= mWords.words().size()) return {};
    QStringView raw = Raw(i);
    while (raw.startsWith(u'(')) raw = raw.sliced(1);
    while (!raw.isEmpty() && (raw.back() == u',' || raw.back() == u';' || raw.back() == u')')) raw.chop(1);
    return raw;
  }

  // The SQL literal that begins the word at `i` loses its text: '...',
  // "...", N'...' and E'...', 0x..., and with `bare` an unquoted word
  // (Oracle's IDENTIFIED BY tiger). False when there is none.
  bool Literal(std::size_t i, bool bare) {
    // On the line of the word before it: what other rules take out of the
    // lines between must not bring a literal to a keyword.
    if (i == 0 || i >= mWords.words().size() || At(i).line != At(i - 1).line) return false;
    const Word& word = At(i);
    qsizetype at = word.start;
    while (at < word.end && mText.at(at) == u'(') ++at;
    if (at + 1 < word.end &&
        (mText.at(at) == u'N' || mText.at(at) == u'E' || mText.at(at) == u'n' || mText.at(at) == u'e') &&
        mText.at(at + 1) == u'\'')
      ++at;
    if (at >= word.end) return false;
    const QChar quote = mText.at(at);
    if (IsQuote(quote)) return SqlString(at);
    if (mText.sliced(at, word.end - at).startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive)) {
      qsizetype end = at + 2;
      while (end < word.end && IsAlnum(mText.at(end))) ++end;
      OfferPart(at + 2, end);
      return true;
    }
    if (!bare || !(IsAlnum(quote) || quote == u'_')) return false;
    qsizetype end = at;
    while (end < word.end &&
           (IsAlnum(mText.at(end)) || mText.at(end) == u'_' || mText.at(end) == u'$' || mText.at(end) == u'#'))
      ++end;
    // An identifier ends its word or its statement's clause; one before
    // "=" or another mark is a pair's name, no password.
    if (end < word.end && !QStringView(u";,)").contains(mText.at(end))) return false;
    Offer(at, end);
    return true;
  }

  // The SQL string whose quote stands at `open` loses its content: up to
  // the quote that closes it on its line, where a quote doubled ('') or
  // escaped (\\') stands for one. A doubled quote is two quotes as the
  // kept text is read, so the content goes as the pieces between them,
  // and the doubled quote stays. False when the string does not close.
  bool SqlString(qsizetype open) {
    const QChar quote = mText.at(open);
    // (A quote that closes a string opens none, the last one read here
    // included.)
    if (mWords.Closes(open) || open == mSqlClose) return false;
    std::vector<Span> pieces;
    qsizetype start = open + 1;
    qsizetype k = start;
    for (; k < mText.size() && !IsLineEnd(mText.at(k)); ++k) {
      if (mText.at(k) == u'\\') {
        if (k + 1 < mText.size() && !IsLineEnd(mText.at(k + 1))) ++k;
        continue;
      }
      if (mText.at(k) != quote) continue;
      if (k + 1 >= mText.size() || mText.at(k + 1) != quote) break;
      pieces.push_back({start, k});
      start = ++k + 1;
    }
    if (k >= mText.size() || mText.at(k) != quote) return false;
    mSqlClose = k;
    pieces.push_back({start, k});
    if (!HoldsWrittenValue(mText, open, k + 1)) return true;
    // (Among doubled quotes after an apostrophe glued to a prefix, "N'",
    // the pieces are taken as the words they may be read as, all or none.)
    const bool glued = pieces.size() > 1 && IsGluedApostrophe(mText, open);
    if (glued && !std::all_of(pieces.begin(), pieces.end(), [&](const Span& piece) {
          return piece.end == piece.start ||
                 PlacedValues::IsWordText(mText.sliced(piece.start, piece.end - piece.start));
        }))
      return true;
    for (const Span& piece : pieces) {
      if (piece.end <= piece.start) continue;
      if (pieces.size() == 1) {
        OfferQuoted(piece.start, piece.end);
        continue;
      }
      if (glued) {
        mTarget.Take(piece.start, piece.end, ValueKind::Word, Mark::Empty);
        continue;
      }
      OfferQuoted(piece.start, piece.end);
    }
    return true;
  }

  bool StartsLiteral(std::size_t i) const {
    if (i >= mWords.words().size()) return false;
    QStringView raw = Raw(i);
    while (raw.startsWith(u'(')) raw = raw.sliced(1);
    if (raw.size() >= 2 && (raw.front() == u'N' || raw.front() == u'E' || raw.front() == u'n' || raw.front() == u'e'))
      raw = raw.sliced(1);
    return (!raw.isEmpty() && IsQuote(raw.front())) || raw.startsWith(QLatin1StringView("0x"), Qt::CaseInsensitive);
  }

  void Sql() {
    const std::size_t count = mWords.words().size();
    for (std::size_t i = 0; i < count; ++i) {
      const QStringView word = Keyword(i);
      // (A statement may stand in a command's double-quoted argument:
      // psql -c "ALTER USER ... PASSWORD '...'".)
      if (word.isEmpty() || (mWords.ParityBefore(i) == kSingle && Quoted(i))) continue;
      // MySQL, MariaDB, Oracle, ClickHouse: IDENTIFIED BY 'password'
      // [REPLACE 'old'], IDENTIFIED BY PASSWORD 'hash', IDENTIFIED BY VALUES
      // 'hash', IDENTIFIED WITH plugin BY|AS 'password'.
      if (Is(word, "IDENTIFIED")) {
        if (Is(Keyword(i + 1), "BY")) {
          std::size_t j = i + 2;
          if (Is(Keyword(j), "PASSWORD") || Is(Keyword(j), "VALUES")) ++j;
          if (Is(Keyword(j), "RANDOM")) continue;
          if (Literal(j, true) && Is(Keyword(j + 1), "REPLACE")) Literal(j + 2, true);
        } else if (Is(Keyword(i + 1), "WITH") && (Is(Keyword(i + 3), "BY") || Is(Keyword(i + 3), "AS")) &&
                   !Is(Keyword(i + 4), "RANDOM")) {
          Literal(i + 4, false);
        }
        continue;
      }
      // MySQL: SET PASSWORD [FOR user] = 'password'.
      if (Is(word, "SET") && Is(Keyword(i + 1), "PASSWORD")) {
        for (std::size_t j = i + 2; j < std::min(count, i + 8); ++j) {
          const QStringView raw = Raw(j);
          if (raw == QLatin1StringView("=") || raw.endsWith(u'=')) {
            Literal(j + 1, false);
            break;
          }
          if (raw.startsWith(u'=')) break;  // a named literal's, read on its own
        }
        continue;
      }
      // DB2: CONNECT TO db USER name USING password.
      if (Is(word, "USING") && i >= 2 && Is(Keyword(i - 2), "USER")) {
        Literal(i + 1, true);
        continue;
      }
      // A credential's name, then its literal: PostgreSQL's and
      // Snowflake's [ENCRYPTED] PASSWORD 'pw', Neo4j's SET PASSWORD 'pw' and
      // PASSWORD FROM 'old' TO 'new', a user mapping's OPTIONS (password
      // 'pw'), DuckDB's SECRET 'pw', fetchmail's password "pw".
      // SQL Server's PASSWORD = N'pw' too. (Only on the name's line: what
      // other rules take out of the lines between must not join a name to
      // a literal further on.)
      const auto sameLine = [&](std::size_t j) { return j < count && At(j).line == At(i).line; };
      const bool equals = sameLine(i + 1) && Raw(i + 1) == QLatin1StringView("=");
      if ((sameLine(i + 1) && StartsLiteral(i + 1)) || (equals && sameLine(i + 2) && StartsLiteral(i + 2)) ||
          (sameLine(i + 2) && Is(Keyword(i + 1), "FROM"))) {
        // (An option's value is its program's: "-pass 'pass:x'".)
        if (word.startsWith(u'-') || !std::all_of(word.begin(), word.end(), IsNameChar) || !Credential(word)) continue;
        // A name that ends a list's item ("token, 'x'") names nothing, and a
        // literal that opens a block is its label (credentials "host" {).
        if (Raw(i).endsWith(u',') || Raw(i).endsWith(u';')) continue;
        // After a word of place the name is an object's kind and the
        // literal its name ("set to the key 'password' in secret
        // 'orders-db'", as kubectl describes where a value comes from),
        // and so it is where kubectl reports what became of the object
        // (secret "orders-db" created, secrets "orders-db" not found).
        if (i > 0 && At(i - 1).line == At(i).line && IsPlaceWord(Keyword(i - 1))) continue;
        if ((Is(word, "secret") || Is(word, "secrets")) && !equals && sameLine(i + 2) && IsOutcome(Keyword(i + 2)))
          continue;
        const std::size_t after = equals ? i + 3 : i + 2;
        if (sameLine(after) && Raw(after).startsWith(u'{')) continue;
        if (Is(Keyword(i + 1), "FROM")) {
          Literal(i + 2, false);
          if (Is(Keyword(i + 3), "TO")) Literal(i + 4, false);
        } else {
          Literal(equals ? i + 2 : i + 1, false);
        }
      }
    }
  }

  // What kubectl reports became of an object.
  static bool IsOutcome(QStringView word) {
    for (const char* outcome : {"created", "deleted", "configured", "unchanged", "patched", "replaced", "labeled",
                                "annotated", "edited", "not", "already"})
      if (Is(word, outcome)) return true;
    return false;
  }

  static bool IsPlaceWord(QStringView word) {
    for (const char* place : {"in", "into", "from", "of", "inside", "within", "under"})
      if (Is(word, place)) return true;
    return false;
  }

  // The name rule's verdict, remembered: commands repeat their names.
  bool Credential(QStringView name) {
    const QString key = name.toString();
    auto known = mCredential.constFind(key);
    if (known != mCredential.constEnd()) return *known;
    const bool credential = Credentials::IsCredentialName(name);
    mCredential.insert(key, credential);
    return credential;
  }

  struct Stretch {
    qsizetype start = -1;
    qsizetype end = -1;
  };

  Words mWords;
  QStringView mText;
  const Target& mTarget;
  // Stretches of a line known to hold no quote that closes a string, for
  // each quote.
  std::array<Stretch, 3> mNone;
  std::vector<const Program*> mPrograms;
  QHash<QString, bool> mCredential;
  // The closing quote of the last SQL string read.
  qsizetype mSqlClose = -1;
};

// ---------------------------------------------------------------------------
// A credential's quoted literal after its name: password: "...",
// password="...", 'password' => '...', "password": "...".

// Where the quote at `at` closes on its line (a backslash escapes), or -1.
qsizetype Closing(QStringView text, qsizetype at, qsizetype& lineEnd) {
  const QChar quote = text.at(at);
  qsizetype k = at + 1;
  for (; k < text.size() && !IsLineEnd(text.at(k)); ++k)
    if (text.at(k) == quote && IsQuoteAt(text, k)) return k;
  lineEnd = k;
  return -1;
}

// True when what stands before a name at `start` lets it begin one: the
// start of a line, a blank, an opening bracket or a comma, and a Ruby
// symbol's colon. (A name after "?", "&" or ";" is a URL's or a form's
// pair, which their own readers take.)
bool BeginsName(QStringView text, qsizetype start) {
  if (start == 0) return true;
  const QChar c = text.at(start - 1);
  return IsBlank(c) || IsLineEnd(c) || QStringView(u"({[,:").contains(c);
}

bool IsLiteralNameChar(QChar c) { return IsNameChar(c) || c == u'@' || c == u'$'; }

// The name before the separator that ends just before `end`, or empty: a
// run of name characters, quoted or not, that begins where a name may.
// (Only such a run: what other rules take out of a name never leaves one
// that reads otherwise.)
QStringView NameBefore(QStringView text, qsizetype end) {
  qsizetype at = end;
  for (int blanks = 0; at > 0 && IsBlank(text.at(at - 1)) && blanks < 8; ++blanks) --at;
  const bool quoted = at > 0 && IsQuote(text.at(at - 1));
  const qsizetype stop = quoted ? at - 1 : at;
  qsizetype start = stop;
  while (start > 0 && IsLiteralNameChar(text.at(start - 1))) --start;
  if (quoted) {
    if (start == 0 || text.at(start - 1) != text.at(at - 1)) return {};
    return BeginsName(text, start - 1) ? text.sliced(start, stop - start) : QStringView();
  }
  return BeginsName(text, start) ? text.sliced(start, stop - start) : QStringView();
}

void ProposeNamedLiterals(const Target& text, const Words& words) {
  const QStringView view = text.Text();
  // Where a line is known to hold no closing quote of each kind from.
  std::array<qsizetype, 3> none{-1, -1, -1};
  for (qsizetype at = 0; at < view.size(); ++at) {
    // A quote after "=", ":" or "=>" (and blanks) that opens a literal: what
    // follows it is no blank, so the quote that closes a quoted
    // "Name:" is not taken for one. Each is read on its own, so what other
    // rules take out around it changes nothing of how it reads.
    const QChar c = view.at(at);
    if (!IsQuote(c) || at + 1 >= view.size() || IsBlank(view.at(at + 1)) || IsLineEnd(view.at(at + 1)) ||
        !IsQuoteAt(view, at))
      continue;
    qsizetype before = at;
    for (int blanks = 0; before > 0 && IsBlank(view.at(before - 1)) && blanks < 8; ++blanks) --before;
    if (before == 0) continue;
    qsizetype separator = before - 1;
    const QChar mark = view.at(separator);
    if (mark == u'>' && separator > 0 && view.at(separator - 1) == u'=') {
      --separator;
    } else if (mark != u'=' && mark != u':') {
      continue;
    }
    // Comparisons are no assignment.
    if (mark == u'=' && separator > 0 && QStringView(u"=!<>").contains(view.at(separator - 1))) continue;
    // (A quote that closes a string opens no literal.)
    if (words.Closes(at)) continue;
    const unsigned open = unsigned(kQuotes.indexOf(c)) + 1;
    qsizetype& noClose = none[open - 1];
    if (at < noClose) continue;
    const qsizetype close = Closing(view, at, noClose);
    if (close < 0) continue;
    // (A literal that runs past the end of the string it stands in is no
    // one value: taking it would take the quote the rest of the line is
    // read by.)
    if (const QChar outer = QuoteOf(words.OpenAt(at)); !outer.isNull() && outer != c) {
      const qsizetype outerClose = TextLexer::ClosingQuote(view, at + 1, outer);
      if (outerClose >= 0 && outerClose < close) continue;
    }
    const QStringView name = NameBefore(view, separator);
    const QStringView value = view.sliced(at + 1, close - at - 1);
    if (!value.isEmpty() && !name.isEmpty() && Credentials::IsCredentialName(name) &&
        !Credentials::KeptAsData(name, value) && WrittenValues::IsWritten(value, {}, PlaceIn(open)))
      ProposeQuoted(text, at + 1, close);
  }
}

// ---------------------------------------------------------------------------
// A password given to a function that hashes or checks one: SQL's
// crypt('pw', gen_salt('bf')) (pgcrypto), PASSWORD('pw'), PWDENCRYPT('pw'),
// PHP's password_hash('pw', ...), Python's bcrypt.hashpw(b'pw', ...) and
// Django's make_password('pw'), a bcrypt or argon2 library's hash('pw'),
// Laravel's Hash::make('pw'), Spring's passwordEncoder.encode("pw").

// Functions named for what they do to a password, whatever object they
// are called on.
const QLatin1StringView kPasswordFunctions[] = {
    QLatin1StringView("crypt"),                   // crypt(3), PHP, Python, pgcrypto
    QLatin1StringView("password"),                // MySQL
    QLatin1StringView("old_password"),            // MySQL
    QLatin1StringView("pwdencrypt"),              // SQL Server
    QLatin1StringView("pwdcompare"),              // SQL Server
    QLatin1StringView("password_hash"),           // PHP
    QLatin1StringView("password_verify"),         // PHP
    QLatin1StringView("bcrypt"),                  // Laravel's helper
    QLatin1StringView("hashpw"),                  // Python's bcrypt
    QLatin1StringView("checkpw"),                 // Python's bcrypt
    QLatin1StringView("make_password"),           // Django
    QLatin1StringView("check_password"),          // Django
    QLatin1StringView("generate_password_hash"),  // Werkzeug
    QLatin1StringView("check_password_hash"),     // Werkzeug
    QLatin1StringView("hash_password"),           // argon2-cffi and others
    QLatin1StringView("hashpassword"),
    QLatin1StringView("verify_password"),
    QLatin1StringView("verifypassword"),
    QLatin1StringView("set_password"),  // Django, and setters that hash
    QLatin1StringView("setpassword"),
};

// Functions that hash or check what they are given when the object they
// are called on is a password hasher ("bcrypt.hash", "Hash::make").
const QLatin1StringView kHasherMethods[] = {
    QLatin1StringView("hash"),        QLatin1StringView("hashsync"), QLatin1StringView("make"),
    QLatin1StringView("create"),      QLatin1StringView("encode"),   QLatin1StringView("compare"),
    QLatin1StringView("comparesync"), QLatin1StringView("verify"),   QLatin1StringView("check"),
};

bool IsIdentifierChar(QChar c) { return IsAlnum(c) || c == u'_'; }

// True when the object a method is called on hashes passwords: a bcrypt,
// scrypt or argon2 module, a password's encoder or hasher, Laravel's Hash.
bool IsPasswordHasher(QStringView object) {
  const QString lower = object.toString().toLower();
  if (lower == QLatin1StringView("hash")) return true;
  // bcrypt, scrypt, yescrypt, passlib's sha512_crypt; not a cipher's
  // encrypt or decrypt.
  if (lower.endsWith(QLatin1StringView("crypt")) && !lower.endsWith(QLatin1StringView("ncrypt")) &&
      !lower.endsWith(QLatin1StringView("ecrypt")))
    return true;
  for (const char* piece : {"bcrypt", "argon", "pbkdf", "passw", "pwd", "hasher", "encoder"})
    if (lower.contains(QLatin1StringView(piece))) return true;
  return false;
}

// True when the call whose "(" stands at `open` hashes or checks the
// password given first.
bool HashesPassword(QStringView text, qsizetype open) {
  constexpr qsizetype kLongestName = 64;
  qsizetype start = open;
  while (start > 0 && open - start < kLongestName && IsIdentifierChar(text.at(start - 1))) --start;
  if (start == open || (start > 0 && IsIdentifierChar(text.at(start - 1)))) return false;
  const QStringView name = text.sliced(start, open - start);
  for (QLatin1StringView function : kPasswordFunctions)
    if (name.compare(function, Qt::CaseInsensitive) == 0) return true;
  if (std::none_of(std::begin(kHasherMethods), std::end(kHasherMethods),
                   [&](QLatin1StringView method) { return name.compare(method, Qt::CaseInsensitive) == 0; }))
    return false;
  // The object before "." or "::".
  qsizetype end = start;
  if (end > 0 && text.at(end - 1) == u'.') {
    --end;
  } else if (end > 1 && text.at(end - 1) == u':' && text.at(end - 2) == u':') {
    end -= 2;
  } else {
    return false;
  }
  // (A call's result: "PasswordHasher().hash".)
  if (end > 1 && text.at(end - 1) == u')' && text.at(end - 2) == u'(') end -= 2;
  qsizetype object = end;
  while (object > 0 && end - object < kLongestName && IsIdentifierChar(text.at(object - 1))) --object;
  return object < end && IsPasswordHasher(text.sliced(object, end - object));
}

void ProposeHashedLiterals(const Target& text, const Words& words) {
  const QStringView view = text.Text();
  // Where a line is known to hold no closing quote of each kind from.
  std::array<qsizetype, 3> none{-1, -1, -1};
  for (qsizetype open = view.indexOf(u'('); open >= 0; open = view.indexOf(u'(', open + 1)) {
    qsizetype at = open + 1;
    while (at < view.size() && IsBlank(view.at(at))) ++at;
    // A literal's prefix: Python's b'' and r'', SQL's N'' and E''.
    qsizetype quote = at;
    while (quote < view.size() && quote - at < 2 && IsLetter(view.at(quote))) ++quote;
    // (An apostrophe glued to a prefix, "N'", opens the string as SQL
    // reads it: ProposeQuoted reads it as the kept text will.)
    if (quote >= view.size() || !IsQuote(view.at(quote)) || TextLexer::Escaped(view, quote) ||
        !HashesPassword(view, open))
      continue;
    if (words.Closes(quote)) continue;
    const unsigned kind = unsigned(kQuotes.indexOf(view.at(quote))) + 1;
    qsizetype& noClose = none[kind - 1];
    if (quote < noClose) continue;
    const qsizetype close = Closing(view, quote, noClose);
    if (close <= quote + 1) continue;
    if (WrittenValues::IsWritten(view.sliced(quote + 1, close - quote - 1), {}, PlaceIn(kind)))
      ProposeQuoted(text, quote + 1, close);
  }
}

void ProposeAll(const Target& target) {
  // Commands and literals read the same text: where both find one value,
  // it is taken once.
  Cleaner cleaner(target);
  cleaner.Run();
  ProposeNamedLiterals(target, cleaner.words());
  ProposeHashedLiterals(target, cleaner.words());
}

}  // namespace

void Propose(const Reading& text) {
  const QStringView view = text.Text();
  // Every shape stands after a blank, a line end, "=", ":" or "(".
  if (std::none_of(view.begin(), view.end(),
                   [](QChar c) { return c.isSpace() || c == u'=' || c == u':' || c == u'('; }))
    return;
  ProposeAll(Target(text));
}

void ProposeWords(const std::vector<CommandWord>& words) {
  if (words.size() < 2) return;
  ProposeAll(Target(words));
}

void ProposePlaced(const Reading& text) {
  Propose(text);
  ConfigCredentials::Propose(text);
  ConnectionCredentials::Propose(text);
  ProtocolCredentials::Propose(text);
  SecretContainers::ProposeManifestSecrets(text);
  SecretContainers::ProposeEmbeddedManifests(text);
}

}  // namespace CommandCredentials
