#pragma once

#include "platform/colorscheme/ColorSchemeService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>

namespace kelto {

// The "color-scheme" setting of the desktop portal (org.freedesktop.appearance):
// 1 dark, 2 light, anything else or no portal: no preference.
class LinuxColorSchemeService final : public QObject, public ColorSchemeService {
    Q_OBJECT
public:
    explicit LinuxColorSchemeService(QDBusConnection bus = QDBusConnection::sessionBus());

    // Asks the portal and waits for its answer (at most 500 ms).
    ColorScheme colorScheme() override;
    // Also hands over the preference of now once the portal answers, without
    // waiting for it.
    void watch(Callback onChange) override;

    static ColorScheme fromPortalValue(unsigned value);

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    static QDBusMessage readCall();
    static ColorScheme fromReply(const QDBusMessage& reply);

    QDBusConnection m_bus;
    Callback m_onChange;
};

}  // namespace kelto
