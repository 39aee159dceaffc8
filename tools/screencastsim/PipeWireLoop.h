#pragma once

// A PipeWire main loop driven by the Qt event loop of the thread that makes
// it: stream and core events arrive on that thread, so nothing needs a lock.

#include <QObject>

#include <memory>

class QSocketNotifier;
struct pw_loop;

namespace kelto::screencastsim {

class PipeWireLoop final : public QObject {
    Q_OBJECT

public:
    explicit PipeWireLoop(QObject* parent = nullptr);
    ~PipeWireLoop() override;

    pw_loop* loop() const { return m_loop; }

private:
    pw_loop* m_loop = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace kelto::screencastsim
