/*
 * Builds the pieces of a help card: text, divider, solution rows with a bullet and pictures, and
 * the dialog options that hold the finished content. Lengths are design units, scaled when a piece
 * is built, so the window ratios must be settled before that. The widgets are returned without a
 * parent, and the caller has to place them in a layout or parent widget that will own them.
 */
#include "ui/base/HelpCard.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace kelto {

namespace {

constexpr double kHelpCardWidth = 800;
constexpr double kHelpTopGap = 10;
constexpr double kBottomGap = 35;
constexpr double kDotSize = 10;
// Space above the dot, which lowers it from the top edge of the text beside it.
constexpr double kDotDrop = 14;
constexpr double kDotGap = 10;
constexpr double kSolutionTextWidth = 750;
constexpr double kPictureGap = 20;
constexpr double kHelpPictureHeight = 150;
// Two paddings of 15 leave 770 of the card's 800 units: 10 for the dot, 10 for the gap and 750 for
// the text.
constexpr double kSidePadding = 15;

class BulletDot final : public QWidget {
public:
    BulletDot() {
        // Both sides use the vertical scale, so the dot stays a circle even where the two scales
        // differ.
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

}  // namespace

QLabel* helpCardText(const UiContext& ui, const QString& key, bool bold) {
    auto* label = new QLabel(appText(key));
    // The translation key doubles as the object name, so a label can be found without knowing its
    // translated text.
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setFont(appFont(ui.textSizes().size23(), bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; }").arg(style::color(style::kLightCardText).name()));
    return label;
}

QFrame* helpCardDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(
        QStringLiteral("QFrame { color: %1; }").arg(style::color(style::kLightCardRule).name()));
    return line;
}

QWidget* helpCardSolutionRow(const UiContext& ui, const QString& key,
                             const std::vector<QString>& pictures) {
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(static_cast<int>(scaleWidth(kDotGap)));
    auto* dotColumn = new QVBoxLayout;
    dotColumn->addSpacing(static_cast<int>(scaleHeight(kDotDrop)));
    dotColumn->addWidget(new BulletDot);
    // The stretch takes the spare height, so the dot stays near the first line when the text
    // wraps.
    dotColumn->addStretch();
    line->addLayout(dotColumn);
    QLabel* label = helpCardText(ui, key, false);
    label->setFixedWidth(static_cast<int>(scaleWidth(kSolutionTextWidth)));
    line->addWidget(label);
    line->addStretch();
    column->addLayout(line);
    if (!pictures.empty()) {
        column->addSpacing(static_cast<int>(scaleHeight(kPictureGap)));
        auto* pictureRow = new QHBoxLayout;
        // This stretch and the one after the loop share the spare width, which centres the
        // pictures.
        pictureRow->addStretch();
        for (const QString& picture : pictures) {
            // The height is fixed; the width follows the picture.
            auto* view = new QvImageView(ui, ImageSourceType::asset, picture);
            const QSize own = view->sizeHint();
            const double height = scaleHeight(kHelpPictureHeight);
            // A picture of 300 x 200 at a scaled height of 150 becomes 150 * 300 / 200 = 225 wide.
            // A size hint without a positive height gives a square box instead of a division by
            // zero.
            const double width = own.height() > 0 ? height * own.width() / own.height() : height;
            view->setBoxSize(QSizeF(width, height));
            pictureRow->addWidget(view);
        }
        pictureRow->addStretch();
        column->addLayout(pictureRow);
    }
    return row;
}

AlertDialogOptions helpCardOptions(QWidget* content, double designHeight) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.showTitle = false;
    options.width = scaleWidth(kHelpCardWidth);
    options.height = scaleHeight(designHeight);
    options.topGap = scaleHeight(kHelpTopGap);
    options.bottomGap = scaleHeight(kBottomGap);
    options.content = content;
    // The solution texts are 750 wide with their bullet: what is left of
    // the card's 800 goes to the sides.
    options.paddingLeft = scaleWidth(kSidePadding);
    options.paddingRight = scaleWidth(kSidePadding);
    return options;
}

}  // namespace kelto
