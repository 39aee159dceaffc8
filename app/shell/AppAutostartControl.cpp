/*
 * Switches the autostart entry on or off through the owned service, naming the running
 * executable's path when on; a failure is only reported, as the caller gets no result.
 */
#include "shell/AppAutostartControl.h"

#include "core/ErrorLogHandler.h"

#include <QCoreApplication>

namespace kelto {

AppAutostartControl::AppAutostartControl(std::unique_ptr<AutostartService> service)
    : m_service(std::move(service)) {}

void AppAutostartControl::setAutostart(bool on) {
    const bool done =
        on ? m_service->enable(QCoreApplication::applicationFilePath()) : m_service->disable();
    if (!done) {
        reportError(QStringLiteral("autostart entry could not be %1")
                        .arg(on ? QStringLiteral("written") : QStringLiteral("removed")));
    }
}

}  // namespace kelto
