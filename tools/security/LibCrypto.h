#pragma once

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <QString>

// The parts of OpenSSL's libcrypto the digests use, loaded on first use.
// Loading and relocating libcrypto is a noticeable share of the
// application's start-up, and only hashing needs it, so the library is not
// linked: its functions are looked up when the first digest is computed.
// The declarations come from OpenSSL's own headers, so every pointer has
// the library's exact type.
namespace LibCrypto {

struct Functions {
  decltype(&::EVP_MD_fetch) EVP_MD_fetch;
  decltype(&::EVP_MD_free) EVP_MD_free;
  decltype(&::EVP_MD_CTX_new) EVP_MD_CTX_new;
  decltype(&::EVP_MD_CTX_free) EVP_MD_CTX_free;
  decltype(&::EVP_DigestInit_ex2) EVP_DigestInit_ex2;
  decltype(&::EVP_DigestUpdate) EVP_DigestUpdate;
  decltype(&::EVP_DigestFinal_ex) EVP_DigestFinal_ex;
  decltype(&::EVP_MAC_fetch) EVP_MAC_fetch;
  decltype(&::EVP_MAC_free) EVP_MAC_free;
  decltype(&::EVP_MAC_CTX_new) EVP_MAC_CTX_new;
  decltype(&::EVP_MAC_CTX_free) EVP_MAC_CTX_free;
  decltype(&::EVP_MAC_init) EVP_MAC_init;
  decltype(&::EVP_MAC_update) EVP_MAC_update;
  decltype(&::EVP_MAC_final) EVP_MAC_final;
  decltype(&::OSSL_PARAM_construct_utf8_string) OSSL_PARAM_construct_utf8_string;
  decltype(&::OSSL_PARAM_construct_end) OSSL_PARAM_construct_end;
  decltype(&::ERR_get_error) ERR_get_error;
  decltype(&::ERR_error_string_n) ERR_error_string_n;
  decltype(&::ERR_clear_error) ERR_clear_error;
};

// The functions, loading the library on the first call; null when it cannot
// be loaded or lacks one of them, with the reason in `error`. Safe to call
// from any thread; the library stays loaded.
const Functions* Get(QString* error = nullptr);

}  // namespace LibCrypto
