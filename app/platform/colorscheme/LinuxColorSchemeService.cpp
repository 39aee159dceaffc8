/*
 * Reads the desktop's colour preference from the portal over D-Bus, either by a blocking question
 * or by watching. Both ways send the same Read call and decode its reply alike, and change signals
 * join them at the last step, where the number becomes a scheme. Without a bus connection the
 * answer is no preference and a watch stays silent.
 */
#include "platform/colorscheme/LinuxColorSchemeService.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

namespace kelto {

namespace {
constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kSettings = "org.freedesktop.portal.Settings";
constexpr auto kAppearance = "org.freedesktop.appearance";
constexpr auto kColorSchemeKey = "color-scheme";
constexpr int kPortalTimeoutMs = 500;

// Read answers a variant that older portals wrap in one more variant.
unsigned unwrap(QVariant value) {
    // The exact type is tested as well, so only a real D-Bus variant is opened; each turn removes
    // one layer, and a bare value skips the loop.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    bool ok = false;
    const unsigned number = value.toUInt(&ok);
    // Something that is not a number becomes 0, which fromPortalValue maps to no preference.
    return ok ? number : 0;
}
}  // namespace

LinuxColorSchemeService::LinuxColorSchemeService(QDBusConnection bus) : m_bus(std::move(bus)) {}

ColorScheme LinuxColorSchemeService::fromPortalValue(unsigned value) {
    switch (value) {
        case 1:
            return ColorScheme::dark;
        case 2:
            return ColorScheme::light;
        default:
            return ColorScheme::noPreference;
    }
}

QDBusMessage LinuxColorSchemeService::readCall() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                       QLatin1String(kSettings), QStringLiteral("Read"));
    call << QLatin1String(kAppearance) << QLatin1String(kColorSchemeKey);
    return call;
}

ColorScheme LinuxColorSchemeService::fromReply(const QDBusMessage& reply) {
    // A timeout or a portal without this setting arrives as an error message and ends here.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return ColorScheme::noPreference;
    }
    return fromPortalValue(unwrap(reply.arguments().constFirst()));
}

ColorScheme LinuxColorSchemeService::colorScheme() {
    if (!m_bus.isConnected()) {
        return ColorScheme::noPreference;
    }
    return fromReply(m_bus.call(readCall(), QDBus::Block, kPortalTimeoutMs));
}

void LinuxColorSchemeService::watch(Callback onChange) {
    m_onChange = std::move(onChange);
    if (!m_bus.isConnected()) {
        return;
    }
    // Connected before the current value is requested, so a switch between the two is not missed.
    // The slot is looked up by the text of its signature, which must change along with the slot's
    // declaration.
    m_bus.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                  QLatin1String(kSettings), QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    // The preference of now as well, without waiting for it: a portal that
    // the bus must start first would hold the window back.
    auto* pending =
        new QDBusPendingCallWatcher(m_bus.asyncCall(readCall(), kPortalTimeoutMs), this);
    // The watcher reports through the event loop, hence after watch() has returned. With this
    // object as parent and context, nothing is called once the service is gone.
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                const QDBusMessage reply = finished->reply();
                // Deleted later because the watcher is still emitting the signal that runs this
                // code.
                finished->deleteLater();
                // A failed call is not reported, unlike in colorScheme(), where it reads as no
                // preference.
                if (reply.type() == QDBusMessage::ReplyMessage && m_onChange) {
                    m_onChange(fromReply(reply));
                }
            });
}

void LinuxColorSchemeService::onSettingChanged(const QString& group, const QString& key,
                                               const QDBusVariant& value) {
    // The portal sends this signal for other settings too, whose values must not be read as a
    // scheme.
    if (group == QLatin1String(kAppearance) && key == QLatin1String(kColorSchemeKey) &&
        m_onChange) {
        m_onChange(fromPortalValue(unwrap(value.variant())));
    }
}

}  // namespace kelto
