/*
 * Polls for watched programs and sends the main thread the record of one that was not running at
 * the previous successful check. Each tick refreshes the preferences, asks which of their programs
 * run, and compares the answer with m_lastRunningGames. That list is what keeps a program from
 * being reported again at every tick while it stays open.
 */
#include "modes/ListenExeRunningThread.h"

#include "core/ErrorLogHandler.h"
#include "core/GamePreferencesManager.h"
#include "modes/ProcessLookupService.h"
#include "platform/processwatch/ProcessLookup.h"
#include "runtime/ThreadContext.h"

#include <algorithm>

namespace kelto {

namespace {

// Also tells a real record from the empty one that findNewRunningGame returns when nothing new
// runs.
bool isWatchable(const GamePreferenceModel& preference) {
    return !preference.exeName.isEmpty() && !preference.exeImgPath.isEmpty();
}

}  // namespace

ListenExeRunningThread::ListenExeRunningThread() : BaseThread(kThreadName) {
    setPeriodMs(kPeriodMs);
}

// The manager pointer is left out of the copy on purpose: it comes from a thread's context, and
// the copy has to fetch its own.
ListenExeRunningThread::ListenExeRunningThread(const ListenExeRunningThread& other)
    : BaseThread(other), m_lastRunningGames(other.m_lastRunningGames) {}

std::unique_ptr<BaseThread> ListenExeRunningThread::clone() const {
    return std::make_unique<ListenExeRunningThread>(*this);
}

void ListenExeRunningThread::run(const SendPort& mainPort) {
    m_preferenceManager = &ThreadContext::current().service<GamePreferencesManager>();
    BaseThread::run(mainPort);
}

void ListenExeRunningThread::onResume() {
    // The worker's paths came with its thread, before any hook ran.
    m_preferenceManager = &ThreadContext::current().service<GamePreferencesManager>();
}

void ListenExeRunningThread::onTick() {
    if (std::optional<GamePreferenceModel> found = checkRunningGames()) {
        sendToMain(*std::move(found));
    }
}

GamePreferencesManager& ListenExeRunningThread::preferenceManager() {
    if (m_preferenceManager == nullptr) {
        m_preferenceManager = &ThreadContext::current().service<GamePreferencesManager>();
    }
    return *m_preferenceManager;
}

std::optional<GamePreferenceModel> ListenExeRunningThread::checkRunningGames() {
    GamePreferencesManager& manager = preferenceManager();
    // The main thread writes the file; this thread's store sees changes here.
    manager.store().readConfigIfChanged();
    if (!manager.reloadGamePreferences()) {
        return std::nullopt;  // reported by the manager
    }
    // The list is rebuilt from the records just reloaded, so it must follow the reload and come
    // before the names are collected.
    manager.rebuildAutoGameList();

    std::vector<QString> names;
    for (const GamePreferenceModel& preference : manager.autoGameModelList()) {
        if (isWatchable(preference)) {
            names.push_back(preference.exeName + ProcessLookup::kExeSuffix);
        }
    }
    Expected<std::vector<QString>> running = ProcessLookupService().findRunningPrograms(names);
    if (!running) {
        // A failure that repeats with the same message is reported once, until a lookup succeeds
        // or the message changes. The last running programs are kept, so a failed lookup does not
        // make an open program look new afterwards.
        if (running.error().message != m_lastLookupError) {
            m_lastLookupError = running.error().message;
            reportError(m_lastLookupError);
        }
        return std::nullopt;
    }
    m_lastLookupError.clear();
    if (running->empty()) {
        // Forgetting them lets a program that was closed count as new when it is started again.
        m_lastRunningGames.clear();
        return std::nullopt;
    }
    // Only the suffix the request added: a name with ".exe" inside must
    // still equal its record's exeName.
    for (QString& name : *running) {
        if (name.endsWith(ProcessLookup::kExeSuffix)) {
            // Removes one suffix only: "a.exe.exe" becomes "a.exe", which matches a record of that
            // name.
            name.chop(ProcessLookup::kExeSuffix.size());
        }
    }
    GamePreferenceModel found = findNewRunningGame(*running);
    if (!isWatchable(found)) {
        return std::nullopt;
    }
    return found;
}

GamePreferenceModel ListenExeRunningThread::findNewRunningGame(
    const std::vector<QString>& running) {
    std::vector<GamePreferenceModel> current;
    for (const GamePreferenceModel& preference : preferenceManager().autoGameModelList()) {
        const bool runs =
            std::find(running.begin(), running.end(), preference.exeName) != running.end();
        // Of several records with the same exeName only the first is taken.
        const bool listed = std::any_of(
            current.begin(), current.end(),
            [&](const GamePreferenceModel& known) { return known.exeName == preference.exeName; });
        if (runs && isWatchable(preference) && !listed) {
            current.push_back(preference);
        }
    }
    for (const GamePreferenceModel& preference : current) {
        const bool known = std::any_of(
            m_lastRunningGames.begin(), m_lastRunningGames.end(),
            [&](const GamePreferenceModel& last) { return last.exeName == preference.exeName; });
        if (!known) {
            GamePreferenceModel found = preference;
            // The whole list is remembered, not just the program returned. With A known and A, B
            // and C running, B is returned and C counts as known from the next tick on. The loop
            // has to end here because current has been moved from.
            m_lastRunningGames = std::move(current);
            return found;
        }
    }
    // Also needed when nothing is new, so that programs closed since the last check drop out.
    m_lastRunningGames = std::move(current);
    return GamePreferenceModel{};
}

}  // namespace kelto
