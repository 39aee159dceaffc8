/*
 * Keeps the routes in a vector beside a QStackedWidget that displays the last one's page. Every
 * push, named or not, goes through push, and show brings the right page to the front.
 */
#include "ui/base/RouteStack.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelto {

RouteStack::RouteStack(RouteGenerator generator, QWidget* parent)
    : QWidget(parent), m_generator(std::move(generator)), m_stack(new QStackedWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
}

RouteStack::~RouteStack() = default;

void RouteStack::pushNamed(const QString& name, const QVariantMap& arguments,
                           RouteResult onResult) {
    if (m_generator) {
        push(m_generator(name, arguments), std::move(onResult), name);
    }
}

void RouteStack::push(QWidget* page, RouteResult onResult, const QString& name) {
    if (page == nullptr) {
        return;
    }
    m_routes.push_back({name, page, std::move(onResult)});
    show(page);
}

void RouteStack::popRoute(const std::optional<QVariant>& result) {
    if (m_routes.size() < 2) {
        return;
    }
    // Moved out first, since the callback is needed after the route has left the vector.
    Route popped = std::move(m_routes.back());
    m_routes.pop_back();
    // The page below is shown before the top one is removed, so the stacked widget does not have
    // to choose a page itself.
    show(m_routes.back().page);
    m_stack->removeWidget(popped.page);
    // The page may be in its own back button's handler.
    popped.page->deleteLater();
    // Runs last, when the stack is consistent again, so the callback may push or pop.
    if (popped.onResult) {
        popped.onResult(result);
    }
}

void RouteStack::pushAndRemoveAll(QWidget* page, const QString& name) {
    if (page == nullptr) {
        return;
    }
    std::vector<Route> removed;
    // With the old routes set aside, push makes the new page the only route and shows it before
    // the old pages go.
    removed.swap(m_routes);
    push(page, {}, name);
    for (Route& route : removed) {
        m_stack->removeWidget(route.page);
        route.page->deleteLater();
    }
}

QWidget* RouteStack::currentPage() const {
    return m_routes.empty() ? nullptr : m_routes.back().page;
}

QString RouteStack::currentRouteName() const {
    return m_routes.empty() ? QString() : m_routes.back().name;
}

void RouteStack::show(QWidget* page) {
    if (m_stack->indexOf(page) < 0) {
        m_stack->addWidget(page);
    }
    m_stack->setCurrentWidget(page);
}

}  // namespace kelto
