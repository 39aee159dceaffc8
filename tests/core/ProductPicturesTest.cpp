#include "core/AppConfig.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "model/SubDeviceModel.h"
#include "support/TestContext.h"

#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

#include <set>

namespace kelto {
namespace {

// Every picture reference the catalogue can hand out, for every type id and
// every tree-lamp choice.
std::set<std::pair<QString, ImageSourceType>> everyCataloguePicture() {
    std::set<std::pair<QString, ImageSourceType>> sources;
    const auto add = [&](const ProductImageSource& source) {
        sources.emplace(source.path, source.type);
    };
    for (int id = -2; id <= 40; ++id) {
        add(getProductPicture(id));
        const auto model = createProductModel(id);
        model->pid = id;
        add(getProductImg(*model));
        if (auto* lamp = dynamic_cast<TreeLampModel*>(model.get())) {
            const int shapes = static_cast<int>(getTreeLampPictureList(id).size());
            for (int index = -1; index <= shapes; ++index) {
                lamp->selectPicIndex = index;
                add(getProductImg(*lamp));
            }
        }
    }
    return sources;
}

TEST(ProductPicturesTest, EveryCataloguePictureIsInstalledAndDecodes) {
    test::TestContext env;
    // The pictures installed by this build, next to the test executable.
    AppPaths paths = appConfig().paths();
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);

    const auto sources = everyCataloguePicture();
    // 22 large and 12 small product files, 31 tree-lamp shapes, the
    // none-of-the-above picture and the two application pictures.
    EXPECT_EQ(sources.size(), 22u + 12u + 31u + 1u + 2u);
    for (const auto& [path, type] : sources) {
        const QString file = imageSourceFilePath({path, type});
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFileInfo(file).isFile());
        QImageReader reader(file);
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_GT(image.width(), 0);
        EXPECT_GT(image.height(), 0);
    }
}

}  // namespace
}  // namespace kelto
