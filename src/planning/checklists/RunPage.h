#pragma once

// The run page (singleton `ChecklistRun`): the header, progress, sections
// with their tick boxes, the note (saved automatically like the template
// editor), and the actions: tick, tick off or untick everything with undo,
// finish with undo, reopen.

#include "Record.h"

#include <QObject>
#include <QVariantList>

namespace quillor {
class Autosave;
class Toasts;
}

namespace quillor::checklists {

class ChecklistStore;

class RunPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString runId READ runId NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString runColor READ runColor NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(int percent READ percent NOTIFY changed)
    Q_PROPERTY(int doneCount READ doneCount NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    // [{sectionId, title, countText, items: [{itemId, text, done}]}]
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    Q_PROPERTY(bool templateExists READ templateExists NOTIFY changed)
    Q_PROPERTY(QString templateId READ templateId NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY opened)
    Q_PROPERTY(QString noteStatusText READ noteStatusText NOTIFY noteStatusChanged)

public:
    RunPage(ChecklistStore &store, Toasts &toasts, QObject *parent = nullptr);
    ~RunPage() override;

    bool found() const { return !m_run.isNull(); }
    QString runId() const { return m_id; }
    QString name() const;
    QString runColor() const;
    bool finished() const;
    int percent() const;
    int doneCount() const;
    int total() const;
    QString headerText() const;
    QVariantList sections() const { return m_sections; }
    bool templateExists() const;
    QString templateId() const;
    QString note() const { return m_note; }
    QString noteStatusText() const;
    Autosave &autosave() const { return *m_autosave; }

    Q_INVOKABLE bool open(const QString &id);
    Q_INVOKABLE void close();
    // close() when the page shows this run.
    Q_INVOKABLE void release(const QString &id);
    Q_INVOKABLE bool flush();

    Q_INVOKABLE void tick(const QString &itemId, bool done);
    Q_INVOKABLE void tickAll(bool done);
    // True when finished (the page then shows the history).
    Q_INVOKABLE bool finish();
    Q_INVOKABLE void reopen();
    Q_INVOKABLE void setNote(const QString &note);

Q_SIGNALS:
    void changed();
    void opened();
    void noteStatusChanged();

private:
    void refresh();

    ChecklistStore &m_store;
    Toasts &m_toasts;
    Autosave *m_autosave = nullptr;
    QString m_id;
    records::Record m_run;
    QVariantList m_sections;
    QString m_note;
    QString m_noteRunId;
};

} // namespace quillor::checklists
