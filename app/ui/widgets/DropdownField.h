#pragma once

#include "ui/Style.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelto {

// The open list of a dropdown field, without painting: which item is
// highlighted, and what a choice or a dismissal reports.
class DropdownChoice {
public:
    void open(const QStringList& items, const QString& value);
    bool isOpen() const { return m_open; }
    const QStringList& items() const { return m_items; }
    int highlighted() const { return m_highlighted; }

    void highlight(int index);
    void moveHighlight(int step);  // arrow keys, clamped to the list
    // The chosen string (the list closes); none for an index off the list,
    // which closes nothing.
    std::optional<QString> choose(int index);
    std::optional<QString> chooseHighlighted() { return choose(m_highlighted); }
    // A click outside or Escape: closed, nothing chosen.
    void dismiss();

private:
    bool m_open = false;
    QStringList m_items;
    int m_highlighted = -1;
};

class DropdownMenu;

// A pill showing the current choice of a list of strings; a click opens the
// list. The field never changes its own value: the owner stores the choice
// reported through onChanged and sets the value back.
class DropdownField : public ControlWidget {
    Q_OBJECT

public:
    // width and height in window pixels.
    DropdownField(const UiContext& ui, QString value, QStringList items,
                  std::function<void(const QString&)> onChanged, double width, double height,
                  QRgb colour = style::kControlFill, QWidget* parent = nullptr);
    ~DropdownField() override;

    void setValue(const QString& value);
    void setItems(const QStringList& items);
    // Also reports the place of the chosen item in the list, for owners whose
    // items may read alike.
    void setOnChosenIndex(std::function<void(int)> onChosenIndex) {
        m_onChosenIndex = std::move(onChosenIndex);
    }
    const QString& value() const { return m_value; }

    const DropdownChoice& choice() const { return m_choice; }
    // The open list (nullptr while closed).
    QWidget* menu() const;
    void openMenu();

    QSize sizeHint() const override;

protected:
    void activate(const QPointF& position) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class DropdownMenu;
    void menuChose(int index);
    void menuDismissed();

    UiContext m_ui;
    QString m_value;
    QStringList m_items;
    std::function<void(const QString&)> m_onChanged;
    std::function<void(int)> m_onChosenIndex;
    QRgb m_colour;
    DropdownChoice m_choice;
    QPointer<DropdownMenu> m_menu;
};

}  // namespace kelto
