/*
 * Runs one JSON grammar over UTF-8 bytes and reports what it finds to a sink, which builds a tree,
 * writes reformatted text or keeps nothing. Each run starts with Begin, which sets the shared
 * cursor (mPos within mData) and checks the encoding; ParseRoot then recurses through the values.
 * A container gives the sink Open, then Key or Element before each child and Member or Item after
 * it, then Close, which gets back the mark that Open returned. The first fault ends the run
 * through Fail, which throws.
 */
#include "json/JSONParser.h"

#include "base/LargeBuffers.h"
#include "json/ControlEscapes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {
constexpr quint64 kOnes = 0x0101010101010101ULL;
constexpr quint64 kHighs = 0x8080808080808080ULL;

// The bytes among eight (read little end first) that end a plain run inside
// a string: a quote, a backslash or a control byte. The lowest byte marked
// is exactly the first such byte; marks above it may be spurious.
quint64 StringSpecials(quint64 word) {
  // The XOR turns the wanted byte into zero, and taking 1 from zero sets the high bit. Borrows
  // travel only upward, which is why the lowest mark is exact. With a quote followed by #, the #
  // becomes 1, loses 1 and the borrow, and is marked as well.
  const quint64 quote = word ^ (kOnes * '"');
  const quint64 backslash = word ^ (kOnes * '\\');
  const quint64 zeroQuote = (quote - kOnes) & ~quote;
  const quint64 zeroBackslash = (backslash - kOnes) & ~backslash;
  // A byte below 0x20 wraps round and gets its high bit set. Masking with ~word drops bytes from
  // 0x80 up, so parts of multi-byte characters are not taken for control bytes.
  const quint64 control = (word - kOnes * 0x20) & ~word;
  return (zeroQuote | zeroBackslash | control) & kHighs;
}
}  // namespace

// The parsed bytes and the memory of every node and key array of one tree.
// Nodes hold plain pointers into both, so they live exactly as long as this.
struct JSONParser::Document {
  // Shares its data with the parser's mBuffer, both being copies of one QByteArray, so slices cut
  // through mData stay valid after the parser lets go of its copy.
  QByteArray bytes;
  std::vector<LargeBuffers::Room<std::byte>> blocks;
  std::byte* next = nullptr;
  size_t left = 0;
  size_t blockSize = 4096;

  template <typename T>
  T* Allocate(size_t count) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    // Rounded up so that the next request starts aligned for any T allowed above: with an
    // alignment of 16, 40 bytes take 48.
    const size_t size = (sizeof(T) * count + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    // A request that does not fit gives up the rest of the current block. The size doubles before
    // use, so the first block has at least 8192 bytes, and a request above blockSize gets a block
    // of its own size.
    if (size > left) {
      // Blocks double up to 8 MB; large ones are in huge pages, since a
      // large document touches every page of them.
      blockSize = std::min<size_t>(blockSize * 2, LargeBuffers::kHugePage * 4);
      const size_t bytes = std::max(size, blockSize);
      blocks.push_back(LargeBuffers::MakeRoom<std::byte>(bytes));
      next = blocks.back().get();
      left = bytes;
    }
    // The memory is raw: the caller constructs the objects in it, and their destructors are not
    // run.
    T* result = reinterpret_cast<T*>(next);
    next += size;
    left -= size;
    return result;
  }
};

// Builds the tree: each container's children gather in the parser's
// pending lists and move into the document's memory when it closes.
struct JSONParser::TreeSink {
  using Value = JSONNode;
  JSONParser& parser;

  void Scalar(JSONNode& into, JSONNode::Kinds kind, std::string_view raw) { SetScalar(into, kind, raw); }
  // The mark is the list's length on opening. What lies above it at Close is this container's
  // children, since nested containers have taken theirs away by then.
  size_t Open(int /*depth*/, bool /*object*/) { return parser.mPending.size(); }
  void Key(int /*depth*/, bool /*first*/, std::string_view /*key*/) {}
  void Element(int /*depth*/, bool /*first*/) {}
  void Member(const JSONNode& value, std::string_view key) {
    parser.mPending.push_back(value);
    parser.mPendingKeys.push_back(key);
  }
  void Item(const JSONNode& value) {
    parser.mPending.push_back(value);
    // An empty key keeps the two lists equally long, so one mark serves both.
    parser.mPendingKeys.emplace_back();
  }
  void Close(JSONNode& into, size_t mark, int /*depth*/, bool object, bool /*empty*/) {
    parser.TakeChildren(into, mark, object);
  }
};

