/*
 * Lays out two mounting buttons above the tip row and passes mounting and swap taps to
 * NolvaVantuPageState, which holds the direction and the reversal. A mounting tap runs through
 * activate to onMountingTap, and a tap on the swap image through swapTapped to onSwapTap. The
 * buttons keep no selection of their own: fill asks the state at each paint, so a repaint is
 * enough to show a change. The page also supplies the first-use dialog, which the state calls for
 * through a callback.
 */
#include "pages/devices/NolvaVantuPage.h"

#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/ModelPageTipRow.h"
#include "ui/AppText.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelto {

namespace ds = devices::style;

MountingButton::MountingButton(NolvaVantuPageState& state, bool isReversalButton, QWidget* parent)
    : ControlWidget(parent), m_state(state), m_isReversalButton(isReversalButton) {
    setObjectName(NolvaVantuPageState::kPageName + QStringLiteral("-buildBarItem-") +
                  (isReversalButton ? QStringLiteral("true") : QStringLiteral("false")));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(scaleHeight(ds::kMountingLabelGap)));
    m_picture = modelPicture(
        UiContext(state.context()),
        isReversalButton ? QStringLiteral("nolva_vantu/nolva_vantu_reversal_btn.dll")
                         : QStringLiteral("nolva_vantu/nolva_vantu_order_btn.dll"),
        ds::kMountingPictureWidth, ds::kMountingPictureHeight, ImageFit::contain, this);
    // The picture and the label let mouse events through, so a click on either reaches the button
    // itself and ends in activate.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new QLabel(this);
    m_label->setFont(appFont(scaleHeight(ds::kMountingLabelText)));
    setTextColor(m_label, ds::kWhite);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addWidget(m_label);
    updateButton();
}

void MountingButton::updateButton() {
    m_label->setText(appText(m_isReversalButton ? QStringLiteral("nolva_bar_reversal_btn")
                                                : QStringLiteral("nolva_bar_order_btn")));
    // The box is painted by this widget and not by the label, so a changed selection needs its own
    // repaint request.
    update();
}

QRgb MountingButton::fill() const {
    // With the direction at kHanging, the button built with true gets kAccent and the other
    // kMountingFill. Before a product has been read, neither matches and both get kMountingFill.
    return m_state.isSelected(m_isReversalButton) ? ds::kAccent : ds::kMountingFill;
}

void MountingButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    const double radius = scaleHeight(ds::kMountingBoxRadius);
    // The picture is a direct child, so its geometry is already in this widget's coordinates. Qt
    // paints children after their parent, which leaves the box behind the picture.
    box.addRoundedRect(QRectF(m_picture->geometry()), radius, radius);
    painter.fillPath(box, ds::color(fill()));
    if (showsFocusRing()) {
        // The ring lies 3 unscaled pixels outside the box on each side: a box of 100 by 60 gets a
        // ring of 106 by 66.
        paintFocusRing(painter, QRectF(m_picture->geometry()).adjusted(-3, -3, 3, 3), radius);
    }
}

void MountingButton::activate(const QPointF&) {
    m_state.onMountingTap(m_isReversalButton);
}

NolvaVantuPage::NolvaVantuPage(std::optional<QVariantMap> arguments, QWidget* parent)
    : StatefulPage(
          std::make_unique<NolvaVantuPageState>(std::move(arguments), ThreadContext::current()),
          parent) {
    // Set before the route arguments are read. showFirstUseTip clears the first-tip mark whether
    // or not a callback is present, so one set later would miss the tip for this run.
    state().setShowTip([this] { showFirstUseTipDialog(); });
    QWidget* view = content();
    view->setObjectName(NolvaVantuPageState::kPageName + QStringLiteral("-buildView---"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(qRound(scaleHeight(ds::kModelPageTop)));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch(1);
    // The flag gives each button its meaning, true for hanging and false for on the desk, and must
    // agree with isSelected and mountingButton.
    m_hanging = new MountingButton(state(), true, view);
    m_onDesk = new MountingButton(state(), false, view);
    buttons->addWidget(m_hanging);
    buttons->addSpacing(qRound(scaleWidth(ds::kMountingButtonGap)));
    buttons->addWidget(m_onDesk);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(qRound(scaleHeight(ds::kMountingRowGap)));
    m_tipRow =
        new ModelPageTipRow(ui(), NolvaVantuPageState::kPageName, ds::kMountingRowRightGap, view);
    connect(m_tipRow, &ModelPageTipRow::swapTapped, this, [this] { state().onSwapTap(); });
    column->addWidget(m_tipRow);
    column->addStretch(1);
}

void NolvaVantuPage::updatePage() {
    // Comes first because it can change the state that the buttons then paint. The texts are
    // fetched again on each update, so a language change shows too.
    state().readRouteArguments();
    m_hanging->updateButton();
    m_onDesk->updateButton();
    m_tipRow->updateTexts();
}

// Answered only by its button, which closes every dialog.
void NolvaVantuPage::showFirstUseTipDialog() {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.title = appText(QStringLiteral("nolvaVantuTip_1"));
    options.width = scaleWidth(ds::kMountingTipWidth);
    options.height = scaleHeight(ds::kMountingTipHeight);
    options.topGap = scaleHeight(ds::kMountingTipTopGap);
    options.bottomGap = scaleHeight(ds::kMountingTipBottomGap);
    options.titleGap = scaleHeight(ds::kMountingTipTitleGap);
    options.paddingLeft = scaleWidth(ds::kMountingTipInset);
    options.paddingRight = scaleWidth(ds::kMountingTipInset);
    options.crossAxisAlignment = Qt::AlignLeft;
    auto* text = new QLabel(appText(QStringLiteral("nolvaVantuTip")));
    text->setObjectName(QStringLiteral("dialogText"));
    text->setFont(appFont(ui().textSizes().size23()));
    setTextColor(text, ds::kBlack);
    text->setWordWrap(true);
    // The text gets the dialog width less both insets: 500 with insets of 30 leaves 440. The
    // height is measured for that width after the font and word wrap are set, since both decide
    // the number of lines, and kept as a minimum so that wrapped lines are not cut off.
    const int textWidth = qRound(options.width - options.paddingLeft - options.paddingRight);
    text->setFixedWidth(textWidth);
    text->setMinimumHeight(text->heightForWidth(textWidth));
    options.content = text;
    // The button keeps a reference to the dialog manager, not a copy, so the manager must outlive
    // the dialog.
    options.buttons = {dialogButton(ui(), appText(QStringLiteral("cancel")), ds::kDismissButton,
                                    [&dialogs = ui().dialogs()] { dialogs.closeAllDialogs(); })};
    ui().dialogs().showAppDialog(this, new BaseAlertDialog(ui(), std::move(options)));
}

}  // namespace kelto
