// The apps page's icon provider on real desktop entries and a real icon theme in a temporary
// home: icons by theme name and by file, through links, and files that are not what an icon
// file should be (pipes, devices, pictures that draw from other files, content of another kind
// than the name says), none of which may stall it or reach a reader its name does not name.
#include "Sorvanta/Features/Library/AppIconProvider.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QUrl>

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <sys/stat.h>

using namespace Sorvanta;
using Sorvanta::Testing::TempHome;
using namespace std::chrono_literals;

namespace {

constexpr char hicolorIndex[] = "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n"
                                "[48x48/apps]\nSize=48\nType=Threshold\n\n"
                                "[scalable/apps]\nSize=48\nMinSize=16\nMaxSize=512\nType=Scalable\n";

QByteArray svgOf(const char* colour, const QByteArray& inside = {})
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"48\" "
           "height=\"48\"><rect width=\"48\" height=\"48\" fill=\""
        + QByteArray(colour) + "\"/>" + inside + "</svg>";
}

QByteArray encodedAs(QColor colour, const char* format)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray pngOf(QColor colour)
{
    return encodedAs(colour, "PNG");
}

TEST(AppIcons, AreDrawnFromTheThemeOrTheirFileAndNothingElseStallsTheProvider)
{
    TempHome home;
    const QString icons = home.makeDir(".local/share/icons/hicolor");
    home.write(".local/share/icons/hicolor/index.theme", hicolorIndex);
    home.write(".local/share/icons/hicolor/48x48/apps/green-app.png", pngOf(Qt::green));
    home.write(".local/share/icons/hicolor/scalable/apps/blue-app.svg", svgOf("blue"));
    const QString pipe = home.path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(icons + "/48x48/apps/piped-app.png").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, home.path("link to pipe.png")));
    const QString red = home.write("pictures/red.png", pngOf(Qt::red));
    ASSERT_TRUE(QFile::link(red, home.path("link to red.png")));
    home.write("pictures/embedded.svg",
               svgOf("yellow", "<image width=\"4\" height=\"4\" xlink:href=\"data:image/png;base64,"
                                   + pngOf(Qt::yellow).toBase64() + "\"/>"));
    home.write("pictures/draws a pipe.svg",
               svgOf("red", "<image width=\"4\" height=\"4\" xlink:href=\"" + QFile::encodeName(pipe) + "\"/>"));
    // Read only by the reader the name names: content of another kind gives nothing.
    home.write("pictures/cyan.xpm", encodedAs(Qt::cyan, "XPM"));
    home.write("pictures/png named.svg", pngOf(Qt::red));
    home.write("pictures/svg named.png", svgOf("red"));
    home.write("pictures/xpm named.png", encodedAs(Qt::red, "XPM"));
    home.write("pictures/jpeg named.png", encodedAs(Qt::red, "JPEG"));
    home.write("pictures/png named.jpg", pngOf(Qt::red)); // no icon format
    home.write(".local/share/icons/hicolor/48x48/apps/bmp-app.png", encodedAs(Qt::red, "BMP"));

    struct Case {
        const char* icon; // the entry's Icon=, a theme name or a file ("~/" for the home)
        QColor colour;    // invalid: no picture
    };
    const Case cases[] = {
        {"green-app", Qt::green},
        {"blue-app", Qt::blue},
        {"~/link to red.png", Qt::red},  // links are followed: themes are made of them
        {"~/pictures/embedded.svg", Qt::yellow},
        {"~/pipe", QColor()},
        {"~/link to pipe.png", QColor()},
        {"piped-app", QColor()},
        {"/dev/zero", QColor()},
        {"~/pictures/draws a pipe.svg", QColor()},
        {"~/pictures/cyan.xpm", Qt::cyan},
        {"~/pictures/png named.svg", QColor()},
        {"~/pictures/svg named.png", QColor()},
        {"~/pictures/xpm named.png", QColor()},
        {"~/pictures/jpeg named.png", QColor()},
        {"~/pictures/png named.jpg", QColor()},
        {"bmp-app", QColor()},
        {"no-such-icon", QColor()},
    };
    Library::AppIconProvider provider;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const QString icon = QString::fromUtf8(c.icon).replace(QLatin1String("~/"), home.root() + '/');
        const QString entry = home.write(QStringLiteral(".local/share/applications/app%1.desktop").arg(++number),
                                         "[Desktop Entry]\nType=Application\nName=App\nExec=true\nIcon="
                                             + icon.toUtf8() + "\n");
        // On a thread of its own, so that a provider stuck on a pipe fails the case, not the run.
        auto request = std::make_shared<std::packaged_task<QImage()>>([&provider, entry] {
            QSize size;
            QImage image = provider.requestImage(QString::fromLatin1(QUrl::toPercentEncoding(entry)), &size, QSize(72, 72));
            EXPECT_EQ(size, image.size());
            return image;
        });
        std::future<QImage> answer = request->get_future();
        std::thread([request] { (*request)(); }).detach();
        if (answer.wait_for(20s) != std::future_status::ready) {
            ADD_FAILURE() << "the provider waits";
            continue;
        }
        const QImage image = answer.get();
        EXPECT_EQ(image.isNull(), !c.colour.isValid());
        if (image.isNull() || !c.colour.isValid())
            continue;
        EXPECT_EQ(image.size(), QSize(72, 72));
        EXPECT_EQ(QColor(image.pixel(36, 36)).rgb(), c.colour.rgb());
    }
}

} // namespace
