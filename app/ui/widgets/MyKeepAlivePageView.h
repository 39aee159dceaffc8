#pragma once

#include <QObject>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;

namespace kelto {

// The host's handle on a page view: it moves the view to a page.
class PageController : public QObject {
    Q_OBJECT

public:
    explicit PageController(int initialPage = 0, QObject* parent = nullptr)
        : QObject(parent), m_page(initialPage) {}

    int page() const { return m_page; }
    void jumpToPage(int index);

Q_SIGNALS:
    void pageRequested(int index);

private:
    int m_page;
};

// Shows one of its pages and keeps every other one alive (state, timers and
// hooks go on while it is not shown). Pages change only through the
// controller; there is no swiping.
class MyKeepAlivePageView : public QWidget {
    Q_OBJECT

public:
    MyKeepAlivePageView(PageController* controller, std::vector<QWidget*> pages,
                        std::function<void(int)> onPageChanged, QWidget* parent = nullptr);

    int currentIndex() const;
    QWidget* page(int index) const;
    int count() const;

private:
    void showPage(int index);

    PageController* m_controller;
    QStackedWidget* m_stack;
    std::function<void(int)> m_onPageChanged;
};

}  // namespace kelto
