/*
 * Tests the rules the screen pages share: which mode attribute a setting is written to, which
 * speeds and pictures are chosen, and which notice belongs to a capture problem. Most tests are
 * tables whose rows carry a setup function; it puts a fresh bench into one selection, and the
 * function under test then reads that selection from the environment. Picture choices are turned
 * into short texts, so a row can list the expected names in order. The controller tests instead
 * change settings through the mode controller and compare the records of the group, the current
 * product and the products that must stay untouched.
 */
#include "core/RunTimeProductVariable.h"
#include "core/i18n/TranslationTable.h"
#include "core/threads/BaseThread.h"
#include "core/threads/ThreadHandle.h"
#include "core/threads/ThreadManager.h"
#include "modes/AudioFftThread.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SynController.h"
#include "modes/SyncMovieGameModeController.h"
#include "pages/modes/GamePageState.h"
#include "pages/modes/MoviePageState.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "pages/modes/SyncPageState.h"
#include "platform/keylistener/FakeKeyListener.h"
#include "platform/screencapture/ScreenCapture.h"
#include "support/ScreenPageBench.h"
#include "support/StartedPageState.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kelto {
namespace {

using test::ScreenPageBench;
using Selection = std::function<void(ScreenPageBench&)>;

// A product exists but is not selected, so a lookup that fell back to the first registered product
// would be caught.
void nothingSelected(ScreenPageBench& bench) {
    bench.addProduct(0);
    bench.selectNone();
}

Selection current(int typeId) {
    // The closure holds its own copy of the type, so it can be kept in a table and run later on a
    // bench that does not exist yet.
    return [typeId](ScreenPageBench& bench) { bench.select(bench.addProduct(typeId)); };
}

// One number per bound sub-device: {33, 33} is a manager with two devices of one type, {4, 8} one
// with two types, and an empty list one with nothing bound.
Selection manager(std::vector<int> subTypes) {
    return [subTypes](ScreenPageBench& bench) { bench.select(bench.addManager(subTypes)); };
}

Selection linked(Selection before) {
    return [before](ScreenPageBench& bench) {
        // The selection is made first and linkage entered on top of it, so the rows show that
        // linkage overrules a product that is still selected.
        before(bench);
        bench.enterLinkage();
    };
}

// Names the attribute a row expects: a null pointer, that of the current product, or that of the
// linkage group.
enum class Target { none, current, group };

struct SelectionCase {
    const char* name;
    Selection setup;
    Target target;
    std::vector<int> heldSubTypes;    // currentManagerHasSubDeviceType is true
    std::vector<int> absentSubTypes;  // ... and false
    // The expected result of checkMixedSubDevices. It is true for two different sub-device types,
    // as with {4, 8}, but not for {33, 33}, and it is also true whenever linkage is on in these
    // rows.
    bool mixed;
};

TEST(ScreenSyncPageOpsTest, TargetAttributeAndSubDeviceRulesFollowTheSelection) {
    const SelectionCase cases[] = {
        {"nothing selected", nothingSelected, Target::none, {}, {4, 10}, false},
        {"wired product", current(0), Target::current, {}, {0, 4}, false},
        {"manager with tree lamps of one type",
         manager({33, 33}),
         Target::current,
         {33},
         {4, 8, 34},
         false},
        {"manager with two types", manager({4, 8}), Target::current, {4, 8}, {14}, true},
        {"manager with nothing bound", manager({}), Target::current, {}, {4}, false},
        {"linkage on", linked(manager({33})), Target::group, {}, {33}, true},
        {"linkage on before a group exists",
         [](ScreenPageBench& bench) {
             bench.select(bench.addManager({33}));
             // Sets the flag alone, without enterLinkage, so there is no group yet. The target
             // must then be null and not fall back to the selected manager.
             runTimeSelectionState(ThreadContext::current()).isLinkage = true;
         },
         Target::none,
         {},
         {33},
         true},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each row keeps the products and selection of one row from reaching the
        // next.
        ScreenPageBench bench;
        c.setup(bench);
        RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
        // Pointers are compared, not contents: a copy with equal values would be the wrong target,
        // since settings written to it would be lost.
        ModeAttribute* expected = nullptr;
        if (c.target == Target::current) {
            expected = &registry.getCurrentOneProductModel()->modeAttribute;
        } else if (c.target == Target::group) {
            expected = &bench.groupAttribute();
        }
        EXPECT_EQ(targetModeAttribute(bench.env.context()), expected);
        for (const int type : c.heldSubTypes) {
            EXPECT_TRUE(currentManagerHasSubDeviceType(type, bench.env.context())) << type;
        }
        for (const int type : c.absentSubTypes) {
            EXPECT_FALSE(currentManagerHasSubDeviceType(type, bench.env.context())) << type;
        }
        EXPECT_EQ(checkMixedSubDevices(bench.env.context()), c.mixed);
    }
}

// A stored speed has to match an option exactly, otherwise it becomes 0.65. It is not rounded to
// the nearest option: 0.1000001 gives 0.65 although 0.1 is far closer, and so do 50.0 and -0.95.
TEST(ScreenSyncPageOpsTest, SnapSpeedKeepsOnlyTheThreeOptions) {
    const struct {
        double stored;
        double kept;
    } cases[] = {{0.95, 0.95}, {0.65, 0.65}, {0.1, 0.1},        {50.0, 0.65},
                 {0.3, 0.65},  {0.0, 0.65},  {0.1000001, 0.65}, {-0.95, 0.65}};
    for (const auto& c : cases) {
        // Exact comparison of doubles is meant here, because the kept value is one of the option
        // constants and not the result of arithmetic.
        EXPECT_EQ(snapSpeed(c.stored), c.kept) << c.stored;
    }
    // The order is checked as well as the values, so a reordered option list fails here.
    ASSERT_EQ(speedOptions().size(), 3u);
    EXPECT_EQ(speedOptions()[0].speed, 0.95);
    EXPECT_EQ(speedOptions()[1].speed, 0.65);
    EXPECT_EQ(speedOptions()[2].speed, 0.1);
}

// A worker that only needs to exist, so that start and pause requests for
// it can be seen waiting.
class IdleThread final : public BaseThread {
public:
    explicit IdleThread(const QString& name) : BaseThread(name) {}
    // The copy constructor carries the base class along, so the clone has the same name as its
    // original.
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<IdleThread>(*this);
    }
};

