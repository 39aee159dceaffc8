/*
 * Builds the pages of the music tab's own navigator: the editor, which gets the route's arguments,
 * or the music page, which takes none.
 */
#include "pages/modes/MusicPageNavigation.h"

#include "pages/modes/MusicDiyPage.h"
#include "pages/modes/MusicPage.h"
#include "pages/modes/MusicPageState.h"

namespace kelto {

MusicPageNavigation::MusicPageNavigation(QWidget* parent)
    : NestedNavigatorHost(std::make_unique<MusicPageNavigationState>(ThreadContext::current()),
                          QStringLiteral("musicNavigator"), parent) {
    setObjectName(kKey);
}

QWidget* MusicPageNavigation::buildRoute(const QString& name, const QVariantMap& arguments) {
    BasePage* page = nullptr;
    if (name == MusicPageState::kEditorRoute) {
        page = BasePage::create<MusicDiyPage>(arguments);
    } else {
        page = BasePage::create<MusicPage>();
    }
    // For the music page this queues one more delayed apply; its flag lets only one of them act.
    page->onPageShow();
    return page;
}

}  // namespace kelto
