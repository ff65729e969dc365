#include "tools/cleaner/CardNumbers.h"

#include "tools/cleaner/PlacedValues.h"
#include "tools/cleaner/TextLexer.h"

#include <QVarLengthArray>

namespace CardNumbers {

namespace {

constexpr qsizetype kMostDigits = 19;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A network's numbers: those that begin with a prefix in [low, high] (as
// many digits as `low` has) and have a length in [shortest, longest].
struct Network {
  int low;
  int high;
  int digits;  // of the prefix
  qsizetype shortest;
  qsizetype longest;
};

// The prefixes and lengths the networks issue (ISO/IEC 7812 issuer
// identification numbers as each network publishes its ranges).
constexpr Network kNetworks[] = {
    {4, 4, 1, 13, 19},            // Visa (13, 16 and 19 digits; see below)
    {51, 55, 2, 16, 16},          // Mastercard
    {2221, 2720, 4, 16, 16},      // Mastercard's 2-series
    {34, 34, 2, 15, 15},          // American Express
    {37, 37, 2, 15, 15},          // American Express
    {6011, 6011, 4, 16, 19},      // Discover
    {644, 649, 3, 16, 19},        // Discover
    {65, 65, 2, 16, 19},          // Discover
    {622126, 622925, 6, 16, 19},  // Discover (co-branded UnionPay)
    {3528, 3589, 4, 16, 19},      // JCB
    {300, 305, 3, 14, 19},        // Diners Club
    {3095, 3095, 4, 14, 19},      // Diners Club
    {36, 36, 2, 14, 19},          // Diners Club
    {38, 39, 2, 14, 19},          // Diners Club
    {62, 62, 2, 16, 19},          // UnionPay
    {2200, 2204, 4, 16, 19},      // Mir
    {50, 50, 2, 12, 19},          // Maestro
    {56, 58, 2, 12, 19},          // Maestro
    {6304, 6304, 4, 12, 19},      // Maestro
    {6759, 6759, 4, 12, 19},      // Maestro
    {6761, 6763, 4, 12, 19},      // Maestro
};

int Prefix(QStringView digits, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 10 + (digits.at(i).unicode() - u'0');
  return value;
}

bool PassesLuhn(QStringView digits) {
  int sum = 0;
  bool twice = false;
  for (qsizetype i = digits.size(); i-- > 0;) {
    int d = digits.at(i).unicode() - u'0';
    if (twice) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}

// True for a character that makes the digits beside it a part of
// something else: a letter or digit, a mask, a joiner of identifiers.
bool Glues(QChar c) { return c.isLetterOrNumber() || c == u'*' || c == u'_' || c == u'#' || c == QChar(0x2022); }

// True when the digits that begin at `from` are glued to what stands
// before them: a letter, a mask, a number's point or sign ("1.4000...",
// "+4915..."), an identifier joined by a dash ("ORD-4000...").
bool GluedBefore(QStringView text, qsizetype from) {
  if (from == 0) return false;
  const QChar c = text.at(from - 1);
  if (Glues(c) || c == u'+') return true;
  if (c == u'.' || c == u',' || c == u'-' || c == u'/' || c == u':')
    return from >= 2 && (c == u'-' ? Glues(text.at(from - 2)) : IsDigit(text.at(from - 2)));
  return false;
}

// The same after the digits that end at `to`.
bool GluedAfter(QStringView text, qsizetype to) {
  if (to == text.size()) return false;
  const QChar c = text.at(to);
  if (Glues(c)) return true;
  if (c == u'.' || c == u',' || c == u'-' || c == u'/' || c == u':')
    return to + 1 < text.size() && (c == u'-' ? Glues(text.at(to + 1)) : IsDigit(text.at(to + 1)));
  return false;
}

// A run of groups of digits joined by one separator.
struct Group {
  qsizetype from;
  qsizetype to;
};

// True when the groups are grouped as a card's number is printed: the
// first of 4 digits, each other of 3 to 6 (the last of 1 to 6).
bool GroupedAsACard(const QVarLengthArray<Group, 8>& groups) {
  if (groups.size() < 2) return true;
  if (groups.front().to - groups.front().from != 4) return false;
  for (qsizetype i = 1; i < groups.size(); ++i) {
    const qsizetype size = groups.at(i).to - groups.at(i).from;
    if (size > 6 || (size < 3 && i + 1 < groups.size())) return false;
  }
  return true;
}

// The digits of [from, to) without their separators.
QString DigitsOf(QStringView text, qsizetype from, qsizetype to) {
  QString digits;
  digits.reserve(to - from);
  for (qsizetype at = from; at < to; ++at)
    if (IsDigit(text.at(at))) digits += text.at(at);
  return digits;
}

// Proposes [from, to), a card number grouped by blanks: as the value it
// fills where it is a whole value of its own (so it leaves the mark any
// reader of that value would), otherwise (in running text) as its run of
// groups, which leaves one "...".
void ProposeGrouped(const Reading& reading, const QVarLengthArray<Group, 8>& groups) {
  const QStringView text = reading.Text();
  const QStringView whole = reading.WholeText();
  const qsizetype base = reading.Offset();
  const qsizetype from = groups.front().from;
  const qsizetype to = groups.back().to;
  // (A decoded string's text is one string's content whole, and so is each
  // whole line of it.)
  const bool string = reading.IsStringText() && from == 0 && to == text.size() &&
                      (base + from == 0 || TextLexer::IsLineEnd(whole.at(base + from - 1))) &&
                      (base + to == whole.size() || TextLexer::IsLineEnd(whole.at(base + to)));
  const bool quoted = from > 0 && to < text.size() && TextLexer::IsQuote(text.at(from - 1)) &&
                      text.at(to) == text.at(from - 1) && PlacedValues::IsInString(reading, from, to);
  // (An element's text follows its start tag's ">", with a "<" before it.)
  const bool element = from > 0 && to < text.size() && text.at(from - 1) == u'>' && text.at(to) == u'<' &&
                       whole.lastIndexOf(u'<', base + from - 1) >= 0;
  if (string || quoted)
    reading.Take(from, to, ValueKind::Quoted);
  else if (element)
    reading.Take(from, to, ValueKind::ElementText);
  else if (TextLexer::IsSettingValue(whole, base + from, base + to))
    reading.Take(from, to, ValueKind::Setting);
  else
    reading.Take(from, to, ValueKind::DigitGroups);
}

}  // namespace

bool IsCardNumber(QStringView digits) {
  const qsizetype length = digits.size();
  if (length < kFewestDigits || length > kMostDigits) return false;
  for (QChar c : digits)
    if (!IsDigit(c)) return false;
  bool known = false;
  for (const Network& network : kNetworks) {
    if (length < network.shortest || length > network.longest) continue;
    const int prefix = Prefix(digits, network.digits);
    if (prefix >= network.low && prefix <= network.high) {
      known = true;
      break;
    }
  }
  // Visa issues 13, 16 and 19 digits only.
  if (known && digits.front() == u'4' && length != 13 && length != 16 && length != 19) known = false;
  return known && PassesLuhn(digits);
}

void Propose(const Reading& text) {
  const QStringView view = text.Text();
  const qsizetype size = view.size();
  for (qsizetype at = 0; at < size;) {
    if (!IsDigit(view.at(at))) {
      ++at;
      continue;
    }
    // The run of groups from here: digits joined by one kind of separator,
    // a single blank, a single dash or a single point between digits
    // ("5555.5555.5555.4444", as some write it). (Each digit is read once:
    // the next run begins past this one.)
    QVarLengthArray<Group, 8> groups;
    QChar separator;  // ' ' for a blank of any kind
    qsizetype next = at;
    while (true) {
      qsizetype end = next;
      while (end < size && IsDigit(view.at(end))) ++end;
      groups.append({next, end});
      next = end;
      if (end + 1 >= size || !IsDigit(view.at(end + 1))) break;
      const QChar c = TextLexer::IsBlank(view.at(end)) ? QChar(u' ') : view.at(end);
      if (!(c == u' ' || c == u'-' || c == u'.') || (!separator.isNull() && c != separator)) break;
      separator = c;
      next = end + 1;
    }
    at = next;
    const qsizetype from = groups.front().from;
    const qsizetype to = groups.back().to;
    if (GluedBefore(view, from)) continue;
    const bool gluedAfter = GluedAfter(view, to);
    qsizetype digits = 0;
    for (const Group& group : groups) digits += group.to - group.from;
    if (!gluedAfter && digits <= kMostDigits && GroupedAsACard(groups) && IsCardNumber(DigitsOf(view, from, to))) {
      // (Joined by dashes or points, the number is one word.)
      if (groups.size() == 1 || separator == u'-' || separator == u'.') {
        text.Take(from, to, ValueKind::Word);
      } else {
        ProposeGrouped(text, groups);
      }
      continue;
    }
    // Among numbers grouped by blanks, one written whole is a word of its
    // own ("ref 7 4000002760003184").
    if (separator != u' ') continue;
    for (qsizetype i = 0; i < groups.size(); ++i) {
      const Group& group = groups.at(i);
      if (group.to - group.from < kFewestDigits || (i + 1 == groups.size() && gluedAfter)) continue;
      if (IsCardNumber(view.sliced(group.from, group.to - group.from)))
        text.Take(group.from, group.to, ValueKind::Word);
    }
  }
}

}  // namespace CardNumbers
