// effectview: prints the frames of a template, made by its stored name, as
// rows of 24-bit coloured terminal cells (one per segment, areas apart).
//
//   effectview NAME [--leds N | --areas RB,R,T,L,LB] [--colors RRGGBB,...] [--speed S]
//              [--level L | --levels L1,L2,...] [--color-template NAME] [--kind KIND]
//              [--frames N] [--seed S]
//
// NAME is any colour, music, scene or game-key template name. A light-effect
// template shapes the frames of --color-template; a colour template is shown
// through its family's empty template, as a scene (or, with --kind music or
// a level, as a music effect; --kind key as a key effect).

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "modes/TemplateNameCatalog.h"
#include "modes/effects/KeyMouseEffect.h"
#include "modes/effects/LightEffectBuilders.h"
#include "modes/effects/MusicLightEffect.h"
#include "modes/templates/TemplateFactory.h"
#include "modes/templates/TemplateFrame.h"
#include "runtime/Clock.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"
#include "shell/PlatformServices.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

using namespace kelto;

// Resolves a template name and the options into one colour template and one light template, then
// prints the frames the pair draws. main checks the input first, and a bad value leaves through
// fail before any setup. It then makes the thread context current, registers a product with the
// wanted segment counts and creates both templates for that product's identity, an order each
// later step relies on. The same two template objects draw every row in turn, so state they hold
// carries on from frame to frame. Time is worked out from the row index and never waited for.
enum class Family { color, music, scene, gameKey };

// The lists are tried in the order colour, music, scene, game key, so a name found in two of them
// would count for the earlier family. The match is exact, including case, and an unknown name
// gives nullopt.
std::optional<Family> familyOf(const QString& name) {
    const auto listed = [&name](const auto& names) {
        return std::any_of(names.begin(), names.end(), [&name](std::string_view entry) {
            // Each entry is a string_view, so its size is passed on explicitly and no terminating
            // zero is relied on.
            return name == QLatin1StringView(entry.data(), static_cast<qsizetype>(entry.size()));
        });
    };
    // This name is tested by itself, so it counts as a colour template whether or not the catalog
    // lists it.
    if (listed(TemplateNameCatalog::colorTemplateNames) ||
        name == QLatin1StringView("BreatheColorTemplate")) {
        return Family::color;
    }
    if (listed(TemplateNameCatalog::musicTemplateNames)) {
        return Family::music;
    }
    if (listed(TemplateNameCatalog::sceneTemplateNames)) {
        return Family::scene;
    }
    if (listed(TemplateNameCatalog::gameKeyTemplateNames)) {
        return Family::gameKey;
    }
    return std::nullopt;
}

// One unreadable part rejects the whole text. Empty parts are skipped, so "1,,2" gives 1 and 2,
// and empty text gives an empty list, not nullopt. Callers therefore check the size as well as the
// optional.
std::optional<std::vector<int>> integers(const QString& text) {
    std::vector<int> values;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
        values.push_back(value);
    }
    return values;
}

// Accepts each colour with or without a leading '#', and one bad part rejects the whole text. Text
// without any parts gives an empty list, not nullopt.
std::optional<ColorRgbList> colorList(const QString& text) {
    ColorRgbList colors;
    for (QString part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.startsWith(QLatin1Char('#'))) {
            part.remove(0, 1);
        }
        bool ok = false;
        const uint rgb = part.toUInt(&ok, 16);
        // The length is checked after the '#' is gone. toUInt alone would read "FFF" as 0x000FFF,
        // a blue, without complaint.
        if (!ok || part.size() != 6) {
            return std::nullopt;
        }
        // For FF8000 the shifts give 0xFF, 0x80 and 0x00, which is {255, 128, 0}.
        colors.push_back({static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                          static_cast<int>(rgb & 0xFF)});
    }
    return colors;
}

// The five areas filled in frame order up to their caps.
SegmentCounts segmentsOfTotal(int n) {
    int rest = std::clamp(n, 0, 36);
    // Each call takes its share out of rest through the reference. With 4 left and a cap of 6 it
    // returns 4, and the calls after it return 0.
    const auto take = [&rest](int cap) {
        const int part = std::min(rest, cap);
        rest -= part;
        return part;
    };
    SegmentCounts s;
    // Separate statements fix the order in which rest is used up. Moving one changes which area
    // runs short when the total is small.
    s.rightBottom = take(EffectSegmentCounts::maxSideSegments);
    s.right = take(EffectSegmentCounts::maxSideSegments);
    s.top = take(EffectSegmentCounts::maxTopSegments);
    s.left = take(EffectSegmentCounts::maxSideSegments);
    s.leftBottom = take(EffectSegmentCounts::maxSideSegments);
    return s;
}

