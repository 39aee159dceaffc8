#pragma once

#include "pages/devices/SpecialViewModel.h"
#include "ui/base/NestedNavigatorHost.h"

#include <QPointer>

namespace kelto {

class SpecialProductPageNavigationState final : public BasePageState {
public:
    using BasePageState::BasePageState;
    QString typeName() const override { return QStringLiteral("SpecialProductPageNavigation"); }
};

// The special tab's navigator: each route is the page of one special
// product, made anew with a fresh state. The route's name is the type's
// display name; the page is chosen by the type id it carries.
class SpecialProductPageNavigation final : public NestedNavigatorHost {
    Q_OBJECT

public:
    static inline const QString kKey = QStringLiteral("SpecialProductPageNavigation");
    static inline const QString kEmptyPageName = QStringLiteral("EmptyPage");

    explicit SpecialProductPageNavigation(QString navigatorKey, QWidget* parent = nullptr);

    // Pushes the product's page. Without force, nothing when that product's
    // page of this name is already the current one.
    void goToPage(const QString& name, const SpecialViewModel& model, bool force);
    // One blank page; the page generated last stays remembered, so the next
    // route still closes it.
    void resetToEmptyPage();

    const QString& currentPageName() const { return m_currentPageName; }
    QWidget* currentPage() const { return m_currentPage; }

protected:
    QWidget* buildRoute(const QString& name, const QVariantMap& arguments) override;

private:
    QString m_currentPageName = kEmptyPageName;
    QString m_currentIdentity;
    QPointer<QWidget> m_currentPage;
};

}  // namespace kelto