class ScreenModeOperationsTest : public ::testing::Test {
protected:
    SyncMovieGameModeController& controller() {
        return modeControllerRegistry(ThreadContext::current()).syncMovieGameModeController();
    }
    bool audioStartPending() {
        // The handle is looked up by name and used without a check, so a test has to register a
        // worker under that name before it calls this.
        return threadManager().findHandle(AudioFftThread::kThreadName)->hasPendingStart();
    }

    ScreenPageBench bench;
};

TEST_F(ScreenModeOperationsTest, LinkedSettingsGoToTheGroupAndNeverToItsMembers) {
    auto first = bench.addProduct(0);
    auto second = bench.addProduct(9);
    bench.select(first);
    bench.enterLinkage();
    ModeAttribute& group = bench.groupAttribute();
    // Set after linkage was entered and different from the keys used below, so a controller call
    // that wrote to the members would show as a changed key.
    first->modeAttribute.modeKey = ModeKey::sync;

    controller().setCaptureMode(ModeKey::movie, ScreenCaptureColorModeEmun::movie_4_3);
    controller().setModeMusicSync(ModeKey::game, true);
    // Brightness goes to the sync record even though the call before it has put the group in game
    // mode.
    controller().setSyncBrightness(0.3);

    EXPECT_EQ(group.movieAttribute.screenCaptureColorModeEmun,
              ScreenCaptureColorModeEmun::movie_4_3);
    EXPECT_EQ(group.syncAttribute.screenCaptureColorModeEmun,
              ScreenCaptureColorModeEmun::multiGrid);
    // Turning on music for the game key also makes game the group's mode; the flag is set in the
    // game record and the sync record keeps false.
    EXPECT_EQ(group.modeKey, ModeKey::game);
    EXPECT_TRUE(group.gameAttribute.isMusicSyn);
    EXPECT_FALSE(group.syncAttribute.isMusicSyn);
    EXPECT_DOUBLE_EQ(group.syncAttribute.brignessPercent, 0.3);
    // Both members must still have the starting values: multiGrid, no music and full brightness.
    // The selected one is checked like the other, since being current must not make it a target
    // while linkage is on.
    for (const auto& member : {first, second}) {
        const ModeAttribute& own = member->modeAttribute;
        EXPECT_EQ(own.movieAttribute.screenCaptureColorModeEmun,
                  ScreenCaptureColorModeEmun::multiGrid);
        EXPECT_FALSE(own.gameAttribute.isMusicSyn);
        EXPECT_DOUBLE_EQ(own.syncAttribute.brignessPercent, 1.0);
    }
    EXPECT_EQ(first->modeAttribute.modeKey, ModeKey::sync) << "members keep their keys";
}

