#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace Sorvanta::Platform {

// A "[Group]" / "Key=Value" file as desktop entries and KDE-style settings files write them.
// Values have their escapes (\s \n \t \r \\) undone; localised keys ("Name[de]") and KDE's
// "[$e]" markers stay part of the key as written. Our own reader for KDE-style settings files:
// QSettings rewrites such files' keys and values in its own INI dialect. (Desktop entries are read
// by GIO, as the desktop reads them.)
class KeyFile {
public:
    static std::optional<KeyFile> read(const QString& path);
    static KeyFile parse(const QByteArray& content);

    bool hasGroup(const QString& group) const { return m_groups.contains(group); }
    // The value of the key in the group, or nothing when either is absent. When a key repeats
    // in a group, the last one holds, as in the programs that write these files.
    std::optional<QString> value(const QString& group, const QString& key) const;

private:
    QHash<QString, QHash<QString, QString>> m_groups;
};

} // namespace Sorvanta::Platform
