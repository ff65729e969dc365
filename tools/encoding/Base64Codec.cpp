#include "tools/encoding/Base64Codec.h"

#include "base/LargeBuffers.h"
#include "base/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <latch>
#include <thread>
#include <vector>
#include <type_traits>

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inputs reach 50 MB, so both directions work on whole groups through
// lookup tables instead of character by character.

// Two output characters for every 12 bits of input, packed little end
// first in the output's own width: Out is char16_t (a QString's units) or
// char (one byte a character, as the editor's store holds ASCII).
template <class Out>
struct PairTable {
  using Pair = std::conditional_t<sizeof(Out) == 2, char32_t, char16_t>;
  std::array<Pair, 4096> pairs{};
  explicit PairTable(const char* alphabet) {
    constexpr int shift = 8 * sizeof(Out);
    for (int i = 0; i < 4096; ++i)
      pairs[i] = Pair(Pair(Out(alphabet[i >> 6])) | (Pair(Out(alphabet[i & 63])) << shift));
  }
};

template <class Out>
const PairTable<Out>& Pairs(bool urlSafe) {
  static const PairTable<Out> standard(kStandard);
  static const PairTable<Out> url(kUrlSafe);
  return urlSafe ? url : standard;
}

// Writes the four characters of each of `groups` groups of three bytes;
// returns where the output goes on.
template <class Out>
Out* EncodeGroups(const unsigned char* in, qsizetype groups, Out* o, bool urlSafe) {
  const auto& pairs = Pairs<Out>(urlSafe).pairs;
  constexpr size_t pairBytes = 2 * sizeof(Out);
  for (qsizetype g = 0; g < groups; ++g, in += 3, o += 4) {
    const unsigned v = (unsigned(in[0]) << 16) | (unsigned(in[1]) << 8) | in[2];
    const auto hi = pairs[v >> 12];
    const auto lo = pairs[v & 0xFFF];
    std::memcpy(o, &hi, pairBytes);
    std::memcpy(o + 2, &lo, pairBytes);
  }
  return o;
}

// The last one or two bytes (`rest`, 0 writes nothing): padded with "=" in
// the standard alphabet, left short in the URL-safe one.
template <class Out>
void EncodeTail(const unsigned char* in, int rest, Out* o, bool urlSafe) {
  if (rest == 0) return;
  const char* alphabet = urlSafe ? kUrlSafe : kStandard;
  const unsigned v = (unsigned(in[0]) << 16) | (rest == 2 ? unsigned(in[1]) << 8 : 0);
  o[0] = Out(alphabet[v >> 18]);
  o[1] = Out(alphabet[(v >> 12) & 63]);
  if (rest == 2) o[2] = Out(alphabet[(v >> 6) & 63]);
  if (!urlSafe) {
    if (rest == 1) o[2] = Out('=');
    o[3] = Out('=');
  }
}

template <class Out>
void EncodeBytes(const QByteArray& bytes, bool urlSafe, Out* o) {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  o = EncodeGroups(in, n / 3, o, urlSafe);
  EncodeTail(in + n / 3 * 3, int(n % 3), o, urlSafe);
}

// Where a text may be cut without splitting a surrogate pair: at `at` or
// just after it.
qsizetype CutAt(QStringView text, qsizetype at) {
  if (at > 0 && at < text.size() && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()) ++at;
  return at;
}

