/*
 * Shows the name of the mode it was given, centred over the whole content. The arguments stay in
 * the page's state, updatePage reads the name from there, and resizeEvent only fits the label
 * again.
 */
#include "pages/modes/GameKeyDiyStandInPage.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QLabel>

namespace kelto {

GameKeyDiyStandInPage::GameKeyDiyStandInPage(GameKeyDiyArguments arguments, QWidget* parent)
    : StatefulPage(std::make_unique<GameKeyDiyStandInPageState>(std::move(arguments)), parent),
      m_name(new QLabel(content())) {
    // The element key of the editor that takes this page's place.
    setObjectName(QStringLiteral("GameKeyDiyPage"));
    m_name->setObjectName(QStringLiteral("gameKeyDiyModeName"));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                              .arg(style::color(style::kSecondaryText).name()));
}

void GameKeyDiyStandInPage::updatePage() {
    // The model may be null, in which case the label is left empty.
    const GameModeModel* mode = state().arguments().model.get();
    m_name->setFont(appFont(textSizes().size27(), QFont::Bold));
    m_name->setText(mode ? mode->name : QString());
    m_name->setGeometry(content()->rect());
}

void GameKeyDiyStandInPage::resizeEvent(QResizeEvent* event) {
    // The base class handles the resize first, so that the content's rectangle is read afterwards.
    StatefulPage::resizeEvent(event);
    m_name->setGeometry(content()->rect());
}

}  // namespace kelto
