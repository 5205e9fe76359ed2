#pragma once

// The vision page (singleton `Vision`): the theme of the current year, the
// Wheel of Life of a month (rows and the radar chart's geometry, against the
// month before) and the list of life areas with the area dialog's saving.

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::areas {

class AreaStore;

class VisionPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString year READ year NOTIFY changed)
    Q_PROPERTY(QString theme READ theme NOTIFY changed)
    Q_PROPERTY(QString month READ month NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY changed)
    Q_PROPERTY(bool wheelShown READ wheelShown NOTIFY changed)
    // [{id, icon, name, color, scored, score, scoreText, deltaText, deltaUp, note}]
    Q_PROPERTY(QVariantList wheelRows READ wheelRows NOTIFY changed)
    Q_PROPERTY(QVariantMap wheelChart READ wheelChart NOTIFY changed)
    // The ids of the wheel's areas; changes only when the areas shown do, so
    // rows (and the slider holding the keyboard focus) stay while scores change.
    Q_PROPERTY(QStringList wheelAreaIds READ wheelAreaIds NOTIFY wheelAreasChanged)
    // [{id, icon, name, color, hidden, vision}]
    Q_PROPERTY(QVariantList areas READ areas NOTIFY changed)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)

public:
    VisionPage(AreaStore &store, const settings::Formats &formats, Toasts &toasts, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QString year() const;
    QString theme() const;
    QString month() const { return m_month.isEmpty() ? currentMonth() : m_month; }
    QString monthTitle() const;
    bool canShowNextMonth() const { return month() < currentMonth(); }
    bool wheelShown() const;
    QVariantList wheelRows() const;
    QVariantMap wheelChart() const;
    QStringList wheelAreaIds() const { return m_wheelAreaIds; }
    // The row of one area (as in wheelRows), {} for an area not shown.
    Q_INVOKABLE QVariantMap wheelRow(const QString &areaId) const;
    QVariantList areas() const;
    QStringList colors() const;

    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();
    Q_INVOKABLE void reload();

    // True when saved (or removed); reports either way.
    Q_INVOKABLE bool saveTheme(const QString &text);
    // Saves only a score of at least 1 that, or whose trimmed note, differs
    // from the stored entry; true when it wrote.
    Q_INVOKABLE bool saveScore(const QString &areaId, int score, const QString &note);
    // The dialog's values of an area ({} for a new one, with the defaults).
    Q_INVOKABLE QVariantMap areaForm(const QString &id) const;
    // Empty on success (and the dialog closes), else the message to show.
    Q_INVOKABLE QString saveArea(const QString &id, const QVariantMap &fields);

Q_SIGNALS:
    void changed();
    void wheelAreasChanged();

private:
    QString currentMonth() const;
    static QString monthBefore(const QString &month);
    QList<int> visibleAreaRows() const;
    void updateWheelAreas();

    AreaStore &m_store;
    const settings::Formats &m_formats;
    Toasts &m_toasts;
    QString m_month;
    QStringList m_wheelAreaIds;
};

} // namespace quillor::areas
