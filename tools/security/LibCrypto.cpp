/*
 * Loads libcrypto at run time and hands out a table of its functions. Get runs Load once and
 * returns the table only when every name was found, otherwise null with a reason.
 */
#include "tools/security/LibCrypto.h"

#include <openssl/opensslv.h>

#include <QLibrary>

namespace LibCrypto {

namespace {

struct Loaded {
  Functions functions{};
  bool ok = false;
  QString error;
};

template <typename Fn>
bool Resolve(QLibrary& library, const char* name, Fn& function, QString& error) {
  function = reinterpret_cast<Fn>(library.resolve(name));
  // Keeps the first missing name met; later ones don't replace it.
  if (function == nullptr && error.isEmpty()) error = QStringLiteral("libcrypto has no %1").arg(QLatin1String(name));
  return function != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // The same major version the headers describe (libcrypto.so.3).
  QLibrary library(QStringLiteral("crypto"), OPENSSL_VERSION_MAJOR);
  if (!library.load()) {
    loaded.error = library.errorString();
    return loaded;
  }
  Functions& f = loaded.functions;
  QString& e = loaded.error;
// One name serves as both the symbol to look up and the member to fill, so the two can't drift
// apart.
#define MOSSGLINT_RESOLVE(name) Resolve(library, #name, f.name, e)
  // A single & tries every name even after a miss, where && would stop.
  loaded.ok =
      MOSSGLINT_RESOLVE(EVP_MD_fetch) & MOSSGLINT_RESOLVE(EVP_MD_free) & MOSSGLINT_RESOLVE(EVP_MD_CTX_new) &
      MOSSGLINT_RESOLVE(EVP_MD_CTX_free) & MOSSGLINT_RESOLVE(EVP_DigestInit_ex2) & MOSSGLINT_RESOLVE(EVP_DigestUpdate) &
      MOSSGLINT_RESOLVE(EVP_DigestFinal_ex) & MOSSGLINT_RESOLVE(EVP_MAC_fetch) & MOSSGLINT_RESOLVE(EVP_MAC_free) &
      MOSSGLINT_RESOLVE(EVP_MAC_CTX_new) & MOSSGLINT_RESOLVE(EVP_MAC_CTX_free) & MOSSGLINT_RESOLVE(EVP_MAC_init) &
      MOSSGLINT_RESOLVE(EVP_MAC_update) & MOSSGLINT_RESOLVE(EVP_MAC_final) &
      MOSSGLINT_RESOLVE(OSSL_PARAM_construct_utf8_string) & MOSSGLINT_RESOLVE(OSSL_PARAM_construct_end) &
      MOSSGLINT_RESOLVE(ERR_get_error) & MOSSGLINT_RESOLVE(ERR_error_string_n) & MOSSGLINT_RESOLVE(ERR_clear_error);
#undef MOSSGLINT_RESOLVE
  // Destroying the QLibrary object leaves the library loaded.
  return loaded;
}

}  // namespace

const Functions* Get(QString* error) {
  // A failure is kept as well: later calls report the same error without trying again.
  static const Loaded loaded = Load();
  if (error != nullptr) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace LibCrypto
