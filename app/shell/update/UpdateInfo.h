#pragma once

#include "runtime/Expected.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace kelto {

class UpdateCipher;

// The values are those of "updateLevel" in the update answer.
enum class AppUpdateLevelEnum { normalUpdate = 0, mustUpdate = 1, silentUpdate = 2 };

enum class AppUpdateStatusEnum { finish, checkVersion, loading };

struct UpdateInfo {
    QString version;
    QString installUrl;
    AppUpdateLevelEnum updateLevel = AppUpdateLevelEnum::normalUpdate;
    bool hasUpdate = false;
};

// The folder on the update host below which the answer and relative installer
// addresses lie.
inline constexpr auto kUpdateProductFolder = "/raw/upload/DRIVER/QELXGLOW";

// true when remote is newer than local; nullopt when a part of either is not
// a whole number. Only as many parts as local has are compared.
std::optional<bool> compareVersion(const QString& local, const QString& remote);

// The dotted version with every "." replaced by "_" (2.1.3 -> 2_1_3).
QString versionTagOf(const QString& version);

// Reads an update answer, plain JSON or enciphered, over previous: "version"
// and "installUrl" are taken, "updateLevel" only when it is 0, 1 or 2. Any
// failure (not UTF-8, empty, neither JSON nor decipherable JSON, a missing or
// mistyped key) gives an error and previous stays whole. hasUpdate is left to
// the caller, who knows the local version.
Expected<UpdateInfo> parseUpdateAnswer(const QByteArray& body, const UpdateCipher& cipher,
                                       const UpdateInfo& previous);

// https://<host>/raw/upload/DRIVER/QELXGLOW/checkversion_windows.txt; an error
// for an empty or malformed host setting.
Expected<QUrl> updateCheckAddress(const QString& updateHost);

// Whether url is an https address on the update host (port included).
bool isOnUpdateHost(const QUrl& url, const QString& updateHost);

// The installer address of an answer: a path beginning with "/" lies below the
// product folder on the update host; a full address must be https on the
// update host. Anything else is refused.
Expected<QUrl> installerAddress(const QString& installUrl, const QString& updateHost);

}  // namespace kelto
