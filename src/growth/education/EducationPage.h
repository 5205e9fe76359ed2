#pragma once

// What the education and courses pages show and do, for QML (singleton
// `Education`): the progress cards of the year and the cycle, the period
// select with its totals, category chips and activity rows, the course
// cards, the forms of the three dialogs with their checks, saving with the
// toasts, deletes with undo, and the period's spreadsheet and printable
// report.

#include "EducationRules.h"

#include "CareerFiles.h"

#include "Record.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}

namespace quillor::education {

class EducationStore;

class EducationPage : public QObject {
    Q_OBJECT
    // "loading", "error" or "ready".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // {label, summary, ratio, marker (-1: none), tone, line}, or empty.
    Q_PROPERTY(QVariantMap yearCard READ yearCard NOTIFY changed)
    Q_PROPERTY(QVariantMap cycleCard READ cycleCard NOTIFY changed)
    Q_PROPERTY(bool hasActivities READ hasActivities NOTIFY changed)
    // [{value, label}]: the years with activities and this year, newest
    // first, then "cycle" and "all".
    Q_PROPERTY(QVariantList periods READ periods NOTIFY changed)
    Q_PROPERTY(QString period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(QString periodTotal READ periodTotal NOTIFY changed)
    Q_PROPERTY(QString periodCount READ periodCount NOTIFY changed)
    Q_PROPERTY(int periodSize READ periodSize NOTIFY changed)
    Q_PROPERTY(QVariantList categoryChips READ categoryChips NOTIFY changed)
    // [{id, activity, meta, certificate, hours, notes}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyPeriodText READ emptyPeriodText NOTIFY changed)
    // [{id, title, meta, certificate, progress, progressText, expiryText, expiryTone}]
    Q_PROPERTY(QVariantList courseCards READ courseCards NOTIFY changed)

public:
    EducationPage(EducationStore &store, Toasts &toasts, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QVariantMap yearCard() const { return m_yearCard; }
    QVariantMap cycleCard() const { return m_cycleCard; }
    bool hasActivities() const;
    QVariantList periods() const { return m_periods; }
    QString period() const { return m_period; }
    void setPeriod(const QString &period);
    QString periodTotal() const { return m_periodTotal; }
    QString periodCount() const { return m_periodCount; }
    int periodSize() const { return int(m_periodActivities.size()); }
    QVariantList categoryChips() const { return m_chips; }
    QVariantList rows() const { return m_rows; }
    QString emptyPeriodText() const { return m_emptyPeriodText; }
    QVariantList courseCards() const { return m_courseCards; }

    // Hours as a number with up to two decimals in the number locale, no grouping.
    Q_INVOKABLE QString hoursNumber(double hours) const;
    QString hoursText(double hours) const { return hoursNumber(hours) + QStringLiteral(" h"); }

    // --- activity dialog ---------------------------------------------------------
    // {activity, provider, date, hours, category, notes, categoryOptions: [{value, label}]}
    Q_INVOKABLE QVariantMap activityForm(const QString &id) const;
    // {activity?, hours?}: the messages of the checks that fail.
    Q_INVOKABLE QVariantMap activityErrors(const QVariantMap &form) const;
    Q_INVOKABLE bool saveActivity(const QString &id, const QVariantMap &form);

    // --- targets dialog ------------------------------------------------------------
    // {yearly, cycle, cycleYears, startYear, categories}
    Q_INVOKABLE QVariantMap targetsForm() const;
    // The first failing check's message, or "".
    Q_INVOKABLE QString targetsError(const QVariantMap &form) const;
    // The list with `name` added, unless blank or already there (ignoring case).
    Q_INVOKABLE QStringList addCategory(const QStringList &categories, const QString &name) const;
    Q_INVOKABLE bool saveTargets(const QVariantMap &form);

    // --- course dialog ---------------------------------------------------------------
    // {kind, title, provider, status, progress, startDate, completedDate,
    //  expiryDate, remindDaysBefore, link, notes}
    Q_INVOKABLE QVariantMap courseForm(const QString &id) const;
    Q_INVOKABLE QVariantMap courseErrors(const QVariantMap &form) const;
    Q_INVOKABLE bool saveCourse(const QString &id, const QVariantMap &form);
    Q_INVOKABLE QVariantList statusOptions() const;

    // --- deletes -----------------------------------------------------------------------
    // The name shown in "Delete “{name}”?".
    Q_INVOKABLE QString deleteName(const QString &kind, const QString &id) const;
    Q_INVOKABLE bool deleteRecord(const QString &kind, const QString &id);

    // --- the period's files ------------------------------------------------------------
    // "pe-log-{2026|cycle|all}-{today}.csv" and "pe-log-{period}.pdf".
    Q_INVOKABLE QString csvFileName() const;
    Q_INVOKABLE QString reportFileName() const;
    // The name in the downloads folder (the home folder when there is none),
    // as the save dialog proposes it.
    Q_INVOKABLE QUrl suggestedFile(const QString &name) const;
    Q_INVOKABLE bool saveCsv(const QUrl &target);
    Q_INVOKABLE bool saveReport(const QUrl &target);
    Q_INVOKABLE QString certificateName(const QString &fileId) const;

    // --- certificates ------------------------------------------------------------------
    // The activity and course forms carry `certificateFileId` and start the
    // dialog's file session: uploads are deleted when the dialog is
    // cancelled, a replaced or removed certificate once the record is saved.
    // {id, name, safeName, sizeText}, or empty.
    Q_INVOKABLE QVariantMap certificateFile(const QString &fileId) const;
    // Stores the chosen file: {file: {...}} or {error}.
    Q_INVOKABLE QVariantMap attachCertificate(const QUrl &file);
    Q_INVOKABLE void cancelFiles();
    // Saves the certificate of a form, or of an activity or course ("Download certificate").
    Q_INVOKABLE bool downloadCertificate(const QString &fileId, const QUrl &target);
    // The certificate of an activity or a course ("" for none).
    Q_INVOKABLE QString certificateOf(const QString &kind, const QString &id) const;

    // The activities of a period, the file bytes and the report page.
    QList<records::Record> activitiesOf(const QString &period) const;
    QByteArray csvBytes(const QString &period) const;
    QString reportHtml(const QString &period) const;
    // "2026", "Cycle 2025–2027" or "All years".
    QString periodLabel(const QString &period) const;

    Q_INVOKABLE void reload();
    void refresh();

Q_SIGNALS:
    void changed();

private:
    QVariantMap card(const std::optional<ProgressPart> &part) const;
    QString periodKey(const QString &period) const;

    void filesSaved(const QString &certificateId);

    EducationStore &m_store;
    Toasts &m_toasts;
    // Forms are read through const accessors; the session they start is
    // the dialog's, not the page's state.
    mutable career::FileUploads m_uploads;
    QString m_period;
    QVariantMap m_yearCard;
    QVariantMap m_cycleCard;
    QVariantList m_periods;
    QList<records::Record> m_periodActivities;
    QString m_periodTotal;
    QString m_periodCount;
    QVariantList m_chips;
    QVariantList m_rows;
    QString m_emptyPeriodText;
    QVariantList m_courseCards;
};

} // namespace quillor::education
