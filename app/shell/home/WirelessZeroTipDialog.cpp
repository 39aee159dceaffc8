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

QWidget* tipContent() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("wirelessZeroTip"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(scaleHeight(style::kWirelessTipPictureGap)));
    auto* picture = new QvImageView(
        ImageSourceType::asset, QStringLiteral("assets/images/tip_drag.png"),
        QSizeF(scaleWidth(style::kWirelessTipPicture), scaleHeight(style::kWirelessTipPicture)));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    auto* text = new QLabel(appText(QStringLiteral("wirelessZeroTip")));
    text->setObjectName(QStringLiteral("dialogText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(appFont(textSizes(ThreadContext::current()).size21()));
    text->setStyleSheet(style::labelStyleSheet(style::kBlack));
    text->setFixedWidth(qRound(scaleWidth(style::kWirelessTipTextWidth)));
    column->addWidget(text, 0, Qt::AlignHCenter);
    return content;
}

std::function<void()> dismissingThen(std::function<void()> action) {
    return [action = std::move(action)] {
        const std::function<void()> run = action;  // the dialog may go with its buttons
        dismissAllDialogs();
        if (run) {
            run();
        }
    };
}

}  // namespace

BaseAlertDialog* createWirelessZeroTipDialog(const WirelessZeroTip& tip) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.showTitle = false;
    options.height = scaleHeight(style::kWirelessTipHeight);
    options.topGap = scaleHeight(style::kWirelessTipTopGap);
    options.width = scaleWidth(style::kWirelessTipWidth);
    options.bottomGap = scaleHeight(style::kWirelessTipBottomGap);
    options.titleGap = 25;
    options.content = tipContent();
    options.buttons.push_back(dialogButton(appText(QStringLiteral("cancel")), style::kDismissButton,
                                           dismissingThen(tip.onCancel)));
    if (tip.withGoToSetting) {
        options.buttons.push_back(dialogButton(appText(QStringLiteral("goToSetting")),
                                               style::kAccent, dismissingThen(tip.onGoToSetting)));
    }
    return new BaseAlertDialog(std::move(options));
}

void showWirelessZeroTipDialog(QWidget* context, const WirelessZeroTip& tip) {
    dialogManager(ThreadContext::current())
        .showAppDialog(context, createWirelessZeroTipDialog(tip));
}

}  // namespace kelto
