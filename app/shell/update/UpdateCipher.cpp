/*
 * Turns the text of an enciphered update answer into plain text. decryptUpdateResponse undoes the
 * base64 layer and hands the bytes to UpdateCipher::decrypt, which checks key and length before
 * OpenSSL sees them. Each failing step returns its own Error, and no partly deciphered text leaves
 * here.
 */
#include "shell/update/UpdateCipher.h"

#include <openssl/evp.h>

#include <memory>

namespace kelto {

namespace {
// Serves as both the key length and the AES block length, which are 16 bytes each for AES-128.
constexpr qsizetype kKeySize = 16;
}

Expected<QByteArray> UpdateCipher::decrypt(const QByteArray& cipherText) const {
    if (m_key.size() != kKeySize) {
        return Error{QStringLiteral("the update key is not 16 bytes")};
    }
    if (cipherText.isEmpty() || cipherText.size() % kKeySize != 0) {
        return Error{QStringLiteral("the enciphered answer is not whole AES blocks")};
    }
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* key = reinterpret_cast<const unsigned char*>(m_key.constData());
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key, nullptr) != 1) {
        return Error{QStringLiteral("the AES decrypter could not be set up")};
    }
    // One block more than the input, the room OpenSSL asks for when it decrypts with padding.
    QByteArray plain(cipherText.size() + kKeySize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    int last = 0;
    if (EVP_DecryptUpdate(context.get(), out, &written,
                          reinterpret_cast<const unsigned char*>(cipherText.constData()),
                          static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1) {
        return Error{QStringLiteral("the enciphered answer has bad padding")};
    }
    // The padding goes here: 32 cipher bytes that hold 20 plain bytes give written 16 and last 4,
    // so 20 remain.
    plain.truncate(written + last);
    return plain;
}

Expected<QString> decryptUpdateResponse(const QString& text, const UpdateCipher& cipher) {
    const auto decoded = QByteArray::fromBase64Encoding(
        text.trimmed().toLatin1(),
        QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // Empty text decodes without an error, so it needs its own test.
    if (!decoded || text.trimmed().isEmpty()) {
        return Error{QStringLiteral("the answer is neither JSON nor base64")};
    }
    Expected<QByteArray> plain = cipher.decrypt(*decoded);
    if (!plain) {
        return plain.error();
    }
    return QString::fromUtf8(*plain);
}

}  // namespace kelto
