/*
 * Builds the plain text of the open source notices. Components lists the entries in the order they
 * appear, each with its description and licence as data, and Text lays every entry out in the same
 * way and joins the lines. Nothing is cached, so each call builds the whole text again. A new
 * component needs only another entry in the list.
 */
#include "app/about/LicenseNotices.h"

#include "app/about/licenses/LicenseTexts.h"

#include <QStringList>

namespace {

// Filled by position in Components, so a change to the order of the fields has to be made in every
// entry there as well.
struct Component {
  QString name;
  QString repository;
  QString note;  // empty: no note line
  QString usage;
  QString licenseName;
  QString notice;
  QStringList license;
  QStringList tail;  // lines after the licence text
};

// Stands in the place of a licence text for SQLite; the empty string becomes a blank line.
const char* const kBlessing[] = {
    "The author disclaims copyright to this source code.  In place of",
    "a legal notice, here is a blessing:",
    "",
    "   May you do good and not evil.",
    "   May you find forgiveness for yourself and forgive others.",
    "   May you share freely, never taking more than you give.",
};

QStringList Lines(std::initializer_list<const char*> lines) {
  QStringList list;
  // Reads each byte as one Latin-1 character, so keep these literals to ASCII: a UTF-8 letter of
  // two bytes would come out as two characters.
  for (const char* line : lines) list << QString::fromLatin1(line);
  return list;
}

std::vector<Component> Components() {
  QStringList blessing;
  for (const char* line : kBlessing) blessing << QString::fromLatin1(line);
  const QString lgpl = "GNU Lesser General Public License, version 3";
  const QString apache = "Apache License, Version 2.0";
  const QString qtNotice = "Copyright (C) The Qt Company Ltd. and other contributors.";
  // Adjacent literals without a comma between them form one string, so a usage paragraph is a
  // single long line. A missing comma between two fields would merge them and shift those that
  // follow.
  return {
      {"Qt", "https://code.qt.io/cgit/qt/qtbase.git", "(the Core, Gui, Widgets, Network and Multimedia modules)",
       "Used for the windows, controls, drawing, settings, network requests and camera of the whole application. "
       "Mossglint uses the Qt libraries installed on the system, which can be replaced with modified versions "
       "built from the source code that the address above offers.",
       lgpl, qtNotice, LicenseTexts::Lgpl3(),
       QStringList{"",
                   "The GNU Lesser General Public License supplements version 3 of the GNU General Public "
                   "License, whose text follows:",
                   ""} +
           LicenseTexts::Gpl3()},
      {"Qt WebEngine", "https://code.qt.io/cgit/qt/qtwebengine.git", "(includes Chromium, https://www.chromium.org)",
       "Used for the Markdown Preview and HTML Preview tools.", lgpl, qtNotice, LicenseTexts::Lgpl3(),
       Lines({"",
              "Qt WebEngine is built on Chromium, which is made of many components under their own licenses: most "
              "under BSD-style licenses, others under the MIT License, the Apache License 2.0, the GNU Lesser General "
              "Public License, the Mozilla Public License and further free licenses. The full list of these "
              "components with their notices and licenses is in the copyright file of the Qt WebEngine package, "
              "/usr/share/doc/libqt6webenginecore6/copyright."})},
      {"OpenSSL",
       "https://github.com/openssl/openssl",
       {},
       "Used for the digests and HMAC of the Hash Generator and the JWT Debugger, and through Qt for the "
       "secure connections of network requests.",
       apache,
       "Copyright (c) 1995-2025 The OpenSSL Project Authors. All Rights Reserved.",
       LicenseTexts::Apache2(),
       {}},
      {"zxing-cpp",
       "https://github.com/zxing-cpp/zxing-cpp",
       {},
       "Used for drawing and reading the QR codes and Code 128 barcodes of the Barcodes tool.",
       apache,
       "Copyright (c) 2007-2016 ZXing authors, 2019-2022 Nu-book Inc.",
       LicenseTexts::Apache2(),
       {}},
      {"SQLite",
       "https://sqlite.org/src",
       {},
       "Used for the databases of the SQL Query tool.",
       "Public Domain",
       "SQLite is in the public domain; D. Richard Hipp wrote its first version.",
       blessing,
       {}},
  };
}

}  // namespace

namespace LicenseNotices {

QString Text() {
  const QString separator(64, '-');
  QStringList lines{
      "Mossglint includes the open source software listed below. Each component is used under the terms of its "
      "license, which are reproduced here.",
      ""};
  // SQLite, without note or tail, gives 18 lines: separator, name, repository, separator and a
  // blank, then usage, licence name and notice each with a blank, the six lines of the blessing
  // and a last blank.
  for (const Component& component : Components()) {
    lines << separator << component.name << component.repository;
    if (!component.note.isEmpty()) lines << component.note;
    lines << separator << "";
    lines << component.usage << "";
    lines << component.licenseName << "";
    lines << component.notice << "";
    // Appends the items of both lists one by one; an empty tail adds no line, not even a blank
    // one.
    lines << component.license << component.tail;
    lines << "";
  }
  // The last entry ends with an empty string, so the text ends with a line break.
  return lines.join('\n');
}

}  // namespace LicenseNotices
