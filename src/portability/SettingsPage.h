#pragma once

// The settings page's rules and data actions for QML: the name and custom
// colour checks, the record counts of the Data section, clearing the
// personal data (with undo) and resetting the settings (with undo).
//
// "Clear all data" empties exactly the kinds its text names together with
// the kinds that hang off them (lists, note folders, reading goals,
// checklist runs, bill payments and categories, vehicle logs and reminders).
// Business records, vault items, trips, recipes and every other kind are
// left alone, so the deletions that reach other devices through sync are
// only the ones the person agreed to.

#include "AllCollections.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace quillor {
class Clock;
class Toasts;
}
namespace quillor::settings {
class Formats;
class SettingsStore;
}

namespace quillor::portability {

class SettingsPage : public QObject {
    Q_OBJECT
    // "<n> tasks, <n> lists, ... stored on this device." plus the skipped rows.
    Q_PROPERTY(QString countsText READ countsText NOTIFY countsChanged)
    Q_PROPERTY(QString clearDescription READ clearDescription NOTIFY countsChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY countsChanged)
    Q_PROPERTY(bool navOrderIsDefault READ navOrderIsDefault NOTIFY settingsChanged)
    // True while "Load sample data" runs (its button is disabled).
    Q_PROPERTY(bool loadingSample READ loadingSample NOTIFY loadingSampleChanged)

public:
    static constexpr int NameMaxLength = 40;

    SettingsPage(AllCollections &collections, settings::SettingsStore &settings, const settings::Formats &formats,
                 const Clock &clock, Toasts &toasts, QObject *parent = nullptr);

    // The kinds "Clear all data" empties, in restore order.
    static const QStringList &clearedKinds();

    // The name rule: empty text when the trimmed name is acceptable.
    Q_INVOKABLE static QString nameError(const QString &name);
    // The custom colour rule: empty text when `text` is an optional "#" and
    // six hexadecimal digits.
    Q_INVOKABLE static QString colourError(const QString &text);
    // "#RRGGBB" upper-cased, or empty text when the colour is not valid.
    Q_INVOKABLE static QString normalColour(const QString &text);

    // Saves the trimmed name when it changed and is valid; toasts the result.
    // Returns the rule's message (empty when fine).
    Q_INVOKABLE QString saveName(const QString &name);
    // Saves a custom accent colour; returns the rule's message.
    Q_INVOKABLE QString saveCustomColour(const QString &text);

    QString countsText() const;
    QString clearDescription() const;
    bool canClear() const;

    // Empties the named kinds and offers the undo.
    Q_INVOKABLE void clearAllData();
    bool loadingSample() const { return m_loadingSample; }
    // Adds the sample data set (dated from today, all in one transaction)
    // once the interface has shown the button disabled, and offers the undo,
    // which removes exactly the added records. A second call while one runs
    // does nothing.
    Q_INVOKABLE void loadSampleData();
    // The same at once, from a data set's JSON (see SampleData).
    void addSampleData(const QByteArray &json);
    // "Added 3 tasks, 2 lists, ..." for records of a data set.
    static QString sampleToast(const RecordsByKind &added);

    // Resets the settings record and offers the undo.
    Q_INVOKABLE void resetSettings();

    bool navOrderIsDefault() const;
    // Moves one section of the sidebar order and saves it at once.
    Q_INVOKABLE void moveSection(int from, int to);
    // Writes the default sidebar order and offers the undo.
    Q_INVOKABLE void resetNavOrder();

    // Follows the store for the counts.
    void watch(collections::CombinedStore *store);

Q_SIGNALS:
    void countsChanged();
    void settingsChanged();
    void loadingSampleChanged();

private:
    int count(const QString &storeName) const;
    // The pattern with the nine counts both data texts list.
    QString withListedCounts(const QString &pattern) const;

    AllCollections &m_collections;
    settings::SettingsStore &m_settings;
    const settings::Formats &m_formats;
    const Clock &m_clock;
    Toasts &m_toasts;
    bool m_loadingSample = false;
};

} // namespace quillor::portability
