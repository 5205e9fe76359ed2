/*
 * Holds the list editor's form state and turns a save into a store update or a store creation.
 * startNew or startEdit sets the list id, which decides between editing and creating, so one of
 * them runs before the dialog shows. Edits through setName and setColor emit formChanged, which
 * also refreshes the title and submit text.
 */
#include "ListEditorController.h"

#include "TaskSchemas.h"
#include "TaskStore.h"

#include "Error.h"
#include "Toasts.h"

namespace quillor::tasks {

using records::Record;

ListEditorController::ListEditorController(TaskStore &store, Toasts &toasts, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_toasts(toasts)
    , m_color(TaskSchemas::defaultListColor())
{
}

void ListEditorController::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    // Typing clears any message left by an earlier failed save.
    setNameError(QString());
    Q_EMIT formChanged();
}

void ListEditorController::setColor(const QString &color)
{
    if (m_color == color)
        return;
    m_color = color;
    Q_EMIT formChanged();
}

QString ListEditorController::dialogTitle() const
{
    return editing() ? QStringLiteral("Edit list") : QStringLiteral("New list");
}

QString ListEditorController::description() const
{
    return QStringLiteral("Lists group related tasks, like Work or Groceries.");
}

QString ListEditorController::submitText() const
{
    return editing() ? QStringLiteral("Save") : QStringLiteral("Create list");
}

QStringList ListEditorController::colors() const
{
    return TaskSchemas::listColors();
}

void ListEditorController::setNameError(const QString &message)
{
    // Emits only on a real change, so clearing an already empty message is silent.
    if (m_nameError == message)
        return;
    m_nameError = message;
    Q_EMIT errorChanged();
}

void ListEditorController::startNew()
{
    // An empty id makes editing() false, which switches the title and submit text to their
    // new-list forms.
    m_listId.clear();
    m_name.clear();
    m_color = m_store.offeredListColor();
    setNameError(QString());
    Q_EMIT formChanged();
}

bool ListEditorController::startEdit(const QString &id)
{
    const Record list = m_store.findList(id);
    // When the list is missing, the form is left as it was.
    if (list.isNull()) {
        m_toasts.error(QStringLiteral("That list no longer exists."));
        return false;
    }
    m_listId = list.id();
    m_name = list.text(ListName);
    m_color = list.text(ListColor);
    setNameError(QString());
    Q_EMIT formChanged();
    return true;
}

bool ListEditorController::save()
{
    try {
        if (editing()) {
            m_store.updateList(m_listId,
                { { QStringLiteral("name"), m_name }, { QStringLiteral("color"), m_color } });
            m_toasts.success(QStringLiteral("List saved"));
        } else {
            const Record list = m_store.createList(m_name, m_color);
            // The toast names the list from the record the store returned.
            m_toasts.success(QStringLiteral("List “%1” created").arg(list.text(ListName)));
            if (m_navigate)
                m_navigate(QStringLiteral("/tasks/list/") + list.id());
        }
        return true;
    } catch (const Error &failure) {
        // Only a validation failure on the name field is shown under the field, and the dialog
        // stays open.
        if (failure.kind() == Error::Kind::Validation
            && failure.subKind() == QLatin1String("name")) {
            setNameError(failure.message());
            return false;
        }
        // Any other Error goes to the toast together with the fallback text.
        m_toasts.error(failure, QStringLiteral("Could not save the list."));
        return false;
    } catch (const std::exception &) {
        // Other exceptions carry no message for the user, so only the fallback text shows.
        m_toasts.error(QString(), QStringLiteral("Could not save the list."));
        return false;
    }
}

} // namespace quillor::tasks
