#pragma once

// What the checklists page shows and does, for QML (singleton
// `Checklists`): the heading's subtitle, the three tabs with their counts,
// the run cards of the open runs, the template cards, the history with its
// filter, and the actions with their toasts (start, duplicate, delete with
// undo, create). Also answers the run card texts for the template editor's
// recent runs.

#include "Record.h"

#include <QHash>
#include <QObject>
#include <QVariantList>

namespace quillor {
class Toasts;
}

namespace quillor::checklists {

class ChecklistStore;

class ChecklistsPage : public QObject {
    Q_OBJECT
    // "loading", "error" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(int templateCount READ templateCount NOTIFY changed)
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY changed)
    // [{value, label}] for the "Show" switch.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(QVariantList active READ active NOTIFY changed)
    Q_PROPERTY(QVariantList templateCards READ templateCards NOTIFY changed)
    // [{value, label}]: "All checklists" ("") and each template with finished runs.
    Q_PROPERTY(QVariantList historyFilters READ historyFilters NOTIFY changed)

public:
    ChecklistsPage(ChecklistStore &store, Toasts &toasts, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QString subtitle() const { return m_subtitle; }
    int templateCount() const { return int(m_templates.size()); }
    int openCount() const { return int(m_active.size()); }
    int finishedCount() const { return m_finished; }
    QVariantList tabs() const;
    QVariantList active() const { return m_active; }
    QVariantList templateCards() const { return m_templates; }
    QVariantList historyFilters() const { return m_historyFilters; }

    // The tab to show for the address's `tab`: itself when valid, else In
    // progress when runs are open, else Templates.
    Q_INVOKABLE QString tabFor(const QString &tab) const;
    // Finished runs, latest completion first; only one template's when given.
    Q_INVOKABLE QVariantList history(const QString &templateId) const;
    // A run card: {runId, name, color, percent, finished, progressText,
    // whenText, tookText, fraction}.
    Q_INVOKABLE QVariantMap runCard(const QString &runId) const;
    QVariantMap runCard(const records::Record &run) const;
    // The five newest runs of a template as cards.
    Q_INVOKABLE QVariantList recentRuns(const QString &templateId) const;

    // Each answers the new record's id, or "" after its failure toast.
    Q_INVOKABLE QString createTemplate(const QString &name);
    Q_INVOKABLE QString startRun(const QString &templateId);
    Q_INVOKABLE QString duplicateTemplate(const QString &templateId);
    // Validation of the new-template name: the message, or "".
    Q_INVOKABLE static QString nameProblem(const QString &name);

    Q_INVOKABLE QVariantMap deleteTemplateConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteTemplate(const QString &id);
    Q_INVOKABLE QVariantMap deleteRunConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteRun(const QString &id);
    Q_INVOKABLE void reorderTemplates(int from, int to);
    Q_INVOKABLE void reload();

    // Everything the page shows, recomputed (the benchmark measures this).
    void refresh();

Q_SIGNALS:
    void changed();

private:
    // "today", "yesterday", a weekday name or the formatted date of the
    // calendar day (in the configured zone) a timestamp falls on.
    QString relativeOfMoment(const records::Value &moment) const;
    QString relativeOfDay(qint32 day) const;

    // Zone offsets by quarter hour of UTC (time zones change their offset
    // only on quarter hours), kept until the settings change, and the texts
    // of days, kept for one refresh: thousands of cards then cost a few
    // lookups instead of a time-zone conversion each.
    mutable QHash<qint64, int> m_offsets;
    mutable QHash<qint32, QString> m_dayTexts;
    qint32 m_today = 0;

    ChecklistStore &m_store;
    Toasts &m_toasts;
    QString m_subtitle;
    QVariantList m_active;
    QVariantList m_templates;
    QVariantList m_historyFilters;
    int m_finished = 0;
};

// "today" for "Today" and the like, in the middle of a sentence.
QString midSentence(const QString &relativeDay);

} // namespace quillor::checklists