// Writes the text as the tree's writer would, as the grammar reads it. The
// output's size is not known ahead, so the buffer starts at a guess (memory
// never written costs nothing) and grows by half when it runs out.
struct JSONParser::WriteSink {
  struct Value {};
  std::string_view indent;
  bool pretty;
  bool escapeAll;
  bool mayHaveControls;  // only lenient reading lets control bytes in
  QByteArray buffer;
  char* out = nullptr;
  char* end = nullptr;
  qint64 rootCount = 0;
  // breaks[d]: a comma, a line end and indent repeated d times.
  std::vector<std::string> breaks;

  WriteSink(std::string_view indent, bool escapeAll, bool lenient, qint64 inputSize)
      : indent(indent), pretty(!indent.empty()), escapeAll(escapeAll), mayHaveControls(lenient) {
    // Indenting 1000 bytes starts with room for 6096, minifying them with 5096.
    const qint64 guess = (pretty ? 2 * inputSize : inputSize) + 4096;
    buffer = LargeBuffers::UninitializedBytes(static_cast<qsizetype>(guess));
    out = buffer.data();
    end = out + buffer.size();
  }

  void Reserve(size_t size) {
    if (static_cast<size_t>(end - out) < size) Grow(size);
  }
  void Grow(size_t size) {
    // Resizing may move the bytes, so the position is kept as a distance and both pointers are set
    // anew afterwards.
    const qsizetype used = out - buffer.data();
    // Growing by half can be too little for one long string; the second bound makes room for it
    // and 4096 bytes more.
    const qsizetype capacity =
        std::max<qsizetype>(buffer.size() + buffer.size() / 2, used + static_cast<qsizetype>(size) + 4096);
    buffer.resize(capacity);
    LargeBuffers::AdviseHugePages(buffer.data() + used, static_cast<size_t>(capacity - used));
    out = buffer.data() + used;
    end = buffer.data() + capacity;
  }
  // Copies without a bounds check, so callers must Reserve first.
  void Put(std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  }
  // Quoted, with raw control bytes escaped; `after` follows the closing quote.
  void PutQuoted(std::string_view text, std::string_view after) {
    if (mayHaveControls && ControlEscapes::HasControl(text)) {
      // Reserves the worst case, every byte becoming a six-byte escape, because PutEscaped does
      // not check for room.
      Reserve(text.size() * ControlEscapes::kMaxGrowth + 1 + after.size());
      *out++ = '"';
      out = ControlEscapes::PutEscaped(out, text, escapeAll);
    } else {
      Reserve(text.size() + 1 + after.size());
      *out++ = '"';
      Put(text);
    }
    Put(after);
  }

  // Built on demand, each level from the one before: with an indent of two spaces, breaks[2] is a
  // comma, a line end and four spaces. A call for a deeper level may move the strings, so use the
  // result before calling again.
  const std::string& Break(int depth) {
    while (static_cast<int>(breaks.size()) <= depth) {
      std::string next = breaks.empty() ? std::string(",\n") : breaks.back();
      if (!breaks.empty()) next.append(indent);
      breaks.push_back(std::move(next));
    }
    return breaks[static_cast<size_t>(depth)];
  }
  // What goes before a child of a container at `depth`.
  void Separate(int depth, bool first) {
    // Depth 0 means the container is the root, so this counts the root's own members or items and
    // no deeper ones.
    if (depth == 0) ++rootCount;
    if (!pretty) {
      if (!first) {
        Reserve(1);
        *out++ = ',';
      }
      return;
    }
    // A first child needs no comma, so the leading one is cut off. As commas are written before
    // children, a trailing comma in lenient input does not reach the output.
    const std::string_view brk = first ? std::string_view(Break(depth + 1)).substr(1) : Break(depth + 1);
    Reserve(brk.size());
    Put(brk);
  }

  void Scalar(Value&, JSONNode::Kinds kind, std::string_view raw) {
    if (kind == JSONNode::Kinds::String) {
      PutQuoted(raw, "\"");
      return;
    }
    Reserve(raw.size());
    Put(raw);
  }
  bool Open(int /*depth*/, bool object) {
    Reserve(1);
    *out++ = object ? '{' : '[';
    return object;
  }
  void Key(int depth, bool first, std::string_view key) {
    Separate(depth, first);
    PutQuoted(key, pretty ? std::string_view("\": ") : std::string_view("\":"));
  }
  void Element(int depth, bool first) { Separate(depth, first); }
  // The key and value were already written while they were parsed.
  void Member(const Value&, std::string_view) {}
  void Item(const Value&) {}
  void Close(Value&, bool, int depth, bool object, bool empty) {
    // Minified, or empty, the bracket follows at once; copying nothing from
    // an empty view's null pointer would be undefined.
    if (pretty && !empty) {
      // The container's own level, one less than its children's, so the closing bracket lines up
      // with the line that opened it.
      const std::string_view brk = std::string_view(Break(depth)).substr(1);
      Reserve(brk.size() + 1);
      Put(brk);
    } else {
      Reserve(1);
    }
    *out++ = object ? '}' : ']';
  }

