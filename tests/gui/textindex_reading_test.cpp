// Reading real files: images rendered here are recognised, PDFs written here give their text.
#include "Sorvanta/Core/TextIndex.h"
#include "tests/support/TempHome.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Sorvanta;
using Sorvanta::Testing::TempHome;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const QStringList sampleLines = {"Invoice number 4821", "Quarterly budget review", "Meeting notes Tuesday"};

QImage renderLines(const QStringList& lines, QSize size, int pixelSize)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int y = pixelSize * 2;
    for (const QString& line : lines) {
        painter.drawText(pixelSize, y, line);
        y += pixelSize * 2;
    }
    painter.end();
    return image;
}

class TextReading : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef SORVANTA_TEXT_WORKER_TESTHOOKS
        qputenv("SORVANTA_TEXT_WORKER", SORVANTA_TEXT_WORKER_TESTHOOKS);
#endif
    }
    QString savePng(const QString& relative, const QImage& image)
    {
        const QString path = home.path(relative);
        home.makeDir(relative.section('/', 0, -2));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    TempHome home;
};

TEST_F(TextReading, RecognisesRenderedLinesAtBothLevels)
{
    const QString path = savePng("Documents/notes.png", renderLines(sampleLines, {900, 300}, 28));
    for (const bool accurate : {true, false}) {
        const QString text = TextIndexer::ocr(FileUrl::fromPath(path), accurate);
        const QStringList lines = text.split('\n');
        EXPECT_EQ(lines.size(), 3) << text.toStdString();
        for (const char* word : {"Invoice", "4821", "Quarterly", "budget", "Meeting", "Tuesday"})
            EXPECT_THAT(text.toStdString(), HasSubstr(word)) << "accurate=" << accurate;
    }
}

} // namespace
