/*
 * Builds the tip dialog from a picture over wrapped text and one or two buttons, then hands it to
 * the dialog manager to be shown. All sizes, content and buttons are gathered in one options value
 * first, because that value is moved into the dialog at the end. The tip's callbacks do not go to
 * the buttons directly: each is wrapped so that the open dialogs are dismissed before it runs.
 */
#include "shell/home/WirelessZeroTipDialog.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/QvImageView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelto {

namespace {

// The widget is made without a parent; the caller passes it on through the dialog's options.
QWidget* tipContent(const UiContext& ui) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("wirelessZeroTip"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(scaleHeight(style::kWirelessTipPictureGap)));
    auto* picture = new QvImageView(
        ui, ImageSourceType::asset, QStringLiteral("assets/images/tip_drag.png"),
        QSizeF(scaleWidth(style::kWirelessTipPicture), scaleHeight(style::kWirelessTipPicture)));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* text = new QLabel(appText(QStringLiteral("wirelessZeroTip")));
    text->setObjectName(QStringLiteral("dialogText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(appFont(ui.textSizes().size21()));
    text->setStyleSheet(style::labelStyleSheet(style::kBlack));
    // With word wrap on, this width decides where the lines break; centring alone would leave the
    // label at its own preferred width.
    text->setFixedWidth(qRound(scaleWidth(style::kWirelessTipTextWidth)));
    column->addWidget(text, 0, Qt::AlignHCenter);
    return content;
}

// The returned handler owns its copies of ui and action, so it does not depend on the tip it was
// made from. Dismissing comes first so that a dialog opened by the action is not closed again at
// once. An empty action is allowed: that button then only dismisses.
std::function<void()> dismissingThen(const UiContext& ui, std::function<void()> action) {
    return [ui, action = std::move(action)] {
        const std::function<void()> run = action;  // the dialog may go with its buttons
        ui.dismissDialogs();
        if (run) {
            run();
        }
    };
}

}  // namespace

BaseAlertDialog* createWirelessZeroTipDialog(const UiContext& ui, const WirelessZeroTip& tip) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.showTitle = false;
    options.height = scaleHeight(style::kWirelessTipHeight);
    options.topGap = scaleHeight(style::kWirelessTipTopGap);
    options.width = scaleWidth(style::kWirelessTipWidth);
    options.bottomGap = scaleHeight(style::kWirelessTipBottomGap);
    options.titleGap = 25;
    options.content = tipContent(ui);
    options.buttons.push_back(dialogButton(ui, appText(QStringLiteral("cancel")),
                                           style::kDismissButton,
                                           dismissingThen(ui, tip.onCancel)));
    if (tip.withGoToSetting) {
        options.buttons.push_back(dialogButton(ui, appText(QStringLiteral("goToSetting")),
                                               style::kAccent,
                                               dismissingThen(ui, tip.onGoToSetting)));
    }
    return new BaseAlertDialog(ui, std::move(options));
}

void showWirelessZeroTipDialog(const UiContext& ui, QWidget* context, const WirelessZeroTip& tip) {
    ui.dialogs().showAppDialog(context, createWirelessZeroTipDialog(ui, tip));
}

}  // namespace kelto