  QByteArray Finish() {
    // Cuts off the unused room. Moving the buffer out leaves out and end without a target, so this
    // must be the sink's last call.
    buffer.resize(out - buffer.data());
    return std::move(buffer);
  }
};

// Reads and keeps nothing.
struct JSONParser::CheckSink {
  struct Value {};
  void Scalar(Value&, JSONNode::Kinds, std::string_view) {}
  int Open(int /*depth*/, bool /*object*/) { return 0; }
  void Key(int /*depth*/, bool /*first*/, std::string_view /*key*/) {}
  void Element(int /*depth*/, bool /*first*/) {}
  void Member(const Value&, std::string_view) {}
  void Item(const Value&) {}
  void Close(Value&, int /*mark*/, int /*depth*/, bool /*object*/, bool /*empty*/) {}
};

JSONNodePtr JSONParser::Parse(const QString& text) { return Parse(text.toUtf8()); }

// On return mPos stands on the first byte of the value, past any byte-order mark and blanks;
// Format relies on that byte being there.
void JSONParser::Begin(const QByteArray& utf8) {
  mBuffer = utf8;
  mData = mBuffer.constData();
  mLen = mBuffer.size();
  mPos = 0;
  mPending.clear();
  mPendingKeys.clear();

  if (mLen >= 3 && std::memcmp(mData, "\xEF\xBB\xBF", 3) == 0) mPos = 3;
  // The encoding is checked up to the end before any token is read, so a bad byte far down is
  // reported ahead of an earlier syntax error.
  CheckUTF8();
  SkipWhitespace();
  if (mPos >= mLen) Fail("There is no JSON to parse");
}

template <typename Sink>
void JSONParser::ParseRoot(Sink& sink, typename Sink::Value& root) {
  ParseValue(0, sink, root);
  SkipWhitespace();
  if (mPos < mLen) Fail("Unexpected content after the end of the JSON value");
}

JSONNodePtr JSONParser::Parse(const QByteArray& utf8) {
  // The document must exist before the grammar runs, because closing a container allocates from
  // it.
  mDocument = std::make_shared<Document>();
  mDocument->bytes = utf8;
  Begin(utf8);
  TreeSink sink{*this};
  JSONNode root;
  ParseRoot(sink, root);

  JSONNode* stored = mDocument->Allocate<JSONNode>(1);
  new (stored) JSONNode(root);
  // Shares ownership of the document while pointing at the root, so the last copy of this pointer
  // frees bytes, nodes and keys together. The reset below leaves the parser with no share in the
  // tree.
  JSONNodePtr result(mDocument, stored);
  mDocument.reset();
  return result;
}

JSONParser::Formatted JSONParser::Format(const QByteArray& utf8, std::string_view indent, bool escapeAllControls) {
  mDocument.reset();
  Begin(utf8);
  // Read now, since ParseRoot moves mPos on to the end.
  const char first = mData[mPos];
  WriteSink sink(indent, escapeAllControls, Lenient, mLen);
  WriteSink::Value root;
  ParseRoot(sink, root);

  Formatted result;
  result.text = sink.Finish();
  // The root's kind from its first byte, which the grammar has accepted.
  switch (first) {
    case '{':
      result.rootKind = JSONNode::Kinds::Object;
      break;
    case '[':
      result.rootKind = JSONNode::Kinds::Array;
      break;
    case '"':
      result.rootKind = JSONNode::Kinds::String;
      break;
    case 't':
    case 'f':
      result.rootKind = JSONNode::Kinds::Boolean;
      break;
    case 'n':
      result.rootKind = JSONNode::Kinds::Null;
      break;
    default:
      // Only a minus or a digit can get here; ParseValue throws for other first bytes.
      result.rootKind = JSONNode::Kinds::Number;
  }
  // Stays 0 for a scalar and for an empty container.
  result.rootCount = sink.rootCount;
  mBuffer = QByteArray();
  mData = nullptr;
  mLen = mPos = 0;
  return result;
}

