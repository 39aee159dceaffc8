#pragma once

// The objects the portal stand-in puts on the bus; each hands its calls,
// with the message that carried them, to PortalStandIn.

#include "PortalStandIn.h"

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace kelto::screencastsim {

// Sends the error of a failed reply; the value then goes nowhere.
template <typename T>
T answer(QDBusContext& context, PortalReply<T> reply) {
    if (reply.failed()) {
        context.sendErrorReply(reply.errorName, reply.errorText);
    }
    return reply.value;
}

class PortalScreenCast final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.ScreenCast")
    Q_PROPERTY(uint AvailableSourceTypes READ availableSourceTypes)
    Q_PROPERTY(uint AvailableCursorModes READ availableCursorModes)
    Q_PROPERTY(uint version READ version)

public:
    explicit PortalScreenCast(PortalStandIn& portal) : m_portal(portal) {}

    uint availableSourceTypes() const { return m_portal.options().sourceTypes; }
    uint availableCursorModes() const { return m_portal.options().cursorModes; }
    uint version() const { return m_portal.options().version; }

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap& options) {
        return answer(*this, m_portal.createSession(options, message()));
    }
    QDBusObjectPath SelectSources(const QDBusObjectPath& session_handle,
                                  const QVariantMap& options) {
        return answer(*this, m_portal.selectSources(session_handle, options, message()));
    }
    QDBusObjectPath Start(const QDBusObjectPath& session_handle, const QString& parent_window,
                          const QVariantMap& options) {
        return answer(*this,
                      m_portal.startSession(session_handle, parent_window, options, message()));
    }
    QDBusUnixFileDescriptor OpenPipeWireRemote(const QDBusObjectPath& session_handle,
                                               const QVariantMap& options) {
        return answer(*this, m_portal.openPipeWireRemote(session_handle, options, message()));
    }

private:
    PortalStandIn& m_portal;
};

// org.freedesktop.host.portal.Registry beside the ScreenCast interface.
class PortalRegistry final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.host.portal.Registry")
    Q_PROPERTY(uint version READ version)

public:
    PortalRegistry(PortalStandIn& portal, QObject* parent)
        : QDBusAbstractAdaptor(parent), m_portal(portal) {}

    uint version() const { return 1; }

public Q_SLOTS:
    void Register(const QString& app_id, const QVariantMap& options, const QDBusMessage& message) {
        const PortalReply<bool> reply = m_portal.registerApp(app_id, options, message);
        if (reply.failed()) {
            message.setDelayedReply(true);
            m_portal.sendErrorReply(message, reply.errorName, reply.errorText);
        }
    }

private:
    PortalStandIn& m_portal;
};

class PortalRequest final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    PortalRequest(PortalStandIn& portal, QString path, QString owner)
        : m_portal(portal), m_path(std::move(path)), m_owner(std::move(owner)) {}
    const QString& path() const { return m_path; }
    const QString& owner() const { return m_owner; }

public Q_SLOTS:
    void Close() { answer(*this, m_portal.closeRequest(m_path, message())); }

private:
    PortalStandIn& m_portal;
    QString m_path;
    QString m_owner;
};

class PortalSession final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
    Q_PROPERTY(uint version READ version)

public:
    enum class State { created, selected, started, refused };

    PortalSession(PortalStandIn& portal, QString path, QString owner)
        : m_portal(portal), m_path(std::move(path)), m_owner(std::move(owner)) {}
    const QString& path() const { return m_path; }
    const QString& owner() const { return m_owner; }
    uint version() const { return 1; }

    State state = State::created;
    bool startAsked = false;
    std::uint32_t types = 1;
    std::uint32_t persistMode = 0;
    QString restoreToken;

public Q_SLOTS:
    void Close() { answer(*this, m_portal.closeSession(m_path, message())); }

private:
    PortalStandIn& m_portal;
    QString m_path;
    QString m_owner;
};

// org.kelto.test.ScreenCastControl: what the tests change while it runs.
class PortalControl final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kelto.test.ScreenCastControl")

public:
    explicit PortalControl(PortalStandIn& portal) : m_portal(portal) {}

public Q_SLOTS:
    // The answer of Start: 0 shares the node, 1 as a cancelled dialog, 2 other failure.
    void SetResponse(uint response) {
        m_portal.setMethodResponse(QStringLiteral("Start"), response);
    }
    // The answer of CreateSession, SelectSources or Start.
    void SetMethodResponse(const QString& method, uint response) {
        m_portal.setMethodResponse(method, response);
    }
    void SetNode(uint node) { m_portal.setNode(node); }
    // How long every Response waits, as a dialog open that long.
    void SetResponseDelay(uint delayMs) { m_portal.setResponseDelay(static_cast<int>(delayMs)); }
    // Every Response before its method's reply (true) or after it.
    void SetResponseFirst(bool first) { m_portal.setResponseFirst(first); }
    // Whether Start hands out restore tokens.
    void SetRestoreTokens(bool give) { m_portal.setRestoreTokens(give); }
    // Closes every session (Session.Closed on each); returns how many.
    uint CloseSessions() { return static_cast<uint>(m_portal.closeSessions()); }
    // Forgets every restore token, as a user withdrawing the permission.
    void RevokeTokens() { m_portal.revokeTokens(); }
    QStringList Sessions() const { return m_portal.sessionPaths(); }

private:
    PortalStandIn& m_portal;
};

}  // namespace kelto::screencastsim
