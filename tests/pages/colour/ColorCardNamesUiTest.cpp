// Every built-in colour card's name shows whole on the colour tab in each
// language Kelto shows: translated, inside the list (none under its scroll
// bar), no ellipsis and no word cut. (The Polish and traditional Chinese
// tables hold no card names, and no one can choose those languages.)
#include "Gallery.h"

#include "core/i18n/AppLocalizations.h"
#include "runtime/ThreadContext.h"
#include "ui/widgets/ColorCardTile.h"

#include "support/TestContext.h"

#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

TEST(ColorCardNamesUiTest, EveryBuiltInCardNameShowsWholeInsideTheListInEveryLanguage) {
    test::TestContext env;
    gallery::prepareGalleryContext();
    const AppLocale locales[] = {
        {QStringLiteral("fr"), {}, {}},
        {QStringLiteral("en"), {}, {}},
        {QStringLiteral("zh"), QStringLiteral("Hans"), {}},
    };
    for (const AppLocale& locale : locales) {
        SCOPED_TRACE(localeTag(locale).toStdString());
        AppLocalizationsDelegate::install(ThreadContext::current(), locale);
        std::unique_ptr<QWidget> host(gallery::colourCardsPage());
        host->setAttribute(Qt::WA_DontShowOnScreen);
        host->resize(gallery::windowSize());
        host->show();
        gallery::letTimePass(600);
        const auto* list = host->findChild<QScrollArea*>(QStringLiteral("ColorPage-colorCardList"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->widget(), nullptr);
        const QWidget* viewport = list->viewport();
        int checked = 0;
        for (const ColorCardTile* tile : list->widget()->findChildren<ColorCardTile*>()) {
            if (isUserColorCard(tile->card())) {
                continue;
            }
            const std::string name = colorCardDisplayName(tile->card()).toStdString();
            EXPECT_NE(colorCardDisplayName(tile->card()), tile->card().name)
                << name << " has no text in this language";
            const QRect place(tile->mapTo(viewport, QPoint(0, 0)), tile->size());
            EXPECT_GE(place.left(), 0) << name;
            EXPECT_LE(place.right(), viewport->width() - 1) << name << " runs under the scroll bar";
            EXPECT_TRUE(tile->nameFits()) << name << " is cut";
            ++checked;
        }
        EXPECT_GE(checked, 20) << "the built-in cards";
    }
    AppLocalizationsDelegate::install(ThreadContext::current(), {QStringLiteral("en"), {}, {}});
}

}  // namespace
}  // namespace kelto
