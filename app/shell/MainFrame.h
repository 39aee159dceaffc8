#pragma once

#include "shell/TitleBarState.h"
#include "ui/Style.h"

#include <QStringList>
#include <QWidget>

namespace kelto {

class TitleBar;

// The main page's frame: the dark background filling the window, the page
// content, and the title bar laid over the top of it.
class MainFrame final : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBackground = style::kColorCardEditorBackground;

    explicit MainFrame(QWidget* content, QWidget* parent = nullptr);

    void setTitles(const QStringList& titles, int entryCount, int selectedIndex,
                   TitleBarState::TitleTap onTitleTap);
    QWidget* content() const { return m_content; }
    TitleBar* titleBar() const { return m_titleBar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    TitleBar* m_titleBar;
};

}  // namespace kelto
