/*
 * Decodes picture files, keeps the results by path and draws them into images of a requested size.
 * load() returns a cached picture or reads and decodes the file, then trims the least recently
 * used entries. The list holds the order of use and the map points into it, so both change
 * together, along with the byte total. Callers share ownership, so a picture in use survives its
 * eviction.
 */
#include "ui/widgets/PictureCache.h"

#include "core/AppConfig.h"
#include "core/ErrorLogHandler.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace kelto {
namespace {

bool looksLikeSvg(const QByteArray& bytes) {
    // Only the first 512 bytes are searched; content that does not match goes to the raster
    // reader.
    const QByteArray head = bytes.left(512).trimmed();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && head.contains("<svg"));
}

// Where a picture of natural size lands in the box for the fit.
QRectF placement(QSizeF natural, QSizeF box, ImageFit fit) {
    // An empty natural size has no proportions to keep, so it takes the whole box.
    if (fit == ImageFit::fill || natural.isEmpty()) {
        return {QPointF(0, 0), box};
    }
    // For 200 x 100 in a 50 x 50 box, cover gives 100 x 50 starting at x = -25, and contain gives
    // 50 x 25 starting at y = 12.5.
    const QSizeF scaled = natural.scaled(
        box, fit == ImageFit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return {QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2),
            scaled};
}

}  // namespace

Picture::~Picture() = default;

std::shared_ptr<const Picture> Picture::decode(const QByteArray& bytes) {
    std::shared_ptr<Picture> picture(new Picture);
    picture->m_sourceBytes = bytes.size();
    if (looksLikeSvg(bytes)) {
        auto renderer = std::make_unique<QSvgRenderer>(bytes);
        if (!renderer->isValid()) {
            return nullptr;
        }
        // placement() has already worked out the proportions, so the renderer must fill the target
        // exactly.
        renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
        picture->m_svg = std::move(renderer);
        return picture;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    picture->m_raster = reader.read();
    if (picture->m_raster.isNull()) {
        return nullptr;
    }
    return picture;
}

QSizeF Picture::naturalSize() const {
    if (m_svg) {
        const QRectF box = m_svg->viewBoxF();
        return box.isEmpty() ? QSizeF(m_svg->defaultSize()) : box.size();
    }
    return m_raster.size();
}

qint64 Picture::costBytes() const {
    // A vector picture has no pixel buffer to measure, so its cost is estimated from the source
    // size.
    return m_svg ? m_sourceBytes * 4 : m_raster.sizeInBytes();
}

QImage Picture::render(QSizeF box, ImageFit fit, qreal devicePixelRatio) const {
    // Device pixels: a 24 x 24 box at ratio 1.5 gives 36 x 36. The ratio is set on the image
    // before painting starts, so all drawing below stays in logical units.
    const QSize pixels = (box * devicePixelRatio).toSize();
    if (pixels.isEmpty()) {
        return {};
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels, and contain may leave part of the box unpainted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipRect(QRectF(QPointF(0, 0), box));
    const QRectF target = placement(naturalSize(), box, fit);
    if (m_svg) {
        m_svg->render(&painter, target);
    } else {
        painter.drawImage(target, m_raster);
    }
    return image;
}

void PictureCache::setLimits(int maxImages, qint64 maxBytes) {
    // Limits below 1 are raised to 1; the new limits apply at once.
    m_maxImages = std::max(1, maxImages);
    m_maxBytes = std::max<qint64>(1, maxBytes);
    trim();
}

std::shared_ptr<const Picture> PictureCache::load(const QString& absolutePath) {
    if (const auto found = m_byPath.find(absolutePath); found != m_byPath.end()) {
        // Splicing moves the node without invalidating its iterator, so m_byPath stays right. The
        // entry may hold nullptr for a file that failed to decode, which is then neither read nor
        // reported again.
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return found->second->picture;
    }
    QFile file(absolutePath);
    // A missing file is not remembered: it may be created later.
    if (!file.open(QIODevice::ReadOnly)) {
        if (!m_reportedMissing.contains(absolutePath)) {
            m_reportedMissing.insert(absolutePath);
            reportError(QStringLiteral("picture not found: ") + absolutePath);
        }
        return nullptr;
    }
    std::shared_ptr<const Picture> picture = Picture::decode(file.readAll());
    if (!picture) {
        reportError(QStringLiteral("picture cannot be decoded: ") + absolutePath);
    }
    // A failed decode takes up a place in the image count but adds no bytes.
    m_entries.push_front({absolutePath, picture});
    m_byPath.emplace(absolutePath, m_entries.begin());
    m_bytes += picture ? picture->costBytes() : 0;
    trim();
    return picture;
}

void PictureCache::clear() {
    m_entries.clear();
    m_byPath.clear();
    m_bytes = 0;
}

void PictureCache::trim() {
    // The newest entry always stays, even when it alone exceeds the byte limit.
    while (m_entries.size() > 1 &&
           (static_cast<int>(m_entries.size()) > m_maxImages || m_bytes > m_maxBytes)) {
        const Entry& last = m_entries.back();
        m_bytes -= last.picture ? last.picture->costBytes() : 0;
        // Erased before pop_back(), because last.path lives in the node being removed.
        m_byPath.erase(last.path);
        m_entries.pop_back();
    }
}

QImage renderTintedIcon(PictureCache& pictures, const QString& assetPath, QSizeF box,
                        qreal devicePixelRatio, QRgb color) {
    const auto picture = pictures.load(assetFilePath(assetPath));
    if (!picture) {
        return {};
    }
    QImage icon = picture->render(box, ImageFit::contain, devicePixelRatio);
    if (icon.isNull()) {
        return icon;
    }
    QPainter tint(&icon);
    // SourceIn keeps the icon's alpha and replaces its colours; a translucent tint thins the alpha
    // further.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(QRectF(QPointF(0, 0), box), QColor::fromRgba(color));
    return icon;
}

QString assetFilePath(const QString& assetPath) {
    const QString root = appConfig().paths().installedAssetsFolder();
    static const QString prefix = QStringLiteral("assets/");
    // "assets/images/back.png" and "images/back.png" both lead to images/back.png under the root.
    if (assetPath.startsWith(prefix)) {
        return root + u'/' + assetPath.mid(prefix.size());
    }
    return root + u'/' + assetPath;
}

}  // namespace kelto
