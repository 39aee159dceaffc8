/*
 * Checks an Ed25519 signature with OpenSSL and answers an empty success or an Error naming the
 * step that failed. The two lengths are tested first, then the raw key is wrapped, and a one-shot
 * verification runs over the whole data. Nothing is kept between calls.
 */
#include "platform/installer/InstallerSignature.h"

#include <openssl/evp.h>

#include <memory>

namespace kelto {

namespace {
constexpr qsizetype kPublicKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

const unsigned char* bytesOf(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}
}  // namespace

Expected<void> verifyEd25519(QByteArrayView data, QByteArrayView signature,
                             QByteArrayView publicKey) {
    if (publicKey.size() != kPublicKeySize) {
        return Error{QStringLiteral("the installer public key is not 32 bytes")};
    }
    if (signature.size() != kSignatureSize) {
        return Error{QStringLiteral("the installer signature is not 64 bytes")};
    }
    // OpenSSL gets only a pointer and a length here; the unique_ptr frees the key on each return
    // path.
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytesOf(publicKey),
                                    static_cast<size_t>(publicKey.size())),
        &EVP_PKEY_free);
    if (!key) {
        return Error{QStringLiteral("the installer public key is not an Ed25519 key")};
    }
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    // Ed25519 hashes the message itself: no digest is named.
    if (!context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return Error{QStringLiteral("the signature check could not be set up")};
    }
    // Only 1 means a match. OpenSSL answers 0 for a mismatch and may answer a negative number for
    // other failures, so testing for non-zero would accept errors.
    if (EVP_DigestVerify(context.get(), bytesOf(signature), static_cast<size_t>(signature.size()),
                         bytesOf(data), static_cast<size_t>(data.size())) != 1) {
        return Error{QStringLiteral("the installer signature does not verify")};
    }
    return {};
}

}  // namespace kelto