// Runs the full grammar for its verdict alone: returning means the text was accepted, and a fault
// throws.
void JSONParser::Check(const QByteArray& utf8) {
  mDocument.reset();
  Begin(utf8);
  CheckSink sink;
  CheckSink::Value root;
  ParseRoot(sink, root);
  mBuffer = QByteArray();
  mData = nullptr;
  mLen = mPos = 0;
}

void JSONParser::Expect(char byte, const char* message) {
  if (Peek() != static_cast<unsigned char>(byte)) Fail(message);
  ++mPos;
}

// A mismatch leaves mPos alone, so the error points at the word's first letter. What follows the
// word is not examined: in [truex] the array finds the x and asks for ',' or ']'.
bool JSONParser::MatchLiteral(std::string_view word) {
  if (mLen - mPos < static_cast<qint64>(word.size())) return false;
  if (std::memcmp(mData + mPos, word.data(), word.size()) != 0) return false;
  mPos += static_cast<qint64>(word.size());
  return true;
}

void JSONParser::CheckUTF8() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(mData);
  qint64 i = mPos;
  while (i < mLen) {
    // Runs of ASCII are the common case: eight bytes at a time.
    if (i + 8 <= mLen) {
      quint64 word;
      std::memcpy(&word, bytes + i, 8);
      // Tests the top bit of all eight bytes at once, so byte order does not matter.
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the first continuation byte
    // Bytes that cannot start a sequence (80 to C1 and F5 to FF) match no branch and leave more at
    // 0, which fails below.
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      // E0 followed by less than A0 would be an overlong form. ED followed by more than 9F would
      // be a surrogate: ED A0 80 stands for U+D800.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      // F0 followed by less than 90 would be overlong, and F4 followed by more than 8F would lie
      // above U+10FFFF.
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    bool good = more > 0 && i + more < mLen;  // not cut short by the end
    if (good) {
      good = bytes[i + 1] >= low && bytes[i + 1] <= high;
      for (int k = 2; good && k <= more; ++k) good = bytes[i + k] >= 0x80 && bytes[i + k] <= 0xBF;
    }
    if (!good) {
      // Fail takes its position from mPos, so the fault is placed at the lead byte.
      mPos = i;
      Fail("The text is not valid UTF-8");
    }
    i += 1 + more;
  }
}

void JSONParser::SkipWhitespace() {
  // Between most tokens there is nothing to skip: that answer first, small
  // enough to be built into every caller.
  if (mPos<mLen&& static_cast<unsigned char>(mData[mPos])> ' ' && mData[mPos] != '/') return;
  SkipBlanksAndComments();
}

void JSONParser::SkipBlanksAndComments() {
  while (mPos < mLen) {
    const char c = mData[mPos];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++mPos;
      continue;
    }
    // In strict reading a slash is left in place, and the caller rejects it with its own message.
    if (c != '/' || !Lenient || mPos + 1 >= mLen) return;
    const char second = mData[mPos + 1];
    if (second == '/') {
      const void* lf = std::memchr(mData + mPos, '\n', static_cast<size_t>(mLen - mPos));
      // Stops on the LF itself, which the next turn skips as a blank. Without one the comment runs
      // to the end of the text.
      mPos = lf ? static_cast<const char*>(lf) - mData : mLen;
    } else if (second == '*') {
      mPos += 2;
      while (mPos + 1 < mLen && !(mData[mPos] == '*' && mData[mPos + 1] == '/')) ++mPos;
      if (mPos + 1 >= mLen) Fail("Unterminated comment");
      mPos += 2;
    } else {
      return;
    }
  }
}

