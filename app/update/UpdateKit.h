#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <memory>

// The update feed: one small JSON document on the vendor's server that
// describes the latest release, read into a release record. Nothing here
// raises for bad input: a document that cannot be read gives no release, and
// any two texts compare as versions.
namespace UpdateKit {

// The latest release as the feed describes it. Filled once by ParseRelease
// and only read afterwards.
class Release {
 public:
  // The address to download the release for `platform` (letter case
  // ignored): its entry in Downloads, even when empty, or else PageURL.
  QString DownloadURL(const QString& platform) const;

  // Download address by platform name, keys folded to lower case.
  QMap<QString, QString> Downloads;
  // Lines joined with "\n"; may be empty.
  QString Notes;
  QString PageURL;
  QString Product;
  // As the feed wrote it; never parsed.
  QString ReleaseDate;
  // Trimmed; never empty in a record ParseRelease returns.
  QString Version;
};

// The record of a feed document (UTF-8 JSON), or null when the document
// carries no non-empty "version" or cannot be read. An empty or blank text
// counts as an empty object.
std::shared_ptr<const Release> ParseRelease(const QByteArray& text);

// -1 when version `a` is older than `b`, 0 when equal, 1 when newer. Both are
// trimmed, stripped of every "v" and "V" and split at "."; each part counts
// as the number it begins with (0 when none), missing parts as 0.
int CompareVersions(const QString& a, const QString& b);

// The platform name the feed's downloads are keyed by.
QString CurrentPlatform();

}  // namespace UpdateKit
