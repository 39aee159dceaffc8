/*
 * Puts a route stack into a page's content and passes the page's show and close on to the first
 * route's page. The stack stays empty until the first show, which pushes "/" through the
 * subclass's buildRoute.
 */
#include "ui/base/NestedNavigatorHost.h"

#include "ui/base/EmptyPage.h"
#include "ui/base/RouteStack.h"

#include <QVBoxLayout>

namespace kelto {

NestedNavigatorHost::NestedNavigatorHost(std::unique_ptr<BasePageState> state, QString navigatorKey,
                                         QWidget* parent)
    : BasePage(std::move(state), parent),
      m_navigatorKey(std::move(navigatorKey)),
      m_navigator(new RouteStack(
          [this](const QString& name, const QVariantMap& arguments) {
              // buildRoute is pure virtual here, so it must not run during construction; the stack
              // calls it only from pushNamed.
              return buildRoute(name, arguments);
          },
          content())) {
    m_navigator->setObjectName(m_navigatorKey);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
}

namespace {

PageElement* pageElementOf(QWidget* page) {
    return dynamic_cast<PageElement*>(page);
}

}  // namespace

// A page made now had its show when it was made.
void NestedNavigatorHost::passPageShow() {
    if (m_navigator->routeCount() == 0) {
        m_navigator->pushNamed(QStringLiteral("/"));
        return;
    }
    if (PageElement* first = pageElementOf(m_navigator->firstPage())) {
        first->onPageShow();
    }
}

void NestedNavigatorHost::passPageClose() {
    // Before the first show there is no first page: the cast of nullptr gives nullptr and the
    // close is dropped.
    if (PageElement* first = pageElementOf(m_navigator->firstPage())) {
        first->onPageClose();
    }
}

void NestedNavigatorHost::resetToEmptyPage() {
    // The stack keeps one route, so the next show goes to the blank page instead of pushing "/"
    // again.
    m_navigator->pushAndRemoveAll(BasePage::create<EmptyPage>(), QStringLiteral("EmptyPage"));
}

void NestedNavigatorHost::showModelPage(QWidget* page) {
    m_navigator->push(page);
}

}  // namespace kelto