template <typename Sink>
void JSONParser::ParseValue(int depth, Sink& sink, typename Sink::Value& into) {
  // The root has depth 0 and scalars count as a level: with a limit of 2, [[1]] passes and [[[1]]]
  // fails. The limit also bounds the recursion, and so the stack it uses.
  if (depth > MaxDepth) Fail("Nesting is too deep");
  SkipWhitespace();
  const int c = Peek();
  if (c < 0) Fail("Unexpected end of the JSON text");
  const qint64 start = mPos;
  switch (c) {
    case '{':
      ParseObject(depth, sink, into);
      return;
    case '[':
      ParseArray(depth, sink, into);
      return;
    case '"':
      sink.Scalar(into, JSONNode::Kinds::String, ParseStringRaw());
      return;
    case 't':
      if (!MatchLiteral("true")) Fail("Invalid value; did you mean 'true'?");
      sink.Scalar(into, JSONNode::Kinds::Boolean, Slice(start));
      return;
    case 'f':
      if (!MatchLiteral("false")) Fail("Invalid value; did you mean 'false'?");
      sink.Scalar(into, JSONNode::Kinds::Boolean, Slice(start));
      return;
    case 'n':
      if (!MatchLiteral("null")) Fail("Invalid value; did you mean 'null'?");
      sink.Scalar(into, JSONNode::Kinds::Null, Slice(start));
      return;
    default:
      if (c == '-' || IsDigit(c)) {
        sink.Scalar(into, JSONNode::Kinds::Number, ParseNumber());
        return;
      }
      // The character whose code point is the byte's value: for the lead
      // byte of a multi-byte character, a Latin-1 letter, not the character
      // the sequence encodes.
      Fail(QStringLiteral("Unexpected character '") + QChar(static_cast<char16_t>(c)) + u'\'');
  }
}

template <typename Sink>
void JSONParser::ParseObject(int depth, Sink& sink, typename Sink::Value& into) {
  ++mPos;
  SkipWhitespace();
  const auto mark = sink.Open(depth, true);
  if (Peek() == '}') {
    ++mPos;
    sink.Close(into, mark, depth, true, true);
    return;
  }
  for (bool first = true;; first = false) {
    SkipWhitespace();
    if (Peek() != '"') Fail("Expected a property name in double quotes");
    const std::string_view key = ParseStringRaw();
    SkipWhitespace();
    Expect(':', "Expected ':' after the property name");
    // Reported once the colon is seen and before the value is parsed, so that a writing sink puts
    // out the key first.
    sink.Key(depth, first, key);
    typename Sink::Value value;
    ParseValue(depth + 1, sink, value);
    // A nested container has taken its children off the pending lists by now, so in a tree this
    // value lands right behind its earlier siblings.
    sink.Member(value, key);
    SkipWhitespace();
    const int c = Peek();
    if (c == ',') {
      ++mPos;
      SkipWhitespace();
      // Looked for only after a comma that follows a member, so {,} fails even in lenient reading:
      // the loop wants a name first.
      if (Peek() == '}') {
        if (!Lenient) Fail("Trailing commas are not allowed");
        ++mPos;
        break;
      }
    } else if (c == '}') {
      ++mPos;
      break;
    } else {
      Fail("Expected ',' or '}'");
    }
  }
  sink.Close(into, mark, depth, true, false);
}

template <typename Sink>
void JSONParser::ParseArray(int depth, Sink& sink, typename Sink::Value& into) {
  ++mPos;
  SkipWhitespace();
  const auto mark = sink.Open(depth, false);
  if (Peek() == ']') {
    ++mPos;
    sink.Close(into, mark, depth, false, true);
    return;
  }
  for (bool first = true;; first = false) {
    // Comes before the value is parsed, so the separator is written ahead of the value's text. In
    // [1,,2] the value is then missing, and ParseValue fails at the second comma.
    sink.Element(depth, first);
    typename Sink::Value value;
    ParseValue(depth + 1, sink, value);
    sink.Item(value);
    SkipWhitespace();
    const int c = Peek();
    if (c == ',') {
      ++mPos;
      SkipWhitespace();
      if (Peek() == ']') {
        if (!Lenient) Fail("Trailing commas are not allowed");
        ++mPos;
        break;
      }
    } else if (c == ']') {
      ++mPos;
      break;
    } else {
      Fail("Expected ',' or ']'");
    }
  }
  sink.Close(into, mark, depth, false, false);
}