TEST_F(ScreenModeOperationsTest, UnlinkedSettingsGoToTheCurrentProductOnly) {
    auto shown = bench.addProduct(0);
    auto other = bench.addProduct(0);
    bench.select(shown);

    controller().setCaptureMode(ModeKey::sync, ScreenCaptureColorModeEmun::movie_21_9);
    // The white key has no capture record among the three checked below. The call must neither
    // change one of them nor undo the 21:9 choice just made for sync.
    controller().setCaptureMode(ModeKey::white, ScreenCaptureColorModeEmun::movie_4_3);
    controller().setModeMusicSync(ModeKey::sync, true);
    controller().setSyncBrightness(0.1);

    const ModeAttribute& own = shown->modeAttribute;
    EXPECT_EQ(own.syncAttribute.screenCaptureColorModeEmun, ScreenCaptureColorModeEmun::movie_21_9);
    EXPECT_EQ(own.movieAttribute.screenCaptureColorModeEmun, ScreenCaptureColorModeEmun::multiGrid)
        << "another key changes no record";
    EXPECT_EQ(own.gameAttribute.screenCaptureColorModeEmun, ScreenCaptureColorModeEmun::multiGrid);
    EXPECT_EQ(own.modeKey, ModeKey::sync);
    EXPECT_TRUE(own.syncAttribute.isMusicSyn);
    EXPECT_DOUBLE_EQ(own.syncAttribute.brignessPercent, 0.1);
    // The second product has the same type as the selected one, so a controller that matched by
    // type and not by selection would fail here.
    EXPECT_EQ(other->modeAttribute.modeKey, ModeKey::null);
    EXPECT_FALSE(other->modeAttribute.syncAttribute.isMusicSyn);
    EXPECT_DOUBLE_EQ(other->modeAttribute.syncAttribute.brignessPercent, 1.0);
}

TEST_F(ScreenModeOperationsTest, SoundSyncChecksTheAudioWorkerEvenWithoutATarget) {
    // Has to come first: the idle worker takes the audio worker's name, and the pending-start
    // check looks it up by that name.
    threadManager().registerThread(std::make_unique<IdleThread>(AudioFftThread::kThreadName));
    auto listening = bench.addProduct(0);
    // Written straight into the attribute, not through the controller, so no audio start has been
    // asked for before the first controller call below.
    listening->modeAttribute.modeKey = ModeKey::sync;
    listening->modeAttribute.syncAttribute.isMusicSyn = true;
    bench.selectNone();

    // With nothing selected there is no attribute to change, yet the call still has to look over
    // the products and ask for the audio worker, because this one has music on in its current
    // mode.
    controller().setModeMusicSync(ModeKey::game, false);
    EXPECT_TRUE(audioStartPending()) << "another product still listens";
    EXPECT_EQ(listening->modeAttribute.modeKey, ModeKey::sync);
    EXPECT_TRUE(listening->modeAttribute.syncAttribute.isMusicSyn);

    bench.select(listening);
    controller().setModeMusicSync(ModeKey::sync, false);
    EXPECT_FALSE(audioStartPending()) << "nobody listens: paused";
    // This change has a target and is kept. The calls after selectNone have none, so the record
    // must still hold movie_4_3 and a brightness of 1.0 at the end.
    controller().setCaptureMode(ModeKey::sync, ScreenCaptureColorModeEmun::movie_4_3);
    bench.selectNone();
    controller().setCaptureMode(ModeKey::sync, ScreenCaptureColorModeEmun::multiGrid);
    controller().setSyncBrightness(0.5);
    EXPECT_EQ(listening->modeAttribute.syncAttribute.screenCaptureColorModeEmun,
              ScreenCaptureColorModeEmun::movie_4_3)
        << "no target, no change";
    EXPECT_DOUBLE_EQ(listening->modeAttribute.syncAttribute.brignessPercent, 1.0);
}

