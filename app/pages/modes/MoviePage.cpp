/*
 * Lays out one button for each entry of kScreens and a capture notice that stands outside the
 * layout. A tap goes to the state's tapScreen, and updatePage shows the selection by choosing
 * every button's picture again. Since no layout places the notice, both updatePage and resizeEvent
 * have to call placeCaptureNotice.
 */
#include "pages/modes/MoviePage.h"

#include "pages/modes/ScreenCaptureNoticeView.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>

#include <algorithm>

namespace kelto {

namespace {
constexpr double kTopGap = 270;           // design units above the row
constexpr double kMovieButtonGap = 50;    // design units between buttons
constexpr double kCaptureNoticeGap = 60;  // design units between the row and the notice
}  // namespace

MoviePage::MoviePage(QWidget* parent)
    : StatefulPage(std::make_unique<MoviePageState>(ThreadContext::current()), parent) {
    setObjectName(MoviePageState::kKey);
    auto* column = new QVBoxLayout(content());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(qRound(scaleHeight(kTopGap)));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(qRound(scaleWidth(kMovieButtonGap)));
    // This stretch and the equal one after the buttons share the spare width, which keeps the row
    // centred.
    row->addStretch(1);
    for (int i = 0; i < MoviePageState::kScreenCount; ++i) {
        const MovieScreenOption& option = MoviePageState::kScreens[static_cast<std::size_t>(i)];
        auto* button =
            new QvImageView(ui(), ImageSourceType::asset, MoviePageState::screenPicture(i, false),
                            QSizeF(scaleWidth(option.width), scaleHeight(option.height)),
                            ImageFit::fill, content());
        button->setObjectName(QStringLiteral("movieScreen_") + QString::number(i));
        button->setTappable(true);
        // The index is captured by value, as the loop variable is gone when a tap arrives.
        connect(button, &QvImageView::tapped, this, [this, i] { state().tapScreen(i); });
        row->addWidget(button, 0, Qt::AlignTop);
        m_buttons[static_cast<std::size_t>(i)] = button;
    }
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    // Outside the column: it must not push the row when it comes and goes.
    m_captureNotice = new ScreenCaptureNoticeView(ui(), content());
    m_captureNotice->setObjectName(QStringLiteral("movieCaptureNotice"));
}

void MoviePage::updatePage() {
    // A new selection changes two pictures, the old button's and the new one's, so all are set
    // again.
    for (int i = 0; i < MoviePageState::kScreenCount; ++i) {
        m_buttons[static_cast<std::size_t>(i)]->setSource(
            ImageSourceType::asset, MoviePageState::screenPicture(i, state().isSelected(i)));
    }
    m_captureNotice->showNotice(state().captureNotice());
    placeCaptureNotice();
}

void MoviePage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    placeCaptureNotice();
}

// Centred under the row of buttons, which all share the row's top.
void MoviePage::placeCaptureNotice() {
    double rowHeight = 0;
    for (const MovieScreenOption& option : MoviePageState::kScreens) {
        rowHeight = std::max(rowHeight, option.height);
    }
    // The height is summed in design units and scaled once: 270 above the row, 255 for the tallest
    // button and 60 for the gap put the notice at 585.
    m_captureNotice->placeAt(content()->width() / 2.0,
                             scaleHeight(kTopGap + rowHeight + kCaptureNoticeGap));
}

}  // namespace kelto
