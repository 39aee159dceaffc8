/*
 * Drives the product card, the round text button, the input dialog card and the name input with
 * synthetic mouse, key and focus events, then reads back their state or the pixels of a grabbed
 * image. The fixture sets a 1920 by 1080 screen at scale 1.0 before each test body, so the
 * expected sizes, written with scaleWidth and scaleHeight, go through the same scaling as the
 * widgets. The text tests share one rule: a limit of twenty counts code points, not UTF-16 units.
 */
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/InputDialogCard.h"
#include "ui/widgets/ProductCard.h"
#include "ui/widgets/QvImageView.h"
#include "ui/widgets/RoundTextButton.h"
#include "ui/widgets/TextInput.h"

#include "core/AppConfig.h"
#include "support/TestContext.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

class SharedPageElementsTest : public ::testing::Test {
protected:
    // env is a member, so it is built before this body runs and the current thread context is
    // already the test's own. The window size is computed after the metrics are set.
    SharedPageElementsTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();  // the real pictures
        // paths is a local copy, so the new directory takes effect only when it is handed back
        // here.
        appConfig().setPaths(paths);
    }

    // The callback keeps the raw taps pointer, so the counter must outlive the card; the tests
    // declare it first. The callback is set even when tappable is false, which lets a test tell a
    // card that ignores taps from one with nothing to call.
    static ProductCardOptions card(bool selected, bool tappable, int* taps) {
        ProductCardOptions options;
        options.isSelected = selected;
        options.picture = {QStringLiteral("assets/images/kelto_product.png"),
                           ImageSourceType::asset};
        options.name = QStringLiteral("A product name far too long for the tile");
        options.onTap = [taps] { ++*taps; };
        options.size = QSizeF(scaleWidth(180), scaleHeight(180));
        options.pictureSize = QSizeF(scaleWidth(110), scaleHeight(110));
        options.isTappable = tappable;
        return options;
    }

    test::TestContext env;
};

// A typed character as the keyboard delivers it: one event with its text.
void type(QWidget* field, const QString& text) {
    // A character outside the basic plane needs both its UTF-16 units in a single event, so the
    // whole string goes in as the text of one click.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text, Qt::NoModifier);
}

TEST_F(SharedPageElementsTest, AnUntappableCardIgnoresTapsWhateverItsCallback) {
    int taps = 0;
    ProductCard tile(UiContext(env.context()), card(false, false, &taps));
    tile.show();
    QTest::mouseClick(&tile, Qt::LeftButton);
    tile.setFocus(Qt::TabFocusReason);
    // The key goes straight to the tile, so a zero count means that the card itself ignores Space.
    QTest::keyClick(&tile, Qt::Key_Space);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(tile.focusPolicy(), Qt::NoFocus);

    // The same counter goes on, so a count of exactly 1 shows both that the earlier input added
    // nothing and that the new options took effect.
    tile.setOptions(card(false, true, &taps));
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_EQ(taps, 1) << "the parent's rebuild made it tappable";
}

TEST_F(SharedPageElementsTest, ACardIsFilledOrOutlinedAroundItsPicture) {
    int taps = 0;
    ProductCard plain(UiContext(env.context()), card(false, true, &taps));
    EXPECT_EQ(plain.size(), QSize(qRound(scaleWidth(180)), qRound(scaleHeight(180))));
    EXPECT_EQ(plain.pictureView()->size(),
              QSize(qRound(scaleWidth(110)), qRound(scaleHeight(110))));
    EXPECT_TRUE(plain.pictureView()->hasPicture());
    const QRect picture = plain.pictureView()->geometry();
    // The tolerance covers integer centres: a picture 110 wide at x 35 in a tile 180 wide has its
    // centre at 89, while 180 / 2 is 90.
    EXPECT_NEAR(picture.center().x(), plain.width() / 2, 1) << "centred";
    EXPECT_GT(picture.top(), 0);

    // The side between the corners: a translucent white fill, or a white line
    // with nothing inside it.
    const int y = plain.height() / 2;
    const QImage filled = plain.grab().toImage();
    // Equal alpha at 1 and at 6 pixels from the edge shows one even fill with no separate border.
    EXPECT_EQ(filled.pixelColor(1, y).alpha(), 0x32);
    EXPECT_EQ(filled.pixelColor(6, y).alpha(), 0x32);
    ProductCard selected(UiContext(env.context()), card(true, true, &taps));
    const QImage outlined = selected.grab().toImage();
    EXPECT_EQ(outlined.pixelColor(1, y).rgba(), QColor(Qt::white).rgba());
    // The white line covers x 1 and has ended by x 6, where nothing may be painted.
    EXPECT_EQ(outlined.pixelColor(6, y).alpha(), 0);
}

