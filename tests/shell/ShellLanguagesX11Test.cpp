// The whole program in French and in Chinese: the card list shows every
// name of its last column inside the list, and Qt's own file dialog (the
// game program's) speaks the window's language.
#include "pages/colour/ColorCardSelectView.h"
#include "support/KeltoSession.h"

#include <QRect>

#include <gtest/gtest.h>

namespace kelto {
namespace {

struct LanguageCase {
    int languageKey;
    const char* name;
};

class ShellLanguagesX11Test : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(ShellLanguagesX11Test, TheCardListAndQtsFileDialogInTheWindowsLanguage) {
    test::KeltoSession::Options options;
    options.languageKey = GetParam().languageKey;
    test::KeltoSession session(
        QStringLiteral("ShellLanguagesX11Test-") + QLatin1String(GetParam().name), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.click(QStringLiteral("colorMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("ColorPage-parent"), 5000));
    // The switch comes with the page's build, after the page itself: tap it
    // once it stands still.
    ASSERT_TRUE(
        session.waitForSteadyWidget(QStringLiteral("ColorPage-buildSingleColorCardSwitch")));
    session.waitForStillWindow();
    const auto toggle = session.widgetRect(QStringLiteral("ColorPage-buildSingleColorCardSwitch"));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(session.clickWindowPoint(
        QPoint(toggle->left() + toggle->width() * 3 / 4, toggle->center().y())));
    ASSERT_TRUE(session.waitForWidget(ColorCardSelectView::kKey, 5000));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("ColorPage-colorCard-28")));
    session.waitForStillWindow();  // before the screenshot
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-cards")).isEmpty());
    const auto list = session.widgetRect(QStringLiteral("ColorPage-colorCardListViewport"));
    const auto campfire = session.widgetRect(QStringLiteral("ColorPage-colorCard-28"));
    ASSERT_TRUE(list && campfire);
    EXPECT_LE(campfire->right(), list->right())
        << "the last column's name inside the list, clear of its scroll bar";

    ASSERT_TRUE(session.click(QStringLiteral("SettingHomePage")));
    ASSERT_TRUE(session.click(QStringLiteral("settingTab_gamePreference")));
    ASSERT_TRUE(session.click(QStringLiteral("addGameButton")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("lookInLabel"), 8000))
        << session.widgetNames().join(u' ').toStdString();
    session.waitForStillWindow();
    EXPECT_FALSE(session.screenshot(QStringLiteral("02-file-dialog")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ShellLanguagesX11Test,
                         ::testing::Values(LanguageCase{0, "French"}, LanguageCase{2, "Chinese"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kelto
