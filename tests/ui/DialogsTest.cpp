/*
 * Drives the dialog manager, the dialog cards and the toasts over one window, with time moved by
 * the test context's scheduler instead of waiting. A dialog handed to the manager appears 100 ms
 * later inside a DialogRoute that covers the window, and is known from then on by a key. The tests
 * follow it from three sides: the routes found in the window, the manager's keys, and the names
 * noted when dialogs are destroyed. Dismissing a route and deleting it are separate steps, so a
 * test flushes the deferred deletes before it reads the names.
 */
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"

#include "support/TestContext.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

class DialogsTest : public ::testing::Test {
protected:
    DialogsTest() {
        // This screen gives a window of 1363.2 x 766.8, which the resize below rounds to whole
        // pixels. Computing the size also sets the ratios that scaleWidth and scaleHeight use.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        window.resize(1363, 767);
        // The window owns the page, but a test may delete it earlier, since a QWidget takes itself
        // out of its parent when it dies.
        page = new QWidget(&window);
    }

    // A dialog that says which it is when it goes.
    QWidget* dialog(const char* name) {
        // The lambda keeps the bare name pointer until the card dies, so callers pass string
        // literals. QObject emits destroyed from its destructor, so the list shows real deletions
        // and their order, not mere dismissals.
        auto* card = createTextDialogCard(UiContext(env.context()), QString::fromLatin1(name),
                                          QStringLiteral("text"), {});
        QObject::connect(card, &QObject::destroyed, [this, name] { closed.push_back(name); });
        return card;
    }

    // A dismissed route stays a child of the window until its deferred delete is handled, so it
    // has to be filtered out here.
    std::vector<DialogRoute*> routes() const {
        std::vector<DialogRoute*> shown;
        for (auto* route : window.findChildren<DialogRoute*>()) {
            if (!route->isDismissed()) {
                shown.push_back(route);
            }
        }
        return shown;
    }

