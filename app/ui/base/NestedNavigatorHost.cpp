#include "ui/base/NestedNavigatorHost.h"

#include "ui/base/RouteStack.h"
#include "ui/base/EmptyPage.h"

#include <QVBoxLayout>

namespace kelto {

NestedNavigatorHost::NestedNavigatorHost(std::unique_ptr<BasePageState> state,
                                         QString navigatorKey, QWidget* parent)
    : BasePage(std::move(state), parent),
      m_navigatorKey(std::move(navigatorKey)),
      m_navigator(new RouteStack(
          [this](const QString& name, const QVariantMap& arguments) {
              return buildRoute(name, arguments);
          },
          content())) {
    m_navigator->setObjectName(m_navigatorKey);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
}

// The first build, when the subclass is whole, makes the initial route.
void NestedNavigatorHost::updatePage() {
    if (m_navigator->routeCount() == 0) {
        m_navigator->pushNamed(QStringLiteral("/"));
    }
}

void NestedNavigatorHost::resetToEmptyPage() {
    m_navigator->pushAndRemoveAll(BasePage::create<EmptyPage>(), QStringLiteral("EmptyPage"));
}

void NestedNavigatorHost::showModelPage(QWidget* page) {
    m_navigator->push(page);
}

}  // namespace kelto
