/*
 * Holds the file of the side panel with its text and source, and derives the panel's lines from
 * them at each read.
 */
#include "Sorvanta/Features/Ask/LiftTextPanelModel.h"

#include "Sorvanta/Design/Fmt.h"

#include <QStringList>

namespace Sorvanta {

void LiftTextPanelModel::show(const std::optional<FileItem>& file, const std::optional<QString>& text,
                              const std::optional<QString>& source)
{
    // The same file is handed over again after many store signals; equal values stop here, so
    // bindings are not rerun for nothing.
    if (m_file == file && m_text == text && m_source == source)
        return;
    m_file = file;
    // Text and source are dropped without a file, so neither outlives the file it belongs to.
    m_text = file ? text : std::nullopt;
    m_source = file ? source : std::nullopt;
    emit changed();
}

QUrl LiftTextPanelModel::url() const
{
    return m_file ? m_file->url().toQUrl() : QUrl();
}

QString LiftTextPanelModel::name() const
{
    return m_file ? m_file->url().fileName() : QString();
}

QString LiftTextPanelModel::facts() const
{
    return m_file ? factsLine(*m_file, m_source) : QString();
}

QString LiftTextPanelModel::folder() const
{
    return m_file ? Fmt::shortPath(m_file->url().parent()) : QString();
}

QString LiftTextPanelModel::shownText() const
{
    if (!m_file)
        return {};
    return hasText() ? *m_text : QStringLiteral("No text found in this file.");
}

QString LiftTextPanelModel::factsLine(const FileItem& file, const std::optional<QString>& source)
{
    // The age counts from when the file was added, or from its modification time when no added
    // time is known.
    QStringList parts{Fmt::bytes(file.size()), Fmt::ago(file.added() ? file.added() : file.modified())};
    if (source)
        parts << QStringLiteral("from ") + *source;
    return parts.join(QStringLiteral(" · "));
}

} // namespace Sorvanta
