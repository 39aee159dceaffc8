/*
 * Collects the gallery's entries and either writes them as PNG files or shows them in a window.
 * With --out the names written are printed and the exit code tells whether every entry was
 * written. Without it, a list picks the entry whose make function fills the scroll area. The
 * services and the gallery's context are set up before the entries are collected.
 */
#include "Gallery.h"

#include "runtime/ThreadContext.h"
#include "shell/PlatformServices.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSplitter>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace kelto;

int main(int argc, char** argv) {
    // Pictures are written without a display.
    for (int i = 1; i < argc; ++i) {
        // Read by hand because QApplication picks its platform while it is constructed, before the
        // parser can run.
        if (std::strcmp(argv[i], "--out") == 0) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelto-gallery"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows each widget of the shell; with --out writes a PNG of each. Set QT_SCALE_FACTOR=2 "
        "to see them at a pixel ratio of 2."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Write <dir>/<name>.png."),
                                 QStringLiteral("dir"));
    parser.addOption(out);
    parser.process(app);

    installMainThreadServices(ThreadContext::current());
    gallery::prepareGalleryContext();
    const gallery::Gallery entries = gallery::allEntries();
    if (parser.isSet(out)) {
        const auto written = gallery::writeEntries(entries, parser.value(out), {});
        for (const QString& name : written) {
            std::printf("%s.png\n", qPrintable(name));
        }
        // Fewer names than entries means that some picture was not written.
        return written.size() == entries.entries().size() ? 0 : 1;
    }

    // A list of the entries; the chosen one is shown beside it.
    QSplitter window;
    auto* list = new QListWidget;
    auto* stage = new QScrollArea;
    stage->setWidgetResizable(false);
    for (const auto& entry : entries.entries()) {
        list->addItem(entry.name);
    }
    window.addWidget(list);
    window.addWidget(stage);
    QObject::connect(list, &QListWidget::currentRowChanged, [&](int row) {
        // The row is -1 when the list has no current item.
        if (row >= 0) {
            // The scroll area deletes the widget it held before, so each choice makes its entry
            // anew.
            stage->setWidget(entries.entries()[static_cast<std::size_t>(row)].make());
        }
    });
    // Set after the connection, so that the first entry is shown at once.
    list->setCurrentRow(0);
    window.resize(gallery::windowSize() + QSize(260, 40));
    window.setSizes({220, gallery::windowSize().width()});
    window.show();
    return QApplication::exec();
}
