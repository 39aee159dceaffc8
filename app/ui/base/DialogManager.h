#pragma once

#include "runtime/ThreadContext.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace kelto {

// The modal layer of one dialog over the whole window: a barrier that takes
// every tap (a tap outside the card does nothing) with the dialog centred on
// it. Only the manager closes it; it also goes when its dialog is destroyed.
class DialogRoute : public QWidget {
    Q_OBJECT

public:
    DialogRoute(QWidget* window, QWidget* dialog);
    ~DialogRoute() override;

    QWidget* dialog() const { return m_dialog; }
    bool isDismissed() const { return m_dismissed; }
    // Hides the layer at once and deletes it after the current event (a
    // dialog's own button may be what asked).
    void dismiss();

Q_SIGNALS:
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Tab stays within the dialog.
    bool focusNextPrevChild(bool next) override;

private:
    void placeDialog();

    QPointer<QWidget> m_dialog;
    // The control that had the focus before: it gets it back, with its ring
    // when it showed one.
    QPointer<QWidget> m_returnFocus;
    bool m_returnRing = false;
    bool m_dismissed = false;
};

// The one presenter of the application's dialogs (main thread): a new dialog
// replaces the ones it had open, and closeAllDialogs closes them all.
class DialogManager {
public:
    using DialogKey = std::uint64_t;
    static constexpr int kShowDelayMs = 100;

    explicit DialogManager(ThreadContext& context) : m_context(context) {}

    // Closes the open dialogs at once and 100 ms later shows dialog modally
    // over context's window. The dialog belongs to that window from now on;
    // it is deleted unshown when context is gone by then.
    void showAppDialog(QWidget* context, QWidget* dialog);
    // Closes every dialog it opened that is still on screen, newest first,
    // and forgets every key, stale ones included.
    void closeAllDialogs();

    // The keys of the pushed dialogs, oldest first.
    std::vector<DialogKey> openDialogs() const;
    // The route a key resolves to while its dialog is on screen, else null.
    DialogRoute* routeOf(DialogKey key) const;

private:
    struct OpenDialog {
        DialogKey key;
        QPointer<DialogRoute> route;
    };

    ThreadContext& m_context;
    std::vector<OpenDialog> m_openDialogs;
    DialogKey m_nextKey = 1;
};

inline DialogManager& dialogManager(ThreadContext& context) {
    return context.service<DialogManager>();
}

// The spinning ring shown while an operation runs, with no card around it.
class LoadingDialog : public QWidget {
    Q_OBJECT

public:
    explicit LoadingDialog(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_phase = 0;  // 0..1, one turn of the ring
};

// Shows the loading ring through dialogs' showAppDialog; it stays until closed.
void showLoadingDialog(DialogManager& dialogs, QWidget* context);

}  // namespace kelto