// The encoding of the text's UTF-8 bytes, which are made a piece at a time
// and encoded at once: the UTF-8 of a 50 MB text is never held whole. Up to
// two bytes that do not fill a group wait for the next piece.
// A part of a longer text (see EncodeTextTo) leaves out its first `skip`
// bytes, which end a group of the part before it, and ends its own last
// group with the first bytes of `following`, the text after it; the last
// part (`following` empty) ends with the tail.
template <class Out>
void EncodeUtf8Of(QStringView text, bool urlSafe, Out* o, int skip = 0, QStringView following = {}) {
  constexpr qsizetype kPiece = 32 * 1024;
  unsigned char waiting[3];
  int waitingCount = 0;
  for (qsizetype at = 0; at < text.size();) {
    qsizetype take = std::min(kPiece, text.size() - at);
    // A surrogate pair stays in one piece: split, its halves would convert
    // as two lone surrogates.
    if (at + take < text.size() && text[at + take - 1].isHighSurrogate()) --take;
    const QByteArray piece = text.sliced(at, take).toUtf8();
    at += take;
    const auto* in = reinterpret_cast<const unsigned char*>(piece.constData());
    qsizetype left = piece.size();
    for (; skip > 0 && left > 0; --skip, --left) ++in;
    while (waitingCount > 0 && waitingCount < 3 && left > 0) {
      waiting[waitingCount++] = *in++;
      --left;
    }
    if (waitingCount == 3) {
      o = EncodeGroups(waiting, 1, o, urlSafe);
      waitingCount = 0;
    }
    o = EncodeGroups(in, left / 3, o, urlSafe);
    in += left / 3 * 3;
    for (qsizetype k = 0; k < left % 3; ++k) waiting[waitingCount++] = in[k];
  }
  if (waitingCount == 0 || following.isEmpty()) {
    EncodeTail(waiting, waitingCount, o, urlSafe);
    return;
  }
  // Two code points give at least the two bytes a group can lack.
  const QByteArray head = following.first(CutAt(following, std::min<qsizetype>(2, following.size()))).toUtf8();
  for (qsizetype k = 0; waitingCount < 3 && k < head.size(); ++k) waiting[waitingCount++] = head[k];
  EncodeGroups(waiting, 1, o, urlSafe);
}

constexpr signed char kSkip = -2;     // space, tab, line feed, carriage return
constexpr signed char kInvalid = -1;  // anything else outside the alphabets

// The value of each ASCII character: both alphabets are accepted.
struct DecodeTable {
  std::array<signed char, 128> values{};
  DecodeTable() {
    values.fill(kInvalid);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kStandard[i])] = static_cast<signed char>(i);
    values['-'] = 62;
    values['_'] = 63;
    for (char c : {' ', '\t', '\n', '\r'}) values[static_cast<unsigned char>(c)] = kSkip;
  }
  signed char operator()(char16_t c) const { return c < 128 ? values[c] : kInvalid; }
};

const DecodeTable& Values() {
  static const DecodeTable table;
  return table;
}

bool IsIgnoredSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsStandardOrPadding(char16_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
}

// A stretch of the text decoded: how many alphabet characters it took,
// where its bytes end, how many sextets its last group had when the text
// ran out (0 when it ended on a whole group), and the first character
// outside the alphabets (-1: none).
struct DecodedRange {
  qint64 accepted = 0;
  unsigned char* out = nullptr;
  int open = 0;
  qsizetype bad = -1;
};

void PutGroup(unsigned group, unsigned char*& out) {
  out[0] = static_cast<unsigned char>(group >> 16);
  out[1] = static_cast<unsigned char>(group >> 8);
  out[2] = static_cast<unsigned char>(group);
  out += 3;
}

