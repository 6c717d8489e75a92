#pragma once
// The library's own OpenSSL context: the "default" provider for RSA and primes and
// the "legacy" provider for single DES, loaded once and kept for the life of the
// process, so that the host program's OpenSSL setup is left alone.
#include <openssl/bn.h>
#include <openssl/evp.h>

#include <memory>

namespace lorq32 {

OSSL_LIB_CTX* kontekstOpenSsl();
const EVP_CIPHER* szyfrDesEcb();   // nullptr when the legacy provider is missing
const EVP_CIPHER* szyfrDesCbc();

struct UsunBn { void operator()(BIGNUM* b) const { BN_clear_free(b); } };
struct UsunBnCtx { void operator()(BN_CTX* c) const { BN_CTX_free(c); } };
using Bn = std::unique_ptr<BIGNUM, UsunBn>;
using BnCtx = std::unique_ptr<BN_CTX, UsunBnCtx>;

} // namespace lorq32
