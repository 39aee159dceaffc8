#include "shell/InstallFolderPermissionDialog.h"

#include "shell/InstallFolderPermissionCheck.h"
#include "ui/Style.h"
#include "ui/AppText.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/QvImageView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace kelto {

namespace {

constexpr QRgb kDarkText = 0xFF1B2233;
constexpr double kDialogWidth = 800;
constexpr double kDialogHeight = 1010;
constexpr double kTopGap = 10;
constexpr double kBottomGap = 35;
constexpr double kDotSize = 10;
constexpr double kDotDrop = 14;
constexpr double kDotGap = 10;
constexpr double kSolutionTextWidth = 750;
constexpr double kPictureHeight = 150;
constexpr double kSidePadding = 15;

QLabel* text(const QString& key, bool bold) {
    auto* label = new QLabel(appText(key));
    label->setWordWrap(true);
    label->setFont(appFont(textSizes().size23(), bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(style::color(kDarkText).name()));
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("QFrame { color: #D5D9E3; }"));
    return line;
}

class BulletDot final : public QWidget {
public:
    BulletDot() {
        const int size = static_cast<int>(std::lround(scaleHeight(kDotSize)));
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(style::kAccent));
        painter.drawEllipse(rect());
    }
};

// A bullet, its text and, under it, its pictures side by side.
QWidget* solutionRow(const QString& key, const std::vector<const char*>& pictures) {
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(static_cast<int>(scaleWidth(kDotGap)));
    auto* dotColumn = new QVBoxLayout;
    dotColumn->addSpacing(static_cast<int>(scaleHeight(kDotDrop)));
    dotColumn->addWidget(new BulletDot);
    dotColumn->addStretch();
    line->addLayout(dotColumn);
    QLabel* label = text(key, false);
    label->setFixedWidth(static_cast<int>(scaleWidth(kSolutionTextWidth)));
    line->addWidget(label);
    line->addStretch();
    column->addLayout(line);
    if (!pictures.empty()) {
        column->addSpacing(static_cast<int>(scaleHeight(20)));
        auto* pictureRow = new QHBoxLayout;
        pictureRow->addStretch();
        for (const char* picture : pictures) {
            // The height is fixed; the width follows the picture.
            auto* view = new QvImageView(ImageSourceType::asset, QLatin1String(picture));
            const QSize own = view->sizeHint();
            const double height = scaleHeight(kPictureHeight);
            const double width = own.height() > 0 ? height * own.width() / own.height() : height;
            view->setBoxSize(QSizeF(width, height));
            pictureRow->addWidget(view);
        }
        pictureRow->addStretch();
        column->addLayout(pictureRow);
    }
    return row;
}

}  // namespace

QWidget* createInstallFolderPermissionDialog(ThreadContext& context) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(scaleHeight(10)));
    column->addWidget(text(QStringLiteral("windowsSystemPermissionsTip"), true));
    column->addWidget(divider());
    column->addWidget(text(QStringLiteral("windowsSystemPermissionsText1"), false));
    column->addSpacing(static_cast<int>(scaleHeight(30)));
    column->addWidget(text(QStringLiteral("gameAnswerText2"), true));
    column->addWidget(divider());
    for (const char* key : {"windowsSystemPermissionsText2_1", "windowsSystemPermissionsText2_1_2",
                            "windowsSystemPermissionsText2_2", "windowsSystemPermissionsText2_3"}) {
        column->addWidget(text(QLatin1String(key), false));
    }
    column->addSpacing(static_cast<int>(scaleHeight(10)));
    column->addWidget(solutionRow(QStringLiteral("gameResolventText1"),
                                  {"assets/images/rootSample.png"}));
    column->addSpacing(static_cast<int>(scaleHeight(30)));
    column->addWidget(solutionRow(QStringLiteral("gameResolventText2"),
                                  {"assets/images/rootSample2.png", "assets/images/rootSample4.png"}));
    column->addSpacing(static_cast<int>(scaleHeight(30)));
    column->addWidget(solutionRow(QStringLiteral("gameResolventText3"), {}));
    column->addStretch();

    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.showTitle = false;
    options.width = scaleWidth(kDialogWidth);
    options.height = scaleHeight(kDialogHeight);
    options.topGap = scaleHeight(kTopGap);
    options.bottomGap = scaleHeight(kBottomGap);
    options.content = content;
    // The solution texts are 750 wide with their bullet: what is left of
    // the card's 800 goes to the sides.
    options.paddingLeft = scaleWidth(kSidePadding);
    options.paddingRight = scaleWidth(kSidePadding);
    options.buttons = {
        dialogButton(appText(QStringLiteral("cancel")), style::kSecondaryText,
                     []() { dismissAllDialogs(); }),
        dialogButton(appText(QStringLiteral("gameRestApp")), style::kAccent, [content, &context]() {
            if (!installFolderPermissionCheck(context).restartAsAdmin()) {
                showToast(initErrorToastOptions(appText(QStringLiteral("restartAsAdminFailed"))),
                          content);
            }
        }),
    };
    return new BaseAlertDialog(std::move(options));
}

void checkInstallFolderPermission(ThreadContext& context, QWidget* pageContext) {
    QPointer<QWidget> page = pageContext;
    installFolderPermissionCheck(context).checkInstallFolderPermission([&context, page]() {
        if (page) {
            dialogManager(context).showAppDialog(page, createInstallFolderPermissionDialog(context));
        }
    });
}

}  // namespace kelto
