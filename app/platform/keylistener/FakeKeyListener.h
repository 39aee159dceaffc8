#pragma once

#include "platform/keylistener/KeyCombinationMatcher.h"
#include "platform/keylistener/KeyListener.h"

#include <deque>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace kelto {

// A KeyListener for the tests of its users: keys are pressed by the test and
// recognised by the real rule; init answers what the test sets. Like the
// real one it may be called from several threads.
class FakeKeyListener final : public KeyListener {
public:
    int init() override {
        const std::lock_guard lock(m_mutex);
        ++m_initCalls;
        m_running = m_initResult == kRunning;
        return m_initResult;
    }
    void stop() override {
        const std::lock_guard lock(m_mutex);
        ++m_stopCalls;
        m_running = false;
        m_matcher.resetInput();
        m_scripted.clear();
    }
    int getKeyPressResult() override {
        const std::lock_guard lock(m_mutex);
        ++m_pollCalls;
        if (!m_running) {
            return kNotRunning;
        }
        if (m_failNextPoll) {
            // As the real one when its display goes away: it stops.
            m_failNextPoll = false;
            m_running = false;
            throw std::runtime_error("the fake key listener failed");
        }
        if (!m_scripted.empty()) {
            const int answer = m_scripted.front();
            m_scripted.pop_front();
            return answer;
        }
        return m_matcher.takeResult().value_or(kNothingPressed);
    }
    void setKeyboardList(std::vector<KeyCombination> combinations) override {
        const std::lock_guard lock(m_mutex);
        m_combinations = combinations;
        ++m_registrations;
        m_matcher.setCombinations(std::move(combinations));
    }

    bool hearsEveryProgram() const override {
        const std::lock_guard lock(m_mutex);
        return m_hearsEveryProgram;
    }
    void setHearsEveryProgram(bool hears) {
        const std::lock_guard lock(m_mutex);
        m_hearsEveryProgram = hears;
    }

    void setInitResult(int result) {
        const std::lock_guard lock(m_mutex);
        m_initResult = result;
    }
    // Input reaches the listener only while it runs, as a real one hears
    // nothing while stopped.
    void press(int code) {
        const std::lock_guard lock(m_mutex);
        if (m_running) {
            m_matcher.press(code);
        }
    }
    void release(int code) {
        const std::lock_guard lock(m_mutex);
        if (m_running) {
            m_matcher.release(code);
        }
    }
    // Presses the codes in order, then releases them in reverse.
    void tap(std::initializer_list<int> codes) {
        for (const int code : codes) {
            press(code);
        }
        for (auto it = std::rbegin(codes); it != std::rend(codes); ++it) {
            release(*it);
        }
    }
    // Answers for the next polls while running, before any recognised result.
    void scriptAnswers(std::initializer_list<int> answers) {
        const std::lock_guard lock(m_mutex);
        m_scripted.insert(m_scripted.end(), answers);
    }

    void failNextPoll() {
        const std::lock_guard lock(m_mutex);
        m_failNextPoll = true;
    }

    bool isRunning() const {
        const std::lock_guard lock(m_mutex);
        return m_running;
    }
    int initCalls() const {
        const std::lock_guard lock(m_mutex);
        return m_initCalls;
    }
    int stopCalls() const {
        const std::lock_guard lock(m_mutex);
        return m_stopCalls;
    }
    int pollCalls() const {
        const std::lock_guard lock(m_mutex);
        return m_pollCalls;
    }
    int registrations() const {
        const std::lock_guard lock(m_mutex);
        return m_registrations;
    }
    std::vector<KeyCombination> combinations() const {
        const std::lock_guard lock(m_mutex);
        return m_combinations;
    }

private:
    mutable std::mutex m_mutex;
    KeyCombinationMatcher m_matcher;
    std::vector<KeyCombination> m_combinations;
    std::deque<int> m_scripted;
    int m_initResult = kRunning;
    bool m_running = false;
    bool m_hearsEveryProgram = true;
    bool m_failNextPoll = false;
    int m_initCalls = 0;
    int m_stopCalls = 0;
    int m_pollCalls = 0;
    int m_registrations = 0;
};

}  // namespace kelto
