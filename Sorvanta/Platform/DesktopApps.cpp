// GIO first: Qt's keyword macros ("signals") clash with names in its headers.
#include <gio/gdesktopappinfo.h>

#include "Sorvanta/Platform/DesktopApps.h"

#include <QFile>

#include <memory>

namespace Sorvanta::Platform::DesktopApps {

namespace {

// GIO hands out counted references; this drops the one held by AppInfoPtr on every return path,
// and unique_ptr skips it for null.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfoPtr = std::unique_ptr<GDesktopAppInfo, Unref>;

AppInfoPtr open(const QString& entryFile)
{
    return AppInfoPtr(g_desktop_app_info_new_from_filename(QFile::encodeName(entryFile).constData()));
}

} // namespace

QString iconName(const QString& entryFile)
{
    const AppInfoPtr info = open(entryFile);
    if (!info)
        return {};
    GIcon* icon = g_app_info_get_icon(G_APP_INFO(info.get())); // owned by the info
    if (!icon)
        return {};
    if (G_IS_THEMED_ICON(icon)) {
        // The names form a null-ended list, first choice first, and belong to the icon, so a copy
        // is returned.
        const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
        return names && names[0] ? QString::fromUtf8(names[0]) : QString();
    }
    if (G_IS_FILE_ICON(icon)) {
        // Unlike the names above, this path is a fresh allocation to free here; it is null when
        // the file has no local path, which g_free accepts.
        gchar* path = g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon)));
        const QString result = path ? QFile::decodeName(path) : QString();
        g_free(path);
        return result;
    }
    return {};
}

bool launch(const QString& entryFile)
{
    const AppInfoPtr info = open(entryFile);
    if (!info)
        return false;
    GError* error = nullptr;
    const bool started = g_app_info_launch(G_APP_INFO(info.get()), nullptr, nullptr, &error);
    // GIO sets this only on failure and leaves it to the caller to free.
    if (error)
        g_error_free(error);
    return started;
}

} // namespace Sorvanta::Platform::DesktopApps