// Puts one product into the current context's registry and returns its identity, the key under
// which the templates and the segment count lookup are given this product. A thread context must
// already be current.
QString registerProduct(const SegmentCounts& leds) {
    auto product = createProductModel(0);
    product->pid = 0;
    product->productName = QStringLiteral("effectview");
    product->portName = QStringLiteral("view");
    product->rightBottomLightNum = leds.rightBottom;
    product->rightLightNum = leds.right;
    product->topLightNum = leds.top;
    product->leftLightNum = leds.left;
    product->leftBottomLightNum = leds.leftBottom;
    // The total comes from the same counts as the five areas, so the two can't drift apart.
    product->allLightNum = leds.areaNum();
    runTimeProductVariable(ThreadContext::current()).updateAllProductModelList({product});
    return product->getIdentityID();
}

void printRow(int index, int timeMs, const ColorRgbList& strip, const SegmentCounts& segments,
              const QString& note) {
    std::printf("%3d %5dms ", index, timeMs);
    // These are the strip indexes at which right, top, left and leftBottom begin. Counts of 6, 6,
    // 12, 6, 6 give 6, 12, 24 and 36 - 6 = 30.
    const int ends[] = {segments.rightBottom, segments.rightBottom + segments.right,
                        segments.rightBottom + segments.right + segments.top,
                        segments.areaNum() - segments.leftBottom};
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const int at = static_cast<int>(i);
        // An empty area makes two boundaries equal, which still prints a single gap. The test for
        // at > 0 keeps an empty first area from putting a gap before the first cell.
        if (at > 0 && std::find(std::begin(ends), std::end(ends), at) != std::end(ends)) {
            std::fputs(" ", stdout);
        }
        const ColorRgbModel& c = strip[i];
        // The components are plain ints, so they are held to the 0..255 the escape sequence takes.
        // The reset after each pair of cells keeps the background colour out of the gaps and the
        // note.
        std::printf("\x1b[48;2;%d;%d;%dm  \x1b[0m", std::clamp(c.r, 0, 255),
                    std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
    }
    std::printf(" %s\n", note.toUtf8().constData());
}

