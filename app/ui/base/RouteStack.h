#pragma once

#include "ui/base/PageNavigator.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QStackedWidget;

namespace kelto {

// A navigator: a stack of routes of which the top one is shown. A pushed
// route's pusher gets the result the route is popped with.
class RouteStack final : public QWidget, public PageNavigator {
    Q_OBJECT
public:
    using RouteResult = std::function<void(const std::optional<QVariant>& result)>;
    // The page of a named route; it must make one for every name.
    using RouteGenerator =
        std::function<QWidget*(const QString& name, const QVariantMap& arguments)>;

    explicit RouteStack(RouteGenerator generator, QWidget* parent = nullptr);
    ~RouteStack() override;

    void pushNamed(const QString& name, const QVariantMap& arguments = {},
                   RouteResult onResult = {});
    void push(QWidget* page, RouteResult onResult = {}, const QString& name = {});
    // The first route stays: popping it does nothing.
    void popRoute(const std::optional<QVariant>& result) override;
    // page becomes the only route; the others go without a result.
    void pushAndRemoveAll(QWidget* page, const QString& name = {});

    int routeCount() const { return static_cast<int>(m_routes.size()); }
    QWidget* currentPage() const;
    // The first route's page (none before the first push).
    QWidget* firstPage() const { return m_routes.empty() ? nullptr : m_routes.front().page; }
    QString currentRouteName() const;

private:
    struct Route {
        QString name;
        QWidget* page = nullptr;
        RouteResult onResult;
    };

    void show(QWidget* page);

    RouteGenerator m_generator;
    QStackedWidget* m_stack;
    std::vector<Route> m_routes;
};

}  // namespace kelto