// A choice as text: "kind:name" per picture, file names relative to the
// product pictures' folder; base normal, base dark, then each overlay's pair.
std::vector<QString> describe(const ProductPictureChoice& choice) {
    // Turns one picture into text: an empty path becomes a dash, an asset keeps its full path, and
    // a file loses the folder prefix. A file outside that folder keeps its whole path and so
    // cannot match an expected short name by accident.
    const auto one = [](const ProductImageSource& source) {
        if (source.path.isEmpty()) {
            return QStringLiteral("-");
        }
        if (source.type == ImageSourceType::asset) {
            return QStringLiteral("asset:") + source.path;
        }
        QString name = source.path;
        if (name.startsWith(fakePicturePath())) {
            name = name.mid(fakePicturePath().size());
        }
        return QStringLiteral("file:") + name;
    };
    // The base gives the first two entries, dark included even when it is empty, and each overlay
    // adds two more. A choice with one overlay therefore has four entries.
    std::vector<QString> text{one(choice.base.normal), one(choice.base.dark)};
    for (const ProductPicturePair& overlay : choice.overlays) {
        text.push_back(one(overlay.normal));
        text.push_back(one(overlay.dark));
    }
    return text;
}

// Expected names of a normal and dark pair from the product pictures' folder. With page sync,
// folder f and stem s they are file:f/sync_s.dll and file:f/sync_s_dark.dll. Folder and stem are
// separate because they differ for type 18.
std::vector<QString> modelPair(const char* page, const char* folder, const char* stem) {
    const QString name = QString::fromLatin1(folder) + u'/' + QString::fromLatin1(page) + u'_' +
                         QString::fromLatin1(stem);
    return {"file:" + name + ".dll", "file:" + name + "_dark.dll"};
}

// The two computer pictures of a page. For sync they are asset:assets/fake/sync_computer.dll and
// the same name with _dark before the ending.
std::vector<QString> computer(const char* page) {
    const QString stem = QStringLiteral("asset:assets/fake/") + page + "_computer";
    return {stem + ".dll", stem + "_dark.dll"};
}

// The computer as the base with one overlay: four texts in the order in which describe() lists
// them.
std::vector<QString> computerWith(const char* page, const char* folder, const char* stem) {
    std::vector<QString> all = computer(page);
    for (const QString& name : modelPair(page, folder, stem)) {
        all.push_back(name);
    }
    return all;
}

// One row: a selection and the texts describe() should give for it on the sync page.
struct PictureCase {
    const char* name;
    Selection setup;
    std::vector<QString> pictures;
};