TEST_F(SharedPageElementsTest, TheRoundButtonCarriesItsKeyColourAndTap) {
    int taps = 0;
    std::unique_ptr<RoundTextButton> button(
        buildRoundTextButton(21, QStringLiteral("Select All"), QStringLiteral("allSelect"),
                             style::kInactive, [&taps] { ++taps; }));
    EXPECT_EQ(button->objectName(), "allSelect");
    button->show();
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The button was built with kInactive, so finding the accent in the image below proves that
    // the later colour is the one drawn.
    button->setColor(style::kAccent);
    const QImage shot = button->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, 2).rgba(), style::kAccent);
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0) << "round ends";
    EXPECT_GT(button->width(), button->height());
}

TEST_F(SharedPageElementsTest, TheInputCardTakesTwentyCharactersAsAReaderCountsThem) {
    auto controller = std::make_shared<InputTextController>();
    controller->text = QStringLiteral("Desk");
    // Declared before the dialog, because the change callback holds a reference to it.
    std::vector<QString> changes;
    std::unique_ptr<BaseAlertDialog> dialog(createInputDialogCard(
        UiContext(env.context()), controller, QStringLiteral("Edit Lamp Name"),
        QStringLiteral("Please enter a name"), {},
        [&changes](const QString& text) { changes.push_back(text); }));
    EXPECT_EQ(dialog->size(), QSize(qRound(scaleWidth(600)), qRound(scaleHeight(350))));
    auto* field = dialog->findChild<InputCardField*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Desk") << "the controller's text to start with";
    EXPECT_EQ(field->placeholderText(), "Please enter a name");

    field->clear();
    const QString face = QString::fromUcs4(U"\U0001F600");  // outside the basic plane
    ASSERT_EQ(face.size(), 2);
    // Nineteen faces of two units each and one letter make 20 code points and 19 * 2 + 1 = 39
    // units. A limit of twenty UTF-16 units would already have stopped at the tenth face.
    for (int i = 0; i < 19; ++i) {
        type(field, face);
    }
    type(field, QStringLiteral("a"));
    EXPECT_EQ(CodePointLengthValidator::codePointCount(field->text()), 20);
    EXPECT_EQ(field->text().size(), 39) << "twenty characters, 39 UTF-16 units";
    // Both a one-unit and a two-unit character are tried against the full field.
    type(field, QStringLiteral("b"));
    type(field, face);
    EXPECT_EQ(CodePointLengthValidator::codePointCount(field->text()), 20) << "the 21st is refused";
    EXPECT_EQ(controller->text, field->text());
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), field->text());
    EXPECT_EQ(changes.front(), "") << "the clear was a change too";

    SCOPED_TRACE("a starting text over the limit is cut to twenty");
    auto longer = std::make_shared<InputTextController>();
    // The cut must reach the controller as well as the field, so that the two hold the same text
    // from the start.
    longer->text = QString(25, u'x');
    std::unique_ptr<BaseAlertDialog> second(createInputDialogCard(
        UiContext(env.context()), longer, QStringLiteral("t"), QStringLiteral("h"), {}, {}));
    EXPECT_EQ(second->findChild<InputCardField*>()->text(), QString(20, u'x'));
    EXPECT_EQ(longer->text, QString(20, u'x'));
}

TEST_F(SharedPageElementsTest, TheUnderlineTakesTheAccentWhileTheFieldHasTheFocus) {
    auto controller = std::make_shared<InputTextController>();
    std::unique_ptr<BaseAlertDialog> dialog(createInputDialogCard(
        UiContext(env.context()), controller, QStringLiteral("t"), QStringLiteral("h"), {}, {}));
    auto* field = dialog->findChild<InputCardField*>();
    ASSERT_NE(field, nullptr);
    dialog->show();
    // A widget reports focus only inside the active window, so the dialog is activated before the
    // focus is checked.
    QApplication::setActiveWindow(dialog.get());
    // Showing the dialog may have given the field the focus, so it is taken away to get a known
    // start.
    field->clearFocus();
    EXPECT_EQ(field->underlineColor(), 0xFF020B1Fu);
    const QImage blurred = field->grab().toImage();
    // The bottom pixel row is where the underline is drawn, so this checks the painted line and
    // not just the reported colour.
    EXPECT_EQ(blurred.pixelColor(field->width() / 2, field->height() - 1).rgba(), 0xFF020B1Fu);
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->underlineColor(), style::kAccent);
}

TEST_F(SharedPageElementsTest, TheNameInputCountsCharactersTheSameWay) {
    TextInput input(UiContext(env.context()), QStringLiteral("name"));
    input.show();
    const QString face = QString::fromUcs4(U"\U0001F600");
    // One more than the limit is typed: of 21 faces the last is refused, which leaves 40 UTF-16
    // units.
    for (int i = 0; i < 21; ++i) {
        type(input.lineEdit(), face);
    }
    EXPECT_EQ(input.lineEdit()->text(), face.repeated(20));
}

}  // namespace
}  // namespace kelto
