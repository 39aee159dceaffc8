/*
 * Tests the steps that turn the update server's answer into something usable: deciphering it,
 * parsing it, comparing versions and building the installer's address. They are called directly,
 * without a network or a manager, so input and result stand side by side in tables. An answer may
 * arrive as plain JSON or as base64 of AES-128-ECB blocks, and parseUpdateAnswer accepts both.
 * Unusable input has to come back as an error or an empty optional, not as a half-filled result.
 */
#include "shell/update/UpdateCipher.h"
#include "shell/update/UpdateInfo.h"

#include "support/TestCrypto.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// AES-128 takes a key of exactly 16 bytes, so a replacement must keep that length.
const QByteArray kKey = "0123456789abcdef";
// The note field is not part of UpdateInfo as tested here; it shows that an extra field does not
// make the answer fail.
const QByteArray kAnswer =
    R"({"version":"9.9.9","installUrl":"/win/pkg.zip","updateLevel":1,"note":"x"})";

TEST(CompareVersionTest, ComparesAsManyPartsAsTheLocalVersionHas) {
    const struct {
        const char* local;
        const char* remote;
        // Empty when either version is not made of plain numbers joined by dots, which is a
        // different result from "not newer".
        std::optional<bool> newer;
    } cases[] = {
        {"1.2.3", "1.2.4", true},
        {"1.2.3", "1.10.0", true},
        {"1.2.3", "2.0", true},
        {"1.2.3", "1.2.3", false},
        {"1.2.3", "1.2", false},
        {"1.2.3", "1.2.3.1", false},
        {"1.2.3", "1.1.9", false},
        {"1.0.0", "9.9.9", true},
        {"1.2.3", "01.2.4", true},
        {"1.0.0", "2.0.0-beta", std::nullopt},
        {"1.0.0", "2..0", std::nullopt},
        {"1.0.0", "", std::nullopt},
        {"", "1.0.0", std::nullopt},
        {"1.0.0", " 2.0.0", std::nullopt},
        {"1.0.0", "+2.0.0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.local) + " vs " + c.remote);
        EXPECT_EQ(compareVersion(QString::fromLatin1(c.local), QString::fromLatin1(c.remote)),
                  c.newer);
    }
}

TEST(UpdateAnswerTest, PlainAndEncipheredAnswersGiveTheSameInfo) {
    const UpdateCipher cipher(kKey);
    const QByteArray enciphered = test::aes128EcbEncrypt(kAnswer, kKey).toBase64();
    // The third body ends in a line break, which must not spoil the base64 decoding.
    for (const QByteArray& body : {kAnswer, enciphered, enciphered + "\r\n"}) {
        SCOPED_TRACE(body.toStdString());
        const Expected<UpdateInfo> info = parseUpdateAnswer(body, cipher, UpdateInfo{});
        ASSERT_TRUE(info) << info.error().message.toStdString();
        EXPECT_EQ(info->version, QStringLiteral("9.9.9"));
        EXPECT_EQ(info->installUrl, QStringLiteral("/win/pkg.zip"));
        EXPECT_EQ(info->updateLevel, AppUpdateLevelEnum::mustUpdate);
    }
}

TEST(UpdateAnswerTest, AnUnusableAnswerFailsAndTheLevelKeepsUnknownNumbers) {
    // The previous info supplies the level when the answer's number is unknown. It must not rescue
    // an answer that is broken, which the failures below check.
    UpdateInfo previous;
    previous.version = QStringLiteral("1.0.1");
    previous.updateLevel = AppUpdateLevelEnum::silentUpdate;
    const UpdateCipher cipher(kKey);
    // The cases fail at different stages: decoding the base64, deciphering, reading UTF-8 and
    // JSON, then the type or presence of a field. For example, abcdefgh decodes to 8 bytes, half
    // of the 16 an AES block needs.
    const struct {
        const char* what;
        QByteArray body;
    } failures[] = {
        {"other key", test::aes128EcbEncrypt(kAnswer, "fedcba9876543210").toBase64()},
        {"empty", ""},
        {"malformed UTF-8", "{\"version\":\"9.9.9\xff\",\"installUrl\":\"/a\",\"updateLevel\":0}"},
        {"not base64", "%%%"},
        {"partial blocks", QByteArray("abcdefgh").toBase64()},
        {"array", "[1,2]"},
        {"version a number", R"({"version":9,"installUrl":"/a","updateLevel":0})"},
        {"no installUrl", R"({"version":"9.9.9","updateLevel":0})"},
        {"level a text", R"({"version":"9.9.9","installUrl":"/a","updateLevel":"1"})"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        EXPECT_FALSE(parseUpdateAnswer(f.body, cipher, previous));
    }
    // Level 7 is a number but no known level, so the previous silentUpdate stays while the version
    // is taken from the new answer.
    const Expected<UpdateInfo> unknownLevel = parseUpdateAnswer(
        R"({"version":"2.0.0","installUrl":"/a","updateLevel":7})", cipher, previous);
    ASSERT_TRUE(unknownLevel);
    EXPECT_EQ(unknownLevel->version, QStringLiteral("2.0.0"));
    EXPECT_EQ(unknownLevel->updateLevel, AppUpdateLevelEnum::silentUpdate);
}

TEST(UpdateAnswerTest, AKeyOfAnotherLengthFailsTheDecipher) {
    // The 16 bytes of data are one whole block, so the key of 5 bytes is the cause. The next line
    // turns this round: the key fits, but AAAA decodes to 3 bytes.
    EXPECT_FALSE(UpdateCipher("short").decrypt(QByteArray(16, 'x')));
    EXPECT_FALSE(decryptUpdateResponse(QStringLiteral("AAAA"), UpdateCipher(kKey)));
}

TEST(InstallerAddressTest, OnlyHttpsOnTheUpdateHostIsTaken) {
    const QString host = QStringLiteral("updates.example.org");
    // A path with a leading slash is put under the fixed upload folder, while a full address keeps
    // its own path. The host is compared whole and without regard to case, so a longer name that
    // merely begins with it is refused, as are another port and a user name.
    const struct {
        const char* installUrl;
        const char* expected;  // nullptr: refused
    } cases[] = {
        {"/win/pkg.zip", "https://updates.example.org/raw/upload/DRIVER/QELXGLOW/win/pkg.zip"},
        {"https://updates.example.org/other/pkg.zip", "https://updates.example.org/other/pkg.zip"},
        {"https://UPDATES.example.org/pkg.zip", "https://updates.example.org/pkg.zip"},
        {"http://updates.example.org/pkg.zip", nullptr},
        {"https://mirror.example.org/pkg.zip", nullptr},
        {"https://updates.example.org.evil.net/pkg.zip", nullptr},
        {"https://updates.example.org:8443/pkg.zip", nullptr},
        {"https://user@updates.example.org/pkg.zip", nullptr},
        {"ftp://updates.example.org/pkg.zip", nullptr},
        {"pkg.zip", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installUrl);
        const Expected<QUrl> address = installerAddress(QString::fromLatin1(c.installUrl), host);
        if (c.expected == nullptr) {
            EXPECT_FALSE(address);
        } else {
            ASSERT_TRUE(address) << address.error().message.toStdString();
            EXPECT_EQ(address->toString(), QString::fromLatin1(c.expected));
        }
    }
    // The host setting may carry a port, which then has to appear in the address.
    const Expected<QUrl> withPort =
        installerAddress(QStringLiteral("/a.zip"), QStringLiteral("127.0.0.1:4443"));
    ASSERT_TRUE(withPort);
    EXPECT_EQ(withPort->toString(),
              QStringLiteral("https://127.0.0.1:4443/raw/upload/DRIVER/QELXGLOW/a.zip"));
    // Both address builders must refuse a host that is blank or that holds a slash or a space,
    // since it would not form the intended address.
    for (const char* badHost : {"", "  ", "host/path", "a b"}) {
        SCOPED_TRACE(badHost);
        EXPECT_FALSE(updateCheckAddress(QString::fromLatin1(badHost)));
        EXPECT_FALSE(installerAddress(QStringLiteral("/a.zip"), QString::fromLatin1(badHost)));
    }
}

}  // namespace
}  // namespace kelto