TEST(ScreenSyncPageOpsTest, SyncPictureChoiceTable) {
    // Three outcomes are covered. Linkage or mixed sub-devices give the link pictures whatever the
    // type, which is why type 20 appears both linked and alone. Some types replace the computer
    // with a picture of their own, and others are laid over it. A plain type 0 leaves the computer
    // by itself.
    const PictureCase cases[] = {
        {"nothing selected", nothingSelected, computer("sync")},
        {"plain light bar", current(0), computer("sync")},
        {"linkage on",
         linked(current(20)),
         {"asset:assets/fake/sync_computer_link.dll",
          "asset:assets/fake/sync_computer_dark_link.dll"}},
        {"two sub-device types",
         manager({4, 8}),
         {"asset:assets/fake/sync_computer_link.dll",
          "asset:assets/fake/sync_computer_dark_link.dll"}},
        {"desk lamps 14", manager({14}), modelPair("sync", "nolva_tesk4", "nolva_tesk4")},
        {"tree lamps 33", manager({33, 33}), modelPair("sync", "nolva_rosk1_5", "nolva_rosk1_5")},
        {"tree lamps 34", manager({34}), modelPair("sync", "nolva_rosk1_9", "nolva_rosk1_9")},
        {"tree lamps 32", manager({32}), modelPair("sync", "nolva_rosk1_12", "nolva_rosk1_12")},
        {"type 20", current(20), modelPair("sync", "nolva_vantu4", "nolva_vantu4")},
        {"type 31", current(31), modelPair("sync", "kelto_7_34_dl", "kelto_7_34_dl")},
        {"type 9", current(9), computerWith("sync", "nolva_vantu", "nolva_vantu")},
        {"type 12", current(12), computerWith("sync", "nolva_vantu2", "nolva_vantu2")},
        {"type 23", current(23), computerWith("sync", "nolva_vantu2", "nolva_vantu2")},
        {"type 18", current(18), computerWith("sync", "nolva_vantu3_27", "nolva_vantu3")},
        {"type 21", current(21), computerWith("sync", "nolva_vantu5", "nolva_vantu5")},
        {"type 24", current(24), computerWith("sync", "nolva_vantu5", "nolva_vantu5")},
        {"type 29", current(29), computerWith("sync", "nolva_tesk2_usb", "nolva_tesk2_usb")},
        {"sub-device 4", manager({4, 4}), computerWith("sync", "nolva_tesk1", "nolva_tesk1")},
        {"sub-device 8", manager({8}), computerWith("sync", "nolva_tesk2j", "nolva_tesk2j")},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenPageBench bench;
        c.setup(bench);
        // The mixed flag is worked out separately and passed in, so these rows test the two
        // functions together.
        EXPECT_EQ(describe(chooseProductPictures(ProductPicturePage::sync,
                                                 checkMixedSubDevices(bench.env.context()),
                                                 bench.env.context())),
                  c.pictures);
    }
}

TEST(ScreenSyncPageOpsTest, WhiteAndGamePagesNameTheirOwnPictures) {
    ScreenPageBench bench;
    bench.select(bench.addProduct(18));
    EXPECT_EQ(
        describe(chooseProductPictures(ProductPicturePage::white, false, bench.env.context())),
        (std::vector<QString>{"asset:assets/fake/white_computer.dll", "-",
                              "file:nolva_vantu3_27/white_nolva_vantu3.dll", "-"}));
    EXPECT_EQ(describe(chooseProductPictures(ProductPicturePage::game, false, bench.env.context())),
              computerWith("game", "nolva_vantu3_27", "nolva_vantu3"));
    // One plain product is selected, so checkMixedSubDevices would not be the source of this true.
    // The link picture must come from the argument alone.
    EXPECT_EQ(describe(chooseProductPictures(ProductPicturePage::white, true, bench.env.context())),
              (std::vector<QString>{"asset:assets/fake/white_computer_link.dll", "-"}))
        << "the page's flag wins, overlays left out";

    bench.select(bench.addManager({33}));
    EXPECT_EQ(describe(chooseProductPictures(ProductPicturePage::game, false, bench.env.context())),
              modelPair("game", "nolva_rosk1_5", "nolva_rosk1_5"));
    // Type 33 counts as a tree lamp and type 4 does not; the answer has to change with the
    // selected manager.
    EXPECT_TRUE(currentManagerHasTreeLamp(bench.env.context()));
    bench.select(bench.addManager({4}));
    EXPECT_FALSE(currentManagerHasTreeLamp(bench.env.context()));
}