    // Lets the dismissed layers be deleted.
    static void flushDeletes() {
        // No event loop runs in these tests, so deferred deletes would stay queued. A null
        // receiver means the events of every object in this thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared first so that the context exists when the manager below is looked up, and is still
    // there while the window and its dialogs are destroyed.
    test::TestContext env;
    DialogManager& manager = dialogManager(ThreadContext::current());
    std::vector<std::string> closed;  // outlives the window, whose dialogs write it
    QWidget window;
    QWidget* page;
};

TEST_F(DialogsTest, ANewDialogClosesTheOpenOneAtOnceAndShowsAfter100Ms) {
    manager.showAppDialog(page, dialog("first"));
    // 99 ms and then 1 ms pin the delay to exactly 100 ms.
    env.scheduler().advance(99);
    EXPECT_TRUE(routes().empty());
    env.scheduler().advance(1);
    ASSERT_EQ(routes().size(), 1u);
    EXPECT_EQ(routes()[0]->geometry(), window.rect()) << "the barrier covers the window";
    // The key is taken now because the next showAppDialog empties the list.
    const auto firstKey = manager.openDialogs().at(0);

    manager.showAppDialog(page, dialog("second"));
    EXPECT_EQ(manager.routeOf(firstKey), nullptr) << "closed at once";
    EXPECT_TRUE(manager.openDialogs().empty());
    // The first dialog's route is already unknown to the manager, but the dialog itself is deleted
    // only here.
    flushDeletes();
    EXPECT_EQ(closed, std::vector<std::string>{"first"});
    env.scheduler().advance(100);
    ASSERT_EQ(routes().size(), 1u);
    EXPECT_EQ(manager.openDialogs().size(), 1u);
}

TEST_F(DialogsTest, TwoDialogsWithin100MsAreBothShownAndClosedNewestFirst) {
    manager.showAppDialog(page, dialog("first"));
    // At 50 ms the first dialog is still waiting, so the second call finds nothing open to close.
    // They appear at 100 and 150 ms, and the advance below reaches 150.
    env.scheduler().advance(50);
    manager.showAppDialog(page, dialog("second"));
    env.scheduler().advance(100);
    const auto keys = manager.openDialogs();
    ASSERT_EQ(keys.size(), 2u);
    DialogRoute* older = manager.routeOf(keys[0]);
    DialogRoute* newer = manager.routeOf(keys[1]);
    ASSERT_TRUE(older && newer);
    // Qt keeps sibling widgets in stacking order in children(), the topmost last, so a higher
    // index means further up.
    const auto stacking = window.children();
    EXPECT_GT(stacking.indexOf(newer), stacking.indexOf(older)) << "the later one on top";

    manager.closeAllDialogs();
    flushDeletes();
    EXPECT_EQ(closed, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(manager.openDialogs().empty());
    EXPECT_TRUE(routes().empty());
}

TEST_F(DialogsTest, AStaleKeyIsDroppedWithoutClosingAnything) {
    manager.showAppDialog(page, dialog("gone by itself"));
    env.scheduler().advance(100);
    const auto key = manager.openDialogs().at(0);
    // Deletes the dialog behind the manager's back: its key is left without a route, and
    // closeAllDialogs must cope with that.
    delete manager.routeOf(key)->dialog();
    EXPECT_EQ(manager.routeOf(key), nullptr) << "the barrier went with its dialog";
    EXPECT_EQ(manager.openDialogs().size(), 1u) << "the key stays until the next close";
    manager.closeAllDialogs();
    EXPECT_TRUE(manager.openDialogs().empty());
    manager.closeAllDialogs();  // nothing open: nothing happens
    EXPECT_TRUE(manager.openDialogs().empty());
}

TEST_F(DialogsTest, ADialogForAPageGoneBeforeItsDelayIsNeverShown) {
    manager.showAppDialog(page, dialog("late"));
    // The page goes while the dialog still waits for its 100 ms. The dialog was already handed
    // over, so it must be deleted although it never got a route.
    delete page;
    env.scheduler().advance(100);
    flushDeletes();
    EXPECT_TRUE(routes().empty());
    EXPECT_TRUE(manager.openDialogs().empty());
    EXPECT_EQ(closed, std::vector<std::string>{"late"}) << "deleted, not leaked";
}

TEST_F(DialogsTest, ATapOutsideTheCardLeavesTheDialogOpenAndTheLoadingRingReplacesIt) {
    bool confirmed = false;
    manager.showAppDialog(
        page, createTextDialogCard(UiContext(env.context()), QStringLiteral("Title"),
                                   QStringLiteral("Body"),
                                   {dialogButton(UiContext(env.context()), QStringLiteral("OK"),
                                                 0xFF475DD5, [&] { confirmed = true; })}));
    env.scheduler().advance(100);
    ASSERT_EQ(routes().size(), 1u);
    // The route covers the whole window, so a point near its corner hits the barrier and not the
    // card.
    QTest::mouseClick(routes()[0], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(routes().size(), 1u);

    auto* button = routes()[0]->findChild<DialogButton*>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(confirmed);

    // The loading ring takes the same way as other dialogs: the open one closes at once and the
    // ring follows after 100 ms.
    showLoadingDialog(dialogManager(env.context()), page);
    EXPECT_TRUE(routes().empty());
    env.scheduler().advance(100);
    ASSERT_EQ(routes().size(), 1u);
    auto* ring = routes()[0]->dialog();
    EXPECT_EQ(ring->objectName(), QStringLiteral("loadingDialog"));
    // Both sides use scaleWidth, which keeps the ring square: 71 x 71 at this screen's ratio of
    // 0.71.
    EXPECT_EQ(ring->size(), QSize(qRound(scaleWidth(100)), qRound(scaleWidth(100))));
    EXPECT_EQ(ring->geometry().center(), routes()[0]->rect().center());
}

TEST_F(DialogsTest, TheTextCardHasTheStandardSizesAndOptions) {
    // This card is never handed to the manager, so the test owns it.
    std::unique_ptr<BaseAlertDialog> card(createTextDialogCard(
        UiContext(env.context()), QStringLiteral("Title"), QStringLiteral("Body"),
        {new DialogButton(UiContext(env.context()), "A", 0x32000000)}));
    EXPECT_EQ(card->size(), QSize(qRound(scaleWidth(600)), qRound(scaleHeight(250))));
    const AlertDialogOptions& options = card->options();
    EXPECT_DOUBLE_EQ(options.topGap, scaleHeight(55));
    EXPECT_DOUBLE_EQ(options.bottomGap, scaleHeight(35));
    // The title gap is a plain 25, while the top and bottom gaps above are scaled.
    EXPECT_EQ(options.titleGap, 25);
    EXPECT_TRUE(options.showTitle);
    ASSERT_NE(card->titleLabel(), nullptr);
    EXPECT_EQ(card->titleLabel()->font().weight(), QFont::Bold);
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("dialogText"))->text(),
              QStringLiteral("Body"));

    std::unique_ptr<BaseAlertDialog> bare(
        createDialogCard(UiContext(env.context()), QStringLiteral("Only a title"), {}));
    EXPECT_EQ(bare->findChild<QLabel*>(QStringLiteral("dialogText")), nullptr);
}

// The version check's "up to date" card is a title without text: Qt warned
// of a negative minimum size for its never-set text line.
TEST_F(DialogsTest, ATextCardWithoutTextHasNoTextLineAndNoSizeWarning) {
    // A Qt message handler is a plain function pointer, so the lambda can't capture and the list
    // has to be static. It is cleared because a static outlives one run of the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg) {
                warnings.push_back(message);
            }
        });
    std::unique_ptr<BaseAlertDialog> empty(createTextDialogCard(
        UiContext(env.context()), QStringLiteral("Up to date"), QString(), {}));
    // The opposite case, a text without a title, is built while the handler still listens.
    std::unique_ptr<BaseAlertDialog> untitled(
        createTextDialogCard(UiContext(env.context()), QString(), QStringLiteral("Body"), {}));
    // The handler serves the whole process, so it is put back before the checks can print or fail.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(empty->findChild<QLabel*>(QStringLiteral("dialogText")), nullptr);
    ASSERT_NE(empty->titleLabel(), nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), QStringLiteral("Up to date"));
    EXPECT_GE(untitled->titleLabel()->minimumHeight(), 0);
}

