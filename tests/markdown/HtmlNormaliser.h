/*
 * Walks an HTML string once and builds a canonical text in a single output string. Feed cuts the
 * input into tags, references, comments and text; plain text gathers in a buffer that is flushed
 * before any other piece is written, so the output keeps the source order. The kind and name of
 * the last piece, held in mLast and mLastTag, decide how the text after it is trimmed. Feed does
 * not reset this state, which is why Normalise builds a new Parser for each call.
 */
#pragma once

// Normalises an HTML fragment so that two renderings that a browser would
// show alike compare equal: white space between block tags is dropped, runs
// of white space outside <pre> become one space, tag and attribute names are
// lower-cased, attributes are sorted and their values re-escaped, and
// character references become the characters they stand for (except the
// four that must stay escaped). This is the comparison the shared Markdown
// conformance examples are meant to be checked with.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace HtmlNormaliser {

namespace detail {

// The comparison is case-sensitive, so callers pass lower-cased names. An empty name is not in the
// list, which leaves text at the very start of the input untrimmed.
inline bool IsBlockTag(const QString& tag) {
  static const QStringList blocks = {
      "article",  "header",   "aside",  "hgroup",     "blockquote", "hr",     "iframe", "body",   "li",       "map",
      "button",   "object",   "canvas", "ol",         "caption",    "output", "col",    "p",      "colgroup", "pre",
      "dd",       "progress", "div",    "section",    "dl",         "table",  "td",     "dt",     "tbody",    "embed",
      "textarea", "fieldset", "tfoot",  "figcaption", "th",         "figure", "thead",  "footer", "tr",       "form",
      "ul",       "h1",       "h2",     "h3",         "h4",         "h5",     "h6",     "video",  "script",   "style"};
  return blocks.contains(tag);
}

// Covers ASCII white space alone: a no-break space counts as text, so it is neither collapsed nor
// trimmed.
inline bool IsSpace(QChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A run at either end still leaves one space, " a \n b" giving " a b"; removing the outer ones is
// left to HandleData and to the block tags.
inline QString CollapseWhitespace(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool inRun = false;
  for (QChar c : text) {
    if (IsSpace(c)) {
      if (!inRun) out += ' ';
      inRun = true;
    } else {
      out += c;
      inRun = false;
    }
  }
  return out;
}

inline QString LeftTrimmed(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return text.mid(i);
}

inline QString RightTrimmed(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && IsSpace(text[n - 1])) --n;
  return text.left(n);
}

// Applied to attribute values after Unescape has decoded them, so a bare & and &amp; in the source
// both end as &amp;.
inline QString Escape(const QString& text) {
  QString out;
  for (QChar c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else if (c == '\'')
      out += "&#x27;";
    else
      out += c;
  }
  return out;
}

// The few named references the renderers write; anything else is kept as it
// is written, the same way on both sides of a comparison.
inline bool NamedReference(const QString& name, QString& out) {
  static const std::pair<const char*, char32_t> names[] = {
      {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0}, {"copy", 0xA9}};
  for (const auto& [key, value] : names) {
    if (name == QLatin1String(key)) {
      out = QString::fromUcs4(&value, 1);
      return true;
    }
  }
  return false;
}

// Takes the text between "&#" and the semicolon: "65" and "x41" both give "A". Returns false and
// leaves `out` alone when the digits are missing, malformed or too large.
inline bool NumericReference(const QString& body, QString& out) {
  bool ok = false;
  uint value = 0;
  if (body.startsWith('x') || body.startsWith('X'))
    value = body.mid(1).toUInt(&ok, 16);
  else
    value = body.toUInt(&ok, 10);
  // 0x10FFFF is the last Unicode code point, so 1114112 (0x110000) is refused and the caller keeps
  // the reference as written.
  if (!ok || value > 0x10FFFF) return false;
  char32_t c = value;
  out = QString::fromUcs4(&c, 1);
  return true;
}

// Decodes references in an attribute value.
inline QString Unescape(const QString& text) {
  QString out;
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i] == '&') {
      qsizetype semi = text.indexOf(';', i + 1);
      // Demands at least one and at most 32 characters between & and the semicolon; "&;" or a
      // far-off semicolon leaves the & as plain text.
      if (semi > i + 1 && semi - i <= 33) {
        QString body = text.mid(i + 1, semi - i - 1);
        QString decoded;
        if ((body.startsWith('#') && NumericReference(body.mid(1), decoded)) || NamedReference(body, decoded)) {
          out += decoded;
          // Continuing after the semicolon keeps decoded text from being decoded again: "&amp;lt;"
          // becomes "&lt;" and stops there.
          i = semi + 1;
          continue;
        }
      }
    }
    out += text[i++];
  }
  return out;
}

class Parser {
 public:
  QString Output;

