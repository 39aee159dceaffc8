#pragma once

#include "ui/Style.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QString>
#include <QVector>

#include <functional>

namespace kelto {

// Which buttons a chip row offers: add below the row's limit of 8, remove
// while there are more colours than the owner's minimum.
struct ChipRowButtons {
    bool add = false;
    bool remove = false;
};
ChipRowButtons chipRowButtons(int colourCount, int max);

// One round chip or picture button of the row (20 x 20, not scaled).
class ColorChip : public ControlWidget {
    Q_OBJECT

public:
    // A colour chip; a picture button when picture is not empty.
    ColorChip(const UiContext& ui, QRgb colour, bool selected, QString picture,
              std::function<void()> onTap, QWidget* parent);
    bool isSelected() const { return m_selected; }
    QRgb colour() const { return m_colour; }

protected:
    void activate(const QPointF&) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    QRgb m_colour;
    bool m_selected;
    QString m_picture;
    std::function<void()> m_onTap;
};

// The editors' colour row: its title ("color"), one chip per colour, and
// the add and remove buttons. It changes nothing itself: the owner adds,
// removes or selects and rebuilds the row.
class ColorChipRow : public QWidget {
    Q_OBJECT

public:
    ColorChipRow(const UiContext& ui, QString titleKey, QVector<QRgb> colours, int selectedIndex,
                 std::function<void(int)> onSelect, std::function<void()> onAdd,
                 std::function<void()> onRemove, int max = 1, QWidget* parent = nullptr);
};

// The row's children in order, made in a row widget.
inline QWidget* buildColorChipRow(const UiContext& ui, QString title, QVector<QRgb> colours,
                                  int selectedIndex, std::function<void(int)> onSelect,
                                  std::function<void()> onAdd, std::function<void()> onRemove,
                                  int max = 1, QWidget* parent = nullptr) {
    return new ColorChipRow(ui, std::move(title), std::move(colours), selectedIndex,
                            std::move(onSelect), std::move(onAdd), std::move(onRemove), max,
                            parent);
}

}  // namespace kelto
