/*
 * Builds a right-aligned row of two stacked tip labels and a tappable swap image, and wraps
 * product picture files in scaled image views. The row's constructor makes the labels empty and
 * fills them through updateTexts, which a page calls again when it refreshes. A tap on the image
 * goes out as swapTapped; the row keeps no colour state, so its owner decides what a swap does.
 */
#include "pages/devices/ModelPageTipRow.h"

#include "core/ProductCatalogue.h"
#include "pages/devices/DevicePagesStyle.h"
#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QLabel>

namespace kelto {

namespace ds = devices::style;

namespace {

QLabel* tipLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(appFont(scaleHeight(ds::kModelTipText)));
    setTextColor(label, ds::kModelTipColour);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

ModelPageTipRow::ModelPageTipRow(const UiContext& ui, const QString& pageName, double rightGap,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(pageName + QStringLiteral("-Row2"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, qRound(scaleWidth(rightGap)), 0);
    row->setSpacing(0);
    // The stretch comes first and takes the spare width, which pushes the tips and the button to
    // the right edge, less the scaled rightGap.
    row->addStretch(1);

    auto* tips = new QWidget(this);
    tips->setObjectName(pageName + QStringLiteral("-Row2-Column"));
    auto* column = new QVBoxLayout(tips);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(scaleHeight(ds::kModelTipLineGap)));
    m_first = tipLabel(tips);
    m_second = tipLabel(tips);
    column->addWidget(m_first, 0, Qt::AlignRight);
    column->addWidget(m_second, 0, Qt::AlignRight);
    row->addWidget(tips, 0, Qt::AlignVCenter);
    row->addSpacing(qRound(scaleWidth(ds::kModelTipRightGap)));

    // Both sides use the height scale, so the button stays square even where width and height
    // scale differently.
    const double button = scaleHeight(ds::kModelSwapButton);
    m_swap = new QvImageView(ui, ImageSourceType::asset,
                             QStringLiteral("assets/images/leftRightReversalColor.png"),
                             QSizeF(button, button), ImageFit::contain, this);
    m_swap->setObjectName(pageName + QStringLiteral("-buildNavigationBar-power"));
    m_swap->setTappable(true);
    connect(m_swap, &QvImageView::tapped, this, &ModelPageTipRow::swapTapped);
    row->addWidget(m_swap, 0, Qt::AlignVCenter);
    // Has to follow the creation of both labels, because updateTexts writes through m_first and
    // m_second.
    updateTexts();
}

void ModelPageTipRow::updateTexts() {
    m_first->setText(appText(QStringLiteral("nolva_vantu_left_right_reversal_tip_1")));
    m_second->setText(appText(QStringLiteral("nolva_vantu_left_right_reversal_tip_2")));
}

QvImageView* modelPicture(const UiContext& ui, const QString& relativePath, double designWidth,
                          double designHeight, ImageFit fit, QWidget* parent) {
    // An empty relativePath stays empty; with the folder put before it, the path would name a
    // directory instead of a picture.
    const QString path =
        relativePath.isEmpty() ? QString() : productPicturesFolder() + relativePath;
    return new QvImageView(ui, ImageSourceType::file, path,
                           QSizeF(scaleWidth(designWidth), scaleHeight(designHeight)), fit, parent);
}

}  // namespace kelto
