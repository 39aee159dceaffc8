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
        lines += QStringLiteral("%1\t%2\t%3\t%4\t%5")
                     .arg(widget->objectName())
                     .arg(topLeft.x())
                     .arg(topLeft.y())
                     .arg(widget->width())
                     .arg(widget->height());
        if (const QString name = widget->accessibleName(); !name.isEmpty()) {
            lines += u'\t' + QString(name).replace(u'\t', u' ').replace(u'\n', u' ');
        }
        lines += u'\n';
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
            file.commit();
        }
    });
}

}  // namespace kelto
