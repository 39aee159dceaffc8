#pragma once

#include "platform/colorscheme/ColorSchemeService.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

namespace kelto {

// The "color-scheme" setting of the desktop portal (org.freedesktop.appearance):
// 1 dark, 2 light, anything else or no portal: no preference.
class LinuxColorSchemeService final : public QObject, public ColorSchemeService {
    Q_OBJECT
public:
    explicit LinuxColorSchemeService(QDBusConnection bus = QDBusConnection::sessionBus());

    ColorScheme colorScheme() override;
    void watch(Callback onChange) override;

    static ColorScheme fromPortalValue(unsigned value);

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection m_bus;
    Callback m_onChange;
};

}  // namespace kelto
