/*
 * Computes digests and HMACs with OpenSSL's EVP calls, reached through the function table that
 * LibCrypto::Get returns. A Hasher constructor fetches the algorithm and prepares either a digest
 * or a MAC context in State; Update and Final then pick the matching call by testing macContext. A
 * failed step ends in Fail, which turns the library's error into a DigestException. Digest and
 * Hmac wrap the same sequence for data that is already in one piece.
 */
#include "tools/security/Digests.h"

#include "tools/security/LibCrypto.h"

namespace Digests {

namespace {

// A new enumerator needs its own case: without one it would get the SHA3-512 name from the last
// line.
const char* OpenSslName(Algorithm algorithm) {
  switch (algorithm) {
    case Algorithm::Md5:
      return "MD5";
    case Algorithm::Sha1:
      return "SHA1";
    case Algorithm::Sha256:
      return "SHA256";
    case Algorithm::Sha384:
      return "SHA384";
    case Algorithm::Sha512:
      return "SHA512";
    case Algorithm::Sha3_256:
      return "SHA3-256";
    case Algorithm::Sha3_512:
      break;
  }
  return "SHA3-512";
}

// OpenSSL's functions; throws when the library cannot be loaded.
const LibCrypto::Functions& Crypto() {
  QString error;
  const LibCrypto::Functions* functions = LibCrypto::Get(&error);
  if (functions == nullptr)
    throw DigestException(
        QStringLiteral("The digest could not be computed (OpenSSL could not be loaded: %1).").arg(error));
  return *functions;
}

[[noreturn]] void Fail(const char* what) {
  const LibCrypto::Functions& c = Crypto();
  // Takes the oldest queued error as the cause and drops the rest, so they do not turn up in a
  // later failure on this thread. With an empty queue, Fail("init") puts just "(init)" in the
  // sentence.
  const unsigned long code = c.ERR_get_error();
  char reason[256] = {};
  if (code != 0) c.ERR_error_string_n(code, reason, sizeof reason);
  c.ERR_clear_error();
  throw DigestException(
      QStringLiteral("The digest could not be computed (%1%2).")
          .arg(QLatin1String(what), code != 0 ? QStringLiteral(": ") + QLatin1String(reason) : QString()));
}

}  // namespace

// mUtf8 is built from mMessage, since message has been moved from; this relies on mMessage being
// declared first.
DigestException::DigestException(QString message) : mMessage(std::move(message)), mUtf8(mMessage.toUtf8()) {}

const char* DigestException::what() const noexcept { return mUtf8.constData(); }

struct Hasher::State {
  EVP_MD* md = nullptr;
  EVP_MD_CTX* mdContext = nullptr;
  EVP_MAC* mac = nullptr;
  EVP_MAC_CTX* macContext = nullptr;

  ~State() {
    // Nothing was made unless the library was loaded.
    const LibCrypto::Functions* c = LibCrypto::Get();
    if (c == nullptr) return;
    c->EVP_MAC_CTX_free(macContext);
    c->EVP_MAC_free(mac);
    c->EVP_MD_CTX_free(mdContext);
    c->EVP_MD_free(md);
  }
};

// mState is complete before the body runs, so when Fail throws, State's destructor still frees
// what was fetched or created.
Hasher::Hasher(Algorithm algorithm) : mState(std::make_unique<State>()) {
  const LibCrypto::Functions& c = Crypto();
  mState->md = c.EVP_MD_fetch(nullptr, OpenSslName(algorithm), nullptr);
  if (mState->md == nullptr) Fail(OpenSslName(algorithm));
  mState->mdContext = c.EVP_MD_CTX_new();
  if (mState->mdContext == nullptr || c.EVP_DigestInit_ex2(mState->mdContext, mState->md, nullptr) != 1) {
    Fail("init");
  }
}

Hasher::Hasher(Algorithm algorithm, QByteArrayView key) : mState(std::make_unique<State>()) {
  const LibCrypto::Functions& c = Crypto();
  mState->mac = c.EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  if (mState->mac == nullptr) Fail("HMAC");
  mState->macContext = c.EVP_MAC_CTX_new(mState->mac);
  if (mState->macContext == nullptr) Fail("HMAC");
  // The OpenSSL helper takes a non-const char* but only reads it; size 0 makes it measure the
  // string itself.
  char* digestName = const_cast<char*>(OpenSslName(algorithm));
  const OSSL_PARAM params[] = {c.OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                               c.OSSL_PARAM_construct_end()};
  // A null key means "keep the previous key" to OpenSSL; an empty key must
  // still be a key, so it is passed as a pointer to nothing.
  static const unsigned char kNoBytes[1] = {0};
  const auto* keyBytes = key.isEmpty() ? kNoBytes : reinterpret_cast<const unsigned char*>(key.data());
  if (c.EVP_MAC_init(mState->macContext, keyBytes, static_cast<size_t>(key.size()), params) != 1) Fail("HMAC init");
}

// Defined here, where State is a complete type, as unique_ptr needs in order to delete it.
Hasher::~Hasher() = default;

void Hasher::Update(QByteArrayView data) {
  if (data.isEmpty()) return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const auto size = static_cast<size_t>(data.size());
  const LibCrypto::Functions& c = Crypto();
  const int ok = mState->macContext != nullptr ? c.EVP_MAC_update(mState->macContext, bytes, size)
                                               : c.EVP_DigestUpdate(mState->mdContext, bytes, size);
  if (ok != 1) Fail("update");
}

QByteArray Hasher::Final() {
  const LibCrypto::Functions& c = Crypto();
  // EVP_DigestFinal_ex is not told the buffer's size, so the buffer has room for the largest
  // digest; the reported length then cuts it, to 16 bytes for MD5.
  QByteArray out(EVP_MAX_MD_SIZE, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  if (mState->macContext != nullptr) {
    size_t length = 0;
    if (c.EVP_MAC_final(mState->macContext, bytes, &length, out.size()) != 1) Fail("final");
    out.truncate(static_cast<qsizetype>(length));
  } else {
    unsigned int length = 0;
    if (c.EVP_DigestFinal_ex(mState->mdContext, bytes, &length) != 1) Fail("final");
    out.truncate(static_cast<qsizetype>(length));
  }
  return out;
}

QByteArray Digest(Algorithm algorithm, QByteArrayView data) {
  Hasher hasher(algorithm);
  hasher.Update(data);
  return hasher.Final();
}

QByteArray Hmac(Algorithm algorithm, QByteArrayView key, QByteArrayView data) {
  Hasher hasher(algorithm, key);
  hasher.Update(data);
  return hasher.Final();
}

QString Hex(const QByteArray& bytes, bool upperCase) {
  // toHex gives lowercase, so the byte 0x0A becomes "0a", or "0A" with upperCase.
  const QString hex = QString::fromLatin1(bytes.toHex());
  return upperCase ? hex.toUpper() : hex;
}

}  // namespace Digests
