#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

namespace kelto {

// Ends the calls bound to its owner with the owner: held as a member, its
// context() is the context object of the owner's scheduler calls, Qt
// connections and listeners, so none of them runs on a destroyed owner.
// A callback that other code keeps (a route's result, a dialog's button)
// checks a watch() first. Same thread only, as the calls it ends.
class Lifetime {
public:
    // Whether the lifetime it was taken from still stands.
    class Watch {
    public:
        explicit operator bool() const { return !m_token.isNull(); }

    private:
        friend class Lifetime;
        explicit Watch(const QObject* token) : m_token(token) {}
        QPointer<const QObject> m_token;
    };

    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Non-const: a timer takes it as its parent, a throttle as an owner.
    QObject* context() const { return m_token.get(); }
    Watch watch() const { return Watch(m_token.get()); }

    // Ends every call bound so far (and every watch taken) while the owner
    // lives on: a sequence that starts again drops its pending steps.
    void endBoundCalls() { m_token = std::make_unique<QObject>(); }

private:
    std::unique_ptr<QObject> m_token = std::make_unique<QObject>();
};

}  // namespace kelto
