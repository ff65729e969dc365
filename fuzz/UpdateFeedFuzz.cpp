// The update feed on arbitrary bytes, and versions compared as the feed
// writes them. A feed gives a release or nothing, never an exception; a
// release has a trimmed, non-empty version and download keys in lower case,
// each found again by its own name, any other name giving the page. Versions
// order: each equals itself, swapping two turns the answer round, the order
// is transitive, and "v" and the blanks around a version change nothing.
//
// Input: the feed document; the same bytes cut at line ends give three
// versions.

#include "app/update/UpdateKit.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = FuzzBytes(data, size);
  const std::shared_ptr<const UpdateKit::Release> release = UpdateKit::ParseRelease(bytes);
  if (release) {
    FUZZ_CHECK(!release->Version.isEmpty());
    FUZZ_CHECK_EQUAL(release->Version, release->Version.trimmed());
    for (auto entry = release->Downloads.cbegin(); entry != release->Downloads.cend(); ++entry) {
      FUZZ_CHECK_EQUAL(entry.key(), entry.key().toLower());
      FUZZ_CHECK_EQUAL(release->DownloadURL(entry.key()), entry.value());
    }
    const QString unknown = QStringLiteral("no such platform");
    if (!release->Downloads.contains(unknown)) FUZZ_CHECK_EQUAL(release->DownloadURL(unknown), release->PageURL);
    release->DownloadURL(UpdateKit::CurrentPlatform());
  }

  const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
  const QString a = lines.value(0), b = lines.value(1), c = lines.value(2);
  const int ab = UpdateKit::CompareVersions(a, b);
  FUZZ_CHECK(ab == -1 || ab == 0 || ab == 1);
  FUZZ_CHECK_EQUAL(UpdateKit::CompareVersions(b, a), -ab);
  FUZZ_CHECK_EQUAL(UpdateKit::CompareVersions(a, a), 0);
  const int bc = UpdateKit::CompareVersions(b, c);
  const int ac = UpdateKit::CompareVersions(a, c);
  if (ab <= 0 && bc <= 0) FUZZ_CHECK(ac <= 0);
  if (ab == 0 && bc == 0) FUZZ_CHECK_EQUAL(ac, 0);
  const QString trimmed = a.trimmed();
  FUZZ_CHECK_EQUAL(UpdateKit::CompareVersions(QStringLiteral(" v") + trimmed + QStringLiteral("\t"), a), 0);
  return 0;
}
