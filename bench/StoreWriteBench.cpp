// Saving one record of a 200-record list file: the whole file is encoded and
// replaced atomically on every save.
#include "core/AppConfig.h"
#include "core/config/ListConfigFileProxy.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace kelto {

// Times a record's save through a list store whose file lies in a temporary directory. The codec
// turns records into JSON and back, and the store, bound to a thread context on a virtual
// scheduler, uses it for its file. The list is filled before the timed loop, which then saves over
// the same ids in turn.
struct BenchRecord {
    int id = 0;
    QString name;
    std::vector<int> colors;
};

template <>
struct ConfigRecordCodec<BenchRecord> {
    static constexpr bool kMatchById = true;
    static Expected<BenchRecord> fromJson(const Json& j) {
        BenchRecord r;
        r.id = j.at("id").get<int>();
        r.name = QString::fromStdString(j.at("name").get<std::string>());
        r.colors = j.at("colors").get<std::vector<int>>();
        return r;
    }
    static Json toJson(const BenchRecord& r) {
        // The keys must stay the same as those fromJson reads.
        return Json{{"id", r.id}, {"name", r.name.toStdString()}, {"colors", r.colors}};
    }
    static QString identityText(const BenchRecord& r) { return QString::number(r.id); }
};

namespace {

class BenchStore : public ListConfigFileProxy<BenchRecord> {
public:
    explicit BenchStore(ThreadContext& c)
        : ListConfigFileProxy(c, QStringLiteral("bench.json"), ConfigFolder::User, "records") {}
};

void BM_SaveRecordOf200RecordList(benchmark::State& state) {
    // Declared first so that it is destroyed last: the directory outlives the context and the
    // store that use it.
    QTemporaryDir dir;
    auto scheduler = std::make_shared<VirtualScheduler>();
    ThreadContext context(scheduler, scheduler, std::make_shared<SystemWallClock>());
    ScopedThreadContext scope(context);
    AppPaths paths;
    paths.documentsDirectory = dir.path();
    // The paths are set before the store exists, so its file goes to the temporary directory.
    context.service<AppConfig>().setPaths(paths);
    QDir().mkpath(paths.userFolderPath());

    BenchStore store(context);
    for (int i = 0; i < 200; ++i) {
        if (!store.saveRecord(
                BenchRecord{i, QStringLiteral("record %1").arg(i), std::vector<int>(24, i)})) {
            state.SkipWithError("the list file was not written");
            return;
        }
    }
    int n = 0;
    for (auto _ : state) {
        // Ids repeat after 199 while the colours follow n, so a record's content changes each
        // time: id 0 gets 24 zeros at n = 0 and 24 times 200 at n = 200.
        if (!store.saveRecord(
                BenchRecord{n % 200, QStringLiteral("changed"), std::vector<int>(24, n)})) {
            state.SkipWithError("a save was not written");
            // SkipWithError does not end the loop by itself.
            break;
        }
        ++n;
    }
}
BENCHMARK(BM_SaveRecordOf200RecordList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto
