#pragma once

// The controller of the recipe screens (singleton "Recipes"): the list with
// its search and tag chips, one recipe with its ingredients scaled to the
// servings chosen on the page, the editor (open, the "Read as" preview,
// checks and save) and the import dialog's live line. Every action shows
// its toast; the screens hold no rules of their own.

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::records {
class Record;
}

namespace quillor::meals {

class MealsStore;

class RecipesPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filterChanged)
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY filterChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The editor's photo while it is open (a data address, or empty).
    Q_PROPERTY(QString draftPhoto READ draftPhoto NOTIFY draftChanged)
    Q_PROPERTY(bool photoBusy READ photoBusy NOTIFY draftChanged)

public:
    RecipesPage(MealsStore &store, Toasts &toasts, const settings::Formats &formats, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    int count() const;
    QString subtitle() const;
    QStringList tags() const { return m_tags; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString tag() const { return m_tag; }
    void setTag(const QString &tag);
    QVariantList rows() const;
    QVariantList chips() const;
    int revision() const { return m_revision; }
    QString draftPhoto() const { return m_draftPhoto; }
    bool photoBusy() const { return m_photoBusy; }

    // Ids of the recipes that match the words and the chosen tag, in store order.
    QStringList matching(const QString &query, const QString &tag) const;

    // One recipe for its page, amounts scaled to `servings` (0: its own).
    Q_INVOKABLE QVariantMap recipe(const QString &id, int servings = 0) const;
    Q_INVOKABLE static QString placeholderColor(const QString &title);
    Q_INVOKABLE static QString servingsText(int servings);
    Q_INVOKABLE QString toggleFavorite(const QString &id);
    // The copy's id, or empty.
    Q_INVOKABLE QString duplicate(const QString &id);
    Q_INVOKABLE QVariantMap deleteConfirmation(const QString &id) const;
    Q_INVOKABLE bool deleteRecipe(const QString &id);
    Q_INVOKABLE bool addToShoppingList(const QString &id, int servings);

    // --- editor ----------------------------------------------------------------
    // The form of an existing recipe, or of a new one with a preset title.
    Q_INVOKABLE QVariantMap openEditor(const QString &id, const QString &presetTitle = {});
    // The form filled from pasted text (the import's "Check and save").
    Q_INVOKABLE QVariantMap openImported(const QString &text);
    // Rows of the "Read as" box: {quantity, name, note, section}, the first 40.
    Q_INVOKABLE QVariantList readAs(const QString &ingredientsText) const;
    Q_INVOKABLE int parsedCount(const QString &ingredientsText) const;
    // Checks and saves the form; {"error": message, "field": name} or
    // {"id": id, "created": bool}.
    Q_INVOKABLE QVariantMap save(const QVariantMap &form);
    Q_INVOKABLE void pickPhoto(const QUrl &file);
    Q_INVOKABLE void removePhoto();
    Q_INVOKABLE void closeEditor();
    // The import dialog's live line.
    Q_INVOKABLE QString importSummary(const QString &text) const;

    // The photo of a recipe ("<id>") or of the editor ("draft").
    QString picture(const QString &rest) const;
    // The editor's ingredient lines as they will be stored.
    QVariantList ingredientsFrom(const QString &text) const;
    QString editorText(const records::Record &recipe) const;

Q_SIGNALS:
    void changed();
    void rowsChanged();
    void filterChanged();
    void draftChanged();
    void photoFailed(const QString &message);

private:
    void refresh();
    void rebuildIndex();
    QLocale locale() const;

    struct Line {
        QString text;
        QVariantMap ingredient;
    };

    MealsStore &m_store;
    Toasts &m_toasts;
    const settings::Formats &m_formats;
    QString m_query;
    QString m_tag;
    QStringList m_tags;
    // Per recipe id: its title, description, tags and ingredient names,
    // folded, for the search as the user types.
    QHash<QString, QString> m_haystacks;
    int m_revision = 0;
    // The editor: the recipe being edited, its lines as opened (a line
    // left as it was keeps its stored ingredient) and its photo.
    QString m_editingId;
    QList<Line> m_openedLines;
    QList<QVariantMap> m_before;
    QString m_draftPhoto;
    bool m_photoBusy = false;
    int m_photoGeneration = 0;
};

} // namespace quillor::meals
