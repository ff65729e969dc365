// Views end to end: the real main window (view_probe, a process of its own
// with its own home) takes a generated input as a paste and is timed until
// its output is painted and its event loop is quiet again, side by side with
// the command-line tool a developer would run on the same file (jq, base64,
// sort -u, xmllint, Miller), also as a whole process. Keystroke cases type
// one key into an input that has settled and time the output catching up;
// they have no peer. Inputs beyond ASCII (emoji, CJK, mixed scripts with
// combining marks, NUL bytes, a line of control characters) go through the
// same views beside the ASCII ones. Change cases (a second paste of as much text, an option
// changed on a million sorted lines) time the view replacing what it already
// shows, mostly for the blocked stretch of letting the old text go; their
// peer is the same tool run once more. A case may start from a window that
// has already shown another text (what it showed decides the fonts loaded).
//
// Counters: shown_ms (output first painted), quiet_ms, blocked_ms (the
// longest stretch the event loop was held up), peak_mb, input_mb (the
// input file's size); window_mb (resident
// as the clock starts: the settled window holding the input it is about to
// be handed, so peak_mb - window_mb is what the case itself adds); peer_ms
// and peer_mb; ratio (quiet against the peer's whole run) and memory_ratio;
// unquiet (1: a case with a limit found the window still busy at it, and
// its quiet_ms is that limit).
#include "bench/support/ChildProcess.h"
#include "bench/support/DenseLines.h"
#include "bench/support/XmlCatalog.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

std::string gSelf;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

constexpr qsizetype kMB = 1024 * 1024;

// --- Inputs: generated once per size, kept in the folder. ---

using Generator = std::function<QByteArray(qsizetype size)>;

QByteArray Json(qsizetype size) {
  QByteArray out = "[";
  for (qint64 i = 0; out.size() < size; ++i) {
    if (i) out += ',';
    const QByteArray n = QByteArray::number(i + 1);
    out += R"({"id":)" + n + R"(,"name":"user )" + n + R"(","email":"user)" + n + R"(@example.com","active":)" +
           (i % 3 ? "true" : "false") + R"(,"score":)" + QByteArray::number(double(i) * 1.25 + 0.5, 'f', 2) +
           R"(,"tags":["alpha","beta","caf\u00e9"],"address":{"city":"Springfield","zip":null,"geo":[12.5,-7.25]}})";
  }
  return out + "]";
}

// Words picked at random from `words` (seeded with `seed`), wrapped into
// lines of a little over `width` bytes, until the text is `size` bytes long.
template <size_t N>
QByteArray WrappedWords(const char* const (&words)[N], unsigned seed, qsizetype size, qsizetype width) {
  std::mt19937 random(seed);
  QByteArray out;
  out.reserve(size + 100);
  qsizetype lineStart = 0;
  while (out.size() < size) {
    out += words[random() % N];
    if (out.size() - lineStart > width) {
      out += '\n';
      lineStart = out.size();
    } else {
      out += ' ';
    }
  }
  return out;
}

// Prose-like lines of words, as a pasted document.
QByteArray Words(qsizetype size) {
  static const char* const words[] = {"lorem",  "ipsum", "dolor",  "sit",     "amet",   "consectetur", "adipiscing",
                                      "elit",   "sed",   "do",     "eiusmod", "tempor", "incididunt",  "ut",
                                      "labore", "et",    "dolore", "magna",   "aliqua", "caf\xC3\xA9", "na\xC3\xAFve"};
  return WrappedWords(words, 7, size, 72);
}

// A million short lines in random order. Few of them repeat (a line is two
// random numbers), so the dedupe case measures the sort more than the dedupe.
QByteArray Lines(qsizetype count) {
  std::mt19937 random(11);
  QByteArray out;
  for (qsizetype i = 0; i < count; ++i) {
    out += "item-" + QByteArray::number(qulonglong(random() % (count * 2 / 3))) + ' ' +
           QByteArray::number(qulonglong(random() % 1000)) + '\n';
  }
  return out;
}

QByteArray Csv(qsizetype size) {
  QByteArray out = "id,name,email,score,active,city\n";
  for (qint64 i = 0; out.size() < size; ++i) {
    const QByteArray n = QByteArray::number(i);
    out += n + ",\"User, " + n + "\",user" + n + "@example.com," + QByteArray::number(double(i) * 0.5, 'f', 1) + ',' +
           (i % 2 ? "true" : "false") + ",Springfield\n";
  }
  return out;
}

// Headings, paragraphs with inline markup, lists and code, as a long README.
QByteArray Markdown(qsizetype size) {
  QByteArray out;
  for (qint64 i = 0; out.size() < size; ++i) {
    const QByteArray n = QByteArray::number(i);
    out += "## Section " + n + "\n\nSome *emphasis*, **strong text**, `code` and a [link](https://example.com/" + n +
           ").\nA second line of the paragraph.\n\n- item one\n- item two\n\n```\nlet x = " + n + ";\n```\n\n";
  }
  return out;
}

// SQL statements, one a line, as a dump of inserts and queries.
QByteArray Sql(qsizetype size) {
  QByteArray out;
  for (qint64 i = 0; out.size() < size; ++i) {
    const QByteArray n = QByteArray::number(i);
    out += i % 2 ? "insert into orders (id, customer_id, total, note) values (" + n + ", " + n + ", " + n +
                       ".50, 'note " + n + "');\n"
                 : "select o.id, c.name from orders o join customers c on c.id = o.customer_id where o.id = " + n +
                       " and c.active = 1;\n";
  }
  return out;
}

