#pragma once

#include "runtime/Expected.h"

#include <QByteArray>
#include <QString>

namespace kelto {

// The decrypter of an enciphered update answer: AES-128 in ECB mode with PKCS7
// padding. The key is the UTF-8 bytes of the update key setting.
class UpdateCipher {
public:
    explicit UpdateCipher(QByteArray key) : m_key(std::move(key)) {}

    // Fails on a key that is not 16 bytes, a length that is not whole blocks
    // and bad padding.
    Expected<QByteArray> decrypt(const QByteArray& cipherText) const;

private:
    QByteArray m_key;
};

// Base64 text -> deciphered UTF-8 text (malformed sequences become U+FFFD).
// Invalid base64 or padding fail.
Expected<QString> decryptUpdateResponse(const QString& text, const UpdateCipher& cipher);

}  // namespace kelto
