#pragma once

#include "ui/base/BasePage.h"

namespace kelto {

class EmptyPageState final : public BasePageState {
public:
    using BasePageState::BasePageState;
    QString typeName() const override { return QStringLiteral("EmptyPage"); }
};

// A blank page: the home page's page before a tab is chosen, and what a
// nested navigator shows once it is reset.
class EmptyPage final : public StatefulPage<EmptyPageState> {
    Q_OBJECT
public:
    explicit EmptyPage(const QString& elementKey = QStringLiteral("EmptyPage"),
                       QWidget* parent = nullptr);
};

}  // namespace kelto