// Decodes s[from, to) into `out`, leaving out its first `skip` alphabet
// characters (they end a group that starts before `from`). A group still
// open at `to` takes its missing characters from those after it, up to
// `end`; open at `end`, it is the text's short last group. Stops at the
// first character outside the alphabets.
DecodedRange DecodeRange(const char16_t* s, qsizetype from, qsizetype to, qsizetype end, int skip, unsigned char* out) {
  const DecodeTable& values = Values();
  DecodedRange range;
  unsigned group = 0;  // sextets gathered so far
  int count = 0;       // how many of them (0 to 3)
  qsizetype i = from;
  for (; skip > 0 && i < to; ++i) {
    const signed char value = values(s[i]);
    if (value == kInvalid) {
      range.bad = i;
      return range;
    }
    if (value >= 0) {
      --skip;
      ++range.accepted;
    }
  }
  while (i < to) {
    // The common case: four alphabet characters in a row, at a group start.
    if (count == 0 && i + 4 <= to) {
      const signed char a = values(s[i]), b = values(s[i + 1]), c = values(s[i + 2]), d = values(s[i + 3]);
      if ((a | b | c | d) >= 0) {
        PutGroup((unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d), out);
        range.accepted += 4;
        i += 4;
        continue;
      }
    }
    const signed char value = values(s[i]);
    if (value == kInvalid) {
      range.bad = i;
      return range;
    }
    ++i;
    if (value == kSkip) continue;
    group = (group << 6) | unsigned(value);
    ++range.accepted;
    if (++count == 4) {
      PutGroup(group, out);
      group = 0;
      count = 0;
    }
  }
  // Beyond `to` only what this part's last group lacks; those characters
  // are not this part's to count.
  for (; count > 0 && i < end; ++i) {
    const signed char value = values(s[i]);
    if (value == kInvalid) {
      range.bad = i;
      return range;
    }
    if (value == kSkip) continue;
    group = (group << 6) | unsigned(value);
    if (++count == 4) {
      PutGroup(group, out);
      group = 0;
      count = 0;
    }
  }
  // A short last group stands for one or two bytes; its spare bits are ignored.
  if (count == 2) {
    *out++ = static_cast<unsigned char>(group >> 4);
  } else if (count == 3) {
    *out++ = static_cast<unsigned char>(group >> 10);
    *out++ = static_cast<unsigned char>(group >> 2);
  }
  range.open = count;
  range.out = out;
  return range;
}

// How many alphabet characters s[from, to) holds before its first
// character outside the alphabets (-1: none).
struct Counted {
  qint64 accepted = 0;
  qsizetype bad = -1;
};

Counted CountRange(const char16_t* s, qsizetype from, qsizetype to) {
  const DecodeTable& values = Values();
  Counted counted;
  qsizetype skipped = 0;
  // Blocks without a stray character are counted without a branch; a
  // block with one is looked at again to find it.
  constexpr qsizetype kBlock = 256;
  qsizetype i = from;
  for (; i + kBlock <= to; i += kBlock) {
    int invalid = 0;
    qsizetype spaces = 0;
    for (qsizetype k = 0; k < kBlock; ++k) {
      const signed char value = values(s[i + k]);
      invalid |= value == kInvalid;
      spaces += value == kSkip;
    }
    if (invalid) break;
    skipped += spaces;
  }
  for (; i < to; ++i) {
    const signed char value = values(s[i]);
    if (value == kInvalid) {
      counted.bad = i;
      break;
    }
    skipped += value == kSkip;
  }
  counted.accepted = (i - from) - skipped;
  return counted;
}

// A big text is coded in parts, in two steps: each part is counted, then,
// once the calling thread has made room for the result from the counts,
// written into its own stretch of it. Parts 1 and on run on helper
// threads, one round of them for both steps; part 0 runs on the calling
// thread. Made, it has every part counted. However the caller goes on (it
// writes, it finds an error in the counts, it throws), the helpers are let
// go, write only when asked to, and are joined before the room can go.
class PartsRound {
 public:
  PartsRound(int parts, std::function<void(int)> count, std::function<void(int)> write)
      : mCounted(parts - 1), mCount(std::move(count)), mWrite(std::move(write)) {
    for (int k = 1; k < parts; ++k)
      mHelpers.emplace_back([this, k] {
        mCount(k);
        mCounted.count_down();
        mPlaced.wait();
        if (mWriting) mWrite(k);
      });
    // Should counting here throw, the helpers are let go and joined.
    struct Guard {
      PartsRound& round;
      bool done = false;
      ~Guard() {
        if (!done) round.Finish();
      }
    } guard{*this};
    mCount(0);
    mCounted.wait();
    guard.done = true;
  }
  PartsRound(const PartsRound&) = delete;
  PartsRound& operator=(const PartsRound&) = delete;
  ~PartsRound() { Finish(); }

