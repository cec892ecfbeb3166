/*
 * Wires the notes feature together: the documents folder feeds the repository, and the repository
 * feeds the notifier the screens use. Each provider builds its object from others obtained through
 * ref.watch.
 */
#include "features/notes/state/notes_providers.h"

#include "core/providers/core_providers.h"

#include <QStandardPaths>

namespace orvane {

const Provider<QString> documentsDirProvider{
    "documentsDirProvider", [](ProviderRef &) {
        return std::make_shared<QString>(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    }};

const Provider<NotesRepository> notesRepositoryProvider{
    "notesRepositoryProvider", [](ProviderRef &ref) {
        // The folder is copied out of its shared pointer, so the repository keeps its own string.
        return std::make_shared<NotesRepository>(ref.watch(preferenceStoreProvider),
                                                 ref.watch(loggerProvider), ref.watch(clockProvider),
                                                 *ref.watch(documentsDirProvider));
    }};

const NotifierProvider<NotesNotifier> notesProvider{
    "notesProvider", [](ProviderRef &ref) {
        // The dispose callback below captures the shared pointer, so the notifier is still alive
        // when the flush runs. The typing delay is left at its default.
        auto notifier = std::make_shared<NotesNotifier>(ref.watch(notesRepositoryProvider),
                                                        ref.watch(loggerProvider), ref.watch(clockProvider));
        // Typed text not yet stored is written before the store goes away.
        ref.onDispose([notifier] { notifier->flushPendingSave(); });
        return notifier;
    }};

} // namespace orvane
