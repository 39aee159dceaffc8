/*
 * Makes the keys, signatures, certificates, cipher text and zip archives that tests need, with
 * OpenSSL and libzip. Ed25519TestKey keeps both halves of its key pair as raw bytes, and sign
 * turns the private one back into an OpenSSL key on each call. makeLoopbackCertificate builds its
 * certificate in OpenSSL and passes it to Qt as PEM text. A failed check throws std::runtime_error
 * through require, and whatever Owned holds is freed on the way out.
 */
#include "support/TestCrypto.h"

#include "support/TestContext.h"

#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace kelto::test {

namespace {

// The deleter is a type, not a stored pointer: integral_constant converts to the function it names
// when unique_ptr calls it. Free has to return void, so the BIOs below use BIO_free_all; BIO_free
// returns an int.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

void require(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(what);
    }
}

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// The memory BIO still owns the buffer it lends here, so the text is copied before the BIO goes.
QByteArray pemOf(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

}  // namespace

Ed25519TestKey::Ed25519TestKey() {
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    require(key != nullptr, "Ed25519 key generation");
    size_t size = 32;
    m_privateKey.resize(32);
    m_publicKey.resize(32);
    require(EVP_PKEY_get_raw_private_key(
                key.get(), reinterpret_cast<unsigned char*>(m_privateKey.data()), &size) == 1,
            "Ed25519 private key");
    // Each call takes the buffer's capacity in size and writes back the length it used, so size is
    // set again.
    size = 32;
    require(EVP_PKEY_get_raw_public_key(
                key.get(), reinterpret_cast<unsigned char*>(m_publicKey.data()), &size) == 1,
            "Ed25519 public key");
}

QByteArray Ed25519TestKey::sign(const QByteArray& data) const {
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_new_raw_private_key(
        EVP_PKEY_ED25519, nullptr, bytes(m_privateKey), static_cast<size_t>(m_privateKey.size())));
    Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    // Ed25519 does its own hashing: the digest argument is null and the data goes through
    // EVP_DigestSign in a single call, without update steps.
    require(key && context &&
                EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1,
            "Ed25519 signing");
    QByteArray signature(64, '\0');
    size_t size = 64;
    require(EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                           bytes(data), static_cast<size_t>(data.size())) == 1,
            "Ed25519 signing");
    return signature;
}

LoopbackCertificate makeLoopbackCertificate() {
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Owned<X509, X509_free> cert(X509_new());
    require(key && cert, "certificate key");
    // X.509 counts versions from zero: 2 means v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting 60 seconds back keeps the certificate valid for a peer whose clock lags by less
    // than that.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Kelto test host"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert.get(), cert.get(), nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {
        {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
    };
    for (const auto& [nid, value] : extensions) {
        Owned<X509_EXTENSION, X509_EXTENSION_free> ext(
            X509V3_EXT_conf_nid(nullptr, &v3, nid, value));
        // X509_add_ext stores a copy, so ext still frees its own object; -1 appends.
        require(ext && X509_add_ext(cert.get(), ext.get(), -1) == 1, "certificate extension");
    }
    // The signature covers everything set above, so signing comes last. Success returns the
    // signature's length, not 1.
    require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "certificate signature");

    Owned<BIO, BIO_free_all> certPem(BIO_new(BIO_s_mem()));
    Owned<BIO, BIO_free_all> keyPem(BIO_new(BIO_s_mem()));
    require(PEM_write_bio_X509(certPem.get(), cert.get()) == 1 &&
                PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                         nullptr) == 1,
            "certificate PEM");
    LoopbackCertificate made;
    made.certificate = QSslCertificate(pemOf(certPem.get()), QSsl::Pem);
    made.key = QSslKey(pemOf(keyPem.get()), QSsl::Ec, QSsl::Pem);
    require(!made.certificate.isNull() && !made.key.isNull(), "certificate for Qt");
    return made;
}

QByteArray aes128EcbEncrypt(const QByteArray& plain, const QByteArray& key) {
    Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    require(
        context && key.size() == 16 &&
            EVP_EncryptInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, bytes(key), nullptr) == 1,
        "AES set-up");
    // Padding adds 1 to 16 bytes, so 16 spare ones suffice. For 20 bytes of input the update
    // writes 16 and the final step 16 more, and 32 of the 36 are kept. Input of 16 bytes also
    // gives 32, empty input 16.
    QByteArray out(plain.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto* target = reinterpret_cast<unsigned char*>(out.data());
    require(EVP_EncryptUpdate(context.get(), target, &written, bytes(plain),
                              static_cast<int>(plain.size())) == 1 &&
                EVP_EncryptFinal_ex(context.get(), target + written, &last) == 1,
            "AES encryption");
    out.truncate(written + last);
    return out;
}

QByteArray makeZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.zip"));
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    require(archive != nullptr, "zip create");
    for (const auto& [name, data] : entries) {
        if (name.endsWith('/')) {
            require(zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0, "zip folder");
            continue;
        }
        // The data outlives zip_close: entries is the caller's.
        zip_source_t* source =
            zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        // A successful add hands the source to the archive, so it is not freed here. A name that
        // occurs twice fails, as ZIP_FL_OVERWRITE is not passed.
        require(source != nullptr &&
                    zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) >= 0,
                "zip entry");
    }
    // libzip writes the archive file only on closing, so the read has to follow, while dir still
    // exists.
    require(zip_close(archive) == 0, "zip close");
    return readFile(path);
}

}  // namespace kelto::test
