#pragma once

// What the meters page shows and does, for QML (singleton `Meters`): one
// card per meter with its last reading, last month's use against the same
// month a year before, the twelve months as grouped bars or a table and all
// its readings; the meter editor and the reading dialog with their checks,
// and the deletes with their undo toasts.

#include "Record.h"

#include <QObject>
#include <QVariantList>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}

namespace quillor::meters {

class MeterStore;

class MeterPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(int meterCount READ meterCount NOTIFY changed)
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)

public:
    MeterPage(MeterStore &store, Toasts &toasts, const settings::Formats &formats, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QVariantList cards() const { return m_cards; }
    int meterCount() const;
    QVariantList kinds() const;

    // One meter's card (see cards()); empty for an unknown id.
    QVariantMap card(const records::Record &meter) const;

    // --- meters ---------------------------------------------------------------
    // {kind, unit, name, notes}
    Q_INVOKABLE QVariantMap meterForm(const QString &id) const;
    Q_INVOKABLE static QString defaultUnit(const QString &kind);
    Q_INVOKABLE static QString kindLabel(const QString &kind);
    // The first failed check, or "" after saving (with its toast).
    Q_INVOKABLE QString saveMeter(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantMap deleteMeterConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteMeter(const QString &id);

    // --- readings -------------------------------------------------------------
    // {meterId, date, value, note}: the reading's meter, else the preset one,
    // else the first meter not archived; an existing value with up to three
    // decimals and no grouping.
    Q_INVOKABLE QVariantMap readingForm(const QString &id, const QString &presetMeterId) const;
    // The meters not archived plus `chosenId`: [{value, label}].
    Q_INVOKABLE QVariantList meterChoices(const QString &chosenId) const;
    Q_INVOKABLE QString unitOf(const QString &meterId) const;
    Q_INVOKABLE QString saveReading(const QString &id, const QString &meterId, const QString &date,
        const QString &value, const QString &note);
    Q_INVOKABLE bool deleteReading(const QString &id);

    Q_INVOKABLE void reload();
    void refresh();

Q_SIGNALS:
    void changed();

private:
    QString number(double value, int decimals, bool trimZeros) const;
    QString withUnit(const QString &number, const QString &unit) const;

    MeterStore &m_store;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    QVariantList m_cards;
};

} // namespace quillor::meters
