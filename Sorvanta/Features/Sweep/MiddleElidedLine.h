#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Sweep {

// One line of two styles, a bold name then " — " and a plain reason, shortened in the middle
// of the whole line when it is wider than the room given: the ellipsis may fall in the name,
// in the reason or across both. The two parts come out as plain texts for two Text items side
// by side, so a file name never goes through a rich-text parser.
class MiddleElidedLine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY inputChanged)
    Q_PROPERTY(QFont nameFont READ nameFont WRITE setNameFont NOTIFY inputChanged)
    Q_PROPERTY(QFont reasonFont READ reasonFont WRITE setReasonFont NOTIFY inputChanged)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputChanged)
    Q_PROPERTY(QString nameText READ nameText NOTIFY outputChanged)
    Q_PROPERTY(QString reasonText READ reasonText NOTIFY outputChanged)
    Q_PROPERTY(bool elided READ elided NOTIFY outputChanged)

public:
    explicit MiddleElidedLine(QObject* parent = nullptr);

    struct Parts {
        QString name;   // drawn in the name font
        QString reason; // drawn in the reason font, the separator included
        bool elided = false;
        friend bool operator==(const Parts&, const Parts&) = default;
    };
    // The longest middle-shortened form of name + " — " + reason whose two parts together are
    // at most `width` wide; just the ellipsis when nothing more fits.
    static Parts elide(const QString& name, const QString& reason, const QFont& nameFont,
                       const QFont& reasonFont, qreal width);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& reason() const { return m_reason; }
    void setReason(const QString& reason);
    const QFont& nameFont() const { return m_nameFont; }
    void setNameFont(const QFont& font);
    const QFont& reasonFont() const { return m_reasonFont; }
    void setReasonFont(const QFont& font);
    qreal availableWidth() const { return m_width; }
    void setAvailableWidth(qreal width);

    const QString& nameText() const { return m_parts.name; }
    const QString& reasonText() const { return m_parts.reason; }
    bool elided() const { return m_parts.elided; }

signals:
    void inputChanged();
    void outputChanged();

private:
    template <typename T>
    void setInput(T& field, const T& value);
    void update();

    QString m_name;
    QString m_reason;
    QFont m_nameFont;
    QFont m_reasonFont;
    qreal m_width = 0;
    Parts m_parts;
};

} // namespace Sorvanta::Sweep
