#pragma once

#include "tools/cleaner/Redactions.h"

#include <QString>

#include <optional>

// Credentials taken out of XML text, keeping everything else as written.
// Each element and attribute is judged by its name with its parent's
// (Credentials::Judge). Inside an element whose name is a credential
// everything goes: its text and CDATA, its child elements' text, every
// attribute and comment, but for white space alone and the tags
// themselves. An element under a group's name ("auth", "session") loses the
// text it holds itself; its attributes and child elements are judged by
// their own names. An attribute whose name is a credential keeps its name
// and quotes and loses its value. Processing instructions, comments outside
// credentials and a document type stay as written.
namespace Credentials {

// XML proposed to the writer: where reading stopped (-1: the whole; see
// CredentialSyntax.h), or nothing when the text cannot be read (below).
// With `pathNamed` (the request's path names a credential), an element
// under the root that holds the value the path names
// (Credentials::HoldsThePathsValue: <value>, <secret>...) is that
// credential.
std::optional<qsizetype> ProposeXml(const Reading& text, qsizetype stopAfter = -1, bool pathNamed = false);

// Nothing when the text is not well-formed enough to be read: a tag, a
// comment, CDATA or a quoted value that does not end, an end tag that does
// not match, an element left open, text outside every element, or no
// element at all. With `stopAfter`, as for JSON (CredentialJson.h).
std::optional<QString> WithoutXmlCredentials(const QString& text, qsizetype stopAfter = -1);

}  // namespace Credentials
