/*
 * Checks scanned pieces against the rules of XML and keeps a sentence for the first one broken.
 * Visit takes the pieces in source order and hands each to the check for its kind; Finish, after
 * the last, looks for a missing root. The checks share the depth of open elements, the number of
 * roots and the entities the document type declares, so a piece visited out of order would be
 * judged against the wrong state. End tags lower the depth, but their names are not compared with
 * the start tags here.
 */
#include "tools/dataformat/XmlWellFormedness.h"

#include <QVarLengthArray>

#include <algorithm>

namespace {

using Kind = XmlTokenKind;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

bool In(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

// The characters a document may hold.
bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || In(c, 0x20, 0xD7FF) || In(c, 0xE000, 0xFFFD) || In(c, 0x10000, 0x10FFFF);
}

// The colon is an ordinary name character here, so prefixes are not looked into: "a:b:c" passes as
// a name.
bool IsNameStart(char32_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':';
  return In(c, 0xC0, 0xD6) || In(c, 0xD8, 0xF6) || In(c, 0xF8, 0x2FF) || In(c, 0x370, 0x37D) || In(c, 0x37F, 0x1FFF) ||
         In(c, 0x200C, 0x200D) || In(c, 0x2070, 0x218F) || In(c, 0x2C00, 0x2FEF) || In(c, 0x3001, 0xD7FF) ||
         In(c, 0xF900, 0xFDCF) || In(c, 0xFDF0, 0xFFFD) || In(c, 0x10000, 0xEFFFF);
}

// Digits, "-" and "." may follow but not lead: "a-1" is a name, "1a" is not.
bool IsNameChar(char32_t c) {
  if (c < 0x80) return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
  return IsNameStart(c) || c == 0xB7 || In(c, 0x300, 0x36F) || In(c, 0x203F, 0x2040);
}

// The code point at `at` and how many units it takes; a lone surrogate
// reads as U+FFFF, which is no XML character.
char32_t CodePointAt(QStringView s, qsizetype at, qsizetype& width) {
  const char16_t c = s[at].unicode();
  width = 1;
  if (QChar::isHighSurrogate(c) && at + 1 < s.size() && QChar::isLowSurrogate(s[at + 1].unicode())) {
    width = 2;
    return QChar::surrogateToUcs4(c, s[at + 1].unicode());
  }
  return QChar::isSurrogate(c) ? 0xFFFF : c;
}

// The end of the name that starts at `from`; `from` itself when no name
// starts there.
qsizetype NameEnd(QStringView s, qsizetype from) {
  qsizetype at = from;
  qsizetype width = 1;
  while (at < s.size()) {
    const char32_t c = CodePointAt(s, at, width);
    if (!(at == from ? IsNameStart(c) : IsNameChar(c))) break;
    // Moving by the code point's width keeps a surrogate pair from being judged as two halves.
    at += width;
  }
  return at;
}

bool IsName(QStringView s) { return !s.isEmpty() && NameEnd(s, 0) == s.size(); }

qsizetype SkipSpace(QStringView s, qsizetype at) {
  while (at < s.size() && IsSpace(s[at].unicode())) ++at;
  return at;
}

// A quoted literal at `at`: the position after its closing quote, or -1.
qsizetype LiteralEnd(QStringView s, qsizetype at) {
  if (at >= s.size() || (s[at] != u'"' && s[at] != u'\'')) return -1;
  // Only the same quote character closes the literal, so an apostrophe may stand between double
  // quotes. For "ab" at 0, quotes included, the result is 4.
  const qsizetype close = s.indexOf(s[at], at + 1);
  return close < 0 ? -1 : close + 1;
}

bool IsPredefinedEntity(QStringView name) {
  return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
}

QString Quoted(QStringView text) { return u'"' + text.toString() + u'"'; }

// A name for a sentence: shown whole up to a length that reads well.
QString Shown(QStringView text) {
  constexpr qsizetype kLongest = 40;
  return text.size() <= kLongest ? text.toString() : text.left(kLongest).toString() + QStringLiteral("…");
}

// The pseudo-attribute `name`="value" of the XML declaration at `at`: on a
// match, `value` gets the text between the quotes and `at` moves past them.
bool PseudoAttribute(QStringView s, qsizetype& at, QStringView name, QStringView& value) {
  // On failure neither `at` nor `value` is changed, so the caller can try the next name at the
  // same place. A longer word such as "versions" passes this prefix test but fails at the "="
  // below.
  if (!s.mid(at).startsWith(name)) return false;
  qsizetype i = SkipSpace(s, at + name.size());
  if (i >= s.size() || s[i] != u'=') return false;
  i = SkipSpace(s, i + 1);
  const qsizetype end = LiteralEnd(s, i);
  if (end < 0) return false;
  // With version="1.0" at 0, the opening quote is at i = 8 and end is 13, so 13 - 8 - 2 = 3
  // characters from 9 on give 1.0.
  value = s.mid(i + 1, end - i - 2);
  at = end;
  return true;
}

bool IsVersion(QStringView v) {
  // At least one digit must follow the dot: "1.0" and "1.10" pass, "1." and "2.0" do not.
  if (v.size() < 3 || !v.startsWith(u"1.")) return false;
  return std::all_of(v.begin() + 2, v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsEncodingName(QStringView v) {
  if (v.isEmpty() || !((v[0] >= u'a' && v[0] <= u'z') || (v[0] >= u'A' && v[0] <= u'Z'))) return false;
  return std::all_of(v.begin(), v.end(), [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' ||
           c == u'-';
  });
}

}  // namespace

void XmlWellFormedness::Fail(const XmlPiece& piece, qsizetype at, const QString& sentence) {
  if (!mFault.isEmpty()) return;
  const QStringView before = piece.Source.left(std::clamp<qsizetype>(at, 0, piece.Source.size()));
  const qint64 line = piece.Line + std::count(before.begin(), before.end(), QChar(u'\n'));
  mFault = QStringLiteral("Line ") + QString::number(line) + QStringLiteral(": ") + sentence;
}

void XmlWellFormedness::Visit(const XmlPiece& piece) {
  if (!mFault.isEmpty()) return;
  // Taken before the flag is set, so it is true for one piece only. Even a white space text piece
  // ahead of the XML declaration uses it up and makes the declaration a fault.
  const bool first = !mStarted;
  mStarted = true;
  switch (piece.Kind) {
    case Kind::Text:
      CheckText(piece);
      break;
    case Kind::StartTag:
    case Kind::EmptyTag:
      CheckTag(piece);
      break;
    case Kind::EndTag:
      CheckEndTag(piece);
      break;
    case Kind::Comment:
      CheckComment(piece);
      break;
    case Kind::CData:
      // The scanner matches the letters of CDATA in either case, so the spelling has to be tested
      // here.
      if (!piece.Source.startsWith(u"<![CDATA[")) {
        Fail(piece, 0, QStringLiteral("a CDATA section begins with \"<![CDATA[\", written in capitals."));
      } else if (mDepth == 0) {
        Fail(piece, 0, QStringLiteral("a CDATA section may stand only inside the root element."));
      } else {
        // The content lies between the 9 characters of the opener and the 3 of the closer. With
        // both flags off, "&" and "<" count as plain characters.
        CheckCharacters(piece, 9, piece.Source.size() - 3, false, false);
      }
      break;
    case Kind::Instruction:
      CheckInstruction(piece, first);
      break;
    case Kind::Declaration:
      CheckDeclaration(piece);
      break;
  }
}

void XmlWellFormedness::Finish() {
  // An empty document ends here as well. The sentence has no line number, since no piece is at
  // fault.
  if (mFault.isEmpty() && mRoots == 0) mFault = QStringLiteral("The document has no root element.");
}

// Walks the half-open range from `from` to `to` of the piece's Source and returns false once Fail
// has been called. `references` makes "&" begin a reference; `attribute` forbids a raw "<".
// Element text sets only the first, attribute values set both, and comments, CDATA and
// instructions set neither.
bool XmlWellFormedness::CheckCharacters(const XmlPiece& piece, qsizetype from, qsizetype to, bool references,
                                        bool attribute) {
  const QStringView s = piece.Source;
  const char16_t* units = s.utf16();
  qsizetype i = from;
  while (i < to) {
    const char16_t c = units[i];
    // Most characters need no further look.
    if (c >= 0x20 && c < 0xD800 && c != u'&' && c != u'<' && c != u']') {
      ++i;
      continue;
    }
    if (c == u'&' && references) {
      qsizetype end = i;
      if (!CheckReference(piece, i, to, end)) return false;
      i = end;
      continue;
    }
    if (c == u'<' && attribute) {
      Fail(piece, i, QStringLiteral("an attribute value may not hold a raw \"<\"; write it &lt;."));
      return false;
    }
    // The view stops at `to`, so the three characters must all lie inside the range being checked.
    // Attribute values may hold them.
    if (c == u']' && references && !attribute && s.mid(i, to - i).startsWith(u"]]>")) {
      Fail(piece, i, QStringLiteral("text may not hold \"]]>\"; write its \">\" as &gt;."));
      return false;
    }
    // A tab, a line feed, a lone "]" and an "&" with references off also come this far, and pass
    // as allowed characters.
    qsizetype width = 1;
    const char32_t code = CodePointAt(s, i, width);
    if (!IsXmlChar(code)) {
      // A lone surrogate is named by itself.
      const uint shown = QChar::isSurrogate(c) && width == 1 ? uint(c) : uint(code);
      // The code is padded to four digits: a character of value 1 shows as U+0001.
      Fail(piece, i,
           QStringLiteral("the character U+%1 is not allowed in XML.")
               .arg(QString::number(shown, 16).toUpper(), 4, QLatin1Char('0')));
      return false;
    }
    i += width;
  }
  return true;
}

// Handles one reference starting at the "&" at `at`. On true, `end` is the position after its ";",
// where CheckCharacters goes on; on false the fault is already recorded.
bool XmlWellFormedness::CheckReference(const XmlPiece& piece, qsizetype at, qsizetype to, qsizetype& end) {
  // Cutting the view at `to` keeps a ";" behind an attribute's closing quote from completing a
  // reference inside it.
  const QStringView s = piece.Source.left(to);
  const QString bare = QStringLiteral("an \"&\" must begin an entity or character reference; write it &amp;.");
  if (at + 1 < s.size() && s[at + 1] == u'#') {
    // Only a small x marks hexadecimal. With a capital X no decimal digit is found after the "#",
    // and the reference is refused as a bare "&".
    const bool hex = at + 2 < s.size() && s[at + 2] == u'x';
    qsizetype i = at + (hex ? 3 : 2);
    const qsizetype digitsFrom = i;
    char32_t value = 0;
    bool tooBig = false;
    while (i < s.size()) {
      const char16_t c = s[i].unicode();
      int digit = -1;
      if (c >= u'0' && c <= u'9') {
        digit = c - u'0';
      } else if (hex && c >= u'a' && c <= u'f') {
        digit = c - u'a' + 10;
      } else if (hex && c >= u'A' && c <= u'F') {
        digit = c - u'A' + 10;
      }
      if (digit < 0) break;
      value = value * (hex ? 16 : 10) + char32_t(digit);
      // Holding the value at 0x110000 keeps it out of range without overflow: one more hex digit
      // gives at most 0x110000F, which fits in 32 bits and is held down again. The digits are
      // still read, so the message can show the reference up to its ";".
      if (value > 0x10FFFF) {
        tooBig = true;
        value = 0x110000;
      }
      ++i;
    }
    if (i == digitsFrom || i >= s.size() || s[i] != u';') {
      Fail(piece, at, bare);
      return false;
    }
    end = i + 1;
    // Well-written references can still name a forbidden character: &#0; and &#xD800; both fail
    // here.
    if (tooBig || !IsXmlChar(value)) {
      Fail(piece, at,
           QStringLiteral("the character reference %1 names a character XML does not allow.")
               .arg(Shown(s.mid(at, end - at))));
      return false;
    }
    return true;
  }
  const qsizetype nameEnd = NameEnd(s, at + 1);
  if (nameEnd == at + 1 || nameEnd >= s.size() || s[nameEnd] != u';') {
    Fail(piece, at, bare);
    return false;
  }
  end = nameEnd + 1;
  const QStringView name = s.mid(at + 1, nameEnd - at - 1);
  // An unknown name is a fault only while the full set of entities is known. After an external
  // identifier or a parameter entity reference, declarations may exist that were not read, so the
  // name is let through.
  if (!IsPredefinedEntity(name) && !mEntitiesUnknown && !mEntities.contains(name.toString())) {
    Fail(piece, at, QStringLiteral("the entity &%1; is not declared.").arg(Shown(name)));
    return false;
  }
  return true;
}

void XmlWellFormedness::CheckText(const XmlPiece& piece) {
  const QStringView s = piece.Source;
  if (mDepth == 0) {
    // Pointing at the first character that is not white space gives the line of the stray text,
    // not of the blank lines before it.
    const qsizetype at = SkipSpace(s, 0);
    if (at < s.size())
      Fail(piece, at,
           QStringLiteral("text stands outside the root element, where only comments, processing instructions "
                          "and white space may."));
    return;
  }
  CheckCharacters(piece, 0, s.size(), true, false);
}

void XmlWellFormedness::CheckTag(const XmlPiece& piece) {
  const QStringView s = piece.Source;
  const QStringView name = piece.Name;
  if (!IsName(name)) {
    Fail(piece, 1, QStringLiteral("%1 is not a valid element name.").arg(Quoted(Shown(name))));
    return;
  }
  // Depth 0 with a root already counted means that the root has closed, so another element here
  // would be a second one.
  if (mDepth == 0 && mRoots > 0) {
    Fail(piece, 0, QStringLiteral("<%1> is a second root element; a document has exactly one.").arg(Shown(name)));
    return;
  }
  // Index of the ">" or, in an EmptyTag, of the "/" before it: <a b="c"/> has 10 characters, so
  // close is 8. The attribute loop must not read past it.
  const qsizetype close = s.size() - (piece.Kind == Kind::EmptyTag ? 2 : 1);
  // The names seen so far in this tag; a hash only for a tag with many.
  QVarLengthArray<QStringView, 16> seen;
  QSet<QStringView> many;
  qsizetype at = 1 + name.size();
  while (true) {
    const qsizetype afterSpace = SkipSpace(s, at);
    if (afterSpace >= close) break;
    // `at` is just behind the element name or the last closing quote, so a="1"b="2" stops here.
    if (afterSpace == at) {
      Fail(piece, at, QStringLiteral("the attributes of <%1> must be apart by white space.").arg(Shown(name)));
      return;
    }
    at = afterSpace;
    const qsizetype nameEnd = NameEnd(s, at);
    if (nameEnd == at) {
      qsizetype stop = at;
      while (stop < close && !IsSpace(s[stop].unicode()) && s[stop] != u'=') ++stop;
      // At least one character is shown, because a stray "=" leaves `stop` equal to `at` and the
      // quoted name would be empty.
      Fail(piece, at,
           QStringLiteral("%1 is not a valid attribute name.")
               .arg(Quoted(Shown(s.mid(at, std::max<qsizetype>(stop - at, 1))))));
      return;
    }
    const QStringView attribute = s.mid(at, nameEnd - at);
    qsizetype i = SkipSpace(s, nameEnd);
    // The scanner accepts an attribute that is a name alone; here it is a fault.
    if (i >= close || s[i] != u'=') {
      Fail(piece, nameEnd,
           QStringLiteral("the attribute %1 must be followed by \"=\" and a value in quotes.")
               .arg(Quoted(Shown(attribute))));
      return;
    }
    i = SkipSpace(s, i + 1);
    if (i >= close || (s[i] != u'"' && s[i] != u'\'')) {
      Fail(piece, i, QStringLiteral("the value of the attribute %1 must be in quotes.").arg(Quoted(Shown(attribute))));
      return;
    }
    const qsizetype end = LiteralEnd(s.left(close), i);
    if (end < 0) {
      Fail(piece, i, QStringLiteral("the value of the attribute %1 is never closed.").arg(Quoted(Shown(attribute))));
      return;
    }
    // Only the part between the quotes is checked; a fault there has been recorded already.
    if (!CheckCharacters(piece, i + 1, end - 1, true, true)) return;
    bool twice = false;
    // An empty hash means the short list is still in use. When the sixteenth name is added, all
    // sixteen are copied to the hash, and from the seventeenth on only the hash is searched and
    // filled.
    if (many.isEmpty()) {
      twice = std::find(seen.begin(), seen.end(), attribute) != seen.end();
      seen.append(attribute);
      if (seen.size() == 16) many = QSet<QStringView>(seen.begin(), seen.end());
    } else {
      twice = many.contains(attribute);
      many.insert(attribute);
    }
    if (twice) {
      Fail(piece, at,
           QStringLiteral("the attribute %1 appears twice in <%2>.").arg(Quoted(Shown(attribute)), Shown(name)));
      return;
    }
    at = end;
  }
  // Reached only when the whole tag has passed. A root written <a/> counts as a root without
  // raising the depth, so an element after it is caught as a second root.
  if (mDepth == 0) ++mRoots;
  if (piece.Kind == Kind::StartTag) ++mDepth;
}

void XmlWellFormedness::CheckEndTag(const XmlPiece& piece) {
  const QStringView s = piece.Source;
  const qsizetype nameEnd = NameEnd(s, 2);
  // The name must start right after the "</", and only white space may separate it from the final
  // ">": "</a >" passes, "</ a>" does not.
  if (nameEnd == 2 || SkipSpace(s, nameEnd) != s.size() - 1) {
    Fail(piece, 0,
         QStringLiteral("an end tag is written </name>, with nothing before the name and only white space after it."));
    return;
  }
  // A stray end tag leaves the depth at 0; a negative depth would slip past the tests for mDepth
  // == 0 that guard the space outside the root.
  if (mDepth > 0) --mDepth;
}

void XmlWellFormedness::CheckComment(const XmlPiece& piece) {
  const QStringView s = piece.Source;
  // Drops the 4 characters of the opener and the 3 of the closer; an empty comment is 7 long and
  // leaves an empty body.
  const QStringView body = s.mid(4, s.size() - 7);
  const qsizetype dashes = body.indexOf(u"--");
  if (dashes >= 0 || body.endsWith(u'-')) {
    // The offset is that of the first "--" or, without one, of the body's last dash, moved by the
    // 4 characters of the opener.
    Fail(piece, 4 + (dashes >= 0 ? dashes : body.size() - 1),
         QStringLiteral("a comment may not hold \"--\" or end with \"-\"."));
    return;
  }
  CheckCharacters(piece, 4, s.size() - 3, false, false);
}

void XmlWellFormedness::CheckInstruction(const XmlPiece& piece, bool first) {
  const QStringView s = piece.Source;
  const qsizetype close = s.size() - 2;
  const qsizetype nameEnd = NameEnd(s.left(close), 2);
  const QStringView target = s.mid(2, nameEnd - 2);
  if (target.isEmpty()) {
    Fail(piece, 2, QStringLiteral("a processing instruction must begin with a name."));
    return;
  }
  // A name that runs right up to the "?>" is fine: an instruction may consist of its name alone.
  if (nameEnd < close && !IsSpace(s[nameEnd].unicode())) {
    Fail(piece, nameEnd, QStringLiteral("the name of a processing instruction must be followed by white space."));
    return;
  }
  // The whole target is compared, so "xml-stylesheet" is an ordinary name. Other letter cases of
  // "xml" are refused further down.
  if (target == u"xml") {
    if (first) {
      CheckXmlDeclaration(piece);
    } else {
      Fail(piece, 0, QStringLiteral("the XML declaration may only stand at the very start of the document."));
    }
    return;
  }
  if (target.compare(u"xml", Qt::CaseInsensitive) == 0) {
    Fail(piece, 2,
         QStringLiteral("the name %1 is reserved; a processing instruction may not take it.").arg(Quoted(target)));
    return;
  }
  CheckCharacters(piece, nameEnd, close, false, false);
}

void XmlWellFormedness::CheckXmlDeclaration(const XmlPiece& piece) {
  const QStringView body = piece.Source.chopped(2);
  // Each pseudo-attribute after white space, in this order; only the
  // version is required.
  const QStringView names[] = {u"version", u"encoding", u"standalone"};
  // `next` is the index of the first name still allowed. Version followed by standalone moves it
  // 0, 1, 3; encoding after standalone is then no longer looked for.
  int next = 0;
  bool written = true;
  // Position 5 lies just behind the "<?xml".
  qsizetype at = 5;
  while (written) {
    const qsizetype spaced = SkipSpace(body, at);
    if (spaced == body.size()) break;
    written = spaced > at;
    at = spaced;
    int found = -1;
    QStringView value;
    for (int k = next; written && k < 3 && found < 0; ++k) {
      if (PseudoAttribute(body, at, names[k], value)) found = k;
    }
    // Whatever comes first must be the version: with encoding in front, found is 1 while next is
    // still 0, so the declaration is refused. The value has to suit its name as well.
    written = written && (found == 0 || (found > 0 && next > 0)) && (found != 0 || IsVersion(value)) &&
              (found != 1 || IsEncodingName(value)) && (found != 2 || value == u"yes" || value == u"no");
    next = found + 1;
  }
  // `next` is still 0 when the loop met nothing but white space, so a declaration without a
  // version fails too.
  if (!written || next == 0)
    Fail(piece, 0,
         QStringLiteral("the XML declaration is written <?xml version=\"1.0\"?>, optionally with encoding=\"…\" "
                        "and standalone=\"yes\" or \"no\" after the version, in that order."));
}

void XmlWellFormedness::CheckDeclaration(const XmlPiece& piece) {
  if (piece.Source.startsWith(u"<!DOCTYPE")) {
    CheckDocumentType(piece);
    return;
  }
  // Cuts the shown opener at white space or after 12 characters, so that a long declaration does
  // not fill the sentence.
  qsizetype stop = 2;
  while (stop < piece.Source.size() && !IsSpace(piece.Source[stop].unicode()) && stop < 12) ++stop;
  Fail(piece, 0,
       QStringLiteral("%1 is no markup XML knows here; only a document type declaration (<!DOCTYPE …>), a "
                      "comment or a CDATA section begins with \"<!\".")
           .arg(Quoted(piece.Source.left(stop))));
}

void XmlWellFormedness::CheckDocumentType(const XmlPiece& piece) {
  // Comments, instructions and white space may come before it, as they change neither of these two
  // values.
  if (mDocumentType || mRoots > 0) {
    Fail(piece, 0, QStringLiteral("a document type declaration may stand only once, before the root element."));
    return;
  }
  mDocumentType = true;
  // Leaves out the closing ">", so `at` equals s.size() exactly when everything has been read.
  const QStringView s = piece.Source.left(piece.Source.size() - 1);
  const auto fail = [&](qsizetype at) {
    Fail(piece, at,
         QStringLiteral("the document type declaration is written <!DOCTYPE name>, optionally with SYSTEM or "
                        "PUBLIC identifiers and an internal subset in [ ]."));
  };
  qsizetype at = SkipSpace(s, 9);
  // The keyword takes 9 characters; still being at 9 means no white space parts it from the name.
  if (at == 9) return fail(at);
  const qsizetype nameEnd = NameEnd(s, at);
  if (nameEnd == at) return fail(at);
  at = nameEnd;
  qsizetype afterSpace = SkipSpace(s, at);
  // The word counts only after white space. The lambda reads `at` and `afterSpace` as they are at
  // the call, so `literals` must be worked out before `at` moves.
  const auto keyword = [&](QStringView word) { return afterSpace > at && s.mid(afterSpace).startsWith(word); };
  if (keyword(u"SYSTEM") || keyword(u"PUBLIC")) {
    // PUBLIC takes two quoted identifiers and SYSTEM one, each with white space before it.
    const int literals = keyword(u"PUBLIC") ? 2 : 1;
    at = afterSpace + 6;
    for (int k = 0; k < literals; ++k) {
      const qsizetype literal = SkipSpace(s, at);
      if (literal == at) return fail(at);
      at = LiteralEnd(s, literal);
      if (at < 0) return fail(literal);
    }
    // The external subset is not read here and may declare entities, so CheckReference no longer
    // refuses unknown names.
    mEntitiesUnknown = true;
    afterSpace = SkipSpace(s, at);
  }
  at = afterSpace;
  if (at < s.size() && s[at] == u'[') {
    // The internal subset: markup declarations, parameter entity references,
    // comments, processing instructions and white space.
    ++at;
    while (true) {
      at = SkipSpace(s, at);
      if (at >= s.size()) return fail(at);
      if (s[at] == u']') break;
      if (s[at] == u'%') {
        const qsizetype end = NameEnd(s, at + 1);
        if (end == at + 1 || end >= s.size() || s[end] != u';') return fail(at);
        // What the parameter entity stands for is not expanded. It could declare further entities,
        // which has the same effect as an external identifier.
        mEntitiesUnknown = true;
        at = end + 1;
        continue;
      }
      const QStringView rest = s.mid(at);
      if (rest.startsWith(u"<!--") || rest.startsWith(u"<?")) {
        const bool comment = rest.startsWith(u"<!--");
        const qsizetype end = s.indexOf(comment ? u"-->" : u"?>", at + (comment ? 4 : 2));
        if (end < 0) return fail(at);
        at = end + (comment ? 3 : 2);
        continue;
      }
      if (!rest.startsWith(u"<!ELEMENT") && !rest.startsWith(u"<!ATTLIST") && !rest.startsWith(u"<!ENTITY") &&
          !rest.startsWith(u"<!NOTATION"))
        return fail(at);
      if (rest.startsWith(u"<!ENTITY")) {
        const qsizetype nameAt = SkipSpace(s, at + 8);
        // Needs white space after the keyword and leaves out parameter entities, which are marked
        // with "%" and cannot be used as &name; in the document. For <!ENTITY a "b"> the name a is
        // stored.
        if (nameAt > at + 8 && nameAt < s.size() && s[nameAt] != u'%') {
          const qsizetype end = NameEnd(s, nameAt);
          if (end > nameAt) mEntities.insert(s.mid(nameAt, end - nameAt).toString());
        }
      }
      // The declaration runs to the first ">" outside quotes.
      qsizetype i = at + 2;
      while (i < s.size() && s[i] != u'>') {
        if (s[i] == u'"' || s[i] == u'\'') {
          // Jumps behind the whole literal, so a ">" inside an entity's value does not end the
          // declaration.
          i = LiteralEnd(s, i);
          if (i < 0) return fail(at);
        } else {
          ++i;
        }
      }
      if (i >= s.size()) return fail(at);
      at = i + 1;
    }
    // Steps over the "]" and white space after it.
    at = SkipSpace(s, at + 1);
  }
  // Anything left over is a fault, such as a second word after the name or text after the "]".
  if (at != s.size()) fail(at);
}
