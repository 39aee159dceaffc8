#pragma once

#include "shell/MainPageState.h"
#include "ui/base/BasePage.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace kelto {

class BackgroundPictureView;
class MainFrame;
class MyKeepAlivePageView;
class NewSubDeviceNotifier;
class ToastView;

// The application's top page: the splash first, then the frame with the page
// stack of the top pages under the title bar.
class MainPage final : public StatefulPage<MainPageState> {
    Q_OBJECT
public:
    explicit MainPage(MainPageParts parts = {}, QWidget* parent = nullptr);
    ~MainPage() override;

    MainFrame* frame() const { return m_frame; }
    BackgroundPictureView* splash() const { return m_splash; }
    MyKeepAlivePageView* stack() const { return m_stack; }

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The splash's first paint is the page's first frame.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab and Shift+Tab walk the controls in reading order.
    bool focusNextPrevChild(bool next) override;

private:
    void buildFrame();
    void layOut();
    // One notice toast at a time; the next follows when it has gone.
    void showNextFileNotice();

    MainFrame* m_frame = nullptr;
    BackgroundPictureView* m_splash = nullptr;
    MyKeepAlivePageView* m_stack = nullptr;
    QPointer<ToastView> m_fileNoticeToast;
    std::optional<UserFileNotice> m_shownFileNotice;  // what m_fileNoticeToast tells
    std::unique_ptr<NewSubDeviceNotifier> m_newSubDeviceNotifier;
};

}  // namespace kelto