// Prose on one line: no line end in the whole text.
QByteArray OneLine(qsizetype size) { return Words(size).replace('\n', ' '); }

// A table whose second row's cell is quoted and holds the rest of the text,
// line ends included: one cell of nearly the whole size.
QByteArray QuotedCell(qsizetype size) {
  QByteArray out = "id,text\n1,\"";
  out += Words(size).replace('"', "\"\"");
  return out + "\"\n";
}

// Base64 as the base64 tool writes it (lines of 76 characters) of prose,
// about `size` bytes of it.
QByteArray Base64Lines(qsizetype size) {
  const QByteArray encoded = Words(size / 4 * 3).toBase64();
  QByteArray out;
  out.reserve(encoded.size() + encoded.size() / 76 + 1);
  for (qsizetype at = 0; at < encoded.size(); at += 76) out += encoded.mid(at, 76) + '\n';
  return out;
}

// The same records with one emoji in each (an ordinary API dump).
QByteArray EmojiJson(qsizetype size) {
  static const char* const emoji[] = {"\xF0\x9F\x98\x80", "\xF0\x9F\x8E\x89", "\xF0\x9F\x9A\x80", "\xF0\x9F\x91\x8D",
                                      "\xF0\x9F\x94\xA5", "\xF0\x9F\x92\xA1", "\xE2\x9C\x85",     "\xF0\x9F\x8C\x8D"};
  QByteArray out = "[";
  for (qint64 i = 0; out.size() < size; ++i) {
    if (i) out += ',';
    const QByteArray n = QByteArray::number(i + 1);
    out += R"({"id":)" + n + R"(,"name":"user )" + n + ' ' + emoji[i % 8] + R"(","email":"user)" + n +
           R"(@example.com","active":)" + (i % 3 ? "true" : "false") + R"(,"score":)" +
           QByteArray::number(double(i) * 1.25 + 0.5, 'f', 2) + R"(,"tags":["alpha","beta"]})";
  }
  return out + "]";
}

// Chinese, Japanese and Korean sentences in lines, as a pasted document.
QByteArray CjkProse(qsizetype size) {
  static const char* const sentences[] = {
      "\xE4\xBB\x8A\xE5\xA4\xA9\xE7\x9A\x84\xE5\xA4\xA9\xE6\xB0\x94\xE5\xBE\x88\xE5\xA5\xBD\xEF\xBC\x8C"
      "\xE6\x88\x91\xE4\xBB\xAC\xE5\x8E\xBB\xE5\x85\xAC\xE5\x9B\xAD\xE6\x95\xA3\xE6\xAD\xA5\xE3\x80\x82",
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"
      "\xE3\x82\x92\xE8\xAA\xAD\xE3\x81\xBF\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82",
      "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xEB\xAC\xB8\xEC\x9E\xA5\xEC\x9E\x85\xEB\x8B\x88\xEB\x8B\xA4.",
      "\xE6\x95\xB0\xE6\x8D\xAE 2024 \xE5\xB9\xB4\xE3\x80\x81\xE7\xAC\xAC 3 "
      "\xE5\x9B\x9B\xE5\x8D\x8A\xE6\x9C\x9F\xE3\x80\x82"};
  std::mt19937 random(5);
  QByteArray out;
  qsizetype lineStart = 0;
  while (out.size() < size) {
    out += sentences[random() % std::size(sentences)];
    if (out.size() - lineStart > 160) {
      out += '\n';
      lineStart = out.size();
    }
  }
  return out;
}

// Words of many scripts with combining marks and joined emoji, in lines.
QByteArray MixedScripts(qsizetype size) {
  static const char* const words[] = {"cafe\xCC\x81",
                                      "n\xCC\x83o",
                                      "\xCE\xB1\xCE\xB2\xCE\xB3",
                                      "\xD0\x96\xD0\xB8\xD0\xB7\xD0\xBD\xD1\x8C",
                                      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                      "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
                                      "\xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\xA4\xE0\xA4\xBE\xE0\xA4\xAC",
                                      "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA",
                                      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
                                      "\xE2\x9D\xA4\xEF\xB8\x8F",
                                      "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                                      "plain",
                                      "text"};
  return WrappedWords(words, 9, size, 100);
}

// Base64 on one line, as a pasted blob: no break opportunity in the whole
// text.
QByteArray Base64Line(qsizetype size) { return Words(size / 4 * 3).toBase64(); }

// Chinese, Japanese and Korean prose on one line.
QByteArray CjkLine(qsizetype size) { return CjkProse(size).replace('\n', ""); }

// A token whose payload is one claim of nearly the whole size.
QByteArray JwtLine(qsizetype size) {
  const QByteArray payload = "{\"sub\":\"" + QByteArray(size / 4 * 3, 'x') + "\"}";
  return "eyJhbGciOiJub25lIn0." + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) +
         ".";
}

// A cURL command of `count` header options, each name its own, one a line
// as browsers copy them.
QByteArray CurlHeaders(qsizetype count) {
  QByteArray out = "curl https://api.example.com/v1/items \\\n";
  for (qsizetype i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(i);
    out += "  -H 'X-Item-" + n + ": " + n + "' \\\n";
  }
  return out + "  -H 'Accept: */*'\n";
}

