#pragma once

#include "ui/base/BasePage.h"

#include <QVariantMap>

namespace kelto {

class RouteStack;

// The base of the tab pages that hold their own navigator (the game, music,
// scene, colour and special tabs). The navigator gets its initial route "/",
// which, like every name the subclass does not know, gives its default page,
// at the host's first show: the home page makes every tab at start, and a
// first page's show hook changes the lights. Every show and close of the host
// is passed to the first route's page, also while a page pushed above it is
// open (that page stays open).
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

    void passPageShow() override;
    void passPageClose() override;

private:
    QString m_navigatorKey;
    RouteStack* m_navigator;
};

}  // namespace kelto
