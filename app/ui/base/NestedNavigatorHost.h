#pragma once

#include "ui/base/BasePage.h"

#include <QVariantMap>

namespace kelto {

class RouteStack;

// The base of the tab pages that hold their own navigator (the game, music,
// scene, colour and special tabs). The navigator starts on the initial route
// "/", which, like every name the subclass does not know, gives its default
// page.
class NestedNavigatorHost : public BasePage {
    Q_OBJECT
public:
    const QString& navigatorKey() const { return m_navigatorKey; }
    RouteStack* navigator() const { return m_navigator; }

    // A blank page becomes the navigator's only route (nobody waits for it).
    void resetToEmptyPage();
    // Pushes the subclass's page; the push is not awaited.
    void showModelPage(QWidget* page);

protected:
    NestedNavigatorHost(std::unique_ptr<BasePageState> state, QString navigatorKey,
                        QWidget* parent = nullptr);

    // The page of a route, made with its state.
    virtual QWidget* buildRoute(const QString& name, const QVariantMap& arguments) = 0;

    void updatePage() override;

private:
    QString m_navigatorKey;
    RouteStack* m_navigator;
};

}  // namespace kelto