// Each toast shows for 3000 ms and slides out for 500. The first starts at t = 0 and goes at 3500;
// the second starts at 1000 and goes at 4500, unmoved by the first one's end.
TEST_F(DialogsTest, SeveralToastsEachKeepTheirOwnTimers) {
    ToastView* first =
        showToast(UiContext(env.context()), initToastOptions(QStringLiteral("Saved")), page);
    env.scheduler().advance(1000);
    ToastView* second =
        showToast(UiContext(env.context()), initErrorToastOptions(QStringLiteral("Failed")), page);
    ASSERT_TRUE(first && second);
    std::vector<std::string> removed;
    QObject::connect(first, &ToastView::removed, [&] { removed.push_back("first"); });
    QObject::connect(second, &ToastView::removed, [&] { removed.push_back("second"); });
    // Integer rectangles round their centre, hence the tolerance of one pixel.
    EXPECT_NEAR(first->geometry().center().x(), window.rect().center().x(), 1);
    EXPECT_NEAR(second->geometry().center().x(), window.rect().center().x(), 1)
        << "all at the same centred place";

    env.scheduler().advance(2499);  // t = 3499
    EXPECT_TRUE(first->isShown());
    env.scheduler().advance(1);  // 3000 shown + 500 sliding out
    EXPECT_EQ(removed, std::vector<std::string>{"first"});
    EXPECT_TRUE(second->isShown());
    env.scheduler().advance(1000);
    EXPECT_EQ(removed, (std::vector<std::string>{"first", "second"}));
}

TEST_F(DialogsTest, ToastOptionsCarryTheirKindsColours) {
    const ToastOptions info = initToastOptions(QStringLiteral("i"));
    const ToastOptions error = initErrorToastOptions(QStringLiteral("e"));
    EXPECT_EQ(info.accentColor, 0xFF4E5CB9u);
    EXPECT_EQ(info.iconColor, 0xFF4E5CB9u);
    EXPECT_EQ(error.accentColor, 0xFFE43837u);
    EXPECT_EQ(error.icon, ToastIcon::error);
    for (const ToastOptions& o : {info, error}) {
        EXPECT_EQ(o.displayMs, 3000);
        EXPECT_EQ(o.animationMs, 500);
        EXPECT_EQ(o.animationType, ToastAnimationType::fromBottom);
        EXPECT_EQ(o.cornerRadius, 20);
        EXPECT_TRUE(o.autoDismiss);
        // 0.8024 is the value at half time of the cubic Bezier curve (0.25, 0.1, 0.25, 1), known
        // from CSS as "ease".
        EXPECT_NEAR(o.curve.valueForProgress(0.5), 0.8024, 1e-3) << "the standard ease";
    }
    ToastOptions tinted = info;
    // Set to 30 first to show that setToastColor, besides colouring accent and icon, puts the icon
    // size back to 20.
    tinted.iconSize = 30;
    tinted.setToastColor(0xFF00FF00);
    EXPECT_EQ(tinted.accentColor, 0xFF00FF00u);
    EXPECT_EQ(tinted.iconColor, 0xFF00FF00u);
    EXPECT_EQ(tinted.iconSize, 20);
    // Qt's y axis points down, so a positive offset starts below the final place and a negative
    // one above it.
    EXPECT_EQ(toastStartOffset(ToastAnimationType::fromBottom), QPointF(0, 2));
    EXPECT_EQ(toastStartOffset(ToastAnimationType::fromTop), QPointF(0, -2));
    EXPECT_EQ(showToast(UiContext(env.context()), info, nullptr), nullptr) << "nowhere to show it";
}

}  // namespace
}  // namespace kelto