// Every picture the chooser and the speed tiles can name is one of our
// drawings in the source tree's assets, under that exact name.
TEST(ScreenSyncPageOpsTest, EveryPictureThePagesCanNameIsInTheAssets) {
    const QString assets = QStringLiteral(KELTO_TEST_SOURCE_DIR "/../../../assets/");
    // These two selections bring in the plain computer and the link pictures; the loops below add
    // the single products and the managers.
    std::vector<Selection> selections{nothingSelected, linked(current(0))};
    // Types 0 to 34 without 10 make 34 selections. With the two above and six managers that is 42,
    // each asked for three pages.
    for (int type = 0; type <= 34; ++type) {
        if (type != 10) {
            selections.push_back(current(type));
        }
    }
    // One manager per sub-device type, so that no selection is mixed and each type gives its own
    // pictures instead of the link ones.
    for (const int sub : {4, 8, 14, 32, 33, 34}) {
        selections.push_back(manager({sub}));
    }
    QStringList named;
    for (const SpeedOption& option : speedOptions()) {
        named << option.picture;
    }
    for (const Selection& setup : selections) {
        ScreenPageBench bench;
        setup(bench);
        for (const ProductPicturePage page :
             {ProductPicturePage::sync, ProductPicturePage::white, ProductPicturePage::game}) {
            for (const QString& picture : describe(chooseProductPictures(
                     page, checkMixedSubDevices(bench.env.context()), bench.env.context()))) {
                named << picture;
            }
        }
    }
    // Many selections give the same computer pictures, so the list is reduced to distinct names,
    // and the dash for an empty place is dropped before counting.
    named.removeDuplicates();
    named.removeAll(QStringLiteral("-"));
    // The sync count follows from its picture table: 2 plain computers, 2 link pictures, 6 models
    // with a pair of their own and 7 overlay pairs, so 4 + 12 + 14 = 30. Game has as many, and
    // white has half because it has no dark drawings. A new picture changes this total.
    EXPECT_EQ(named.size(), 78) << "3 speed pictures, 30 sync, 30 game and 15 white pictures";
    for (QString name : named) {
        // Both kinds of name are brought to a path below the assets folder: file:f/x becomes
        // fake/f/x, and asset:assets/fake/y becomes fake/y. Speed pictures carry no prefix;
        // indexOf then gives -1, so mid(0) keeps the whole name before the assets/ part is cut
        // off.
        if (name.startsWith(QStringLiteral("file:"))) {
            name = QStringLiteral("fake/") + name.mid(5);
        } else {
            name = name.mid(name.indexOf(u':') + 1).mid(QStringLiteral("assets/").size());
        }
        EXPECT_TRUE(QFileInfo::exists(assets + name)) << name.toStdString();
    }
}

