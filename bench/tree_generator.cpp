// Makes a reproducible tree of files for the benchmarks: N files spread over nested folders, a
// share of them exact copies of others, sizes drawn log-uniformly between two bounds (many small
// files, fewer large ones, as in a real home folder), and optionally a few pairs of big copies.
//
//   bench_tree_generator --root DIR [--files 20000] [--folders 2000] [--dup-share 0.1]
//       [--min-size 65536] [--max-size 2097152] [--big-pairs 0] [--big-size 1000000000]
//       [--exts jpg,png,pdf,mp4,zip] [--seed 1]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Options {
    QString root;
    long files = 20000;
    long folders = 2000;
    double dupShare = 0.1;
    std::int64_t minSize = 65536;
    std::int64_t maxSize = 2097152;
    long bigPairs = 0;
    std::int64_t bigSize = 1'000'000'000;
    QStringList exts{"jpg", "png", "pdf", "mp4", "zip"};
    std::uint64_t seed = 1;
};

// Content is a function of a seed, so a copy is the same seed written again.
bool writeContent(const QString& path, std::int64_t size, std::uint64_t seed)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::vector<std::uint64_t> block(1 << 17); // 1 MiB
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    std::int64_t left = size;
    while (left > 0) {
        for (auto& word : block) { // xorshift64*
            state ^= state >> 12;
            state ^= state << 25;
            state ^= state >> 27;
            word = state * 0x2545F4914F6CDD1Dull;
        }
        const std::int64_t n = std::min<std::int64_t>(left, std::int64_t(block.size() * 8));
        if (out.write(reinterpret_cast<const char*>(block.data()), n) != n)
            return false;
        left -= n;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == "--root") o.root = value;
        else if (key == "--files") o.files = value.toLong();
        else if (key == "--folders") o.folders = std::max(1L, value.toLong());
        else if (key == "--dup-share") o.dupShare = value.toDouble();
        else if (key == "--min-size") o.minSize = value.toLongLong();
        else if (key == "--max-size") o.maxSize = value.toLongLong();
        else if (key == "--big-pairs") o.bigPairs = value.toLong();
        else if (key == "--big-size") o.bigSize = value.toLongLong();
        else if (key == "--exts") o.exts = value.split(',', Qt::SkipEmptyParts);
        else if (key == "--seed") o.seed = value.toULongLong();
        else {
            std::fprintf(stderr, "unknown option %s\n", qPrintable(key));
            return 2;
        }
    }
    if (o.root.isEmpty() || o.exts.isEmpty()) {
        std::fprintf(stderr, "usage: bench_tree_generator --root DIR [options]\n");
        return 2;
    }

    std::mt19937_64 random(o.seed);
    // Folder i hangs below a random earlier folder, which gives a realistic mix of depths.
    std::vector<QString> folders{o.root};
    QDir().mkpath(o.root);
    for (long i = 1; i < o.folders; ++i) {
        const QString& parent = folders[random() % folders.size()];
        const QString path = QString("%1/folder-%2").arg(parent).arg(i);
        if (!QDir().mkpath(path))
            return 1;
        folders.push_back(path);
    }

    struct Written { std::int64_t size; std::uint64_t seed; QString ext; };
    std::vector<Written> originals;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double logMin = std::log(double(std::max<std::int64_t>(1, o.minSize)));
    const double logMax = std::log(double(std::max(o.minSize, o.maxSize)));
    long copies = 0;
    for (long i = 0; i < o.files; ++i) {
        const QString& folder = folders[random() % folders.size()];
        Written w;
        if (!originals.empty() && unit(random) < o.dupShare) {
            w = originals[random() % originals.size()];
            ++copies;
        } else {
            w.size = o.maxSize <= o.minSize ? o.minSize
                                            : std::int64_t(std::exp(logMin + unit(random) * (logMax - logMin)));
            w.seed = o.seed * 1'000'003ull + std::uint64_t(i);
            w.ext = o.exts[int(random() % std::uint64_t(o.exts.size()))];
            originals.push_back(w);
        }
        const QString path = QString("%1/file-%2.%3").arg(folder).arg(i).arg(w.ext);
        if (!writeContent(path, w.size, w.seed))
            return 1;
    }
    for (long p = 0; p < o.bigPairs; ++p) {
        const std::uint64_t seed = 0xB16ull + std::uint64_t(p) + o.seed * 7919;
        for (int copy = 0; copy < 2; ++copy) {
            const QString& folder = folders[random() % folders.size()];
            if (!writeContent(QString("%1/big-%2-%3.mov").arg(folder).arg(p).arg(copy), o.bigSize, seed))
                return 1;
        }
    }
    std::printf("%ld files (%ld copies) and %ld big pairs in %ld folders under %s\n", o.files, copies,
                o.bigPairs, o.folders, qPrintable(o.root));
    return 0;
}