  // The order of the tests matters, since "<![CDATA[" and "<!--" also begin with "<!". Markup that
  // none of the branches can complete falls through, and its "<" becomes ordinary text.
  void Feed(const QString& html) {
    qsizetype i = 0;
    const qsizetype n = html.size();
    QString data;
    auto flush = [&] {
      if (!data.isEmpty()) HandleData(data);
      data.clear();
    };
    while (i < n) {
      QChar c = html[i];
      if (mRawTextEnd.size() > 0) {
        // Inside <script> or <style>: everything up to the end tag is data.
        qsizetype end = html.indexOf(mRawTextEnd, i, Qt::CaseInsensitive);
        // Without an end tag the rest of the input belongs to the script or style.
        if (end < 0) end = n;
        data += html.mid(i, end - i);
        i = end;
        // Clearing the marker lets the next turn read the end tag at `i` in the normal way, and
        // also guarantees progress when the element is empty.
        mRawTextEnd.clear();
        continue;
      }
      if (c == '<') {
        if (html.mid(i, 9) == "<![CDATA[") {
          qsizetype end = html.indexOf("]]>", i + 9);
          end = end < 0 ? n : end + 3;
          flush();
          Output += html.mid(i, end - i);
          mLast = "decl";
          i = end;
          continue;
        }
        if (html.mid(i, 4) == "<!--") {
          qsizetype end = html.indexOf("-->", i + 4);
          // An unclosed comment is tried again below as a declaration ending at the first ">":
          // "<!-- a > b" yields "<!-- a >" and then text.
          if (end >= 0) {
            flush();
            Output += html.mid(i, end + 3 - i);
            mLast = "comment";
            i = end + 3;
            continue;
          }
        }
        if (i + 1 < n && (html[i + 1] == '!' || html[i + 1] == '?')) {
          qsizetype end = html.indexOf('>', i + 2);
          if (end >= 0) {
            flush();
            Output += html.mid(i, end + 1 - i);
            mLast = html[i + 1] == '!' ? "decl" : "pi";
            i = end + 1;
            continue;
          }
        }
        if (i + 1 < n && html[i + 1].isLetter() && html[i + 1].unicode() < 128) {
          qsizetype end = ParseStartTag(html, i);
          if (end > 0) {
            // Pending text must go out first, because HandleData reads mLast and mLastTag, which
            // EmitStartTag overwrites.
            flush();
            EmitStartTag();
            i = end;
            continue;
          }
        }
        if (i + 2 < n && html[i + 1] == '/' && html[i + 2].isLetter() && html[i + 2].unicode() < 128) {
          qsizetype end = html.indexOf('>', i + 2);
          if (end >= 0) {
            flush();
            // The name is cut at the first white space, so "</DIV  x>" closes "div".
            QString name = html.mid(i + 2, end - i - 2).trimmed().toLower();
            qsizetype space = name.indexOf(QRegularExpression("\\s"));
            if (space >= 0) name = name.left(space);
            HandleEndTag(name);
            i = end + 1;
            continue;
          }
        }
        data += c;
        ++i;
        continue;
      }
      if (c == '&') {
        qsizetype j = i + 1;
        if (j < n && html[j] == '#') {
          qsizetype k = j + 1;
          bool hex = k < n && (html[k] == 'x' || html[k] == 'X');
          if (hex) ++k;
          qsizetype digits = k;
          while (k < n && (hex ? isxdigit(html[k].toLatin1()) : html[k].isDigit())) ++k;
          // Without a digit, as in "&#;" or "&#x;", this is no reference and the & stays text.
          if (k > digits && html[k - 1].unicode() < 128) {
            flush();
            QString body = html.mid(j + 1, k - j - 1);
            QString decoded;
            if (NumericReference(body, decoded))
              OutputChar(decoded);
            else
              Output += "&#" + body + ";";
            // Marks the last piece as no tag, so in "<p>&amp; b" the space before "b" survives.
            mLast = "ref";
            i = (k < n && html[k] == ';') ? k + 1 : k;
            continue;
          }
        } else if (j < n && html[j].unicode() < 128 && html[j].isLetter()) {
          qsizetype k = j;
          while (k < n && html[k].unicode() < 128 && (html[k].isLetterOrNumber() || html[k] == '-' || html[k] == '.'))
            ++k;
          flush();
          QString name = html.mid(j, k - j);
          QString decoded;
          if (NamedReference(name, decoded))
            OutputChar(decoded);
          else
            Output += "&" + name + ";";
          mLast = "ref";
          // The semicolon is optional in the source; a reference kept as written gets one above,
          // so both spellings compare equal.
          i = (k < n && html[k] == ';') ? k + 1 : k;
          continue;
        }
      }
      data += c;
      ++i;
    }
    flush();
  }

 private:
  QString mLast = "starttag";
  QString mLastTag;
  bool mInPre = false;
  QString mRawTextEnd;
  QString mTagName;
  // Name, then whether a value was given, then the value; the flag keeps <a b> apart from <a
  // b="">.
  std::vector<std::pair<QString, std::pair<bool, QString>>> mAttributes;
  bool mSelfClosing = false;

