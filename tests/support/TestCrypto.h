#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>

#include <utility>
#include <vector>

namespace kelto::test {

// An Ed25519 key made for one test.
class Ed25519TestKey {
public:
    Ed25519TestKey();
    QByteArray publicKey() const { return m_publicKey; }  // raw 32 bytes
    QByteArray sign(const QByteArray& data) const;        // raw 64 bytes

private:
    QByteArray m_privateKey;
    QByteArray m_publicKey;
};

// A self-signed certificate for 127.0.0.1 and localhost, valid for a day.
struct LoopbackCertificate {
    QSslCertificate certificate;
    QSslKey key;
};
LoopbackCertificate makeLoopbackCertificate();

// AES-128 ECB with PKCS7 padding, as the update host enciphers its answer.
QByteArray aes128EcbEncrypt(const QByteArray& plain, const QByteArray& key);

// A zip archive of the given entries, in this order; a name ending in "/" is
// a folder entry.
QByteArray makeZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries);

}  // namespace kelto::test
