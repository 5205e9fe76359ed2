/*
 * Holds the mode, the accent and the platform's dark preference, and derives every colour from
 * them on each read. The one changed signal therefore refreshes all colour bindings. The
 * constructor reads the platform palette and filters application events so it can re-read it
 * later. setSystemDark emits only while the mode is "system". Static helpers compute relative
 * luminance to pick black or white text, and icon looks glyphs up in a JSON table loaded once from
 * resources.
 */
#include "Theme.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>

#include <cmath>

namespace quillor::ui {

namespace {

double linearChannel(double c)
{
    // Undoes the sRGB gamma: channels at or below 0.04045 scale linearly, and brighter ones follow
    // the 2.4 power curve. For example, 0.5 gives about 0.214.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

const QHash<QString, char32_t> &iconCodepoints()
{
    // Built once, on the first call. An unreadable file leaves the map empty, so every icon()
    // lookup returns empty text.
    static const QHash<QString, char32_t> map = [] {
        QHash<QString, char32_t> result;
        QFile file(QStringLiteral(":/icons/lucide-codepoints.json"));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            result.reserve(object.size());
            for (auto it = object.begin(); it != object.end(); ++it)
                result.insert(it.key(), char32_t(it.value().toInt()));
        }
        return result;
    }();
    return map;
}

} // namespace

Theme::Theme(QObject *parent)
    : QObject(parent)
{
    // Without a QGuiApplication, the preference stays false and nothing is watched, but
    // setSystemDark can still set it.
    if (qGuiApp) {
        readPlatformPreference();
        qGuiApp->installEventFilter(this);
    }
}

void Theme::setMode(const QString &mode)
{
    // Any other text falls back to "system", including empty text or a different case such as
    // "Dark".
    const QString normalised = (mode == QLatin1String("light") || mode == QLatin1String("dark"))
        ? mode
        : QStringLiteral("system");
    if (normalised == m_mode)
        return;
    m_mode = normalised;
    Q_EMIT changed();
}

void Theme::setAccent(const QColor &accent)
{
    // An invalid colour is ignored and the previous accent stays.
    if (!accent.isValid() || accent == m_accent)
        return;
    m_accent = accent;
    Q_EMIT changed();
}

bool Theme::dark() const
{
    if (m_mode == QLatin1String("dark"))
        return true;
    if (m_mode == QLatin1String("light"))
        return false;
    return m_systemDark;
}

void Theme::setSystemDark(bool dark)
{
    if (dark == m_systemDark)
        return;
    m_systemDark = dark;
    // In "light" or "dark" mode the preference is only stored: no colour depends on it there, so
    // nothing is emitted.
    if (m_mode == QLatin1String("system"))
        Q_EMIT changed();
}

void Theme::setFontFamilies(const QString &ui, const QString &brand, const QString &icons)
{
    // No signal is emitted: these back CONSTANT properties, so they must be set before QML binds
    // to them.
    m_fontFamily = ui;
    m_brandFontFamily = brand;
    m_iconFontFamily = icons;
}

bool Theme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qGuiApp
        && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        readPlatformPreference();
    // Never consumes an event; the filter only watches for palette and theme changes.
    return QObject::eventFilter(watched, event);
}

void Theme::readPlatformPreference()
{
    const QPalette palette = QGuiApplication::palette();
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    // Dark when the window background is less light than its text, so black text on white reads as
    // light.
    setSystemDark(window.lightnessF() < text.lightnessF());
}

double Theme::relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF())
        + 0.0722 * linearChannel(rgb.blueF());
}

QColor Theme::textOn(const QColor &color)
{
    // The default accent 0x5E5CE6 has a luminance of about 0.157, below 0.45, so its text is
    // white.
    return relativeLuminance(color) > 0.45 ? QColor(Qt::black) : QColor(Qt::white);
}

QString Theme::icon(const QString &name) const
{
    const auto &map = iconCodepoints();
    const auto it = map.constFind(name);
    if (it == map.constEnd())
        return {};
    const char32_t cp = it.value();
    // Makes one code point into text. Code points above U+FFFF become two UTF-16 units.
    return QString::fromUcs4(&cp, 1);
}

// Apple's system colours (light / dark).
QColor Theme::background() const { return dark() ? QColor(0x00, 0x00, 0x00) : QColor(0xF5, 0xF5, 0xF7); }
QColor Theme::surface() const { return dark() ? QColor(0x1C, 0x1C, 0x1E) : QColor(0xFF, 0xFF, 0xFF); }
// In light mode raised equals surface; only dark mode lifts raised surfaces to a lighter grey.
QColor Theme::raised() const { return dark() ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xFF, 0xFF, 0xFF); }
QColor Theme::sidebar() const { return dark() ? QColor(0x16, 0x16, 0x18) : QColor(0xEC, 0xEC, 0xF0); }
QColor Theme::text() const { return dark() ? QColor(0xF5, 0xF5, 0xF7) : QColor(0x1D, 0x1D, 0x1F); }
QColor Theme::secondaryText() const { return dark() ? QColor(0x98, 0x98, 0x9F) : QColor(0x6E, 0x6E, 0x73); }
QColor Theme::tertiaryText() const { return dark() ? QColor(0x63, 0x63, 0x66) : QColor(0xAE, 0xAE, 0xB2); }
QColor Theme::separator() const { return dark() ? QColor(0x38, 0x38, 0x3A) : QColor(0xE5, 0xE5, 0xEA); }
QColor Theme::fill() const { return dark() ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xF2, 0xF2, 0xF7); }
QColor Theme::fillStrong() const { return dark() ? QColor(0x3A, 0x3A, 0x3C) : QColor(0xE5, 0xE5, 0xEA); }
// Fields use the surface colour in both modes.
QColor Theme::field() const { return dark() ? QColor(0x1C, 0x1C, 0x1E) : QColor(0xFF, 0xFF, 0xFF); }
QColor Theme::danger() const { return dark() ? QColor(0xFF, 0x45, 0x3A) : QColor(0xFF, 0x3B, 0x30); }
QColor Theme::success() const { return dark() ? QColor(0x30, 0xD1, 0x58) : QColor(0x34, 0xC7, 0x59); }
QColor Theme::warning() const { return dark() ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00); }

QColor Theme::accentSoft() const
{
    QColor soft = m_accent;
    // Keeps the accent's RGB: 12% opacity in light mode, 24% in dark.
    soft.setAlphaF(dark() ? 0.24f : 0.12f);
    return soft;
}

QColor Theme::shadow() const
{
    // Alpha is 160 of 255 in dark mode and 28 in light.
    return dark() ? QColor(0, 0, 0, 160) : QColor(0, 0, 0, 28);
}

} // namespace quillor::ui
