/*
 * Appends numbered book records to one byte array until the size is reached, then closes the root
 * element, so the result runs somewhat past `size`.
 */
#include "bench/support/XmlCatalog.h"

QByteArray XmlCatalog(qsizetype size) {
  QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><catalog>";
  // Values follow from i: record 101 is available and costs 1.95.
  for (qint64 i = 0; out.size() < size; ++i) {
    const QByteArray n = QByteArray::number(i);
    out += "<book id=\"bk" + n + "\" available=\"" + (i % 2 ? "yes" : "no") + "\"><author>Author " + n +
           "</author><title>Title &amp; subtitle " + n + "</title><genre>Computer</genre><price>" +
           QByteArray::number(double(i % 100) + 0.95, 'f', 2) +
           "</price><description>An in-depth look at caf\xC3\xA9 culture.</description><!-- note --></book>";
  }
  return out + "</catalog>";
}
