#pragma once

// The applications page and dialog in C++: the board (one column per stage
// with its cards), the stats panel, card moves with their toasts, the
// application form with its checks, the files of the dialog and deletes
// with undo. QML binds to it as the singleton `Career`.

#include "CareerFiles.h"
#include "CareerRules.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace quillor {
class Toasts;
}

namespace quillor::career {

class CareerStore;

class CareerPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasApplications READ hasApplications NOTIFY changed)
    Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)
    Q_PROPERTY(QVariantList stages READ stageList CONSTANT)
    Q_PROPERTY(bool statsShown READ statsShown WRITE setStatsShown NOTIFY statsShownChanged)
    Q_PROPERTY(QVariantMap stats READ stats NOTIFY changed)
    Q_PROPERTY(QStringList sourceSuggestions READ sourceSuggestions CONSTANT)

public:
    CareerPage(CareerStore &store, Toasts &toasts, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QString subtitle() const { return m_subtitle; }
    bool hasApplications() const;
    // [{stage, label, colour, count, cards: [{id, company, role, location,
    //   nextText, nextOverdue, appliedText, interviews, files}]}]
    QVariantList columns() const { return m_columns; }
    QVariantList stageList() const;
    bool statsShown() const { return m_statsShown; }
    void setStatsShown(bool shown);
    // {applied, rateText, rateDetail, averageText, months: [{initial, count, share}]}
    QVariantMap stats() const { return m_stats; }
    QStringList sourceSuggestions() const;

    // --- the board -------------------------------------------------------------------
    // Moves a card (before `beforeId`, or to the end of the column).
    Q_INVOKABLE bool move(const QString &id, const QString &stage, const QString &beforeId = QString());

    // --- the dialog ------------------------------------------------------------------
    // The form of an application ("" for a new one in `stage`): texts as
    // the fields show them, dates "yyyy-MM-dd" or "", interviews as maps.
    // Starts the dialog's file session.
    Q_INVOKABLE QVariantMap form(const QString &id, const QString &stage = QString());
    // Field name -> message for the checks that fail.
    Q_INVOKABLE QVariantMap errors(const QVariantMap &form) const;
    Q_INVOKABLE bool save(const QString &id, const QVariantMap &form);
    // Deletes the files uploaded since the dialog opened.
    Q_INVOKABLE void cancel();
    // A new interview for a dialog that has `count` of them.
    Q_INVOKABLE QVariantMap newInterview(int count) const;
    Q_INVOKABLE QString interviewLine(const QVariantMap &interview) const;

    // --- files -------------------------------------------------------------------------
    // Stores the chosen file: {file: {id, name, safeName, sizeText}} or {error}.
    Q_INVOKABLE QVariantMap attach(const QUrl &file);
    Q_INVOKABLE QVariantMap fileInfo(const QString &id) const;
    Q_INVOKABLE bool download(const QString &fileId, const QUrl &target);

    // --- deletes -----------------------------------------------------------------------
    Q_INVOKABLE QString companyOf(const QString &id) const;
    Q_INVOKABLE bool remove(const QString &id);

    Q_INVOKABLE void reload();
    void refresh();

    // For the application form and its tests: the record's fields from a form.
    QVariantMap fieldsOf(const QVariantMap &form) const;

Q_SIGNALS:
    void changed();
    void statsShownChanged();

private:
    QVariantMap card(const records::Record &application) const;

    CareerStore &m_store;
    Toasts &m_toasts;
    FileUploads m_uploads;
    bool m_statsShown = false;
    QString m_subtitle;
    QVariantList m_columns;
    QVariantMap m_stats;
};

} // namespace quillor::career