  // Has every part written (part 0 here) and returns when all are.
  void Write() {
    mWriting = true;
    Release();
    struct Join {
      PartsRound& round;
      ~Join() { round.Finish(); }
    } join{*this};
    mWrite(0);
  }

 private:
  void Release() {
    if (mReleased) return;
    mReleased = true;
    mPlaced.count_down();
  }
  void Finish() {
    Release();
    for (std::thread& helper : mHelpers) helper.join();
    mHelpers.clear();
  }

  std::latch mCounted;
  std::latch mPlaced{1};
  const std::function<void(int)> mCount;
  const std::function<void(int)> mWrite;
  bool mWriting = false;  // set before the helpers are let go
  bool mReleased = false;
  std::vector<std::thread> mHelpers;
};

}  // namespace

namespace Base64Codec {

qsizetype EncodedLength(qint64 bytes, bool urlSafe) {
  const qint64 rest = bytes % 3;
  return qsizetype(bytes / 3 * 4 + (rest == 0 ? 0 : (urlSafe ? rest + 1 : 4)));
}

QString Encode(const QByteArray& bytes, bool urlSafe) {
  QString out = LargeBuffers::UninitializedString(EncodedLength(bytes.size(), urlSafe));
  EncodeBytes(bytes, urlSafe, reinterpret_cast<char16_t*>(out.data()));
  return out;
}

void EncodeTo(const QByteArray& bytes, bool urlSafe, char* out) { EncodeBytes(bytes, urlSafe, out); }

EncodedText EncodeText(QStringView text, bool urlSafe) {
  EncodedText result;
  result.bytes = Utf8Text::EncodedSize(text);
  result.text = LargeBuffers::UninitializedString(EncodedLength(result.bytes, urlSafe));
  EncodeUtf8Of(text, urlSafe, reinterpret_cast<char16_t*>(result.text.data()));
  return result;
}

void EncodeTextTo(QStringView text, bool urlSafe, char* out, int parts) {
  EncodeTextInParts(text, urlSafe, parts, [&](qint64, const EncodedWriter& write) { write(out); });
}

void EncodeTextInParts(QStringView text, bool urlSafe, int parts,
                       const std::function<void(qint64 bytes, const EncodedWriter& write)>& place) {
  // Parts of at least a few characters: each then has the bytes its
  // neighbours take from it. A cut never falls inside a surrogate pair.
  parts = int(std::clamp<qsizetype>(text.size() / 4, 1, std::max(parts, 1)));
  std::vector<qsizetype> cuts(static_cast<size_t>(parts) + 1);
  for (int k = 0; k <= parts; ++k) cuts[size_t(k)] = CutAt(text, text.size() * k / parts);
  std::vector<qint64> sizes(static_cast<size_t>(parts), 0);
  const auto count = [&](int k) {
    const qsizetype from = cuts[size_t(k)];
    sizes[size_t(k)] = Utf8Text::EncodedSize(text.sliced(from, cuts[size_t(k) + 1] - from));
  };
  if (parts == 1) {
    count(0);
    place(sizes[0], [&](char* out) { EncodeUtf8Of(text, urlSafe, out); });
    return;
  }
  // Each part owns the groups that start among its bytes; where they
  // start, and so where its characters go, follows from the UTF-8 sizes
  // of the parts before it.
  const auto write = [&](int k, char* out) {
    qint64 start = 0;
    for (int before = 0; before < k; ++before) start += sizes[size_t(before)];
    const int skip = int((3 - start % 3) % 3);
    const qsizetype from = cuts[size_t(k)], to = cuts[size_t(k) + 1];
    const QStringView following = k + 1 < parts ? text.sliced(to) : QStringView();
    EncodeUtf8Of(text.sliced(from, to - from), urlSafe, out + (start + skip) / 3 * 4, skip, following);
  };
  char* room = nullptr;
  PartsRound round(parts, count, [&](int k) { write(k, room); });
  qint64 bytes = 0;
  for (const qint64 size : sizes) bytes += size;
  place(bytes, [&](char* out) {
    room = out;
    round.Write();
  });
}

Decoded Decode(const QString& text, int parts) {
  Decoded result;
  const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
  // Trailing "=" are padding once spaces and line ends are gone, so
  // everything after the last other character goes.
  qsizetype end = text.size();
  while (end > 0 && (IsIgnoredSpace(s[end - 1]) || s[end - 1] == u'=')) --end;

  const auto fail = [&](qsizetype at, qint64 before) {
    const bool pair = QChar::isHighSurrogate(s[at]) && at + 1 < text.size() && QChar::isLowSurrogate(s[at + 1]);
    result.outcome = Decoded::Outcome::UnexpectedCharacter;
    result.character = text.mid(at, pair ? 2 : 1);
    result.position = before + 1;
  };
  // Parts of at least a group's worth of characters.
  parts = int(std::clamp<qsizetype>(end / 4, 1, std::max(parts, 1)));
  if (parts == 1) {
    QByteArray bytes = LargeBuffers::UninitializedBytes(end / 4 * 3 + 3);
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    const DecodedRange range = DecodeRange(s, 0, end, end, 0, out);
    if (range.bad >= 0) {
      fail(range.bad, range.accepted);
      return result;
    }
    if (range.open == 1) {
      result.outcome = Decoded::Outcome::BadLength;
      return result;
    }
    bytes.truncate(range.out - out);
    result.bytes = std::move(bytes);
    return result;
  }

  // In parts: each counts its alphabet characters (and finds its first
  // character outside it), then owns the groups that start among them;
  // where their bytes go follows from the counts of the parts before it.
  // A group a part leaves open is completed from the characters after it.
  std::vector<qsizetype> cuts(static_cast<size_t>(parts) + 1);
  for (int k = 0; k <= parts; ++k) cuts[size_t(k)] = end * k / parts;
  std::vector<Counted> counts(static_cast<size_t>(parts));
  const auto count = [&](int k) { counts[size_t(k)] = CountRange(s, cuts[size_t(k)], cuts[size_t(k) + 1]); };
  unsigned char* room = nullptr;
  std::vector<qint64> before(static_cast<size_t>(parts), 0);
  const auto write = [&](int k) {
    const qint64 first = before[size_t(k)];
    const int skip = int((4 - first % 4) % 4);
    DecodeRange(s, cuts[size_t(k)], cuts[size_t(k) + 1], end, skip, room + (first + skip) / 4 * 3);
  };
  PartsRound round(parts, count, write);
  qint64 accepted = 0;
  for (int k = 0; k < parts; ++k) {
    const Counted& part = counts[size_t(k)];
    if (part.bad >= 0) {
      fail(part.bad, accepted + part.accepted);
      return result;
    }
    before[size_t(k)] = accepted;
    accepted += part.accepted;
  }
  if (accepted % 4 == 1) {
    result.outcome = Decoded::Outcome::BadLength;
    return result;
  }
  static constexpr int kTailBytes[4] = {0, 0, 1, 2};
  QByteArray bytes = LargeBuffers::UninitializedBytes(accepted / 4 * 3 + kTailBytes[accepted % 4]);
  room = reinterpret_cast<unsigned char*>(bytes.data());
  round.Write();
  result.bytes = std::move(bytes);
  return result;
}

qint64 Detect(const QString& text) {
  const QStringView trimmed = QStringView(text).trimmed();
  if (trimmed.size() < 12 || trimmed.size() % 4 != 0) return 0;
  if (trimmed.contains(QLatin1Char(' '))) return 0;
  for (const QChar c : trimmed)
    if (!IsStandardOrPadding(c.unicode())) return 0;
  return 30;
}

}  // namespace Base64Codec
