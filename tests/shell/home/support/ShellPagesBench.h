#pragma once

#include "core/AppConfig.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "device/SerialPortListController.h"
#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"
#include "shell/AppExitController.h"
#include "shell/MainPage.h"
#include "shell/home/HomePage.h"
#include "support/RecordingDeviceThreadSender.h"
#include "support/TestContext.h"
#include "ui/base/BasePage.h"
#include "ui/base/LayoutScale.h"

#include <QStringList>

#include <memory>

namespace kelto::test {

// Every hook of the pages, in order: "<page>:show", "<page>:close".
using Journal = QStringList;

// Holds the journal by reference, so the journal must outlive the pages that write to it.
class JournalPageState final : public BasePageState {
public:
    JournalPageState(QString name, Journal& journal)
        : BasePageState(ThreadContext::current()), m_name(std::move(name)), m_journal(journal) {}
    void onPageShow() override {
        // A show that arrives before onPageStart is dropped, so the first ":show" in the journal
        // comes from a host switching pages.
        if (m_started) {
            m_journal.push_back(m_name + QStringLiteral(":show"));
        }
    }
    void onPageClose() override { m_journal.push_back(m_name + QStringLiteral(":close")); }
    // The show of the state's own start is not a host's.
    void onPageStart() override { m_started = true; }

private:
    QString m_name;
    Journal& m_journal;
    bool m_started = false;
};

class JournalPage final : public StatefulPage<JournalPageState> {
public:
    JournalPage(const QString& name, Journal& journal)
        : StatefulPage(std::make_unique<JournalPageState>(name, journal)) {
        // The object name equals the journal prefix, so a test can find the page widget by the
        // name it reads in the journal.
        setObjectName(name);
    }
};

// The exit's targets recorded; nothing ends.
class NoExitTargets final : public ExitTargets {
public:
    // The four overrides do nothing, so workers, window and process survive an exit that a test
    // triggers.
    void killAllWorkers() override {}
    void closeWindow() override {}
    void endProcess(int, bool) override {}
    void endWorkersNow(bool, int) override {}
};

// A main page with journal pages for its tabs and settings, on virtual time,
// and products plugged through the product list.
struct ShellPagesBench {
    // The environment comes first because the sender is installed into its context. Members are
    // destroyed in reverse order, so the context goes last.
    TestContext env;
    RecordingDeviceThreadSender& sender = RecordingDeviceThreadSender::install(env.context());
    Journal journal;
    int updateFlows = 0;
    std::unique_ptr<MainPage> main;

    ShellPagesBench() {
        appExitController(env.context()).setTargets(std::make_unique<NoExitTargets>());
        // The metrics are set before the window size is computed from them. At 1920 x 1080 and
        // ratio 1.0 the result does not depend on the machine's screen.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        // The installed pictures of the build.
        AppPaths paths = env.context().service<AppConfig>().paths();
        // The paths are copied and one field is changed, so the other folders of the test context
        // stay as they were.
        paths.installDirectory = AppConfig::executableDirectory();
        env.context().service<AppConfig>().setPaths(paths);
    }
    // The pages go first, while the journal they refer to and the context still exist.
    ~ShellPagesBench() { main.reset(); }

    HomePage* makeHome() {
        return BasePage::create<HomePage>([this](int tab) -> BasePage* {
            // A tab number without an entry gives a null info; its page is then named "?" and
            // shows up in the journal under that name.
            const ModeTabInfo* info = modeTabInfo(tab);
            return BasePage::create<JournalPage>(info ? QString(info->name) : QStringLiteral("?"),
                                                 journal);
        });
    }

    // The main page past its splash.
    MainPageState& startMain() {
        MainPageParts parts;
        parts.makeHomePage = [this] { return makeHome(); };
        parts.makeSettingHomePage = [this] {
            return BasePage::create<JournalPage>(QStringLiteral("settings"), journal);
        };
        parts.runUpdateFlow = [this] { ++updateFlows; };
        // On a second call the new page is built before the old one is deleted, so references
        // taken from the old page are dead afterwards.
        main.reset(BasePage::create<MainPage>(std::move(parts)));
        main->resize(1363, 767);
        // Virtual time, in milliseconds, that carries the page beyond its splash before the state
        // is handed out.
        advance(1600);
        return main->state();
    }

    MainPageState& mainState() { return main->state(); }
    HomePageState& home() { return mainState().homePage()->state(); }
    HomePageModel& model() { return *home().model(); }

    void advance(int ms) { env.scheduler().advance(ms); }

    static std::shared_ptr<ProductModel> product(int typeId, const QString& port) {
        auto made = createProductModel(typeId);
        made->pid = typeId;
        made->portName = port;
        return made;
    }
    static std::shared_ptr<ProductModel> manager(const QString& port, int subDevices) {
        auto made = product(10, port);
        // The cast is unchecked and relies on the factory making a wireless manager model for type
        // 10.
        auto& wireless = static_cast<ProductWirelessManagerModel&>(*made);
        for (int i = 0; i < subDevices; ++i) {
            auto sub = std::make_shared<SubDeviceModel>();
            sub->pid = 14;
            // Indices count up from 0: with subDevices 2 the manager holds devices 0 and 1.
            sub->deviceIndex = i;
            wireless.wirelessDeviceList.push_back(sub);
        }
        return made;
    }
    static void plug(const ProductModelList& products) {
        serialPortListController(ThreadContext::current()).onProductListChanged(products);
    }
    // A tap on the product's row in the left column.
    void choose(const std::shared_ptr<ProductModel>& chosen) {
        for (const ProductShowItem& row : home().productList()->productShowList()) {
            // Rows are matched by identity, because a row's index depends on the list's current
            // order. A product that is not listed causes no tap and no error.
            if (row.identity == chosen->getIdentityID()) {
                home().productList()->onRowTapped(row.index);
            }
        }
    }
    // The journal since the last call.
    Journal take() {
        // Copied and then cleared in place: the pages keep a reference to this very journal
        // object, so it cannot be replaced by another.
        Journal taken = journal;
        journal.clear();
        return taken;
    }
};

}  // namespace kelto::test
