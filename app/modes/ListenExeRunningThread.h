#pragma once

#include "core/threads/BaseThread.h"
#include "model/GamePreferenceModel.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelto {

class GamePreferencesManager;

// Watches once a second which of the programs marked for automatic GAME run,
// and sends the record (GamePreferenceModel) of a marked program to the main
// thread in the first tick that sees it running. Started at start-up and
// never paused.
class ListenExeRunningThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("ListenExeRunningThread");
    static constexpr int kPeriodMs = 1000;

    ListenExeRunningThread();
    ListenExeRunningThread(const ListenExeRunningThread& other);
    std::unique_ptr<BaseThread> clone() const override;

    // One tick's work on the calling thread's services: re-reads the
    // preferences, asks which marked programs run and gives the one newly
    // seen running, if any.
    std::optional<GamePreferenceModel> checkRunningGames();

    // The marked programs seen running at the previous tick.
    const std::vector<GamePreferenceModel>& lastRunningGames() const { return m_lastRunningGames; }

protected:
    void run(const SendPort& mainPort) override;
    void onResume() override;
    void onTick() override;

private:
    GamePreferencesManager& preferenceManager();
    GamePreferenceModel findNewRunningGame(const std::vector<QString>& running);

    // The worker thread's own manager; set on the thread that uses it.
    GamePreferencesManager* m_preferenceManager = nullptr;
    std::vector<GamePreferenceModel> m_lastRunningGames;
    // A lookup that keeps failing is logged once until it works again.
    QString m_lastLookupError;
};

}  // namespace kelto
