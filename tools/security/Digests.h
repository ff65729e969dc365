#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>

// Message digests and HMACs (RFC 2104) through OpenSSL's EVP interface.
// Every function is safe to call from any thread.
namespace Digests {

// Sha384 is not among the Hash Generator's rows; JWT signatures use it.
enum class Algorithm { Md5, Sha1, Sha256, Sha512, Sha3_256, Sha3_512, Sha384 };

// In the order the Hash Generator shows them.
inline constexpr std::array<Algorithm, 6> kAll = {Algorithm::Md5,    Algorithm::Sha1,     Algorithm::Sha256,
                                                  Algorithm::Sha512, Algorithm::Sha3_256, Algorithm::Sha3_512};

// Thrown when OpenSSL cannot compute a digest; carries a sentence.
class DigestException : public std::exception {
 public:
  explicit DigestException(QString message);
  const char* what() const noexcept override;
  const QString& Message() const { return mMessage; }

 private:
  QString mMessage;
  QByteArray mUtf8;
};

QByteArray Digest(Algorithm algorithm, QByteArrayView data);
// The key's bytes as given: an empty key is a key of length 0.
QByteArray Hmac(Algorithm algorithm, QByteArrayView key, QByteArrayView data);

// Two hex digits per byte, no separators.
QString Hex(const QByteArray& bytes, bool upperCase);

// A digest or, with a key, an HMAC fed piece by piece.
class Hasher {
 public:
  // Without a key a plain digest; with one (even an empty one) an HMAC.
  explicit Hasher(Algorithm algorithm);
  Hasher(Algorithm algorithm, QByteArrayView key);
  ~Hasher();
  Hasher(const Hasher&) = delete;
  Hasher& operator=(const Hasher&) = delete;

  void Update(QByteArrayView data);
  // The result; the hasher cannot be fed afterwards.
  QByteArray Final();

 private:
  struct State;
  std::unique_ptr<State> mState;
};

}  // namespace Digests
