#pragma once

// Whether the person asked the desktop for less motion. Qt 6.4 has no query
// for it, so this reads the desktop's own animation switch: GTK's
// "gtk-enable-animations" (GNOME and most GTK desktops write it to
// settings.ini) and KDE's animation speed ("AnimationDurationFactor=0" in
// kdeglobals). Read once at start; the celebration after an achievement is
// left out when animations are off.

#include <QObject>

namespace quillor::goals {

class MotionPreference : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool reduced READ reduced CONSTANT)

public:
    explicit MotionPreference(QObject *parent = nullptr);
    bool reduced() const { return m_reduced; }

    // From the text of the two files (either may be empty).
    static bool reducedFrom(const QString &gtkSettings, const QString &kdeGlobals);

private:
    bool m_reduced = false;
};

} // namespace quillor::goals