// Only a capture that cannot go on has a notice; each says its own why and
// what to do, in every table we ship.
TEST(ScreenSyncPageOpsTest, EveryProblemThatStopsCaptureHasItsOwnNotice) {
    using P = ScreenCaptureProblem;
    // A null key marks a state that must give no notice. Apart from none this is starting, since
    // nothing has gone wrong yet while a capture is being set up.
    const std::pair<P, const char*> cases[] = {
        {P::none, nullptr},
        {P::starting, nullptr},
        {P::noDisplay, "captureNoDisplay"},
        {P::noSessionBus, "captureNoSessionBus"},
        {P::noScreenSharing, "captureNoScreenSharing"},
        {P::noPermission, "captureNoPermission"},
        {P::sharingFailed, "captureSharingFailed"},
        {P::sharingEnded, "captureSharingEnded"},
        {P::streamFailed, "captureStreamFailed"},
    };
    const TranslationTable& table = TranslationTable::instance();
    QStringList englishTexts;
    for (const auto& [problem, reason] : cases) {
        SCOPED_TRACE(static_cast<int>(problem));
        const std::optional<ScreenCaptureNotice> notice = screenCaptureNoticeFor(problem);
        if (reason == nullptr) {
            EXPECT_FALSE(notice.has_value());
            continue;
        }
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->reasonKey, QString::fromLatin1(reason));
        // The key of the advice is the key of the reason with Fix added, as in captureNoDisplay
        // and captureNoDisplayFix. A new problem needs both keys in the tables.
        EXPECT_EQ(notice->remedyKey, QString::fromLatin1(reason) + QStringLiteral("Fix"));
        for (const char* tag : {"en", "fr", "zh_Hans", "pl", "zh_Hant"}) {
            const TranslationSubTable* sub = table.subTable(QString::fromLatin1(tag));
            ASSERT_NE(sub, nullptr) << tag;
            EXPECT_TRUE(sub->contains(notice->reasonKey)) << tag;
            EXPECT_TRUE(sub->contains(notice->remedyKey)) << tag;
        }
        const TranslationSubTable& en = *table.subTable(QStringLiteral("en"));
        englishTexts << *en.find(notice->reasonKey) << *en.find(notice->remedyKey);
    }
    // Seven problems with a reason and a remedy each make 14 texts.
    EXPECT_EQ(englishTexts.size(), 14);
    // removeDuplicates returns how many entries it took out, so 0 means that the English texts are
    // all different.
    EXPECT_EQ(englishTexts.removeDuplicates(), 0) << "a text said for two problems";
}

// The three pages read the capture worker's last word at each build: the
// notice comes with a problem, stays away while the desktop is being asked,
// and goes when capture works again.
TEST(ScreenSyncPageOpsTest, TheScreenPagesShowTheNoticeOfTheCurrentCaptureState) {
    ScreenPageBench bench;
    bench.select(bench.addProduct(9));
    // The preferences and the key listener are put in place before the page states are started.
    bench.env.writeUserFile(QStringLiteral("config.json"), "{}");
    bench.env.context().setService(
        std::make_unique<KeyMouseListenerNative>(std::make_shared<FakeKeyListener>()));
    test::StartedPageState<SyncPageState> sync;
    test::StartedPageState<MoviePageState> movie;
    test::StartedPageState<GamePageState> game;
    // Asks the three states anew at each call; a list taken once would keep the notices of an
    // earlier step.
    const auto notices = [&] {
        return std::vector<std::optional<ScreenCaptureNotice>>{
            sync.state.captureNotice(), movie.state.captureNotice(), game.state.captureNotice()};
    };
    using Notices = std::vector<std::optional<ScreenCaptureNotice>>;
    // Notices(3) is a list of three empty optionals, one for each page.
    EXPECT_EQ(notices(), Notices(3)) << "capturing until the worker says otherwise";

    SynController& capture = synController(bench.env.context());
    // The order matters: starting after noPermission must take the old notice away, and
    // sharingEnded must then show its own reason and not the earlier one.
    const std::pair<ScreenCaptureProblem, const char*> steps[] = {
        {ScreenCaptureProblem::starting, nullptr},
        {ScreenCaptureProblem::noPermission, "captureNoPermission"},
        {ScreenCaptureProblem::starting, nullptr},
        {ScreenCaptureProblem::sharingEnded, "captureSharingEnded"},
        {ScreenCaptureProblem::none, nullptr},
    };
    for (const auto& [problem, reason] : steps) {
        SCOPED_TRACE(static_cast<int>(problem));
        // No listeners are told here. The notice is worked out from the controller's state when it
        // is asked for, so the new state has to show at once.
        capture.onCaptureState({problem, QStringLiteral("not available: for the log")});
        const auto shown = notices();
        for (const auto& notice : shown) {
            EXPECT_EQ(notice.has_value(), reason != nullptr);
            // EXPECT does not stop the test, so this keeps a failed expectation from leading to an
            // empty notice or a null key being read.
            if (notice && reason) {
                EXPECT_EQ(notice->reasonKey, QString::fromLatin1(reason));
            }
        }
    }
}

}  // namespace
}  // namespace kelto
