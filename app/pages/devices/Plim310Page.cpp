/*
 * Lays out the page and refreshes it from its state object, which holds the direction. The
 * constructor builds the picture box and the tip row and sends the row's swap signal to the state;
 * updatePage() then fills in whatever the state knows at that time.
 */
#include "pages/devices/Plim310Page.h"

#include "core/ProductCatalogue.h"
#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/ModelPageTipRow.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>

namespace kelto {

namespace ds = devices::style;

Plim310Page::Plim310Page(std::optional<QVariantMap> arguments, QWidget* parent)
    : StatefulPage(
          std::make_unique<Plim310PageState>(std::move(arguments), ThreadContext::current()),
          parent) {
    const QString& name = Plim310PageState::kPageName;
    QWidget* view = content();
    view->setObjectName(name + QStringLiteral("-buildView---"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(qRound(scaleHeight(ds::kModelPageTop)));
    // An empty box of the same size until the direction is known.
    m_picture = modelPicture(ui(), QString(), ds::kModelPictureWidth, ds::kModelPictureHeight,
                             ImageFit::cover, view);
    m_picture->setObjectName(name + QStringLiteral("-buildDirectionPicture"));
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addSpacing(qRound(scaleHeight(ds::kModelPictureGap)));
    m_tipRow = new ModelPageTipRow(ui(), name, ds::kModelRowRightGap, view);
    connect(m_tipRow, &ModelPageTipRow::swapTapped, this, [this] { state().onReversal(); });
    column->addWidget(m_tipRow);
    column->addStretch(1);
}

void Plim310Page::updatePage() {
    // Must come first: the picture asked for below depends on what the state has read.
    state().readRouteArguments();
    const QString picture = state().directionPicture();
    // The folder is not added to an empty name, or an unknown direction would give a non-empty
    // path and the box would try to load a folder.
    const QString path = picture.isEmpty() ? QString() : productPicturesFolder() + picture;
    // Keeps a refresh that changes nothing from setting the same image again.
    if (path != m_picture->path()) {
        m_picture->setSource(ImageSourceType::file, path);
    }
    m_tipRow->updateTexts();
}

}  // namespace kelto
