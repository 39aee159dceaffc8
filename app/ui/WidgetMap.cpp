/*
 * Takes a snapshot of a window's named, visible widgets as text and writes it to a file again and
 * again on a timer. startWidgetMap() reads the path once, at the call, and the timed step then
 * rebuilds the whole text with widgetMapOf(). Each round replaces the file as a whole through
 * QSaveFile, so a reader does not meet a half-written map.
 */
#include "ui/WidgetMap.h"

#include <QSaveFile>
#include <QWidget>

namespace kelto {

namespace {
constexpr int kWidgetMapPeriodMs = 200;
}

QString widgetMapOf(const QWidget* root) {
    const QWidget* window = root->window();
    QString lines;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || !widget->isVisible()) {
            continue;
        }
        const QPoint topLeft = widget->mapTo(window, QPoint(0, 0));
        QString name = widget->accessibleName();
        // A tab or line break in the name would shift the fields or split the line.
        name.replace(u'\t', u' ').replace(u'\n', u' ');
        lines += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                     .arg(widget->objectName())
                     .arg(topLeft.x())
                     .arg(topLeft.y())
                     .arg(widget->width())
                     .arg(widget->height())
                     .arg(name);
    }
    // The control that has the keyboard focus, by its name or, unnamed,
    // by its class within its nearest named widget.
    if (const QWidget* focus = window->focusWidget()) {
        QString name = focus->objectName();
        if (name.isEmpty()) {
            // An unnamed QLineEdit inside a widget named "form" becomes form/QLineEdit; with no
            // named ancestor it is /QLineEdit.
            const QWidget* named = focus->parentWidget();
            while (named != nullptr && named->objectName().isEmpty()) {
                named = named->parentWidget();
            }
            name = (named != nullptr ? named->objectName() : QString()) + QLatin1Char('/') +
                   QLatin1String(focus->metaObject()->className());
        }
        const QPoint topLeft = focus->mapTo(window, QPoint(0, 0));
        lines += QStringLiteral("@focus\t%1\t%2\t%3\t%4\t%5\n")
                     .arg(name)
                     .arg(topLeft.x())
                     .arg(topLeft.y())
                     .arg(focus->width())
                     .arg(focus->height());
    }
    return lines;
}

void startWidgetMap(ThreadContext& context, QWidget* root) {
    const QString path = qEnvironmentVariable("KELTO_WIDGET_MAP");
    if (path.isEmpty() || root == nullptr) {
        return;
    }
    context.scheduler().every(kWidgetMapPeriodMs, root, [root, path] {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(widgetMapOf(root).toUtf8());
            // commit() is what puts the new text at path; a round whose file cannot be opened is
            // skipped and the next one tries again.
            file.commit();
        }
    });
}

}  // namespace kelto
