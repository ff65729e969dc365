/*
 * Keeps a stack of the start tags still open and holds each end tag against its top, in token
 * order; Finish then reports what was left open.
 */
#include "tools/dataformat/XmlNesting.h"

#include <initializer_list>

namespace {

QString Joined(std::initializer_list<QStringView> parts) {
  QString out;
  for (QStringView part : parts) out += part;
  return out;
}

}  // namespace

bool XmlNesting::Visit(XmlTokenKind kind, QStringView name, qint64 line) {
  if (!mFault.isEmpty()) return false;
  // An EmptyTag closes itself, so like text or a comment it passes without touching the stack.
  if (kind == XmlTokenKind::StartTag) {
    mOpen.append({name, line});
  } else if (kind == XmlTokenKind::EndTag) {
    if (mOpen.isEmpty()) {
      mFault = Joined({u"Line ", QString::number(line), u": found </", name, u"> with no matching start tag."});
      return false;
    }
    const Open& top = mOpen.back();
    if (top.name != name) {
      mFault = Joined({u"Line ", QString::number(line), u": expected </", top.name, u"> (opened on line ",
                       QString::number(top.line), u") but found </", name, u">."});
      return false;
    }
    mOpen.pop_back();
  }
  return true;
}

bool XmlNesting::Finish() {
  if (!mFault.isEmpty()) return false;
  if (mOpen.isEmpty()) return true;
  // The innermost open element is named: after <a><b> the sentence is about b.
  mFault =
      Joined({u"<", mOpen.back().name, u"> opened on line ", QString::number(mOpen.back().line), u" is never closed."});
  return false;
}