// A file of NUL bytes (a log padded after a crash, a preallocated file).
QByteArray Nuls(qsizetype size) { return QByteArray(size, '\0'); }

// One line of control characters (all but the line ends).
QByteArray ControlLine(qsizetype size) {
  QByteArray out;
  out.reserve(size);
  for (qsizetype i = 0; out.size() < size; ++i) {
    const char c = char(1 + i % 31);
    out += (c == '\n' || c == '\r') ? '\x01' : c;
  }
  return out;
}

// --- Shapes that once held the window for seconds, each beside prose of
// the same size on one line (OneLine). Each is one line, as pasted. ---

// `text` repeated (with `between` after each) to about `size` bytes.
QByteArray Repeated(const QByteArray& text, qsizetype size, const QByteArray& between = {}) {
  const QByteArray unit = text + between;
  QByteArray out;
  out.reserve(size + unit.size());
  while (out.size() < size) out += unit;
  return out;
}

const QByteArray kAcute = "\xCC\x81";  // U+0301, two bytes

// One base letter with `count` combining marks on it: one cluster of the
// whole text.
QByteArray MarkRun(qsizetype count) { return "a" + kAcute.repeated(count); }

// Bases of a thousand marks each, one after the other.
QByteArray BasesWithMarks(qsizetype size) { return Repeated("x" + kAcute.repeated(1000), size); }

// Families of four joined by zero-width joiners, one after the other.
QByteArray EmojiFamilies(qsizetype size) {
  return Repeated(
      "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D"
      "\xF0\x9F\x91\xA6",
      size);
}

// Korean words written in conjoining jamo (leading consonant, vowel, final
// consonant), three syllables a word.
QByteArray Jamo(qsizetype size) {
  return Repeated(QStringLiteral("\u1112\u1161\u11AB\u1100\u1173\u11AF\u1109\u1161\u11BC").toUtf8(), size, " ");
}

// Arabic and Hebrew words.
QByteArray RightToLeft(qsizetype size) {
  return Repeated(QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD").toUtf8(), size, " ");
}

// The text up to its `count`-th character that `counts` (code points).
template <typename Counts>
QString Cut(const QString& text, qsizetype count, const Counts& counts) {
  qsizetype seen = 0;
  for (qsizetype i = 0; i < text.size();) {
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const char32_t c = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
    if (counts(c) && ++seen > count) return text.left(i);
    i += pair ? 2 : 1;
  }
  return text;
}

QString Input(const QString& name, const Generator& make, qsizetype size) {
  const QString path = Folder().filePath(name);
  if (!QFile::exists(path)) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(make(size));
  }
  return path;
}

// A changed copy of a text beside it (PATH.changed), for the cases that
// compare two texts: every `every`-th line of it rewritten, or, in a text
// of one line, a word in its middle.
QString Changed(const QString& path, int every) {
  const QString changed = path + ".changed";
  if (!QFile::exists(changed)) {
    QFile in(path), out(changed);
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
      QByteArray text = in.readAll();
      if (!text.contains('\n')) {
        text.insert(text.size() / 2, "changed ");
      } else {
        QList<QByteArray> lines = text.split('\n');
        for (qsizetype k = 0; k < lines.size(); k += every) lines[k] = "changed " + QByteArray::number(k);
        text = lines.join('\n');
      }
      out.write(text);
    }
  }
  return changed;
}

// The copy of a one-line text of one-byte characters with its middle one
// changed beside it (PATH.changed): two sides that differ in one character.
QString OneCharacterChanged(const QString& path) {
  const QString changed = path + ".changed";
  if (!QFile::exists(changed)) {
    QFile in(path), out(changed);
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
      QByteArray text = in.readAll();
      char& middle = text[text.size() / 2];
      middle = middle == 'x' ? 'y' : 'x';
      out.write(text);
    }
  }
  return changed;
}

// --- Running both sides. ---

struct Probed {
  bool ok = false;
  double shownMs = 0, quietMs = 0, blockedMs = 0;
  long peakKilobytes = 0;
  long windowKilobytes = 0;  // 0: a probe that does not report it
  bool unquiet = false;      // not quiet within the case's limit
};

