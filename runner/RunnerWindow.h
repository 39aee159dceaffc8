#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kelto::runner {

// The main window: it starts hidden at the runner's default place and size,
// holds the application's root view filling it, and reports its closing.
class RunnerWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QPoint kOrigin{10, 10};
    static constexpr QSize kSize{1280, 720};

    RunnerWindow();

    void setRootView(QWidget* view);
    QWidget* rootView() const { return m_rootView; }

    // The application's own close (its exit sequence has run).
    void closeForApplication();

Q_SIGNALS:
    // byApplication: false when something else closed it (the window
    // manager, a session tool).
    void closed(bool byApplication);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> m_rootView;  // the library deletes it when it ends
    bool m_isClosingForApplication = false;
};

}  // namespace kelto::runner
