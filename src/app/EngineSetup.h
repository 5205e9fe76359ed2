#pragma once

class QQmlEngine;

namespace quillor {

// Closes the QML engine to the outside world: every network request is
// refused (the sync client has its own HTTPS-only client), and QML,
// JavaScript and qmldir files load only from the compiled-in resources.
void restrictEngine(QQmlEngine &engine);

} // namespace quillor
