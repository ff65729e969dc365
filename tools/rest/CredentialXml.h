#pragma once

#include <QString>

#include <optional>

// Credentials taken out of XML text, keeping everything else as written.
// An element whose name is a credential (judged with its parent's name, as
// Credentials::IsCredentialMember says) loses the text and CDATA it holds
// directly; its child elements are judged by their own names. An attribute
// whose name is a credential keeps its name and quotes and loses its value.
// Comments, processing instructions and a document type stay as written.
namespace Credentials {

// Nothing when the text is not well-formed enough to be read: a tag, a
// comment, CDATA or a quoted value that does not end, an end tag that does
// not match, an element left open, text outside every element, or no
// element at all.
std::optional<QString> WithoutXmlCredentials(const QString& text);

}  // namespace Credentials
