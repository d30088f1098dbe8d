#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace Sorvanta {

// Counting in user-perceived characters (extended grapheme clusters). Most text is made of
// characters that are one code unit each; that case is answered without a boundary finder.

// True when every code unit is a character of its own.
bool isOneUnitPerCharacter(QStringView text);

qsizetype graphemeCount(QStringView text);

// The code-unit offset of each character of one text.
class GraphemeBounds {
public:
    explicit GraphemeBounds(const QString& text);
    qsizetype count() const { return m_simple ? m_length : qsizetype(m_offsets.size()) - 1; }
    // The code-unit offset where character `index` starts (`count()` gives the text's length).
    qsizetype offset(qsizetype index) const { return m_simple ? index : m_offsets[size_t(index)]; }

private:
    bool m_simple = true;
    qsizetype m_length = 0;
    std::vector<qsizetype> m_offsets;
};

} // namespace Sorvanta
