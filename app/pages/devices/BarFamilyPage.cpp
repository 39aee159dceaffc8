/*
 * Lays out one bar light's picture above its tip row and passes a swap tap on to the page state,
 * which sends and stores the new direction. The widgets are built in the constructor from the
 * family model; updatePage then only asks the state for the route arguments and refreshes the tip
 * texts.
 */
#include "pages/devices/BarFamilyPage.h"

#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/ModelPageTipRow.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>

namespace kelto {

namespace ds = devices::style;

BarFamilyPage::BarFamilyPage(const BarFamilyModel& family, std::optional<QVariantMap> arguments,
                             QWidget* parent)
    : StatefulPage(std::make_unique<BarFamilyPageState>(family, std::move(arguments),
                                                        ThreadContext::current()),
                   parent) {
    QWidget* view = content();
    view->setObjectName(family.pageName + QStringLiteral("-buildView---"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(qRound(scaleHeight(ds::kModelPageTop)));
    // The width is the same for the whole family, while height and fit come from the model.
    m_picture = modelPicture(ui(), family.picture, ds::kModelPictureWidth, family.pictureHeight,
                             family.fit, view);
    m_picture->setObjectName(family.pageName + QStringLiteral("-picture"));
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addSpacing(qRound(scaleHeight(ds::kModelPictureGap)));
    m_tipRow = new ModelPageTipRow(ui(), family.pageName, ds::kModelRowRightGap, view);
    connect(m_tipRow, &ModelPageTipRow::swapTapped, this, [this] { state().onSwapTap(); });
    column->addWidget(m_tipRow);
    column->addStretch(1);
}

void BarFamilyPage::updatePage() {
    // Asked on every update, so a page still waiting for its view model gets another try; once it
    // is taken, the call returns at once.
    state().readRouteArguments();
    m_tipRow->updateTexts();
}

}  // namespace kelto
