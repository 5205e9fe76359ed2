/*
 * Decides once, at construction, whether animations should be reduced. An environment variable
 * takes precedence; otherwise the GTK and KDE config files are read and matched against their
 * animation switches.
 */
#include "MotionPreference.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quillor::goals {

namespace {

QString readConfig(const QString &relative)
{
    const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, relative);
    if (path.isEmpty())
        return {};
    QFile file(path);
    // A missing, unreadable or over-1-MiB file yields empty text, which counts as no request for
    // less motion.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

MotionPreference::MotionPreference(QObject *parent)
    : QObject(parent)
{
    if (qEnvironmentVariableIsSet("QUILLOR_REDUCED_MOTION")) {
        // Any value except "0", an empty one included, turns reduced motion on.
        m_reduced = qEnvironmentVariable("QUILLOR_REDUCED_MOTION") != QLatin1String("0");
        return;
    }
    m_reduced = reducedFrom(readConfig(QStringLiteral("gtk-3.0/settings.ini")), readConfig(QStringLiteral("kdeglobals")));
}

bool MotionPreference::reducedFrom(const QString &gtkSettings, const QString &kdeGlobals)
{
    static const QRegularExpression gtk(QStringLiteral("^\\s*gtk-enable-animations\\s*=\\s*(false|0)\\s*$"),
                                        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    // Accepts "0", "0." or "0.000", but not "0.5".
    static const QRegularExpression kde(QStringLiteral("^\\s*AnimationDurationFactor\\s*=\\s*0(\\.0*)?\\s*$"),
                                        QRegularExpression::MultilineOption);
    return gtk.match(gtkSettings).hasMatch() || kde.match(kdeGlobals).hasMatch();
}

} // namespace quillor::goals
