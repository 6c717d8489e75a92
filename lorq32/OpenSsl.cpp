#include "OpenSsl.h"

#include <openssl/provider.h>

namespace lorq32 {
namespace {

struct Srodowisko {
    OSSL_LIB_CTX* ctx = nullptr;
    EVP_CIPHER* ecb = nullptr;
    EVP_CIPHER* cbc = nullptr;

    Srodowisko() {
        ctx = OSSL_LIB_CTX_new();
        if (!ctx) return;
        OSSL_PROVIDER_load(ctx, "default");
        if (OSSL_PROVIDER_load(ctx, "legacy")) {
            ecb = EVP_CIPHER_fetch(ctx, "DES-ECB", nullptr);
            cbc = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
        }
    }
};

// Never freed: the library may be called until the process ends, after OpenSSL's
// own exit handlers have run.
const Srodowisko& srodowisko() {
    static const Srodowisko* s = new Srodowisko;
    return *s;
}

} // namespace

OSSL_LIB_CTX* kontekstOpenSsl() { return srodowisko().ctx; }
const EVP_CIPHER* szyfrDesEcb() { return srodowisko().ecb; }
const EVP_CIPHER* szyfrDesCbc() { return srodowisko().cbc; }

} // namespace lorq32
