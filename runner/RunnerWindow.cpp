/*
 * Gives the application's view one marginless layout slot that fills the window, and turns a close
 * into a signal that tells the application's own close from an outside one.
 */
#include "RunnerWindow.h"

#include "RunnerPlugins.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace kelto::runner {

RunnerWindow::RunnerWindow() {
    setObjectName(QStringLiteral("KeltoMainWindow"));
    setWindowTitle(QStringLiteral("Kelto"));
    if (canPlaceWindows()) {
        setGeometry(QRect(kOrigin, kSize));
    } else {
        resize(kSize);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void RunnerWindow::setRootView(QWidget* view) {
    if (m_rootView == view) {
        return;
    }
    if (m_rootView != nullptr) {
        layout()->removeWidget(m_rootView);
    }
    m_rootView = view;
    if (view != nullptr) {
        layout()->addWidget(view);
        view->setFocus();
    }
}

void RunnerWindow::closeForApplication() {
    // Set before close(), which delivers closeEvent() before it returns; set later, the signal
    // would carry false.
    m_isClosingForApplication = true;
    close();
}

void RunnerWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT closed(m_isClosingForApplication);
}

}  // namespace kelto::runner
