#pragma once

#include <QString>

// Percent encoding of a URL component over the text's UTF-8 bytes, with the
// same unreserved set as the URL tools: letters, digits and - _ . ! ~ * ' ( )
// stay, every other byte becomes "%" and two upper-case hex digits.
namespace UrlComponent {

QString Encode(const QString& text);

}  // namespace UrlComponent
