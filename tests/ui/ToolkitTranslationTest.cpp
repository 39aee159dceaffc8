// Qt's own dialogs speak the language Kelto shows, and follow a switch while
// they are open.
#include "ui/ToolkitTranslation.h"

#include "support/TestContext.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace kelto {
namespace {

const AppLocale kFrench{QStringLiteral("fr"), {}, {}};
const AppLocale kEnglish{QStringLiteral("en"), {}, {}};
const AppLocale kSimplifiedChinese{QStringLiteral("zh"), QStringLiteral("Hans"), {}};

// Returns an empty string when the dialog has no such label, so a missing label fails the
// comparison instead of crashing the test.
QString lookInLabel(const QFileDialog& dialog) {
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    return label != nullptr ? label->text() : QString();
}

TEST(ToolkitTranslationTest, TheFileDialogFollowsTheLanguageShown) {
    test::TestContext env;
    QFileDialog dialog(nullptr, QStringLiteral("title"), QDir::tempPath());
    // The label is a child widget of Qt's own dialog, so the platform's native dialog must not be
    // used.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ASSERT_EQ(lookInLabel(dialog), QStringLiteral("Look in:"));

    // French comes a second time after English, to check that a translation can be put back once
    // it was removed. English expects false because it is Qt's source text and needs no
    // translation.
    const struct {
        AppLocale locale;
        bool translated;
        const char* lookIn;
        const char* open;
    } cases[] = {
        {kFrench, true, "Voir dans :", "&Ouvrir"},
        {kSimplifiedChinese, true, "查找范围：", "打开(&O)"},
        {kEnglish, false, "Look in:", "&Open"},
        {kFrench, true, "Voir dans :", "&Ouvrir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(localeTag(c.locale).toStdString());
        showLanguage(env.context(), c.locale);
        // No event loop runs here, so the posted language change events are delivered by hand
        // before the label is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(lookInLabel(dialog).toStdString(), c.lookIn) << "the open dialog follows";
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open").toStdString(), c.open);
        EXPECT_EQ(env.context().service<ToolkitTranslation>().show(c.locale), c.translated);
    }
}

TEST(ToolkitTranslationTest, ChineseIsNamedByRegionAndOtherLanguagesByLanguage) {
    EXPECT_EQ(ToolkitTranslation::fileNamesFor(kSimplifiedChinese),
              QStringList{QStringLiteral("qtbase_zh_CN")});
    EXPECT_EQ(ToolkitTranslation::fileNamesFor({QStringLiteral("zh"), QStringLiteral("Hant"), {}}),
              QStringList{QStringLiteral("qtbase_zh_TW")});
    // The name with the region comes first and the plain language follows as the fallback.
    EXPECT_EQ(ToolkitTranslation::fileNamesFor({QStringLiteral("pt"), {}, QStringLiteral("BR")}),
              (QStringList{QStringLiteral("qtbase_pt_BR"), QStringLiteral("qtbase_pt")}));
    EXPECT_TRUE(ToolkitTranslation::fileNamesFor(kEnglish).isEmpty());
}

TEST(ToolkitTranslationTest, WithoutQtsTranslationsQtSpeaksEnglish) {
    test::TestContext env;
    // A separate object with a folder that does not exist, so that no translation file can be
    // found.
    ToolkitTranslation missing(env.context(), QStringLiteral("/nonexistent"));
    EXPECT_FALSE(missing.show(kFrench));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

}  // namespace
}  // namespace kelto
