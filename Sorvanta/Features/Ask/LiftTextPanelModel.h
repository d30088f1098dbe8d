#pragma once

#include "Sorvanta/Core/Models.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Sorvanta {

// What the recognised-text panel shows for the current result: the file's name, a facts line,
// its folder and the text read from it. Empty (`present` false) while there is no current result.
class LiftTextPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the ask screen's view model")
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(QUrl url READ url NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString facts READ facts NOTIFY changed)
    Q_PROPERTY(QString folder READ folder NOTIFY changed)
    // The text itself, else "No text found in this file.".
    Q_PROPERTY(QString shownText READ shownText NOTIFY changed)
    // A present, non-empty text (blanks count as text); copying is possible exactly then.
    Q_PROPERTY(bool hasText READ hasText NOTIFY changed)
    // What the copy button copies: the text exactly, or nothing.
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    using QObject::QObject;

    // Shows `file` with its extracted text and download source; no file empties the panel.
    void show(const std::optional<FileItem>& file, const std::optional<QString>& text,
              const std::optional<QString>& source);

    bool present() const { return m_file.has_value(); }
    QUrl url() const;
    QString name() const;
    QString facts() const;
    QString folder() const;
    QString shownText() const;
    bool hasText() const { return m_text && !m_text->isEmpty(); }
    QString text() const { return hasText() ? *m_text : QString(); }

    // Size, arrival date and "from " + source, joined by " · "; no source, no last part.
    static QString factsLine(const FileItem& file, const std::optional<QString>& source);

signals:
    void changed();

private:
    std::optional<FileItem> m_file;
    std::optional<QString> m_text;
    std::optional<QString> m_source;
};

} // namespace Sorvanta
