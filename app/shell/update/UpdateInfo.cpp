/*
 * Interprets what the update host answers and decides which addresses may be used.
 * parseUpdateAnswer takes the body through strict UTF-8 decoding, then JSON or deciphering, then a
 * check of the keys, and returns a new UpdateInfo only when all of them succeed. The address
 * functions share hostAddress, so the check and the installer download accept the same host
 * settings. compareVersion works on numbers, not on text.
 */
#include "shell/update/UpdateInfo.h"

#include "core/Json.h"
#include "shell/update/UpdateCipher.h"

#include <QStringDecoder>
#include <QStringList>

namespace kelto {

namespace {

// "2.1.3" gives 2, 1, 3. An empty part, as in "2..3" or an empty version, a character other than 0
// to 9, or a number too large for 64 bits makes the whole version unreadable.
std::optional<QList<qulonglong>> versionParts(const QString& version) {
    QList<qulonglong> parts;
    for (const QString& text : version.split(u'.')) {
        // toULongLong alone would accept " 1" or "+1".
        bool digitsOnly = !text.isEmpty();
        for (const QChar c : text) {
            digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
        }
        bool ok = false;
        const qulonglong part = text.toULongLong(&ok);
        if (!digitsOnly || !ok) {
            return std::nullopt;
        }
        parts << part;
    }
    return parts;
}

// QString::fromUtf8 would quietly put U+FFFD in place of malformed bytes; the decoder's error flag
// lets the caller refuse the answer instead.
std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Plain JSON is tried first, so an unenciphered answer needs no key. When that fails its error is
// dropped, and the caller sees the one from deciphering or from parsing the deciphered text.
Expected<Json> decodeAnswer(const QString& text, const UpdateCipher& cipher) {
    if (Expected<Json> plain = json::parseObject(text.toUtf8())) {
        return plain;
    }
    const Expected<QString> deciphered = decryptUpdateResponse(text, cipher);
    if (!deciphered) {
        return deciphered.error();
    }
    return json::parseObject(deciphered->toUtf8());
}

// The setting may be a host with or without a port. Anything after it, even a single trailing
// slash, counts as a path and is refused, because callers append their own path to this address.
Expected<QUrl> hostAddress(const QString& updateHost) {
    const QUrl base(QStringLiteral("https://") + updateHost.trimmed());
    if (updateHost.trimmed().isEmpty() || !base.isValid() || base.host().isEmpty() ||
        !base.path().isEmpty() || base.hasQuery() || !base.userInfo().isEmpty()) {
        return Error{QStringLiteral("no usable update host is set")};
    }
    return base;
}

}  // namespace

std::optional<bool> compareVersion(const QString& local, const QString& remote) {
    const auto localParts = versionParts(local);
    const auto remoteParts = versionParts(remote);
    if (!localParts || !remoteParts) {
        return std::nullopt;
    }
    // The first differing part decides: 1.9.0 against 1.10.0 gives true, since 9 is less than 10.
    // If remote runs out of parts first, as with 1.2.0 against 1.2, it does not count as newer.
    for (qsizetype i = 0; i < localParts->size(); ++i) {
        if (i >= remoteParts->size()) {
            return false;
        }
        if ((*localParts)[i] != (*remoteParts)[i]) {
            return (*localParts)[i] < (*remoteParts)[i];
        }
    }
    return false;
}

QString versionTagOf(const QString& version) {
    return QString(version).replace(u'.', u'_');
}

Expected<UpdateInfo> parseUpdateAnswer(const QByteArray& body, const UpdateCipher& cipher,
                                       const UpdateInfo& previous) {
    const std::optional<QString> text = strictUtf8(body);
    if (!text) {
        return Error{QStringLiteral("the update answer is not UTF-8")};
    }
    if (text->isEmpty()) {
        return Error{QStringLiteral("the update answer is empty")};
    }
    const Expected<Json> decoded = decodeAnswer(*text, cipher);
    if (!decoded) {
        return Error{QStringLiteral("the update answer is not JSON: ") + decoded.error().message};
    }
    const Json& answer = *decoded;
    const std::optional<QString> version = json::stringValue(answer, "version");
    const std::optional<QString> installUrl = json::stringValue(answer, "installUrl");
    const std::optional<std::int64_t> level = json::intValue(answer, "updateLevel");
    if (!version || !installUrl || !level) {
        return Error{QStringLiteral(
            "the update answer lacks \"version\", \"installUrl\" or \"updateLevel\" of its type")};
    }
    // Starts from a copy, so the fields not set below, hasUpdate among them, keep their previous
    // values.
    UpdateInfo info = previous;
    info.version = *version;
    info.installUrl = *installUrl;
    // The range is tested before the cast, so the enum holds only its named values. With a level
    // of 7, the previous level stays.
    if (*level >= 0 && *level <= 2) {
        info.updateLevel = static_cast<AppUpdateLevelEnum>(*level);
    }
    return info;
}

Expected<QUrl> updateCheckAddress(const QString& updateHost) {
    Expected<QUrl> base = hostAddress(updateHost);
    if (!base) {
        return base;
    }
    QUrl url = *base;
    url.setPath(QLatin1String(kUpdateProductFolder) + QStringLiteral("/checkversion_windows.txt"));
    return url;
}

bool isOnUpdateHost(const QUrl& url, const QString& updateHost) {
    const Expected<QUrl> base = hostAddress(updateHost);
    // port(443) fills in the https default, so a host written with ":443" equals the same host
    // without a port.
    return base && url.isValid() && url.scheme() == QLatin1String("https") &&
           url.userInfo().isEmpty() && url.host().compare(base->host(), Qt::CaseInsensitive) == 0 &&
           url.port(443) == base->port(443);
}

Expected<QUrl> installerAddress(const QString& installUrl, const QString& updateHost) {
    const Expected<QUrl> base = hostAddress(updateHost);
    if (!base) {
        return base;
    }
    QUrl url;
    if (installUrl.startsWith(u'/')) {
        // Joined as text rather than resolved as a relative URL: an installUrl that begins with
        // "//" stays a path on the update host instead of naming another host.
        url = QUrl(
            base->toString(QUrl::FullyEncoded) + QLatin1String(kUpdateProductFolder) + installUrl,
            QUrl::StrictMode);
    } else {
        url = QUrl(installUrl, QUrl::StrictMode);
    }
    // Both branches pass through this test. StrictMode yields an invalid URL for malformed input,
    // which is refused here as well.
    if (!isOnUpdateHost(url, updateHost)) {
        return Error{QStringLiteral("the installer address %1 is not https on the update host")
                         .arg(installUrl)};
    }
    return url;
}

}  // namespace kelto
