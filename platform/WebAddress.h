#pragma once

#include <QString>

// Opens `address` in the default web browser when it is an http or https
// address with a host; anything else (a local file, another program's
// scheme, an empty text) is refused without a word, since such addresses
// reach here from a server's answer. True when the browser was asked.
bool OpenWebAddress(const QString& address);
