/*
 * Drives an offscreen window by alternating Qt's event queue with the due work of the virtual
 * scheduler; three rounds of both follow every click and every time step.
 */
#include "OffscreenPageWindow.h"

#include "ui/base/LayoutScale.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto::test {

OffscreenPageWindow::OffscreenPageWindow(TestContext& env) : m_env(env) {
    layoutScaling(ThreadContext::current()).computeWindowSize();
    window.resize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080)));
}

void OffscreenPageWindow::settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        m_env.scheduler().runDue();
    }
}

void OffscreenPageWindow::advance(int ms) {
    m_env.scheduler().advance(ms);
    settle();
}

void OffscreenPageWindow::click(const QString& name) {
    QWidget* widget = shown(name);
    // A fatal assertion only leaves this function: the click is skipped, but the calling test runs
    // on.
    ASSERT_NE(widget, nullptr) << name.toStdString();
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle();
}

}  // namespace kelto::test