// Expects mPos on the opening quote and leaves it after the closing one. Escapes are checked for
// form but not decoded, so the result is a plain slice; whether surrogates pair up is not tested.
std::string_view JSONParser::ParseStringRaw() {
  ++mPos;
  const qint64 start = mPos;
  const auto* bytes = reinterpret_cast<const unsigned char*>(mData);
  while (mPos < mLen) {
    // Strings are mostly plain bytes: eight at a time up to the next byte
    // that needs a look.
    if constexpr (std::endian::native == std::endian::little) {
      // Needs little-endian order, where the lowest marked byte is also the first in the text.
      // Fewer than eight remaining bytes are left to the single steps below.
      while (mPos + 8 <= mLen) {
        quint64 word;
        std::memcpy(&word, bytes + mPos, 8);
        if (const quint64 special = StringSpecials(word)) {
          // The mark is the top bit of its byte: for the third byte that is bit 23, and 23 >> 3 =
          // 2 bytes to skip.
          mPos += std::countr_zero(special) >> 3;
          break;
        }
        mPos += 8;
      }
      if (mPos >= mLen) break;
    }
    const unsigned char c = bytes[mPos];
    if (c == '"') {
      const std::string_view raw(mData + start, static_cast<size_t>(mPos - start));
      ++mPos;
      return raw;
    }
    if (c == '\\') {
      // Taking the backslash together with what follows keeps an escaped quote from ending the
      // string.
      ++mPos;
      const int e = Peek();
      if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
        ++mPos;
      } else if (e == 'u') {
        ++mPos;
        for (int k = 0; k < 4; ++k) {
          if (!IsHexDigit(Peek())) Fail("Invalid \\u escape; expected 4 hex digits");
          ++mPos;
        }
      } else {
        Fail("Invalid escape sequence in string");
      }
      continue;
    }
    if (c < 0x20 && !Lenient) Fail("Control characters must be escaped inside strings");
    ++mPos;
  }
  Fail("Unterminated string");
}

// Checks the form only and converts nothing, so no number is too large or loses digits.
std::string_view JSONParser::ParseNumber() {
  const qint64 start = mPos;
  if (Peek() == '-') ++mPos;
  // A leading zero stands alone: 01 gives the slice 0, and the caller then rejects the 1.
  if (Peek() == '0') {
    ++mPos;
  } else {
    if (!IsDigit(Peek())) Fail("Invalid number");
    while (IsDigit(Peek())) ++mPos;
  }
  if (Peek() == '.') {
    ++mPos;
    if (!IsDigit(Peek())) Fail("Expected a digit after the decimal point");
    while (IsDigit(Peek())) ++mPos;
  }
  if (Peek() == 'e' || Peek() == 'E') {
    ++mPos;
    if (Peek() == '+' || Peek() == '-') ++mPos;
    if (!IsDigit(Peek())) Fail("Expected a digit in the exponent");
    while (IsDigit(Peek())) ++mPos;
  }
  return Slice(start);
}

void JSONParser::Fail(const QString& message) {
  const qint64 offset = std::min(mPos, mLen);
  qint64 line = 1;
  qint64 lineStart = 0;
  for (const char* p = mData; (p = static_cast<const char*>(std::memchr(p, '\n', mData + offset - p))) != nullptr;
       ++p) {
    ++line;
    lineStart = p - mData + 1;
  }
  // The pending nodes point into the document, so both are dropped together and no half-built tree
  // outlives the throw.
  mPending.clear();
  mPendingKeys.clear();
  mDocument.reset();
  throw JSONParseException(message, line, offset - lineStart + 1, offset);
}

// The slice is stored without copying, so raw must point into bytes that live as long as the node.
void JSONParser::SetScalar(JSONNode& node, JSONNode::Kinds kind, std::string_view raw) {
  node.mKind = kind;
  node.mScalar = {raw.data(), raw.size()};
}

// Moves the pending entries from mark on into the document. For [1,[2,3]] the inner array opens at
// mark 1, takes 2 and 3 and cuts the list back to the 1; the inner array is then added itself, and
// the outer one takes both from mark 0.
void JSONParser::TakeChildren(JSONNode& node, size_t mark, bool withKeys) {
  const size_t count = mPending.size() - mark;
  node.mKind = withKeys ? JSONNode::Kinds::Object : JSONNode::Kinds::Array;
  node.mCount = static_cast<quint32>(count);
  // Switches the union to its container half. An empty container keeps both pointers null, which
  // is harmless with a count of 0.
  node.mContainer = {nullptr, nullptr};
  if (count > 0) {
    JSONNode* children = mDocument->Allocate<JSONNode>(count);
    // Constructs the copies in raw memory. They are shallow: grandchildren stay where they are,
    // already in the document.
    std::uninitialized_copy(mPending.begin() + static_cast<std::ptrdiff_t>(mark), mPending.end(), children);
    node.mContainer.mChildren = children;
    if (withKeys) {
      std::string_view* keys = mDocument->Allocate<std::string_view>(count);
      std::uninitialized_copy(mPendingKeys.begin() + static_cast<std::ptrdiff_t>(mark), mPendingKeys.end(), keys);
      node.mContainer.mKeys = keys;
    }
  }
  // Both lists shrink to the same mark, leaving the entries of the enclosing containers for their
  // own Close.
  mPending.resize(mark);
  mPendingKeys.resize(mark);
}