  // Appends straight to Output, past the white space handling, and escapes four characters again
  // so that "&#60;" and "&lt;" both end as "&lt;".
  void OutputChar(const QString& c) {
    if (c == "<")
      Output += "&lt;";
    else if (c == ">")
      Output += "&gt;";
    else if (c == "&")
      Output += "&amp;";
    else if (c == "\"")
      Output += "&quot;";
    else
      Output += c;
  }

  // Trims by what came before: after a block's start tag the left end, after its end tag both
  // ends, so the "\n\n" between "</p>" and "<p>" vanishes. After a start tag the right end stays,
  // since inline markup may follow.
  void HandleData(QString data) {
    const bool afterTag = mLast == "endtag" || mLast == "starttag";
    const bool afterBlockTag = afterTag && IsBlockTag(mLastTag);
    // Line feeds right after a br go, even inside pre, so "<br>\nb" equals "<br>b".
    if (afterTag && mLastTag == "br") {
      qsizetype k = 0;
      while (k < data.size() && data[k] == '\n') ++k;
      data = data.mid(k);
    }
    if (!mInPre) data = CollapseWhitespace(data);
    if (afterBlockTag && !mInPre) {
      if (mLast == "starttag")
        data = LeftTrimmed(data);
      else
        data = RightTrimmed(LeftTrimmed(data));
    }
    Output += data;
    mLast = "data";
  }

  void HandleEndTag(const QString& tag) {
    // Closing a pre leaves Output untrimmed, because trailing white space counts there; other
    // block end tags drop it.
    if (tag == "pre")
      mInPre = false;
    else if (IsBlockTag(tag))
      Output = RightTrimmed(Output);
    Output += "</" + tag + ">";
    mLastTag = tag;
    mLast = "endtag";
  }

  // Reads a start tag at `i`; returns the index after it, or 0 when the text
  // there is no tag.
  qsizetype ParseStartTag(const QString& html, qsizetype i) {
    const qsizetype n = html.size();
    qsizetype p = i + 1;
    while (p < n && !IsSpace(html[p]) && html[p] != '/' && html[p] != '>') ++p;
    mTagName = html.mid(i + 1, p - i - 1).toLower();
    mAttributes.clear();
    mSelfClosing = false;
    while (p < n) {
      while (p < n && (IsSpace(html[p]) || (html[p] == '/' && (p + 1 >= n || html[p + 1] != '>')))) ++p;
      if (p >= n) return 0;
      if (html[p] == '>') return p + 1;
      if (html[p] == '/' && p + 1 < n && html[p + 1] == '>') {
        mSelfClosing = true;
        return p + 2;
      }
      qsizetype nameStart = p;
      while (p < n && !IsSpace(html[p]) && html[p] != '/' && html[p] != '=' && html[p] != '>') ++p;
      // A stray "=" would give an empty name and stall the loop, so it is taken as a name itself:
      // "<a =b>" has the attributes "=" and "b".
      if (p == nameStart) ++p;
      QString name = html.mid(nameStart, p - nameStart).toLower();
      // Looks ahead with its own index, so white space around "=" is allowed while `p` stays at
      // the end of the name if no "=" follows.
      qsizetype q = p;
      while (q < n && IsSpace(html[q])) ++q;
      if (q < n && html[q] == '=') {
        ++q;
        while (q < n && IsSpace(html[q])) ++q;
        QString value;
        if (q < n && (html[q] == '"' || html[q] == '\'')) {
          qsizetype close = html.indexOf(html[q], q + 1);
          if (close < 0) return 0;
          value = html.mid(q + 1, close - q - 1);
          p = close + 1;
        } else {
          // An unquoted value runs to white space or ">", so "<a href=x/>" has the value "x/" and
          // is not self-closing.
          qsizetype v = q;
          while (v < n && !IsSpace(html[v]) && html[v] != '>') ++v;
          value = html.mid(q, v - q);
          p = v;
        }
        mAttributes.push_back({name, {true, Unescape(value)}});
      } else {
        mAttributes.push_back({name, {false, QString()}});
      }
    }
    return 0;
  }

  void EmitStartTag() {
    const QString& tag = mTagName;
    if (tag == "pre") mInPre = true;
    if (IsBlockTag(tag)) Output = RightTrimmed(Output);
    Output += "<" + tag;
    // Orders by name, then flag, then value, which gives even repeated attributes a fixed order.
    std::sort(mAttributes.begin(), mAttributes.end());
    for (const auto& [name, value] : mAttributes) {
      Output += " " + name;
      if (value.first) Output += "=\"" + Escape(value.second) + "\"";
    }
    Output += ">";
    mLastTag = tag;
    // A self-closed tag counts as an end tag, so text after "<hr />" is trimmed at both ends.
    mLast = mSelfClosing ? "endtag" : "starttag";
    if (!mSelfClosing && (tag == "script" || tag == "style")) mRawTextEnd = "</" + tag;
  }
};

}  // namespace detail

inline QString Normalise(const QString& html) {
  detail::Parser parser;
  parser.Feed(html);
  return parser.Output;
}

}  // namespace HtmlNormaliser
