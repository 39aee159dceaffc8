/*
 * Shows one page of a stack at a time and switches when the controller's signal asks for it. A
 * jump stores the index in the controller and emits pageRequested; showPage() then checks the
 * index, switches the stack and tells the owner. Pages out of view stay in the stack as hidden
 * widgets, which keeps their state.
 */
#include "ui/widgets/MyKeepAlivePageView.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelto {

void PageController::jumpToPage(int index) {
    // Stored before the signal, so a slot that reads page() gets the new index.
    m_page = index;
    Q_EMIT pageRequested(index);
}

MyKeepAlivePageView::MyKeepAlivePageView(PageController* controller, std::vector<QWidget*> pages,
                                         std::function<void(int)> onPageChanged, QWidget* parent)
    : QWidget(parent),
      m_controller(controller),
      m_stack(new QStackedWidget(this)),
      m_onPageChanged(std::move(onPageChanged)) {
    setObjectName(QStringLiteral("keepAlivePageView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    for (QWidget* page : pages) {
        m_stack->addWidget(page);
    }
    if (m_controller) {
        const int initial = m_controller->page();
        if (initial >= 0 && initial < m_stack->count()) {
            // Set on the stack directly, not through showPage(), so onPageChanged does not run for
            // the starting page.
            m_stack->setCurrentIndex(initial);
        }
        connect(m_controller, &PageController::pageRequested, this, &MyKeepAlivePageView::showPage);
    }
}

int MyKeepAlivePageView::currentIndex() const {
    return m_stack->currentIndex();
}

QWidget* MyKeepAlivePageView::page(int index) const {
    return m_stack->widget(index);
}

int MyKeepAlivePageView::count() const {
    return m_stack->count();
}

void MyKeepAlivePageView::showPage(int index) {
    if (index < 0 || index >= m_stack->count() || index == m_stack->currentIndex()) {
        return;
    }
    m_stack->setCurrentIndex(index);
    if (m_onPageChanged) {
        m_onPageChanged(index);
    }
}

}  // namespace kelto
