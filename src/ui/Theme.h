#pragma once

// The design system's colours. One Theme instance lives in the composition
// root and is handed to QML as the `Theme` singleton of Quillor.Core.
//
// The palette follows Apple's system colours, light and dark. The mode is
// "light", "dark" or "system"; "system" follows the platform's preference
// live. Qt 6.4 has no colour-scheme API, so the preference is read from the
// platform palette (a dark window colour means dark) and re-read whenever
// the application palette or theme changes.

#include <QColor>
#include <QObject>
#include <QString>

namespace quillor::ui {

class Theme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)

    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor raised READ raised NOTIFY changed)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed)
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor fillStrong READ fillStrong NOTIFY changed)
    Q_PROPERTY(QColor field READ field NOTIFY changed)
    Q_PROPERTY(QColor danger READ danger NOTIFY changed)
    Q_PROPERTY(QColor success READ success NOTIFY changed)
    Q_PROPERTY(QColor warning READ warning NOTIFY changed)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)

    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString brandFontFamily READ brandFontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)

public:
    explicit Theme(QObject *parent = nullptr);

    QString mode() const { return m_mode; }
    void setMode(const QString &mode);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor &accent);
    bool dark() const;
    // Test seam and platform hook: the operating system's preference.
    void setSystemDark(bool dark);
    bool systemDark() const { return m_systemDark; }

    QColor onAccent() const { return textOn(m_accent); }
    QColor background() const;
    QColor surface() const;
    QColor raised() const;
    QColor sidebar() const;
    QColor text() const;
    QColor secondaryText() const;
    QColor tertiaryText() const;
    QColor separator() const;
    QColor fill() const;
    QColor fillStrong() const;
    QColor field() const;
    QColor danger() const;
    QColor success() const;
    QColor warning() const;
    QColor accentSoft() const;
    QColor shadow() const;

    QString fontFamily() const { return m_fontFamily; }
    QString brandFontFamily() const { return m_brandFontFamily; }
    QString iconFontFamily() const { return m_iconFontFamily; }
    void setFontFamilies(const QString &ui, const QString &brand, const QString &icons);

    // WCAG relative luminance of an sRGB colour, 0 (black) to 1 (white).
    static double relativeLuminance(const QColor &color);
    // Text on a coloured surface: black when the colour's relative
    // luminance is above 0.45, else white.
    Q_INVOKABLE static QColor textOn(const QColor &color);
    // The glyph of a Lucide icon by name ("lock", "search"); empty when unknown.
    Q_INVOKABLE QString icon(const QString &name) const;

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readPlatformPreference();

    QString m_mode = QStringLiteral("system");
    QColor m_accent = QColor(0x5E, 0x5C, 0xE6);
    bool m_systemDark = false;
    QString m_fontFamily;
    QString m_brandFontFamily;
    QString m_iconFontFamily;
};

} // namespace quillor::ui