Probed RunProbe(const char* probeCase, const QString& input, const QString& before, int unquietAfterSeconds) {
  const QString home = Folder().filePath("home");
  QDir().mkpath(home);
  const QString result = Folder().filePath("probe.txt");
  QFile::remove(result);
  ChildProcess::Options options = ChildProcess::Quiet();
  const std::string h = home.toStdString();
  options.environment = {"HOME=" + h,
                         "XDG_CONFIG_HOME=" + h + "/.config",
                         "XDG_DATA_HOME=" + h + "/.local/share",
                         "XDG_CACHE_HOME=" + h + "/.cache",
                         "XDG_RUNTIME_DIR=" + h + "/run",
                         "QT_QPA_PLATFORM=offscreen",
                         "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-first-run",
                         "QTWEBENGINE_DISABLE_SANDBOX=1",
                         "LC_ALL=en_US.UTF-8"};
  QDir().mkpath(home + "/run");
  QFile::setPermissions(home + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  Probed probed;
  std::vector<std::string> arguments{VIEW_PROBE};
  if (unquietAfterSeconds > 0) {
    arguments.push_back("--unquiet-after");
    arguments.push_back(std::to_string(unquietAfterSeconds));
  }
  arguments.insert(arguments.end(), {probeCase, input.toStdString(), result.toStdString()});
  if (!before.isEmpty()) arguments.push_back(before.toStdString());
  if (!ChildProcess::Spawn(arguments, options).ok) return probed;
  if (FILE* file = std::fopen(result.toStdString().c_str(), "r")) {
    int unquiet = 0;
    probed.ok = std::fscanf(file, "%lf %lf %lf %ld %ld %d", &probed.shownMs, &probed.quietMs, &probed.blockedMs,
                            &probed.peakKilobytes, &probed.windowKilobytes, &unquiet) >= 4;
    probed.unquiet = unquiet != 0;
    std::fclose(file);
  }
  return probed;
}

ChildProcess::Run RunPeer(const QStringList& command) {
  std::vector<std::string> arguments;
  for (const QString& part : command) arguments.push_back(part.toStdString());
  return ChildProcess::Measure(gSelf, Folder().filePath("measure.txt").toStdString(), arguments);
}

// A peer run through the shell so that its exit code does not count: jq
// refuses text that is not JSON and diff exits with 1 when files differ,
// yet each has done the whole of its work by then.
QStringList AnyExit(const QStringList& command) {
  return QStringList{"sh", "-c", "\"$@\" >/dev/null 2>&1; exit 0", "sh"} + command;
}

// The program a peer runs (through the shell or not).
QString Program(const QStringList& peer) {
  return peer.size() > 4 && peer[0] == "sh" && peer[3] == "sh" ? peer[4] : peer.value(0);
}

struct Spec {
  const char* probeCase;
  QString input;
  QStringList peer;  // empty: no peer
  // A text the tool takes and settles with before the case begins (what
  // the window showed before decides which fonts it has loaded).
  QString before = {};
  // Not quiet this long, settling or after the input, the case reports what
  // it measured and says so; 0: the probe's own limit, past which it fails.
  int unquietAfterSeconds = 0;
};

void RunCase(benchmark::State& state, const Spec& spec) {
  Probed total;
  ChildProcess::Run peer;
  // A missing peer leaves the view's own figures standing, and says so.
  const bool peerMissing = !spec.peer.isEmpty() && QStandardPaths::findExecutable(Program(spec.peer)).isEmpty();
  const bool runPeer = !spec.peer.isEmpty() && !peerMissing;
  for (auto _ : state) {
    const Probed probed = RunProbe(spec.probeCase, spec.input, spec.before, spec.unquietAfterSeconds);
    if (!probed.ok) {
      state.SkipWithError("the probe failed");
      return;
    }
    if (runPeer) {
      const ChildProcess::Run run = RunPeer(spec.peer);
      if (!run.ok) {
        state.SkipWithError(("the peer failed: " + spec.peer.join(' ')).toStdString().c_str());
        return;
      }
      peer.wallMs += run.wallMs;
      peer.peakKilobytes = std::max(peer.peakKilobytes, run.peakKilobytes);
    }
    state.SetIterationTime(probed.quietMs / 1000.0);
    total.shownMs += probed.shownMs;
    total.quietMs += probed.quietMs;
    total.blockedMs = std::max(total.blockedMs, probed.blockedMs);
    total.peakKilobytes = std::max(total.peakKilobytes, probed.peakKilobytes);
    total.windowKilobytes = std::max(total.windowKilobytes, probed.windowKilobytes);
    total.unquiet = total.unquiet || probed.unquiet;
  }
  const auto average = [](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
  state.counters["shown_ms"] = average(total.shownMs);
  state.counters["quiet_ms"] = average(total.quietMs);
  state.counters["blocked_ms"] = total.blockedMs;
  state.counters["peak_mb"] = double(total.peakKilobytes) / 1024;
  state.counters["input_mb"] = double(QFileInfo(spec.input).size()) / kMB;
  state.counters["window_mb"] = double(total.windowKilobytes) / 1024;
  std::string label;
  if (total.unquiet) {
    state.counters["unquiet"] = 1;
    label = "not quiet within " + std::to_string(spec.unquietAfterSeconds) + " s";
  }
  if (peerMissing)
    label +=
        (label.empty() ? "" : "; ") +
        (Program(spec.peer) + " is not installed, no ratio (make bench installs it, see bench/packages)").toStdString();
  if (!label.empty()) state.SetLabel(label);
  if (runPeer) {
    state.counters["peer_ms"] = average(peer.wallMs);
    state.counters["peer_mb"] = double(peer.peakKilobytes) / 1024;
    state.counters["ratio"] = peer.wallMs > 0 ? total.quietMs / peer.wallMs : 0;
    state.counters["memory_ratio"] = peer.peakKilobytes > 0 ? double(total.peakKilobytes) / peer.peakKilobytes : 0;
  }
}

void Register(const char* name, Spec spec) {
  benchmark::RegisterBenchmark(name, [spec](benchmark::State& state) { RunCase(state, spec); })
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

// A case of the shapes that once held the window for good: one that is
// still not quiet after a while reports what it measured by then, instead
// of holding the whole run for minutes.
void RegisterShape(const std::string& name, Spec spec) {
  spec.unquietAfterSeconds = 10;
  Register(("Shapes/" + name).c_str(), std::move(spec));
}

void RegisterAll() {
  const QString json10 = Input("document-10mb.json", Json, 10 * kMB);
  const QString json1 = Input("document-1mb.json", Json, 1 * kMB);
  const QString json40 = Input("document-40mb.json", Json, 40 * kMB);
  const QString text10 = Input("text-10mb.txt", Words, 10 * kMB);
  const QString lines = Input("lines-1m.txt", Lines, 1000000);
  const QString xml10 = Input("document-10mb.xml", XmlCatalog, 10 * kMB);
  const QString csv10 = Input("table-10mb.csv", Csv, 10 * kMB);
  const QString text1 = Input("text-1mb.txt", Words, 1 * kMB);
  const QString markdown1 = Input("document-1mb.md", Markdown, 1 * kMB);
  const QString base64Text10 = Input("base64-10mb.txt", Base64Lines, 10 * kMB);

  Register("JSONFormatter/10MB_one_line", {"json", json10, {"jq", ".", json10}});
  Register("JSONFormatter/40MB_one_line", {"json", json40, {"jq", ".", json40}});
  Register("JSONFormatter/keystroke_10MB", {"json-key", json10, {}});
  Register("JSONFormatter/keystroke_1MB", {"json-key", json1, {}});
  Register("Base64/encode_10MB", {"base64", text10, {"base64", "-w0", text10}});
  Register("Base64/second_paste_10MB", {"base64-again", text10, {"base64", "-w0", text10}});
  Register("Base64/decode_10MB", {"base64-decode", base64Text10, {"base64", "-d", base64Text10}});
  Register("LineSort/dedupe_1M_lines", {"linesort", lines, {"sort", "-u", lines}});
  Register("LineSort/second_paste_1M_lines", {"linesort-again", lines, {"sort", "-u", lines}});
  Register("LineSort/ignore_case_1M_lines", {"linesort-option", lines, {"sort", "-uf", lines}});
  Register("XMLFormatter/10MB", {"xml", xml10, {"xmllint", "--format", xml10}});
  Register("JSONandCSV/csv_to_json_10MB", {"csv", csv10, {"mlr", "--icsv", "--ojson", "cat", csv10}});
  Register("RegExpTester/keystroke_1MB", {"regexp-key", text1, {}});

  // A 10 MB text handed to the views that once held the window for most of
  // a second or more on it: the longest hold (blocked_ms) is the figure.
  // The RegExp Tester refuses 10 MB of prose (past its 8 million
  // characters) and takes 7 MB of it, or 10 MB of Chinese, Japanese and
  // Korean.
  const QString jsonToCsv = QStringLiteral(
      "import sys, json, csv\n"
      "rows = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "out = csv.writer(sys.stdout)\n"
      "out.writerow(rows[0].keys())\n"
      "for row in rows: out.writerow(row.values())\n");
  const QString upper =
      QStringLiteral("import sys; sys.stdout.write(open(sys.argv[1], encoding='utf-8').read().upper())");
  const QString entities = QStringLiteral(
      "import sys, html; sys.stdout.buffer.write(html.escape(open(sys.argv[1], encoding='utf-8').read())"
      ".encode('ascii', 'xmlcharrefreplace'))");
  const QString text7 = Input("text-7mb.txt", Words, 7 * kMB);
  const QString cjk10 = Input("cjk-10mb.txt", CjkProse, 10 * kMB);
  Register("Paste10MB/JSONandCSV_json_to_csv", {"json-csv", json10, {"python3", "-c", jsonToCsv, json10}});
  Register("Paste10MB/JSONandCSV_csv_to_json", {"csv", csv10, {"mlr", "--icsv", "--ojson", "cat", csv10}});
  Register("Paste10MB/RegExpTester_refused", {"regexp", text10, {"grep", "-oE", "[a-z]+", text10}});
  Register("Paste10MB/RegExpTester_7MB", {"regexp", text7, {"grep", "-oE", "[a-z]+", text7}});
  Register("Paste10MB/RegExpTester_cjk", {"regexp", cjk10, AnyExit({"grep", "-oE", "[a-z]+", cjk10})});
  Register("Paste10MB/Base64_decode", {"base64-decode", base64Text10, {"base64", "-d", base64Text10}});
  Register("Paste10MB/StringCaseConverter_upper", {"case-upper", text10, {"python3", "-c", upper, text10}});
  Register("Paste10MB/StringCaseConverter_snake", {"case-snake", text10, {}});
  Register("Paste10MB/XMLFormatter", {"xml", xml10, {"xmllint", "--format", xml10}});
  Register("Paste10MB/HTMLEntities_encode", {"entities", text10, {"python3", "-c", entities, text10}});
  // The same texts pasted with Ctrl+V into the input box, where the box's
  // own insertion of the text is part of the case (no peer: the peers are
  // above).
  Register("Paste10MB/JSONandCSV_json_to_csv_ctrl_v", {"json-csv-paste", json10, {}});
  Register("Paste10MB/JSONandCSV_csv_to_json_ctrl_v", {"csv-paste", csv10, {}});
  Register("Paste10MB/RegExpTester_7MB_ctrl_v", {"regexp-paste", text7, {}});
  Register("Paste10MB/Base64_decode_ctrl_v", {"base64-decode-paste", base64Text10, {}});
  Register("Paste10MB/StringCaseConverter_upper_ctrl_v", {"case-upper-paste", text10, {}});
  Register("Paste10MB/XMLFormatter_ctrl_v", {"xml-paste", xml10, {}});
  Register("Paste10MB/HTMLEntities_encode_ctrl_v", {"entities-paste", text10, {}});

  // Text beyond ASCII, beside the ASCII cases above: the same views must
  // keep up with emoji, CJK, marks, NUL and control characters.
  const QString emoji10 = Input("emoji-10mb.json", EmojiJson, 10 * kMB);
  const QString emoji1 = Input("emoji-1mb.json", EmojiJson, 1 * kMB);
  const QString nul5 = Input("nul-5mb.bin", Nuls, 5 * kMB);
  Register("JSONFormatter/10MB_one_line_emoji", {"json", emoji10, {"jq", ".", emoji10}});
  Register("JSONFormatter/keystroke_10MB_emoji", {"json-key", emoji10, {}});
  Register("JSONFormatter/keystroke_1MB_emoji", {"json-key", emoji1, {}});
  Register("JSONFormatter/5MB_nul", {"json", nul5, AnyExit({"jq", ".", nul5})});
  Register("TextDiff/5MB_nul", {"diff", nul5, AnyExit({"diff", "-a", nul5, "/dev/null"})});
  const struct {
    const char* name;
    QString path;
  } others[] = {
      {"emoji", emoji10},
      {"cjk", Input("cjk-10mb.txt", CjkProse, 10 * kMB)},
      {"mixed_scripts", Input("mixed-10mb.txt", MixedScripts, 10 * kMB)},
      {"nul", Input("nul-10mb.bin", Nuls, 10 * kMB)},
      {"control_line", Input("control-10mb.txt", ControlLine, 10 * kMB)},
  };
  for (const auto& input : others) {
    const QString& path = input.path;
    const std::string name(input.name);
    if (name != "emoji") Register(("JSONFormatter/10MB_" + name).c_str(), {"json", path, AnyExit({"jq", ".", path})});
    Register(("Base64/encode_10MB_" + name).c_str(), {"base64", path, {"base64", "-w0", path}});
    Register(("JSONandCSV/csv_to_json_10MB_" + name).c_str(),
             {"csv", path, AnyExit({"mlr", "--icsv", "--ojson", "cat", path})});
    Register(("TextDiff/10MB_" + name).c_str(), {"diff", path, AnyExit({"diff", "-a", path, "/dev/null"})});
  }
  Register("MarkdownPreview/keystroke_1MB", {"markdown-key", markdown1, {}});

  // Text Diff: lines against an empty side (the original box takes the
  // text), two lists of 2,000 lines (the most the comparison takes), and two
  // 500 KB texts of one line each, the changed one in the box first.
  Register("TextDiff/lines_1MB_vs_empty", {"textdiff", text1, AnyExit({"diff", text1, "/dev/null"})});
  Register("TextDiff/lines_10MB_vs_empty", {"textdiff", text10, AnyExit({"diff", text10, "/dev/null"})});
  const QString lines2000 = Input(
      "lines-2000.txt",
      [](qsizetype count) {
        QList<QByteArray> lines = Words(count * 100).split('\n');
        lines.resize(count);
        return lines.join('\n') + '\n';
      },
      2000);
  const QString lines2000Changed = Changed(lines2000, 7);
  Register("TextDiff/2000_by_2000_lines", {"textdiff-pair", lines2000, AnyExit({"diff", lines2000, lines2000Changed})});
  const QString line500 = Input("one-line-500kb.json", OneLine, 500 * 1024);
  const QString line500Changed = Changed(line500, 0);
  Register("TextDiff/two_500KB_one_line", {"textdiff-pair", line500, AnyExit({"diff", line500, line500Changed})});

  // Pastes of the file limit's size, for the longest block and the memory
  // they take beside the input's own size (input_mb); the peer, where there
  // is one, is the tool a developer would run on the same file. A generator
  // ends past the size it is asked for by up to one record, and a paste one
  // byte past the limit is refused, so the 50 MB inputs stop a little short
  // of it; the 100 MB paste measures the refusal.
  const qsizetype limit = 50 * kMB - 1024;
  const QString csv100 = Input("quoted-cell-100mb.csv", QuotedCell, 100 * kMB);
  const QString csv50 = Input("quoted-cell-50mb.csv", QuotedCell, limit);
  const QString oneLine50 = Input("one-line-50mb.txt", OneLine, limit);
  const QString text50 = Input("text-50mb.txt", Words, limit);
  const QString sql50 = Input("script-50mb.sql", Sql, limit);
  const QString markdown50 = Input("document-50mb.md", Markdown, limit);
  const QString json50 = Input("document-50mb.json", Json, limit);
  Register("BigPaste/JSONandCSV_quoted_cell_100MB", {"csv", csv100, {"mlr", "--icsv", "--ojson", "cat", csv100}});
  Register("BigPaste/JSONandCSV_quoted_cell_50MB", {"csv", csv50, {"mlr", "--icsv", "--ojson", "cat", csv50}});
  Register("BigPaste/TextDiff_one_line_50MB", {"textdiff", oneLine50, AnyExit({"diff", oneLine50, "/dev/null"})});
  Register("BigPaste/TextDiff_lines_50MB", {"textdiff", text50, AnyExit({"diff", text50, "/dev/null"})});
  // No peer: sqlformat grows faster than the script (33 s for 1 MB of it,
  // 280 s for 4 MB) and would take hours here; bench_sql sets the two side
  // by side at sizes it finishes.
  Register("BigPaste/SQLFormatter_50MB", {"sql", sql50, {}});
  Register("BigPaste/MarkdownPreview_50MB", {"markdown", markdown50, {"cmark", markdown50}});
  Register("BigPaste/RegExpTester_50MB", {"regexp", text50, {"grep", "-oE", "[a-z]+", text50}});
  Register("BigPaste/JSONViewer_50MB", {"jsonviewer", json50, {"jq", ".", json50}});
  Register("BigPaste/PasteAndDetect_50MB", {"detect", oneLine50, {}});

  // One unbroken 1 MB line pasted with Ctrl+V into a tool's box, for the
  // longest block of the window: such a line once cost seconds to lay out
  // in a text box. The peer, where there is one, is the tool a developer
  // would run on the same file.
  const QString base64Line1 = Input("base64-line-1mb.txt", Base64Line, 1 * kMB);
  const QString cjkLine1 = Input("cjk-line-1mb.txt", CjkLine, 1 * kMB);
  const QString jwtLine1 = Input("jwt-line-1mb.txt", JwtLine, 1 * kMB);
  Register("LongLine/HashGenerator_1MB", {"hash-line", base64Line1, {"sha256sum", base64Line1}});
  Register("LongLine/JWTDebugger_1MB", {"jwt-line", jwtLine1, {}});
  Register("LongLine/URLTools_1MB", {"url-line", base64Line1, {}});
  Register("LongLine/URLTools_1MB_cjk", {"url-line", cjkLine1, {}});
  Register("LongLine/Barcodes_1MB", {"barcode-line", base64Line1, {}});
  Register("LongLine/HTMLEntities_1MB_cjk", {"entities-line", cjkLine1, {}});
  Register("LongLine/BackslashEscape_1MB_cjk", {"backslash-line", cjkLine1, {}});

  // Shapes that once held the window for seconds, one line each, beside
  // prose of the same size on one line: pasted into Hash Generator and URL
  // Tools, and given to Text Diff against an empty side. A key typed at the
  // end once the text has settled, in Hash Generator (which hashes the whole
  // text again on each key) for every shape, in URL Tools for a few.
  const QString oneLine1 = Input("one-line-1mb.txt", OneLine, 1 * kMB);
  const QString oneLine2 = Input("one-line-2mb.txt", OneLine, 2 * kMB);
  const struct {
    const char* name;
    QString path;
  } shapes[] = {
      {"ascii_2MB", oneLine2},
      {"mark_run_2MB", Input("mark-run-1m.txt", MarkRun, 1000000)},
      {"x_1000_marks_2MB", Input("x-1000-marks-2mb.txt", BasesWithMarks, 2 * kMB)},
      {"ascii_1MB", oneLine1},
      {"emoji_families_1MB", Input("emoji-families-1mb.txt", EmojiFamilies, 1 * kMB)},
      {"jamo_1MB", Input("jamo-1mb.txt", Jamo, 1 * kMB)},
      {"right_to_left_1MB", Input("right-to-left-1mb.txt", RightToLeft, 1 * kMB)},
  };
  const QString percentEncode = QStringLiteral(
      "import sys, urllib.parse; sys.stdout.write(urllib.parse.quote(open(sys.argv[1], encoding='utf-8').read()))");
  for (const auto& shape : shapes) {
    const QString& path = shape.path;
    const std::string name(shape.name);
    RegisterShape("HashGenerator_" + name, {"hash-line", path, {"sha256sum", path}});
    RegisterShape("HashGenerator_keystroke_" + name, {"hash-key", path, {}});
    RegisterShape("URLTools_" + name, {"url-line", path, {"python3", "-c", percentEncode, path}});
    if (name == "ascii_1MB" || name == "mark_run_2MB" || name == "emoji_families_1MB")
      RegisterShape("URLTools_keystroke_" + name, {"url-key", path, {}});
    RegisterShape("TextDiff_" + name, {"diff", path, AnyExit({"diff", "-a", path, "/dev/null"})});
  }

  // Lines dense with what is costly to measure (random flags, random emoji
  // sequences, words in ten scripts, words among bidi controls), 1 MB each
  // beside ASCII of the same size: pasted into Hash Generator (a wrapping
  // area) and handed to JSON Formatter (a code editor that scrolls
  // sideways), then a key typed at the end, and the window resized, each
  // once the text has settled.
  const auto dense = [](DenseLines::Kind kind) {
    return [kind](qsizetype size) { return DenseLines::Make(kind, size).toUtf8(); };
  };
  const struct {
    const char* name;
    QString path;
  } denseLines[] = {
      {"ascii_1MB", oneLine1},
      {"random_flags_1MB", Input("random-flags-1mb.txt", dense(DenseLines::Kind::Flags), 1 * kMB)},
      {"random_emoji_1MB", Input("random-emoji-1mb.txt", dense(DenseLines::Kind::Emoji), 1 * kMB)},
      {"ten_scripts_1MB", Input("ten-scripts-1mb.txt", dense(DenseLines::Kind::TenScripts), 1 * kMB)},
      {"bidi_controls_1MB", Input("bidi-controls-1mb.txt", dense(DenseLines::Kind::Bidi), 1 * kMB)},
  };
  for (const auto& line : denseLines) {
    const QString& path = line.path;
    const std::string name(line.name);
    if (name != "ascii_1MB") {
      RegisterShape("HashGenerator_" + name, {"hash-line", path, {"sha256sum", path}});
      RegisterShape("HashGenerator_keystroke_" + name, {"hash-key", path, {}});
    }
    RegisterShape("HashGenerator_resize_" + name, {"hash-resize", path, {}});
    RegisterShape("JSONFormatter_" + name, {"json", path, AnyExit({"jq", ".", path})});
    RegisterShape("JSONFormatter_keystroke_" + name, {"json-key-end", path, {}});
    RegisterShape("JSONFormatter_resize_" + name, {"json-resize", path, {}});
  }

  // Pasted with Ctrl+V into JSON Formatter's input: 100,000 random emoji
  // with the joiners, skin tones and variation selectors between them, and
  // 600,000 characters of words in ten scripts, beside ASCII prose of about
  // the same size (the two pastes' sizes in bytes): the longest block is
  // the figure. (An emoji is a pictograph; skin tones are modifiers.)
  const auto pictograph = [](char32_t c) {
    return (c >= 0x1F300 && c <= 0x1F9FF && (c < 0x1F3FB || c > 0x1F3FF)) || (c >= 0x2600 && c <= 0x27BF);
  };
  const auto denseCut = [](DenseLines::Kind kind, qsizetype bytes, const auto& keep) {
    return [kind, bytes, keep](qsizetype count) { return Cut(DenseLines::Make(kind, bytes), count, keep).toUtf8(); };
  };
  const struct {
    const char* name;
    QString path;
  } pastes[] = {
      {"100k_random_emoji", Input("random-emoji-100k.txt", denseCut(DenseLines::Kind::Emoji, kMB, pictograph), 100000)},
      {"ascii_600KB", Input("one-line-600kb.txt", OneLine, 600 * 1024)},
      {"600k_chars_ten_scripts",
       Input("ten-scripts-600k.txt", denseCut(DenseLines::Kind::TenScripts, 2 * kMB, [](char32_t) { return true; }),
             600000)},
      {"ascii_1200KB", Input("one-line-1200kb.txt", OneLine, 1200 * 1024)},
  };
  for (const auto& paste : pastes) {
    const QString& path = paste.path;
    RegisterShape(std::string("JSONFormatter_paste_") + paste.name, {"json-paste", path, AnyExit({"jq", ".", path})});
  }

  // Text Diff with one long line on both sides that differ in one
  // character, of control characters beside prose, and a key typed at the
  // end of the original once the comparison has settled.
  const QString oneLine10 = Input("one-line-10mb.txt", OneLine, 10 * kMB);
  const struct {
    const char* name;
    QString path;
  } pairs[] = {
      {"control_line_1MB", Input("control-line-1mb.txt", ControlLine, 1 * kMB)},
      {"ascii_line_1MB", oneLine1},
      {"control_line_10MB", Input("control-10mb.txt", ControlLine, 10 * kMB)},
      {"ascii_line_10MB", oneLine10},
  };
  for (const auto& pair : pairs) {
    const QString& path = pair.path;
    const QString changed = OneCharacterChanged(path);
    const std::string name(pair.name);
    RegisterShape("TextDiff_pair_" + name, {"textdiff-pair", path, AnyExit({"diff", "-a", path, changed})});
  }
  RegisterShape("TextDiff_keystroke_control_line_1MB", {"textdiff-key", pairs[0].path, {}});
  RegisterShape("TextDiff_keystroke_ascii_line_1MB", {"textdiff-key", oneLine1, {}});

  // JSON Formatter given 5 MB of NUL after it has shown 10 MB of emoji JSON
  // (its emoji font loaded), beside the same after ASCII JSON and 5 MB of
  // prose after the emoji; then a key typed at the end of it.
  const QString oneLine5 = Input("one-line-5mb.txt", OneLine, 5 * kMB);
  RegisterShape("JSONFormatter_5MB_nul_after_10MB_emoji", {"json", nul5, AnyExit({"jq", ".", nul5}), emoji10});
  RegisterShape("JSONFormatter_5MB_nul_after_10MB_ascii", {"json", nul5, AnyExit({"jq", ".", nul5}), json10});
  RegisterShape("JSONFormatter_5MB_ascii_after_10MB_emoji",
                {"json", oneLine5, AnyExit({"jq", ".", oneLine5}), emoji10});
  RegisterShape("JSONFormatter_keystroke_5MB_nul_after_10MB_emoji", {"json-key-end", nul5, {}, emoji10});
  RegisterShape("JSONFormatter_keystroke_5MB_ascii_after_10MB_emoji", {"json-key-end", oneLine5, {}, emoji10});

  // A command of 300,000 header options handed to cURL to Code, written as
  // JavaScript and as Go (whose code adds a header given again). No peer:
  // curl's own command-to-code (--libcurl, from a configuration file of the
  // same headers) took 200 s over them here, so the figures stand alone.
  const QString curl300k = Input("curl-300k-headers.txt", CurlHeaders, 300000);
  Register("CurlToCode/300k_headers", {"curl-code", curl300k, {}});
  Register("CurlToCode/300k_headers_go", {"curl-code-go", curl300k, {}});
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto code = ChildProcess::MeasureMode(argc, argv)) return *code;
  gSelf = argv[0];
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