// Returns the exit code so that main can report and leave in one statement. The message goes to
// stderr, which keeps stdout for the rows.
int fail(const QString& message) {
    std::fprintf(stderr, "effectview: %s\n", message.toUtf8().constData());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("effectview"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the frames of a light-effect or colour template as coloured terminal rows:\n"
        "one row per timer tick, two cells per segment, the areas (rightBottom, right, top,\n"
        "left, leftBottom) apart. Music rows end with the percent, scene rows with the\n"
        "transition rate the frame asks for."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("name"),
                                 QStringLiteral("The template's stored name, of any family."));
    const QCommandLineOption leds(
        QStringLiteral("leds"),
        QStringLiteral("Segments in all, areas filled in frame order (36)."), QStringLiteral("n"),
        QStringLiteral("36"));
    const QCommandLineOption areas(
        QStringLiteral("areas"),
        QStringLiteral("LED counts of rightBottom,right,top,left,leftBottom."),
        QStringLiteral("counts"));
    const QCommandLineOption colors(
        QStringLiteral("colors"),
        QStringLiteral("The effect's colours as RRGGBB,... (FF0000,00FF00,0000FF)."),
        QStringLiteral("list"), QStringLiteral("FF0000,00FF00,0000FF"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("Stored speed 1..100, clamped (50)."),
                                   QStringLiteral("speed"), QStringLiteral("50"));
    // This option and --levels have no default, because merely giving one of them turns a colour
    // template into a music effect.
    const QCommandLineOption level(
        QStringLiteral("level"),
        QStringLiteral("Audio level for music frames, 0 (silence) to 5000 (full)."),
        QStringLiteral("level"));
    const QCommandLineOption levels(QStringLiteral("levels"),
                                    QStringLiteral("A level curve: one level per frame, repeated."),
                                    QStringLiteral("list"));
    const QCommandLineOption colorTemplate(
        QStringLiteral("color-template"),
        QStringLiteral(
            "The colour template a light-effect template shapes (AllOneStaticColorTemplate)."),
        QStringLiteral("name"), QStringLiteral("AllOneStaticColorTemplate"));
    const QCommandLineOption kind(
        QStringLiteral("kind"),
        QStringLiteral("For a colour template: scene, music or key frames."),
        QStringLiteral("kind"));
    const QCommandLineOption frames(
        QStringLiteral("frames"),
        QStringLiteral("Frames to print (20; a key effect: its whole run)."), QStringLiteral("n"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the templates' random numbers (1)."),
                                  QStringLiteral("s"), QStringLiteral("1"));
    parser.addOptions(
        {leds, areas, colors, speed, level, levels, colorTemplate, kind, frames, seed});
    // Prints the help or reports an unknown option and exits by itself, so the code below only has
    // to check the values.
    parser.process(app);

    if (parser.positionalArguments().size() != 1) {
        return fail(QStringLiteral("give one template name (--help lists the options)"));
    }
    const QString name = parser.positionalArguments().front();
    const std::optional<Family> family = familyOf(name);
    if (!family) {
        return fail(QStringLiteral("no template is called \"%1\"").arg(name));
    }

    // Text that is not a number reads as 0, which leaves all five areas empty.
    SegmentCounts ledCounts = segmentsOfTotal(parser.value(leds).toInt());
    // --areas wins over --leds when both are given. The counts are passed by position, so this
    // depends on SegmentCounts keeping its fields in frame order.
    if (parser.isSet(areas)) {
        const auto counts = integers(parser.value(areas));
        if (!counts || counts->size() != 5) {
            return fail(QStringLiteral("--areas takes five counts"));
        }
        ledCounts = {(*counts)[0], (*counts)[1], (*counts)[2], (*counts)[3], (*counts)[4]};
    }
    const auto effectColors = colorList(parser.value(colors));
    if (!effectColors) {
        return fail(QStringLiteral("--colors takes RRGGBB values separated by commas"));
    }
    // The curve must never be empty, since the frame loop takes the index modulo its size. A
    // single 0 stands in when no level is given, and --levels wins over --level.
    std::vector<int> levelCurve{0};
    if (parser.isSet(levels)) {
        const auto curve = integers(parser.value(levels));
        if (!curve || curve->empty()) {
            return fail(QStringLiteral("--levels takes levels separated by commas"));
        }
        levelCurve = *curve;
    } else if (parser.isSet(level)) {
        levelCurve = {parser.value(level).toInt()};
    }

    EffectFrameKind frameKind = EffectFrameKind::scene;
    QString colorName = parser.value(colorTemplate);
    QString lightName;
    // A colour template takes the colour side itself, so --color-template plays no part in this
    // branch.
    if (*family == Family::color) {
        colorName = name;
        const QString chosen = parser.value(kind);
        // An explicit --kind decides first, and the level options count only when it is absent.
        // With --kind scene --level 3000 the frames stay scene frames and the level is not used.
        if (chosen == QLatin1StringView("music") ||
            (chosen.isEmpty() && (parser.isSet(level) || parser.isSet(levels)))) {
            frameKind = EffectFrameKind::music;
        } else if (chosen == QLatin1StringView("key")) {
            frameKind = EffectFrameKind::gameKey;
        } else if (!chosen.isEmpty() && chosen != QLatin1StringView("scene")) {
            return fail(QStringLiteral("--kind is scene, music or key"));
        }
    } else {
        // The default or given colour template has to be a known one before it is created and used
        // below. For a light-effect name the family alone sets the frame kind, and --kind is not
        // read.
        if (familyOf(colorName) != Family::color) {
            return fail(QStringLiteral("no colour template is called \"%1\"").arg(colorName));
        }
        lightName = name;
        frameKind = *family == Family::music   ? EffectFrameKind::music
                    : *family == Family::scene ? EffectFrameKind::scene
                                               : EffectFrameKind::gameKey;
    }

    // One scheduler object is passed for both of the context's first two arguments, so they share
    // the same virtual time. Nothing here advances it; the elapsed time is handed to each frame
    // instead.
    auto clock = std::make_shared<VirtualScheduler>();
    ThreadContext context(clock, clock, std::make_shared<SystemWallClock>());
    // registerProduct asks for the current context, so the scope has to be open before it is
    // called and stay open while frames are drawn.
    ScopedThreadContext scope(context);
    installMainThreadServices(context);
    const QString product = registerProduct(ledCounts);

    const auto colorTemplateMade = createColorTemplate(product, colorName);
    const auto lightTemplate =
        frameKind == EffectFrameKind::music   ? createMusicTemplate(product, lightName)
        : frameKind == EffectFrameKind::scene ? createSceneTemplate(product, lightName)
                                              : createGameKeyTemplate(product, lightName);
    colorTemplateMade->clear();
    lightTemplate->reset();
    const auto seedValue = static_cast<std::uint32_t>(parser.value(seed).toUInt());
    // Both templates get the same seed, which makes runs with equal options repeat their random
    // choices. A template without a random source returns null and is skipped. The casts give the
    // list one common element type.
    for (BaseTemplate* made : {static_cast<BaseTemplate*>(colorTemplateMade.get()),
                               static_cast<BaseTemplate*>(lightTemplate.get())}) {
        if (RandomSource* random = made->randomSource()) {
            random->seed(seedValue);
        }
    }

    const int intervalMs = speedToIntervalTime(parser.value(speed).toInt());
    const int durationMs = KeyMouseEffect::durationForInterval(intervalMs);
    // The two extra rows cover the start at 0 ms and one frame past the end. With 1000 ms and a 30
    // ms interval this is 33 + 2 = 35 rows, the last at 34 * 30 = 1020 ms.
    int frameTotal = frameKind == EffectFrameKind::gameKey ? durationMs / intervalMs + 2 : 20;
    if (parser.isSet(frames)) {
        // A negative or unreadable count becomes 0, and then only the heading line is printed.
        frameTotal = std::max(parser.value(frames).toInt(), 0);
    }
    // Read back through the product, not taken from ledCounts, so the heading and the gaps follow
    // the counts held for the registered product.
    const SegmentCounts segments = EffectSegmentCounts().counts(product);
    // The temporary UTF-8 buffers live until the end of this whole statement, so the pointers into
    // them stay valid during the call.
    std::printf("%s + %s: %d segments, %d ms per frame%s\n", colorName.toUtf8().constData(),
                lightTemplate->templateName().data(), segments.areaNum(), intervalMs,
                frameKind == EffectFrameKind::gameKey
                    ? QStringLiteral(", %1 ms long").arg(durationMs).toUtf8().constData()
                    : "");

    for (int index = 0; index < frameTotal; ++index) {
        const int timeMs = index * intervalMs;
        // What this number means depends on the frame kind: the level's percent for music, the
        // full duration in milliseconds for a key effect, and an unchanged -1.0 for a scene.
        double value = -1.0;
        QString note;
        if (frameKind == EffectFrameKind::music) {
            // The curve starts over when it runs out. With levels 0, 2500, 5000, frame 3 uses 0
            // again and frame 4 uses 2500.
            value = MusicLightEffect::levelPercent(
                levelCurve[static_cast<std::size_t>(index) % levelCurve.size()]);
            note = QStringLiteral("p %1").arg(value, 0, 'f', 2);
        } else if (frameKind == EffectFrameKind::gameKey) {
            value = durationMs;
        }
        // Music frames follow the level, so they get an elapsed time of 0 while their row still
        // shows the tick's time.
        const int elapsedMs = frameKind == EffectFrameKind::music ? 0 : timeMs;
        const auto frame = drawTemplateFrame(*colorTemplateMade, *lightTemplate, product,
                                             *effectColors, frameKind, value, elapsedMs);
        // A frame that can't be drawn prints its reason in place of the cells, and the run goes
        // on. The row keeps its index and time, so the later rows stay in step.
        if (!frame) {
            std::printf("%3d %5dms (no frame: %s)\n", index, timeMs,
                        frame.error().message.toUtf8().constData());
            continue;
        }
        // Only a scene frame that sets a rate gets this note; other scene rows end without one.
        if (frameKind == EffectFrameKind::scene && frame->rate.isSet) {
            note = QStringLiteral("rate %1").arg(frame->rate.colorTransitionRate, 0, 'f', 2);
        }
        printRow(index, timeMs, *frame->strip, segments, note);
    }
    return 0;
}
