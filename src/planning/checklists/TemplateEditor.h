#pragma once

// The template editor page's form (singleton `ChecklistTemplateEditor`):
// name, description, colour and the sections with their items, saved
// automatically (Autosave: 600 ms after the last change, at once when the
// page is left, the window hidden or the app locked, only while the name is
// valid); the outliner's edits (insert an item after another, remove an
// empty one and move up, move items and sections, move an item to another
// section); the repeat controls and the schedule dialog's form; start and
// duplicate, which save first.
//
// Text edits change the form without rebuilding the section list (a field
// keeps its focus); structural edits emit sectionsChanged and ask QML to
// focus a field with focusRequested(section, item), item -1 meaning the
// section's title.

#include "Record.h"

#include <QObject>
#include <QVariantList>

namespace quillor {
class Autosave;
class Toasts;
}

namespace quillor::checklists {

class ChecklistStore;

class TemplateEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool found READ found NOTIFY opened)
    Q_PROPERTY(QString templateId READ templateId NOTIFY opened)
    Q_PROPERTY(QString name READ name NOTIFY opened)
    Q_PROPERTY(QString description READ description NOTIFY opened)
    Q_PROPERTY(QString color READ color NOTIFY formChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY formChanged)
    Q_PROPERTY(QString itemsText READ itemsText NOTIFY formChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY formChanged)
    Q_PROPERTY(QString saveStatus READ saveStatus NOTIFY saveStatusChanged)
    Q_PROPERTY(QString saveStatusText READ saveStatusText NOTIFY saveStatusChanged)
    // Repeat: "" (no schedule), "active", "paused" or "finished".
    Q_PROPERTY(QString scheduleState READ scheduleState NOTIFY storedChanged)
    Q_PROPERTY(QString scheduleLine READ scheduleLine NOTIFY storedChanged)
    Q_PROPERTY(QString footer READ footer NOTIFY storedChanged)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)
    // [{day: ISO weekday, label: "Mon"}] in week-start order.
    Q_PROPERTY(QVariantList weekdayChoices READ weekdayChoices NOTIFY storedChanged)

public:
    TemplateEditor(ChecklistStore &store, Toasts &toasts, QObject *parent = nullptr);
    ~TemplateEditor() override;

    bool found() const { return !m_id.isEmpty(); }
    QString templateId() const { return m_id; }
    QString name() const { return m_name; }
    QString description() const { return m_description; }
    QString color() const { return m_color; }
    QVariantList sections() const { return m_sections; }
    QString nameError() const;
    QString itemsText() const;
    bool canStart() const;
    QString saveStatus() const;
    QString saveStatusText() const;
    QString scheduleState() const;
    QString scheduleLine() const;
    QString footer() const;
    QStringList colors() const;
    QVariantList weekdayChoices() const;
    Autosave &autosave() const { return *m_autosave; }

    // Loads the template into the form; false (form empty) when it is gone.
    Q_INVOKABLE bool open(const QString &id);
    // Saves what is pending and empties the form.
    Q_INVOKABLE void close();
    // close() when the form holds this template (a page going away must not
    // close the form the next page has just opened).
    Q_INVOKABLE void release(const QString &id);
    Q_INVOKABLE bool flush();

    Q_INVOKABLE void setName(const QString &name);
    Q_INVOKABLE void setDescription(const QString &description);
    Q_INVOKABLE void setColor(const QString &color);
    Q_INVOKABLE void setSectionTitle(int section, const QString &title);
    Q_INVOKABLE void setItemText(int section, int item, const QString &text);
    // Enter in an item: a new empty item after it (after = -1: first).
    Q_INVOKABLE void insertItem(int section, int after);
    // Enter in a section title: focus its first item, adding one when it has none.
    Q_INVOKABLE void enterFromTitle(int section);
    // Backspace in an empty item: removes it; the focus moves to the item
    // before it or to the section's title.
    Q_INVOKABLE void removeEmptyItem(int section, int item);
    Q_INVOKABLE void removeItem(int section, int item);
    Q_INVOKABLE void moveItem(int section, int item, int delta);
    Q_INVOKABLE void moveItemTo(int section, int item, int targetSection);
    // [{index, label}] of the other sections: their titles or "section {n}".
    Q_INVOKABLE QVariantList moveTargets(int section) const;
    Q_INVOKABLE void addSection();
    Q_INVOKABLE void removeSection(int section);
    Q_INVOKABLE void moveSection(int section, int delta);
    // "Section {n} name" when there are several, else "Section name (optional)".
    Q_INVOKABLE QString titlePlaceholder(int section) const;

    // Save first, then act; each answers the new record's id or "".
    Q_INVOKABLE QString duplicate();
    Q_INVOKABLE QString start();

    // The repeat controls.
    Q_INVOKABLE void setPaused(bool paused);
    Q_INVOKABLE void turnOffSchedule();
    // The schedule dialog's form: {freq, interval, weekdays, start, endType,
    // endDate, count}, from the current schedule or the defaults.
    Q_INVOKABLE QVariantMap scheduleForm() const;
    // {"errors": {interval, endDate, count}, "line": the live line or ""}.
    Q_INVOKABLE QVariantMap checkSchedule(const QVariantMap &form) const;
    Q_INVOKABLE bool saveSchedule(const QVariantMap &form);

Q_SIGNALS:
    void opened();
    void formChanged();
    void sectionsChanged();
    void storedChanged();
    void saveStatusChanged();
    void focusRequested(int section, int item);

private:
    void edited(bool structural);
    void save();
    QByteArray serialised() const;
    QVariantMap formChanges() const;
    records::Record stored() const;
    QVariantList itemsOf(int section) const;
    void setItemsOf(int section, const QVariantList &items);
    bool validSection(int section) const;

    ChecklistStore &m_store;
    Toasts &m_toasts;
    Autosave *m_autosave = nullptr;
    QString m_id;
    QString m_name;
    QString m_description;
    QString m_color;
    QVariantList m_sections;
};

} // namespace quillor::checklists
