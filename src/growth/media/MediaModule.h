#pragma once

// Reading & Media in the application shell: the screens /media and
// /media/:mediaId, the dialogs mounted once ("item" with an optional "id",
// preset "title" or "kind"; "readingGoal"; "delete" with "id"), the
// palette's library results and its "Add to Reading & Media" entry.

#include "SearchKind.h"

#include <QObject>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class Formats;
}
namespace quillor::shell {
class SearchIndex;
class DialogController;
class ModuleRegistry;
class Router;
}

namespace quillor::media {

class MediaItemPage;
class MediaPage;
class MediaStore;

class MediaModule : public QObject {
    Q_OBJECT

public:
    MediaModule(MediaStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                shell::ModuleRegistry &modules, QObject *parent = nullptr);

    MediaPage &page() const { return *m_page; }
    MediaItemPage &itemPage() const { return *m_itemPage; }
    shell::DialogController &dialogs() const { return *m_dialogs; }

    // Singletons of Quillor.Core: Media, MediaItem and MediaDialogs.
    void registerQmlSingletons();
    // Writes the notes being typed (before a lock empties the store).
    void flush();

    QList<shell::SearchKind::Result> search(const QString &query) const;

private:
    MediaStore &m_store;
    shell::SearchIndex *m_index = nullptr;
    shell::Router &m_router;
    MediaPage *m_page = nullptr;
    MediaItemPage *m_itemPage = nullptr;
    shell::DialogController *m_dialogs = nullptr;
};

} // namespace quillor::media
